// Class-form streams over a real file system: default and custom parsers, filters, full rings, cancels and teardown.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FileTestDevice.h"
#include "platform/PlenkThread.h"
#include "platform/stream/PlenkFileStream.h"
#include "platform/stream/PlenkFileStreamRecords.h"

namespace {

using PlenkFile::ChunkInfo;
using PlenkFile::Stream;

// Waits (yielding to the file system's worker) until done() holds.
template <class Done>
bool WaitFor(Done done)
{
    // The bound makes a stuck stream fail the test instead of hanging it. Polling ends at the
    // first true result, so a done() that takes a chunk cannot take a second one and lose the
    // first. The check after the loop catches a change made during the last yield.
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        THREAD_yield(1);
    }
    return done();
}

std::vector<unsigned char> Pattern(size_t size, unsigned seed)
{
    std::vector<unsigned char> data(size);
    // Without the i >> 8 term the pattern would repeat every 256 bytes and the 2048-byte blocks
    // would be identical. With it, byte 2048 differs from byte 0 by 8, so a block delivered out of
    // order is noticed.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 13 + seed + (i >> 8));
    return data;
}

size_t Overhead(int requests, int filters, int taps, int chunks)
{
    // Bytes the stream needs besides the ring: a fixed part, the record tables, and 31 bytes of
    // slack so that the ring's start can be rounded up to a multiple of 32. For 4 requests, 1
    // filter, 1 tap and 40 chunks this is 440 + 1216 + 12 + 16 + 960 + 31 = 2675.
    return 440 + requests * 304 + filters * 12 + taps * 16 + chunks * 24 + 31;
}

// Records: a 4-byte little-endian kind, a 4-byte total size, payload.
struct Records {
    std::vector<unsigned char> bytes;
    // The size includes the 8-byte header, so it must be at least 8; a record of exactly 8 has no
    // payload.
    void Add(u32 kind, u32 size, unsigned char fill)
    {
        size_t at = bytes.size();
        bytes.resize(at + size, fill);
        std::memcpy(&bytes[at], &kind, 4);
        std::memcpy(&bytes[at + 4], &size, 4);
    }
};

// Cuts one record once its header and whole size are in; the filter
// decides. A non-null context marks a careless parser that trusts the size
// field even past the bytes available.
PlenkFile::ParseReturnValue RecordParser(void* data, unsigned int avail, int, void* careless,
                                         PlenkFile::StreamFilterFunc filter, void* filtercontext, unsigned int* out)
{
    // Both header fields must be in before the size can be read. On this return, as on the other
    // requests for more data, *out is left unset.
    if (avail < 8) return PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED;
    u32 size;
    std::memcpy(&size, static_cast<u8*>(data) + 4, 4);
    if (size > avail && !careless) return PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED;
    if (filter && !filter(data, size, filtercontext)) return PlenkFile::PARSE_RETURN_MORE_DATA_NEEDED;
    *out = size;
    u32 kind;
    std::memcpy(&kind, data, 4);
    // The end record is itself a chunk: this return value delivers it and also closes the request.
    return kind == 0xE ? PlenkFile::PARSE_RETURN_CHUNK_END_REQ : PlenkFile::PARSE_RETURN_CHUNK;
}

// The context points to a kind owned by the test, which must outlive the stream's last use of the
// filter.
int KindIs(const void* data, unsigned int, void* context)
{
    u32 kind;
    std::memcpy(&kind, data, 4);
    return kind == *static_cast<u32*>(context);
}
int Any(const void*, unsigned int, void*) { return 1; }

class ClassStreamTest : public FileSysFixture {
protected:
    Stream* Make(size_t ring, int chunks = 40, int filters = 1, int taps = 1, PlenkFile::StreamParseFunc parse = nullptr)
    {
        // Refills the one shared block, so a stream made earlier in it no longer exists after this
        // call, even when creation fails.
        mBlock.assign(Overhead(4, filters, taps, chunks) + ring, 0);
        return Stream::Create(4, filters, taps, chunks, mBlock.data(), static_cast<int>(mBlock.size()), parse, nullptr);
    }
    void TearDown() override
    {
        // The stream goes before the file system it reads from. Tests that have already destroyed
        // or overwritten their stream set mStream to null to skip this.
        if (mStream) mStream->Destroy();
        FileSysFixture::TearDown();
    }

    // Takes the tap's next chunk, waiting for the stream to deliver it; null
    // once the stream is idle with nothing left for the tap.
    static ChunkInfo* Next(Stream* t)
    {
        ChunkInfo* c = nullptr;
        // GetChunk is tried before the idle check. If the last chunk arrives between the two
        // calls, Gettable is not zero and the loop goes round again instead of reporting the end.
        // A timeout also returns null.
        WaitFor([&] { return (c = t->GetChunk()) != nullptr || (t->GetState() == PlenkFile::STATE_IDLE && t->Gettable() == 0); });
        return c;
    }

    std::vector<u8> mBlock;
    Stream* mStream = nullptr;
};

TEST_F(ClassStreamTest, CreationLaysOutTheBlock)
{
    mStream = Make(65536);
    ASSERT_NE(mStream, nullptr);
    PlenkFile::STREAMSTRUCT* s = mStream->stream;
    EXPECT_EQ(s->id, 0x4D525453u);
    EXPECT_EQ(s->readblocksize, 16384);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s->actualbufferstart) % 32, 0u);
    EXPECT_EQ(s->bufferend, mBlock.data() + mBlock.size());
    EXPECT_EQ(s->parsefunc, &PlenkFile::stream_default_parser);
    // Taps are numbered from 1, and the handle of tap 1 is the stream itself.
    EXPECT_EQ(mStream->TapHandle(1), mStream);
    EXPECT_EQ(mStream->TapHandle(2), nullptr);
    EXPECT_EQ(mStream->GetState(), PlenkFile::STATE_IDLE);
    // The smaller size lets the vector keep its storage, so the new stream is laid out at the same
    // address. The next check relies on this when it reads the new stream through the old mStream.
    EXPECT_NE(Make(6144), nullptr);
    EXPECT_EQ(mStream->stream->readblocksize, 2048);
    // Blocks that cannot hold the records and one read are refused.
    EXPECT_EQ(Make(100), nullptr);
    std::vector<u8> block(100000);
    // This block is big enough for both calls, even with 257 request records of 304 bytes (78128),
    // so it is the counts that are refused: too many requests, then no taps.
    EXPECT_EQ(Stream::Create(257, 1, 1, 8, block.data(), 100000, nullptr, nullptr), nullptr);
    EXPECT_EQ(Stream::Create(4, 1, 0, 8, block.data(), 100000, nullptr, nullptr), nullptr);
    // The failed Make(100) has zeroed the block, so there is no stream left for TearDown to
    // destroy.
    mStream = nullptr;
}

TEST_F(ClassStreamTest, DefaultParserCutsAFileIntoBlocks)
{
    mDrv.files["tst:five"] = Pattern(5000, 1);
    mDrv.files["tst:six"] = Pattern(6144, 2);
    mStream = Make(8192);
    ASSERT_NE(mStream, nullptr);
    int a = mStream->QueueFile("tst:five", 0, nullptr, nullptr);
    int b = mStream->QueueFile("tst:six", 1000, nullptr, nullptr);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // The bits above the low byte of an id form a sequence number that goes up by one with each
    // queued request.
    EXPECT_EQ(static_cast<u32>(b) >> 8, (static_cast<u32>(a) >> 8) + 1);
    EXPECT_NE(mStream->GetState(), PlenkFile::STATE_IDLE);

    std::vector<unsigned> sizes;
    std::vector<unsigned char> got;
    while (ChunkInfo* c = Next(mStream)) {
        if (c->reqId == a) {
            sizes.push_back(c->size);
            got.insert(got.end(), static_cast<u8*>(c->pData), static_cast<u8*>(c->pData) + c->size);
            if (sizes.size() == 3) {
                // The last chunk ended the request.
                EXPECT_EQ(mStream->GetRequestState(a), PlenkFile::REQUESTSTATE_COMPLETED);
                EXPECT_EQ(mStream->Gettable(a), 0);
            }
        } else {
            EXPECT_EQ(c->reqId, b);
            // The size is that of the whole file, not the 5144 bytes left after the start offset
            // of 1000.
            EXPECT_EQ(mStream->GetFileSize(), 6144);
            got.insert(got.end(), static_cast<u8*>(c->pData), static_cast<u8*>(c->pData) + c->size);
        }
        // This also holds for the first chunk of the second file, although the 904-byte chunk
        // before it does not end on a multiple of 32.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(c->pData) % 32, 0u);
        mStream->ReleaseChunk(c);
    }
    // 5000 bytes make two full blocks of 2048 and a rest of 904, which is delivered short and not
    // padded.
    EXPECT_EQ(sizes, (std::vector<unsigned>{2048, 2048, 904}));
    std::vector<unsigned char> want = mDrv.files["tst:five"];
    want.insert(want.end(), mDrv.files["tst:six"].begin() + 1000, mDrv.files["tst:six"].end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(mStream->GetState(), PlenkFile::STATE_IDLE);
    EXPECT_EQ(mStream->stream->bufferusage, 0);
    // The second file replaced the first: one close between the opens.
    EXPECT_EQ(mDrv.opens, (std::vector<std::string>{"tst:five", "tst:six"}));
    EXPECT_EQ(mDrv.closes, 1);
    mStream->Destroy();
    // The last file stays open while the stream is idle and is closed by Destroy.
    EXPECT_EQ(mDrv.closes, 2);
    EXPECT_EQ(mStream->QueueFile("tst:five", 0, nullptr, nullptr), 0);  // destroyed
    mStream = nullptr;
}

TEST_F(ClassStreamTest, FiltersRouteChunksToTapsOrDropThem)
{
    Records data;
    // Sizes run from 100 to 999 bytes; record 25, for example, gets 100 + 925 % 900 = 125. The
    // fill byte is the record's index, which later identifies it in the delivered data.
    for (int i = 0; i < 120; ++i) data.Add(i % 3 == 0 ? 0xA : (i % 3 == 1 ? 0xB : 0xC), 100 + (i * 37) % 900, static_cast<u8>(i));
    data.Add(0xE, 8, 0);
    data.Add(0xA, 64, 200);  // after the end: never delivered
    mDrv.files["tst:rec"] = data.bytes;
    // The records come to over 64000 bytes, more than five times the ring, so the test also needs
    // the space of dropped chunks to be reclaimed.
    mStream = Make(12288, 40, 3, 2, RecordParser);
    ASSERT_NE(mStream, nullptr);
    u32 kindA = 0xA, kindB = 0xB;
    // Filters are tried in order of their number and the first match decides. Kind B goes to tap
    // 2, kind A is dropped by the negative tap, and the rest reaches tap 1. The last filter would
    // accept kind A too, so the order matters.
    mStream->SetFilter(1, 2, KindIs, &kindB);
    mStream->SetFilter(2, -1, KindIs, &kindA);
    mStream->SetFilter(3, 1, Any, nullptr);
    Stream* tap2 = mStream->TapHandle(2);
    ASSERT_NE(tap2, nullptr);
    int id = mStream->QueueFile("tst:rec", 0, nullptr, nullptr);
    ASSERT_NE(id, 0);

    std::vector<int> fills1, fills2;
    for (;;) {
        ChunkInfo* c = nullptr;
        Stream* from = nullptr;
        // Both taps are polled in every pass, because a chunk left untaken on either one keeps its
        // ring space and would stall the other.
        WaitFor([&] {
            if ((c = tap2->GetChunk())) from = tap2;
            else if ((c = mStream->GetChunk())) from = mStream;
            return c || (mStream->GetState() == PlenkFile::STATE_IDLE && mStream->Gettable() == 0 && tap2->Gettable() == 0);
        });
        if (!c) break;
        // The end record has no payload, so there is no byte 8 to read and -1 stands for it.
        u32 kind;
        std::memcpy(&kind, c->pData, 4);
        (from == tap2 ? fills2 : fills1).push_back(kind == 0xE ? -1 : static_cast<u8*>(c->pData)[8]);
        from->ReleaseChunk(c);
    }
    std::vector<int> want1, want2;
    for (int i = 0; i < 120; ++i) {
        if (i % 3 == 1) want2.push_back(i);
        if (i % 3 == 2) want1.push_back(i);
    }
    // The end record is kind 0xE, which the first two filters reject, so the third sends it to tap
    // 1.
    want1.push_back(-1);
    EXPECT_EQ(fills1, want1);
    EXPECT_EQ(fills2, want2);
    EXPECT_EQ(mStream->GetRequestState(id), PlenkFile::REQUESTSTATE_COMPLETED);
}

TEST_F(ClassStreamTest, SizesTheDataCannotBackEndTheRequest)
{
    // A zero size; a size past the data, from a parser that trusts it; a
    // size beyond what the ring can ever hold.
    struct Case {
        u32 size;
        bool careless;
    } cases[] = {{0, false}, {0x01000000, true}, {20000, false}};
    for (const Case& k : cases) {
        Records bad, good;
        bad.Add(0x1, 64, 1);
        bad.Add(0x2, 64, 2);
        // The first record takes 64 bytes and the size field lies 4 bytes into the second, hence
        // 68.
        std::memcpy(&bad.bytes[68], &k.size, 4);
        // These 19200 bytes are more than the ring holds, so with a size of 20000 the ring fills
        // up while the parser is still asking for more data.
        for (int i = 0; i < 300; ++i) bad.Add(0x3, 64, 3);
        bad.Add(0xE, 8, 0);
        good.Add(0x4, 64, 4);
        good.Add(0xE, 8, 0);
        mDrv.files["tst:bad"] = bad.bytes;
        mDrv.files["tst:good"] = good.bytes;
        mStream = Make(8192, 40, 1, 1, RecordParser);
        // The parser just tests the context for null, so the block's address serves as an
        // arbitrary non-null value. The good request passes no parser and falls back to the one
        // given at creation.
        int idbad = mStream->QueueFile("tst:bad", 0, RecordParser, k.careless ? mBlock.data() : nullptr);
        int idgood = mStream->QueueFile("tst:good", 0, nullptr, nullptr);
        std::vector<std::pair<int, int>> seen;
        while (ChunkInfo* c = Next(mStream)) {
            seen.push_back({c->reqId, static_cast<u8*>(c->pData)[0]});
            mStream->ReleaseChunk(c);
        }
        // The bad request yields its first record and nothing after it, not even an end chunk, and
        // the next request then runs normally.
        EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{idbad, 1}, {idgood, 4}, {idgood, 0xE}})) << k.size;
        // Destroyed in each round, before Make overwrites the block.
        mStream->Destroy();
    }
    mStream = nullptr;
}

TEST_F(ClassStreamTest, HeldFirstChunkStopsTheStreamOnceTheRingIsFull)
{
    mDrv.files["tst:big"] = Pattern(64 * 2048, 3);
    // Four 2048-byte blocks fill 8192 bytes, so the ring runs out long before the 40 chunk records
    // do.
    mStream = Make(8192, 40);
    int id = mStream->QueueFile("tst:big", 0, nullptr, nullptr);
    // Space is reclaimed from the oldest chunk onwards, so while this one is held, releasing later
    // ones frees no room.
    ChunkInfo* held = Next(mStream);
    ASSERT_NE(held, nullptr);
    int taken = 1;
    for (;;) {
        ChunkInfo* c = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (c = mStream->GetChunk()) || mStream->GetState() == PlenkFile::STATE_STOPPED; }));
        if (!c) break;
        mStream->ReleaseChunk(c);
        // A second release is ignored. The held chunk ahead of this one keeps
        // its record from being reclaimed and reused, so the pointer still
        // names this chunk.
        mStream->ReleaseChunk(c);
        ++taken;
    }
    EXPECT_LT(taken, 64);
    EXPECT_EQ(mStream->GetRequestState(id), PlenkFile::REQUESTSTATE_EXECUTING);
    // The release restarts the stream and returns the held chunk's record for
    // reuse: the pointer is stale from here on.
    mStream->ReleaseChunk(held);
    while (ChunkInfo* c = Next(mStream)) {
        // The count of chunks taken so far is also the index of the next block, so a lost,
        // repeated or overwritten block fails here.
        EXPECT_EQ(std::memcmp(c->pData, &mDrv.files["tst:big"][taken * 2048], 2048), 0) << taken;
        mStream->ReleaseChunk(c);
        ++taken;
    }
    EXPECT_EQ(taken, 64);
    EXPECT_EQ(mStream->stream->bufferusage, 0);
}

TEST_F(ClassStreamTest, RunningOutOfChunkRecordsStopsUntilARelease)
{
    mDrv.files["tst:big"] = Pattern(20 * 2048, 4);
    // The file's 40960 bytes fit in the ring, so the three chunk records are what runs out.
    mStream = Make(65536, 3);
    mStream->QueueFile("tst:big", 0, nullptr, nullptr);
    ASSERT_TRUE(WaitFor([&] { return mStream->GetState() == PlenkFile::STATE_STOPPED; }));
    // Gettable counts the bytes of chunks already cut, not of data that was read but has no record
    // yet.
    EXPECT_EQ(mStream->Gettable(), 3 * 2048);
    int taken = 0;
    while (ChunkInfo* c = Next(mStream)) {
        EXPECT_EQ(std::memcmp(c->pData, &mDrv.files["tst:big"][taken * 2048], 2048), 0) << taken;
        mStream->ReleaseChunk(c);
        ++taken;
    }
    EXPECT_EQ(taken, 20);
}

TEST_F(ClassStreamTest, CancelWithdrawsOnlyUntakenChunks)
{
    mDrv.files["tst:a"] = Pattern(6 * 2048, 5);
    mDrv.files["tst:b"] = Pattern(2048, 6);
    mStream = Make(65536);
    int a = mStream->QueueFile("tst:a", 0, nullptr, nullptr);
    int b = mStream->QueueFile("tst:b", 0, nullptr, nullptr);
    // Once the request is completed its six blocks have been cut, which makes the byte counts
    // below exact.
    ASSERT_TRUE(WaitFor([&] { return mStream->GetRequestState(a) == PlenkFile::REQUESTSTATE_COMPLETED; }));
    ChunkInfo* c1 = mStream->GetChunk();
    ChunkInfo* c2 = mStream->GetChunk();
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(mStream->Gettable(a), 4 * 2048);
    // A completed request can still be cancelled, since it has chunks waiting in the ring.
    mStream->CancelRequest(a);
    EXPECT_EQ(mStream->GetRequestState(a), PlenkFile::REQUESTSTATE_CANCELED);
    EXPECT_EQ(mStream->Gettable(a), 0);
    ChunkInfo* next = Next(mStream);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->reqId, b);
    EXPECT_EQ(std::memcmp(c2->pData, &mDrv.files["tst:a"][2048], 2048), 0);  // taken chunks stay intact
    mStream->ReleaseChunk(next);
    // The taken chunks are released after a later one and after their request was cancelled, and
    // their space must still come back.
    mStream->ReleaseChunk(c1);
    mStream->ReleaseChunk(c2);
    EXPECT_EQ(Next(mStream), nullptr);
    EXPECT_EQ(mStream->stream->bufferusage, 0);
    mStream->CancelRequest(a);  // stale: ignored
}

TEST_F(ClassStreamTest, MissingFileIsSkippedAndKillEmptiesTheStream)
{
    mDrv.files["tst:a"] = Pattern(4096, 7);
    mStream = Make(8192);
    int gone = mStream->QueueFile("tst:none", 0, nullptr, nullptr);
    int a = mStream->QueueFile("tst:a", 0, nullptr, nullptr);
    ChunkInfo* c = Next(mStream);
    ASSERT_NE(c, nullptr);
    // The missing file yields no chunk of its own: the first one delivered already belongs to the
    // second request.
    EXPECT_EQ(c->reqId, a);
    EXPECT_EQ(mStream->GetRequestState(gone), 0);
    // The chunk c is still held and is not released afterwards; it must not be used once the
    // stream has been emptied.
    mStream->Kill();
    // The kill may have to wait for a read in progress, so the idle state is polled for.
    ASSERT_TRUE(WaitFor([&] { return mStream->GetState() == PlenkFile::STATE_IDLE; }));
    EXPECT_EQ(mStream->GetChunk(), nullptr);
    EXPECT_EQ(mStream->Gettable(), 0);
    // The stream takes new work after a kill.
    a = mStream->QueueFile("tst:a", 2048, nullptr, nullptr);
    c = Next(mStream);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->reqId, a);
    EXPECT_EQ(std::memcmp(c->pData, &mDrv.files["tst:a"][2048], 2048), 0);
    mStream->ReleaseChunk(c);
    EXPECT_EQ(Next(mStream), nullptr);
}

}  // namespace
