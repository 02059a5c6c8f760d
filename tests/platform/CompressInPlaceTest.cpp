// Tests of in-place compression: block layout, restoring within the same buffer, corrupt blocks.
#include "platform/compress/CompressInPlace.h"

#include <gtest/gtest.h>
#include <cstring>
#include "lib/LZWriter.h"
#include "platform/CodecInputs.h"
#include "platform/compress/LZHeader.h"

namespace {

std::vector<unsigned char> Compressible(size_t n)
{
    std::vector<unsigned char> v(n);
    // Runs of seven equal bytes repeat every 91 bytes, and the first 20 bytes of each thousand add
    // i to break that pattern, so matches exist but do not cover everything.
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i / 7) % 13 + (i % 1000 < 20 ? i : 0));
    return v;
}

// Follows the chain of blocks, each header's CSize leading to the next header. The vector must end
// exactly where the last block ends.
std::vector<CIPHeader> Blocks(const std::vector<unsigned char>& c)
{
    std::vector<CIPHeader> blocks;
    for (size_t at = 0; at < c.size();) {
        CIPHeader h;
        std::memcpy(&h, c.data() + at, sizeof(h));
        blocks.push_back(h);
        // A zero size would leave the position unchanged and loop for ever.
        if (h.CSize == 0) break;
        at += h.CSize;
    }
    return blocks;
}

constexpr unsigned kGuard = 16;

// Restores compressed data in a buffer of the uncompressed size with guards.
bool RestoreGuarded(const std::vector<unsigned char>& compressed, size_t usize, std::vector<unsigned char>* out)
{
    // The compressed form may be longer than the data, so the buffer holds the larger of the two.
    size_t room = std::max(usize, compressed.size());
    std::vector<unsigned char> buffer(room + 2 * kGuard, 0xE7);
    std::memcpy(buffer.data() + kGuard, compressed.data(), compressed.size());
    bool ok = DecompressInPlace(buffer.data() + kGuard, static_cast<int>(usize), static_cast<int>(compressed.size()), false);
    for (unsigned i = 0; i < kGuard; ++i) {
        EXPECT_EQ(buffer[i], 0xE7);
        EXPECT_EQ(buffer[kGuard + room + i], 0xE7);
    }
    if (out) out->assign(buffer.begin() + kGuard, buffer.begin() + kGuard + usize);
    return ok;
}

}  // namespace

TEST(CompressInPlace, HundredThousandBytesMakeFourBlocksAndRestoreInPlace)
{
    auto input = Compressible(100000);
    std::vector<unsigned char> buffer = input;
    int size = CompressInPlace(buffer.data(), 100000, buffer.data());
    ASSERT_GT(size, 0);
    ASSERT_LT(size, 100000);
    // Trimmed to the compressed size, so that the walk stops after the last block instead of
    // reading leftover input as headers.
    buffer.resize(size);
    auto blocks = Blocks(buffer);
    ASSERT_EQ(blocks.size(), 4u);
    unsigned cpos = 0;
    for (const CIPHeader& b : blocks) {
        EXPECT_EQ(b.Magic, COMPRESS_IN_PLACE_MAGIC);
        EXPECT_EQ(b.CPos, cpos);
        EXPECT_EQ(b.CSize % 4, 0u);
        EXPECT_EQ(b.Prev, 0u);
        cpos += b.CSize;
    }
    EXPECT_EQ(blocks.back().UPos, 0u);  // the first chunk is stored last
    // The last stored block covers the start of the data, so the first stored one continues where
    // that block's data ends.
    EXPECT_EQ(blocks[0].UPos, blocks.back().USize);

    // Restoring needs the full size again; growing keeps the compressed bytes at the front.
    buffer.resize(100000);
    ASSERT_TRUE(DecompressInPlace(buffer.data(), 100000, size, false));
    EXPECT_EQ(buffer, input);
}

TEST(CompressInPlace, RoundTripsTheCodecInputs)
{
    for (const CodecInput& input : CodecInputs()) {
        SCOPED_TRACE(input.name);
        auto compressed = LZWriteInPlace(input.bytes.data(), input.bytes.size());
        if (compressed.empty()) continue;  // not arrangeable in place (incompressible)
        std::vector<unsigned char> out;
        EXPECT_TRUE(RestoreGuarded(compressed, input.bytes.size(), &out));
        EXPECT_EQ(out, input.bytes);
    }
}

TEST(CompressInPlace, IncompressibleDataCannotBeArrangedInPlace)
{
    auto random = CodecRandomBytes(70000, 5);
    std::vector<unsigned char> buffer(random);
    EXPECT_EQ(CompressInPlace(random.data(), 70000, buffer.data()), -1);
}

TEST(CompressInPlace, CompressToFitShrinksTheBlockToTheRoom)
{
    auto random = CodecRandomBytes(1000, 9);
    // Random bytes barely shrink, so 600 bytes of room can take only part of the 1000. The block's
    // USize tells how much was taken, and 30 bytes of room give null.
    std::vector<unsigned char> dest(600);
    ASSERT_EQ(CompressToFit(random.data(), 1000, dest.data(), 600), dest.data());
    CIPHeader h;
    std::memcpy(&h, dest.data(), sizeof(h));
    EXPECT_LE(h.CSize, 600u);
    EXPECT_EQ(h.USize % 4, 0u);
    EXPECT_LT(h.USize, 1000u);
    EXPECT_EQ(CompressToFit(random.data(), 1000, dest.data(), 30), nullptr);
}

TEST(CompressInPlace, CorruptBlocksAreRefusedInsideTheBuffer)
{
    auto input = Compressible(80000);
    auto compressed = LZWriteInPlace(input.data(), input.size());
    ASSERT_FALSE(compressed.empty());
    // Wrong totals, and a cut-off buffer.
    EXPECT_FALSE(RestoreGuarded(compressed, input.size() - 4, nullptr));
    std::vector<unsigned char> cut(compressed.begin(), compressed.end() - 8);
    EXPECT_FALSE(RestoreGuarded(cut, input.size(), nullptr));
    // Every header word of the first block, and bytes inside containers.
    for (size_t at = 0; at < 40; at += 4) {
        auto bad = compressed;
        // Changes the first byte of each of the ten 4-byte words in the 40-byte header.
        bad[at] ^= 0x5A;
        if (at == 20) continue;  // Prev is rebuilt by the walk
        EXPECT_FALSE(RestoreGuarded(bad, input.size(), nullptr)) << at;
    }
    unsigned seed = 3;
    for (int trial = 0; trial < 40; ++trial) {
        auto bad = compressed;
        seed = seed * 1103515245u + 12345u;
        // The position skips the first header, and the mask is 1 to 255, never 0, so the byte
        // really changes.
        bad[40 + (seed >> 8) % (bad.size() - 40)] ^= static_cast<unsigned char>(1 + (seed >> 20) % 255);
        // The result is ignored because some changes may still decode; the guard checks inside the
        // helper are the test here.
        RestoreGuarded(bad, input.size(), nullptr);
    }
}
