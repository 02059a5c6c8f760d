// The guideline sub-tasks: mount, storage-status message and space check,
// started as a guideline task starts them and read back when they end.
#include "database/SaveLibFixture.h"

// Inside the library's namespace its own status names come first, before
// the game-facing ones other test files bring in.
namespace Plenkmc {
namespace {
using namespace savelib_test;

class SaveSubTaskTest : public BackEndTest {
protected:
    void TearDown() override
    {
        // The icon count is a global that adds a banner to the space a save needs; left set, it
        // would change the sums of the tests that follow.
        gNumBannerIcons = 0;
        BackEndTest::TearDown();
    }
    // Starts a sub-task the way a guideline task's step does: under the worker's mutex.
    template <typename Fn>
    void StartSubTask(Fn start)
    {
        // The lock ends with this function, before the test runs a pass.
        MutexLock lock(gInterfaceMutex);
        start();
    }
    // The sub-tasks are static objects of the back end, so their fields can still be read after
    // the task has ended, until the next Start.
    TaskTrcCheckSpace& space = REVInterface::mTaskTrcCheckSpace;
    TaskShowCardStatusMsg& status = REVInterface::mTaskShowCardStatusMsg;
};

TEST_F(SaveSubTaskTest, ANewSaveAsksForItsBlocksAndTheMissingBanner)
{
    gNumBannerIcons = 2;
    const FileInfo info = SaveInfo("GPR_ZYLP", 70000);
    // The storage can take exactly what the save and its banner need, then one less of each.
    const struct { NANDHostQuotas quotas; CardStatus want; } cases[] = {
        {{8, 2, 8, 2}, STATUS_OK},
        {{7, 2, 8, 2}, STATUS_INSUFFICIENT_HOME_BLOCK},
        {{8, 1, 8, 2}, STATUS_INSUFFICIENT_HOME_FILE},
        {{8, 2, 7, 2}, STATUS_INSUFFICIENT_SYS_BLOCK},
        {{7, 1, 8, 1}, STATUS_INSUFFICIENT_SYS_FILE},
    };
    for (const auto& c : cases) {
        NANDHostSetQuotas(c.quotas);
        StartSubTask([&] { space.Start(0, &info, TID_TRC_SAVEFILE, false); });
        // A sub-task that ends without a question publishes no message; its outcome is only in its
        // fields.
        EXPECT_TRUE(RunToIdle().empty());
        // 70000 bytes take 5 blocks of 16384, since 4 hold only 65536. The other 3 blocks and the
        // second file are the banner's.
        EXPECT_EQ(space.mBlocksNeeded, 8u);
        EXPECT_EQ(space.mFilesNeeded, 2u);
        EXPECT_FALSE(space.mFileExists);
        // The result says that the check itself worked, even in the rows where space is short; the
        // shortage shows only in the status.
        EXPECT_EQ(space.mTaskResult, RESULT_SUCCESS);
        EXPECT_EQ(space.mCardStatus, c.want);
    }
}

TEST_F(SaveSubTaskTest, SavingOverTheSameFileAsksForNothing)
{
    folder.Put("GPR_ZYLP", 5 * 16384);
    folder.Put("GPR_ZYLP2", 5 * 16384);  // matches no exact name: not counted
    // With every quota at 0 a request for even one block would fail. The 5 blocks of the old file
    // cover the 5 needed, so the storage is not asked at all, as the call count below shows.
    NANDHostSetQuotas({0, 0, 0, 0});
    const FileInfo info = SaveInfo("GPR_ZYLP", 70000);
    StartSubTask([&] { space.Start(0, &info, TID_TRC_SAVEFILE, false); });
    RunToIdle();
    EXPECT_TRUE(space.mFileExists);
    EXPECT_EQ(space.mBlocksUsed, 5u);
    EXPECT_EQ(space.mBlocksNeeded, 0u);
    EXPECT_EQ(space.mFilesNeeded, 0u);
    EXPECT_EQ(space.mTaskResult, RESULT_SUCCESS);
    EXPECT_EQ(space.mCardStatus, STATUS_OK);
    EXPECT_EQ(NANDHostCallCount(NAND_CALL_CHECK), 0u);
    // Needs of nothing given by the caller succeed on a full storage too.
    StartSubTask([&] { space.Start(0, &info, 0, 0, TID_TRC_SAVECHECK, false); });
    RunToIdle();
    EXPECT_EQ(space.mTaskResult, RESULT_SUCCESS);
    EXPECT_EQ(space.mCardStatus, STATUS_OK);
}

TEST_F(SaveSubTaskTest, TheSpaceCheckFailsWhenTheStorageDoesNotAnswer)
{
    const FileInfo info = SaveInfo("GPR_ZYLP", 100);
    // A storage that does not answer gives a result of retry, unlike the forced failure of the
    // check further down, which gives a plain failure.
    NANDHostSetStorageMissing(true);
    StartSubTask([&] { space.Start(0, &info, TID_TRC_SAVEFILE, false); });
    RunToIdle();
    EXPECT_EQ(space.mTaskResult, RESULT_RETRY);
    EXPECT_EQ(space.mCardStatus, STATUS_FAILED);
    NANDHostSetStorageMissing(false);
    // The console's check itself failing is no success.
    NANDHostForceResult(NAND_CALL_CHECK, NAND_RESULT_UNKNOWN);
    StartSubTask([&] { space.Start(0, &info, TID_TRC_SAVEFILE, false); });
    RunToIdle();
    EXPECT_EQ(space.mTaskResult, RESULT_FAILED);
    EXPECT_EQ(space.mCardStatus, STATUS_UNKNOWN);
}

TEST_F(SaveSubTaskTest, AFileThePlayerDisownsIsNotCounted)
{
    folder.Put("GPR_ZYLP", 2 * 16384);
    const FileInfo info = SaveInfo("GPR_*", 0);
    for (UserMessage answer : {UMSG_NO, UMSG_YES}) {
        // The needs are given by the caller here, 3 blocks and 1 file, and the final true turns on
        // the question about each file found.
        StartSubTask([&] { space.Start(0, &info, 3, 1, TID_TRC_STARTGAME, true); });
        Message* m = nullptr;
        for (int i = 0; i < 10 && !m; ++i) m = Pass();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mMsg, LMSG_IS_IT_YOUR_FILE);
        EXPECT_STREQ(m->info.fileInfo.fileName, "GPR_ZYLP");
        EXPECT_EQ(m->info.fileInfo.fileSize, 2 * 16384);
        back->SendMessage(answer, 0);
        RunToIdle();
        // The file fills exactly 2 blocks, and they count as used only when the player says it is
        // his.
        EXPECT_EQ(space.mBlocksUsed, answer == UMSG_YES ? 2u : 0u);
    }
}

TEST_F(SaveSubTaskTest, TheStatusMessageAsksOnlyWhereThePlayerCanAnswer)
{
    Texts()[35] = u"Cannot reach the storage";
    Texts()[44] = u"Retry";
    Texts()[50] = u"Continue";
    // A given retry or cancel passes through unchanged. A given failure turns into success when
    // the status is OK or a shortage of home files, but stays a failure when the status is
    // unknown.
    const struct { TaskResult given; CardStatus status; TaskResult want; } silent[] = {
        {RESULT_RETRY, STATUS_NO_CARD, RESULT_RETRY},
        {RESULT_CANCELLED, STATUS_CARD_DAMAGED, RESULT_CANCELLED},
        {RESULT_FAILED, STATUS_INSUFFICIENT_HOME_FILE, RESULT_SUCCESS},
        {RESULT_FAILED, STATUS_OK, RESULT_SUCCESS},
        {RESULT_FAILED, STATUS_UNKNOWN, RESULT_FAILED},
        {RESULT_UNKNOWN, STATUS_FAILED, RESULT_FAILED},
    };
    for (const auto& c : silent) {
        StartSubTask([&] { status.Start(0, c.given, c.status, TID_TRC_SAVEFILE, false); });
        EXPECT_TRUE(RunToIdle(10).empty()) << c.status;
        EXPECT_FALSE(back->IsBusy()) << c.status;
        EXPECT_EQ(status.mTaskResult, c.want) << c.status;
        EXPECT_EQ(status.mCardStatus, c.status);
    }
    // Answers go by position: option 1 is Retry (44), option 2 is Continue (50), which cancels.
    // Option 3 was never offered and ends in failure. Text 49 is not in the table, so only its id
    // is compared.
    const struct { CardStatus status; unsigned msgId; UserMessage answer; TaskResult want; } asked[] = {
        {STATUS_NO_CARD, 35, UMSG_OPTION1, RESULT_RETRY},
        {STATUS_CARD_DAMAGED, 49, UMSG_OPTION2, RESULT_CANCELLED},
        {STATUS_NO_CARD, 35, UMSG_OPTION3, RESULT_FAILED},
    };
    for (const auto& c : asked) {
        StartSubTask([&] { status.Start(0, RESULT_FAILED, c.status, TID_TRC_LOADFILE, false); });
        // One pass after the start is enough to publish the question.
        Message* m = Pass();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mMsg, LMSG_TRC);
        EXPECT_EQ(m->info.trc.mMsgId, c.msgId);
        ASSERT_EQ(m->info.trc.mNumOptions, 2u);
        EXPECT_EQ(m->info.trc.mOptions[0].mMsgId, 44u);
        EXPECT_EQ(m->info.trc.mOptions[1].mMsgId, 50u);
        // Further passes neither repeat the question nor end the task; it stays busy until
        // SendMessage brings an answer.
        EXPECT_TRUE(RunToIdle(5).empty());
        EXPECT_TRUE(back->IsBusy());  // waiting for the answer
        back->SendMessage(c.answer, 0);
        RunToIdle();
        EXPECT_FALSE(back->IsBusy());
        EXPECT_EQ(status.mTaskResult, c.want);
    }
    EXPECT_EQ(Narrow(Locale::GetString(35, nullptr)), "Cannot reach the storage");
}

TEST_F(SaveSubTaskTest, TheMountAlwaysSucceedsAndMarksTheStorage)
{
    // The mounted flag is static and may still be set from an earlier test, which would let the
    // check below pass without a mount.
    REVDriver::mMounted = false;
    StartSubTask([&] { REVInterface::mTaskTrcMount.Start(0, TID_TRC_SAVEFILE, false); });
    EXPECT_TRUE(RunToIdle().empty());
    EXPECT_EQ(REVInterface::mTaskTrcMount.mTaskResult, RESULT_SUCCESS);
    EXPECT_EQ(REVInterface::mTaskTrcMount.mCardStatus, STATUS_OK);
    EXPECT_TRUE(REVDriver::mMounted);
    EXPECT_TRUE(REVDriver::mIsCardPresent);
}

}  // namespace
}  // namespace Plenkmc
