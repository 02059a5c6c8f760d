// Byte order of loaded chunk streams: native streams stay, reversed streams
// are put right header by header, streams that fit neither order halt.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "lib/ChunkWriter.h"
#include "main/ChunkByteOrder.h"

namespace {

void PrintFailure(const char* text) { std::fputs(text, stderr); }

// A stream with nested containers, a padding chunk and a data payload that
// looks like a container header, which must never be touched.
std::vector<unsigned char> BuildStream(bool reversed)
{
    const unsigned char decoy[] = {0x80, 0, 0, 0, 0x10, 0, 0, 0, 0xAA, 0xBB};
    ChunkWriter writer(reversed);
    writer.BeginChunk(0x80034100u);
    writer.AddChunk(0x00034101u, decoy, sizeof(decoy));
    writer.BeginChunk(0x80034102u);
    writer.AddChunk(0x00034103u, "abcd", 4);
    writer.BeginChunk(0x80034104u);
    writer.EndChunk();
    writer.EndChunk();
    writer.EndChunk();
    writer.AddPaddingChunk(16);
    writer.AddChunk(0x00039000u, "lang", 4);
    return writer.GetBuffer();
}

struct AlignedStream {
    alignas(16) unsigned char bytes[256];
    int size;
    explicit AlignedStream(const std::vector<unsigned char>& data) : size(static_cast<int>(data.size()))
    {
        std::memset(bytes, 0xEE, sizeof(bytes));
        std::memcpy(bytes, data.data(), data.size());
    }
    bChunk* Chunks() { return reinterpret_cast<bChunk*>(bytes); }
};

TEST(ChunkByteOrder, NativeStreamIsLeftAlone)
{
    const std::vector<unsigned char> native = BuildStream(false);
    AlignedStream s(native);
    EndianSwapChunksIfNeeded(s.Chunks(), s.size, "native");
    EXPECT_EQ(std::memcmp(s.bytes, native.data(), native.size()), 0);
    // On this host the platform order is little-endian.
    const unsigned char firstHeader[] = {0x00, 0x41, 0x03, 0x80};
    EXPECT_EQ(std::memcmp(s.bytes, firstHeader, 4), 0);
}

TEST(ChunkByteOrder, ReversedStreamIsSwappedRecursively)
{
    const std::vector<unsigned char> native = BuildStream(false);
    const std::vector<unsigned char> reversed = BuildStream(true);
    ASSERT_NE(native, reversed);
    AlignedStream s(reversed);
    EndianSwapChunksIfNeeded(s.Chunks(), s.size, "reversed");
    EXPECT_EQ(std::memcmp(s.bytes, native.data(), native.size()), 0);
    EXPECT_EQ(s.bytes[native.size()], 0xEE);
}

TEST(ChunkByteOrder, StreamFittingBothOrdersCountsAsNative)
{
    // ID 0x01000000 with Size 0 tiles either way; the stored order wins.
    const unsigned char data[] = {0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0};
    AlignedStream s(std::vector<unsigned char>(data, data + sizeof(data)));
    EndianSwapChunksIfNeeded(s.Chunks(), s.size, "both");
    EXPECT_EQ(std::memcmp(s.bytes, data, sizeof(data)), 0);
}

TEST(ChunkByteOrderDeathTest, StreamFittingNeitherOrderHalts)
{
    bAssertFailFunction = PrintFailure;
    std::vector<unsigned char> bad = BuildStream(false);
    bad.pop_back();  // one byte short
    AlignedStream shortStream(bad);
    // The stream's chunks are listed before the program stops.
    EXPECT_EXIT(EndianSwapChunksIfNeeded(shortStream.Chunks(), shortStream.size, "short"),
                testing::ExitedWithCode(kDataErrorStatus),
                "offset 0x00000000: ID 0x80034100(.|\n)*data error in short: its chunks fit neither byte order");

    std::vector<unsigned char> negative = BuildStream(false);
    negative[4] = 0xF8;  // Size -8 in either order would step back or stand still
    negative[5] = negative[6] = negative[7] = 0xFF;
    AlignedStream negativeStream(negative);
    EXPECT_EXIT(EndianSwapChunksIfNeeded(negativeStream.Chunks(), negativeStream.size, "negative"),
                testing::ExitedWithCode(kDataErrorStatus), "data error in negative");
    bAssertFailFunction = nullptr;
}

TEST(ChunkByteOrderDeathTest, SubChunkOutsideItsContainerHalts)
{
    bAssertFailFunction = PrintFailure;
    // Top level tiles byte-reversed, but the sub-chunk claims more than its
    // container holds: the swap stops instead of walking past the container.
    ChunkWriter writer(true);
    writer.BeginChunk(0x80010000u);
    writer.AddChunk(0x00010001u, "abcdefgh", 8);
    writer.EndChunk();
    writer.AddChunk(0x00010002u, "12345678", 8);
    std::vector<unsigned char> data = writer.GetBuffer();
    data[15] = 12;  // big-endian Size of the sub-chunk: 8 -> 12
    AlignedStream s(data);
    EXPECT_EXIT(EndianSwapChunksIfNeeded(s.Chunks(), s.size, "overrun"), testing::ExitedWithCode(kDataErrorStatus),
                "data error in overrun, chunk 0x00010001: the chunk runs past its range");

    // A container whose last few bytes cannot hold a header.
    ChunkWriter partial(true);
    partial.BeginChunk(0x80020000u);
    partial.AddChunk(0x00020001u, "", 0);
    partial.EndChunk();
    std::vector<unsigned char> cut = partial.GetBuffer();
    cut[7] = 12;   // container Size 8 -> 12, the stream grows by 4 bytes
    cut.insert(cut.end(), {0, 0, 0, 0});
    AlignedStream t(cut);
    EXPECT_EXIT(EndianSwapChunksIfNeeded(t.Chunks(), t.size, "cut"), testing::ExitedWithCode(kDataErrorStatus),
                "data error in cut: a chunk header lies outside its range");
    bAssertFailFunction = nullptr;
}

}  // namespace
