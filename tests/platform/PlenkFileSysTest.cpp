// Tests of the file system core: options, ids, queue order, fences, read steps, search path and bounds.
#include "FileTestDevice.h"

#include <string>
#include <thread>

#include "platform/PlenkSyncTask.h"

namespace {

// status starts at 99, which no operation here reports, and calls tells a missing callback from
// one that ran twice.
struct CallbackRecord {
    int id = 0;
    int status = 99;
    void* userdata = nullptr;
    int calls = 0;
};
CallbackRecord gCallback;

void RecordCallback(int id, int status, void* userdata)
{
    gCallback.id = id;
    gCallback.status = status;
    gCallback.userdata = userdata;
    ++gCallback.calls;
}

}  // namespace

TEST(PlenkFileOptions, OverheadAtStartupOptionsAndShortRecords)
{
    FILESYSOPTS o = StartupOptions(nullptr);
    FILE_setopts(&o);
    // The 32 is the number of handles at 40 bytes each, the 64 the number of operations at 64
    // bytes each, and 1024 the search path buffer. The sum is 2955 + 8 + 1280 + 4096 + 1024 + 180
    // = 9543.
    EXPECT_EQ(FILE_overhead(), 3 * 985 + 2 * 4 + 32 * 40 + 64 * 64 + 1024 + 180);
    EXPECT_EQ(FILE_overhead(), 9543);

    // A 16-byte record sets the first four fields and zeroes the others.
    FILESYSOPTS shortRecord = {16, nullptr, 5, 6, 7, 8, 9, 10, nullptr, nullptr, 11, 12, 13};
    // The fields behind the first four hold nonzero values on purpose. Reading zeros back shows
    // that the size field was obeyed and that nothing of the earlier options stayed.
    FILE_setopts(&shortRecord);
    FILESYSOPTS out = {};
    // The caller states the size of its record before the call, since FILE_getopts fills as many
    // bytes as size says.
    out.size = 52;
    EXPECT_EQ(FILE_getopts(&out), 1);
    EXPECT_EQ(out.size, 52);
    EXPECT_EQ(out.MaxOpenFiles, 5);
    EXPECT_EQ(out.MaxFileOps, 6);
    EXPECT_EQ(out.nSearchLocs, 0);
    EXPECT_EQ(out.nSearchPathLength, 0);
    EXPECT_EQ(out.MaxDevices, 0);
    EXPECT_EQ(out.LargeReadSliceSize, 0);
    EXPECT_EQ(out.mErrorRetryCount, 0);

    // A longer record than the layout is cleared beyond it.
    FILE_setopts(&o);
    unsigned char big[64];
    std::memset(big, 0xAB, sizeof(big));
    // Only size is set and the rest stays 0xAB, so the zeros in bytes 52 to 63 must have been
    // written by FILE_getopts.
    reinterpret_cast<FILESYSOPTS*>(big)->size = 64;
    FILE_getopts(reinterpret_cast<FILESYSOPTS*>(big));
    EXPECT_EQ(reinterpret_cast<FILESYSOPTS*>(big)->MaxFileOps, 64);
    for (int i = 52; i < 64; ++i) EXPECT_EQ(big[i], 0);

    // The options outlive the test, so these are the values that later code finds until it sets
    // its own.
    o.MaxOpenFiles = 8;
    o.MaxFileOps = 128;
    FILE_setopts(&o);
}

TEST(PlenkFileOptions, CallerBlockMustHoldThePools)
{
    OSInit();
    THREAD_init();
    // The disc driver is global, so it is remembered here and put back at the end of the test.
    PlenkFile::DeviceDriver* savedDisc = PlenkFile::GetDiscDriver();
    PlenkFile::SetDiscDriver(nullptr);
    FILESYSOPTS o = StartupOptions(nullptr);
    FILE_setopts(&o);
    // The 64 bytes behind the 9543 the file system may use are a guard filled with 0xCD.
    std::vector<unsigned char> block(9543 + 64, 0xCD);
    // 9542 is one byte short of FILE_overhead, which makes this the largest block that must still
    // be refused.
    EXPECT_EQ(FILE_init(block.data(), 9542), 0) << "a block too small is refused";
    ASSERT_EQ(FILE_init(block.data(), 9543), 1);
    // The long search path is cut to its buffer; nothing beyond the block is touched.
    PlenkFile::SetSearchPath(std::string(3000, 'x').c_str());
    // The buffer has 1024 bytes, so 1023 characters and the terminator remain of the 3000.
    EXPECT_EQ(std::strlen(gpFileSysInfo->searchpath), 1023u);
    EXPECT_EQ(FILESYS_waitop(FILESYS_exists("nothing", 1, nullptr)), 1);
    FILE_restore();
    // The guard is checked after FILE_restore, so it covers startup, the long path, the operation
    // and shutdown alike.
    for (size_t i = 9543; i < block.size(); ++i) ASSERT_EQ(block[i], 0xCD) << i;
    o.MaxOpenFiles = 8;
    o.MaxFileOps = 128;
    FILE_setopts(&o);
    PlenkFile::SetDiscDriver(savedDisc);
}

TEST_F(FileSysFixture, IdsCarryTheSlotAndWrapTheSerial)
{
    mDrv.AddFile("tst:/f", 10);
    mDrv.AddFile("tst:f", 10);
    // An id holds the slot of the device queue in its low byte and a serial above it. The name
    // without a prefix is queued on slot 0 even though the search path then finds the file on
    // another device.
    const int byPath = FILESYS_open("f", 1, 100, nullptr);
    const int byDevice = FILESYS_open("tst:f", 1, 100, nullptr);
    EXPECT_EQ(byPath & 0xFF, 0) << "names without a prefix go to slot 0";
    EXPECT_EQ(byDevice & 0xFF, 1);
    EXPECT_EQ(FILESYS_waitop(byPath), 1);
    EXPECT_EQ(FILESYS_waitop(byDevice), 1);
    const int h1 = FILESYS_completeop(byPath);
    const int h2 = FILESYS_completeop(byDevice);
    ASSERT_NE(h1, 0);
    ASSERT_NE(h2, 0);
    // The handle belongs to the device that opened the file, slot 1, and not to slot 0 where the
    // open was queued. Later operations on the handle therefore carry slot 1.
    EXPECT_EQ(reinterpret_cast<FILESYSHANDLE*>(h1)->dev, &gpFileSysInfo->DeviceMemory[1]);

    // Setting the counter to its last value makes the next two ids cross the wrap. The serial goes
    // from 65535 to 1 and skips 0, so the second id is 0x101, which is 257.
    gpFileSysInfo->NextOp = 65535;
    const int last = FILESYS_size(h1, 100, nullptr);
    const int first = FILESYS_size(h1, 100, nullptr);
    EXPECT_EQ(static_cast<unsigned>(last) >> 8, 65535u);
    EXPECT_EQ(static_cast<unsigned>(first) >> 8, 1u);
    EXPECT_EQ(first & 0xFF, 1);
    EXPECT_EQ(FILESYS_waitop(last), 1);
    EXPECT_EQ(FILESYS_waitop(first), 1);
    // Completing an operation gives its record back. From then on the id is unknown: the status is
    // -3 and the result 0.
    EXPECT_EQ(FILESYS_completeop(last), 10);
    EXPECT_EQ(FILESYS_completeop(first), 10);
    // Collected: the ids are unknown now.
    EXPECT_EQ(FILESYS_opstatus(last), -3);
    EXPECT_EQ(FILESYS_completeop64(last), 0);
    CloseFile(h1);
    CloseFile(h2);
    EXPECT_EQ(mDrv.closes, 2);
}

TEST_F(FileSysFixture, WaitCompleteAndCallbackEdges)
{
    EXPECT_EQ(FILESYS_waitop(0), -3);
    EXPECT_EQ(FILESYS_opstatus(0), -3);
    // The low byte names slot 1, which exists, so the id has to be refused for its serial.
    // 0x123456 lies above 65535, where the serials wrap.
    EXPECT_EQ(FILESYS_opstatus(0x12345601), -3) << "never issued";

    mDrv.AddFile("tst:/f", 10);
    const int h = OpenFile("f");
    ASSERT_NE(h, 0);
    int marker = 0;
    const int id = FILESYS_size(h, 100, &marker);
    EXPECT_EQ(FILESYS_waitop(id), 1);
    EXPECT_EQ(FILESYS_waitop(id), 1) << "a finished operation answers at once";
    gCallback = {};
    // The operation has already finished, so the callback runs inside this call. It must come
    // before the completion, which ends the life of the id.
    FILESYS_callbackop(id, RecordCallback);
    EXPECT_EQ(gCallback.calls, 1);
    EXPECT_EQ(gCallback.id, id);
    EXPECT_EQ(gCallback.status, 1);
    EXPECT_EQ(gCallback.userdata, &marker);
    EXPECT_EQ(FILESYS_completeop64(id), 10);
    CloseFile(h);
}

TEST_F(FileSysFixture, CallbackRunsOnTheWorkerWhenInstalledEarly)
{
    mDrv.AddFile("tst:/f", 10);
    const int h = OpenFile("f");
    mDrv.CloseGate();
    // The gate is closed before the reads are queued, so the second one cannot finish before its
    // callback is installed.
    const int blocker = FILESYS_read(h, 0, nullptr, 0, 100, nullptr);
    char buffer[4];
    const int held = FILESYS_read(h, 0, buffer, 4, 100, nullptr);
    mDrv.WaitUntilHeld();
    gCallback = {};
    FILESYS_callbackop(held, RecordCallback);
    EXPECT_EQ(gCallback.calls, 0);
    mDrv.OpenGate();
    EXPECT_EQ(FILESYS_waitop(held), 1);
    // No further wait is needed: the callback has run by the time FILESYS_waitop answers.
    EXPECT_EQ(gCallback.calls, 1);
    EXPECT_EQ(gCallback.status, 1);
    EXPECT_EQ(FILESYS_completeop(blocker), 0);
    EXPECT_EQ(FILESYS_completeop(held), 4);
    CloseFile(h);
}

TEST_F(FileSysFixture, QueueOrderByPriorityThenSubmission)
{
    mDrv.AddFile("tst:/f", 1000);
    const int h = OpenFile("f");
    char buffer[4][8];
    mDrv.CloseGate();
    const int blocker = FILESYS_read(h, 0, buffer[0], 8, 100, nullptr);
    // The first read must have reached the driver before the others are queued. Otherwise the
    // worker could pick the priority 0 read first and the expected order would not hold.
    mDrv.WaitUntilHeld();
    const int a = FILESYS_read(h, 100, buffer[1], 8, 100, nullptr);
    const int b = FILESYS_read(h, 200, buffer[2], 8, 100, nullptr);
    const int c = FILESYS_read(h, 300, buffer[3], 8, 0, nullptr);
    EXPECT_EQ(FILESYS_opstatus(a), 0);
    mDrv.OpenGate();
    for (int id : {blocker, a, b, c}) {
        EXPECT_EQ(FILESYS_waitop(id), 1);
        EXPECT_EQ(FILESYS_completeop(id), 8);
    }
    // A lower number is more urgent. The read at 300 has priority 0 and overtakes the two at
    // priority 100, which keep the order in which they were queued.
    EXPECT_EQ(mDrv.readOffsets, (std::vector<long long>{0, 300, 100, 200}));

    // A re-prioritised pending operation moves ahead.
    mDrv.readOffsets.clear();
    mDrv.CloseGate();
    const int blocker2 = FILESYS_read(h, 0, buffer[0], 8, 100, nullptr);
    mDrv.WaitUntilHeld();
    const int d = FILESYS_read(h, 400, buffer[1], 8, 50, nullptr);
    const int e = FILESYS_read(h, 500, buffer[2], 8, 60, nullptr);
    // The read at 500 goes from priority 60 to 10 and so passes the one at 400 with priority 50.
    FILESYS_priorityop(e, 10);
    mDrv.OpenGate();
    for (int id : {blocker2, d, e}) {
        EXPECT_EQ(FILESYS_waitop(id), 1);
        FILESYS_completeop(id);
    }
    EXPECT_EQ(mDrv.readOffsets, (std::vector<long long>{0, 500, 400}));
    CloseFile(h);
}

namespace {

// handle is set by the test, and the other fields are filled while the fence is up. buffer must
// live until the low read has finished, which happens only after the fence is down.
struct FenceContext {
    int handle;
    int lowId;
    int lowStatusInside;
    int highStatusInside;
    char buffer[16];
};

// Runs while the fence is up. The low read is queued first, so without a fence the worker could
// serve it before the other. The second read uses the fence's own priority, which shows that equal
// priority still passes.
int FenceBody(int priority, void* param)
{
    FenceContext* ctx = static_cast<FenceContext*>(param);
    ctx->lowId = FILESYS_read(ctx->handle, 0, ctx->buffer, 8, 100, nullptr);
    const int own = FILESYS_read(ctx->handle, 8, ctx->buffer + 8, 8, priority, nullptr);
    ctx->highStatusInside = FILESYS_waitop(own);
    FILESYS_completeop(own);
    // The status must be taken here, before the return lets the fence down and the low read can
    // run.
    ctx->lowStatusInside = FILESYS_opstatus(ctx->lowId);
    return 77;
}

}  // namespace

TEST_F(FileSysFixture, FenceHoldsLessUrgentOperations)
{
    mDrv.AddFile("tst:/f", 100);
    FenceContext ctx = {};
    ctx.handle = OpenFile("f");
    // A fence belongs to one device, so the name must lead to the device that serves the handle's
    // reads. The result of the body, 77, is passed through.
    EXPECT_EQ(FILESYS_atomic(FenceBody, FILE_nametodevice("tst:x"), 50, &ctx), 77);
    EXPECT_EQ(ctx.highStatusInside, 1) << "the fence's own operations are served";
    EXPECT_EQ(ctx.lowStatusInside, 0) << "priority 100 waits while the fence at 50 is up";
    // With the fence gone the held read runs normally and is not lost.
    EXPECT_EQ(FILESYS_waitop(ctx.lowId), 1);
    EXPECT_EQ(FILESYS_completeop(ctx.lowId), 8);
    EXPECT_EQ(gpFileSysInfo->DeviceMemory[1].minpriority, 255);
    CloseFile(ctx.handle);
}

TEST_F(FileSysFixture, ReadStepsFollowTheDriverAndTheSlice)
{
    mDrv.AddFile("tst:/f", 100000);
    const int h = OpenFile("f");
    std::vector<unsigned char> buffer(100000);
    struct Case {
        bool large;
        int optimal;
        std::vector<int> steps;
    };
    // The driver's optimal size decides the step if it is not 0, even for a large read. Otherwise
    // a large read goes in slices of 32768 and a plain one in a single piece: 100000 - 3 * 32768
    // leaves 1696 for the last slice.
    const Case cases[] = {
        {false, 0, {100000}},
        {true, 0, {32768, 32768, 32768, 1696}},
        {false, 40000, {40000, 40000, 20000}},
        {true, 20000, {20000, 20000, 20000, 20000, 20000}},
    };
    for (const Case& c : cases) {
        mDrv.reads.clear();
        mDrv.optimal = c.optimal;
        // Clearing the buffer keeps the data of the previous case from satisfying the comparison.
        std::fill(buffer.begin(), buffer.end(), 0);
        const int id = c.large ? FILESYS_readlarge(h, 0, buffer.data(), 100000, 100, nullptr)
                               : FILESYS_read(h, 0, buffer.data(), 100000, 100, nullptr);
        EXPECT_EQ(FILESYS_waitop(id), 1);
        EXPECT_EQ(FILESYS_completeop64(id), 100000);
        EXPECT_EQ(mDrv.reads, c.steps) << c.large << " " << c.optimal;
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), mDrv.files["tst:/f"].begin()));
    }

    // A short read ends the operation with the shorter total.
    mDrv.optimal = 0;
    // The file ends at 100000, so only 500 of the 1000 bytes exist behind offset 99500.
    const int id = FILESYS_readlarge(h, 99500, buffer.data(), 1000, 100, nullptr);
    EXPECT_EQ(FILESYS_waitop(id), 1);
    EXPECT_EQ(FILESYS_completeop64(id), 500);
    CloseFile(h);
}

TEST_F(FileSysFixture, WriteSeeksOnlyWhenThePositionDiffers)
{
    mDrv.AddFile("tst:/w", 0);
    const int h = OpenFile("w");
    const char text[] = "abcdef";
    int id = FILESYS_write(h, 0, text, 3, 100, nullptr);
    FILESYS_waitop(id);
    EXPECT_EQ(FILESYS_completeop(id), 3);
    // The mark stays -1 unless the driver is asked to seek. The first write ended at 3, where the
    // next one starts.
    mDrv.lastSeek = -1;
    id = FILESYS_write(h, 3, text + 3, 3, 100, nullptr);
    FILESYS_waitop(id);
    EXPECT_EQ(FILESYS_completeop(id), 3);
    EXPECT_EQ(mDrv.seeksBeforeWrite.back(), -1) << "writing on where the last ended needs no seek";
    // After a read the position is where the read ended.
    char back[2];
    id = FILESYS_read(h, 1, back, 2, 100, nullptr);
    FILESYS_waitop(id);
    EXPECT_EQ(FILESYS_completeop(id), 2);
    // The read of two bytes from offset 1 left the position at 3. Without a seek back to 1 the
    // text would become "abcXYf".
    id = FILESYS_write(h, 1, "XY", 2, 100, nullptr);
    FILESYS_waitop(id);
    FILESYS_completeop(id);
    const std::vector<unsigned char>& data = mDrv.files["tst:/w"];
    EXPECT_EQ(std::string(data.begin(), data.end()), "aXYdef");
    CloseFile(h);
}

TEST_F(FileSysFixture, SearchPathEntriesAndNameResolution)
{
    // Entries are split at the semicolon and lose a trailing separator, so a name can be joined
    // with exactly one slash.
    PlenkFile::SetSearchPath("a/;b");
    EXPECT_STREQ(gpFileSysInfo->psearchpaths[0], "a");
    EXPECT_STREQ(gpFileSysInfo->psearchpaths[1], "b");

    PlenkFile::SetSearchPath("tst:x;TST:y\\");
    mDrv.AddFile("TST:y/f", 3);
    mDrv.opens.clear();
    const int h = OpenFile("f");
    // The entries are tried in order until one opens. Device names match without regard to case,
    // but the driver receives the path spelled as in the entry.
    EXPECT_EQ(mDrv.opens, (std::vector<std::string>{"tst:x/f", "TST:y/f"}));
    ASSERT_NE(h, 0);
    EXPECT_EQ(reinterpret_cast<FILESYSHANDLE*>(h)->length, 3);
    CloseFile(h);

    // A leading separator goes, unchanged, to the first entry's device.
    mDrv.AddFile("\\x", 1);
    mDrv.opens.clear();
    const int id = FILESYS_open("\\x", 1, 100, nullptr);
    EXPECT_EQ(id & 0xFF, 1);
    FILESYS_waitop(id);
    const int hx = FILESYS_completeop(id);
    EXPECT_EQ(mDrv.opens, (std::vector<std::string>{"\\x"}));
    CloseFile(hx);

    // A known prefix is matched in any case and NULL leads to slot 0. An unknown prefix gives
    // null, while a name without one goes to slot 0.
    EXPECT_EQ(FILE_nametodevice("TsT:anything"), &gpFileSysInfo->DeviceMemory[1]);
    EXPECT_EQ(FILE_nametodevice("NULL:z"), &gpFileSysInfo->DeviceMemory[0]);
    EXPECT_EQ(FILE_nametodevice("nope:z"), nullptr);
    EXPECT_EQ(FILE_nametodevice("relative"), &gpFileSysInfo->DeviceMemory[0]);
}

TEST_F(FileSysFixture, FailedOpensAndExistenceTests)
{
    mDrv.AddFile("tst:/here", 5);
    struct Case {
        const char* name;
        int status;
    };
    // Unknown device, missing file, a prefix longer than a device name.
    const Case cases[] = {{"nope:file", -2}, {"missing", -2}, {"averyveryverylongdevice:f", -2}, {"here", 1}};
    for (const Case& c : cases) {
        const int id = FILESYS_open(c.name, 1, 100, nullptr);
        // Even a hopeless name gets an id. The failure shows only in the status, -2, and in the
        // handle of 0.
        ASSERT_NE(id, 0);
        EXPECT_EQ(FILESYS_waitop(id), c.status) << c.name;
        const int h = FILESYS_completeop(id);
        EXPECT_EQ(h != 0, c.status == 1) << c.name;
        if (h) CloseFile(h);
    }
    // Here a missing file is an answer and not a failure: the operation ends with status 1 and its
    // result is 0.
    for (const Case& c : cases) {
        const int id = FILESYS_exists(c.name, 100, nullptr);
        EXPECT_EQ(FILESYS_waitop(id), 1) << c.name;
        EXPECT_EQ(FILESYS_completeop(id), c.status == 1 ? 1 : 0) << c.name;
    }
    EXPECT_EQ(mDrv.openFlags.back(), 0x30001);
    // Existence probes leave no handle behind.
    EXPECT_EQ(gpFileSysInfo->FreeFileSysHandles.nNodes, 32u);
}

TEST_F(FileSysFixture, OverLongPathsAreRefusedNotCut)
{
    const std::string name(FILE_MAXPATH, 'n');
    // The file exists under its full name, so the refusal can only come from the length of the
    // path that has to be built.
    mDrv.AddFile("tst:/" + name, 1);
    mDrv.opens.clear();
    const int id = FILESYS_open(name.c_str(), 1, 100, nullptr);
    EXPECT_EQ(FILESYS_waitop(id), -2);
    EXPECT_EQ(FILESYS_completeop(id), 0);
    EXPECT_TRUE(mDrv.opens.empty()) << "no cut name reaches the driver";

    // The same name with its device prefix needs no building and opens.
    const int h = OpenFile(("tst:/" + name).c_str());
    EXPECT_NE(h, 0);
    CloseFile(h);
}

TEST_F(FileSysFixture, PoolsRunOutCleanly)
{
    mDrv.AddFile("tst:/f", 4);
    // Every handle in use: the next open fails and the driver's file is closed again.
    std::vector<int> handles;
    // This takes all 32 handles of the pool.
    for (int i = 0; i < 32; ++i) handles.push_back(OpenFile("f"));
    const int closesBefore = mDrv.closes;
    const int id = FILESYS_open("f", 1, 100, nullptr);
    EXPECT_EQ(FILESYS_waitop(id), -2);
    EXPECT_EQ(FILESYS_completeop(id), 0);
    // The driver opens the file before the lack of a handle is noticed, so the failed open has to
    // close it again or the driver's file would leak.
    EXPECT_EQ(mDrv.closes, closesBefore + 1);
    for (int h : handles) CloseFile(h);

    // Every operation record in use: the request returns 0.
    mDrv.CloseGate();
    char b;
    std::vector<int> ids;
    const int h = OpenFile("f");
    // The 64 reads need every record, so the open above must have returned its own by now. They
    // share one byte because the data does not matter.
    for (int i = 0; i < 64; ++i) ids.push_back(FILESYS_read(h, 0, &b, 1, 100, nullptr));
    mDrv.WaitUntilHeld();
    // With no record left the call returns 0 at once and does not wait for one to come free.
    EXPECT_EQ(FILESYS_read(h, 0, &b, 1, 100, nullptr), 0);
    EXPECT_EQ(FILESYS_size(0, 100, nullptr), 0) << "no handle";
    mDrv.OpenGate();
    for (int id2 : ids) {
        EXPECT_EQ(FILESYS_waitop(id2), 1);
        FILESYS_completeop(id2);
    }
    CloseFile(h);
}

TEST_F(FileSysFixture, WaitingFromAnotherThreadAndDirectInfo)
{
    mDrv.AddFile("tst:/f", 42);
    const int h = OpenFile("f");
    int status = 0;
    long long size = 0;
    // The results are plain variables: they are read only after the join, which orders the
    // thread's writes before the checks.
    std::thread other([&] {
        const int id = FILESYS_size(h, 100, nullptr);
        status = FILESYS_waitop(id);
        size = FILESYS_completeop64(id);
    });
    other.join();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(size, 42);

    s64 location = -1, length = -1;
    EXPECT_EQ(PlenkFile::GetInfoFastByName("f", 0, &location, &length), 1);
    EXPECT_EQ(length, 42);
    EXPECT_GE(location, 0x1000);
    EXPECT_EQ(mDrv.openFlags.back(), 0x20001);
    EXPECT_EQ(PlenkFile::GetInfoFastByName("missing", 0, &location, &length), 0);
    // A failed lookup clears both results, so the 42 from the call before does not remain.
    EXPECT_EQ(location, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(PlenkFile::GetInfoFastByHandle(h, &location, &length), 1);
    EXPECT_EQ(length, 42);
    CloseFile(h);
}

TEST_F(FileSysFixture, DevicesStartLazilyAndStopOnRemoval)
{
    EXPECT_EQ(gpFileSysInfo->DeviceMemory[1].running, 0);
    EXPECT_EQ(mDrv.inits, 0);
    const int id = FILESYS_exists("tst:none", 100, nullptr);
    // The device is started when the request is queued, which is why this is checked before the
    // wait.
    EXPECT_EQ(gpFileSysInfo->DeviceMemory[1].running, 1);
    EXPECT_EQ(mDrv.inits, 1);
    FILESYS_waitop(id);
    FILESYS_completeop(id);
    PlenkFile::RemoveDevice(1);
    EXPECT_EQ(mDrv.restores, 1);
    EXPECT_EQ(FILE_nametodevice("tst:x"), nullptr);
    EXPECT_EQ(gpFileSysInfo->FreeDevices.nNodes, 2u);
    // Slot 2 was already free when slot 1 was given back, so it stands in front and is handed out
    // first.
    EXPECT_EQ(PlenkFile::AddDevice(&mDrv, 0), 2) << "freed slots go to the back of the free list";
}
