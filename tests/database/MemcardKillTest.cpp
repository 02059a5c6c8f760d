// A game killed while it saves its profiles: a child process saves a new
// profile through the memory-card manager and the save library and is killed
// at its k-th storage call, for every k up to the whole save; the next start
// loads the previous profile or the new one, never a damaged one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "database/StorageCallHooks.h"
#include "database/MemcardLibraryFixture.h"

namespace memcard_test {

// The library is started anew in each process: a child forked from a
// process whose worker thread runs would have no worker.
class MemcardKillTest : public MemcardEntryTest {
protected:
    void SetUp() override
    {
        MemcardEntryTest::SetUp();
        Register();
        savelib_test::Texts().clear();
        savelib_test::FillPlayerTexts();
    }
    // A start of the game: the library up, one operation, the library down.
    std::string Run(const std::function<void(LibraryCard&)>& request)
    {
        Plenkmc::REVInterface::SetWorkerPacing(Plenkmc::REVInterface::PACING_STEPPED, 3);
        NotingMemcardFlow flow;
        FEMemcardStateManager::sInstance = &flow;
        auto lib = std::make_unique<LibraryCard>();
        MemcardManager::spInstance = lib.get();
        lib->mCarStableVersionNumber = card.mCarStableVersionNumber;
        lib->mRaceDBVersionNumber = card.mRaceDBVersionNumber;
        lib->InitPlenkmemcard();
        request(*lib);
        for (int i = 0; i < 600 && EndNotices(flow).empty(); ++i) {
            lib->Update(16);
            if (lib->pending != PlenkmcIface::CHOICE_NONE) {
                const PlenkmcIface::MessageChoices choice = lib->pending;
                lib->pending = PlenkmcIface::CHOICE_NONE;
                lib->mpIMemcard->MessageDone(choice);
            }
        }
        lib.reset();
        FEMemcardStateManager::sInstance = nullptr;
        Plenkmc::gNumBannerIcons = 0;
        const std::vector<std::string> ends = EndNotices(flow);
        return ends.empty() ? "" : ends.back();
    }
    std::string Save(int value)
    {
        SetValues(value, value, 's');
        return Run([](LibraryCard& lib) { lib.Save(SAVETYPE_PROFILES, 0); });
    }
    std::string Load()
    {
        SetValues(0, 0, 'x');
        return Run([](LibraryCard& lib) { lib.Load(SAVETYPE_PROFILES, 0); });
    }

    savelib_test::SaveFolder folder;
};

TEST_F(MemcardKillTest, AKilledSaveLeavesTheOldProfileOrTheNewOne)
{
    ASSERT_EQ(Save(111), "OnSaveDone 4");
    const std::vector<char> old = folder.Bytes("GBP_ZYLP");
    savelib_test::sStorageCallsMade = 0;
    NANDHostSetCallHook(savelib_test::CountStorageCall);
    ASSERT_EQ(Save(222), "OnSaveDone 4");
    NANDHostSetCallHook(nullptr);
    const int calls = savelib_test::sStorageCallsMade;
    ASSERT_GT(calls, 5);

    int sawOld = 0, sawNew = 0;
    for (int k = 1; k <= calls; ++k) {
        ASSERT_EQ(Save(111), "OnSaveDone 4");
        ASSERT_EQ(folder.Bytes("GBP_ZYLP"), old);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A child that hangs (it would never reach its storage call) is
            // ended, and fails below.
            alarm(20);
            savelib_test::sStorageCallsLeft = k;
            NANDHostSetCallHook(savelib_test::KillAtStorageCall);
            _exit(Save(222) == "OnSaveDone 4" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child did not die at storage call " << k << " (status " << status << ")";
        ASSERT_EQ(Load(), "OnLoadDone 0") << "killed at storage call " << k;
        ASSERT_TRUE(alpha.value == 111 || alpha.value == 222) << k << ": " << alpha.value;
        EXPECT_EQ(beta.value, alpha.value) << k << ": one profile, never a mixture";
        (alpha.value == 111 ? sawOld : sawNew) += 1;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0) << "a kill after the file's replacement keeps the new profile";
}

}  // namespace memcard_test
