// Tests of whole-file loads and the synchronous file calls over an in-memory device.
#include "FileTestDevice.h"

#include <atomic>
#include <thread>

#include "platform/file/PlenkAsyncFile.h"
#include "platform/file/PlenkFileSync.h"

namespace {

// Both are atomic because a callback installed while a load is running is called from another
// thread as the test polls them.
std::atomic<int> gLoadCallbacks{0};
std::atomic<int> gLoadCallbackId{0};

void OnLoaded(int id)
{
    // The id is stored before the count goes up, so a test that has seen the count change also
    // reads the matching id.
    gLoadCallbackId = id;
    ++gLoadCallbacks;
}

// The request table is made once per process; the bounds are checked on
// the way (plain host storage: the options carry no allocator yet).
void InitRequestsOnce()
{
    // SetUp runs before each test, but the table must be made only once, hence the static flag.
    static bool done = false;
    if (done) return;
    done = true;
    // The init with 300 leaves no table, so the load answers 0. The init with 16 makes the table,
    // and the one with 32 no longer changes it: the seventeenth concurrent load is still refused.
    ASYNCFILE_init(300, 0);
    EXPECT_EQ(ASYNCFILE_load("x", 0), 0) << "300 requests are more than allowed: no table";
    ASYNCFILE_init(16, 0);
    ASYNCFILE_init(32, 0);
}

class AsyncFileFixture : public FileSysFixture {
protected:
    void SetUp() override
    {
        InitRequestsOnce();
        FileSysFixture::SetUp();
    }

    // Releases a load; the buffer of an allocating load is handed back to the allocator.
    std::vector<unsigned char> Release(int id, bool allocated)
    {
        // Neither start value is a valid answer, so the release has to overwrite both. A null
        // buffer gives an empty vector.
        void* buffer = reinterpret_cast<void*>(1);
        int size = -1;
        EXPECT_EQ(ASYNCFILE_release(id, &buffer, &size), 1);
        std::vector<unsigned char> data;
        if (buffer) data.assign(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + size);
        if (allocated) mAlloc.Free(buffer, static_cast<size_t>(size));
        return data;
    }
};

}  // namespace

TEST_F(AsyncFileFixture, LoadsWholeFilesInSlices)
{
    struct Case {
        size_t size;
        std::vector<int> reads;
    };
    // Only a short read ends a load. 70000 bytes come as 32768 + 32768 + 4464, and the short third
    // read stops it. 65536 is exactly two slices, so a third read returning 0 is needed to find
    // the end.
    const Case cases[] = {
        {70000, {32768, 32768, 4464}},
        {65536, {32768, 32768, 0}},
        {10, {10}},
        {0, {0}},
    };
    for (const Case& c : cases) {
        mDrv.AddFile("tst:/file", c.size);
        mDrv.reads.clear();
        const int id = ASYNCFILE_load("file", 0);
        // The low eight bits of an id are the index and the serial above them starts at 1, so the
        // smallest id is 256 and 0 is free to mean failure.
        ASSERT_GE(id, 256);
        // Nothing polls the status first: the release itself waits until the load has ended.
        const std::vector<unsigned char> data = Release(id, true);
        EXPECT_EQ(data.size(), c.size);
        EXPECT_TRUE(data == mDrv.files["tst:/file"]);
        EXPECT_EQ(mDrv.reads, c.reads) << c.size;
        // After the release the id is dead. A second release answers -1 and accepts null for both
        // results.
        EXPECT_EQ(ASYNCFILE_getstatus(id), -1) << "released";
        EXPECT_EQ(ASYNCFILE_release(id, nullptr, nullptr), -1);
    }
    EXPECT_EQ(mAlloc.names.back(), "ASYNCFILE BUF");
    EXPECT_EQ(gpFileSysInfo->FreeFileSysHandles.nNodes, 32u) << "every loaded file is closed";
}

TEST_F(AsyncFileFixture, AlignedLoadAndCallerBuffer)
{
    mDrv.AddFile("tst:/file", 5000);
    const int id = ASYNCFILE_load("file", ASYNCFILE_ALIGN | ASYNCFILE_PERM);
    void* buffer = nullptr;
    int size = 0;
    ASSERT_EQ(ASYNCFILE_release(id, &buffer, &size), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer) % 128, 0u);
    EXPECT_EQ(size, 5000);
    mAlloc.Free(buffer, 5000);

    // The file has 5000 bytes, the caller allows 1000 and the vector holds 1200, so a load that
    // ignored the limit would overwrite the 0xEE bytes behind it.
    std::vector<unsigned char> mine(1200, 0xEE);
    mDrv.reads.clear();
    const int at = ASYNCFILE_loadat("file", mine.data(), 1000);
    ASSERT_NE(at, 0);
    ASSERT_EQ(ASYNCFILE_release(at, &buffer, &size), 1);
    // The load hands back the caller's own memory, so this buffer must not go to the allocator.
    EXPECT_EQ(buffer, mine.data());
    EXPECT_EQ(size, 1000);
    EXPECT_EQ(mDrv.reads, std::vector<int>{1000});
    EXPECT_TRUE(std::equal(mine.begin(), mine.begin() + 1000, mDrv.files["tst:/file"].begin()));
    EXPECT_EQ(mine[1000], 0xEE) << "nothing beyond the caller's size";
}

TEST_F(AsyncFileFixture, MissingFileIsAnEmptyLoad)
{
    // A missing file does not show in the id. The release still answers 1, and the null buffer
    // with size 0 is the only sign.
    const int id = ASYNCFILE_load("missing", 0);
    ASSERT_NE(id, 0);
    void* buffer = reinterpret_cast<void*>(1);
    int size = -1;
    EXPECT_EQ(ASYNCFILE_release(id, &buffer, &size), 1);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(AsyncFileFixture, SeventeenthConcurrentLoadFindsNoRequest)
{
    mDrv.AddFile("tst:/file", 100);
    // With the gate closed no load can finish, so the sixteen requests stay taken until it opens.
    mDrv.CloseGate();
    std::vector<int> ids;
    for (int i = 0; i < 16; ++i) {
        ids.push_back(ASYNCFILE_load("file", 0));
        EXPECT_NE(ids.back(), 0);
    }
    mDrv.WaitUntilHeld();
    EXPECT_EQ(ASYNCFILE_load("file", 0), 0);
    EXPECT_EQ(ASYNCFILE_getstatus(ids[0]), 0) << "held in the driver";
    mDrv.OpenGate();
    for (int id : ids) EXPECT_EQ(Release(id, true).size(), 100u);
}

TEST_F(AsyncFileFixture, CallbacksBeforeAndAfterTheLoadEnds)
{
    mDrv.AddFile("tst:/file", 100);
    mDrv.CloseGate();
    const int running = ASYNCFILE_load("file", 0);
    mDrv.WaitUntilHeld();
    // The counter is reset while the load is held, so a callback counted later can only come from
    // this load.
    gLoadCallbacks = 0;
    ASYNCFILE_setcallback(running, OnLoaded);
    ASYNCFILE_setcallback(running, nullptr);  // a callback is already installed: ignored
    EXPECT_EQ(gLoadCallbacks, 0);
    // The two loops wait for the status and then for the callback, as the test does not count on
    // the callback having run once the status reads 1.
    mDrv.OpenGate();
    while (ASYNCFILE_getstatus(running) != 1) std::this_thread::yield();
    while (gLoadCallbacks == 0) std::this_thread::yield();
    EXPECT_EQ(gLoadCallbackId, running);
    Release(running, true);

    const int finished = ASYNCFILE_load("file", 0);
    while (ASYNCFILE_getstatus(finished) != 1) std::this_thread::yield();
    gLoadCallbacks = 0;
    ASYNCFILE_setcallback(finished, OnLoaded);
    EXPECT_EQ(gLoadCallbacks, 1) << "called at once on the caller's thread";
    EXPECT_EQ(gLoadCallbackId, finished);
    Release(finished, true);
    EXPECT_EQ(ASYNCFILE_getstatus(0), -1);
    EXPECT_EQ(ASYNCFILE_getstatus(5), -1) << "a bare index is no id";
}

TEST_F(AsyncFileFixture, SynchronousCalls)
{
    mDrv.AddFile("tst:/file", 3000);
    EXPECT_EQ(FILE_size("file"), 3000);
    EXPECT_EQ(FILE_exists("file"), 1);
    EXPECT_EQ(FILE_size("missing"), 0);
    EXPECT_EQ(FILE_exists("missing"), 0);
    EXPECT_EQ(FILESYS_opensync("missing", 1, 100), 0);

    const int h = FILESYS_opensync("file", 6, 100);
    ASSERT_NE(h, 0);
    EXPECT_EQ(FILESYS_sizesync(h, 100), 3000);
    EXPECT_EQ(FILESYS_writesync(h, 10, "hello", 5, 100), 5);
    char back[8] = {};
    EXPECT_EQ(FILESYS_readsync(h, 10, back, 5, 100), 5);
    EXPECT_STREQ(back, "hello");
    // Only 3000 - 2998 = 2 bytes are left, so the read returns 2 although 8 were asked for.
    EXPECT_EQ(FILESYS_readsync(h, 2998, back, 8, 100), 2) << "short read at the end";
    EXPECT_EQ(FILESYS_existssync("tst:/file", 100), 1);
    EXPECT_EQ(FILESYS_closesync(h, 100), 1);
    EXPECT_EQ(FILESYS_closesync(0, 100), 0) << "no handle, no close";
    // Names without a prefix are queued on slot 0, so that is where the fence would have stayed.
    // 255 means that no fence is up.
    EXPECT_EQ(gpFileSysInfo->DeviceMemory[0].minpriority, 255) << "the fence of FILE_size is down";
}
