// The ramped gain, the gain fader, the clipper and the frequency shifter.
#include "audio/plugins/SimpleEffects.h"

#include <cmath>
#include <cstring>

#include "audio/core/GainKernels.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Processes a voice one mixer block at a time in four independent effects. Gain, DistortionClip
// and FrequencyShiftSsb write their result to sample buffer 1 and then swap it with buffer 0,
// while GainFader multiplies buffer 0 in place. A fade travels from EventEvent through a queued
// command to StartFade, which stores a request that the next Process picks up. Ramps, fades and
// the shifter's phase continue across blocks through values kept in the instance.
constexpr uint32_t kEffectFrames = Mixer::kBlockFrames;
constexpr double kEffectTwoPi = 6.283185307179586;

float EffectAttribute(const PlugIn* p, int index) { return p->mpAttribute[index].mSafeFloat.value; }
uint32_t EffectChannels(const PlugIn* p) { return p->mOutputChannels; }
// Needs mpMixerExecuteParams to be set; it is read without a null test.
float EffectRate(const Mixer* m) { return m->mpMixerExecuteParams->outputSampleRate; }
}  // namespace

PlugInDescRunTime* Gain::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Gain>(); }

int Gain::CreateInstance(PlugIn* memory, const Param*)
{
    auto* g = PlugIn::Initialize<Gain>(memory, AttributeOffset<Gain>());
    // Starting at the attribute's value keeps the first block from ramping.
    g->mPreviousGain = EffectAttribute(g, ATTRIBUTE_SETGAIN);
    return 1;
}

BufferStatus Gain::Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity)
{
    auto* g = static_cast<Gain*>(plugIn);
    const float gain = EffectAttribute(g, ATTRIBUTE_SETGAIN);
    // After a discontinuity there is no earlier signal to join smoothly, so the gain applies at
    // once with a step of 0.
    if (discontinuity) g->mPreviousGain = gain;
    const float step = (gain - g->mPreviousGain) / float(kGainRampSamples);
    for (uint32_t c = 0; c < EffectChannels(g); ++c)
        CopyWithGainRamp(mixer->mpSampleBuffer[1]->LockChannel(c), mixer->mpSampleBuffer[0]->LockChannel(c),
                         g->mPreviousGain, step, kEffectFrames);
    mixer->SwapBuffers();
    // The target becomes the next start, so the step is 0 again until the attribute changes.
    g->mPreviousGain = gain;
    return BUFFERSTATUS_AVAILABLE;
}

PlugInDescRunTime* GainFader::GetPlugInDescRunTime() { return BindPlugInDescRunTime<GainFader>(); }

int GainFader::CreateInstance(PlugIn* memory, const Param*)
{
    PlugIn::Initialize<GainFader>(memory, AttributeOffset<GainFader>());
    return 1;
}

void GainFader::EventEvent(int32_t event, Param* params)
{
    if (event != EVENT_STARTFADE) return;
    // The command carries the parameters as they are; the handler reads them
    // on the audio thread.
    mpSystemUseGetSystemAccessor->SetParamHandler(&StartFadeHandler, this, 4, params);
}

uint32_t GainFader::StartFadeHandler(Command* command)
{
    auto* f = static_cast<GainFader*>(command->pObject);
    const Param* p = reinterpret_cast<const Param*>(command + 1);
    // The type arrives as a float and is range-checked before the integer conversion; a value
    // outside the range, or NaN, becomes 0.
    const float type = p[STARTFADEPARAM_FADETYPE].mSafeFloat.value;
    StartFadeCommand fade{p[STARTFADEPARAM_STARTTIME].mDouble, p[STARTFADEPARAM_FADETIME].mSafeFloat.value,
                          p[STARTFADEPARAM_ENDGAIN].mSafeFloat.value,
                          type >= 0.0f && type <= float(FADETYPE_SINAMPLITUDE) ? uint32_t(type) : 0u};
    f->StartFade(fade);
    return System::ParamCommandSize(4);
}

void GainFader::StartFade(const StartFadeCommand& fade)
{
    // A start time and fade time that are both zero set the gain at once and cancel a running or
    // pending fade. Otherwise the request is only stored, and a second one before the next block
    // replaces the first.
    if (fade.startTime != 0.0 || fade.fadeTime != 0.0f) {
        mLastRequest = Request{fade.startTime, fade.fadeTime, fade.endGain, FadeType(fade.fadeType)};
        mUnservicedRequest = 1;
        return;
    }
    mLastGain = fade.endGain;
    mFadeState = FADESTATE_IDLE;
    mUnservicedRequest = 0;
}

BufferStatus GainFader::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* f = static_cast<GainFader*>(plugIn);
    const float rate = EffectRate(mixer);
    if (f->mUnservicedRequest) {
        f->mUnservicedRequest = 0;
        // A new fade starts from the gain last applied, so interrupting a running fade causes no
        // jump.
        f->mStartGain = f->mLastGain;
        f->mStartTime = f->mLastRequest.startTime;
        f->mFadeTime = f->mLastRequest.fadeTime;
        f->mEndGain = f->mLastRequest.endGain;
        f->mFadeType = f->mLastRequest.fadeType;
        const int32_t total = int32_t(f->mFadeTime * rate);
        // At least one sample, so a fade time of 0 with a later start time still has a length; 0.5
        // s at 48000 Hz gives 24000.
        f->mFadeSamplesTotal = total < 1 ? 1 : total;
        // The two ends in order, so the reported gain can be held between them in either
        // direction: a fade from 1 to 0.25 gives limits 0.25 and 1.
        f->mMinClamp = f->mStartGain < f->mEndGain ? f->mStartGain : f->mEndGain;
        f->mMaxClamp = f->mStartGain < f->mEndGain ? f->mEndGain : f->mStartGain;
        f->mFadeState = FADESTATE_WAITING;
    }
    if (f->mFadeState == FADESTATE_WAITING) {
        // Samples from the start of this block to the start of the fade, negative when it is
        // overdue; a start time of 0 means now. A fade starting beyond this block stays waiting.
        const int32_t until = f->mStartTime == 0.0 ? 0 : int32_t((f->mStartTime - mixer->mCurrentMixTime) * rate);
        if (until < int32_t(kEffectFrames)) {
            // With a total of 400 samples, a start 399 samples ago still runs, while one 400
            // samples ago does not.
            if (-until > f->mFadeSamplesTotal - 1) {
                f->mFadeState = FADESTATE_IDLE;  // it would already have ended
            } else {
                // A start 100 samples into the block gives -100, which places fade sample 0 on
                // frame 100. An overdue fade begins at sample 0.
                f->mCurrentFadeSample = until > 0 ? -until : 0;
                f->mFadeState = FADESTATE_FADING;
            }
        }
    }
    // Channel 0 of buffer 2 serves as scratch for one gain per frame, shared by all the channels.
    float* gains = mixer->mpSampleBuffer[2]->LockChannel(0);
    if (f->mFadeState == FADESTATE_FADING) {
        switch (f->mFadeType) {
        case FADETYPE_LINEARPOWER:
            GainVectorLinearPower(gains, kEffectFrames, f->mStartGain, f->mEndGain, f->mCurrentFadeSample, f->mFadeSamplesTotal);
            break;
        case FADETYPE_SINAMPLITUDE:
            GainVectorSine(gains, kEffectFrames, f->mStartGain, f->mEndGain, f->mCurrentFadeSample, f->mFadeSamplesTotal);
            break;
        default:
            GainVectorLinearAmplitude(gains, kEffectFrames, f->mStartGain, f->mEndGain, f->mCurrentFadeSample,
                                      f->mFadeSamplesTotal);
            break;
        }
        f->mCurrentFadeSample += int32_t(kEffectFrames);
        if (f->mCurrentFadeSample >= f->mFadeSamplesTotal) f->mFadeState = FADESTATE_IDLE;
    } else {
        // With no fade running and unity gain, the block is left untouched.
        if (f->mLastGain == 1.0f) return BUFFERSTATUS_AVAILABLE;
        for (uint32_t i = 0; i < kEffectFrames; ++i) gains[i] = f->mLastGain;
    }
    for (uint32_t c = 0; c < EffectChannels(f); ++c) {
        float* s = mixer->mpSampleBuffer[0]->LockChannel(c);
        for (uint32_t i = 0; i < kEffectFrames; ++i) s[i] *= gains[i];
    }
    // The last gain applied is held in later blocks once the fade is over, and is the start of the
    // next fade.
    f->mLastGain = gains[kEffectFrames - 1];
    const float shown = f->mLastGain < f->mMinClamp ? f->mMinClamp : f->mLastGain > f->mMaxClamp ? f->mMaxClamp : f->mLastGain;
    f->mpAttribute[ATTRIBUTE_GETCURRENTGAIN].SetFloat(shown);
    return BUFFERSTATUS_AVAILABLE;
}

PlugInDescRunTime* DistortionClip::GetPlugInDescRunTime() { return BindPlugInDescRunTime<DistortionClip>(); }

int DistortionClip::CreateInstance(PlugIn* memory, const Param*)
{
    PlugIn::Initialize<DistortionClip>(memory, AttributeOffset<DistortionClip>());
    return 1;
}

BufferStatus DistortionClip::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    const float level = EffectAttribute(plugIn, ATTRIBUTE_SETCLIPLEVEL);
    // At this level or above, the clipper does nothing and the buffers are not swapped.
    if (level >= kBypassLevel) return BUFFERSTATUS_AVAILABLE;
    for (uint32_t c = 0; c < EffectChannels(plugIn); ++c) {
        float* dst = mixer->mpSampleBuffer[1]->LockChannel(c);
        std::memcpy(dst, mixer->mpSampleBuffer[0]->LockChannel(c), kEffectFrames * sizeof(float));
        // Clips the copy in buffer 1 symmetrically: a level of 0.5 limits samples to -0.5 to 0.5.
        ClipFloats(dst, -level, level, kEffectFrames);
    }
    mixer->SwapBuffers();
    return BUFFERSTATUS_AVAILABLE;
}

// Coefficients for two chains of two sections each; Process runs set 0 before set 1. They are
// constants shared by the instances, while the filter state is kept in each instance's Iir2
// members.
const Iir2::FilterCoefficients FrequencyShiftSsb::sPath1PhaseShiftCoefficients0 = {-1.9228750f, 0.92365128f, 0.92365128f,
                                                                                  -1.9228750f, 1.0f};
const Iir2::FilterCoefficients FrequencyShiftSsb::sPath1PhaseShiftCoefficients1 = {-0.40179494f, -0.21314885f, -0.21314885f,
                                                                                  -0.40179494f, 1.0f};
const Iir2::FilterCoefficients FrequencyShiftSsb::sPath2PhaseShiftCoefficients0 = {-1.9677674f, 0.96786267f, 0.96786267f,
                                                                                  -1.9677674f, 1.0f};
const Iir2::FilterCoefficients FrequencyShiftSsb::sPath2PhaseShiftCoefficients1 = {-1.2627572f, 0.34741214f, 0.34741214f,
                                                                                  -1.2627572f, 1.0f};

PlugInDescRunTime* FrequencyShiftSsb::GetPlugInDescRunTime() { return BindPlugInDescRunTime<FrequencyShiftSsb>(); }

uint32_t FrequencyShiftSsb::GetSize(const PlugInConfig1*)
{
    // Room for the FIR filter is included whichever filter type is chosen, because the size is
    // worked out without looking at the configuration.
    return InstanceSize<FrequencyShiftSsb>(NUM_ATTRIBUTES) + Fir64::GetSize(1, Fir64::kOrder);
}

int FrequencyShiftSsb::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    auto* f = PlugIn::Initialize<FrequencyShiftSsb>(memory, AttributeOffset<FrequencyShiftSsb>());
    if (constructorParams) f->mFilterType = constructorParams[CONSTRUCTORPARAM_FREQUENCYSHIFTSSBFILTER].mSafeFloat.value;
    f->SetDecay(kDecaySamples);
    if (f->mFilterType == float(FREQUENCYSHIFTSSBFILTER_FIR64)) {
        // The filter lies directly after the instance and its attributes, matching GetSize. A
        // nonzero offset also tells Process that the filter exists.
        f->mFir64Offset = uint16_t(InstanceSize<FrequencyShiftSsb>(NUM_ATTRIBUTES));
        Fir64::CreateInstance(f->mpSystemUseGetSystemAccessor, 1, Fir64::kOrder, f->Filter());
        // The FIR delays the signal by half its order, and its tail lengthens the decay by the
        // full order.
        f->mLatencyInSamples = float(Fir64::kOrder / 2);
        f->SetDecay(kDecaySamples + float(Fir64::kOrder));
    }
    return 1;
}

BufferStatus FrequencyShiftSsb::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* f = static_cast<FrequencyShiftSsb*>(plugIn);
    const float shift = EffectAttribute(f, ATTRIBUTE_SETFREQUENCY);
    const float rate = EffectRate(mixer);
    // The coefficients are computed again only when the shift changes. At 48000 Hz with a shift of
    // 1200, the band is centred on 12000 - 1200 = 10800 Hz, about 1.414 radians, and spans -1200
    // to 22800 Hz, which the shift moves to 0 to 24000.
    if (f->mFir64Offset) {
        // Keeps only what stays inside 0..Nyquist once shifted.
        if (shift != f->mLastFrequency)
            Fir64::CalculateBandPassFilterCoefficients(float(kEffectTwoPi * (rate / 4.0f - shift) / rate), 3.14159265f,
                                                       Fir64::kOrder, Fir64::kTaps, f->mCoefficients);
        f->Filter()->Filter(mixer, f->mCoefficients);
    }
    System* system = f->mpSystemUseGetSystemAccessor;
    StackMemoryHandle scratch;
    system->mpStackAllocator->Alloc(&scratch, 3 * kEffectFrames * sizeof(float));
    float* i = static_cast<float*>(scratch.pMem);
    // The second half of the pair of rows: i and q receive the two differently phase-shifted
    // copies of the same input.
    float* q = i + kEffectFrames;
    const float* in = mixer->mpSampleBuffer[0]->LockChannel(0);
    f->mIir2Path1_0.Filter(i, in, sPath1PhaseShiftCoefficients0, kEffectFrames);
    // The second section filters in place, so it must follow the first.
    f->mIir2Path1_1.Filter(i, i, sPath1PhaseShiftCoefficients1, kEffectFrames);
    f->mIir2Path2_0.Filter(q, in, sPath2PhaseShiftCoefficients0, kEffectFrames);
    f->mIir2Path2_1.Filter(q, q, sPath2PhaseShiftCoefficients1, kEffectFrames);
    // Phase advance per sample: a shift of 1200 at 48000 Hz gives about 0.157 radians, one full
    // turn every 40 samples.
    const double delta = kEffectTwoPi * shift / rate;
    double theta = f->mTheta;
    float* out = mixer->mpSampleBuffer[1]->LockChannel(0);
    for (uint32_t k = 0; k < kEffectFrames; ++k) {
        // Combining the two copies with cosine and sine cancels one sideband, so the spectrum
        // moves one way instead of splitting both ways.
        out[k] = float(i[k] * std::cos(theta) - q[k] * std::sin(theta));
        theta += delta;
    }
    // Whole turns are removed so the stored float keeps its precision over long runs. trunc keeps
    // the sign: 7.0 becomes about 0.717 and -7.0 about -0.717, so negative shifts continue
    // smoothly.
    f->mTheta = float(theta - kEffectTwoPi * std::trunc(theta / kEffectTwoPi));
    system->mpStackAllocator->Free(scratch);
    mixer->SwapBuffers();
    f->mLastFrequency = shift;
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
