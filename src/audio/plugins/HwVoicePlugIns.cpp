// The hardware pan, gain and effect-return plug-ins. Pan and gain act on
// the hardware layer's acting passes only, through the slots the voice's
// hardware context names.
#include "audio/plugins/HwVoicePlugIns.h"

#include <cstring>

#include "audio/core/Mixer.h"
#include "audio/core/Voice.h"
#include "audio/hal/WiiHal.h"

namespace qv { namespace audio { namespace core {

namespace {
// Applies pan and gain to a voice's hardware slots and brings an effect bus back into the software
// mix. HwPan2D and HwGain reach the slots through ActingSlots, which reads the voice's context as
// an array of eight int32_t with negative entries unused, the array that HwPlayer publishes. Pan
// levels are recomputed only when an input or the number of slots changes, but are sent on each
// acting pass. HwFxReturn needs no slots: it reads a block from the hardware layer's effect
// buffer.
constexpr int kHwContextSlots = 8;

// The voice's slot array, or null without one or outside an acting pass.
const int32_t* ActingSlots(const PlugIn* p)
{
    WiiHal* hal = WiiHal::spInstance;
    if (!hal || !hal->ProcessHwPlugIns() || !p->mpVoice) return nullptr;
    // The context is untyped, so it must point at kHwContextSlots values of int32_t. It is null
    // when no player has published its slots, and callers then do nothing.
    return static_cast<const int32_t*>(p->mpVoice->mpHwContext);
}
}  // namespace

// Indexed by the emitter count less one: four emitters take element 3, a quarter each.
const float HwPan2D::sHwPan2DInverseEmitter[7] = {1.0f, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 5, 1.0f / 6, 1.0f / 7};
// One over the square root of the count: four emitters get 0.5 each, whose squares add up to 1.
const float HwPan2D::sHwPan2DInverseSqrtEmitter[7] = {1.0f,        0.70710678f, 0.57735027f, 0.5f,
                                                      0.44721360f, 0.40824829f, 0.37796447f};

PlugInDescRunTime* HwPan2D::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HwPan2D>(); }
PlugInDescRunTime* HwGain::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HwGain>(); }
PlugInDescRunTime* HwFxReturn::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HwFxReturn>(); }

int HwPan2D::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    auto* p = PlugIn::Initialize<HwPan2D>(memory, AttributeOffset<HwPan2D>());
    auto value = [&](int index, float fallback) {
        return constructorParams ? constructorParams[index].mSafeFloat.value : fallback;
    };
    const float front = value(CONSTRUCTORPARAM_FRONTANGLE, sDefaultConstructorFrontAngle);
    const float rear = value(CONSTRUCTORPARAM_REARANGLE, sDefaultConstructorRearAngle);
    p->mNormalizationMode = value(CONSTRUCTORPARAM_NORMALIZATIONMODE, sDefaultConstructorNormMode);
    p->mPreviousPanAngle = p->mpAttribute[ATTRIBUTE_SETPANANGLE].mSafeFloat.value;
    p->mPreviousPanDistance = p->mpAttribute[ATTRIBUTE_SETPANDISTANCE].mSafeFloat.value;
    p->mPreviousPanSize = p->mpAttribute[ATTRIBUTE_SETPANSIZE].mSafeFloat.value;
    p->mPreviousPanTwist = p->mpAttribute[ATTRIBUTE_SETPANTWIST].mSafeFloat.value;
    // The source angles are also written as attributes, because Process reads them from there; the
    // previous values match, so the angles alone cause no recomputation.
    p->mpAttribute[ATTRIBUTE_SETSOURCEFRONTANGLE].SetFloat(front);
    p->mpAttribute[ATTRIBUTE_SETSOURCEREARANGLE].SetFloat(rear);
    p->mPreviousSrcFrontAngle = front;
    p->mPreviousSrcRearAngle = rear;
    // The speaker layout is set once here, while the emitters are configured again in each
    // ComputeRows.
    p->mPan2DKernel.SpeakerConfig(p->mOutputChannels, front, rear, 0.0f);
    return 1;
}

void HwPan2D::ComputeRows(int32_t n, const float* a)
{
    for (int32_t k = 0; k < n; ++k) std::memset(mLevel[k], 0, sizeof(mLevel[k]));
    // Five slots are computed as a six-channel source. The first five rows match the five slots,
    // and the sixth is left unsent. Normalisation then uses six as well, giving 1/6 rather than
    // 1/5.
    const int32_t e = n == 5 ? 6 : n;
    // Without emitters there is no table element e - 1 to read.
    if (e <= 0) return;
    const float g = mNormalizationMode == float(NORMALIZATIONMODE_NUM_INPUT_CHANNELS)        ? sHwPan2DInverseEmitter[e - 1]
                    : mNormalizationMode == float(NORMALIZATIONMODE_SQRT_NUM_INPUT_CHANNELS) ? sHwPan2DInverseSqrtEmitter[e - 1]
                                                                                              : 1.0f;
    mPan2DKernel.EmitterConfig(mEmitters, e, a[ATTRIBUTE_SETPANANGLE], a[ATTRIBUTE_SETPANDISTANCE],
                               a[ATTRIBUTE_SETPANSIZE], a[ATTRIBUTE_SETPANTWIST], a[ATTRIBUTE_SETSOURCEFRONTANGLE],
                               a[ATTRIBUTE_SETSOURCEREARANGLE], 0.0f);
    mPan2DKernel.ComputeLevels(mEmitters, e, 1.0f, 0.0f, 0.0f, 0.0f, g, mLevel);
    if (e > 2) {
        // Pro Logic II places a back channel between both surrounds.
        float* backLeft = mLevel[e == 4 ? 2 : 3];
        float* backRight = mLevel[e == 4 ? 3 : 4];
        // Both levels are saved first, because the near share overwrites the element from which
        // the far share is also made.
        const float l = backLeft[2], r = backRight[3];
        backLeft[2] = kSurroundNear * l;
        backLeft[3] = kSurroundFar * l;
        backRight[3] = kSurroundNear * r;
        backRight[2] = kSurroundFar * r;
    }
}

BufferStatus HwPan2D::Process(PlugIn* plugIn, Mixer*, bool)
{
    auto* p = static_cast<HwPan2D*>(plugIn);
    const int32_t* slots = ActingSlots(p);
    if (!slots) return BUFFERSTATUS_AVAILABLE;
    int32_t n = 0;
    // Each slot in use is one emitter.
    for (int k = 0; k < kHwContextSlots; ++k)
        if (slots[k] >= 0) ++n;
    float a[NUM_ATTRIBUTES];
    for (int i = 0; i < NUM_ATTRIBUTES; ++i) a[i] = p->mpAttribute[i].mSafeFloat.value;
    // The number of slots is compared too, since going from mono to stereo needs other rows even
    // if no attribute moved.
    if (a[ATTRIBUTE_SETPANANGLE] != p->mPreviousPanAngle || a[ATTRIBUTE_SETPANDISTANCE] != p->mPreviousPanDistance ||
        a[ATTRIBUTE_SETPANSIZE] != p->mPreviousPanSize || a[ATTRIBUTE_SETPANTWIST] != p->mPreviousPanTwist ||
        a[ATTRIBUTE_SETSOURCEFRONTANGLE] != p->mPreviousSrcFrontAngle ||
        a[ATTRIBUTE_SETSOURCEREARANGLE] != p->mPreviousSrcRearAngle || n != p->mPreviousNumEmitters) {
        p->ComputeRows(n, a);
        p->mPreviousPanAngle = a[ATTRIBUTE_SETPANANGLE];
        p->mPreviousPanDistance = a[ATTRIBUTE_SETPANDISTANCE];
        p->mPreviousPanSize = a[ATTRIBUTE_SETPANSIZE];
        p->mPreviousPanTwist = a[ATTRIBUTE_SETPANTWIST];
        p->mPreviousSrcFrontAngle = a[ATTRIBUTE_SETSOURCEFRONTANGLE];
        p->mPreviousSrcRearAngle = a[ATTRIBUTE_SETSOURCEREARANGLE];
        p->mPreviousNumEmitters = n;
    }
    int32_t row = 0;
    // Rows are packed while slots may have gaps: with slots 4, -1, 7 row 0 goes to slot 4 and row
    // 1 to slot 7. They are sent even when unchanged, because a new request can bring new slots
    // with the same count and angles.
    for (int k = 0; k < kHwContextSlots && row < n; ++k)
        if (slots[k] >= 0) WiiHal::spInstance->SetPan(slots[k], p->mLevel[row++]);
    return BUFFERSTATUS_AVAILABLE;
}

int HwGain::CreateInstance(PlugIn* memory, const Param*)
{
    PlugIn::Initialize<HwGain>(memory, AttributeOffset<HwGain>());
    return 1;
}

BufferStatus HwGain::Process(PlugIn* plugIn, Mixer*, bool)
{
    const int32_t* slots = ActingSlots(plugIn);
    if (!slots) return BUFFERSTATUS_AVAILABLE;
    const float gain = plugIn->mpAttribute[ATTRIBUTE_SETGAIN].mSafeFloat.value;
    // Sent on each acting pass without a comparison, so slots that a new request has just taken
    // get the gain as well.
    for (int k = 0; k < kHwContextSlots; ++k)
        if (slots[k] >= 0) WiiHal::spInstance->SetGain(slots[k], gain);
    return BUFFERSTATUS_AVAILABLE;
}

int HwFxReturn::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    auto* p = PlugIn::Initialize<HwFxReturn>(memory, 0);
    const float bus = constructorParams ? constructorParams[CONSTRUCTORPARAM_FXBUS].mSafeFloat.value : 0.0f;
    // The fraction is cut off, so 7.9 selects bus 7. Negative values, 8 and above, and NaN all
    // fall back to bus 0.
    p->mFxBus = bus >= 0.0f && bus < 8.0f ? uint8_t(bus) : 0;
    return 1;
}

BufferStatus HwFxReturn::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<HwFxReturn*>(plugIn);
    WiiHal* hal = WiiHal::spInstance;
    if (!hal) return BUFFERSTATUS_AVAILABLE;
    float* out = mixer->mpSampleBuffer[1]->LockChannel(0);
    // A short read silences the whole block, including the frames that did arrive, so no stale
    // samples are left at its end.
    if (hal->mpWiiFxBuffer->Read(out, p->mFxBus, Mixer::kBlockFrames) < Mixer::kBlockFrames)
        std::memset(out, 0, Mixer::kBlockFrames * sizeof(float));
    // The block was written to buffer 1, so the swap has to come after it, for silence as well.
    mixer->SwapBuffers();
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
