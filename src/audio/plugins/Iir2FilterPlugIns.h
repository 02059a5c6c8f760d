// The second-order filter plug-ins: band-pass, high- and low-pass, high and
// low shelves and the peaking equaliser. Each passes the block unchanged
// for settings that would not change it, and recomputes its coefficients
// only when the settings at the current mix rate change.
#pragma once

#include "audio/plugins/FilterPlugInSupport.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

enum FilterState : uint8_t { FILTERSTATE_OFF = 0, FILTERSTATE_ON = 1 };

#define QV_IIR2_PLUGIN_FUNCTIONS(C)                                             \
    static PlugInDescRunTime* GetPlugInDescRunTime();                          \
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<C>(NUM_ATTRIBUTES); } \
    static int CreateInstance(PlugIn* memory, const Param* constructorParams); \
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

class BandPassIir2 : public PlugIn, public BandPassIir2Catalogue, public Iir2Bank {
public:
    QV_IIR2_PLUGIN_FUNCTIONS(BandPassIir2)
    float mLastNormalizedFrequency = 0, mLastNormalizedBandwidth = 0;
};

class HighPassIir2 : public PlugIn, public HighPassIir2Catalogue, public Iir2Bank {
public:
    QV_IIR2_PLUGIN_FUNCTIONS(HighPassIir2)
    float mLastNormalizedFrequency = 0;
};

class LowPassIir2 : public PlugIn, public LowPassIir2Catalogue, public Iir2Bank {
public:
    QV_IIR2_PLUGIN_FUNCTIONS(LowPassIir2)
    float mLastNormalizedFrequency = 0;
};

class HighShelfIir2 : public PlugIn, public HighShelfIir2Catalogue, public Iir2Bank {
public:
    QV_IIR2_PLUGIN_FUNCTIONS(HighShelfIir2)
    uint8_t mFilterState = FILTERSTATE_OFF;
    float mLastNormalizedFrequency = 0, mLastGain = 0;
};

class LowShelfIir2 : public PlugIn, public LowShelfIir2Catalogue, public Iir2Bank {
public:
    QV_IIR2_PLUGIN_FUNCTIONS(LowShelfIir2)
    uint8_t mFilterState = FILTERSTATE_OFF;
    float mLastNormalizedFrequency = 0, mLastGain = 0;
};

class PeakingIir2 : public PlugIn, public PeakingIir2Catalogue, public Iir2Bank {
public:
    QV_IIR2_PLUGIN_FUNCTIONS(PeakingIir2)
    // The cookbook's peaking equaliser with A = sqrt(gain).
    static void CalculateFilterCoefficients(Iir2::FilterCoefficients* c, float w, float gain, float q);
    uint8_t mFilterState = FILTERSTATE_OFF;
    float mLastNormalizedFrequency = 0, mLastGain = 0, mLastQ = 0;
};

#undef QV_IIR2_PLUGIN_FUNCTIONS

}}}  // namespace qv::audio::core
