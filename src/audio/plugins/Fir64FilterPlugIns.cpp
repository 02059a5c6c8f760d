// The 64-tap filter plug-ins' no-op tests and designs; the kernel filters
// the block and swaps the buffers itself.
#include "audio/plugins/Fir64FilterPlugIns.h"

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

namespace {
// Runs three filters over one shared 64-tap kernel. Creation places the kernel in the memory
// behind the instance and its attributes, and Process turns the attributes into angles, redesigns
// the coefficients only when an angle has changed, and hands the block to the kernel. Settings
// that would let the whole spectrum through skip the kernel and clear its history instead. The
// last angles kept in each instance tie the stored coefficients to the settings they were designed
// for.
constexpr float kFirDecay = 64.0f, kFirLatency = 32.0f;

float FirAttribute(const PlugIn* p, int index) { return p->mpAttribute[index].mSafeFloat.value; }

// Instance with attributes first, then the kernel for the configured channels. CreateFir64PlugIn
// finds the kernel with the same InstanceSize call, so the two must change together.
template <typename T>
uint32_t Fir64PlugInSize(const PlugInConfig1* config)
{
    return PlugIn::InstanceSize<T>(T::NUM_ATTRIBUTES) + Fir64::GetSize(config->outputChannels, Fir64::kOrder);
}

// The kernel behind the attributes; the raw frequency as the last angle, so
// the first active block designs the filter.
template <typename T>
T* CreateFir64PlugIn(PlugIn* memory)
{
    T* p = PlugIn::Initialize<T>(memory, PlugIn::AttributeOffset<T>());
    const uint32_t offset = PlugIn::InstanceSize<T>(T::NUM_ATTRIBUTES);
    Fir64FilterState* fir = p;
    // The state is a base class and need not start where the instance does, so the offset is
    // counted from the state. If the kernel lay 600 bytes into the instance and the state 200, the
    // stored offset would be 400. It has to be set before Filter() is used on the next line.
    fir->mFir64Offset = uint16_t(offset - (reinterpret_cast<char*>(fir) - reinterpret_cast<char*>(p)));
    Fir64::CreateInstance(p->mpSystemUseGetSystemAccessor, p->mOutputChannels, Fir64::kOrder, p->Filter());
    p->mLatencyInSamples = kFirLatency;
    p->SetDecay(kFirDecay);
    p->mLastNormalizedFrequency = FirAttribute(p, T::ATTRIBUTE_SETFREQUENCY);
    return p;
}

// A no-op block: the block passes and the filter's line is cleared.
BufferStatus PassCleared(Fir64FilterState* fir)
{
    fir->Filter()->ClearBuffer();
    return BUFFERSTATUS_AVAILABLE;
}
}  // namespace

PlugInDescRunTime* BandPassFir64::GetPlugInDescRunTime() { return BindPlugInDescRunTime<BandPassFir64>(); }
PlugInDescRunTime* HighPassFir64::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HighPassFir64>(); }
PlugInDescRunTime* LowPassFir64::GetPlugInDescRunTime() { return BindPlugInDescRunTime<LowPassFir64>(); }
uint32_t BandPassFir64::GetSize(const PlugInConfig1* config) { return Fir64PlugInSize<BandPassFir64>(config); }
uint32_t HighPassFir64::GetSize(const PlugInConfig1* config) { return Fir64PlugInSize<HighPassFir64>(config); }
uint32_t LowPassFir64::GetSize(const PlugInConfig1* config) { return Fir64PlugInSize<LowPassFir64>(config); }

int BandPassFir64::CreateInstance(PlugIn* memory, const Param*)
{
    auto* p = CreateFir64PlugIn<BandPassFir64>(memory);
    // Raw hertz again, as for the frequency, so that it is compared with an angle in the first
    // active block.
    p->mLastNormalizedBandwidth = FirAttribute(p, ATTRIBUTE_SETBANDWIDTH);
    return 1;
}

int HighPassFir64::CreateInstance(PlugIn* memory, const Param*)
{
    CreateFir64PlugIn<HighPassFir64>(memory);
    return 1;
}

int LowPassFir64::CreateInstance(PlugIn* memory, const Param*)
{
    CreateFir64PlugIn<LowPassFir64>(memory);
    return 1;
}

BufferStatus BandPassFir64::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<BandPassFir64*>(plugIn);
    const float w = ClampFloat(FilterAngle(FirAttribute(p, ATTRIBUTE_SETFREQUENCY), mixer), 0.0f, kFilterPi);
    float b = FilterAngle(FirAttribute(p, ATTRIBUTE_SETBANDWIDTH), mixer);
    // Written as a negated test so that NaN becomes 0 along with negative widths.
    if (!(b >= 0.0f)) b = 0.0f;
    // Leaves the last angles alone: the coefficients still belong to them, and coming back to the
    // same setting needs no new design.
    if (BandCoversSpectrum(w, b)) return PassCleared(p);
    if (w != p->mLastNormalizedFrequency || b != p->mLastNormalizedBandwidth)
        Fir64::CalculateBandPassFilterCoefficients(w, b, Fir64::kOrder, Fir64::kTaps, p->mCoefficients);
    p->mLastNormalizedFrequency = w;
    p->mLastNormalizedBandwidth = b;
    p->Filter()->Filter(mixer, p->mCoefficients);
    return BUFFERSTATUS_AVAILABLE;
}

// At or below 0 Hz a high-pass removes nothing, so the block passes; the negated test sends NaN
// the same way. Only the upper end is clamped.
BufferStatus HighPassFir64::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<HighPassFir64*>(plugIn);
    float w = FilterAngle(FirAttribute(p, ATTRIBUTE_SETFREQUENCY), mixer);
    if (!(w > 0.0f)) return PassCleared(p);
    if (w > kFilterPi) w = kFilterPi;
    if (w != p->mLastNormalizedFrequency)
        Fir64::CalculateHighPassFilterCoefficients(w, Fir64::kOrder, Fir64::kTaps, p->mCoefficients);
    // Stores the clamped angle. At 48000 Hz both 30000 and 40000 Hz clamp to pi, so moving between
    // them does not redesign.
    p->mLastNormalizedFrequency = w;
    p->Filter()->Filter(mixer, p->mCoefficients);
    return BUFFERSTATUS_AVAILABLE;
}

// The mirror of the high-pass: from half the mix rate upwards nothing would be removed, so the
// block passes. At 48000 Hz that begins at 24000 Hz.
BufferStatus LowPassFir64::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<LowPassFir64*>(plugIn);
    float w = FilterAngle(FirAttribute(p, ATTRIBUTE_SETFREQUENCY), mixer);
    if (w >= kFilterPi) return PassCleared(p);
    // Reached by negative angles and by NaN, which fails the test above as well.
    if (!(w >= 0.0f)) w = 0.0f;
    if (w != p->mLastNormalizedFrequency)
        Fir64::CalculateLowPassFilterCoefficients(w, Fir64::kOrder, Fir64::kTaps, p->mCoefficients);
    p->mLastNormalizedFrequency = w;
    p->Filter()->Filter(mixer, p->mCoefficients);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
