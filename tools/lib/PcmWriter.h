// Writes interleaved float samples in one of the seven uncompressed sample
// forms the game's decoders read, rounding to the nearest stored value and
// saturating at the form's limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/codec/PcmFormats.h"

std::vector<uint8_t> WritePcm(qv::audio::core::PcmForm form, const float* interleaved, size_t count);
