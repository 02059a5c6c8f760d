// Tests of the LZ containers: round trips of every format, worked figures, corrupt and truncated input.
#include "platform/compress/LZCompress.h"

#include <gtest/gtest.h>
#include <cstring>
#include "lib/LZWriter.h"
#include "platform/CodecInputs.h"

namespace {

constexpr unsigned kGuard = 32;
constexpr unsigned char kGuardByte = 0xE7;

// Decodes into a buffer with guard bytes on both sides; checks the guards.
int DecodeGuarded(const std::vector<unsigned char>& container, unsigned dstSize, std::vector<unsigned char>* out)
{
    std::vector<unsigned char> buffer(dstSize + 2 * kGuard, kGuardByte);
    int n = LZDecompress(container.data(), static_cast<unsigned>(container.size()), buffer.data() + kGuard, dstSize);
    for (unsigned i = 0; i < kGuard; ++i) {
        EXPECT_EQ(buffer[i], kGuardByte);
        EXPECT_EQ(buffer[kGuard + dstSize + i], kGuardByte);
    }
    if (out) out->assign(buffer.begin() + kGuard, buffer.begin() + kGuard + dstSize);
    return n;
}

LZHeader HeaderOf(const std::vector<unsigned char>& c)
{
    return LZReadHeader(c.data());
}

const LZFormat kFormats[] = {LZFormat::Best, LZFormat::HUFF, LZFormat::COMP, LZFormat::COMPStored,
                             LZFormat::RAWW, LZFormat::JDLZ};

}  // namespace

TEST(LZCompress, EveryFormatRoundTripsEveryInput)
{
    for (const CodecInput& input : CodecInputs()) {
        for (LZFormat format : kFormats) {
            SCOPED_TRACE(input.name + " format " + std::to_string(static_cast<int>(format)));
            auto container = LZWriteContainer(format, input.bytes.data(), input.bytes.size());
            ASSERT_GE(container.size(), 16u);
            LZHeader h = HeaderOf(container);
            EXPECT_TRUE(LZValidHeader(&h));
            EXPECT_EQ(h.UncompressedSize, input.bytes.size());
            EXPECT_EQ(LZContainerSize(&h), container.size());
            std::vector<unsigned char> out;
            EXPECT_EQ(DecodeGuarded(container, static_cast<unsigned>(input.bytes.size()), &out),
                      static_cast<int>(input.bytes.size()));
            EXPECT_EQ(out, input.bytes);
            // The trusting form gives the same.
            std::vector<unsigned char> plain(input.bytes.size() + 1);
            EXPECT_EQ(LZDecompress(container.data(), plain.data()), static_cast<int>(input.bytes.size()));
            plain.pop_back();
            EXPECT_EQ(plain, input.bytes);
        }
    }
}

TEST(LZCompress, ChoosesTheSmallestFormat)
{
    std::vector<unsigned char> ones(100, 0x55);
    auto huff = LZWriteContainer(LZFormat::HUFF, ones.data(), ones.size());
    auto jdlz = LZWriteContainer(LZFormat::JDLZ, ones.data(), ones.size());
    EXPECT_LT(huff.size(), 32u);
    EXPECT_LT(jdlz.size(), 32u);

    auto random = CodecRandomBytes(3000, 99);
    auto best = LZWriteContainer(LZFormat::Best, random.data(), random.size());
    EXPECT_EQ(HeaderOf(best).ID, LZ_ID_RAWW);
    EXPECT_EQ(best.size(), 3016u);
    EXPECT_EQ(std::memcmp(best.data(), "RAWW\x01\x10\0\0", 8), 0);

    std::string text(2000, ' ');
    for (size_t i = 0; i < text.size(); ++i) text[i] = "abcabdabeabf"[i % 12];
    best = LZWriteContainer(LZFormat::Best, text.data(), text.size());
    EXPECT_EQ(HeaderOf(best).ID, LZ_ID_JDLZ);
}

TEST(LZCompress, HeaderValidityAndByteOrder)
{
    auto c = LZWriteContainer(LZFormat::JDLZ, "abc", 3);
    EXPECT_EQ(std::memcmp(c.data(), "JDLZ\x02\x10", 6), 0);
    LZHeader h = HeaderOf(c);
    EXPECT_TRUE(LZValidHeader(&h));
    h.Version = 1;
    EXPECT_FALSE(LZValidHeader(&h));
    h = {LZ_ID_HUFF, 2, 16, 0, 0, 0};
    EXPECT_FALSE(LZValidHeader(&h));
    h = {0x12345678, 1, 16, 0, 0, 0};
    EXPECT_FALSE(LZValidHeader(&h));
    // Tool-made headers are little-endian, the order of this host.
    LZHeader swapped = HeaderOf(c);
    LZByteSwapHeader(&swapped);
    EXPECT_EQ(std::memcmp(&swapped, c.data(), 16), 0);
}

TEST(LZCompress, JDLZMatchForms)
{
    // One literal, then a run of 4098 equal bytes is a single first-form match.
    std::vector<unsigned char> run(4099, 0x61);
    auto c = LZWriteContainer(LZFormat::JDLZ, run.data(), run.size());
    ASSERT_EQ(c.size(), 16u + 2 + 1 + 2);
    EXPECT_EQ(c[16], 0x02);  // kind flags: literal, match
    EXPECT_EQ(c[17], 0x01);  // form flag: first form
    EXPECT_EQ(c[18], 0x61);
    EXPECT_EQ(c[19], 0xF0);  // length 4098: (4095 >> 8) << 4 | distance 1 - 1
    EXPECT_EQ(c[20], 0xFF);

    // A block repeated 2064 bytes later is a match at the greatest distance.
    auto block = CodecRandomBytes(2064, 3);
    std::vector<unsigned char> twice = block;
    twice.insert(twice.end(), block.begin(), block.begin() + 34);
    c = LZWriteContainer(LZFormat::JDLZ, twice.data(), twice.size());
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], 0xFF);  // length 34, distance 2064: (31) | (2047 >> 8) << 5
    EXPECT_EQ(c[c.size() - 1], 0xFF);
    std::vector<unsigned char> out;
    EXPECT_EQ(DecodeGuarded(c, static_cast<unsigned>(twice.size()), &out), static_cast<int>(twice.size()));
    EXPECT_EQ(out, twice);
}

// Back-references shorter than their length repeat their own output: every
// period across both match forms.
TEST(LZCompress, JDLZOverlappingMatchesRepeatTheirPeriod)
{
    for (unsigned period = 1; period <= 20; ++period) {
        SCOPED_TRACE(period);
        std::vector<unsigned char> input;
        for (unsigned i = 0; i < 9000; ++i) input.push_back(static_cast<unsigned char>(i % period * 37 + i / 3001));
        auto c = LZWriteContainer(LZFormat::JDLZ, input.data(), input.size());
        EXPECT_LT(c.size(), input.size() / 8);  // matches, not literals
        std::vector<unsigned char> out;
        EXPECT_EQ(DecodeGuarded(c, static_cast<unsigned>(input.size()), &out), static_cast<int>(input.size()));
        EXPECT_EQ(out, input);
    }
}

TEST(LZCompress, HUFFEscapesTheClueWhenEveryValueOccurs)
{
    std::vector<unsigned char> all;
    for (int round = 0; round < 4; ++round)
        for (int v = 0; v < 256; ++v)
            if (!(v == 77 && round > 0)) all.push_back(static_cast<unsigned char>(v));
    auto c = LZWriteContainer(LZFormat::HUFF, all.data(), all.size());
    // Type 0x30FB, 24-bit size, then the clue: the least frequent value.
    EXPECT_EQ(c[16], 0x30);
    EXPECT_EQ(c[17], 0xFB);
    EXPECT_EQ((c[18] << 16 | c[19] << 8 | c[20]), static_cast<int>(all.size()));
    EXPECT_EQ(c[21], 77);
    std::vector<unsigned char> out;
    EXPECT_EQ(DecodeGuarded(c, static_cast<unsigned>(all.size()), &out), static_cast<int>(all.size()));
    EXPECT_EQ(out, all);
}

TEST(LZCompress, DecodersRefuseOtherFormatsAndNullPointers)
{
    auto raw = LZWriteContainer(LZFormat::RAWW, "hello", 5);
    unsigned char out[8];
    EXPECT_EQ(JLZDecompress(raw.data(), out), 0);
    EXPECT_EQ(HUFFDecompress(raw.data(), out), 0);
    EXPECT_EQ(OldLZDecompress(raw.data(), out), 0);
    EXPECT_EQ(LZDecompress(nullptr, out), 0);
    EXPECT_EQ(LZDecompress(raw.data(), nullptr), 0);
    raw[0] = 'X';
    EXPECT_EQ(LZDecompress(raw.data(), out), 0);
}

// Truncated containers, too-small outputs and corrupted bytes are refused (or
// decode to something) without touching memory outside the two buffers.
TEST(LZCompress, CorruptAndTruncatedInputStayInsideTheBuffers)
{
    auto input = CodecInputs()[7].bytes;  // the 100 KB mix
    input.resize(20000);
    for (LZFormat format : kFormats) {
        SCOPED_TRACE(static_cast<int>(format));
        auto container = LZWriteContainer(format, input.data(), input.size());
        const unsigned usize = static_cast<unsigned>(input.size());
        // Truncated: the buffer ends before the container does.
        for (size_t cut : {size_t(0), size_t(10), size_t(17), container.size() / 2, container.size() - 1}) {
            auto shortened = std::vector<unsigned char>(container.begin(), container.begin() + cut);
            std::vector<unsigned char> heapCopy(shortened);  // exact-size heap block
            EXPECT_EQ(LZDecompress(heapCopy.data(), static_cast<unsigned>(heapCopy.size()), nullptr, 0), 0);
            std::vector<unsigned char> buffer(usize + 2 * kGuard, kGuardByte);
            EXPECT_EQ(LZDecompress(heapCopy.data(), static_cast<unsigned>(cut), buffer.data() + kGuard, usize), 0);
            for (unsigned i = 0; i < kGuard; ++i) EXPECT_EQ(buffer[kGuard + usize + i], kGuardByte);
        }
        // Output buffer smaller than the data.
        EXPECT_EQ(DecodeGuarded(container, usize / 2, nullptr), 0);
        // Corrupted bytes in header and payload: whatever comes out stays inside.
        unsigned seed = 1;
        for (int trial = 0; trial < 60; ++trial) {
            auto bad = container;
            for (int k = 0; k < 4; ++k) {
                seed = seed * 1103515245u + 12345u;
                size_t at = (trial < 20 ? 8 + (seed >> 8) % 8 : 16 + (seed >> 8) % (bad.size() - 16));
                bad[at] ^= static_cast<unsigned char>(1 + (seed >> 20) % 255);
            }
            int n = DecodeGuarded(bad, usize, nullptr);
            EXPECT_LE(n, static_cast<int>(usize));
        }
    }
}
