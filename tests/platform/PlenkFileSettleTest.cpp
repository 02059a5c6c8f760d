// The file system on the virtual clock: operations queued by the game wait
// until it is settled (by the host's I/O fence or the main thread's own
// waits), then run to the end of every chain their callbacks start.
#include "FileTestDevice.h"

#include <chrono>
#include <thread>

#include "host/os/OSTime.h"

namespace {

struct Chain {
    int handle = 0;
    int follow = 0;  // the read the first one's callback queues
    char buffer[8] = {};
};
Chain gChain;

void QueueFollowUp(int id, int, void*)
{
    FILESYS_completeop(id);
    gChain.follow = FILESYS_read(gChain.handle, 4, gChain.buffer + 4, 4, 100, nullptr);
}

// Room for a worker that did not wait to run; what the test looks at does
// not hang on it.
void LetTheHostRun() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

class FileSettle : public FileSysFixture {
protected:
    void TearDown() override
    {
        OSHostUseVirtualClock(false);
        FileSysFixture::TearDown();
    }
};

}  // namespace

TEST_F(FileSettle, QueuedReadsWaitForTheSettlingAndItsChainsRunToTheirEnd)
{
    mDrv.AddFile("tst:/f", 16);
    gChain = {};
    gChain.handle = OpenFile("f");
    OSHostUseVirtualClock(true);

    const int first = FILESYS_read(gChain.handle, 0, gChain.buffer, 4, 100, nullptr);
    FILESYS_callbackop(first, QueueFollowUp);
    LetTheHostRun();
    EXPECT_EQ(FILESYS_opstatus(first), 0) << "a worker took the read before the file system was settled";
    EXPECT_EQ(gChain.follow, 0);

    FILE_settle();
    ASSERT_NE(gChain.follow, 0) << "the first read's callback never ran";
    EXPECT_EQ(FILESYS_opstatus(gChain.follow), 1) << "the follow-up read queued by the callback was left waiting";
    EXPECT_EQ(FILESYS_completeop(gChain.follow), 4);

    // The host's fence settles as well (the file system installs it), and so
    // does the main thread's wait for one operation.
    const int second = FILESYS_size(gChain.handle, 100, nullptr);
    LetTheHostRun();
    EXPECT_EQ(FILESYS_opstatus(second), 0);
    OSHostIOFence();
    EXPECT_EQ(FILESYS_opstatus(second), 1);
    EXPECT_EQ(FILESYS_completeop64(second), 16);
    const int third = FILESYS_size(gChain.handle, 100, nullptr);
    EXPECT_EQ(FILESYS_waitop(third), 1);
    FILESYS_completeop(third);

    // Back on the real clock the workers run freely again.
    OSHostUseVirtualClock(false);
    const int fourth = FILESYS_size(gChain.handle, 100, nullptr);
    EXPECT_EQ(FILESYS_waitop(fourth), 1);
    EXPECT_EQ(FILESYS_completeop64(fourth), 16);
    CloseFile(gChain.handle);
}
