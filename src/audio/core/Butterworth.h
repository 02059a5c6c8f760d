// A Butterworth low- or high-pass of order 1 to 4 over whole mix frames,
// its histories in the same memory after its 48-byte header.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class Mixer;
class System;

class Butterworth {
public:
    enum FilterType { FILTERTYPE_LOWPASS = 0, FILTERTYPE_HIGHPASS = 1 };
    static constexpr uint32_t kMaxOrder = 4;

    struct Coefficients {
        float b[5];
        float a[5];
    };

    static uint32_t GetSize(uint32_t channels);
    static Butterworth* CreateInstance(System* system, uint32_t channels, void* memory);

    // An order outside 1..4 is taken as the nearest of them.
    void CalculateFilterCoefficients(float cutoff, int32_t order, float sampleRate, FilterType type);
    void ClearBuffer();
    // One 256-sample frame of each channel from the mixer's current buffer
    // into its other one; then the mixer swaps them.
    void Filter(Mixer* mixer);

    float* InputHistory() { return reinterpret_cast<float*>(reinterpret_cast<char*>(this) + mInputHistoryOffset); }
    float* OutputHistory() { return reinterpret_cast<float*>(reinterpret_cast<char*>(this) + mOutputHistoryOffset); }

    Coefficients mCoefficients;
    uint32_t mChannels;
    uint16_t mInputHistoryOffset;
    uint16_t mOutputHistoryOffset;
};

}}}  // namespace qv::audio::core
