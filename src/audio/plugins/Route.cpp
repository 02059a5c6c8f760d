// The route: connection commands, the declick hand-over on disconnect, and
// the block that adds the voice's channels into the submix.
#include "audio/plugins/Route.h"

#include "audio/core/GainKernels.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"

namespace qv { namespace audio { namespace core {

namespace {
// A channel parameter truncated to 0..255 (the ranges are checked against
// both ends when the block runs).
uint8_t ChannelParam(const Param& p)
{
    // The range test comes before the cast, since converting an out-of-range float to uint8_t is
    // undefined. 2.9 becomes 2; -1, 256 and NaN become 0, and a channel count of 0 routes nothing.
    const float v = p.mSafeFloat.value;
    return v >= 0.0f && v < 256.0f ? uint8_t(v) : uint8_t(0);
}
}  // namespace

PlugInDescRunTime* Route::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Route>(); }

uint32_t Route::GetSize(const PlugInConfig1*) { return sizeof(Route); }

int Route::CreateInstance(PlugIn* memory, const Param*)
{
    PlugIn::Initialize<Route>(memory, 0);
    return 1;
}

void Route::EventEvent(int32_t event, Param* params)
{
    switch (event) {
    case EVENT_CONNECTBYPOINTER:
        // The count of 4 covers the target and three channel values; the handler must report the
        // same count when it returns its size.
        mpSystemUseGetSystemAccessor->SetParamHandler(&ConnectByPointerHandler, this, 4, params);
        break;
    case EVENT_CONNECTBYSUBMIXCONNECTOR:
        mpSystemUseGetSystemAccessor->SetParamHandler(&ConnectBySubmixConnectorHandler, this, 4, params);
        break;
    case EVENT_GETSUBMIXCONNECTOR:
        // Answered directly in the caller's parameter, unlike the two connect events, which go
        // through a command handler.
        params[GETSUBMIXCONNECTORPARAM_CONNECTOR].mSafePointer.paramType = Param::TAG_POINTER;
        params[GETSUBMIXCONNECTORPARAM_CONNECTOR].mSafePointer.value = mSubMixConnector.mpSubMixConnector;
        break;
    default: break;
    }
}

uint32_t Route::ConnectByPointerHandler(Command* command)
{
    auto* route = static_cast<Route*>(command->pObject);
    const Param* params = reinterpret_cast<const Param*>(command + 1);
    // A submix answers its first event with its own connector.
    SubMixConnector* target = nullptr;
    if (auto* subMix = static_cast<PlugIn*>(params[CONNECTBYPOINTERPARAM_SUBMIX].mSafePointer.value)) {
        Param answer;
        // Starts as null, so a submix that gives no answer ends as a plain disconnect.
        answer.mSafePointer = {Param::TAG_POINTER, nullptr};
        subMix->EventEvent(0, &answer);
        target = static_cast<SubMixConnector*>(answer.mSafePointer.value);
    }
    route->Connect(target, params + CONNECTBYPOINTERPARAM_SOURCECHANNEL);
    return System::ParamCommandSize(4);
}

uint32_t Route::ConnectBySubmixConnectorHandler(Command* command)
{
    auto* route = static_cast<Route*>(command->pObject);
    const Param* params = reinterpret_cast<const Param*>(command + 1);
    auto* target = static_cast<SubMixConnector*>(params[CONNECTBYSUBMIXCONNECTORPARAM_SUBMIXCONNECTOR].mSafePointer.value);
    route->Connect(target, params + CONNECTBYSUBMIXCONNECTORPARAM_SOURCECHANNEL);
    return System::ParamCommandSize(4);
}

void Route::Connect(SubMixConnector* target, const Param* channels)
{
    // Runs even when the new target is null or not initialized, so a failed connect still leaves
    // the old submix.
    Disconnect();
    if (!target || !target->IsInitialized()) return;
    mSubMixConnector.Connect(mpVoice, target);
    // Stored without a check against either end; Process limits them on each block, using the
    // channel counts of that moment.
    mSourceStartChannel = ChannelParam(channels[0]);
    mTargetStartChannel = ChannelParam(channels[1]);
    mNumChannels = ChannelParam(channels[2]);
}

void Route::Disconnect()
{
    mSubMixConnector.Disconnect(mDeClickValue);
    // Cleared after the hand-over, so a later target does not receive values that were written to
    // this one.
    for (float& v : mDeClickValue) v = 0.0f;
}

// Mixes into the submix buffer and leaves the voice's own buffers unswapped, which is how its
// signal passes on unchanged.
BufferStatus Route::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* r = static_cast<Route*>(plugIn);
    const SubMixConnectorLocal& c = r->mSubMixConnector;
    if (!c.mNumSubMixChannels) return BUFFERSTATUS_AVAILABLE;
    // Only the channels both ends have are routed.
    uint32_t n = r->mNumChannels;
    // The comparison keeps the unsigned subtraction from wrapping: start channel 3 of 2 inputs
    // gives 0, not a huge count. With 2 inputs, start 1 and a requested count of 2, one channel is
    // routed.
    const uint32_t sources = r->mInputChannels > r->mSourceStartChannel ? r->mInputChannels - r->mSourceStartChannel : 0u;
    const uint32_t targets = c.mNumSubMixChannels > r->mTargetStartChannel ? c.mNumSubMixChannels - r->mTargetStartChannel : 0u;
    if (n > sources) n = sources;
    if (n > targets) n = targets;
    if (n == 0) return BUFFERSTATUS_AVAILABLE;
    // Reached only when at least one channel will be mixed, so blocks that route nothing are not
    // counted.
    ++c.SendCount();
    // A route without a voice has no pause state and mixes at full gain.
    const uint8_t pause = r->mpVoice ? r->mpVoice->mPauseState : uint8_t(PAUSESTATE_RUNNING);
    constexpr uint32_t kFrames = Mixer::kBlockFrames;
    const float step = 1.0f / float(kGainRampSamples);
    for (uint32_t i = 0; i < n; ++i) {
        const float* src = mixer->mpSampleBuffer[0]->LockChannel(r->mSourceStartChannel + i);
        const uint32_t to = r->mTargetStartChannel + i;
        // Each submix channel is a run of kFrames floats, so channel 2 starts at 2 * kFrames.
        float* dst = c.mpSubMixBuffer + kFrames * to;
        if (pause == PAUSESTATE_PAUSEREQUESTED)
            MixWithGainRamp(dst, src, 1.0f, -step, kFrames);
        else if (pause == PAUSESTATE_RESUMEREQUESTED)
            MixWithGainRamp(dst, src, 0.0f, step, kFrames);
        else
            MixWithGain(dst, src, 1.0f, kFrames);
        // Indexed by the target channel, because the submix declicks its own channels. Targets
        // from 8 up are mixed as well but have no slot here.
        if (to < kMaxRoutedChannels) r->mDeClickValue[to] = src[kFrames - 1];
    }
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
