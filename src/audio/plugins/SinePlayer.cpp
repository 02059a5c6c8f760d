// The sine source's commands and block.
#include "audio/plugins/SinePlayer.h"

#include <cmath>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Generates a sine wave block by block and turns it on and off through commands. EventEvent turns
// play and stop events into queued commands, whose handlers then change the start time and the
// playing flag. PreProcess has to run before Process in each block, because it stores the frame
// count that Process fills. The angle stays in the instance between blocks, so the wave continues
// without a jump at block borders.
PlugInDescRunTime* SinePlayer::GetPlugInDescRunTime() { return BindPlugInDescRunTime<SinePlayer>(); }

int SinePlayer::CreateInstance(PlugIn* memory, const Param*)
{
    SinePlayer* s = PlugIn::Initialize<SinePlayer>(memory, 0);
    // The attributes are a member array, as GetSize asks for no room beyond the object, so the
    // base pointer is aimed at it.
    s->mpAttribute = s->mAttribute;
    PlugIn::DefaultAttributes(s->mpPlugInDescRunTime, s->mAttribute);
    return 1;
}

void SinePlayer::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    // The count passed here must agree with the ParamCommandSize the handler returns: one Param
    // for play, none for stop.
    if (event == EVENT_PLAY) system->SetParamHandler(&PlayHandler, this, 1, params);
    if (event == EVENT_STOP) system->SetParamHandler(&StopHandler, this, 0, nullptr);
}

uint32_t SinePlayer::PlayHandler(Command* command)
{
    auto* s = static_cast<SinePlayer*>(command->pObject);
    // The Param lies directly behind the command header, so command + 1 is its address.
    s->mStartTime = reinterpret_cast<const Param*>(command + 1)[PLAYPARAM_STARTTIME].mDouble;
    s->mPlaying = 1;
    return System::ParamCommandSize(1);
}

uint32_t SinePlayer::StopHandler(Command* command)
{
    static_cast<SinePlayer*>(command->pObject)->mPlaying = 0;
    return System::ParamCommandSize(0);
}

int32_t SinePlayer::PreProcess(PlugIn* plugIn, Mixer*, bool, int32_t frames)
{
    static_cast<SinePlayer*>(plugIn)->mOutputSamplesRequested = uint16_t(frames);
    // A source needs no input samples, whatever the output length.
    return 0;
}

BufferStatus SinePlayer::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* s = static_cast<SinePlayer*>(plugIn);
    const float rate = mixer->mpMixerExecuteParams ? mixer->mpMixerExecuteParams->outputSampleRate
                                                   : s->mpSystemUseGetSystemAccessor->mSampleRate;
    const uint32_t n = s->mOutputSamplesRequested;
    mixer->mSrcNumSamples = int32_t(n);
    mixer->mSrcNumChannels = s->mOutputChannels;
    mixer->mSrcSampleRate = rate;
    if (!s->mPlaying) return BUFFERSTATUS_UNAVAILABLE;
    constexpr double kTwoPi = 6.283185307179586;
    // Radians per sample: 1000 Hz at 48000 Hz and pitch 1 gives about 0.1309, or 48 samples per
    // cycle.
    const double step = kTwoPi * double(s->mAttribute[ATTRIBUTE_SETFREQUENCY].mSafeFloat.value) / double(rate) *
                        double(mixer->mTotalPitch);
    for (uint32_t i = 0; i < n; ++i) {
        const double t = mixer->mCurrentMixTime + double(i) / double(rate);
        // The time is tested per sample, so the sound can begin in the middle of a block.
        const float v = t < s->mStartTime ? 0.0f : float(std::sin(s->mAngle));
        for (uint32_t c = 0; c < s->mOutputChannels; ++c) mixer->mpSampleBuffer[0]->LockChannel(c)[i] = v;
        s->mAngle += step;
        // One subtraction is enough as long as the step stays below a full turn, that is, the
        // pitched frequency is below the sample rate.
        if (s->mAngle >= kTwoPi) s->mAngle -= kTwoPi;
    }
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
