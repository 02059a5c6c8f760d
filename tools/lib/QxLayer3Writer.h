// Writes QxLayer3 streams from layer III streams made without a bit
// reservoir: every granule becomes a self-contained, byte-aligned unit;
// version-1 units may carry a PCM block (flag 0xEE), version-2 blocks a
// size header and optionally the extended header with an offset mode and
// PCM frames. Sub-streams of one or two channels interleave, one unit of
// each per time step, and the 16-bit big-endian seek table gives the
// bytes of each time step (version 1) or of each ten (version 2).
#pragma once

#include <cstdint>
#include <vector>

#include "audio/codec/QxLayer3Dec.h"

// The granule units of a stream without reservoir, in order; empty when a
// frame is not layer III or reaches back into an earlier frame.
std::vector<std::vector<uint8_t>> SplitLayer3Granules(const std::vector<uint8_t>& stream);

struct QxLayer3Unit {
    std::vector<uint8_t> granule;  // empty: none (version 2 only)
    // Version 1: count samples per channel written from `pcmOffset` on,
    // channel 0's count, then channel 1's. Version 2: interleaved frames.
    std::vector<int16_t> pcm;
    uint32_t pcmOffset = 0;
    // Version 2: the extended header is written when any of these is set.
    bool extended = false;
    qv::audio::core::BlockOffsetMode mode = qv::audio::core::BLOCKOFFSETMODE_IGNORE;
    uint32_t offsetSamples = 0;
};

struct QxLayer3Written {
    std::vector<uint8_t> data;
    std::vector<uint8_t> seekTable;  // 16-bit big-endian entries
    int32_t timeSteps = 0;
};

// subStreams[k] holds the units of sub-stream k and its channel count;
// every sub-stream gives one unit a time step, as many as the shortest has.
struct QxLayer3SubStream {
    uint32_t channels = 2;
    std::vector<QxLayer3Unit> units;
};

QxLayer3Written WriteQxLayer31(const std::vector<QxLayer3SubStream>& subStreams);
// Empty data when a block would exceed the 4095 bytes its header can count.
QxLayer3Written WriteQxLayer32(const std::vector<QxLayer3SubStream>& subStreams);

// Units with only granules, from a split stream.
QxLayer3SubStream QxLayer3Granules(const std::vector<std::vector<uint8_t>>& granules, uint32_t channels);
