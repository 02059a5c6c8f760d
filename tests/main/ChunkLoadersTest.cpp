// Chunk-stream loading: loader dispatch, padding, byte order, the reverse
// unload in batches, refused chunks and the chunk names of diagnostics.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunkLoader.h"
#include "lib/ChunkWriter.h"
#include "main/ChunkLoaders.h"

namespace {

// Loader registered for the test chunk types 0x00FE0000 + n: records the
// order of loads and unloads by the chunk's first payload word.
std::vector<int> gLoaded;
std::vector<int> gUnloaded;
int RecordLoad(bChunk* chunk)
{
    int n;
    std::memcpy(&n, chunk->GetData(), 4);
    gLoaded.push_back(n);
    return 1;
}
int RecordUnload(bChunk* chunk)
{
    int n;
    std::memcpy(&n, chunk->GetData(), 4);
    gUnloaded.push_back(n);
    return 1;
}
bChunkLoader gRecorder(0x00FE0001u, RecordLoad, RecordUnload);

// A loaded block: the stream copied into aligned memory, as a bundle's buffer.
struct Block {
    std::vector<unsigned long long> words;
    int size;
    explicit Block(const std::vector<unsigned char>& data)
        : words((data.size() + 7) / 8 + 1), size(static_cast<int>(data.size()))
    {
        std::memcpy(words.data(), data.data(), data.size());
    }
    bChunk* Chunks() { return reinterpret_cast<bChunk*>(words.data()); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(words.data()); }
};

std::vector<unsigned char> RecordedStream(int count, bool reversed, bool padding)
{
    ChunkWriter writer(reversed);
    for (int i = 0; i < count; i++) {
        if (padding) writer.AddPaddingChunk(32);
        writer.AddChunk(0x00FE0001u, &i, 4);
        writer.AddChunk(0x00017006u, "cube", 4);  // accepted without work
    }
    return writer.GetBuffer();
}

class ChunkLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        gLoaded.clear();
        gUnloaded.clear();
    }
};

}  // namespace

TEST_F(ChunkLoading, BothByteOrdersLoadAlikeAndPaddingIsSkipped)
{
    const std::vector<unsigned char> native = RecordedStream(5, false, true);
    for (bool reversed : {false, true}) {
        gLoaded.clear();
        gUnloaded.clear();
        Block block(RecordedStream(5, reversed, true));
        LoadChunks(block.Chunks(), block.size, "BOTH.BUN");
        EXPECT_EQ(std::memcmp(block.Bytes(), native.data(), native.size()), 0) << "reversed " << reversed;
        EXPECT_EQ(gLoaded, (std::vector<int>{0, 1, 2, 3, 4}));
        UnloadChunks(block.Chunks(), block.size, "BOTH.BUN");
        EXPECT_EQ(gUnloaded, (std::vector<int>{4, 3, 2, 1, 0}));
    }
}

TEST_F(ChunkLoading, TwoHundredChunksUnloadInExactReverseOrder)
{
    Block block(RecordedStream(200, false, false));  // 400 top-level chunks
    LoadChunks(block.Chunks(), block.size, "MANY.BUN");
    ASSERT_EQ(gLoaded.size(), 200u);
    UnloadChunks(block.Chunks(), block.size, "MANY.BUN");
    ASSERT_EQ(gUnloaded.size(), 200u);
    for (int i = 0; i < 200; i++) EXPECT_EQ(gUnloaded[i], 199 - i);
}

TEST(ChunkLoaders, TableAndPaddingClaims)
{
    struct Case {
        unsigned int id;
        bool loads;
        bool unloads;
    };
    const Case cases[] = {
        {0x00000000u, true, true},   // padding
        {0x00017006u, true, true},   // colour cube
        {0x00034A07u, true, true},   // stubs
        {0x00034B00u, true, true},  {0x00034026u, true, true},
        {0x8003B500u, true, true},   // sound stitches
        {0x00034601u, false, false}, // nobody's
        {0x12345678u, false, false},
    };
    for (const Case& c : cases) {
        bChunk chunk[2] = {{c.id, 8}, {0, 0}};
        EXPECT_EQ(CallChunkLoader(chunk), c.loads) << std::hex << c.id;
        EXPECT_EQ(CallChunkUnloader(chunk), c.unloads) << std::hex << c.id;
    }
}

TEST(ChunkLoaders, ChunkNames)
{
    EXPECT_STREQ(GetChunkName(static_cast<int>(0x80000000u)), "BCHUNK_NULL");
    EXPECT_STREQ(GetChunkName(0), "BCHUNK_NULL");
    EXPECT_STREQ(GetChunkName(0x00034600), "BCHUNK_0x00034600");
    // Four buffers in turn: the last four names stay valid together.
    const char* names[4];
    for (int i = 0; i < 4; i++) names[i] = GetChunkName(0x100 + i);
    EXPECT_STREQ(names[0], "BCHUNK_0x00000100");
    EXPECT_STREQ(names[3], "BCHUNK_0x00000103");
    EXPECT_STREQ(GetChunkName(static_cast<int>(0xFFFFFFFFu)), "BCHUNK_0xFFFFFFFF");
}

// A bundle the game cannot use stops it with the data error, naming the
// bundle and, where one is to blame, the chunk.
TEST(ChunkLoadersDeathTest, DamagedBundleStopsWithTheDataError)
{
    ChunkWriter unclaimed;
    unclaimed.AddChunk(0x00034601u, "x", 1);
    ChunkWriter overrun;
    overrun.BeginChunk(0x80036000u);
    overrun.AddChunk(0x00036001u, "abcdefgh", 8);
    overrun.EndChunk();
    Block overrunBlock(overrun.GetBuffer());
    int childSize = 200;  // the child claims more than its container holds
    std::memcpy(reinterpret_cast<char*>(overrunBlock.words.data()) + 12, &childSize, 4);
    struct Case {
        Block block;
        const char* name;
        const char* message;
    } cases[] = {
        {Block(unclaimed.GetBuffer()), "ODD.BUN", "data error in ODD.BUN, chunk 0x00034601: the game has no loader"},
        {overrunBlock, "BAD.BUN", "data error in BAD.BUN: a chunk does not fit inside its container"},
    };
    for (Case& c : cases)
        EXPECT_EXIT(LoadChunks(c.block.Chunks(), c.block.size, c.name), testing::ExitedWithCode(kDataErrorStatus),
                    c.message);
}

TEST(ChunkLoaders, EmptyOrNullBlockLoadsNothing)
{
    bChunk* none = nullptr;
    int size = 0;
    LoadTempPermChunks(&none, &size, 16, "NONE");
    EXPECT_EQ(none, nullptr);
}
