// Saving, loading, deleting and listing entries as the player sees them:
// the messages in order, the answers, and the outcome the game is told.
#include <climits>

#include "database/SaveFrontFixture.h"

namespace savelib_test {
namespace {

// The hook is a plain function without access to the fixture, so SetUp leaves the address of the
// game clock here for it.
unsigned* gHookClock = nullptr;
// Time of the first file creation since the last reset; UINT_MAX means none yet. Tests that
// measure a second save set it back first.
unsigned gCreatedAt = UINT_MAX;
// Overwritten by each open, so after a run it holds the time of the last one.
unsigned gLastOpenAt = 0;

void RecordCreate(NANDHostCall call)
{
    if (!gHookClock) return;
    if (call == NAND_CALL_CREATE && gCreatedAt == UINT_MAX) gCreatedAt = *gHookClock;
    if (call == NAND_CALL_OPEN) gLastOpenAt = *gHookClock;
}

class SaveGuidelineTasksTest : public SaveFrontTest {
protected:
    void SetUp() override
    {
        // The base class comes first: it builds the interface, sets the clock and creates the
        // scratch folder that the rest relies on.
        SaveFrontTest::SetUp();
        gCreatedAt = UINT_MAX;
        gHookClock = &clock;
        NANDHostSetCallHook(RecordCreate);
        // 31000 bytes of data, which take two blocks in the storage with the headers.
        FillSave(1000, 30000);
        // Without a banner a save creates one entry and nothing else, which keeps block and file
        // counts simple.
        game.saveBanner = false;
    }
    void Save(const char* name = "GPR_ZYLP")
    {
        // The chain gets pointers to the fixture's buffers, which stay unchanged until RunToIdle
        // has finished the task.
        chain->Save(name, header.data(), body.data(), &saveInfo, nullptr);
        RunToIdle();
    }
    // A finished save of the fixture's data, then a clean record.
    void SavedEntry(const char* name = "GPR_ZYLP")
    {
        // An old entry would bring up the question about overwriting, and the script holds just
        // the one answer, 43.
        std::filesystem::remove(folder.Path(name));
        game.script = {43};
        Save(name);
        // Compares the whole record, so the game must have no earlier outcomes when this helper is
        // called.
        ASSERT_EQ(game.Outcomes(), std::vector<std::string>{std::string("SaveDone ") + name});
        game = TestGame();
        game.clock = &clock;
        game.saveBanner = false;
    }
    void Load(const char* name, char* headerBuffer = nullptr, char* bodyBuffer = nullptr)
    {
        chain->Load(name, headerBuffer, bodyBuffer, contentName, nullptr, nullptr);
        RunToIdle();
    }
    // Sets the high byte of a stored FileHeader word: at 8 the file size,
    // at 16 the body size.
    void DamageStoredSize(const char* name, int at = 8)
    {
        // Opened for reading and writing together, so the rest of the file is kept.
        std::fstream f(folder.Path(name), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        // The words are stored high byte first, so the changed size is at least 0x7F000000. A body
        // size of 30000 (0x00007530) becomes 0x7F007530, far past the end of the file.
        f.put(0x7F);
    }
};

TEST_F(SaveGuidelineTasksTest, SaveWalksThePlayerThroughItsMessages)
{
    const NANDHostQuotas def = NANDHostDefaultQuotas();
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::deque<int> script;
        std::vector<std::string> messages;
        std::vector<std::string> outcomes;
    };
    // Outcomes hold the enum values as numbers, result first and then status. The same closing
    // steps are tried with different storage errors, because each error has its own status and
    // message: a damaged storage ends in M49 and status 5, a missing one in M28 and status 2.
    const Case cases[] = {
        {"room and no entry", [] {}, {43}, {"M26", "M27"}, {"SaveDone GPR_ZYLP"}},
        {"existing entry, declined",
         [this] { folder.Put("GPR_ZYLP", 32768); }, {41}, {"M25 Z|Type|Content"}, {"Failed 2 0"}},
        {"close fails, storage damaged",
         [] { NANDHostForceResult(NAND_CALL_CLOSE, NAND_RESULT_CORRUPT); }, {43, 50},
         {"M26", "M27", "M49"}, {"Failed 2 5"}},
        {"close fails, storage missing",
         [] { NANDHostForceResult(NAND_CALL_CLOSE, NAND_RESULT_FATAL_ERROR); }, {43, 50},
         {"M26", "M27", "M28"}, {"Failed 2 2"}},
        {"saving message hidden", [this] { impl->SetMessage(MESSAGE_HIDE, 0x200); }, {43}, {"M26"},
         {"SaveDone GPR_ZYLP"}},
        // A block that cannot be written fails the save with the write's
        // status, not with the close's, and the player is told.
        {"a write fails, storage damaged", [] { NANDHostForceResult(NAND_CALL_WRITE, NAND_RESULT_CORRUPT); },
         {43, 50}, {"M26", "M27", "M49"}, {"Failed 2 5"}},
        {"a write fails, storage full", [] { NANDHostForceResult(NAND_CALL_WRITE, NAND_RESULT_UNKNOWN); },
         {43, 50}, {"M26", "M27", "M28"}, {"Failed 2 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one storage and one interface. After the reset the root, hook and quotas
        // are set again, so a failure forced by one case does not reach the next.
        NANDHostReset();
        NANDHostSetRoot(folder.dir.c_str());
        NANDHostSetCallHook(RecordCreate);
        NANDHostSetQuotas(def);
        std::filesystem::remove(folder.Path("GPR_ZYLP"));
        game = TestGame();
        game.clock = &clock;
        game.saveBanner = false;
        // Undoes the case that hides the saving message, since the interface keeps that setting
        // between cases.
        impl->SetMessage(MESSAGE_SHOW, 0xFFFFFFFF);
        gCreatedAt = UINT_MAX;
        clock = 0;
        // Runs after the reset and the removal of the entry, which would otherwise wipe out what
        // the case prepares.
        c.setup();
        game.script = c.script;
        Save();
        EXPECT_EQ(game.messages, c.messages);
        EXPECT_EQ(game.Outcomes(), c.outcomes);
        EXPECT_FALSE(game.unanswered);
    }
}

TEST_F(SaveGuidelineTasksTest, TheSavingMessageStaysThreeSecondsUnlessHidden)
{
    game.script = {43};
    chain->Save("GPR_ZYLP", header.data(), body.data(), &saveInfo, nullptr);
    // Runs until the second message, the saving message, is up. The write has not finished then,
    // which is the moment the reset check below needs.
    for (int i = 0; i < 100 && game.messages.size() < 2; ++i) Frame();
    // The game must not be reset while the entry is written.
    EXPECT_FALSE(impl->IsResettable());
    RunToIdle();
    EXPECT_TRUE(impl->IsResettable());
    ASSERT_EQ(game.messages, (std::vector<std::string>{"M26", "M27"}));
    ASSERT_NE(gCreatedAt, UINT_MAX);
    // The wait is measured from the saving message to the first file creation. At 250 ms a frame
    // it takes at least 12 frames.
    EXPECT_GE(gCreatedAt - game.shownAt[1], 3000u);

    // Hidden, the back end is told at once and opens the file in its next pass.
    std::filesystem::remove(folder.Path("GPR_ZYLP"));
    game = TestGame();
    game.clock = &clock;
    game.script = {43};
    // This bit stands for the saving message: with it hidden M27 is not shown, and its three
    // seconds are not waited for either.
    impl->SetMessage(MESSAGE_HIDE, 0x200);
    gCreatedAt = UINT_MAX;
    Save();
    EXPECT_EQ(game.messages, std::vector<std::string>{"M26"});
    ASSERT_EQ(game.shownAt.size(), 1u);
    // Three frames, or 750 ms, cover the answer to M26 and the passes up to the file's creation,
    // well below the three second wait.
    EXPECT_LE(gCreatedAt - game.shownAt[0], 3 * kFrameMs);
}

TEST_F(SaveGuidelineTasksTest, ASaveWithoutRoomNamesWhatIsMissing)
{
    // The save takes 2 blocks and 1 file; the banner is there already.
    folder.Put("banner.bin", 16384);
    // Quotas come as home blocks, home files, storage blocks, storage files. The numbers fit the
    // banner using up one block and one file: a quota of 2 blocks leaves 1, the save needs 2, and
    // the message names 1 as missing. In the second case 42 asks for the menu and 40 confirms it.
    const struct { NANDHostQuotas quotas; std::deque<int> script; const char* shown; const char* outcome; } cases[] = {
        {{1000, 1000, 2, 1000}, {50}, "show M22 1 O32 [O50] [O42]", "Failed 2 11"},
        {{1000, 1000, 1000, 1}, {42, 40}, "show M23 [O50] [O42]", "ReturnToMenuScreen 4 12"},
        {{2, 1000, 1000, 1000}, {50}, "show M20 Type|| 1 O32 [O50]", "Failed 2 13"},
        {{1000, 1, 1000, 1000}, {50}, "show M21 Type| [O50]", "Failed 2 14"},
    };
    for (const auto& c : cases) {
        game = TestGame();
        NANDHostSetQuotas(c.quotas);
        game.script = c.script;
        Save();
        ASSERT_FALSE(game.events.empty());
        // The first event carries the options too, so this also checks which ways out the player
        // is offered.
        EXPECT_EQ(game.events[0], c.shown);
        EXPECT_EQ(game.Outcomes(), std::vector<std::string>{c.outcome});
        // The shortage is found before the entry is created, so nothing is left behind.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("GPR_ZYLP")));
    }
}

TEST_F(SaveGuidelineTasksTest, SavingOverAnEntryOfTheSameSizeAsksTheStorageNothing)
{
    SavedEntry();
    // With no room at all a space check would report a shortage. The save goes through because the
    // new data takes the place of an entry of equal size.
    NANDHostSetQuotas({0, 0, 0, 0});
    const u32 checksBefore = NANDHostCallCount(NAND_CALL_CHECK);
    // 40 agrees to overwrite the entry and 43 acknowledges M26.
    game.script = {40, 43};
    Save();
    EXPECT_EQ(game.messages, (std::vector<std::string>{"M25 Z|Type|Content", "M26", "M27"}));
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"SaveDone GPR_ZYLP"});
    EXPECT_EQ(NANDHostCallCount(NAND_CALL_CHECK), checksBefore);
}

TEST_F(SaveGuidelineTasksTest, ACheckAcceptedDespiteAShortageSucceedsWithTheShortage)
{
    SaveReq req;
    req.mNumSaves = 1;
    req.mSaveInfo = &saveInfo;
    // The request and this array are locals handed over by address; they stay in scope until
    // RunToIdle has finished the task.
    SaveReq* reqs[] = {&req};
    // One storage block for a save of two, so the message names 1 as missing. Answer 50 continues
    // without making room.
    NANDHostSetQuotas({1000, 1000, 1, 1000});
    game.script = {50};
    chain->SetAutosave(AUTOSAVE_ENABLE, 1, reqs, "GPR_ZYLP");
    RunToIdle();
    ASSERT_EQ(game.messages.size(), 1u);
    EXPECT_EQ(game.messages[0].rfind("M22 1 O32", 0), 0u) << game.messages[0];
    // The check succeeded; the shortage keeps autosave off.
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"SetAutosaveDone 0 11 0"});
}

TEST_F(SaveGuidelineTasksTest, LoadFailuresArePutToThePlayer)
{
    struct Case {
        const char* what;
        const char* name;
        // An offset into the file for DamageStoredSize. Offset 0 can stand for no damage, because
        // the stored sizes that are changed lie further on.
        int damageAt;  // 0: none
        std::deque<int> script;
        std::vector<std::string> messages;
        std::vector<std::string> outcomes;
        // Whether GPR_ZYLP is still there afterwards, also in the cases that load another name.
        bool entryLeft;
    };
    // A retry reports "Retry 9" and starts the load from its first message, so its script answers
    // M61 twice. Choosing delete leads to M48: continuing there keeps the entry and the first
    // failure, status 8, while confirming removes it and ends with result 1 and status 10.
    const Case cases[] = {
        {"vanished entry, continue", "GPR_GONE", 0, {43, 52}, {"M61", "M62", "M46 |Content"}, {"Failed 2 9"}, true},
        {"vanished entry, retry", "GPR_GONE", 0, {43, 44, 43, 52},
         {"M61", "M62", "M46 |Content", "M61", "M62", "M46 |Content"}, {"Retry 9", "Failed 2 9"}, true},
        {"damaged data, continue", "GPR_ZYLP", 8, {43, 54}, {"M61", "M62", "M29"}, {"Failed 2 8"}, true},
        {"header sizes past the file", "GPR_ZYLP", 16, {43, 54}, {"M61", "M62", "M29"}, {"Failed 2 8"}, true},
        {"delete, then continue", "GPR_ZYLP", 8, {43, 47, 52}, {"M61", "M62", "M29", "M48"}, {"Failed 2 8"}, true},
        {"delete confirmed", "GPR_ZYLP", 8, {43, 47, 47}, {"M61", "M62", "M29", "M48", "M37"}, {"Failed 1 10"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SavedEntry expects an empty record, and the last case has left its outcomes in the game.
        game = TestGame();
        game.saveBanner = false;
        SavedEntry();
        // The damage has to follow SavedEntry, which writes the file anew for each case.
        if (c.damageAt) DamageStoredSize("GPR_ZYLP", c.damageAt);
        game.script = c.script;
        Load(c.name);
        EXPECT_EQ(game.messages, c.messages);
        // A damaged header stops the reads: the game is never asked for buffers.
        EXPECT_EQ(game.Outcomes(), c.outcomes);
        EXPECT_EQ(std::filesystem::exists(folder.Path("GPR_ZYLP")), c.entryLeft);
        EXPECT_TRUE(Idle());
    }
}

TEST_F(SaveGuidelineTasksTest, TheDamagedDataMessageOffersContinueAndDelete)
{
    SavedEntry();
    DamageStoredSize("GPR_ZYLP");
    game.script = {43, 54};
    Load("GPR_ZYLP");
    // Checked fatally, because the next line reads the third event. M61 and M62 are the two before
    // it.
    ASSERT_GE(game.events.size(), 3u);
    EXPECT_EQ(game.events[2], "show M29 [O54] [O47]");
}

TEST_F(SaveGuidelineTasksTest, ALoadHandsTheGameItsDataWhicheverBuffersItGives)
{
    SavedEntry();
    // No buffers: the game is asked for them, with the stored sizes.
    game.script = {43};
    // With neither buffer given, LoadReady receives the sizes found in the file, and the game's
    // own buffers are filled.
    Load("GPR_ZYLP");
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"LoadReady GPR_ZYLP 1000 30000", "LoadDone GPR_ZYLP"}));
    EXPECT_EQ(game.loadedHeader, header);
    EXPECT_EQ(game.loadedBody, body);

    // A body buffer alone: the header bytes are skipped.
    std::vector<char> bodyOnly(body.size());
    game = TestGame();
    game.script = {43};
    Load("GPR_ZYLP", nullptr, bodyOnly.data());
    // One buffer is enough to start the load, so there is no LoadReady event.
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"LoadDone GPR_ZYLP"});
    // Equal contents show that the 1000 header bytes were passed over; otherwise the body would
    // begin with the header's pattern.
    EXPECT_EQ(bodyOnly, body);

    // An alternate title naming a path loads the entry after its last "/".
    PlenkmcIface::TitleInfo path;
    path.mTitleType = PlenkmcIface::TITLE_ALTERNATE;
    path.mNameType = PlenkmcIface::NAME_PATH;
    game = TestGame();
    game.script = {43};
    // Called directly because the Load helper passes no title. LoadReady and LoadDone then name
    // the entry without its path.
    chain->Load("title/dir/GPR_ZYLP", nullptr, nullptr, contentName, nullptr, &path);
    RunToIdle();
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"LoadReady GPR_ZYLP 1000 30000", "LoadDone GPR_ZYLP"}));
}

TEST_F(SaveGuidelineTasksTest, ACancelledLoadDoesNotSpoilTheNext)
{
    SavedEntry();
    // The game refuses after it has been asked for buffers. The player gets the message for
    // damaged data, and the load fails with status 8 although the file is intact.
    game.loadReadyAnswer = TASK_CANCEL;
    game.script = {43, 54};
    Load("GPR_ZYLP");
    EXPECT_EQ(game.messages, (std::vector<std::string>{"M61", "M62", "M29"}));
    EXPECT_EQ(game.Outcomes().back(), "Failed 2 8");

    // The second load brings its own buffers and must fill both completely, so nothing of the
    // cancelled one may remain in the chain.
    std::vector<char> h(header.size()), b(body.size());
    game = TestGame();
    game.script = {43};
    Load("GPR_ZYLP", h.data(), b.data());
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"LoadDone GPR_ZYLP"});
    EXPECT_EQ(h, header);
    EXPECT_EQ(b, body);
}

TEST_F(SaveGuidelineTasksTest, HidingTheLoadingMessageOpensTheFileAtOnce)
{
    SavedEntry();
    // This bit stands for the loading message: M62 is not shown, and the file is opened without
    // its waiting time.
    impl->SetMessage(MESSAGE_HIDE, 0x2000);
    game.script = {43};
    Load("GPR_ZYLP");
    EXPECT_EQ(game.messages, std::vector<std::string>{"M61"});
    EXPECT_EQ(game.Outcomes().back(), "LoadDone GPR_ZYLP");
    // The entry is the last file opened.
    EXPECT_LE(gLastOpenAt - game.shownAt[0], 3 * kFrameMs);
}

TEST_F(SaveGuidelineTasksTest, ListingReportsEachMatchingFileThenTheEnd)
{
    // Only the banner: nothing is found, and the listing still succeeds.
    folder.Put("banner.bin", 16384);
    chain->FindEntries("*", nullptr);
    RunToIdle();
    // An empty listing ends with status 9 but still counts as done, not failed. ClearEntries comes
    // first, so the game can drop an older list before new entries arrive.
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"ClearEntries", "FindEntriesDone 9"}));

    for (const char* name : {"GPR_A", "GPR_B", "GPR_C"}) folder.Put(name, 2 * 16384);
    // Does not match the pattern below, so it must not be reported.
    folder.Put("XYZ", 16384);
    game = TestGame();
    chain->FindEntries("GPR_*", nullptr);
    RunToIdle();
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"ClearEntries", "FoundEntry GPR_A 0 1 32756",
                                                         "FoundEntry GPR_B 0 1 32756", "FoundEntry GPR_C 0 1 32756",
                                                         "FindEntriesDone 0"}));
}

TEST_F(SaveGuidelineTasksTest, DeletingAsksFirstAndTakesTheBannerWithTheLastEntry)
{
    // The interface is given pointers to the icon data and the art, so both stay in scope while
    // the chain runs.
    REVIconDataInfo icon = {};
    icon.numIconFrames = 1;
    REVSaveBanner art;
    art.mIconDataInfo = &icon;
    impl->mGameInfo.mSaveBanner = &art;
    // Set before SavedEntry, so that its save writes the banner along with the entry. SavedEntry
    // turns it off again in the new game.
    game.saveBanner = true;
    SavedEntry();
    ASSERT_TRUE(std::filesystem::exists(folder.Path("banner.bin")));
    const char* names[] = {"GPR_ZYLP"};

    // 53 declines at the question: the entry stays, and the task ends as failed with status 0,
    // since nothing went wrong in the storage.
    game.script = {53};
    chain->Delete(1, names, nullptr);
    RunToIdle();
    EXPECT_EQ(game.messages, std::vector<std::string>{"M48"});
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"Failed 2 0"});
    EXPECT_TRUE(std::filesystem::exists(folder.Path("GPR_ZYLP")));

    game = TestGame();
    game.script = {47};
    chain->Delete(1, names, nullptr);
    RunToIdle();
    EXPECT_EQ(game.messages, (std::vector<std::string>{"M48", "M37"}));
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"DeleteDone GPR_ZYLP"});
    EXPECT_FALSE(std::filesystem::exists(folder.Path("GPR_ZYLP")));
    // GPR_ZYLP was the last entry, so the banner was removed with it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("banner.bin")));

    // Gone already: message 38, and anything but continue retries.
    for (const auto& [answer, outcome] : {std::pair{53, "Failed 2 9"}, std::pair{44, "Retry 9"}}) {
        game = TestGame();
        // The first 47 confirms the delete and the second answer goes to M38. After 44 the task
        // starts over and needs 47 and 53 to come to an end; after 53 those two are left unused.
        game.script = {47, answer, 47, 53};
        chain->Delete(1, names, nullptr);
        RunToIdle();
        ASSERT_GE(game.messages.size(), 3u);
        EXPECT_EQ(game.messages[2], "M38");
        // Only the first outcome is compared, because the retried delete fails again after its
        // Retry event.
        EXPECT_EQ(game.Outcomes()[0], outcome);
    }
}

}  // namespace
}  // namespace savelib_test

namespace savelib_test {
namespace {

// Works on the back end directly, without the game's layer, so the messages between the two can be
// seen.
class SaveListingTest : public BackEndTest {};

TEST_F(SaveListingTest, TheListingHandsOverOneFileAtATime)
{
    folder.Put("banner.bin", 16384);
    Plenkmc::FileInfo all = SaveInfo("*", 0);
    back->TrcListFiles(0, all, Plenkmc::LISTTASK_FILES);
    std::vector<Plenkmc::Message> got = RunToIdle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].mMsg, Plenkmc::LMSG_TRC_LISTFILES_DONE);
    EXPECT_EQ(got[0].mTaskResult, Plenkmc::RESULT_SUCCESS);
    // Finding nothing is a success as a task; the card status alone says that there was no file.
    EXPECT_EQ(got[0].mCardStatus, Plenkmc::STATUS_FILE_NOT_FOUND);

    for (const char* name : {"GPR_A", "GPR_B", "GPR_C"}) folder.Put(name, 16384);
    back->TrcListFiles(0, all, Plenkmc::LISTTASK_FILES);
    std::vector<std::string> found;
    bool done = false;
    // The limit keeps a listing that never ends from hanging the test, and `done` is checked after
    // the loop.
    for (int i = 0; i < 100 && !done; ++i) {
        // Passes without collecting make nothing new: one message waits at a time.
        Plenkmc::REVInterface::RunWorkerPasses(3);
        // Null means that no message is waiting yet, and the loop simply runs more passes.
        Plenkmc::Message* m = back->GetMessage(0);
        if (!m) continue;
        if (m->mMsg == Plenkmc::LMSG_FILE_INFO) {
            // Stored as a string of its own, so the name does not depend on the message once the
            // worker runs again.
            found.push_back(m->info.fileInfo.fileName);
            continue;
        }
        done = true;
        EXPECT_EQ(m->mMsg, Plenkmc::LMSG_TRC_LISTFILES_DONE);
        EXPECT_EQ(m->mTaskResult, Plenkmc::RESULT_SUCCESS);
        EXPECT_EQ(m->mCardStatus, Plenkmc::STATUS_OK);
    }
    EXPECT_TRUE(done);
    // Three passes ran for each message collected, so an exact match shows that no file was
    // overwritten or reported twice while a message waited.
    EXPECT_EQ(found, (std::vector<std::string>{"GPR_A", "GPR_B", "GPR_C"}));
}

}  // namespace
}  // namespace savelib_test
