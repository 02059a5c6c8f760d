// Granular data: the block decoder's tables, byte order, and the check that
// data from the disc pass before a player binds them.
#include "audio/slicko/SlickoData.h"

#include <bit>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace core {

// Decodes 19-byte ADPCM blocks, puts granular data into the machine's byte order in place, and
// tests an image against the size it came in. CheckSlickoData first reads the header without
// changing it and shows that the image is long enough; only then does it call AdjustEndienness and
// walk the tables. SlickoHeaderUsable expects numbers already converted. Decoding uses constant
// tables and keeps no state between blocks.
const float xafilterf[8] = {0.0f, 0.9375f, 1.796875f, 1.53125f, 0.0f, 0.0f, -0.8125f, -0.859375f};

namespace {

struct SlickoStepTable {
    float step[16][16];
};

constexpr SlickoStepTable MakeSlickoSteps()
{
    SlickoStepTable t{};
    // Codes 8 to 15 mean -8 to -1, so row 0, code 15 is -1 * 4096 = -4096. The loop ends at row 12
    // because a later row would need a negative shift; those rows keep the zeros of t{}.
    for (int r = 0; r <= 12; ++r)
        for (int v = 0; v < 16; ++v) t.step[r][v] = float((v < 8 ? v : v - 16) * (1 << (12 - r)));
    return t;
}

constexpr SlickoStepTable kSlickoSteps = MakeSlickoSteps();

// A stored word, read in the order it is in: as stored (least-significant
// byte first) before conversion, the machine's after.
int32_t SlickoWord(const uint8_t* p, bool converted)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    if (!converted && std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return int32_t(v);
}

float SlickoFloat(const uint8_t* p, bool converted) { return std::bit_cast<float>(SlickoWord(p, converted)); }

// Returns false so that a check can fill the fault and refuse in one statement; text too long for
// the buffer is cut off.
__attribute__((format(printf, 2, 3))) bool SlickoFail(SlickoDataFault& fault, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(fault.text, sizeof fault.text, format, args);
    va_end(args);
    return false;
}

}  // namespace

const float (&xatablef)[16][16] = kSlickoSteps.step;

// Each block carries its own two starting samples, so it can be decoded without the block before
// it. The other 30 samples are 4-bit codes in bytes 4 to 18.
void SlickoDecodeBlock(const uint8_t* block, float* out)
{
    // The filter index has two bits; the nibble's upper bits select nothing.
    const int k = block[0] & 3;
    const int r = block[2] & 15;
    const float k1 = xafilterf[k], k2 = xafilterf[4 + k];
    // The low nibbles of bytes 0 and 2 hold the filter and the step row, so a starting sample has
    // only its upper 12 bits: bytes 0x52, 0x12 give filter 2 and sample 0x1250, which is 4688.
    out[0] = float(int16_t(uint16_t(block[1] << 8 | (block[0] & 0xF0))));
    out[1] = float(int16_t(uint16_t(block[3] << 8 | (block[2] & 0xF0))));
    for (int n = 2; n < int(kSlickoBlockSamples); ++n) {
        const uint8_t byte = block[4 + (n - 2) / 2];
        // The high nibble comes first: sample 2 uses the top of byte 4, sample 3 the bottom.
        const int code = (n & 1) == 0 ? byte >> 4 : byte & 15;
        out[n] = k1 * out[n - 1] + k2 * out[n - 2] + xatablef[r][code];
    }
}

void swapbytes(void* p)
{
    auto* b = static_cast<uint8_t*>(p);
    std::swap(b[0], b[3]);
    std::swap(b[1], b[2]);
}

void AdjustEndienness(SlickoDataLayout* layout)
{
    if (layout->flags != 0) return;
    // Stored least-significant byte first: on this host the numbers already
    // read right, and only the flag changes.
    if constexpr (std::endian::native == std::endian::big) {
        auto* words = reinterpret_cast<uint8_t*>(layout) + 8;
        for (int i = 0; i < 6; ++i) swapbytes(words + 4 * i);
        auto* table = reinterpret_cast<uint8_t*>(layout + 1);
        // The counts can be used only after the loop above has reversed them.
        const int32_t n = layout->segCount + layout->cycleCount + 2;
        for (int32_t i = 0; i < n; ++i) swapbytes(table + 4 * i);
    }
    layout->flags = 1;
}

bool SlickoHeaderUsable(const SlickoDataLayout* layout)
{
    return std::memcmp(layout->id, "Slck", 4) == 0 && layout->ver[0] == '2' && layout->segCount >= 1 &&
           layout->segCount < kSlickoMaxCount && layout->cycleCount >= 2 && layout->cycleCount < kSlickoMaxCount &&
           layout->sampleCount >= 1 && layout->sampleCount <= kSlickoMaxCount;
}

int IntRound(float x) { return x > 0.0f ? int(x + 0.5f) : int(x - 0.5f); }
int IntFloor(float x) { return int(std::floor(x)); }
int IntCeil(float x) { return int(std::ceil(x)); }

bool CheckSlickoData(void* data, uint32_t size, SlickoDataFault& fault)
{
    fault.text[0] = '\0';
    if (!data) return SlickoFail(fault, "no data");
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < kSlickoHeaderBytes)
        return SlickoFail(fault, "%lu bytes, shorter than the 32-byte header", (unsigned long)size);
    if (std::memcmp(bytes, "Slck", 4) != 0) return SlickoFail(fault, "not granular data (no \"Slck\" magic)");
    if (bytes[4] != '2') return SlickoFail(fault, "version byte 0x%02x, not '2'", bytes[4]);
    // The header's numbers are read in their stored order: converting a
    // table whose counts run past the data would write outside them.
    const bool converted = (bytes[6] | bytes[7]) != 0;
    const float minF = SlickoFloat(bytes + 8, converted), maxF = SlickoFloat(bytes + 12, converted);
    const int32_t S = SlickoWord(bytes + 16, converted), N = SlickoWord(bytes + 20, converted);
    const int32_t samples = SlickoWord(bytes + 24, converted), rate = SlickoWord(bytes + 28, converted);
    if (S < 1 || S >= kSlickoMaxCount) return SlickoFail(fault, "segment count %ld out of range", long(S));
    if (N < 2 || N >= kSlickoMaxCount) return SlickoFail(fault, "cycle count %ld out of range", long(N));
    if (samples < 1 || samples > kSlickoMaxCount)
        return SlickoFail(fault, "sample count %ld out of range", long(samples));
    if (rate < 1 || rate > kSlickoMaxSampleRate) return SlickoFail(fault, "sample rate %ld out of range", long(rate));
    // FrequencyToSample divides by the width of this range, so equal ends are refused.
    if (!std::isfinite(minF) || !std::isfinite(maxF) || !(minF < maxF))
        return SlickoFail(fault, "RPM range not finite and rising");
    // The sums are 64-bit so that large counts cannot wrap. S = 10, N = 20 and 100 samples need
    // 128 table bytes and 4 blocks, rounded up: 32 + 128 + 76 = 236 bytes.
    const uint64_t tables = 4ull * (uint64_t(S) + uint64_t(N) + 2);
    const uint64_t blocks = (uint64_t(samples) + kSlickoBlockSamples - 1) / kSlickoBlockSamples;
    const uint64_t need = kSlickoHeaderBytes + tables + blocks * kSlickoBlockBytes;
    if (need > size)
        return SlickoFail(fault, "%lu bytes, but its counts need %llu", (unsigned long)size, (unsigned long long)need);

    AdjustEndienness(static_cast<SlickoDataLayout*>(data));
    const uint8_t* freq = bytes + kSlickoHeaderBytes;
    const uint8_t* cyc = freq + 4 * (S + 1);
    // Frequency entries need only lie inside the recording; unlike cycle entries they may repeat
    // or fall.
    for (int32_t i = 0; i <= S; ++i) {
        const int32_t v = SlickoWord(freq + 4 * i, true);
        if (v < 0 || v > samples) return SlickoFail(fault, "frequency table entry %ld outside the recording", long(i));
    }
    // Starting at -1 lets the first cycle begin at sample 0. Strict rising gives each cycle at
    // least one sample, and SampleToCycle divides by that length.
    int32_t previous = -1;
    for (int32_t j = 0; j <= N; ++j) {
        const int32_t v = SlickoWord(cyc + 4 * j, true);
        if (v <= previous || v > samples)
            return SlickoFail(fault, "cycle table entry %ld not rising inside the recording", long(j));
        previous = v;
    }
    const uint8_t* block = cyc + 4 * (N + 1);
    // The decoder would mask a larger filter number to two bits and use another filter, so it is
    // refused here.
    for (uint64_t b = 0; b < blocks; ++b, block += kSlickoBlockBytes)
        if ((block[0] & 15) > 3)
            return SlickoFail(fault, "block %llu has filter %d", (unsigned long long)b, block[0] & 15);
    return true;
}

bool AcceptSlickoData(void* data, uint32_t size, const char* fileName)
{
    SlickoDataFault fault;
    if (CheckSlickoData(data, size, fault)) return true;
    OSReport("%s: granular data refused: %s\n", fileName ? fileName : "(unnamed)", fault.text);
    return false;
}

}}}  // namespace qv::audio::core
