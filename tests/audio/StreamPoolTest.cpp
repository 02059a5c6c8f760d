// The stream proxy over the platform's chunk streams, and stream pools.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/core/System.h"
#include "audio/stream/FileSysStream.h"
#include "audio/stream/StreamPool.h"
#include "platform/FileTestDevice.h"

using namespace qv::audio::core;
using qv::core::filesys::MainStream;
using qv::core::filesys::Stream;

namespace {

constexpr int kStreamBytes = 16384;

class StreamProxy : public FileSysFixture {};

TEST_F(StreamProxy, CreationRefusesNoTapsWithoutTouchingThePlatform)
{
    std::vector<uint8_t> block(kStreamBytes, 0x5A);
    EXPECT_EQ(Stream::CreateEx(3, 1, 0, block.data(), kStreamBytes, 0, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(kStreamBytes, 0x5A), block);
    // A buffer too small for the platform gives nothing either.
    EXPECT_EQ(Stream::CreateEx(3, 1, 1, block.data(), 512, 0, nullptr, nullptr, 0), nullptr);
}

TEST_F(StreamProxy, TapsAreCountedAndDestroyedWithTheirMainStream)
{
    std::vector<uint8_t> block(kStreamBytes);
    MainStream* main = Stream::CreateEx(3, 2, 3, block.data(), kStreamBytes, 0, nullptr, nullptr, 0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mpStreamTaps[0], main);
    EXPECT_EQ(main->mTapNum, 1);
    Stream* tap2 = main->CreateTap();
    ASSERT_NE(tap2, nullptr);
    Stream* tap3 = tap2->CreateTap();  // a tap asks its main stream
    ASSERT_NE(tap3, nullptr);
    EXPECT_EQ(tap3->mTapNum, 3);
    EXPECT_EQ(tap3->mpParent, main);
    EXPECT_EQ(main->CreateTap(), nullptr);  // three taps at most, the main stream included
    EXPECT_EQ(main->mNumTaps, 3);

    tap2->SetFilter(nullptr, nullptr);
    tap3->SetFilter(nullptr, nullptr);
    EXPECT_EQ(main->mNumFilters, 2);
    main->SetFilter(nullptr, nullptr);
    EXPECT_EQ(main->mNumFilters, 2);  // two filters at most

    // A tap destroyed by itself leaves the stream working for the others.
    tap2->Destroy();
    EXPECT_EQ(main->mpStreamTaps[1], nullptr);
    EXPECT_EQ(main->GetState(), 0);
    EXPECT_EQ(tap3->GetState(), 0);
    main->Destroy();  // takes tap 3 with it

    // A main stream alone.
    Stream* single = Stream::Create(3, block.data(), kStreamBytes, 0, nullptr, nullptr, 0);
    ASSERT_NE(single, nullptr);
    single->Destroy();
}

// The platform reads signed 32-bit offsets: one past 2 GiB - 1 is refused,
// not read from its low bits (4 GiB + 16 would stream the bytes at 16).
TEST_F(StreamProxy, OffsetsBeyondThePlatformsReachAreRefused)
{
    mDrv.AddFile("tst:music.bin", 4096);
    std::vector<uint8_t> block(kStreamBytes);
    Stream* s = Stream::Create(3, block.data(), kStreamBytes, 0, nullptr, nullptr, 0);
    ASSERT_NE(s, nullptr);
    for (const int64_t offset : {(int64_t(1) << 32) + 16, int64_t(1) << 31, int64_t(-1)})
        EXPECT_EQ(s->QueueFile("tst:music.bin", offset, nullptr, nullptr), 0) << offset;
    EXPECT_EQ(s->GetState(), 0);

    const int id = s->QueueFile("tst:music.bin", 16, nullptr, nullptr);
    ASSERT_NE(id, 0);
    Stream::ChunkInfo* c = nullptr;
    for (int i = 0; i < 20000 && !(c = s->GetChunk()); ++i) THREAD_yield(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->reqId, id);
    const uint8_t* data = static_cast<const uint8_t*>(c->pData);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(data[i], uint8_t((16 + i) * 7 + 3)) << i;
    s->ReleaseChunk(c);
    s->Kill();
    s->Destroy();
}

struct Lost {
    std::vector<void*> contexts;
    StreamPool* pool = nullptr;
    StreamDesc** heldBy = nullptr;  // what the owner gives back when told
    bool stillOwnedWhenTold = false;
};
Lost gLost;

void OnLost(void* context)
{
    gLost.contexts.push_back(context);
    if (gLost.heldBy && *gLost.heldBy) {
        gLost.stillOwnedWhenTold = (*gLost.heldBy)->pStreamLostContext == context;
        gLost.pool->ReleaseStream(*gLost.heldBy);
        *gLost.heldBy = nullptr;
    }
}

// A file system with an in-memory device and an audio system on it.
struct StreamPools : FileSysFixture {
    void SetUp() override
    {
        FileSysFixture::SetUp();
        AXHostReset();
        AXInit();
        system = System::CreateInstance(&allocator, 65536);
        ASSERT_NE(system, nullptr);
        gLost = Lost();
    }
    void TearDown() override
    {
        System::DestroyInstance();
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks left";
        AXHostReset();
        FileSysFixture::TearDown();
    }
    StreamPool* Make(uint32_t streams)
    {
        StreamPool* p = StreamPool::CreateInstance(MakeGuid4("StrP"), streams, kStreamBytes, 2, system, &allocator, 0);
        EXPECT_NE(p, nullptr);
        gLost.pool = p;
        return p;
    }
    // Runs the pool's release to its end on the audio side.
    void Drain() { system->ExecuteCommands(); }
    static uint32_t MakeGuid4(const char* s) { return uint32_t(s[0]) << 24 | s[1] << 16 | s[2] << 8 | s[3]; }

    AudioTestAllocator allocator;
    System* system = nullptr;
};

TEST_F(StreamPools, AContextSharesItsStreamUntilEveryReferenceIsBack)
{
    StreamPool* pool = Make(2);
    EXPECT_EQ(StreamPool::GetInstance(MakeGuid4("StrP")), pool);
    EXPECT_EQ(StreamPool::GetInstance(MakeGuid4("none")), nullptr);
    int owner;
    StreamDesc* a = pool->AcquireStream(10, OnLost, &owner);
    StreamDesc* b = pool->AcquireStream(10, OnLost, &owner);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->refCount, 2);
    pool->ReleaseStream(a);
    EXPECT_EQ(a->allocated, 1);
    pool->ReleaseStream(b);
    EXPECT_EQ(a->allocated, 0);
    // Null contexts never share.
    StreamDesc* c = pool->AcquireStream(10, nullptr, nullptr);
    StreamDesc* d = pool->AcquireStream(10, nullptr, nullptr);
    EXPECT_NE(c, d);
    pool->Release();
    Drain();
}

TEST_F(StreamPools, AStrongerRequestTakesTheOldestWeakestStream)
{
    StreamPool* pool = Make(2);
    int first, second, thief;
    system->mSystemTime = 1.0;
    StreamDesc* held1 = pool->AcquireStream(50, OnLost, &first);
    system->mSystemTime = 2.0;
    StreamDesc* held2 = pool->AcquireStream(50, OnLost, &second);
    ASSERT_NE(held1, nullptr);
    ASSERT_NE(held2, nullptr);

    EXPECT_EQ(pool->AcquireStream(50, OnLost, &thief), nullptr);
    EXPECT_TRUE(gLost.contexts.empty());

    StreamDesc* mine = held1;
    gLost.heldBy = &held1;
    system->mSystemTime = 3.0;
    StreamDesc* stolen = pool->AcquireStream(60, OnLost, &thief);
    EXPECT_EQ(stolen, mine);
    EXPECT_EQ(gLost.contexts, std::vector<void*>{&first});
    EXPECT_TRUE(gLost.stillOwnedWhenTold);  // told before the thief took it
    EXPECT_EQ(stolen->pStreamLostContext, &thief);
    EXPECT_EQ(stolen->refCount, 1);
    EXPECT_EQ(stolen->timeStamp, 3.0);
    pool->Release();
    Drain();
}

TEST_F(StreamPools, StreamsHeldAtTheTopPriorityAreNeverTaken)
{
    StreamPool* pool = Make(1);
    int owner, thief;
    ASSERT_NE(pool->AcquireStream(100, OnLost, &owner), nullptr);
    EXPECT_EQ(pool->AcquireStream(1000, OnLost, &thief), nullptr);
    EXPECT_TRUE(gLost.contexts.empty());
    pool->Release();
    Drain();
}

TEST_F(StreamPools, ReleaseTellsTheHoldersAndFreesThePoolOnceIdle)
{
    StreamPool* pool = Make(2);
    int owner;
    StreamDesc* held = pool->AcquireStream(20, OnLost, &owner);
    ASSERT_NE(held, nullptr);
    // A read held at the device keeps the stream busy.
    mDrv.AddFile("tst:music.bin", 8192);
    mDrv.CloseGate();
    ASSERT_NE(held->pQvCoreStream->QueueFile("tst:music.bin", 0, nullptr, nullptr), 0);
    mDrv.WaitUntilHeld();

    const int32_t refs = system->mRefCount;
    pool->Release();
    EXPECT_EQ(pool->AcquireStream(90, OnLost, &owner), nullptr);  // nothing once release is asked
    system->ExecuteCommands();
    EXPECT_EQ(gLost.contexts, std::vector<void*>{&owner});
    EXPECT_EQ(system->mRefCount, refs + 1);
    system->ExecuteCommands();
    EXPECT_EQ(StreamPool::GetInstance(MakeGuid4("StrP")), pool);  // still busy
    EXPECT_EQ(gLost.contexts.size(), 1u);  // told once

    held->pQvCoreStream->Kill();
    mDrv.OpenGate();
    for (int i = 0; i < 20000 && StreamPool::GetInstance(MakeGuid4("StrP")); ++i) {
        THREAD_yield(1);
        system->ExecuteCommands();
    }
    EXPECT_EQ(StreamPool::GetInstance(MakeGuid4("StrP")), nullptr);
    EXPECT_EQ(system->mRefCount, refs);
    // The tear-down finds every block of the pool freed.
}

TEST_F(StreamPools, CreationFailsWithoutLeavingAnything)
{
    allocator.failAt = allocator.count;
    EXPECT_EQ(StreamPool::CreateInstance(MakeGuid4("StrP"), 2, kStreamBytes, 2, system, &allocator, 0), nullptr);
    allocator.failAt = -1;
    // Buffers too small to hold a platform stream.
    EXPECT_EQ(StreamPool::CreateInstance(MakeGuid4("StrP"), 2, 256, 2, system, &allocator, 0), nullptr);
    EXPECT_EQ(StreamPool::GetInstance(MakeGuid4("StrP")), nullptr);
}

}  // namespace
