// Writes a RAM-resident sample file of DSP-ADPCM channels as the hardware
// voice player reads it: the bit-packed header (version 4 bits, codec 4,
// channels - 1 6, rate 18, type 2, loop 1, samples 29, and the loop start
// 32 when looped; most significant bit first), 8 bytes the player skips,
// the 16-byte hardware block (offset from the block to the data, loop start
// and end in nibbles, stride between channels), one 40-byte record per
// channel (coefficients, predictor/scale, loop state), then each channel's
// frames. The block and the records are read in place, so they are in host
// byte order. Channel data starts on a 32-byte boundary of the file, so a
// file loaded at such an address keeps the frames where the hardware
// expects them.
#pragma once

#include <vector>

#include "lib/DspAdpcmWriter.h"

constexpr u32 kHwSampleFileCodecDspAdpcm = 8;

struct HwSampleFileLayout {
    size_t blockOffset;  // the hardware block, from the file's start
    size_t dataOffset;   // channel 0's frames, from the file's start
    u32 stride;          // bytes between channels' frames
};

// Every channel must have the same sample count and loop; `loopStart` is the
// loop's first sample, or negative for none.
std::vector<u8> WriteHwSampleFile(const std::vector<DspAdpcmSample>& channels, u32 sampleRate, u32 numSamples,
                                  long loopStart, HwSampleFileLayout* layout = nullptr, u32 codec = kHwSampleFileCodecDspAdpcm);
