// The send: connection commands and the block that mixes into the submix.
#include "audio/plugins/Send.h"

#include <cstring>

#include "audio/core/ChannelFold.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/SubMix.h"

namespace qv { namespace audio { namespace core {

namespace {
// Connects a send to a submix and mixes each block of its voice into the submix's buffer. Connect
// events are queued as commands, whose handlers find the connector and pass it to Connect; Connect
// leaves the old submix before joining the new one. Process keeps the last input values in
// mDeClickValue, which DisconnectImmediate folds and hands over on leaving. A by-name command
// carries the name's text directly after this header.
struct SendNameCommand {
    Command head;
    uint32_t bytes;
    uint32_t pad;
};

// Adds src, folded from `sources` to `destinations` channels, into dst with
// a gain running linearly from `from` to `to` across the block.
void FoldMixRamp(float* const* dst, const float* const* src, float from, float to, uint32_t destinations,
                 uint32_t sources)
{
    constexpr uint32_t kFrames = Mixer::kBlockFrames;
    const FoldDownGroup* g = FoldDownMapper::Group(sources, destinations);
    if (!g) return;
    // The ramp ends one step short of `to`, which is where the next block starts: from 0 to 1, the
    // middle frame gets 0.5.
    const float step = (to - from) / float(kFrames);
    // The end index is inclusive. Entries add into their destination, so several sources can share
    // one channel.
    for (uint32_t i = g->mappingStartIndex; i <= g->mappingEndIndex; ++i) {
        const FoldDownMap m = FoldDownMapper::sFoldDownMaps[i];
        const float mapGain = FoldDownMapper::sFoldDownGains[m.foldDownGain()];
        float* d = dst[m.destinationChannel()];
        const float* s = src[m.sourceChannel()];
        for (uint32_t k = 0; k < kFrames; ++k) d[k] += s[k] * (from + step * float(k)) * mapGain;
    }
}
}  // namespace

PlugInDescRunTime* Send::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Send>(); }

int Send::CreateInstance(PlugIn* memory, const Param*)
{
    Send* s = PlugIn::Initialize<Send>(memory, 0);
    // Initialize gets offset 0 here, and mpAttribute is pointed at the member array by hand.
    s->mpAttribute = s->mAttribute;
    PlugIn::DefaultAttributes(s->mpPlugInDescRunTime, s->mAttribute);
    s->mPreviousGain = s->mAttribute[ATTRIBUTE_SETGAIN].mSafeFloat.value;
    return 1;
}

void Send::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    switch (event) {
    case EVENT_CONNECTBYPOINTER: system->SetParamHandler(&ConnectByPointerHandler, this, 1, params); break;
    case EVENT_CONNECTBYSUBMIXCONNECTOR: system->SetParamHandler(&ConnectBySubMixConnectorHandler, this, 1, params); break;
    case EVENT_CONNECTBYNAME: {
        const char* name = params[CONNECTBYNAMEPARAM_NAME].mSafePString.value;
        const uint32_t length = name ? uint32_t(std::strlen(name)) : 0;
        // Room for the text and its terminator, rounded up to a multiple of 8: 4 letters take 8
        // bytes, 8 letters take 16.
        const uint32_t bytes = (length + 1 + 7) / 8 * 8;
        auto* c = static_cast<SendNameCommand*>(system->GetCommandSlot(sizeof(SendNameCommand) + bytes));
        *c = {{&ConnectByNameHandler, this}, bytes, 0};
        char* copy = reinterpret_cast<char*>(c + 1);
        // The zero fill supplies the terminator, and leaves empty text when name is null.
        std::memset(copy, 0, bytes);
        if (name) std::memcpy(copy, name, length);
        break;
    }
    // Answered at once in the caller's parameters; unlike the connect events, it queues no
    // command.
    case EVENT_GETSUBMIXCONNECTOR:
        params[GETSUBMIXCONNECTORPARAM_CONNECTOR].mSafePointer = {Param::TAG_POINTER, mSubMixConnector.mpSubMixConnector};
        break;
    default: break;
    }
}

uint32_t Send::ConnectByPointerHandler(Command* command)
{
    auto* s = static_cast<Send*>(command->pObject);
    auto* subMix = static_cast<SubMix*>(reinterpret_cast<const Param*>(command + 1)[0].mSafePointer.value);
    // A null pointer still reaches Connect, which then only disconnects.
    s->Connect(subMix ? &subMix->mSubMixConnector : nullptr);
    return System::ParamCommandSize(1);
}

uint32_t Send::ConnectBySubMixConnectorHandler(Command* command)
{
    auto* s = static_cast<Send*>(command->pObject);
    s->Connect(static_cast<SubMixConnector*>(reinterpret_cast<const Param*>(command + 1)[0].mSafePointer.value));
    return System::ParamCommandSize(1);
}

uint32_t Send::ConnectByNameHandler(Command* command)
{
    auto* c = reinterpret_cast<SendNameCommand*>(command);
    SubMix* target = SubMix::FindByName(reinterpret_cast<const char*>(c + 1));
    static_cast<Send*>(command->pObject)->Connect(target ? &target->mSubMixConnector : nullptr);
    // The same size that EventEvent reserved: the header plus the padded text.
    return uint32_t(sizeof(SendNameCommand)) + c->bytes;
}

void Send::Connect(SubMixConnector* connector)
{
    DisconnectImmediate();
    if (connector && connector->IsInitialized()) mSubMixConnector.Connect(mpVoice, connector);
}

void Send::DisconnectImmediate()
{
    if (!mSubMixConnector.mpSubMixConnector) return mSubMixConnector.Disconnect(nullptr);
    // The last values, folded to the submix's channels.
    float folded[kMaxDeClickChannels] = {};
    float* dst[kMaxDeClickChannels];
    const float* src[kMaxDeClickChannels];
    for (uint32_t i = 0; i < kMaxDeClickChannels; ++i) dst[i] = &folded[i], src[i] = &mDeClickValue[i];
    const uint32_t inputs = mInputChannels < kMaxDeClickChannels ? mInputChannels : kMaxDeClickChannels;
    const uint32_t outputs = mSubMixConnector.mNumSubMixChannels < kMaxDeClickChannels ? mSubMixConnector.mNumSubMixChannels
                                                                                        : kMaxDeClickChannels;
    // A block of one frame: each row is a single float, so the ordinary fold serves for the last
    // values.
    ReChannelGainWrite(dst, src, 1.0f, outputs, inputs, 1);
    mSubMixConnector.Disconnect(folded);
    // Cleared so that a later disconnect does not hand the same values over again.
    std::memset(mDeClickValue, 0, sizeof(mDeClickValue));
}

BufferStatus Send::Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity)
{
    auto* s = static_cast<Send*>(plugIn);
    const float gain = s->mAttribute[ATTRIBUTE_SETGAIN].mSafeFloat.value;
    if (discontinuity || s->mDiscontinuity) s->mPreviousGain = gain;
    SubMixConnectorLocal& c = s->mSubMixConnector;
    if (!c.mNumSubMixChannels) {
        // Marks the gap, so the first block after connecting starts at the current gain without a
        // ramp.
        s->mDiscontinuity = 1;
        return BUFFERSTATUS_AVAILABLE;
    }
    s->mDiscontinuity = 0;
    // Counts this send's delivery for the block; SideChainDynamics::Run sets the count back to
    // zero when it takes the buffer.
    ++c.SendCount();
    constexpr uint32_t kFrames = Mixer::kBlockFrames;
    const uint32_t inputs = s->mInputChannels < kMaxDeClickChannels ? s->mInputChannels : kMaxDeClickChannels;
    float* dst[kMaxDeClickChannels];
    const float* src[kMaxDeClickChannels];
    for (uint32_t i = 0; i < kMaxDeClickChannels; ++i) {
        // The submix buffer holds one row of kFrames floats per channel; spare slots fall back to
        // row 0.
        dst[i] = c.mpSubMixBuffer + kFrames * (i < c.mNumSubMixChannels ? i : 0);
        src[i] = mixer->mpSampleBuffer[0]->LockChannel(i < inputs ? i : 0);
    }
    const uint8_t pause = s->mpVoice ? s->mpVoice->mPauseState : uint8_t(PAUSESTATE_RUNNING);
    float from = s->mPreviousGain, to = gain;
    // A pause request ramps this block down to silence and a resume request ramps up from it,
    // overriding the gain's own ramp at that end.
    if (pause == PAUSESTATE_PAUSEREQUESTED) to = 0.0f;
    if (pause == PAUSESTATE_RESUMEREQUESTED) from = 0.0f;
    if (from == to)
        ReChannelGainMix(dst, src, to, c.mNumSubMixChannels, inputs, kFrames);
    else
        FoldMixRamp(dst, src, from, to, c.mNumSubMixChannels, inputs);
    s->mPreviousGain = gain;
    // Kept per input channel with the gain applied but not yet folded, since DisconnectImmediate
    // does the fold.
    for (uint32_t i = 0; i < inputs; ++i) s->mDeClickValue[i] = gain * src[i][kFrames - 1];
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
