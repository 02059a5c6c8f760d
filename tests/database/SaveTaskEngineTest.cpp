// The task engine: the message timer, option texts and answers, suspended
// tasks, the one message in flight, and the plain storage operations.
#include "database/SaveLibFixture.h"

// Inside the library's namespace its own names come first, before the
// game-facing ones other test files bring in.
namespace Plenkmc {
using namespace savelib_test;

namespace {

TEST(SaveMessageTimerTest, ExpiresOnlyAfterMoreThanItsTime)
{
    MessageTimer timer;
    timer.mNumSecondsDefaultDelay = 3;
    EXPECT_TRUE(timer.IsExpired());  // not running
    // Zero seconds means the default delay, here 3 seconds or 3000 ticks. The comparison is
    // strict, so the timer still runs at 3000 and expires at 3001.
    timer.Set(0);
    timer.mNumTicksElapsed = 3000;
    EXPECT_FALSE(timer.IsExpired());
    timer.mNumTicksElapsed = 3001;
    EXPECT_TRUE(timer.IsExpired());
    // Asking is what stops the timer: the call that finds it expired also clears the active flag.
    EXPECT_FALSE(timer.mIsActive);
    timer.Set(2);
    EXPECT_EQ(timer.mNumTicksToExpire, 2000u);
}

TEST(SaveMessageTest, OptionsAreTakenLowestByteFirst)
{
    Texts().clear();
    Texts()[40] = u"Yes";
    Texts()[41] = u"No";
    Locale::SetLocaleGetStrCallback(TextOf);
    REVMessage msg;
    // The ids are packed into one value with the first argument in the lowest byte, so 41 comes
    // out as the first option and 40 as the second.
    msg._SetMsgOptions(MsgOptions(41, 40));
    ASSERT_EQ(msg.info.trc.mNumOptions, 2u);
    EXPECT_EQ(msg.info.trc.mOptions[0].mMsgId, 41u);
    EXPECT_EQ(Narrow(msg.info.trc.mOptions[0].mMsg), "No");
    EXPECT_EQ(msg.info.trc.mOptions[1].mMsgId, 40u);
    EXPECT_EQ(Narrow(msg.info.trc.mOptions[1].mMsg), "Yes");
    Texts()[22] = u"%1 %2 free";
    Texts()[33] = u"blocks";
    // The two trailing arguments are treated differently: 12 is written as a number, while 33 is a
    // text id that is looked up and gives the word blocks.
    msg.LC_msg(22, MsgOptions(50, 42), 12, 33);
    EXPECT_EQ(msg.mMsg, LMSG_TRC);
    EXPECT_EQ(msg.info.trc.mMsgId, 22u);
    EXPECT_EQ(Narrow(msg.info.trc.mMsg), "12 blocks free");
    Locale::SetLocaleGetStrCallback(nullptr);
}

TEST(SaveMessageTest, AnAnswerPicksTheNthOfTheOfferedOptions)
{
    // The offered options are a set of bits, so the order written here does not matter: the menu
    // screen is the fourth of its row although it is written third. An answer beyond the last
    // offered option gives none, and so does UMSG_YES, which names no position.
    const struct { UserMessage answer; int offered; InputOptions want; } cases[] = {
        {UMSG_OPTION1, IO_RETRY | IO_CONTINUE, IO_RETRY},
        {UMSG_OPTION2, IO_RETRY | IO_CONTINUE, IO_CONTINUE},
        {UMSG_OPTION2, IO_CONTINUE, IO_NONE},
        {UMSG_OPTION4, IO_NO | IO_YES | IO_MENU_SCREEN | IO_DELETE, IO_MENU_SCREEN},
        {UMSG_YES, IO_YES, IO_NONE},
    };
    for (const auto& c : cases) EXPECT_EQ(ConvertUmsgToOption(c.answer, c.offered, TID_NONE), c.want);
}

TEST(SaveTaskManagerTest, AnEndedTaskResumesTheOneItSuspendedWhereItStood)
{
    TaskManager manager;
    Task outer(TID_TRC_SAVEFILE, &manager), inner(TID_WRITE, &manager);
    manager.StartTask(&outer);
    // The outer task is put in the middle of its work before the inner one suspends it. Resuming
    // must leave both fields alone; a reset would make the task start over instead of going on
    // waiting for its reply.
    outer.mState = TS_WAIT_FOR_USER_REPLY;
    outer.mSubstate = TS_CHECK_RESULT;
    manager.StartTask(&inner);
    EXPECT_EQ(manager.mCurrentTask, &inner);
    manager.EndTask(&inner);
    EXPECT_EQ(manager.mCurrentTask, &outer);
    EXPECT_EQ(outer.mState, TS_WAIT_FOR_USER_REPLY);
    EXPECT_EQ(outer.mSubstate, TS_CHECK_RESULT);
    manager.EndTask(&outer);
    EXPECT_EQ(manager.mCurrentTask, nullptr);
    // Past sixteen suspended tasks a push is dropped.
    std::vector<Task> tasks(18, Task(TID_READ, &manager));
    for (Task& t : tasks) manager.StartTask(&t);
    EXPECT_EQ(manager.mTaskStack.mNumTasks, TaskStack::kCapacity);
    manager.ClearTask();
    EXPECT_EQ(manager.mCurrentTask, nullptr);
    EXPECT_EQ(manager.mTaskStack.mNumTasks, 0);
}

using SaveBackEndTest = BackEndTest;

TEST_F(SaveBackEndTest, OneInstanceIsSharedAndTheLastReleaseEndsIt)
{
    // The second call only adds a reference. Release returns the number left, first 1 and then 0,
    // and the back end has to stay usable in between.
    EXPECT_EQ(Interface::CreateInstance(system), back);
    EXPECT_EQ(back->Release(), 1);
    EXPECT_EQ(gInterface, back);
    EXPECT_EQ(back->GetBlockSize(0), 16384u);
    // The mutex object counts the copies made from it: sharing the instance must not create a
    // second one.
    EXPECT_EQ(mutex.made, 1);
    EXPECT_EQ(back->Release(), 0);
    EXPECT_EQ(gInterface, nullptr);
    // With the last reference gone, every block taken from the allocator has to be back. TearDown
    // sees that gInterface is null and does not release again.
    EXPECT_EQ(allocator.live, 0);
}

TEST_F(SaveBackEndTest, TheWorkerDoesNotStepWhileAMessageWaits)
{
    folder.Put("GPR_A", 100);
    folder.Put("GPR_B", 100);
    back->FindFile(0, nullptr, "GPR_*");
    // Three passes would be enough to go past the first file, but the worker stops once a message
    // waits. The next GetMessage therefore finds nothing, and GPR_B turns up only when passes run
    // again.
    REVInterface::RunWorkerPasses(3);
    Message* m = back->GetMessage(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mMsg, LMSG_FILE_INFO);
    EXPECT_STREQ(m->info.fileInfo.fileName, "GPR_A");
    EXPECT_EQ(back->GetMessage(0), nullptr);  // nothing more ran while it waited
    const std::vector<Message> rest = RunToIdle();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(names[0], "GPR_B");
    EXPECT_EQ(rest[1].mMsg, LMSG_FIND_FILE_DONE);
    EXPECT_EQ(rest[1].mCardStatus, STATUS_OK);
}

TEST_F(SaveBackEndTest, FindsReportMatchingFilesButNeverTheBanner)
{
    folder.Put("banner.bin", 100);
    back->FindFile(0, nullptr, "*");
    std::vector<Message> got = RunToIdle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mMsg, LMSG_FIND_FILE_DONE);
    EXPECT_EQ(got[0].mTaskResult, RESULT_SUCCESS);
    // A find without a match still succeeds as a task; only the status tells that there was
    // nothing. The banner is left out even for a pattern that matches every name.
    EXPECT_EQ(got[0].mCardStatus, STATUS_ENTRY_NOT_FOUND);

    folder.Put("GPR_ZYLP", 100);
    folder.Put("sub/GPR_ZYLP", 16384);
    folder.Put("sub/XPR", 100);
    // The folder part of the pattern chooses where to look, and the name reported keeps it. The
    // plain G* further down stays in the top folder and does not report the file in sub.
    back->FindFile(0, nullptr, "sub/G*");
    got = RunToIdle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].mMsg, LMSG_FILE_INFO);
    EXPECT_EQ(names[0], "sub/GPR_ZYLP");
    EXPECT_EQ(got[0].info.fileInfo.fileSize, 16384);
    back->FindFile(0, nullptr, "G*");
    got = RunToIdle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(names[0], "GPR_ZYLP");
}

TEST_F(SaveBackEndTest, NamesTooLongForTheTaskAreRefused)
{
    const std::string name(64, 'a');
    folder.Put(name.substr(0, 12), 10);
    // Twelve letters and 52 stars make 64 characters. The pattern would match the file just
    // written, so the failure expected below can come only from the length.
    back->FindFile(0, nullptr, (name.substr(0, 12) + std::string(52, '*')).c_str());
    back->DeleteFile(0, nullptr, name.c_str());
    back->SetFileAttribute(0, nullptr, name.c_str(), FA_PUBLIC);
    const std::vector<Message> got = RunToIdle();
    ASSERT_EQ(got.size(), 3u);
    // The three operations are started before any pass runs. Each start suspends the one before
    // it, so they end in reverse order, the attribute first and the find last.
    const LibMessage want[] = {LMSG_SET_ATTRIBUTE_DONE, LMSG_DELETE_FILE_DONE, LMSG_FIND_FILE_DONE};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].mMsg, want[i]);
        EXPECT_EQ(got[i].mTaskResult, RESULT_FAILED);
        EXPECT_EQ(got[i].mCardStatus, STATUS_FAILED);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path(name.substr(0, 12))));
}

TEST_F(SaveBackEndTest, PlainOperationsEndWithTheirResultAndStatus)
{
    // The functions are plain pointers, so the lambdas in the table may capture nothing; they
    // reach the back end through the argument and the storage through its global hooks.
    struct Case {
        const char* what;
        void (*start)(REVInterface*);
        void (*prepare)();
        LibMessage msg;
        TaskResult result;
        CardStatus status;
    };
    // The rows share one back end and their order matters: the mount in the second row is what
    // makes the third an unmount of mounted storage. Result and status are separate answers: a
    // failed free space query ends with success and STATUS_FAILED, and the existence check reports
    // OK even while the storage is missing.
    const Case cases[] = {
        {"unmount, not mounted", [](REVInterface* b) { b->Unmount(0); }, [] {}, LMSG_UNMOUNT_DONE, RESULT_SUCCESS,
         STATUS_OK},
        {"mount", [](REVInterface* b) { b->Mount(0); }, [] {}, LMSG_MOUNT_DONE, RESULT_SUCCESS, STATUS_OK},
        {"unmount, mounted", [](REVInterface* b) { b->Unmount(0); }, [] {}, LMSG_UNMOUNT_DONE, RESULT_SUCCESS,
         STATUS_OK},
        {"storage exists", [](REVInterface* b) { b->CardExists(0); }, [] { NANDHostSetStorageMissing(true); },
         LMSG_CARD_EXISTS_DONE, RESULT_SUCCESS, STATUS_OK},
        {"free space fails", [](REVInterface* b) { b->GetCardInfo(0); }, [] { NANDHostSetStorageMissing(true); },
         LMSG_CARD_INFO_DONE, RESULT_SUCCESS, STATUS_FAILED},
        {"delete missing", [](REVInterface* b) { b->DeleteFile(0, nullptr, "NONE"); }, [] {}, LMSG_DELETE_FILE_DONE,
         RESULT_FAILED, STATUS_ENTRY_NOT_FOUND},
        {"delete damaged", [](REVInterface* b) { b->DeleteFile(0, nullptr, "NONE"); },
         [] { NANDHostForceResult(NAND_CALL_DELETE, NAND_RESULT_CORRUPT); }, LMSG_DELETE_FILE_DONE, RESULT_FAILED,
         STATUS_CARD_DAMAGED},
        {"open missing", [](REVInterface* b) {
             // The open runs in passes made after this lambda has returned, so the info is static
             // to outlast it.
             static FileInfo info = SaveInfo("NONE", 0);
             b->OpenFile(0, info, FOM_READ);
         }, [] {}, LMSG_OPEN_FILE_DONE, RESULT_FAILED, STATUS_ENTRY_NOT_FOUND},
        {"attribute of a missing file", [](REVInterface* b) { b->SetFileAttribute(0, nullptr, "NONE", FA_PUBLIC); },
         [] {}, LMSG_SET_ATTRIBUTE_DONE, RESULT_FAILED, STATUS_FAILED},
    };
    for (const Case& c : cases) {
        c.prepare();
        c.start(back);
        const std::vector<Message> got = RunToIdle();
        // The missing storage is undone after each row, or the rows that follow would fail for the
        // wrong reason.
        NANDHostSetStorageMissing(false);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].mMsg, c.msg) << c.what;
        EXPECT_EQ(got[0].mTaskResult, c.result) << c.what;
        EXPECT_EQ(got[0].mCardStatus, c.status) << c.what;
    }
}

TEST_F(SaveBackEndTest, ASaveWrittenAndReadThroughThePlainOperations)
{
    FileInfo info = SaveInfo("GPR_ZYLP", 20000);
    back->OpenFile(0, info, FOM_CREATE);
    std::vector<Message> got = RunToIdle();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].mTaskResult, RESULT_SUCCESS);
    // The handle arrives only in the message that ends the open; the write and the close below
    // both depend on it.
    OpenFileDescriptor* h = got[0].info.openResult.fileHandle;
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(got[0].info.openResult.fileName, "GPR_ZYLP");
    std::vector<char> data(20000, 'z');
    back->Write(h, data.data(), 20000);
    got = RunToIdle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mMsg, LMSG_WRITE_DONE);
    EXPECT_EQ(got[0].info.writeResult.bytesWritten, 20000);
    back->CloseFile(h);
    got = RunToIdle();
    EXPECT_EQ(got[0].mTaskResult, RESULT_SUCCESS);

    back->OpenFile(0, info, FOM_READ);
    h = RunToIdle()[0].info.openResult.fileHandle;
    ASSERT_NE(h, nullptr);
    // Offset 19999 is the last byte of the 20000 written, so exactly one byte is left to read.
    back->Seek(h, 19999, SF_SET);
    EXPECT_EQ(RunToIdle()[0].mTaskResult, RESULT_SUCCESS);
    char last[2] = {};
    // Read only starts the task. The byte lands in the buffer during the passes of RunToIdle, so
    // the buffer must live until the message has come.
    back->Read(h, last, 1);
    got = RunToIdle();
    EXPECT_EQ(got[0].mMsg, LMSG_READ_DONE);
    EXPECT_EQ(got[0].info.readResult.bytesRead, 1);
    EXPECT_EQ(last[0], 'z');
    // A seek the driver refuses for another reason than the range.
    NANDHostForceResult(NAND_CALL_SEEK, NAND_RESULT_UNKNOWN);
    back->Seek(h, 0, SF_SET);
    got = RunToIdle();
    EXPECT_EQ(got[0].mTaskResult, RESULT_FAILED);
    EXPECT_EQ(got[0].mCardStatus, STATUS_UNKNOWN);
    // An offset of 1048576 lies far beyond the 20000 bytes of the file, and this refusal has a
    // status of its own, unlike the unknown error above.
    back->Seek(h, 1 << 20, SF_SET);
    EXPECT_EQ(RunToIdle()[0].mCardStatus, STATUS_RANGE_ERROR);
    // The length alone makes this read fail, so the null buffer is never filled.
    back->Read(h, nullptr, 1 << 20);
    got = RunToIdle();
    EXPECT_EQ(got[0].mTaskResult, RESULT_FAILED);
    EXPECT_EQ(got[0].mCardStatus, STATUS_RANGE_ERROR);
    // The next file opened starts with no failed transfer behind it.
    back->OpenFile(0, info, FOM_READ);
    ASSERT_EQ(RunToIdle()[0].mTaskResult, RESULT_SUCCESS);
    // The read task is one static object that still held the failure from above. No read has run
    // since, so it is the open that set it back to success.
    EXPECT_EQ(REVInterface::mTaskRead.mTaskResult, RESULT_SUCCESS);
    EXPECT_EQ(REVInterface::mTaskRead.mCardStatus, STATUS_OK);
}

TEST_F(SaveBackEndTest, AnExpireDelayAnswerStopsTheMessageTimer)
{
    REVInterface::mMsgTimer.Set(0);
    // The argument is the time passed since the last call, and it is what moves the timer: 2000
    // ticks are counted, fewer than the default delay started above.
    back->GetMessage(2000);
    EXPECT_FALSE(REVInterface::mMsgTimer.IsExpired());
    back->SendMessage(UMSG_EXPIRE_DELAY, 0);
    // The timer reports expired although its time is not up, because a stopped timer counts as
    // expired.
    EXPECT_TRUE(REVInterface::mMsgTimer.IsExpired());
    EXPECT_EQ(REVInterface::mUserMsg, UMSG_EXPIRE_DELAY);
    // With no task and no message, GetMessage gives nothing and the stopped timer stays.
    EXPECT_EQ(back->GetMessage(5000), nullptr);
    // The 5000 of the last call is not added, since a stopped timer no longer counts.
    EXPECT_EQ(REVInterface::mMsgTimer.mNumTicksElapsed, 2000u);
}

TEST_F(SaveBackEndTest, ClearingDropsEveryTaskAndTheWaitingMessage)
{
    folder.Put("GPR_A", 10);
    back->Mount(0);
    // The find suspends the mount, so one task is current and one is on the stack when ClearTask
    // is called; both have to go for the back end to be idle.
    back->FindFile(0, nullptr, "*");
    REVInterface::RunWorkerPasses(1);
    EXPECT_TRUE(back->IsBusy());
    back->ClearTask();
    EXPECT_FALSE(back->IsBusy());
    EXPECT_EQ(back->GetMessage(0), nullptr);
}

}  // namespace

namespace {

// The worker paced by frames: a fixed number of passes at each GetMessage.
class SaveWorkerPacingTest : public BackEndTest {
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        // The base class has made an instance with no passes per frame. It must be fully released
        // first, or CreateInstance would hand back that same shared one. The new pacing is set
        // while none exists.
        back->Release();
        REVInterface::SetWorkerPacing(REVInterface::PACING_STEPPED, 3);
        back = static_cast<REVInterface*>(Interface::CreateInstance(system));
    }
};

TEST_F(SaveWorkerPacingTest, ATaskEndsOnTheSameFrameInEveryRun)
{
    folder.Put("GPR_A", 10);
    folder.Put("GPR_B", 10);
    for (int run = 0; run < 2; ++run) {
        back->FindFile(0, nullptr, "GPR_*");
        std::vector<std::pair<int, LibMessage>> got;
        // Each GetMessage stands for one frame of 16 milliseconds and runs three passes. The loop
        // goes on to frame 5, past the last expected message, to show that nothing more comes.
        for (int frame = 1; frame <= 5; ++frame) {
            if (Message* m = back->GetMessage(16)) got.emplace_back(frame, m->mMsg);
        }
        // One message a frame: the worker waits while one is in flight.
        const std::vector<std::pair<int, LibMessage>> want = {
            {1, LMSG_FILE_INFO}, {2, LMSG_FILE_INFO}, {3, LMSG_FIND_FILE_DONE}};
        // The second run has to match as well, so the first must leave nothing behind that shifts
        // a message to another frame.
        EXPECT_EQ(got, want) << "run " << run;
    }
}

TEST(SaveWorkerFreeTest, TheWorkerRunsByItself)
{
    SaveFolder folder;
    folder.Put("GPR_A", 10);
    // The back end uses the allocator, thread and mutex through pointers, so they are declared
    // before it and outlive its release at the end.
    CountingAllocator allocator;
    PlatformThread thread;
    PlatformMutex mutex;
    SystemInterface system;
    system.mAllocator = &allocator, system.mThread = &thread, system.mMutex = &mutex;
    // The worker is a real thread in this mode, and the test never runs a pass itself; it only
    // collects what the worker publishes.
    REVInterface::SetWorkerPacing(REVInterface::PACING_FREE);
    Interface* back = Interface::CreateInstance(system);
    ASSERT_NE(back, nullptr);
    back->FindFile(0, nullptr, "*");
    std::vector<LibMessage> got;
    // Bounded by a count of waits, never by the time they take.
    for (int wait = 0; wait < 2000 && (got.empty() || got.back() != LMSG_FIND_FILE_DONE); ++wait) {
        // An empty poll yields, which gives the worker time to run. A message has to be collected
        // before the next one can be published.
        if (Message* m = back->GetMessage(0)) got.push_back(m->mMsg);
        else THREAD_yield(1);
    }
    EXPECT_EQ(got, (std::vector<LibMessage>{LMSG_FILE_INFO, LMSG_FIND_FILE_DONE}));
    EXPECT_EQ(back->Release(), 0);
    // The blocks are counted only after the release, since the back end still holds its own until
    // then.
    EXPECT_EQ(allocator.live, 0);
}

TEST(SaveWorkerFreeTest, WithoutAThreadObjectTheFramesRunThePasses)
{
    SaveFolder folder;
    CountingAllocator allocator;
    PlatformMutex mutex;
    SystemInterface system;
    // No thread object is given, so nothing but GetMessage can move the work on.
    system.mAllocator = &allocator, system.mMutex = &mutex;
    REVInterface::SetWorkerPacing(REVInterface::PACING_STEPPED, 3);
    Interface* back = Interface::CreateInstance(system);
    ASSERT_NE(back, nullptr);
    back->Mount(0);
    // The three passes of this single frame are enough for the mount to finish and publish its
    // message.
    Message* m = back->GetMessage(16);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mMsg, LMSG_MOUNT_DONE);
    EXPECT_EQ(back->Release(), 0);
}

}  // namespace

}  // namespace Plenkmc
