// The second-order filter plug-ins' no-op tests, clamps and coefficients.
#include "audio/plugins/Iir2FilterPlugIns.h"

#include <cmath>

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

namespace {
// Each Process call turns the frequency attribute into an angle at the current mix rate, passes
// the block untouched if the settings would not change it, and otherwise clamps, recalculates
// coefficients if needed and runs FilterBlock. The last angles, gains and Qs kept in the instance
// are the key to the stored coefficients, so they must change together with them. CreateInstance
// has to run first, because it clears the history and seeds those keys. Filter history is dropped
// when a filter goes idle, so old samples do not ring into the block where it starts again.
float AttributeValue(const PlugIn* p, int index) { return p->mpAttribute[index].mSafeFloat.value; }

// A no-op block for a filter that clears its history once on the way in.
BufferStatus PassOnceCleared(Iir2Bank* bank, uint8_t* state)
{
    // Only the first idle block after a filtered one finds the state ON and pays for the clear;
    // later idle blocks just return with the samples untouched.
    if (*state == FILTERSTATE_ON) bank->Clear();
    *state = FILTERSTATE_OFF;
    return BUFFERSTATUS_AVAILABLE;
}

// Declares the decay and starts from the raw attribute values, which never
// equal an angle, so the first active block computes the coefficients.
template <typename T>
T* CreateIir2PlugIn(PlugIn* memory, float decay)
{
    T* p = PlugIn::Initialize<T>(memory, PlugIn::AttributeOffset<T>());
    p->Clear();
    p->SetDecay(decay);
    // The seed is the attribute as it stands, not an angle. The history is already cleared above,
    // so it does no harm if a first idle block finds nothing to clear.
    p->mLastNormalizedFrequency = AttributeValue(p, T::ATTRIBUTE_SETFREQUENCY);
    return p;
}
}  // namespace

PlugInDescRunTime* BandPassIir2::GetPlugInDescRunTime() { return BindPlugInDescRunTime<BandPassIir2>(); }
PlugInDescRunTime* HighPassIir2::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HighPassIir2>(); }
PlugInDescRunTime* LowPassIir2::GetPlugInDescRunTime() { return BindPlugInDescRunTime<LowPassIir2>(); }
PlugInDescRunTime* HighShelfIir2::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HighShelfIir2>(); }
PlugInDescRunTime* LowShelfIir2::GetPlugInDescRunTime() { return BindPlugInDescRunTime<LowShelfIir2>(); }
PlugInDescRunTime* PeakingIir2::GetPlugInDescRunTime() { return BindPlugInDescRunTime<PeakingIir2>(); }

int BandPassIir2::CreateInstance(PlugIn* memory, const Param*)
{
    auto* p = CreateIir2PlugIn<BandPassIir2>(memory, 1000.0f);
    p->mLastNormalizedBandwidth = AttributeValue(p, ATTRIBUTE_SETBANDWIDTH);
    return 1;
}

BufferStatus BandPassIir2::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<BandPassIir2*>(plugIn);
    const float w = ClampFloat(FilterAngle(AttributeValue(p, ATTRIBUTE_SETFREQUENCY), mixer), kMinFilterAngle, kMaxFilterAngle);
    float b = FilterAngle(AttributeValue(p, ATTRIBUTE_SETBANDWIDTH), mixer);
    // The negated test also catches a value that is not a number and sends it to the minimum. No
    // upper clamp is needed, as a very wide band is left to BandCoversSpectrum.
    if (!(b >= kMinFilterAngle)) b = kMinFilterAngle;
    // The comparison has to come before the two stores below, which would otherwise make it false
    // every time.
    const bool changed = w != p->mLastNormalizedFrequency || b != p->mLastNormalizedBandwidth;
    p->mLastNormalizedFrequency = w;
    p->mLastNormalizedBandwidth = b;
    // The keys are already stored here although no coefficients were calculated for them. That
    // holds because the test is given only w and b: a later block that does filter must bring a
    // different pair, so changed is true then.
    if (BandCoversSpectrum(w, b)) {
        p->Clear();
        return BUFFERSTATUS_AVAILABLE;
    }
    if (changed) Iir2::CalculateBandPassFilterCoefficients(&p->mCoefficients, w, b);
    p->FilterBlock(mixer, FilterChannels(p));
    return BUFFERSTATUS_AVAILABLE;
}

int HighPassIir2::CreateInstance(PlugIn* memory, const Param*)
{
    CreateIir2PlugIn<HighPassIir2>(memory, 450.0f);
    return 1;
}

BufferStatus HighPassIir2::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<HighPassIir2*>(plugIn);
    float w = FilterAngle(AttributeValue(p, ATTRIBUTE_SETFREQUENCY), mixer);
    if (w <= kMinFilterAngle) {
        // A stored angle above the minimum means the previous block was filtered, so the history
        // is cleared on the way into idling and not again. Storing the idle angle then guarantees
        // a mismatch, and so new coefficients, once the frequency rises above the minimum.
        if (p->mLastNormalizedFrequency > kMinFilterAngle) p->Clear();
        p->mLastNormalizedFrequency = w;
        return BUFFERSTATUS_AVAILABLE;
    }
    if (w > kMaxFilterAngle) w = kMaxFilterAngle;
    // The clamped angle is compared, so moving between two frequencies that both lie above the
    // limit costs no recalculation.
    if (w != p->mLastNormalizedFrequency) Iir2::CalculateHighPassFilterCoefficients(&p->mCoefficients, w);
    p->mLastNormalizedFrequency = w;
    p->FilterBlock(mixer, FilterChannels(p));
    return BUFFERSTATUS_AVAILABLE;
}

int LowPassIir2::CreateInstance(PlugIn* memory, const Param*)
{
    CreateIir2PlugIn<LowPassIir2>(memory, 450.0f);
    return 1;
}

BufferStatus LowPassIir2::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<LowPassIir2*>(plugIn);
    float w = FilterAngle(AttributeValue(p, ATTRIBUTE_SETFREQUENCY), mixer);
    if (w >= kMaxFilterAngle) {
        // The mirror of the high-pass: here a stored angle below the maximum marks a filtered
        // block, and idling lies at the top of the range.
        if (p->mLastNormalizedFrequency < kMaxFilterAngle) p->Clear();
        p->mLastNormalizedFrequency = w;
        return BUFFERSTATUS_AVAILABLE;
    }
    if (w < kMinFilterAngle) w = kMinFilterAngle;
    if (w != p->mLastNormalizedFrequency) Iir2::CalculateLowPassFilterCoefficients(&p->mCoefficients, w);
    p->mLastNormalizedFrequency = w;
    p->FilterBlock(mixer, FilterChannels(p));
    return BUFFERSTATUS_AVAILABLE;
}

int HighShelfIir2::CreateInstance(PlugIn* memory, const Param*)
{
    auto* p = CreateIir2PlugIn<HighShelfIir2>(memory, 700.0f);
    p->mLastGain = AttributeValue(p, ATTRIBUTE_SETGAIN);
    return 1;
}

BufferStatus HighShelfIir2::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<HighShelfIir2*>(plugIn);
    float w = FilterAngle(AttributeValue(p, ATTRIBUTE_SETFREQUENCY), mixer);
    const float gain = AttributeValue(p, ATTRIBUTE_SETGAIN);
    // A shelf does nothing when its gain is 1 or its corner is at the top of the range. The idle
    // path leaves the last angle and gain alone, so they still describe the stored coefficients
    // and returning to the same settings needs no recalculation. That is why a separate state byte
    // has to tell idle from active.
    if (w >= kMaxFilterAngle || gain == 1.0f) return PassOnceCleared(p, &p->mFilterState);
    p->mFilterState = FILTERSTATE_ON;
    if (w < kMinFilterAngle) w = kMinFilterAngle;
    if (w != p->mLastNormalizedFrequency || gain != p->mLastGain)
        Iir2::CalculateHighShelfFilterCoefficients(&p->mCoefficients, w, gain);
    p->mLastNormalizedFrequency = w;
    p->mLastGain = gain;
    p->FilterBlock(mixer, FilterChannels(p));
    return BUFFERSTATUS_AVAILABLE;
}

int LowShelfIir2::CreateInstance(PlugIn* memory, const Param*)
{
    auto* p = CreateIir2PlugIn<LowShelfIir2>(memory, 700.0f);
    p->mLastGain = AttributeValue(p, ATTRIBUTE_SETGAIN);
    return 1;
}

BufferStatus LowShelfIir2::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<LowShelfIir2*>(plugIn);
    float w = FilterAngle(AttributeValue(p, ATTRIBUTE_SETFREQUENCY), mixer);
    const float gain = AttributeValue(p, ATTRIBUTE_SETGAIN);
    // For the low shelf the corner that leaves nothing to change is at the bottom of the range.
    if (w <= kMinFilterAngle || gain == 1.0f) return PassOnceCleared(p, &p->mFilterState);
    p->mFilterState = FILTERSTATE_ON;
    if (w > kMaxFilterAngle) w = kMaxFilterAngle;
    if (w != p->mLastNormalizedFrequency || gain != p->mLastGain)
        Iir2::CalculateLowShelfFilterCoefficients(&p->mCoefficients, w, gain);
    p->mLastNormalizedFrequency = w;
    p->mLastGain = gain;
    p->FilterBlock(mixer, FilterChannels(p));
    return BUFFERSTATUS_AVAILABLE;
}

int PeakingIir2::CreateInstance(PlugIn* memory, const Param*)
{
    auto* p = CreateIir2PlugIn<PeakingIir2>(memory, 1500.0f);
    p->mLastGain = AttributeValue(p, ATTRIBUTE_SETGAIN);
    p->mLastQ = AttributeValue(p, ATTRIBUTE_SETQ);
    return 1;
}

void PeakingIir2::CalculateFilterCoefficients(Iir2::FilterCoefficients* c, float w, float gain, float q)
{
    // A gain of 0 would divide by zero: the descriptor's least gain stands in.
    const float a = std::sqrt(gain > 0.05f ? gain : 0.05f);
    // q must not be 0. With gain 4, q 1 and w at a quarter turn, a is 2, alpha 0.5 and t 1.25,
    // giving b0 = 1.6, b2 = 0 and a2 = 0.6. The response at w is then (1.6 - 0) / (1 - 0.6) = 4,
    // the gain asked for.
    const float alpha = std::sin(w) / (2.0f * q);
    // This is the leading feedback coefficient; dividing the others by it makes it 1, so it need
    // not be stored.
    const float t = 1.0f + alpha / a;
    c->b0 = (1.0f + alpha * a) / t;
    c->b1 = c->a1 = -2.0f * std::cos(w) / t;
    c->b2 = (1.0f - alpha * a) / t;
    c->a2 = (1.0f - alpha / a) / t;
}

BufferStatus PeakingIir2::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<PeakingIir2*>(plugIn);
    const float gain = AttributeValue(p, ATTRIBUTE_SETGAIN);
    // At gain 1 the feedforward and feedback coefficients would be equal and cancel, whatever the
    // frequency and Q.
    if (gain == 1.0f) return PassOnceCleared(p, &p->mFilterState);
    p->mFilterState = FILTERSTATE_ON;
    const float w = ClampFloat(FilterAngle(AttributeValue(p, ATTRIBUTE_SETFREQUENCY), mixer), kMinFilterAngle, kMaxFilterAngle);
    // The lower bound keeps the division by 2q in CalculateFilterCoefficients finite: a Q of 0 is
    // taken as 0.2.
    const float q = ClampFloat(AttributeValue(p, ATTRIBUTE_SETQ), 0.2f, 20.0f);
    if (w != p->mLastNormalizedFrequency || gain != p->mLastGain || q != p->mLastQ)
        CalculateFilterCoefficients(&p->mCoefficients, w, gain, q);
    p->mLastNormalizedFrequency = w;
    p->mLastGain = gain;
    p->mLastQ = q;
    p->FilterBlock(mixer, FilterChannels(p));
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
