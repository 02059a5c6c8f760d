// What the filter plug-ins share: frequencies as angles at the mix rate,
// their limits, the whole-spectrum band test, and running a bank of
// second-order sections over a block.
#pragma once

#include <cstdint>

#include "audio/core/Iir2.h"

namespace qv { namespace audio { namespace core {

class Mixer;
class PlugIn;

constexpr float kFilterPi = 3.14159265358979f;
constexpr float kMinFilterAngle = 0.0031415929f;  // pi / 1000
constexpr float kMaxFilterAngle = 3.1384511f;     // 0.999 pi
constexpr uint32_t kMaxFilterChannels = 8;

// 2 pi hz / the mix output rate.
float FilterAngle(float hz, const Mixer* mixer);
float ClampFloat(float v, float lo, float hi);
// A band of width b around w that reaches past both ends of the spectrum
// passes everything.
bool BandCoversSpectrum(float w, float b);
// The channels a plug-in filters: its output count, at most eight.
uint32_t FilterChannels(const PlugIn* plugIn);

// A second-order section per channel with one set of coefficients.
struct Iir2Bank {
    // Each channel's block from the mixer's current buffer into the other; swaps.
    void FilterBlock(Mixer* mixer, uint32_t channels);
    void Clear();

    Iir2 mIir2[kMaxFilterChannels];
    Iir2::FilterCoefficients mCoefficients{};
};

}}}  // namespace qv::audio::core
