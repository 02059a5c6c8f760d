// The submix: list membership through a command, so the list changes only
// on the audio thread, and the block that hands out the mixed sends.
#include "audio/plugins/SubMix.h"

#include <cstring>

#include "audio/core/DeClick.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"

namespace qv { namespace audio { namespace core {

// Runs a mix bin from creation to release and keeps the list by which others find it.
// CreateInstance queues a command that links the instance into the list, and ReleaseEvent takes it
// out and shuts the connector. Between these, Process copies the block's sum out and empties the
// buffer and the send count for the next one. The list and its one cursor are static, so
// FindByName and a caller's own enumeration share the same position.
PlugInDescRunTime* SubMix::GetPlugInDescRunTime() { return BindPlugInDescRunTime<SubMix>(); }

SubMix* SubMix::FromListNode(ListDNode* node)
{
    // Holds only for nodes that are the mSubMixListNode of a submix; a bare ListDNode has no owner
    // field to read.
    return static_cast<ListNodeOf*>(node)->owner;
}

int SubMix::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    SubMix* s = PlugIn::Initialize<SubMix>(memory, 0);
    const char* name = constructorParams ? constructorParams[CONSTRUCTORPARAMETER_NAME].mSafePString.value : nullptr;
    // strncpy leaves no terminator when the name has 63 or more characters, so the next line sets
    // it. A longer name is stored cut to 63, and a search for its full form finds nothing.
    if (name) std::strncpy(s->mName, name, kMaxNameLength);
    s->mName[kMaxNameLength] = '\0';
    System* system = s->mpSystemUseGetSystemAccessor;
    auto* c = static_cast<Command*>(system->GetCommandSlot(sizeof(Command)));
    *c = {&AddToListHandler, s};
    s->mSubMixListNode.owner = s;
    s->mProcessingStage = s->mpVoice ? s->mpVoice->mProcessingStage : 0;
    return s->mSubMixConnector.Initialize(s, system);
}

uint32_t SubMix::AddToListHandler(Command* command)
{
    auto* s = static_cast<SubMix*>(command->pObject);
    sSubMixList.Push(&s->mSubMixListNode);
    // Tells ReleaseEvent that the node is linked and has to be removed.
    s->mSubMixAdded = 1;
    return sizeof(Command);
}

void SubMix::ReleaseEvent()
{
    if (mSubMixAdded) {
        // Moves the cursor off this node before it goes. With A, B, C in the list and the cursor
        // on B, releasing B leaves C as the next result.
        if (spSubMixEnumerator == &mSubMixListNode) spSubMixEnumerator = mSubMixListNode.pnext;
        sSubMixList.Remove(&mSubMixListNode);
        mSubMixAdded = 0;
    }
    mSubMixConnector.Release(mpSystemUseGetSystemAccessor);
}

SubMix* SubMix::EnumerateSubMix()
{
    ListDNode* node = spSubMixEnumerator;
    if (!node) return nullptr;
    // The cursor moves on before the submix is returned, so the caller may release that submix and
    // still continue.
    spSubMixEnumerator = node->pnext;
    return FromListNode(node);
}

SubMix* SubMix::FindByName(const char* name)
{
    if (!name) return nullptr;
    // Restarts the shared cursor, so a search ends an enumeration already under way.
    EnumerateReset();
    while (SubMix* s = EnumerateSubMix())
        if (std::strcmp(s->mName, name) == 0) return s;
    return nullptr;
}

void SubMix::EventEvent(int32_t event, Param* params)
{
    if (event != EVENT_GETSUBMIXCONNECTOR) return;
    params[GETSUBMIXCONNECTORPARAM_CONNECTOR].mSafePointer = {Param::TAG_POINTER, &mSubMixConnector};
}

BufferStatus SubMix::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* s = static_cast<SubMix*>(plugIn);
    SubMixConnector& c = s->mSubMixConnector;
    // A reference into the connector's buffer, so the assignment of 0 below resets the shared
    // count itself.
    uint32_t& sends = c.SendCount();
    // A pending declick keeps the submix going for one more block after its last send has left, so
    // the fade can be heard.
    if (sends == 0 && !c.mDeClickRequired && s->mProcessingStage != kAlwaysOutputStage) return BUFFERSTATUS_UNAVAILABLE;
    constexpr uint32_t kFrames = Mixer::kBlockFrames;
    SampleBuffer* out = mixer->mpSampleBuffer[0];
    const uint32_t channels = s->mOutputChannels;
    for (uint32_t ch = 0; ch < channels; ++ch) {
        if (sends)
            std::memcpy(out->LockChannel(ch), c.mpSubMixBuffer + ch * kFrames, kFrames * sizeof(float));
        else
            std::memset(out->LockChannel(ch), 0, kFrames * sizeof(float));
    }
    sends = 0;
    if (c.mDeClickRequired) {
        // The totals exist for 8 channels at most; channels above that get no declick.
        DeClick(out, c.mDeClickValueTotal, channels < SubMixConnector::kMaxDeClickChannels ? channels
                                                                                           : SubMixConnector::kMaxDeClickChannels, 0);
        c.mDeClickRequired = 0;
    }
    // Has to follow the copy above: sends add to this buffer, so old samples would sound again in
    // the next block.
    std::memset(c.mpSubMixBuffer, 0, channels * kFrames * sizeof(float));
    mixer->mSrcNumSamples = int32_t(kFrames);
    mixer->mSrcNumChannels = uint8_t(channels);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
