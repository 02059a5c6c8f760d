// A save killed at any storage call leaves the entry as the old save or the
// new one, whole: a child process writes the new save through the driver and
// is killed at its k-th storage call, for every k up to the whole save.
#include "database/SaveLibFixture.h"
#include "database/StorageCallHooks.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Inside the library's namespace its own names come first, before the
// game-facing ones other test files bring in.
namespace Plenkmc {
using namespace savelib_test;

class SaveKillTest : public ::testing::Test {
protected:
    SaveKillTest()
    {
        SetMemAllocator(&allocator);
        driver = new REVDriver(nullptr);
    }
    ~SaveKillTest() override
    {
        delete driver;
        SetMemAllocator(nullptr);
    }
    // Writes a save of `size` bytes, each `fill`, in blocks of 4000 bytes.
    bool Save(int size, char fill)
    {
        FileInfo info = SaveInfo("GPR_ZYLP", size);
        OpenFileDescriptor* h = nullptr;
        if (driver->OpenFile(0, &info, FOM_CREATE, &h) != CR_SUCCESS) return false;
        std::vector<char> data(4000, fill);
        bool ok = true;
        for (int at = 0; at < size && ok; at += 4000) {
            ok = driver->WriteFile(h, data.data(), std::min(4000, size - at), nullptr) == CR_SUCCESS;
        }
        return driver->CloseFile(h) == CR_SUCCESS && ok;
    }

    SaveFolder folder;
    CountingAllocator allocator;
    REVDriver* driver = nullptr;
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewFileWhole)
{
    ASSERT_TRUE(Save(70000, 'n'));
    const std::vector<char> saved = folder.Bytes("GPR_ZYLP");
    ASSERT_TRUE(Save(40000, 'o'));
    const std::vector<char> old = folder.Bytes("GPR_ZYLP");
    savelib_test::sStorageCallsMade = 0;
    NANDHostSetCallHook(savelib_test::CountStorageCall);
    ASSERT_TRUE(Save(70000, 'n'));
    NANDHostSetCallHook(nullptr);
    const int calls = savelib_test::sStorageCallsMade;
    ASSERT_GT(calls, 10);

    int sawOld = 0, sawNew = 0;
    for (int k = 1; k <= calls + 1; ++k) {
        ASSERT_TRUE(Save(40000, 'o'));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child forked while a thread of this process held the host's
            // scheduler can wait for ever on it: one stuck that long dies as a
            // killed game does.
            alarm(20);
            savelib_test::sStorageCallsLeft = k;
            NANDHostSetCallHook(savelib_test::KillAtStorageCall);
            _exit(Save(70000, 'n') ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (k <= calls) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "call " << k;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        ASSERT_EQ(NANDInit(), NAND_RESULT_OK);  // as the next run starts
        const std::vector<char> now = folder.Bytes("GPR_ZYLP");
        ASSERT_TRUE(now == old || now == saved) << "killed at call " << k << ": " << now.size() << " bytes";
        (now == old ? sawOld : sawNew)++;
        for (const auto& e : std::filesystem::directory_iterator(folder.dir)) {
            EXPECT_NE(e.path().filename().string().rfind(".tmp.", 0), 0u) << "left " << e.path();
        }
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace Plenkmc
