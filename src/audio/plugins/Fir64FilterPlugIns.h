// The 64-tap linear-phase filter plug-ins: band-pass, high-pass and
// low-pass. The filter's history lives behind the instance.
#pragma once

#include "audio/core/Fir64.h"
#include "audio/plugins/FilterPlugInSupport.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

// The coefficients and the kernel a 64-tap filter plug-in keeps.
struct Fir64FilterState {
    // Valid only after creation has set the offset, and only on a state that sits inside its
    // plug-in instance, since the address is reckoned from this object.
    Fir64* Filter() { return reinterpret_cast<Fir64*>(reinterpret_cast<char*>(this) + mFir64Offset); }

    // One set for the whole plug-in: the kernel is given the same taps for the full block, not a
    // set per channel.
    float mCoefficients[Fir64::kTaps]{};
    // Bytes from this struct, not from the start of the plug-in, to the kernel. It must fit in 16
    // bits.
    uint16_t mFir64Offset = 0;
};

// The static functions the three classes below have in common; undefined again at the end of the
// header.
#define QV_FIR64_PLUGIN_FUNCTIONS                                              \
    static PlugInDescRunTime* GetPlugInDescRunTime();                          \
    static uint32_t GetSize(const PlugInConfig1* config);                      \
    static int CreateInstance(PlugIn* memory, const Param* constructorParams); \
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

// Keeps two angles because its design depends on both centre and width; a change in either one
// redesigns.
class BandPassFir64 : public PlugIn, public BandPassFir64Catalogue, public Fir64FilterState {
public:
    QV_FIR64_PLUGIN_FUNCTIONS
    float mLastNormalizedFrequency = 0, mLastNormalizedBandwidth = 0;
};

class HighPassFir64 : public PlugIn, public HighPassFir64Catalogue, public Fir64FilterState {
public:
    QV_FIR64_PLUGIN_FUNCTIONS
    float mLastNormalizedFrequency = 0;
};

class LowPassFir64 : public PlugIn, public LowPassFir64Catalogue, public Fir64FilterState {
public:
    QV_FIR64_PLUGIN_FUNCTIONS
    float mLastNormalizedFrequency = 0;
};

#undef QV_FIR64_PLUGIN_FUNCTIONS

}}}  // namespace qv::audio::core
