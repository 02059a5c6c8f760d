// Chunk records, the chunk-loader registry and the chunk-stream writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "lib/ChunkWriter.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunkLoader.h"
#include "core/hash/bStringHash.h"

namespace {

// The return values differ so that a test can tell from the result which loader was called.
int LoadFirst(bChunk*) { return 11; }
int LoadSecond(bChunk*) { return 22; }
int LoadNamed(bChunk*) { return 33; }

// Registrations live for the whole run, as the game's own do.
bChunkLoader sFirst(0x00F1A000u, LoadFirst, LoadFirst);
bChunkLoader sSecond(0x80F1A000u, LoadSecond, LoadSecond);  // same type, registered later
bChunkLoader sNamed("car", LoadNamed, LoadNamed);
bChunkLoader sOther(0x00F1A040u, LoadFirst, LoadFirst);

// A copy of a stream at a 16-byte aligned address, as the resource loader's
// buffers are.
struct AlignedStream {
    alignas(16) unsigned char bytes[512];
    explicit AlignedStream(const std::vector<unsigned char>& stream)
    {
        EXPECT_LE(stream.size(), sizeof(bytes));
        std::memcpy(bytes, stream.data(), stream.size());
    }
    bChunk* At(size_t offset) { return reinterpret_cast<bChunk*>(bytes + offset); }
};

// Death tests see the failure text on stderr.
void PrintFailure(const char* text) { std::fputs(text, stderr); }

// GetLastChunk is the position just past the final child, not a child itself. An empty container
// therefore has first equal to last and gives an empty list.
std::vector<unsigned int> ChildIDs(bChunk* container)
{
    std::vector<unsigned int> ids;
    for (bChunk* c = container->GetFirstChunk(); c != container->GetLastChunk(); c = c->GetNext()) ids.push_back(c->ID);
    return ids;
}

TEST(ChunkLoader, BucketOfAnID)
{
    EXPECT_EQ(bChunkLoader::GetHash(0x80037050u), 8);
    // The container bit does not change the bucket, so a chunk ID with or without it leads to the
    // same chain.
    EXPECT_EQ(bChunkLoader::GetHash(0x00037050u), 8);
    EXPECT_EQ(bChunkLoader::GetHash(0), 0);
    // IDs with high bits set could turn negative in signed arithmetic. The result indexes
    // sLoaderTable, so it has to stay within 0 to 63.
    for (unsigned int id : {0x7FFFFFFFu, 0x12345678u, 0xFFFFFFFFu}) {
        const int b = bChunkLoader::GetHash(id);
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 64);
    }
}

TEST(ChunkLoader, FindIgnoresContainerBitAndNewestShadows)
{
    // Registration strips the container bit: 0x80F1A000 is stored as 0x00F1A000, the same ID as
    // sFirst, which is why the newer entry hides the older.
    EXPECT_EQ(sSecond.ID, 0x00F1A000u);
    EXPECT_EQ(bChunkLoader::FindLoader(0x00F1A000u), &sSecond);
    EXPECT_EQ(bChunkLoader::FindLoader(0x80F1A000u), &sSecond);
    EXPECT_EQ(bChunkLoader::FindLoader(0x00F1A040u), &sOther);
    EXPECT_EQ(bChunkLoader::FindLoader(0x00F1A001u), nullptr);
    // The older registration stays in its bucket, behind the newer one.
    bool olderStillLinked = false;
    for (bChunkLoader* l = bChunkLoader::sLoaderTable[bChunkLoader::GetHash(0x00F1A000u)]; l; l = l->Next)
        olderStillLinked |= l == &sFirst;
    EXPECT_TRUE(olderStillLinked);
}

TEST(ChunkLoader, NamedRegistrationUsesNameHash)
{
    EXPECT_EQ(sNamed.ID, 0x000125B5u);
    EXPECT_EQ(bChunkLoader::FindLoader(bStringHash("car")), &sNamed);
    // A chunk header is its ID followed by its payload size. The result 33 shows that the lookup
    // led to LoadNamed.
    bChunk chunk = {0x000125B5u, 0};
    EXPECT_EQ(bChunkLoader::FindLoader(chunk.ID)->LoaderFunction(&chunk), 33);
}

TEST(ChunkLoader, NullLoaderClaimsPaddingOnly)
{
    bChunk padding = {0, 0};
    bChunk data = {0x00034600u, 0};
    bChunk container = {0x80000000u, 0};
    EXPECT_EQ(bChunkLoaderFunctionNull(&padding), 1);
    EXPECT_EQ(bChunkLoaderFunctionNull(&data), 0);
    // FindLoader ignores the container bit, so it returns the null loader for 0x80000000 too. The
    // function itself must compare the whole ID to turn that container down.
    EXPECT_EQ(bChunkLoaderFunctionNull(&container), 0);
    EXPECT_EQ(bChunkLoader::FindLoader(0), &bChunkLoaderNull);
    EXPECT_EQ(bChunkLoader::FindLoader(0x80000000u), &bChunkLoaderNull);
}

TEST(Chunk, ContainerWalkStopsExactlyAtItsEnd)
{
    ChunkWriter writer;
    writer.BeginChunk(0x80010000u);
    writer.BeginChunk(0x80010001u);  // empty container
    writer.EndChunk();
    writer.AddChunk(0x00010002u, "abc", 3);
    writer.BeginChunk(0x80010003u);
    writer.AddChunk(0x00010004u, "xy", 2);
    writer.EndChunk();
    writer.EndChunk();
    writer.AddChunk(0x00010005u, "tail", 4);  // follows the container; never part of its walk
    AlignedStream s(writer.GetBuffer());

    bChunk* outer = s.At(0);
    // Sizes leave out the chunk's own 8-byte header but count those of its children: 8 for the
    // empty container, 8 + 3 for "abc", 8 for the inner container and 8 + 2 for "xy", 37 in all.
    // Nothing is rounded up.
    EXPECT_EQ(outer->GetSize(), 8 + 8 + 3 + 8 + 8 + 2);
    // The grandchild 0x00010004 is absent because GetNext steps over a child's whole payload,
    // nested chunks included.
    EXPECT_EQ(ChildIDs(outer), (std::vector<unsigned int>{0x80010001u, 0x00010002u, 0x80010003u}));
    bChunk* empty = outer->GetFirstChunk();
    EXPECT_EQ(empty->GetSize(), 0);
    EXPECT_TRUE(ChildIDs(empty).empty());
    bChunk* inner = empty->GetNext()->GetNext();
    EXPECT_EQ(ChildIDs(inner), std::vector<unsigned int>{0x00010004u});
    EXPECT_EQ(std::memcmp(inner->GetFirstChunk()->GetData(), "xy", 2), 0);
    EXPECT_EQ(outer->GetNext()->ID, 0x00010005u);
    // Stepping past the last chunk lands exactly on the end of the stream, which is what lets a
    // walk compare against an end pointer.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(outer->GetNext()->GetNext()), s.bytes + writer.GetSize());
}

TEST(Chunk, AlignedPayload)
{
    ChunkWriter writer;
    // One payload byte makes this chunk 9 bytes long, so the next payload starts at offset 17 and
    // has to skip 15 bytes to reach 32.
    writer.AddChunk(0x00020000u, "z", 1);
    writer.BeginChunk(0x00020001u);
    writer.AlignData(16);
    writer.AddData("0123456789ABCDEF", 16);
    writer.EndChunk();
    AlignedStream s(writer.GetBuffer());

    bChunk* chunk = s.At(0)->GetNext();
    char* aligned = chunk->GetAlignedData(16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 16, 0u);
    EXPECT_GE(aligned, chunk->GetData());
    EXPECT_EQ(std::memcmp(aligned, "0123456789ABCDEF", 16), 0);
    // The aligned size leaves the skipped bytes out, while GetSize counts them: 15 + 16 = 31 here.
    EXPECT_EQ(chunk->GetAlignedSize(16), 16);
    // Skipped bytes belong to the payload.
    EXPECT_EQ(chunk->GetSize(), static_cast<int>(aligned - chunk->GetData()) + 16);
}

TEST(Chunk, PaddingChunkAlignsTheNextChunk)
{
    // Leads 0 to 39 cover every remainder modulo 32. With lead 17 the stream is 25 bytes long, and
    // the gap of 7 is too small for an 8-byte padding header, so the padding has to run on to a
    // later boundary.
    for (size_t lead = 0; lead < 40; ++lead) {
        ChunkWriter writer;
        std::vector<unsigned char> payload(lead, 0xAB);
        writer.AddChunk(0x00030000u, payload.data(), payload.size());
        writer.AddPaddingChunk(32);
        EXPECT_EQ(writer.GetSize() % 32, 0u) << lead;
        writer.AddChunk(0x00030001u, "q", 1);
        AlignedStream s(writer.GetBuffer());
        bChunk* next = s.At(0)->GetNext();
        // A stream that already ends on the boundary may need no padding, as with lead 24 (8 + 24
        // = 32), so the padding chunk is stepped over if present.
        if (next->ID == 0) next = next->GetNext();
        EXPECT_EQ(next->ID, 0x00030001u) << lead;
        // The offset is measured from the buffer's start because the buffer itself is aligned to
        // 16, not 32.
        EXPECT_EQ((reinterpret_cast<unsigned char*>(next) - s.bytes) % 32, 0) << lead;
    }
}

TEST(Chunk, ByteReversedHeadersAndFileOutput)
{
    ChunkWriter writer(true);
    writer.BeginChunk(0x80040000u);
    writer.AddChunk(0x00040001u, "\x01\x02", 2);
    writer.EndChunk();
    const std::vector<unsigned char>& bytes = writer.GetBuffer();
    // The container's size is 10, the child's 8-byte header plus 2. Reversal applies to the header
    // words; the payload bytes 01 02 keep their order.
    const unsigned char expected[] = {0x80, 0x04, 0x00, 0x00, 0, 0, 0, 10,  // container, big-endian
                                      0x00, 0x04, 0x00, 0x01, 0, 0, 0, 2, 0x01, 0x02};
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);

    char path[] = "/tmp/chunkwriterXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // mkstemp is used for its unique name; the descriptor is closed so that WriteFile can open the
    // path itself.
    close(fd);
    ASSERT_TRUE(writer.WriteFile(path));
    // The buffer is larger than the 18 bytes expected, so extra bytes in the file would show in
    // the comparison.
    std::vector<unsigned char> read(64);
    FILE* file = std::fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    read.resize(std::fread(read.data(), 1, read.size(), file));
    std::fclose(file);
    std::remove(path);
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(writer.WriteFile("/nonexistent-folder/x.bun"));
}

TEST(ChunkDeathTest, PayloadAccessOfTheWrongKindHalts)
{
    // The array puts the second header directly after the first, so the container's size of 8
    // covers exactly one empty child.
    bChunk container[2] = {{0x80050000u, 8}, {0x00050001u, 0}};
    bChunk data = {0x00050002u, 0};
    EXPECT_EQ(container[0].GetFirstChunk(), &container[1]);
    // The death tests run in child processes that take over this handler, so it must be set before
    // them; it is put back to null afterwards for the other tests.
    bAssertFailFunction = PrintFailure;
    EXPECT_DEATH(container[0].GetData(), "Assertion Failed! \\[!IsContainer\\(\\)\\] in bChunk.cpp");
    EXPECT_DEATH(data.GetFirstChunk(), "Assertion Failed! \\[IsContainer\\(\\)\\] in bChunk.cpp");
    bAssertFailFunction = nullptr;
}

TEST(ChunkDeathTest, WriterRefusesMisuse)
{
    bAssertFailFunction = PrintFailure;
    EXPECT_DEATH({ ChunkWriter w; w.BeginChunk(0x00060000u); w.BeginChunk(0x00060001u); }, "cannot hold sub-chunks");
    EXPECT_DEATH({ ChunkWriter w; w.BeginChunk(0x80060000u); w.AddData("a", 1); }, "holds only sub-chunks");
    EXPECT_DEATH({ ChunkWriter w; w.EndChunk(); }, "no chunk is open");
    // An open chunk's size is not final yet, so the buffer may not be handed out until EndChunk
    // has been called.
    EXPECT_DEATH({ ChunkWriter w; w.BeginChunk(0x00060000u); w.GetBuffer(); }, "still open");
    bAssertFailFunction = nullptr;
}

TEST(ChunkCarpHeader, PlatformEndianSwapLeavesLastAddress)
{
    bChunkCarpHeader header = {0x00000010, 0x00000002, 0x00000000, 0x12345678};
    header.PlatformEndianSwap();
    EXPECT_EQ(static_cast<unsigned int>(header.mCrpSize), 0x10000000u);
    EXPECT_EQ(static_cast<unsigned int>(header.mSectionNumber), 0x02000000u);
    EXPECT_EQ(header.mFlags, 0);
    EXPECT_EQ(header.mLastAddress, 0x12345678);
    // Swapping is its own inverse, so a second call restores the values: 0x10 became 0x10000000
    // and turns back into 0x10.
    header.PlatformEndianSwap();
    EXPECT_EQ(header.mCrpSize, 0x10);
    EXPECT_EQ(header.mSectionNumber, 2);
}

}  // namespace
