// The engine's file, clock and memory services on the platform.
#include "PathTestSupport.h"
#include "audio/path/PathToPlenk6.h"
#include "platform/FileTestDevice.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkTimerClock.h"
#include "platform/file/PlenkAsyncFile.h"

using namespace Path;

namespace {

class PathFilesFixture : public FileSysFixture {
protected:
    void SetUp() override
    {
        ASYNCFILE_init(32, 0);  // once, in plain host storage
        FileSysFixture::SetUp();
        PATH_setallocator(&heap, Qx::TagValuePair(0u, 0ul));
    }
    void TearDown() override
    {
        // The buffers go back through the engine's allocator, so they are freed before it is
        // removed on the next line.
        for (char* p : buffers) PATHI_memfree(p);
        PATH_setallocator(nullptr, Qx::TagValuePair(0u, 0ul));
        FileSysFixture::TearDown();
    }
    // Wraps a load call: the pointer passes through unchanged and is noted for TearDown. A failed
    // load gives null and is not noted.
    char* Keep(char* p)
    {
        if (p) buffers.push_back(p);
        return p;
    }
    PathHeap heap;
    std::vector<char*> buffers;
};

}  // namespace

TEST_F(PathFilesFixture, SynchronousLoadsOfWholeFiles)
{
    mDrv.AddFile("tst:/music/a.mus", 10000);
    PathToPlenk6 plenk;
    int handle = 4;
    char* data = Keep(plenk.LoadFile("music/a.mus", handle, 0));
    ASSERT_NE(data, nullptr);
    // A synchronous load still takes a request number: the handle given is advanced by one, from 4
    // to 5.
    EXPECT_EQ(handle, 5);
    EXPECT_EQ(std::memcmp(data, mDrv.files["tst:/music/a.mus"].data(), 10000), 0);
    EXPECT_EQ(heap.live.size(), 1u);
    char* head = Keep(plenk.LoadFileSync("music/a.mus", 64));
    ASSERT_NE(head, nullptr);
    // Byte 63 is the last of the 64 asked for, so a match shows that the head was read to its end.
    EXPECT_EQ(head[63], mDrv.files["tst:/music/a.mus"][63]);
    EXPECT_EQ(plenk.LoadFile("music/missing.mus", handle, 0), nullptr);
    EXPECT_EQ(plenk.LoadFile("music/missing.mus", handle, 100), nullptr) << "nothing read is not loaded";
    char* untouched = data;
    // The data was complete when LoadFile returned, so the answer is done at once and the pointer
    // passed in is left as it was.
    EXPECT_EQ(plenk.LoadFileDone(handle, untouched), 1);
    EXPECT_EQ(untouched, data);
    EXPECT_EQ(plenk.FileSize("music/a.mus"), 10000);
}

TEST_F(PathFilesFixture, BackgroundLoadsAndUnknownRequests)
{
    mDrv.AddFile("tst:/music/b.mus", 3000);
    PathToPlenk6Async plenk;
    int handle = 0;
    char* buffer = Keep(plenk.LoadFile("music/b.mus", handle, 0));
    ASSERT_NE(buffer, nullptr);
    char* data = nullptr;
    // The buffer is handed out before its contents have arrived. It may be read only after
    // LoadFileDone answers nonzero.
    while (!plenk.LoadFileDone(handle, data)) {
    }
    EXPECT_EQ(data, buffer);
    EXPECT_EQ(std::memcmp(data, mDrv.files["tst:/music/b.mus"].data(), 3000), 0);
    data = nullptr;
    // A caller cannot take a nonzero answer alone as success: for a released request it comes with
    // data still null.
    EXPECT_EQ(plenk.LoadFileDone(handle, data), 1) << "released: unknown now";
    EXPECT_EQ(data, nullptr) << "and no data handed over";
    plenk.SetSynchMode(FILELOAD_SYNC);
    Keep(plenk.LoadFile("music/b.mus", handle, 16));
    EXPECT_EQ(handle, PathToPlenk6Async::kSyncHandle);
}

TEST(PathMemory, WithoutAllocatorEveryCreationFails)
{
    PathHeap heap;
    PATH_setallocator(nullptr, Qx::TagValuePair(0u, 0ul));
    EXPECT_EQ(PATHI_memalloc(64), nullptr);
    EXPECT_EQ(PATH_vectortoplenk6async(), nullptr);
    // This test has no fixture, so it installs and removes the allocator itself.
    PATH_setallocator(&heap, Qx::TagValuePair(5u, 0ul));
    EXPECT_EQ(PATH_createstreamtrack(0x11000001, "a.mus", 10), -8) << "no map loaded";
    void* p = PATHI_memalloc(64);
    EXPECT_EQ(heap.live.count(p), 1u);
    PATHI_memfree(p);
    EXPECT_EQ(heap.live.count(p), 0u);
    // heap dies with this function, so the engine must not keep a pointer to it.
    PATH_setallocator(nullptr, Qx::TagValuePair(0u, 0ul));
}

namespace {

class PathClockFixture : public PlenkTimerClock {};

}  // namespace

// The clock follows the timer's ticks; the service pass runs from the main
// thread's sync tasks 100 ticks after the services start, then every 5.
TEST_F(PathClockFixture, ClockAndServiceScheduleFollowTheTimer)
{
    PathHeap heap;
    PATH_setallocator(&heap, Qx::TagValuePair(0u, 0ul));
    IPathToPlenk* plenk = PATH_vectortoplenk6async();
    ASSERT_NE(plenk, nullptr);
    EXPECT_EQ(plenk->GetSynchMode(), FILELOAD_ASYNC);
    const int start = TIMER_gettick();
    AdvanceTicks(7);
    // 100 ticks make a second, so a tick is 10 ms. The product is divided last to keep the
    // fraction of a second.
    EXPECT_EQ(plenk->GetMilliseconds(), 1000u * static_cast<unsigned>(start + 7) / 100);
    std::vector<int> passes;  // ticks after the start at which a pass ran
    // Serves as a probe: a service pass stores the current time here, which is well above 0 after
    // seven ticks, so a nonzero value after SYNCTASK_run means that a pass ran.
    milliseconds = 0;
    // Starts at 7 because that many ticks have already gone by. The tasks run before the clock
    // moves on, so tick is the exact time of the pass.
    for (int tick = 7; tick <= 112; ++tick) {
        SYNCTASK_run();
        if (milliseconds != 0) passes.push_back(tick);
        milliseconds = 0;
        AdvanceTicks(1);
    }
    EXPECT_EQ(passes, (std::vector<int>{100, 105, 110}));
    delete IPathToPlenk::plenkimp;
    IPathToPlenk::plenkimp = nullptr;
    // The lock outlives the services. It counts here if this test was the first to create it, and
    // not if an earlier test did from another heap, so the check holds in either order.
    EXPECT_EQ(heap.live.size(), Path::pathmutex ? heap.live.count(Path::pathmutex) : 0u) << "the services' record is freed";
    PATH_setallocator(nullptr, Qx::TagValuePair(0u, 0ul));
}
