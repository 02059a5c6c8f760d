// The players' fade at a stop: from the last value each channel played to
// zero in a straight line, so a cut does not click. It may span calls when
// the mixer asks for fewer samples than remain.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class Mixer;

// Writes min(requested, *pending) samples of each of `channels` channels,
// stepping each running value in values[] down by value / *pending per
// sample and storing it back; swaps them into the mixer's input and
// announces them with `sampleRate`. *pending drops by the count written;
// returns true while samples of the fade remain.
bool PlayerDeclick(Mixer* mixer, float* values, uint32_t channels, uint32_t requested, uint8_t* pending,
                   float sampleRate);

}}}  // namespace qv::audio::core
