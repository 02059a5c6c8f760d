// The sound check's own container, one file a codec: a 20-byte header
// ("SCK0", the decoder GUID, channels, rate in hertz, sample count; 32-bit
// little-endian), then chunks of the codec's data, each a byte count and a
// sample count (32-bit little-endian) and its bytes, padded to 4. A chunk
// holds whole units of its codec, so each one feeds the decoder as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/plugins/GenericFormatRegistry.h"

namespace SoundCheckFormat {

constexpr uint32_t kHeaderBytes = 20;
constexpr uint32_t kChunkHeadBytes = 8;
constexpr uint32_t kFormatGuid = qv::audio::core::MakeGuid("SCK0");

// Identified by "SCK0"; registered with the generic player's registry
// before any player exists.
const qv::audio::core::GenericFormatDesc& Desc();

// Whether `size` bytes are one whole container: the header, then at least
// one chunk, each inside the file, ending at its end, whose sample counts
// add up to the header's. The player would play a damaged one short or not
// at all, and the check would pass without it.
bool IsWhole(const uint8_t* data, size_t size);

}  // namespace SoundCheckFormat
