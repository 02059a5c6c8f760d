// The 512 coefficients D[i] of the polyphase synthesis window.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

float Layer3SynthesisWindow(uint32_t i);  // i in 0..511

}}}  // namespace qv::audio::core
