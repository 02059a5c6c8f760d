// The start-of-game check, the task chain of a boot-up check, the save
// banner, the entry file format and the message classes the game hides.
#include <cstring>

#include "database/SaveFrontFixture.h"

namespace savelib_test {
namespace {

// Reads four bytes at `at`, highest first. operator[] checks no bounds, so callers assert the
// file's size before using it.
unsigned Big32(const std::vector<char>& bytes, size_t at)
{
    unsigned v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The check runs over many frames and reads its setup through pointers: params to reqs, reqs to
// req, req to bootInfo. They are members so that they stay valid until the chain is idle.
class SaveBootTest : public SaveFrontTest {
protected:
    // A boot-up check for `saves` entries of one block each, the game's
    // entries named by `pattern`.
    void Boot(const char* pattern, unsigned saves, unsigned long nEntries = 0, const char** names = nullptr)
    {
        bootInfo.mTypeName = typeName;
        bootInfo.mBodySize = 1;  // one block with the headers
        req.mNumSaves = saves;
        req.mSaveInfo = &bootInfo;
        reqs[0] = &req;
        params.mEntryNamePattern = const_cast<char*>(pattern);
        params.mNumSaveTypes = 1;
        params.mSaveReqs = reqs;
        params.mDeleteScreen = deleteScreen;
        chain->BootupCheck(&params, nEntries, names, contentName);
        // The check merely starts in the call above; its outcome is there once the chain has gone
        // idle.
        RunToIdle();
    }
    // Drops recorded messages, events and unused answers. A new TestGame has no clock, so the
    // fixture's clock is attached again. Files in the folder and the quotas are not touched.
    void Reset()
    {
        game = TestGame();
        game.clock = &clock;
    }

    PlenkmcIface::SaveInfo bootInfo;
    SaveReq req;
    SaveReq* reqs[1] = {};
    BootupCheckParams params;
    char16_t deleteScreen[4] = u"Del";
};

// With no shortage the player sees nothing, and the one outcome carries status 0.
TEST_F(SaveBootTest, WithRoomTheCheckEndsQuietly)
{
    Boot("GPR_*", 5);
    EXPECT_TRUE(game.messages.empty());
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"BootupCheckDone 0 found 0 blocks 0"});
}

TEST_F(SaveBootTest, AWholeStorageShortageShowsTheBlocksInUnitsOfEight)
{
    // 16384 bytes is one block. With the storage limited to one block below, this file fills it.
    folder.Put("banner.bin", 16384);
    // The need is rounded up to units of eight blocks: 9 saves show 2, and 3 saves show 1. The
    // word after the number goes with it, O33 for 2 and O32 for 1.
    const struct { unsigned saves; const char* shown; } cases[] = {{9, "M22 2 O33"}, {3, "M22 1 O32"}};
    for (const auto& c : cases) {
        Reset();
        NANDHostSetQuotas({1000, 1000, 1, 1000});
        // Scripted answers are option numbers: 50 picks [O50].
        game.script = {50};
        Boot("GPR_*", c.saves);
        ASSERT_EQ(game.messages.size(), 1u);
        // rfind from position 0 tests for a prefix, so the rest of the message is left open.
        EXPECT_EQ(game.messages[0].rfind(c.shown, 0), 0u) << game.messages[0];
        // Compares the offered options alone, from the first bracket on.
        EXPECT_EQ(game.events[0].substr(game.events[0].find('[')), "[O50] [O42]");
        EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"BootupCheckDone 11 found 0 blocks 0"});
    }
}

TEST_F(SaveBootTest, EachShortageHasItsMessage)
{
    // The banner takes one block and one file, so a limit of 2 leaves room for one more of either,
    // while three saves need three.
    folder.Put("banner.bin", 16384);
    // Three one-block saves on a storage with room for one more block or file.
    const struct { NANDHostQuotas quotas; const char* shown; int status; } cases[] = {
        {{1000, 1000, 1000, 2}, "show M23 [O50] [O42]", 12},
        {{2, 1000, 1000, 1000}, "show M10 Type|Del| 1 O32 [O50]", 13},
        {{1000, 2, 1000, 1000}, "show M11 Type|Del [O50]", 14},
    };
    for (const auto& c : cases) {
        Reset();
        NANDHostSetQuotas(c.quotas);
        game.script = {50};
        Boot("GPR_*", 3);
        // One message and then the end of the check; the indexing below relies on both being
        // there.
        ASSERT_EQ(game.events.size(), 2u);
        EXPECT_EQ(game.events[0], c.shown);
        EXPECT_EQ(game.events[1], "BootupCheckDone " + std::to_string(c.status) + " found 0 blocks 0");
    }
}

// Space held by files that match the game's name pattern counts as available, because a save can
// replace them. GPR_* gives 1 free block plus 3 reusable ones, enough for 3 saves. NONE* matches
// nothing, so the single free block is too little and the check ends with status 11.
TEST_F(SaveBootTest, OnlyFilesTheGameOwnsCountAsRoom)
{
    folder.Put("banner.bin", 16384);
    folder.Put("GPR_ZYLP", 3 * 16384);
    folder.Put("XYZ", 3 * 16384);
    // 7 blocks used, one free: three one-block saves fit only over the game's own file.
    const struct { const char* pattern; size_t messages; const char* outcome; } cases[] = {
        {"GPR_*", 0, "BootupCheckDone 0 found 1 blocks 0"},
        {"NONE*", 1, "BootupCheckDone 11 found 0 blocks 0"},
    };
    for (const auto& c : cases) {
        Reset();
        NANDHostSetQuotas({1000, 1000, 8, 1000});
        game.script = {50};
        Boot(c.pattern, 3);
        EXPECT_EQ(game.messages.size(), c.messages) << c.pattern;
        EXPECT_EQ(game.Outcomes(), std::vector<std::string>{c.outcome}) << c.pattern;
    }
}

TEST_F(SaveBootTest, TheMenuIsLeftForOnlyWhenConfirmed)
{
    // Option 42 asks to leave for the menu and brings up M34 as a second question. 41 backs out
    // and 40 confirms. The check finishes with status 11 either way; ReturnToMenuScreen comes
    // before it when the player confirmed.
    const struct { std::deque<int> script; std::vector<std::string> outcomes; } cases[] = {
        {{42, 41}, {"BootupCheckDone 11 found 0 blocks 0"}},
        {{42, 40}, {"ReturnToMenuScreen 4 11", "BootupCheckDone 11 found 0 blocks 0"}},
    };
    for (const auto& c : cases) {
        Reset();
        folder.Put("banner.bin", 16384);
        NANDHostSetQuotas({1000, 1000, 1, 1000});
        game.script = c.script;
        Boot("GPR_*", 3);
        ASSERT_EQ(game.messages.size(), 2u);
        EXPECT_EQ(game.messages[1], "M34");
        EXPECT_EQ(game.events[1], "show M34 [O41] [O40]");
        EXPECT_EQ(game.Outcomes(), c.outcomes);
    }
}

TEST_F(SaveBootTest, AStorageThatNeverAnswersIsReportedNotRetriedForever)
{
    // The failure is set to last for 1000 calls, far more than the check makes, so it is the
    // check's own limit of three attempts that ends it.
    NANDHostForceResult(NAND_CALL_GET_AVAILABLE_AREA, NAND_RESULT_FATAL_ERROR, 1000);
    game.script = {50};
    Boot("GPR_*", 3);
    EXPECT_EQ(game.messages, std::vector<std::string>{"M35"});
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"BootupCheckDone 1 found 0 blocks 0"});
    EXPECT_EQ(NANDHostCallCount(NAND_CALL_GET_AVAILABLE_AREA), 3u);
}

TEST_F(SaveBootTest, BootLoadsOnlyTheNamesThatExist)
{
    FillSave(10, 20);
    // The save leaves GPR_B on the storage; GPR_A is never written.
    game.script = {43};
    chain->Save("GPR_B", header.data(), body.data(), &saveInfo, nullptr);
    RunToIdle();
    // Clears what the save recorded, so the outcomes below belong to the boot-up check alone.
    Reset();
    const char* names[] = {"GPR_A", "GPR_B"};
    Boot("GPR_*", 2, 2, names);
    // The missing GPR_A fails with status 9 and the chain moves on to GPR_B, which loads with its
    // 10 header and 20 body bytes. The closing status still carries the 9.
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"Failed 1 9", "LoadReady GPR_B 10 20", "LoadDone GPR_B",
                                                         "BootupCheckDone 9 found 1 blocks 0"}));
    // The ready-to-load message is answered by the library during a boot-up check.
    EXPECT_EQ(game.messages, std::vector<std::string>{"M62"});
    EXPECT_EQ(game.loadedBody, body);
}

TEST_F(SaveBootTest, LeavingForTheMenuWithAGoodStorageStillLoads)
{
    FillSave(10, 20);
    game.script = {43};
    chain->Save("GPR_B", header.data(), body.data(), &saveInfo, nullptr);
    RunToIdle();
    Reset();
    const char* names[] = {"GPR_B"};
    params.mEntryNamePattern = const_cast<char*>("GPR_*");
    chain->BootupCheck(&params, 1, names, contentName);
    // The start step ends as if the player chose the menu with the storage sound.
    back->ClearTask();
    impl->mActiveTask = TASK_NONE;
    BootupCheckResults results;
    chain->CompleteTask(RESULT_MENU_SCREEN, STATUS_OK, &results);
    RunToIdle();
    // The game hears of the menu choice first, with status 0, then the load runs, and the check
    // ends after it.
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"ReturnToMenuScreen 4 0", "LoadReady GPR_B 10 20",
                                                         "LoadDone GPR_B", "BootupCheckDone 0 found 0 blocks 0"}));
}

// Everything the banner points to, the picture, the icon frames and the comment, is a member, so
// the pointers hold through every save of a test.
class SaveBannerTest : public SaveFrontTest {
protected:
    void SetUp() override
    {
        picture.resize(NAND_BANNER_TEXTURE_SIZE);
        // Multiplying by 3 repeats every 256 bytes, so a copy that is off by a few bytes does not
        // match.
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 3);
        // Each frame has its own fill, 0x40 to 0x42, so swapped frames show.
        for (int f = 0; f < 3; ++f) icons[f].assign(NAND_BANNER_ICON_SIZE, static_cast<char>(0x40 + f));
        iconInfo.numIconFrames = 3;
        for (int f = 0; f < 3; ++f) iconInfo.imageData[f] = icons[f].data();
        iconInfo.animationPause[0] = REVIS_12FRAMES;
        iconInfo.animationPause[1] = REVIS_8FRAMES;
        iconInfo.animationPause[2] = REVIS_4FRAMES;
        iconInfo.animationLoop = REVIL_BACK_AND_FORTH;
        bannerInfo.imageData = picture.data();
        banner.mComment1 = comment;
        banner.mIconDataInfo = &iconInfo;
        banner.mBannerDataInfo = &bannerInfo;
        gameInfo.mSaveBanner = &banner;
        SaveFrontTest::SetUp();
        FillSave(100, 200);
    }
    // 43 alone is enough for a new entry. Saving over an existing one needs an answer more, so
    // those calls pass 40 and then 43.
    void Save(std::deque<int> script = {43})
    {
        game.script = script;
        chain->Save("GPR_ZYLP", header.data(), body.data(), &saveInfo, nullptr);
        RunToIdle();
    }

    std::vector<char> picture, icons[3];
    REVIconDataInfo iconInfo = {};
    REVBannerDataInfo bannerInfo = {};
    REVSaveBanner banner;
    char16_t comment[3] = u"Zy";
};

TEST_F(SaveBannerTest, TheFirstSaveWritesTheBannerLaidOutForTheConsole)
{
    Save();
    ASSERT_EQ(game.Outcomes(), std::vector<std::string>{"SaveDone GPR_ZYLP"});
    const std::vector<char> bytes = folder.Bytes("banner.bin");
    // The picture starts at 160 and the icons at 24736, each frame taking 4608 bytes: 38560 in all
    // for three frames.
    ASSERT_EQ(bytes.size(), 24736u + 4608u * 3);
    EXPECT_EQ(Big32(bytes, 4), NAND_BANNER_FLAG_ANIM_BOUNCE);
    // Two speed bits a frame: 12, 8 and 4 frames give 3, 2 and 1.
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) << 8 | static_cast<unsigned char>(bytes[9]), 0x1B);
    // The comment is stored as big-endian 16-bit characters, so the zero byte comes before the
    // letter.
    EXPECT_EQ(bytes[32], 0);
    EXPECT_EQ(bytes[33], 'Z');
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), bytes.begin() + 160));
    for (int f = 0; f < 3; ++f) {
        EXPECT_TRUE(std::equal(icons[f].begin(), icons[f].end(), bytes.begin() + 24736 + 4608 * f)) << f;
    }

    // A second save leaves it as it is.
    std::filesystem::resize_file(folder.Path("banner.bin"), 16384);
    game = TestGame();
    Save({40, 43});
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"SaveDone GPR_ZYLP"});
    EXPECT_EQ(std::filesystem::file_size(folder.Path("banner.bin")), 16384u);
}

// The hook is a plain function without a context argument, so it reaches the test's list through
// this pointer. Null turns recording off.
std::vector<NANDHostCall>* gCalls = nullptr;

void RecordCall(NANDHostCall call)
{
    if (gCalls) gCalls->push_back(call);
}

TEST_F(SaveBannerTest, AGameThatWantsNoBannerGetsOnlyTheDirectoryChange)
{
    std::vector<NANDHostCall> calls;
    gCalls = &calls;
    NANDHostSetCallHook(RecordCall);
    size_t asked = 0;
    game.saveBanner = false;
    // Notes how many storage calls had been made when the game was asked, which splits them into
    // before and after the question.
    game.onBannerAsk = [&] { asked = calls.size(); };
    Save();
    // The hook stays installed, so the pointer is cleared before the local list goes out of scope.
    gCalls = nullptr;
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"SaveDone GPR_ZYLP"});
    ASSERT_GE(asked, 1u);
    EXPECT_EQ(calls[asked - 1], NAND_CALL_CHANGE_DIR);
    // Not one storage call follows the refusal; the last one before the question was the directory
    // change.
    EXPECT_EQ(calls.size(), asked);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("banner.bin")));
}

TEST_F(SaveBannerTest, ABannerThatCannotBeWrittenIsNotLeftHalfWritten)
{
    // The failure is armed when the game is asked about the banner. The entry itself is written by
    // then, so the banner's write is the one that fails and the save still succeeds.
    game.onBannerAsk = [] { NANDHostForceResult(NAND_CALL_WRITE, NAND_RESULT_CORRUPT); };
    Save();
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"SaveDone GPR_ZYLP"});
    EXPECT_FALSE(std::filesystem::exists(folder.Path("banner.bin")));
    // So the next save writes it.
    game = TestGame();
    Save({40, 43});
    EXPECT_EQ(std::filesystem::file_size(folder.Path("banner.bin")), 24736u + 4608u * 3);
}

TEST_F(SaveBannerTest, ACardCheckDuringASaveAnswersWithTheLastOne)
{
    NANDHostSetQuotas({1000, 1000, 500, 60});
    // Gives the library a result to remember; the folder is empty, so the 500 blocks and 60 files
    // of the quotas come back whole.
    chain->CheckCard();
    RunToIdle();
    ASSERT_EQ(game.Outcomes(), std::vector<std::string>{"CardChecked 0 500 60"});
    game = TestGame();
    game.script = {43};
    chain->Save("GPR_ZYLP", header.data(), body.data(), &saveInfo, nullptr);
    // Three frames put the save under way without finishing it.
    for (int i = 0; i < 3; ++i) Frame();
    chain->CheckCard();
    // The answer is there before another frame runs, so it is the remembered result. The save
    // carries on and completes below.
    EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"CardChecked 0 500 60"});
    RunToIdle();
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"CardChecked 0 500 60", "SaveDone GPR_ZYLP"}));
}

TEST_F(SaveFrontTest, AnEntryFileIsItsHeadersAndDataInWholeBlocks)
{
    FillSave(1000, 30000);
    game.script = {43};
    chain->Save("GPR_ZYLP", header.data(), body.data(), &saveInfo, nullptr);
    RunToIdle();
    const std::vector<char> bytes = folder.Bytes("GPR_ZYLP");
    // 20 bytes of lengths, 1000 of header and 30000 of body make 31020, which rounds up to two
    // blocks of 16384.
    ASSERT_EQ(bytes.size(), 32768u);
    EXPECT_EQ(Big32(bytes, 0), 31020u);
    // Eight less than the total in the first word.
    EXPECT_EQ(Big32(bytes, 4), 31012u);
    EXPECT_EQ(Big32(bytes, 8), 32768u);
    EXPECT_EQ(Big32(bytes, 12), 1000u);
    EXPECT_EQ(Big32(bytes, 16), 30000u);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin() + 20));
    // The body follows the header directly: 20 + 1000 = 1020.
    EXPECT_TRUE(std::equal(body.begin(), body.end(), bytes.begin() + 1020));
}

TEST_F(SaveFrontTest, SizesNamesAndDirectoryCounts)
{
    PlenkmcIface::SaveInfo empty;
    EXPECT_EQ(impl->CalcSaveSize(empty), 1u);
    const char* paths[] = {"a/b/c", "a/d", "e"};
    // The directories are a and a/b. The second path adds none, as a is already counted, and e has
    // no directory.
    EXPECT_EQ(MemcardInterfaceImpl::_CountDirectories(paths, 3), 2u);
    EXPECT_EQ(MemcardInterfaceImpl::_StringHash(""), 0x811C9DC5u);
    // The character is taken as signed: a high byte spreads into every bit.
    EXPECT_EQ(MemcardInterfaceImpl::_StringHash("\xff"), (0x811C9DC5u * 0x01000193u) ^ 0xFFFFFFFFu);
    const std::string longName(65, 'n');
    impl->FindEntries(longName.c_str());
    // A name of 65 characters is cut to 64.
    EXPECT_EQ(std::strlen(impl->mEntryName), 64u);
    // FindEntries has started a task, which is run to its end before the fixture is torn down.
    RunToIdle();
}

TEST_F(SaveFrontTest, BackEndStatusesAndResultsTranslate)
{
    // The two sides number and name their statuses separately. A back-end status with no
    // counterpart, such as its card-full one or the value 27, becomes STATUS_UNKNOWN.
    const struct { int backEnd; CardStatus game; } statuses[] = {
        {Plenkmc::STATUS_CARD_FULL, STATUS_UNKNOWN},
        {27, STATUS_UNKNOWN},
        {Plenkmc::STATUS_UNKNOWN, STATUS_UNKNOWN},
        {Plenkmc::STATUS_ACCESS_DENIED, STATUS_WRONG_DEVICE},
        {Plenkmc::STATUS_FAILED, STATUS_CARD_ERROR},
        {Plenkmc::STATUS_RANGE_ERROR, STATUS_ENTRY_CORRUPTED},
        {Plenkmc::STATUS_DIRECTORY_NOT_FOUND, STATUS_ENTRY_NOT_FOUND},
        {Plenkmc::STATUS_FILE_DELETED, STATUS_ENTRY_DELETED},
        {Plenkmc::STATUS_INSUFFICIENT_HOME_FILE, STATUS_INSUFFICIENT_HOME_FILE},
        {Plenkmc::STATUS_CARD_REMOVED, STATUS_CARD_REMOVED},
        {Plenkmc::STATUS_EXIT_TO_CARD_MANAGER, STATUS_EXIT_TO_CARD_MANAGER},
    };
    for (const auto& s : statuses) EXPECT_EQ(MemcardInterfaceImpl::_TranslateCardStatus(s.backEnd), s.game) << s.backEnd;
    EXPECT_EQ(MemcardInterfaceImpl::_TranslateTaskResult(4), RESULT_MENU_SCREEN);
    // 5 is past the last known result and -1 is before the first; both turn into RESULT_UNKNOWN.
    EXPECT_EQ(MemcardInterfaceImpl::_TranslateTaskResult(5), RESULT_UNKNOWN);
    EXPECT_EQ(MemcardInterfaceImpl::_TranslateTaskResult(-1), RESULT_UNKNOWN);
}

TEST_F(SaveFrontTest, AutosaveGoesOffWhenTheStorageGoesAway)
{
    FillSave(10, 20);
    chain->SetAutosave(AUTOSAVE_ENABLE, 0, nullptr, nullptr);
    // Autosave has to be on before the failure is armed, otherwise the final check would show
    // nothing.
    RunToIdle();
    game = TestGame();
    // A fatal error on closing a file is taken as the storage having gone: the save fails,
    // CardRemoved follows, and autosave is switched off.
    NANDHostForceResult(NAND_CALL_CLOSE, NAND_RESULT_FATAL_ERROR);
    game.script = {50};
    chain->Save("GPR_ZYLP", header.data(), body.data(), &saveInfo, nullptr);
    RunToIdle();
    EXPECT_EQ(game.messages, (std::vector<std::string>{"M27", "M28"}));
    EXPECT_EQ(game.Outcomes(), (std::vector<std::string>{"Failed 2 2", "CardRemoved"}));
    EXPECT_FALSE(impl->mAutosaveEnabled);
}

TEST_F(SaveFrontTest, WithAutosaveOnTheLibraryAnswersTheSaveQuestionsUnlessForced)
{
    FillSave(10, 20);
    // The entry already exists, so this save has an overwrite question to ask.
    folder.Put("GPR_ZYLP", 16384);
    chain->SetAutosave(AUTOSAVE_ENABLE, 0, nullptr, nullptr);
    RunToIdle();
    ASSERT_EQ(game.Outcomes(), std::vector<std::string>{"SetAutosaveDone 0 0 1"});
    // With autosave on, the player sees M27 and none of the questions. Forcing messages brings
    // back M25 and M26 ahead of it, and both saves end alike.
    const struct { bool force; std::vector<std::string> messages; } cases[] = {
        {false, {"M27"}},
        {true, {"M25 Z|Type|Content", "M26", "M27"}},
    };
    for (const auto& c : cases) {
        game = TestGame();
        // No row undoes the forcing, so the forced row has to come last.
        if (c.force) impl->SetMessage(MESSAGE_FORCE, 0x100);
        game.script = {40, 43};
        chain->Save("GPR_ZYLP", header.data(), body.data(), &saveInfo, nullptr);
        RunToIdle();
        EXPECT_EQ(game.messages, c.messages);
        EXPECT_EQ(game.Outcomes(), std::vector<std::string>{"SaveDone GPR_ZYLP"});
    }
}

}  // namespace
}  // namespace savelib_test
