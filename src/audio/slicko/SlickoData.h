// Granular engine data (".slk", magic "Slck"): one recording of an engine
// sweeping through its RPM range, cut into engine cycles, with a table of
// where the recording runs at each of S + 1 evenly spaced RPMs, a table of
// where each of the N cycles starts, and the samples as 19-byte ADPCM blocks
// of 32. Stored least-significant byte first; the player reads it in place.
// The writer in tools/ builds the same layout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv { namespace audio { namespace core {

struct SlickoDataLayout {
    char id[4];   // "Slck"
    char ver[2];  // the first must be '2'
    uint16_t flags;  // 0 as stored; 1 once the numbers are in the machine's order
    float minFrequency;  // RPM at the frequency table's first entry
    float maxFrequency;  // RPM at its last
    int32_t segCount;     // S
    int32_t cycleCount;   // N
    int32_t sampleCount;
    int32_t sampleRate;   // Hz, also the player's output rate
    // Then: S + 1 frequency-table words, N + 1 cycle-table words, the blocks.
};
static_assert(sizeof(SlickoDataLayout) == 32, "the granular header is 32 bytes");
static_assert(offsetof(SlickoDataLayout, minFrequency) == 8 && offsetof(SlickoDataLayout, sampleRate) == 28,
              "the header's numbers lie from offset 8 to 31");

constexpr uint32_t kSlickoBlockBytes = 19;
constexpr uint32_t kSlickoBlockSamples = 32;
constexpr uint32_t kSlickoHeaderBytes = sizeof(SlickoDataLayout);
constexpr int32_t kSlickoMaxSampleRate = 196000;  // the player's sample-rate attribute's range
// Counts and sample positions stay below 2^24, where a float still holds
// every position exactly (the look-ups interpolate in float).
constexpr int32_t kSlickoMaxCount = 1 << 24;

// The four prediction filters, stored as the four K1 values then the four K2.
extern const float xafilterf[8];
// Row r, code v: signed4(v) * 2^(12 - r) for r up to 12; rows 13 to 15 are 0.
extern const float (&xatablef)[16][16];

// Decodes one 19-byte block into 32 samples on the 16-bit scale (float, no
// rounding or clamping).
void SlickoDecodeBlock(const uint8_t* block, float* out);

// Reverses 4 bytes in place.
void swapbytes(void* p);
// Puts the numbers of data stored least-significant byte first into the
// machine's order, once: the flag guards against a second conversion.
void AdjustEndienness(SlickoDataLayout* layout);
// Whether a header is one the player can bind: the magic, the version and
// counts the look-ups can work with (S >= 1, N >= 2, samples >= 1, each
// below kSlickoMaxCount).
bool SlickoHeaderUsable(const SlickoDataLayout* layout);

int IntRound(float x);  // to the nearest, halves away from zero
int IntFloor(float x);
int IntCeil(float x);

// What a refused image has wrong, as one line.
struct SlickoDataFault {
    char text[160];
};
// The check data from the disc pass before a player is given them: every
// count and table against the `size` bytes they came in. Converts the byte
// order first, as binding would. False with what is wrong in `fault`.
bool CheckSlickoData(void* data, uint32_t size, SlickoDataFault& fault);
// CheckSlickoData, reporting a refusal as "NAME: granular data refused: WHY".
bool AcceptSlickoData(void* data, uint32_t size, const char* fileName);

}}}  // namespace qv::audio::core
