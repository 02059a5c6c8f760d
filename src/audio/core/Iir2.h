// A second-order section (biquad) with the cookbook's designs.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class Iir2 {
public:
    struct History {
        float delay1;  // the last value
        float delay2;  // the one before
    };
    // Already divided by a0.
    struct FilterCoefficients {
        float a1, a2, b0, b1, b2;
    };

    // y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 (+ 1e-18) for n samples;
    // `out` may be `in`. A positive multiple of 8 runs eight at a time.
    void Filter(float* out, const float* in, const FilterCoefficients& c, int32_t n);
    void FilterNonMultiple8(float* out, const float* in, const FilterCoefficients& c, int32_t n);
    void ClearBuffer() { mInHistory = mOutHistory = History{0.0f, 0.0f}; }

    // w0 and bandwidth in radians per sample; gain a linear amplitude factor.
    static void CalculateLowPassFilterCoefficients(FilterCoefficients* c, float w0);
    static void CalculateHighPassFilterCoefficients(FilterCoefficients* c, float w0);
    // Q is w0 / bandwidth, never above 20.
    static void CalculateBandPassFilterCoefficients(FilterCoefficients* c, float w0, float bandwidth);
    static void CalculateLowShelfFilterCoefficients(FilterCoefficients* c, float w0, float gain);
    static void CalculateHighShelfFilterCoefficients(FilterCoefficients* c, float w0, float gain);

    static constexpr float kMaxBandPassQ = 20.0f;

    History mInHistory{0.0f, 0.0f};
    History mOutHistory{0.0f, 0.0f};
};

}}}  // namespace qv::audio::core
