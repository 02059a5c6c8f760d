// The Butterworth high- and low-pass plug-ins of order 1 to 4; the filter's
// histories live behind the instance.
#pragma once

#include "audio/core/Butterworth.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

// The settings last applied and where the kernel lives.
struct ButterworthFilterState {
    static constexpr float kStartFrequency = 15000.0f;
    static constexpr float kUnsetOrder = -1.0f;  // matches no order

    Butterworth* Filter() { return reinterpret_cast<Butterworth*>(reinterpret_cast<char*>(this) + mButterworthOffset); }
    // The order attribute truncated and held to the kernel's 1..4.
    static int32_t ClampOrder(float order);
    // Designs the filter when the frequency or order changed, then filters.
    void Run(Mixer* mixer, float frequency, int32_t order, Butterworth::FilterType type);
    // A no-op block: clears the history when the last block filtered.
    void Pass(float frequency, bool lastWasActive);

    float mAttributePrevious[2] = {kStartFrequency, kUnsetOrder};  // frequency, order
    uint16_t mButterworthOffset = 0;
};

#define QV_BUTTERWORTH_PLUGIN_FUNCTIONS                                        \
    static PlugInDescRunTime* GetPlugInDescRunTime();                          \
    static uint32_t GetSize(const PlugInConfig1* config);                      \
    static int CreateInstance(PlugIn* memory, const Param* constructorParams); \
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

class HighPassButterworth : public PlugIn, public HighPassButterworthCatalogue, public ButterworthFilterState {
public:
    QV_BUTTERWORTH_PLUGIN_FUNCTIONS
};

class LowPassButterworth : public PlugIn, public LowPassButterworthCatalogue, public ButterworthFilterState {
public:
    QV_BUTTERWORTH_PLUGIN_FUNCTIONS
};

#undef QV_BUTTERWORTH_PLUGIN_FUNCTIONS

}}}  // namespace qv::audio::core
