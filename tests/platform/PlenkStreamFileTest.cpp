// Handle-form streams reading real files through the file system: filters, reopening, corrupt sizes, full rings.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FileTestDevice.h"
#include "platform/PlenkThread.h"
#include "platform/stream/PlenkStream.h"
#include "platform/stream/PlenkStreamRecords.h"

namespace {

// Chunk type that ends a request, passed with each queued file. The fixture's device serves the
// files from mDrv.files and the reads complete in the background, so the tests poll STREAM_get
// until a chunk arrives or the stream reports its end. An end chunk is delivered like any other
// unless a filter drops it.
constexpr u32 kEnd = 0x454E44;

// The top byte is widened to u32 first, since shifting it as an int could reach the sign bit.
u32 TypeOf(const STREAMCHUNKHDR* c) { return c->type[0] | c->type[1] << 8 | c->type[2] << 16 | u32(c->type[3]) << 24; }
// The size has 24 bits; the fourth byte that Add writes is not part of it, so 0x01000000 reads as
// 0.
u32 SizeOf(const STREAMCHUNKHDR* c) { return c->size[0] | c->size[1] << 8 | c->size[2] << 16; }

// Chunked data as a producer writes it; each payload is filled with a tag.
struct Chunks {
    std::vector<unsigned char> bytes;
    // The size counts the 8-byte header and must not be smaller than that.
    void Add(u32 type, u32 size, u8 fill)
    {
        size_t at = bytes.size();
        bytes.resize(at + size, fill);
        std::memcpy(&bytes[at], &type, 4);
        std::memcpy(&bytes[at + 4], &size, 4);
    }
};

template <class Done>
bool WaitUntil(Done done)
{
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        THREAD_yield(1);
    }
    return done();
}

class FileStreamTest : public FileSysFixture {
protected:
    void* Make(int ring, int filters = 2, int taps = 1)
    {
        mBlock.assign(STREAM_overhead(4, filters, taps) + ring, 0);
        mHandle = STREAM_create(4, filters, taps, mBlock.data(), static_cast<int>(mBlock.size()));
        return mHandle;
    }
    void TearDown() override
    {
        // One test destroys the stream itself, so this can be a second call on the same handle.
        // The block is still allocated at that point.
        STREAM_destroy(mHandle);
        FileSysFixture::TearDown();
    }
    STREAMSTRUCT* S() { return static_cast<TAPSTRUCT*>(mHandle)->stream; }

    // The tap's next chunk, waiting for the reads; null at the end of the stream.
    STREAMCHUNKHDR* Next()
    {
        STREAMCHUNKHDR* c = nullptr;
        // A timeout also returns null, so the tests check what was delivered and not just that the
        // loop ended.
        WaitUntil([&] { return (c = STREAM_get(mHandle)) != nullptr || STREAM_isendofstream(mHandle); });
        return c;
    }
    // (type, fill) of every chunk delivered, each released at once.
    std::vector<std::pair<u32, int>> Drain()
    {
        std::vector<std::pair<u32, int>> seen;
        while (STREAMCHUNKHDR* c = Next()) {
            // The header numbers taps from 0, while the filter calls number them from 1.
            EXPECT_EQ(c->tap, 0);
            // Read before the release, which gives the chunk's space back. A chunk that is just a
            // header has no fill byte and is recorded as -1.
            seen.push_back({TypeOf(c), SizeOf(c) > 8 ? reinterpret_cast<u8*>(c)[8] : -1});
            STREAM_release(mHandle, c);
        }
        return seen;
    }

    std::vector<u8> mBlock;
    void* mHandle = nullptr;
};

TEST_F(FileStreamTest, FilterDeliversOnlyMatchingChunksOfALargeFile)
{
    Chunks data;
    std::vector<std::pair<u32, int>> want;
    for (int i = 0; i < 200; ++i) {
        bool keep = i % 4 == 0;
        // The dropped types run from 0x4F to 0x115. A low byte of 0x4D would first occur at i =
        // 255, so none of them matches the filter by accident.
        u32 type = keep ? 0x7700004D : 0x4E + i;
        data.Add(type, 100 + (i * 53) % 700, static_cast<u8>(i));
        if (keep) want.push_back({type, i % 256});
    }
    data.Add(kEnd, 8, 0);
    mDrv.files["tst:movie"] = data.bytes;
    ASSERT_NE(Make(6144), nullptr);
    // Just the low byte is compared, so 0x7700004D matches 0x4D.
    ASSERT_EQ(STREAM_setfilter(mHandle, 1, 0xFF, 0x4D, 1), 1);
    // The catch-all drops the end chunk too, which is why it is missing from the expected list.
    ASSERT_EQ(STREAM_setfilter(mHandle, 2, 0, 0, -2), 1);
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:movie", 0, kEnd), 0);
    EXPECT_FALSE(STREAM_isendofstream(mHandle));
    EXPECT_EQ(Drain(), want);
    EXPECT_GT(mDrv.reads.size(), 20u);  // the ring was refilled many times
    EXPECT_EQ(S()->bufferusage, 0);
    EXPECT_EQ(S()->state, STREAM_IDLE);
}

TEST_F(FileStreamTest, RequestsReopenSkipMissingFilesAndShareAnOpenFile)
{
    Chunks a, b;
    a.Add(0x1, 300, 1);
    a.Add(kEnd, 8, 0);
    a.Add(0x2, 300, 2);  // a second request of the same file starts here
    a.Add(kEnd, 8, 0);
    b.Add(0x3, 5000, 3);
    b.Add(kEnd, 8, 0);
    mDrv.files["tst:a"] = a.bytes;
    mDrv.files["tst:b"] = b.bytes;
    ASSERT_NE(Make(8192), nullptr);
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:a", 0, kEnd), 0);
    // Offset 308 skips the first chunk of 300 bytes and its 8-byte end chunk.
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:a", 308, kEnd), 0);
    // Queuing succeeds for a missing file; the failure comes when the stream tries to open it.
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:missing", 0, kEnd), 0);
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:b", 0, kEnd), 0);
    EXPECT_FALSE(STREAM_isendofstream(mHandle));
    std::vector<std::pair<u32, int>> want = {{1, 1}, {kEnd, 0}, {2, 2}, {kEnd, 0}, {3, 3}, {kEnd, 0}};
    std::vector<std::pair<u32, int>> seen = Drain();
    for (auto& s : seen) {
        if (s.first == kEnd) s.second = 0;  // the padding of end chunks is not the file's
    }
    EXPECT_EQ(seen, want);
    EXPECT_EQ(mDrv.opens, (std::vector<std::string>{"tst:a", "tst:missing", "tst:b"}));
    // The one close so far is that of the first file. The missing file was never opened, and the
    // last stays open until the stream is destroyed.
    EXPECT_EQ(mDrv.closes, 1);
    STREAM_destroy(mHandle);
    EXPECT_EQ(mDrv.closes, 2);
    EXPECT_FALSE(mDrv.handles.back().open);
}

TEST_F(FileStreamTest, CorruptSizeInAFileEndsTheRequest)
{
    Chunks a;
    a.Add(0x1, 64, 1);
    a.Add(0x2, 64, 2);
    u32 bad = 0x01000000;
    // The second chunk starts at 64 and its size field at 68.
    std::memcpy(&a.bytes[68], &bad, 4);
    for (int i = 0; i < 20; ++i) a.Add(0x3, 512, 3);
    a.Add(kEnd, 8, 0);
    Chunks b;
    b.Add(0x4, 64, 4);
    b.Add(kEnd, 8, 0);
    mDrv.files["tst:a"] = a.bytes;
    mDrv.files["tst:b"] = b.bytes;
    ASSERT_NE(Make(6144), nullptr);
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:a", 0, kEnd), 0);
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:b", 0, kEnd), 0);
    std::vector<std::pair<u32, int>> seen = Drain();
    // Two chunks per request: the twenty chunks behind the corrupt header are not delivered.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::pair<u32, int>{1, 1}));
    EXPECT_EQ(seen[1].first, kEnd);  // the corrupt header became the request's end
    EXPECT_EQ(seen[2], (std::pair<u32, int>{4, 4}));
    EXPECT_EQ(seen[3].first, kEnd);
}

TEST_F(FileStreamTest, HeldFirstChunkStopsTheStreamOnceTheRingIsFull)
{
    Chunks a;
    // 60 chunks of 512 bytes are 30720 bytes, five times the ring.
    for (int i = 0; i < 60; ++i) a.Add(0x10, 512, static_cast<u8>(i));
    a.Add(kEnd, 8, 0);
    mDrv.files["tst:a"] = a.bytes;
    ASSERT_NE(Make(6144), nullptr);
    ASSERT_NE(STREAM_queuefile(mHandle, "tst:a", 0, kEnd), 0);
    STREAMCHUNKHDR* held = Next();
    ASSERT_NE(held, nullptr);
    int taken = 1;
    for (;;) {
        STREAMCHUNKHDR* c = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (c = STREAM_get(mHandle)) || S()->state == STREAM_STOPPED; }));
        if (!c) break;
        // The fill is the chunk's index, and with chunk 0 held the count taken is the index of the
        // next one.
        EXPECT_EQ(reinterpret_cast<u8*>(c)[8], taken);
        STREAM_release(mHandle, c);
        ++taken;
    }
    EXPECT_LT(taken, 60);
    EXPECT_FALSE(STREAM_isendofstream(mHandle));
    STREAM_release(mHandle, held);
    std::vector<std::pair<u32, int>> rest = Drain();
    ASSERT_EQ(taken + rest.size(), 61u);
    // The last entry is left out because it is the end chunk, whose fill is not an index.
    for (size_t i = 0; i + 1 < rest.size(); ++i) EXPECT_EQ(rest[i].second, static_cast<int>(taken + i));
    EXPECT_EQ(rest.back().first, kEnd);
}

}  // namespace
