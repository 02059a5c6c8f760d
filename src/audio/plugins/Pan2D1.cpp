// The 2-D panner: the level matrix from the attributes, recomputed only
// when one of them changed, and the ramped output.
#include "audio/plugins/Pan2D1.h"

#include <cmath>
#include <cstring>

#include "audio/core/GainKernels.h"
#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

// Mixes each speaker channel as a weighted sum of the input channels. Process takes one snapshot
// of the attributes and compares it with the mPrevious fields, ComputeLevels turns the snapshot
// into mLevel, and Output applies mLevel to the mixer's buffers. CreateInstance must run first,
// since it fixes the channel counts, the speaker layout and the normalisation, none of which
// Process changes.
PlugInDescRunTime* Pan2D1::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Pan2D1>(); }

uint32_t Pan2D1::GetSize(const PlugInConfig1*) { return InstanceSize<Pan2D1>(NUM_ATTRIBUTES); }

// With six emitters the square root mode gives 1 / sqrt(5), about 0.447, and the plain count mode
// 1 / 5 = 0.2. A count of zero or less returns 1 before any division, and so does a mode that
// matches neither constant.
float Pan2D1::NormalizationFactor(float mode, int32_t emitters)
{
    const int32_t e = emitters >= 6 ? emitters - 1 : emitters;
    if (e <= 0) return 1.0f;
    if (mode == float(NORMALIZATIONMODE_NUM_INPUT_CHANNELS)) return 1.0f / float(e);
    if (mode == float(NORMALIZATIONMODE_SQRT_NUM_INPUT_CHANNELS)) return 1.0f / std::sqrt(float(e));
    return 1.0f;
}

float* Pan2D1::Previous(int attribute)
{
    // Entries stand in attribute index order. A new attribute needs its entry here: a missing one
    // would be null, and the loops in CreateInstance and Process dereference every entry.
    float* previous[NUM_ATTRIBUTES] = {&mPreviousPanAngle,          &mPreviousPanDistance,     &mPreviousPanSize,
                                       &mPreviousPanTwist,          &mPreviousCenterLevel,     &mPreviousMainLevel,
                                       &mPreviousLfeLevel,          &mPreviousSrcFrontAngle,   &mPreviousSrcRearAngle,
                                       &mPreviousSrcFarRearAngle,   &mPreviousLfePassThroughLevel};
    return previous[attribute];
}

int Pan2D1::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    auto* p = PlugIn::Initialize<Pan2D1>(memory, AttributeOffset<Pan2D1>());
    // Both counts are capped because they index mEmitters and mLevel, which are sized for
    // kMaxChannels.
    p->mNumEmitters = p->mInputChannels > kMaxChannels ? kMaxChannels : p->mInputChannels;
    p->mNumSpeakers = p->mOutputChannels > kMaxChannels ? kMaxChannels : p->mOutputChannels;
    auto value = [&](int index, float fallback) {
        return constructorParams ? constructorParams[index].mSafeFloat.value : fallback;
    };
    const float front = value(CONSTRUCTORPARAM_FRONTANGLE, sDefaultConstructorFrontAngle);
    const float rear = value(CONSTRUCTORPARAM_REARANGLE, sDefaultConstructorRearAngle);
    const float mode = value(CONSTRUCTORPARAM_NORMALIZATIONMODE, sDefaultConstructorNormMode);
    const float farRear = value(CONSTRUCTORPARAM_FARREARANGLE, sDefaultConstructorFarRearAngle);
    p->mNormalizationFactor = NormalizationFactor(mode, p->mNumEmitters);
    p->mpAttribute[ATTRIBUTE_SETSOURCEFRONTANGLE].SetFloat(front);
    p->mpAttribute[ATTRIBUTE_SETSOURCEREARANGLE].SetFloat(rear);
    p->mpAttribute[ATTRIBUTE_SETSOURCEFARREARANGLE].SetFloat(farRear);
    // Taken after the three angles are set, so that the first Process does not see them as a
    // change. mLevel is not computed here; that waits for a Process call with a discontinuity or a
    // changed attribute.
    for (int a = 0; a < NUM_ATTRIBUTES; ++a) *p->Previous(a) = p->mpAttribute[a].mSafeFloat.value;
    p->mPan2DKernel.SpeakerConfig(p->mNumSpeakers, front, rear, farRear);
    return 1;
}

void Pan2D1::ComputeLevels(const float* a)
{
    // The emitters must be placed first, as the level computation reads them.
    mPan2DKernel.EmitterConfig(mEmitters, mNumEmitters, a[ATTRIBUTE_SETPANANGLE], a[ATTRIBUTE_SETPANDISTANCE],
                               a[ATTRIBUTE_SETPANSIZE], a[ATTRIBUTE_SETPANTWIST], a[ATTRIBUTE_SETSOURCEFRONTANGLE],
                               a[ATTRIBUTE_SETSOURCEREARANGLE], a[ATTRIBUTE_SETSOURCEFARREARANGLE]);
    mPan2DKernel.ComputeLevels(mEmitters, mNumEmitters, a[ATTRIBUTE_SETMAINLEVEL], a[ATTRIBUTE_SETCENTERLEVEL],
                               a[ATTRIBUTE_SETLFELEVEL], a[ATTRIBUTE_SETLFEPASSTHROUGHLEVEL], mNormalizationFactor,
                               mLevel);
}

void Pan2D1::Output(Mixer* mixer, const Pan2DKernel::Levels* from) const
{
    constexpr uint32_t n = Mixer::kBlockFrames;
    const float step = 1.0f / float(kGainRampSamples);
    for (int s = 0; s < mNumSpeakers; ++s) {
        float* dst = mixer->mpSampleBuffer[1]->LockChannel(uint32_t(s));
        if (mNumEmitters == 0) std::memset(dst, 0, n * sizeof(float));
        for (int e = 0; e < mNumEmitters; ++e) {
            const float* src = mixer->mpSampleBuffer[0]->LockChannel(uint32_t(e));
            // Without an old matrix the increment is 0 and the new level holds from the first
            // sample. With one, a level going from 0 to 0.5 over 64 samples rises by about 0.0078
            // a sample.
            const float start = from ? (*from)[e][s] : mLevel[e][s];
            const float inc = from ? (mLevel[e][s] - start) * step : 0.0f;
            // The first emitter overwrites whatever the destination held and the others add to it.
            // With no emitters nothing would overwrite it, hence the clearing above.
            if (e == 0)
                CopyWithGainRamp(dst, src, start, inc, n);
            else
                MixWithGainRamp(dst, src, start, inc, n);
        }
    }
    // Every speaker reads all inputs, so the result is built in the second buffer and swapped in
    // only after the last speaker.
    mixer->SwapBuffers();
    mixer->mSrcNumChannels = uint8_t(mNumSpeakers);
}

BufferStatus Pan2D1::Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity)
{
    auto* p = static_cast<Pan2D1*>(plugIn);
    float a[NUM_ATTRIBUTES];
    bool changed = false;
    for (int i = 0; i < NUM_ATTRIBUTES; ++i) {
        a[i] = p->mpAttribute[i].mSafeFloat.value;
        if (a[i] != *p->Previous(i)) changed = true;
    }
    if (changed) {
        // ComputeLevels overwrites mLevel, so the ramp's starting levels have to be copied out
        // first.
        Pan2DKernel::Levels old;
        std::memcpy(old, p->mLevel, sizeof(old));
        p->ComputeLevels(a);
        p->Output(mixer, discontinuity ? nullptr : &old);
        for (int i = 0; i < NUM_ATTRIBUTES; ++i) *p->Previous(i) = a[i];
    } else {
        // The levels are renewed even with unchanged attributes, which also covers a matrix that
        // has not been computed yet.
        if (discontinuity) p->ComputeLevels(a);
        p->Output(mixer, nullptr);
    }
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
