// Handle-form streams over memory requests: sizes, filters, corrupt sizes, full rings, cancels and end of stream.
#include "platform/stream/PlenkStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/stream/PlenkStreamRecords.h"

namespace {

// The requests in these tests read from memory, and the tests never wait: what can be delivered is
// there when the queue or release call returns. A null from STREAM_get therefore means that
// nothing more comes until a chunk is released or a request is queued.
constexpr u32 kEndOfRequest = 0x454E44;  // end-of-request chunk type used by these tests

// A handle points to a tap record, which leads to the stream. The records lie in the fixture's
// block, so this still works after STREAM_destroy.
STREAMSTRUCT* StreamOf(void* h) { return static_cast<TAPSTRUCT*>(h)->stream; }

u32 HeaderType(const STREAMCHUNKHDR* c)
{
    return c->type[0] | c->type[1] << 8 | c->type[2] << 16 | u32(c->type[3]) << 24;
}
// Just 24 bits hold the size; the fourth byte written by Add is left out.
u32 HeaderSize(const STREAMCHUNKHDR* c) { return c->size[0] | c->size[1] << 8 | c->size[2] << 16; }

// Chunked data as a producer writes it: each chunk's payload is filled with
// its index so that the delivered bytes can be checked.
struct MemoryChunks {
    std::vector<u8> bytes;
    // Writes both fields lowest byte first, whatever the host's byte order. The size includes the
    // 8-byte header and must be at least 8.
    void Add(u32 type, u32 size, u8 fill)
    {
        size_t at = bytes.size();
        bytes.resize(at + size, fill);
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<u8>(type >> (8 * i));
        for (int i = 0; i < 4; ++i) bytes[at + 4 + i] = static_cast<u8>(size >> (8 * i));
    }
};

class StreamTest : public ::testing::Test {
protected:
    // A stream with a ring of the given size (besides the overhead).
    void* Make(int ring, int filters = 2, int taps = 1, int requests = 4)
    {
        // Replaces the previous contents, so handles from an earlier Make must not be used any
        // more.
        mBlock.assign(STREAM_overhead(requests, filters, taps) + ring, 0);
        return STREAM_create(requests, filters, taps, mBlock.data(), static_cast<int>(mBlock.size()));
    }
    std::vector<u8> mBlock;
};

TEST_F(StreamTest, CreationChecksRingSizeAndCounts)
{
    // 1168 + 24 + 16 + 428 = 1636 bytes come on top of the ring.
    EXPECT_EQ(STREAM_overhead(4, 2, 1), 4 * 292 + 2 * 12 + 16 + 428);
    // The smallest ring is 6144 bytes, three reads of 2048; one byte less is refused.
    EXPECT_EQ(Make(6143), nullptr);
    void* h = Make(6144);
    ASSERT_NE(h, nullptr);
    STREAMSTRUCT* s = StreamOf(h);
    EXPECT_EQ(s->id, STREAM_ID);
    EXPECT_EQ(s->readblocksize, 2048);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s->actualbufferstart) % 32, 0u);
    // The overhead includes the slack for alignment, so rounding up the start does not eat into
    // the requested ring.
    EXPECT_GE(s->bufferend - s->actualbufferstart, 6144);
    EXPECT_EQ(s->prioritylow, 150);
    EXPECT_EQ(s->priorityhigh, 50);
    ASSERT_NE(h = Make(65536), nullptr);
    EXPECT_EQ(StreamOf(h)->readblocksize, 16384);
    // One byte short of 65536 halves the read size from 16384 to 8192.
    ASSERT_NE(h = Make(65535), nullptr);
    EXPECT_EQ(StreamOf(h)->readblocksize, 8192);

    std::vector<u8> block(100000);
    // The block has room for each of these, even for 257 requests (75512 bytes of overhead), so
    // the refusals come from the counts. The last case asks for three taps with two filters.
    struct { int requests, filters, taps; } bad[] = {{1, 2, 1}, {257, 2, 1}, {4, 0, 1}, {4, 17, 1}, {4, 2, 0}, {4, 2, 3}};
    for (auto b : bad) {
        EXPECT_EQ(STREAM_create(b.requests, b.filters, b.taps, block.data(), 100000), nullptr)
            << b.requests << " " << b.filters << " " << b.taps;
    }
}

TEST_F(StreamTest, FilterRulesAndInvalidHandles)
{
    void* h = Make(8192, 3, 2);
    EXPECT_EQ(STREAM_setfilter(h, 1, 0xFF, 0x4D, 2), 1);
    // Filters are numbered from 1, so with three of them 0 and 4 are out of range.
    EXPECT_EQ(STREAM_setfilter(h, 0, 0, 0, 1), 0);
    EXPECT_EQ(STREAM_setfilter(h, 4, 0, 0, 1), 0);
    EXPECT_EQ(STREAM_setfilter(h, 3, 0xFF, 0, 1), 0);  // the last filter stays the catch-all
    // A negative tap drops the chunks, but its magnitude must still name an existing tap: with two
    // taps -2 is accepted and -3 is not.
    EXPECT_EQ(STREAM_setfilter(h, 3, 0, 0, -2), 1);
    for (int tap : {0, -3, 3}) EXPECT_EQ(STREAM_setfilter(h, 2, 1, 1, tap), 0) << tap;

    EXPECT_EQ(STREAM_get(nullptr), nullptr);
    // An invalid handle does not count as ended, so a loop must also stop on a null chunk, as
    // Drain does.
    EXPECT_FALSE(STREAM_isendofstream(nullptr));
    EXPECT_EQ(STREAM_queuemem(nullptr, mBlock.data(), 8, kEndOfRequest), 0);
    STREAM_destroy(h);
    // Destroying clears the id, and the calls below refuse the handle.
    EXPECT_EQ(StreamOf(h)->id, 0u);
    EXPECT_EQ(STREAM_setfilter(h, 1, 0, 0, 1), 0);
    EXPECT_EQ(STREAM_queuemem(h, mBlock.data(), 8, kEndOfRequest), 0);
}

// Drains tap 1, releasing every chunk; the types seen in order.
std::vector<u32> Drain(void* h, std::vector<u8>* fills = nullptr)
{
    std::vector<u32> types;
    // The limit keeps a faulty stream from looping forever. The loop also ends on a null chunk, so
    // callers check separately that the end was reached.
    for (int guard = 0; guard < 10000 && !STREAM_isendofstream(h); ++guard) {
        STREAMCHUNKHDR* c = STREAM_get(h);
        if (!c) break;
        types.push_back(HeaderType(c));
        EXPECT_EQ(c->tap, 0);
        // A padded end chunk is longer than 8 bytes and would add a padding byte here. The one
        // test that collects fills drops its end chunk.
        if (fills && HeaderSize(c) > 8) fills->push_back(reinterpret_cast<u8*>(c)[8]);
        STREAM_release(h, c);
    }
    return types;
}

TEST_F(StreamTest, FilterDeliversOnlyMatchingChunksAndReclaimsDroppedOnes)
{
    void* h = Make(6144);
    ASSERT_EQ(STREAM_setfilter(h, 1, 0xFF, 0x4D, 1), 1);
    ASSERT_EQ(STREAM_setfilter(h, 2, 0, 0, -2), 1);
    // Far more data than the ring holds, most of it dropped.
    MemoryChunks data;
    std::vector<u8> wanted;
    for (int i = 0; i < 60; ++i) {
        bool keep = i % 3 == 0;
        // The sizes cycle from 200 to 360 bytes, which gives 16808 bytes with the end chunk for a
        // ring of 6144.
        data.Add(keep ? 0x1234004D : 0x4E, 200 + 40 * (i % 5), static_cast<u8>(i));
        if (keep) wanted.push_back(static_cast<u8>(i));
    }
    data.Add(kEndOfRequest, 8, 0);
    // With a length of 0 the stream works out the length itself, up to and including the end
    // chunk; the check on parm below confirms it.
    int id = STREAM_queuemem(h, data.bytes.data(), 0, kEndOfRequest);
    EXPECT_NE(id, 0);
    // The low byte of an id is the index of the request's record.
    EXPECT_EQ(StreamOf(h)->request[id & 0xFF].parm, static_cast<s32>(data.bytes.size()));

    std::vector<u8> fills;
    std::vector<u32> types = Drain(h, &fills);
    EXPECT_EQ(types, std::vector<u32>(wanted.size(), 0x1234004D));
    EXPECT_EQ(fills, wanted);
    EXPECT_TRUE(STREAM_isendofstream(h));
    EXPECT_EQ(StreamOf(h)->bufferusage, 0);
}

TEST_F(StreamTest, CorruptSizeEndsTheRequest)
{
    void* h = Make(6144);
    // The values are one with its low 24 bits zero, zero itself, one smaller than the header, and
    // one far beyond the data. The four rounds share one stream, so each must leave it ready for
    // the next.
    for (u32 bad : {0x01000000u, 0u, 4u, 0x00FFFFFFu}) {
        MemoryChunks data;
        data.Add(0x41, 64, 1);
        data.Add(0x42, 64, 2);
        std::memcpy(&data.bytes[68], &bad, 4);  // the second chunk's size field
        data.Add(0x43, 64, 3);
        data.Add(kEndOfRequest, 8, 0);
        ASSERT_NE(STREAM_queuemem(h, data.bytes.data(), static_cast<int>(data.bytes.size()), kEndOfRequest), 0);
        STREAMCHUNKHDR* first = STREAM_get(h);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(HeaderType(first), 0x41u);
        STREAMCHUNKHDR* end = STREAM_get(h);
        // The corrupt chunk is delivered as the end of the request, and the intact chunk behind it
        // is not delivered.
        ASSERT_NE(end, nullptr) << bad;
        EXPECT_EQ(HeaderType(end), kEndOfRequest) << bad;
        // The end chunk is padded so that the next request starts aligned.
        EXPECT_EQ((reinterpret_cast<uintptr_t>(end) + HeaderSize(end)) % 32, 0u);
        EXPECT_EQ(STREAM_get(h), nullptr);
        STREAM_release(h, first);
        STREAM_release(h, end);
        EXPECT_TRUE(STREAM_isendofstream(h)) << bad;
    }
}

TEST_F(StreamTest, HeldFirstChunkStopsTheStreamUntilReleased)
{
    void* h = Make(6144);
    MemoryChunks data;
    // 40 chunks of 512 bytes are 20480 bytes, more than three times the ring.
    for (int i = 0; i < 40; ++i) data.Add(0x10 + i, 512, static_cast<u8>(i));
    data.Add(kEndOfRequest, 8, 0);
    ASSERT_NE(STREAM_queuemem(h, data.bytes.data(), 0, kEndOfRequest), 0);
    STREAMCHUNKHDR* held = STREAM_get(h);
    ASSERT_NE(held, nullptr);
    int taken = 1;
    // The first chunk is the oldest in the ring, so while it is held these releases make no room
    // and the loop runs dry.
    while (STREAMCHUNKHDR* c = STREAM_get(h)) {
        STREAM_release(h, c);
        ++taken;
    }
    EXPECT_LT(taken, 40);
    EXPECT_EQ(StreamOf(h)->state, STREAM_STOPPED);
    EXPECT_FALSE(STREAM_isendofstream(h));
    STREAM_release(h, held);
    std::vector<u32> rest = Drain(h);
    // 40 data chunks and the end chunk.
    EXPECT_EQ(taken + static_cast<int>(rest.size()), 41);
    EXPECT_EQ(rest.back(), kEndOfRequest);
    EXPECT_TRUE(STREAM_isendofstream(h));
    EXPECT_EQ(StreamOf(h)->bufferusage, 0);
}

TEST_F(StreamTest, CancelWithdrawsOnlyUntakenChunks)
{
    // Both requests (1544 and 136 bytes) fit in the ring together, so the second is already loaded
    // when the first is cancelled.
    void* h = Make(8192);
    MemoryChunks a, b;
    for (int i = 0; i < 6; ++i) a.Add(0xA0 + i, 256, static_cast<u8>(i));
    a.Add(kEndOfRequest, 8, 0);
    b.Add(0xB0, 128, 9);
    b.Add(kEndOfRequest, 8, 0);
    int ida = STREAM_queuemem(h, a.bytes.data(), 0, kEndOfRequest);
    int idb = STREAM_queuemem(h, b.bytes.data(), 0, kEndOfRequest);
    ASSERT_NE(ida, 0);
    ASSERT_NE(idb, 0);
    EXPECT_EQ(static_cast<u32>(idb) >> 8, (static_cast<u32>(ida) >> 8) + 1);
    STREAMCHUNKHDR* c1 = STREAM_get(h);
    STREAMCHUNKHDR* c2 = STREAM_get(h);
    ASSERT_TRUE(c1 && c2);
    STREAMSTRUCT* s = StreamOf(h);
    STREAM_cancelrequest(h, ida);
    // The last 32 bytes are the second request's end chunk, padded from 8 so that its data ends at
    // 160, a multiple of 32.
    EXPECT_EQ(s->bufferusage, 512 + 128 + 32);  // the two taken chunks and all of the second request
    STREAMCHUNKHDR* next = STREAM_get(h);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(HeaderType(next), 0xB0u);
    // Released before the two older chunks, so its space can be reclaimed only after theirs.
    STREAM_release(h, next);
    STREAM_release(h, c1);
    STREAM_release(h, c2);
    STREAM_release(h, c2);  // a second release is ignored
    EXPECT_EQ(Drain(h), std::vector<u32>{kEndOfRequest});
    EXPECT_TRUE(STREAM_isendofstream(h));
    EXPECT_EQ(s->bufferusage, 0);
    STREAM_cancelrequest(h, ida);  // a stale id is ignored
}

TEST_F(StreamTest, EndOfStreamWaitsForQueuedRequests)
{
    void* h = Make(6144);
    MemoryChunks a, b;
    // These 15360 bytes overfill the ring, which keeps the second request pending behind them.
    for (int i = 0; i < 30; ++i) a.Add(0x20, 512, static_cast<u8>(i));
    a.Add(kEndOfRequest, 8, 0);
    b.Add(0x30, 64, 0);
    b.Add(kEndOfRequest, 8, 0);
    ASSERT_NE(STREAM_queuemem(h, a.bytes.data(), 0, kEndOfRequest), 0);
    int idb = STREAM_queuemem(h, b.bytes.data(), 0, kEndOfRequest);
    EXPECT_EQ(StreamOf(h)->request[idb & 0xFF].state, REQUESTSTATE_PENDING);
    EXPECT_FALSE(STREAM_isendofstream(h));
    std::vector<u32> types = Drain(h);
    // 30 data chunks and an end chunk come first, so index 31 is the first chunk of the second
    // request.
    ASSERT_EQ(types.size(), 33u);
    EXPECT_EQ(types[31], 0x30u);
    EXPECT_TRUE(STREAM_isendofstream(h));

    // A pending request is simply freed; killing leaves an idle, empty ring.
    ASSERT_NE(STREAM_queuemem(h, a.bytes.data(), 0, kEndOfRequest), 0);
    int pending = STREAM_queuemem(h, b.bytes.data(), 0, kEndOfRequest);
    STREAM_cancelrequest(h, pending);
    // Nothing of a pending request is in the ring yet, so its record is free at once.
    EXPECT_EQ(StreamOf(h)->request[pending & 0xFF].state, REQUESTSTATE_FREE);
    STREAM_kill(h);
    EXPECT_EQ(StreamOf(h)->state, STREAM_IDLE);
    EXPECT_EQ(STREAM_get(h), nullptr);
    EXPECT_TRUE(STREAM_isendofstream(h));
    EXPECT_EQ(Drain(h).size(), 0u);
    // The killed stream accepts new work, and nothing left over from the killed request turns up
    // in front of it.
    ASSERT_NE(STREAM_queuemem(h, b.bytes.data(), 0, kEndOfRequest), 0);
    EXPECT_EQ(Drain(h), (std::vector<u32>{0x30, kEndOfRequest}));
}

}  // namespace
