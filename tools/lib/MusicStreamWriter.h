// Writes music stream files (".mus"): the head, then the sample data. The
// head starts with "PMUS" and its size in bytes; from byte 8 one 12-byte
// entry per sample {0, position of its header inside the head, byte
// position of its data in the file}, ended by an entry of three 0xFFFFFFFF
// words (the head carries no count; the player's search stops there); then
// the packed sample headers. Each sample's data follows the head as
// sample-file chunks of 16-bit PCM, starting on a 128-byte boundary, since
// the music map names a sample by its position in 128-byte units.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/SampleFileWriter.h"

struct MusicStream {
    std::vector<uint8_t> bytes;
    uint32_t headSize = 0;
    // Each sample's data position in 128-byte units, as the map gives it.
    std::vector<uint32_t> sampleOffsets;
};

// Every source is written as a streamed 16-bit PCM sample (its codec and
// play type are set here).
MusicStream WriteMusicStream(const std::vector<SampleFileSource>& samples);
