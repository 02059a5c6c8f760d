// The memory-card manager's requests and callbacks through the save library
// and a scratch save folder: skipped writes, passes over every entry,
// forced deletes, the buffers a load is given, found entries, and refused
// entries on the storage.
#include "database/MemcardLibraryFixture.h"
#include "host/os/OSReport.h"
#include "support/ScopedFEProfiles.h"
#include "support/ThrowingAsserts.h"

namespace memcard_test {

using namespace PlenkmcIface;

// Checks the manager from two sides. Requests that reach the storage are started and then stepped
// frame by frame until the flow hears an end notice. Callbacks such as LoadReady, FoundEntry and
// DeleteDone are called directly, after the test has set by hand the operation fields they depend
// on. Results are read from the notices, from the names the card noted and from the manager's own
// fields. Every test gets a new fixture, so no card is carried over from one test to the next.
TEST_F(MemcardLibraryTest, AnUnchangedSaveIsWrittenOnce)
{
    Register();
    SetValues(3, 4, 'q');
    SaveProfiles();
    ASSERT_EQ(LastNotice(), "OnSaveDone 4");
    const std::vector<char> first = folder.Bytes("GBP_ZYLP");
    ASSERT_GT(first.size(), TestCard::kProfilesBody);
    EXPECT_FALSE(lib->IsCardBusy());

    flow.mNotices.clear();
    // Save is called without RunUntilNotice, which would count this immediate notice as an old one
    // and wait for the next.
    lib->Save(SAVETYPE_PROFILES, 0);  // unchanged: answered at once
    EXPECT_EQ(EndNotices(flow), std::vector<std::string>{"OnSaveDone 4"});
    // The skipped save still reports SaveDone, but with an empty name.
    EXPECT_EQ(lib->saved, (std::vector<std::string>{"GBP_ZYLP", ""}));
    EXPECT_EQ(lib->mpIMemcard->Update(0), TASK_NONE) << "the library was not asked";

    // This request is made only for its effect on the next save. No frame runs in between, so the
    // test clears the writing flag itself.
    lib->Delete(SAVETYPE_NONE, 0, false);
    lib->mOperationWriting = false;
    // The value is already 3, so the write that follows comes from the delete request and not from
    // changed data.
    alpha.value = 3;
    SaveProfiles();
    EXPECT_EQ(lib->saved.back(), "GBP_ZYLP") << "after a delete request every save writes";
}

TEST_F(MemcardLibraryTest, AForcedDeleteOfEveryEntryVisitsEachOnce)
{
    lib->Delete(SAVETYPE_ALL, 0, true);
    RunUntilNotice(3000);
    // The pass goes type by type and slot by slot: 1 + 6 + 1 + 6 + 1 = 15 entries, with the
    // profiles last.
    const std::vector<std::string> order = {
        "GPR_ZYLP",  "UPR_ZYLP0", "UPR_ZYLP1", "UPR_ZYLP2", "UPR_ZYLP3", "UPR_ZYLP4", "UPR_ZYLP5", "GPA_ZYLP",
        "UPA_ZYLP0", "UPA_ZYLP1", "UPA_ZYLP2", "UPA_ZYLP3", "UPA_ZYLP4", "UPA_ZYLP5", "GBP_ZYLP"};
    EXPECT_EQ(lib->deleteRequests, order);
    EXPECT_EQ(lib->deleted, std::vector<std::string>(15, "")) << "each missing entry counts as deleted";
    // One notice closes the whole pass; the single entries give none.
    EXPECT_EQ(EndNotices(flow), std::vector<std::string>{"OnDeleteDone -2"});
    EXPECT_FALSE(lib->mForcingDelete || lib->mOperationWriting);
    EXPECT_EQ(lib->mOperationSaveType, SAVETYPE_NONE);

    lib->Delete(SAVETYPE_PROFILES, 0, false);
    RunUntilNotice();
    EXPECT_EQ(LastNotice(), "OnFailed 2 9") << "an unforced delete of a missing entry fails";
}

TEST_F(MemcardLibraryTest, DeletingTheActiveProfilesEntryResetsIt)
{
    ScopedFEProfiles fe;
    std::snprintf(fe.User(0).mName, sizeof fe.User(0).mName, "%s", "ZYLP");
    fe.User(0).mEasterEggs = 5;
    lib->mCurSaveType = SAVETYPE_PROFILES;
    lib->DeleteDone("GZYLP");  // the name after its first character is the profile's
    EXPECT_TRUE(MemcardManager::mLastDeleteWasActive);
    EXPECT_EQ(fe.User(0).mEasterEggs, 0u);
    // The flag is static and would otherwise still be true for the second half.
    MemcardManager::mLastDeleteWasActive = false;
    lib->mForcingDelete = true;
    fe.User(0).mName[0] = '\0';  // an empty profile: still no match for an empty name
    fe.User(0).mEasterEggs = 5;
    // With mForcingDelete set, the failure ends as a finished delete instead of an OnFailed
    // notice.
    lib->Failed(RESULT_FAILED, STATUS_ENTRY_NOT_FOUND);  // a forced delete that failed names nothing
    EXPECT_FALSE(MemcardManager::mLastDeleteWasActive);
    EXPECT_EQ(fe.User(0).mEasterEggs, 5u);
    EXPECT_EQ(LastNotice(), "OnDeleteDone 4");
}

TEST_F(MemcardLibraryTest, APretendDeleteWritesAnEmptyEntry)
{
    Register();
    SetValues(5, 6, 'p');
    SaveProfiles();
    ASSERT_EQ(LastNotice(), "OnSaveDone 4");
    // 84 bytes are the 20 of the profile header and the 64 of the name. They are copied because
    // PretendDelete changes the manager's buffer in place.
    char header[84];
    std::memcpy(header, lib->mpHeaderBuffer, sizeof header);
    ASSERT_STREQ(header + 20, "GData");
    lib->PretendDelete();
    EXPECT_EQ(std::memcmp(lib->mpHeaderBuffer, header, 20), 0) << "the profile header stays";
    // The string is built with a length, so all 64 bytes are compared and not just those before
    // the first zero.
    EXPECT_EQ(std::string(lib->mpHeaderBuffer + 20, 64), std::string(64, '\0')) << "the name is cleared";
    RunUntilNotice();
    EXPECT_EQ(LastNotice(), "OnSaveDone 4");
    // Values other than the saved 5 and 6, so that a load which restored something would show.
    SetValues(0, 0, 'x');
    LoadProfiles();
    EXPECT_EQ(LastNotice(), "OnLoadDone 1") << "an empty entry loads nothing";
    EXPECT_EQ(alpha.value, 0);
}

TEST_F(MemcardLibraryTest, LoadBuffersAreGivenOnlyForTheExactSizes)
{
    Register();
    // No load is running, so the test names the type whose sizes LoadReady has to match.
    lib->mOperationSaveType = SAVETYPE_PROFILES;
    const struct {
        unsigned long header, body;
        // The sizes sit one byte either side of the right ones, each changed alone, so that a
        // check of only one size or only an upper limit would fail.
        TaskStatus expected;
    } cases[] = {
        {84, TestCard::kProfilesBody, TASK_CONTINUE}, {83, TestCard::kProfilesBody, TASK_CANCEL},
        {85, TestCard::kProfilesBody, TASK_CANCEL},   {84, TestCard::kProfilesBody - 1, TASK_CANCEL},
        {84, TestCard::kProfilesBody + 1, TASK_CANCEL}, {0, 0, TASK_CANCEL},
    };
    for (const auto& c : cases) {
        char* header = nullptr;
        char* body = nullptr;
        EXPECT_EQ(lib->LoadReady("GBP_ZYLP", c.header, c.body, header, body), c.expected) << c.header << " " << c.body;
        if (c.expected == TASK_CONTINUE) {
            EXPECT_EQ(header, lib->mpHeaderBuffer);
            EXPECT_EQ(body, lib->mpSaveBuffer);
        }
    }
}

TEST_F(MemcardLibraryTest, FoundEntriesAreListedByTheirType)
{
    lib->FindAllEntries(SAVETYPE_ALL);
    EXPECT_STREQ(lib->mpFilename, "*");
    const struct {
        const char* name;
        // The marker is the test's own and differs from SAVETYPE_NONE, because "banner" is listed
        // with that type.
        int type;  // -2: not listed
    } cases[] = {{"GBP_", -2}, {"GBP_ZYLP", SAVETYPE_PROFILES}, {"UPA_ZYLP3", SAVETYPE_PAINT},
                 {"banner", SAVETYPE_NONE}, {"", -2}};
    // Follows mNumEntries through the cases: 0 after "GBP_", then 1, 2 and 3 for the listed names,
    // and still 3 after the empty one.
    unsigned int listed = 0;
    for (const auto& c : cases) {
        EntryInfo info;
        info.mName = const_cast<char*>(c.name);
        lib->FoundEntry(&info);
        if (c.type == -2) {
            EXPECT_EQ(lib->mNumEntries, listed) << c.name;
            continue;
        }
        ASSERT_EQ(lib->mNumEntries, ++listed) << c.name;
        EXPECT_STREQ(lib->mEntries[listed - 1].mFilename, c.name);
        EXPECT_EQ(lib->mEntries[listed - 1].mSaveType, c.type) << c.name;
    }
}

TEST_F(MemcardLibraryTest, TheBannerIsAskedForOnlyAtTheEndOfAFullPass)
{
    // A full pass ends with the profiles entry, so paint slot 5 does not count as its end,
    // although it is the last slot of its type.
    const struct {
        eSaveType pass, entry;
        unsigned int slot;
        bool banner;
    } cases[] = {
        {SAVETYPE_ALL, SAVETYPE_PROFILES, 0, true},        {SAVETYPE_PROFILES, SAVETYPE_PROFILES, 0, false},
        {SAVETYPE_ALL, SAVETYPE_PAINT, 5, false},          {SAVETYPE_ALLPAINT, SAVETYPE_PAINT, 5, false},
    };
    for (const auto& c : cases) {
        lib->mCurSaveType = c.pass;
        lib->mOperationSaveType = c.entry;
        lib->mCurSaveIdx = c.slot;
        EXPECT_EQ(lib->ShouldSaveBanner(), c.banner) << c.pass << " " << c.entry;
    }
}

TEST_F(MemcardLibraryTest, ImmediateAnswersAndSaveInfos)
{
    lib->SetMonitor(MONITOR_ON);
    EXPECT_EQ(LastNotice(), "OnSetMonitorDone 0 1") << "answered before SetMonitor returns";
    lib->SetAutosave(AUTOSAVE_DISABLE);
    EXPECT_EQ(LastNotice(), "OnSetAutosaveDone 0 0 0") << "answered from inside the call";
    EXPECT_FALSE(lib->mAutosaveEnabled);

    lib->InitSaveTypeNames();
    // The caller owns the array, the requests and their save infos. Each info goes back through
    // DeleteSaveInfo before its request is deleted, because the request holds the only pointer to
    // it used here.
    SaveReq** reqs = lib->CreateSaveReqs();
    for (int t = 0; t < NUM_TOTAL_SAVE_TYPES; ++t) {
        EXPECT_EQ(reqs[t]->mSaveInfo->mREVInfo.mFilePermission, GROUP_RW) << t;
        EXPECT_EQ(reqs[t]->mSaveInfo->mHeaderSize, 84u) << t;
        EXPECT_EQ(reqs[t]->mNumSaves, GetNumSavesPerType(static_cast<eSaveType>(t)));
        EXPECT_EQ(savelib_test::Narrow(reqs[t]->mSaveInfo->mContentName),
                  MemcardSaveTypeName(static_cast<eSaveType>(t)));
        lib->DeleteSaveInfo(reqs[t]->mSaveInfo);
        delete reqs[t];
    }
    delete[] reqs;

    // A second CreateInstance hands back the interface that already exists.
    EXPECT_EQ(MemcardInterface::CreateInstance(lib->mpISystem, lib.get(), lib->mpGameInfo), lib->mpIMemcard);
}

TEST_F(MemcardLibraryTest, ABootCheckWithoutEntriesOnlyChecksTheStorage)
{
    lib->BootupCheck();
    RunUntilNotice();
    EXPECT_EQ(LastNotice(), "OnBootupCheckDone 0 0");
    EXPECT_EQ(lib->mpBootupParams, nullptr) << "the check's records are freed";
}

TEST_F(MemcardLibraryTest, LeavingForDataManagementResetsTheConsole)
{
    struct Left {
        int kind;
    };
    // The hook throws to get out of the exit call, so the test process goes on and learns which
    // kind of exit was asked for.
    OSHostSetExitHook([](OSHostExit kind, u32) { throw Left{kind}; });
    lib->mOperationWriting = true;
    int kind = -1;
    try {
        const char16_t* none[1] = {};
        // The qualified call goes past LibraryCard's override, which would note the message and
        // look for an answer.
        lib->TestCard::ShowMessage(reinterpret_cast<const char16_t*>(savelib_test::TextOf(34)), 0, none);
    } catch (const Left& left) {
        kind = left.kind;
    }
    // Removed before the check, so that a later exit does not throw a type nobody catches.
    OSHostSetExitHook(nullptr);
    EXPECT_EQ(kind, OS_HOST_EXIT_RETURN_TO_DATA_MANAGER);
}

}  // namespace memcard_test
