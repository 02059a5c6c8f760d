// A 65-tap linear-phase FIR over whole mix frames, its input history in
// the same memory after its 8-byte header, and its windowed-sinc designs.
// The owner keeps 33 coefficients h[0..32]: tap t uses h[t] up to 32 and
// h[64 - t] beyond.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class Mixer;
class System;

class Fir64 {
public:
    static constexpr uint32_t kOrder = 64;
    static constexpr uint32_t kTaps = kOrder + 1;
    static constexpr uint32_t kCoefficients = kOrder / 2 + 1;

    static uint32_t GetSize(uint32_t channels, uint32_t order);
    // Any order but 64 is taken as 64, the one the kernels run.
    static Fir64* CreateInstance(System* system, uint32_t channels, uint32_t order, void* memory);
    void ClearBuffer();
    // One 256-sample frame of each channel from the mixer's current buffer
    // into its other one; then the mixer swaps them.
    void Filter(Mixer* mixer, const float* coefficients);
    // out[i] = sum over the 65 taps of h(t) * in[i - t]; `in` holds the 64
    // samples before in[0] too.
    static void MultiplyAccumulate(float* out, const float* in, const float* coefficients, uint32_t n);

    // w and bandwidth in radians per sample; the order is always 64 and
    // the taps 65, whatever is passed.
    static void CalculateLowPassFilterCoefficients(float w, uint32_t order, uint32_t taps, float* out);
    static void CalculateHighPassFilterCoefficients(float w, uint32_t order, uint32_t taps, float* out);
    static void CalculateBandPassFilterCoefficients(float w, float bandwidth, uint32_t order, uint32_t taps, float* out);
    static void HammingWindow(float* coefficients, uint32_t order);

    float* History() { return reinterpret_cast<float*>(reinterpret_cast<char*>(this) + mInHistoryOffset); }

    uint16_t mInHistoryOffset;
    uint16_t mHistoryBytesPerChannel;
    uint16_t mFilterOrder;
    uint8_t mChannels;
};

}}}  // namespace qv::audio::core
