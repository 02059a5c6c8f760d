// Encodes 16-bit samples as DSP-ADPCM, the audio hardware's sample format:
// 8-byte frames of 14 samples, each a header byte (coefficient pair in the
// high nibble, scale exponent in the low) and 14 signed 4-bit codes, high
// nibble first. Each frame takes the pair and scale of least error from
// eight fixed coefficient pairs, decoding exactly as the mixer does.
#pragma once

#include <cstddef>
#include <vector>

#include "host/ax/AX.h"

struct DspAdpcmSample {
    std::vector<u8> data;  // the frames
    AXPBADPCM adpcm;       // the coefficient pairs and the first frame's header, history 0
    AXPBADPCMLOOP loop;    // the header and history at the loop sample (zero without a loop)
    u32 loopNibble;        // nibble offset of the loop sample (2 without a loop)
    u32 endNibble;         // nibble offset of the last sample
};

// The eight coefficient pairs every sample uses, signed 5.11.
extern const s16 kDspAdpcmCoefficients[8][2];

// The nibble offset of sample `index` (14 samples a frame, after its header).
constexpr u32 DspAdpcmNibble(u32 index) { return index / 14 * 16 + 2 + index % 14; }

// `loopStart` is the sample a loop returns to, or negative for none.
// `count` must be at least 1.
DspAdpcmSample DspAdpcmEncode(const s16* pcm, size_t count, long loopStart = -1);

// The samples the encoded data decodes to (as the mixer decodes them).
std::vector<s16> DspAdpcmDecode(const DspAdpcmSample& sample, size_t count);
