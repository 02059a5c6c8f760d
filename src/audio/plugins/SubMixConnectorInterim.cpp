// Interim: the submix connector's buffer, writer count and declick totals.
#include "audio/plugins/SubMixConnectorInterim.h"

#include <cstddef>
#include <cstring>

#include "audio/core/PlugIn.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Provides the mixing buffer that routes write into and keeps the list of routes connected to it.
// Initialize puts the samples and the writer count into one allocation, and Connect gives a route
// its own copy of the pointer, offset and channel number. Because of these copies, Release
// disconnects the routes first and frees the buffer last. The helper here gets from a list node to
// the route's end around it by subtracting the member's offset.
SubMixConnectorLocal* LocalOf(ListDNode* node)
{
    return reinterpret_cast<SubMixConnectorLocal*>(reinterpret_cast<uint8_t*>(node) -
                                                   offsetof(SubMixConnectorLocal, mListNode));
}
}  // namespace

int SubMixConnector::Initialize(PlugIn* plugIn, System* system)
{
    mpPlugIn = plugIn;
    std::memset(mDeClickTotals, 0, sizeof(mDeClickTotals));
    mDeClickPending = 0;
    const uint32_t floats = kBlockFrames * plugIn->mOutputChannels;
    // A whole number of floats, so the count behind them is aligned without rounding: for two
    // channels it lies at byte 2048 and the allocation is 2052 bytes.
    mBufferRequestsOffset = uint16_t(floats * sizeof(float));
    const uint32_t bytes = mBufferRequestsOffset + sizeof(uint32_t);
    mpBuffer = static_cast<float*>(system->New2Alloc("SubMixConnector", bytes, 32, nullptr, 0));
    // On failure the pointer stays null, so IsInitialized reports 0 and Release has nothing to
    // free.
    if (!mpBuffer) return 0;
    std::memset(mpBuffer, 0, bytes);
    return 1;
}

// Each pass unlinks the head of the list, which is what ends the loop.
void SubMixConnector::Release(System* system)
{
    while (ListDNode* node = mConnected.phead) LocalOf(node)->Disconnect(nullptr);
    if (mpBuffer) system->New2Free(mpBuffer, nullptr);
    mpBuffer = nullptr;
}

void SubMixConnectorLocal::Connect(Voice*, SubMixConnector* connector)
{
    mpSubMixConnector = connector;
    mpSubMix = connector->mpPlugIn;
    mpSubMixBuffer = connector->mpBuffer;
    mBufferRequestsOffset = connector->mBufferRequestsOffset;
    mNumSubMixChannels = connector->mpPlugIn ? connector->mpPlugIn->mOutputChannels : 0;
    connector->mConnected.Push(&mListNode);
}

void SubMixConnectorLocal::Disconnect(const float* declickValues)
{
    // Makes a repeated Disconnect harmless, because the first one clears this pointer.
    if (!mpSubMixConnector) return;
    SubMixConnector* c = mpSubMixConnector;
    c->mConnected.Remove(&mListNode);
    if (declickValues) {
        // The caller's array needs one value per submix channel, but no more than 8 are read.
        const uint32_t n = mNumSubMixChannels < SubMixConnector::kMaxDeClickChannels ? mNumSubMixChannels
                                                                                     : SubMixConnector::kMaxDeClickChannels;
        for (uint32_t i = 0; i < n; ++i) c->mDeClickTotals[i] += declickValues[i];
        c->mDeClickPending = 1;
    }
    mpSubMixBuffer = nullptr;
    mpSubMix = nullptr;
    mpSubMixConnector = nullptr;
    mBufferRequestsOffset = 0;
    mNumSubMixChannels = 0;
}

}}}  // namespace qv::audio::core
