// The layer III format's fixed tables: bit rates, sample rates, scale-factor
// bands and the pre-emphasis table.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

// Indexed by the sample-rate table index 0-8: 44.1, 48, 32, 22.05, 24, 16,
// 11.025, 12 and 8 kHz.
extern const uint32_t kLayer3SampleRates[9];
// Bit rates in kbit/s by [lsf][index]; index 0 (free format) and 15 are refused.
extern const uint16_t kLayer3BitRates[2][16];

struct Layer3BandTable {
    uint16_t longBand[23];   // first line of each long band, 576 at the end
    uint16_t shortBand[14];  // first line of each short band within one window, 192 at the end
};
extern const Layer3BandTable kLayer3Bands[9];

extern const uint8_t kLayer3Pretab[22];

}}}  // namespace qv::audio::core
