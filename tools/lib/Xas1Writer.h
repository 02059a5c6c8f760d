// Encodes interleaved 16-bit samples as XAS1 blocks: per channel and 128
// samples one 76-byte block of four 32-sample sub-blocks, each taking the
// predictor pair and shift whose decoding (as the game decodes) comes
// closest to the source. The last block is padded with silence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> WriteXas1(const int16_t* interleaved, size_t frames, uint32_t channels);
