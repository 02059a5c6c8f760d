// The submix connector's buffer, send list and declick totals.
#include "audio/plugins/SubMixConnector.h"

#include <cstddef>
#include <cstring>

#include "audio/core/PlugIn.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Owns the mixing buffer of a submix and ties sends to it. At Connect a send's end copies the
// buffer pointer, the count's offset and the channel number, so these copies must be dropped
// before the buffer is freed. Release does so by walking the send list, where this helper steps
// back from a list node to the local end that contains it. A send that leaves can hand over its
// last values, which add up in the connector until the submix fades them out.
SubMixConnectorLocal* LocalOfNode(ListDNode* node)
{
    return reinterpret_cast<SubMixConnectorLocal*>(reinterpret_cast<uint8_t*>(node) -
                                                   offsetof(SubMixConnectorLocal, mListNode));
}
}  // namespace

int SubMixConnector::Initialize(PlugIn* owner, System* system)
{
    mpPlugin = owner;
    std::memset(mDeClickValueTotal, 0, sizeof(mDeClickValueTotal));
    mDeClickRequired = 0;
    const uint32_t channelBytes = kBlockFrames * sizeof(float) * owner->mOutputChannels;
    // Rounded up to 8 bytes. Two channels take 256 * 4 * 2 = 2048 bytes, so the count sits at
    // 2048, inside the 16 extra bytes allocated below.
    mBufferRequestsOffset = uint16_t((channelBytes + 7u) / 8u * 8u);
    const uint32_t bytes = channelBytes + 16;
    mpSubMixBuffer = static_cast<float*>(
        system->New2Alloc("qv::audio::core::SubMixConnector::mpSubMixBuffer", bytes, 32, nullptr, 0));
    if (!mpSubMixBuffer) return 0;
    // Clears the send count along with the samples, as both share the allocation.
    std::memset(mpSubMixBuffer, 0, bytes);
    return 1;
}

// The loop ends because Disconnect removes the node it is called for, which brings the next one to
// the head.
void SubMixConnector::Release(System* system)
{
    while (ListDNode* node = mSendList.phead) LocalOfNode(node)->Disconnect(nullptr);
    if (mpSubMixBuffer) system->New2Free(mpSubMixBuffer, nullptr);
    mpSubMixBuffer = nullptr;
}

void SubMixConnectorLocal::Connect(Voice*, SubMixConnector* connector)
{
    mpSubMixConnector = connector;
    mpSubMix = connector->mpPlugin;
    mpSubMixBuffer = connector->mpSubMixBuffer;
    mBufferRequestsOffset = connector->mBufferRequestsOffset;
    mNumSubMixChannels = connector->mpPlugin ? connector->mpPlugin->mOutputChannels : 0;
    connector->mSendList.Push(&mListNode);
}

void SubMixConnectorLocal::Disconnect(const float* lastValues)
{
    if (!mpSubMixConnector) return;
    SubMixConnector* c = mpSubMixConnector;
    c->mSendList.Remove(&mListNode);
    if (lastValues) {
        const uint32_t n = mNumSubMixChannels < SubMixConnector::kMaxDeClickChannels ? mNumSubMixChannels
                                                                                     : SubMixConnector::kMaxDeClickChannels;
        // Added rather than assigned, since several sends may leave before the next block: 0.2 and
        // 0.1 leave 0.3 to fade.
        for (uint32_t i = 0; i < n; ++i) c->mDeClickValueTotal[i] += lastValues[i];
        c->mDeClickRequired = 1;
    }
    mpSubMixBuffer = nullptr;
    mpSubMix = nullptr;
    mpSubMixConnector = nullptr;
    mBufferRequestsOffset = 0;
    mNumSubMixChannels = 0;
}

}}}  // namespace qv::audio::core
