// The disc device: path forms, the aligned transfer sequence of reads, clamping, seeks and the drive-error wait.
#include "platform/file/RevDvdFileDeviceDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/os/OSTime.h"

namespace fs = std::filesystem;

namespace {

struct Transfer {
    uintptr_t addr;
    u32 length;
    u32 offset;
    bool operator==(const Transfer&) const = default;
};

std::mutex gTransferMutex;
std::vector<Transfer> gTransfers;
std::atomic<bool> gFailNextTransfer{false};

void RecordTransfer(void* addr, u32 length, u32 offset)
{
    std::lock_guard<std::mutex> lock(gTransferMutex);
    gTransfers.push_back({reinterpret_cast<uintptr_t>(addr), length, offset});
    if (gFailNextTransfer.exchange(false)) DVDHostSetDriveStatus(DVD_STATE_COVER_OPEN);
}

u8 ByteAt(int offset) { return static_cast<u8>(offset * 13 + 7); }

class RevDvdTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-dvddev-XXXXXX";
        sDir = mkdtemp(tmpl);
        fs::create_directories(sDir / "DATA");
        std::ofstream f(sDir / "DATA" / "Big.bin", std::ios::binary);
        for (int i = 0; i < 40000; ++i) f.put(static_cast<char>(ByteAt(i)));
        f.close();
        ASSERT_TRUE(DVDHostSetRoot(sDir.c_str()));
        DVDInit();
    }
    static void TearDownTestSuite() { fs::remove_all(sDir); }

    void SetUp() override
    {
        ASSERT_EQ(mDriver.Init(), 1);
        DVDHostSetTransferHook(RecordTransfer);
        mHandle = mDriver.Open("dvd:/DATA/BIG.BIN", 1, nullptr);
        ASSERT_NE(mHandle, -1);
        gTransfers.clear();
    }
    void TearDown() override
    {
        DVDHostSetTransferHook(nullptr);
        mDriver.Close(mHandle);
        mDriver.Restore();
    }

    // Reads count bytes at offset into a buffer misaligned by `skew`; checks the bytes.
    int ReadAt(int offset, int count, int skew)
    {
        mDriver.Seek(mHandle, offset, 0, nullptr, 0);
        std::memset(mBuffer, 0xEE, sizeof(mBuffer));
        int n = mDriver.Read(mHandle, mBuffer + skew, count, nullptr, 0);
        for (int i = 0; i < n; ++i) {
            if (mBuffer[skew + i] != ByteAt(offset + i)) {
                ADD_FAILURE() << "byte " << i << " of a read at " << offset;
                break;
            }
        }
        EXPECT_EQ(mBuffer[skew + n], 0xEE);  // nothing past the request
        if (skew > 0) {
            EXPECT_EQ(mBuffer[skew - 1], 0xEE);
        }
        return n;
    }
    uintptr_t At(int skew) const { return reinterpret_cast<uintptr_t>(mBuffer + skew); }

    static fs::path sDir;
    RevDvdFileDeviceDriver mDriver;
    int mHandle = -1;
    alignas(32) u8 mBuffer[40064];
};
fs::path RevDvdTest::sDir;

TEST_F(RevDvdTest, TransfersAreAlignedAndDeliverExactlyTheRange)
{
    EXPECT_EQ(ReadAt(5, 10, 0), 10);
    EXPECT_EQ(gTransfers.size(), 1u);
    EXPECT_EQ(gTransfers[0].length, 32u);
    EXPECT_EQ(gTransfers[0].offset, 0u);

    gTransfers.clear();
    EXPECT_EQ(ReadAt(40, 100, 8), 100);  // same misalignment: head, middle in place, tail
    ASSERT_EQ(gTransfers.size(), 3u);
    EXPECT_EQ(gTransfers[0].length, 32u);
    EXPECT_EQ(gTransfers[0].offset, 32u);
    EXPECT_EQ(gTransfers[1], (Transfer{At(32), 64, 64}));
    EXPECT_EQ(gTransfers[2].length, 32u);
    EXPECT_EQ(gTransfers[2].offset, 128u);

    gTransfers.clear();
    EXPECT_EQ(ReadAt(40, 20000, 0), 20000);  // different misalignment: all staged
    ASSERT_EQ(gTransfers.size(), 3u);
    EXPECT_EQ(gTransfers[0].offset, 32u);
    EXPECT_EQ(gTransfers[1].length, 16384u);
    EXPECT_EQ(gTransfers[1].offset, 64u);
    EXPECT_EQ(gTransfers[2].offset, 64u + 16384u);
    EXPECT_EQ(gTransfers[2].length, 3616u);  // 20000 - 24 - 16384 = 3592, rounded up to 32
    for (const Transfer& t : gTransfers) EXPECT_NE(t.addr, At(0));

    gTransfers.clear();
    EXPECT_EQ(ReadAt(0, 4096, 0), 4096);  // all aligned: one transfer in place
    EXPECT_EQ(gTransfers, (std::vector<Transfer>{{At(0), 4096, 0}}));
}

TEST_F(RevDvdTest, ReadsAreClampedToTheFile)
{
    EXPECT_EQ(ReadAt(39990, 100, 3), 10);
    EXPECT_EQ(mDriver.Seek(mHandle, 0, 1, nullptr, 0), 0);
    gTransfers.clear();
    EXPECT_EQ(ReadAt(40000, 10, 0), 0);
    EXPECT_EQ(ReadAt(50000, 10, 0), 0);
    EXPECT_TRUE(gTransfers.empty());

    // Positions: the read advances, seeks from the current place and from the end.
    mDriver.Seek(mHandle, 100, 0, nullptr, 0);
    u8 b[4];
    EXPECT_EQ(mDriver.Read(mHandle, b, 4, nullptr, 0), 4);
    EXPECT_EQ(b[0], ByteAt(100));
    EXPECT_EQ(mDriver.Seek(mHandle, 6, 1, nullptr, 0), 6);
    EXPECT_EQ(mDriver.Read(mHandle, b, 1, nullptr, 0), 1);
    EXPECT_EQ(b[0], ByteAt(110));
    mDriver.Seek(mHandle, 1, 2, nullptr, 0);
    EXPECT_EQ(mDriver.Read(mHandle, b, 4, nullptr, 0), 1);
    EXPECT_EQ(b[0], ByteAt(39999));
    EXPECT_EQ(mDriver.Getsize(mHandle), 40000);
    EXPECT_EQ(mDriver.QueryLocation(mHandle), 0);
}

TEST_F(RevDvdTest, PathFormsAndRefusedNames)
{
    for (const char* name : {"dvd:/DATA/BIG.BIN", "/data/big.bin", "\\DATA\\Big.bin", "dvd:\\DATA\\BIG.BIN", "DATA/BIG.BIN"}) {
        int h = mDriver.Open(name, 1, nullptr);
        EXPECT_NE(h, -1) << name;
        if (h == -1) continue;
        EXPECT_EQ(mDriver.Getsize(h), 40000) << name;
        mDriver.Close(h);
    }
    std::string tooLong = "dvd:/" + std::string(300, 'A');
    std::string longest = "/" + std::string(254, 'B');  // 255 characters: fits, but is not on the disc
    for (const std::string& name : {std::string("dvd:/MISSING.BIN"), std::string("dvd:/DATA"), tooLong, longest}) {
        EXPECT_EQ(mDriver.Open(name.c_str(), 1, nullptr), -1) << name.size();
    }
    // Failed opens give their handle back: all the others can still be opened.
    std::vector<int> handles;
    for (int h; (h = mDriver.Open("/DATA/BIG.BIN", 1, nullptr)) != -1;) handles.push_back(h);
    EXPECT_EQ(handles.size(), 7u);  // MaxOpenFiles 8 by default, one held by the fixture
    for (int h : handles) mDriver.Close(h);
}

// Information opens come from the caller's thread and closes from any
// thread while the worker opens and closes: no handle is ever given to two
// open files at once, and none is lost.
TEST_F(RevDvdTest, OpensAndClosesFromSeveralThreadsNeitherShareNorLoseHandles)
{
    std::mutex heldMutex;
    std::set<int> held;
    std::atomic<int> shared{0};
    auto churn = [&] {
        for (int i = 0; i < 20000; ++i) {
            const int h = mDriver.Open("/DATA/BIG.BIN", 1, nullptr);
            if (h == -1) continue;
            {
                std::lock_guard<std::mutex> lock(heldMutex);
                if (!held.insert(h).second) ++shared;
            }
            std::this_thread::yield();
            {
                std::lock_guard<std::mutex> lock(heldMutex);
                held.erase(h);
            }
            mDriver.Close(h);
        }
    };
    std::vector<std::thread> others;
    for (int t = 0; t < 3; ++t) others.emplace_back(churn);
    churn();
    for (std::thread& t : others) t.join();
    EXPECT_EQ(shared.load(), 0);
    std::vector<int> handles;
    for (int h; (h = mDriver.Open("/DATA/BIG.BIN", 1, nullptr)) != -1;) handles.push_back(h);
    EXPECT_EQ(handles.size(), 7u);  // all but the fixture's
    for (int h : handles) mDriver.Close(h);
}

TEST_F(RevDvdTest, DriveErrorHoldsTheReadUntilTheDriveRecovers)
{
    OSHostUseVirtualClock(true, OSSecondsToTicks(10));
    u32 polls = DVDHostGetStatusPolls();
    gFailNextTransfer = true;  // the cover opens while the transfer completes
    std::atomic<int> result{-1};
    std::atomic<u32> pollsAtReturn{0};
    std::thread reader([&] {
        result = ReadAt(5, 10, 0);
        pollsAtReturn = DVDHostGetStatusPolls();
    });
    // Moves the virtual clock on by 100 ms steps until the reader has polled
    // the drive n times. (A step that lands before the reader has gone back
    // to sleep is simply repeated.)
    auto advanceUntilPolls = [&](u32 n) {
        while (DVDHostGetStatusPolls() < polls + n && result.load() == -1) {
            OSHostAdvanceClock(OSMillisecondsToTicks(100));
            for (int spin = 0; spin < 100000 && DVDHostGetStatusPolls() < polls + n; ++spin) std::this_thread::yield();
        }
    };
    while (DVDHostGetStatusPolls() < polls + 1) std::this_thread::yield();
    for (u32 n = 2; n <= 4; ++n) {
        advanceUntilPolls(n);
        EXPECT_EQ(result.load(), -1);  // still held by the drive error
    }
    u32 before = DVDHostGetStatusPolls();
    DVDHostSetDriveStatus(DVD_STATE_END);
    while (result.load() == -1) advanceUntilPolls(before - polls + 1);
    reader.join();
    EXPECT_EQ(result.load(), 10);
    EXPECT_EQ(pollsAtReturn.load(), before + 1);  // it returns at its first poll after the drive recovered
    OSHostUseVirtualClock(false);
}

}  // namespace
