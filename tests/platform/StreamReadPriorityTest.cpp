// Both stream engines queue the first read of a request at the stream's high
// priority and every read that continues it one step more urgent, so a
// stream already under way keeps ahead of newly started ones.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FileTestDevice.h"
#include "platform/PlenkThread.h"
#include "platform/stream/PlenkFileStream.h"
#include "platform/stream/PlenkFileStreamRecords.h"
#include "platform/stream/PlenkStream.h"
#include "platform/stream/PlenkStreamRecords.h"

namespace {

constexpr u32 kRecord = 0x4D;
constexpr u32 kEnd = 0x454E44;
constexpr int kRing = 65536;  // reads of 16 KB; the whole file fits, so no read waits for room

// Spins until done() holds, yielding to the file system's workers.
template <class Done>
bool WaitFor(Done done)
{
    for (int i = 0; i < 20000 && !done(); ++i) THREAD_yield(1);
    return done();
}

void AddRecord(std::vector<u8>& bytes, u32 type, u32 size)
{
    const size_t at = bytes.size();
    bytes.resize(at + size, 0);
    std::memcpy(&bytes[at], &type, 4);
    std::memcpy(&bytes[at + 4], &size, 4);
}

// The handle form, delivering records to tap 1 until the end of the stream.
void ReadWithHandleStream(std::vector<u8>& block, const char* name)
{
    block.assign(STREAM_overhead(4, 2, 1) + kRing, 0);
    void* h = STREAM_create(4, 2, 1, block.data(), static_cast<int>(block.size()));
    ASSERT_NE(h, nullptr);
    STREAM_setfilter(h, 1, 0xFF, kRecord, 1);
    STREAM_setfilter(h, 2, 0, 0, -2);
    ASSERT_NE(STREAM_queuefile(h, name, 0, kEnd), 0);
    EXPECT_TRUE(WaitFor([&] {
        if (STREAMCHUNKHDR* c = STREAM_get(h)) STREAM_release(h, c);
        return STREAM_isendofstream(h);
    }));
    STREAM_destroy(h);
}

// The class form with its default parser, until it is idle with nothing left.
void ReadWithClassStream(std::vector<u8>& block, const char* name)
{
    block.assign(440 + 4 * 304 + 12 + 16 + 40 * 24 + 31 + kRing, 0);
    PlenkFile::Stream* s =
        PlenkFile::Stream::Create(4, 1, 1, 40, block.data(), static_cast<int>(block.size()), nullptr, nullptr);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->QueueFile(name, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(WaitFor([&] {
        if (PlenkFile::ChunkInfo* c = s->GetChunk()) s->ReleaseChunk(c);
        return s->GetState() == PlenkFile::STATE_IDLE && s->Gettable() == 0;
    }));
    s->Destroy();
}

using StreamReadPriority = FileSysFixture;

TEST_F(StreamReadPriority, ContinuingReadsAreQueuedOneAboveTheHighPriority)
{
    std::vector<u8> file;
    for (int i = 0; i < 40; ++i) AddRecord(file, kRecord, 1000);
    AddRecord(file, kEnd, 8);  // 40,008 bytes: three reads of 16 KB
    mDrv.files["tst:big"] = file;
    struct Engine {
        const char* name;
        void (*read)(std::vector<u8>&, const char*);
    } engines[] = {{"handle form", ReadWithHandleStream}, {"class form", ReadWithClassStream}};
    for (const Engine& e : engines) {
        SCOPED_TRACE(e.name);
        mDrv.reads.clear();
        mDrv.readPriorities.clear();
        std::vector<u8> block;
        e.read(block, "tst:big");
        EXPECT_EQ(mDrv.reads, (std::vector<int>{16384, 16384, 16384}));
        EXPECT_EQ(mDrv.readPriorities, (std::vector<int>{50, 49, 49}));
    }
}

}  // namespace
