// The players' fade at a stop: from the last value each channel played to
// zero over a few samples, so a cut does not click.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class Mixer;

// Writes `samples` samples of each of `channels` channels into the mixer's
// input buffer, a straight line from values[c] down to zero, and announces
// them with `sampleRate`.
void PlayerDeclick(Mixer* mixer, const float* values, uint32_t channels, uint32_t samples, float sampleRate);

}}}  // namespace qv::audio::core
