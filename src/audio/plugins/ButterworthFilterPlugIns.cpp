// The Butterworth plug-ins compare frequencies in hertz against the mix
// rate: within a two-hundredth of the rate of either end they pass the
// block unchanged.
#include "audio/plugins/ButterworthFilterPlugIns.h"

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

namespace {
// Runs high-pass and low-pass Butterworth filters as plug-ins, with the kernel placed in the same
// memory block behind the instance and its attributes. Creation records the kernel's offset,
// through which Filter() finds it later. For a block, Process reads the frequency and either calls
// Pass, which leaves the audio alone, or limits the frequency and calls Run. Both store the
// frequency in mAttributePrevious, which tells the next block whether filtering was active and
// whether new coefficients are needed.
constexpr float kButterworthDecay = 450.0f;
// At 48000 Hz the edge is 240 Hz, so filters are designed for 240 to 23760 Hz.
constexpr float kEdgeFraction = 1.0f / 200.0f;

float ButterworthAttribute(const PlugIn* p, int index) { return p->mpAttribute[index].mSafeFloat.value; }
float ButterworthRate(const Mixer* m) { return m->mpMixerExecuteParams->outputSampleRate; }

template <typename T>
uint32_t ButterworthPlugInSize(const PlugInConfig1* config)
{
    // Must agree with the offset computed in CreateButterworthPlugIn, which puts the kernel right
    // after the attributes.
    return PlugIn::InstanceSize<T>(T::NUM_ATTRIBUTES) + Butterworth::GetSize(config->outputChannels);
}

template <typename T>
int CreateButterworthPlugIn(PlugIn* memory)
{
    T* p = PlugIn::Initialize<T>(memory, PlugIn::AttributeOffset<T>());
    const uint32_t offset = PlugIn::InstanceSize<T>(T::NUM_ATTRIBUTES);
    ButterworthFilterState* state = p;
    // Filter() adds the offset to the address of the ButterworthFilterState base, not of the
    // plug-in, so the distance between the two is taken off. It must be set before Filter() is
    // used below, and must fit in 16 bits.
    state->mButterworthOffset = uint16_t(offset - (reinterpret_cast<char*>(state) - reinterpret_cast<char*>(p)));
    Butterworth::CreateInstance(p->mpSystemUseGetSystemAccessor, p->mOutputChannels, p->Filter());
    p->SetDecay(kButterworthDecay);
    return 1;
}
}  // namespace

int32_t ButterworthFilterState::ClampOrder(float order)
{
    // The range is tested before the cast, as converting an out-of-range float is undefined. 2.7
    // gives 2, 9 gives the maximum, and 0.5 or NaN gives 1.
    const int32_t n = order >= 1.0f && order <= float(Butterworth::kMaxOrder) ? int32_t(order)
                      : order > float(Butterworth::kMaxOrder)                  ? int32_t(Butterworth::kMaxOrder)
                                                                               : 1;
    return n;
}

void ButterworthFilterState::Run(Mixer* mixer, float frequency, int32_t order, Butterworth::FilterType type)
{
    // The previous order starts at -1, which no clamped order equals, so the first run designs the
    // filter.
    if (frequency != mAttributePrevious[0] || float(order) != mAttributePrevious[1])
        Filter()->CalculateFilterCoefficients(frequency, order, ButterworthRate(mixer), type);
    mAttributePrevious[0] = frequency;
    mAttributePrevious[1] = float(order);
    Filter()->Filter(mixer);
}

void ButterworthFilterState::Pass(float frequency, bool lastWasActive)
{
    // Clears only on the first passing block after filtering, so old samples don't sound when
    // filtering resumes.
    if (lastWasActive) Filter()->ClearBuffer();
    mAttributePrevious[0] = frequency;
}

PlugInDescRunTime* HighPassButterworth::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HighPassButterworth>(); }
PlugInDescRunTime* LowPassButterworth::GetPlugInDescRunTime() { return BindPlugInDescRunTime<LowPassButterworth>(); }
uint32_t HighPassButterworth::GetSize(const PlugInConfig1* c) { return ButterworthPlugInSize<HighPassButterworth>(c); }
uint32_t LowPassButterworth::GetSize(const PlugInConfig1* c) { return ButterworthPlugInSize<LowPassButterworth>(c); }
int HighPassButterworth::CreateInstance(PlugIn* memory, const Param*) { return CreateButterworthPlugIn<HighPassButterworth>(memory); }
int LowPassButterworth::CreateInstance(PlugIn* memory, const Param*) { return CreateButterworthPlugIn<LowPassButterworth>(memory); }

BufferStatus HighPassButterworth::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<HighPassButterworth*>(plugIn);
    const float rate = ButterworthRate(mixer), edge = rate * kEdgeFraction;
    float f = ButterworthAttribute(p, ATTRIBUTE_SETFREQUENCY);
    // Written as a negation so that NaN passes the block too. The previous frequency is read
    // before Pass overwrites it.
    if (!(f >= edge)) {
        p->Pass(f, p->mAttributePrevious[0] >= edge);
        return BUFFERSTATUS_AVAILABLE;
    }
    // Keeps the design below half the rate: at 48000 Hz a request for 30000 becomes 23760. Run
    // stores the limited value, so movement above the limit causes no redesign.
    if (f > rate / 2.0f - edge) f = rate / 2.0f - edge;
    p->Run(mixer, f, ButterworthFilterState::ClampOrder(ButterworthAttribute(p, ATTRIBUTE_SETORDER)),
                        Butterworth::FILTERTYPE_HIGHPASS);
    return BUFFERSTATUS_AVAILABLE;
}

BufferStatus LowPassButterworth::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<LowPassButterworth*>(plugIn);
    const float rate = ButterworthRate(mixer), edge = rate * kEdgeFraction;
    float f = ButterworthAttribute(p, ATTRIBUTE_SETFREQUENCY);
    // The mirror of the high-pass: above 23760 Hz at a 48000 Hz rate there is almost nothing to
    // remove, so the block passes, as it does for NaN.
    if (!(f <= rate / 2.0f - edge)) {
        p->Pass(f, p->mAttributePrevious[0] <= rate / 2.0f - edge);
        return BUFFERSTATUS_AVAILABLE;
    }
    // Raises low, zero and negative frequencies to the edge; the low-pass still filters there.
    if (f < edge) f = edge;
    p->Run(mixer, f, ButterworthFilterState::ClampOrder(ButterworthAttribute(p, ATTRIBUTE_SETORDER)),
                        Butterworth::FILTERTYPE_LOWPASS);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
