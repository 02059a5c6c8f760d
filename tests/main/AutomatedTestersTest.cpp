// The automated testers' configuration files: without them both testers
// exist and stay idle; with one the direct race is set up as it says.
#include "support/FrameSyncScope.h"
#include "main/AutomatedTesters.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <signal.h>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <set>
#include <iterator>
#include <string>

#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"
#include "host/dvd/DVD.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "host/os/OSError.h"
#include "main/AllocFailure.h"
#include "host/os/OS.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "gameplay/GRaceStatus.h"
#include "host/hio/HIO2.h"
#include "main/GameFlowManager.h"
#include "sim/interfaces/IHumanAI.h"
#include "support/DecodeJpeg.h"
#include "support/DiscFileLayer.h"
#include "tests/render/EfbPattern.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

namespace fs = std::filesystem;

// Everything reported since the last SetUp, in one string. The tests search it for fragments, or
// expect it to be empty when nothing may be reported.
std::string gReports;
// The hook is a plain function that receives just the text, so the buffer it appends to has to be
// a global.
void Record(const char* text) { gReports += text; }

// The testers work through statics and globals (mInstance, the SkipFE settings, the report hook,
// the error handlers), so the fixture puts these back after each test; otherwise one test's
// configuration would leak into the next.
class AutomatedTestersTest : public ::testing::Test {
protected:
    FrameSyncScope mFrameSync;  // the testers show their frames through it
    // WorldTakeoverTest inherits this static function, so it runs once for each of the two suites,
    // and sDir then names a new temporary folder.
    static void SetUpTestSuite()
    {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/zyl-testers-XXXXXX";
        sDir = mkdtemp(tmpl);
        fs::create_directories(sDir / "empty");
        fs::create_directories(sDir / "smoke");
        fs::create_directories(sDir / "ctk");
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before a tester reads it.
        std::ofstream(sDir / "smoke" / "ConfigSmoke.hoo") << "SkipFETrackNumber: 2000\n";
        // The expectations on this file hold only if the lower-case key still sets the race ID,
        // the unknown key Other is passed over, and the lines after the overlong value are read.
        std::ofstream(sDir / "ctk" / "ConfigCTKTest.hoo")
            << "skipferaceid: " << std::string(100, 'e') << "\nPresetCarIndex: 3\nOther: 7\nSkipFETrackNumber: 4001\n";
        // The layer is mounted once, on the empty folder; the fixture's tests then point it at
        // their own folder with DVDHostSetRoot.
        MountDiscFileLayer((sDir / "empty").c_str());
    }
    static void TearDownTestSuite()
    {
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }
    void SetUp() override
    {
        // Must come before any Init, which overwrites these settings. The values follow the member
        // order of Saved.
        mSaved = {SkipFE, SkipFETrackNumber, SkipFERaceType, SkipFENumAICars, SkipFERaceID};
        gReports.clear();
        OSHostSetReportHook(Record);
    }
    void TearDown() override
    {
        // The hook goes first, so that nothing reported during the rest of the clean-up is
        // recorded.
        OSHostSetReportHook(nullptr);
        SkipFE = mSaved.skipFE;
        SkipFETrackNumber = mSaved.track;
        SkipFERaceType = mSaved.raceType;
        SkipFENumAICars = mSaved.aiCars;
        SkipFERaceID = mSaved.raceID;
        SmokeTester::mInstance = nullptr;
        CTKTester::mInstance = nullptr;
        // An active tester installed its crash reports: back to the program's own.
        for (OSError error : {OS_ERROR_PROTECTION, OS_ERROR_ALIGNMENT, OS_ERROR_DSI, OS_ERROR_ISI})
            OSSetErrorHandler(error, nullptr);
        xcore::XAllocator::Get().SetAllocFailureFunction(AllocFailureFunction, nullptr);
    }

    // Filled by position in SetUp: the first four are all int, so reordering them here without
    // changing SetUp would compile and restore the wrong settings.
    struct Saved {
        int skipFE, track, raceType, aiCars;
        Util::PooledString raceID;
    } mSaved{};
    static fs::path sDir;
};
fs::path AutomatedTestersTest::sDir;

TEST_F(AutomatedTestersTest, WithoutTheirFilesBothTestersExistAndStayIdle)
{
    ASSERT_TRUE(DVDHostSetRoot((sDir / "empty").c_str()));
    SkipFE = 0;
    SmokeTester::mInstance = nullptr;
    CTKTester::mInstance = nullptr;
    SmokeTester::Init();
    CTKTester::Init();
    ASSERT_NE(SmokeTester::getInstance(), nullptr);
    ASSERT_NE(CTKTester::getInstance(), nullptr);
    EXPECT_FALSE(SmokeTester::getInstance()->mDoSmokeTest);
    EXPECT_FALSE(CTKTester::getInstance()->mDoSmokeTest);
    // Together with the empty report below, this shows that an idle tester has neither set up its
    // stream buffer nor announced a start.
    EXPECT_EQ(SmokeTester::getInstance()->mStreamWriterBuffer, nullptr);
    EXPECT_EQ(SkipFE, 0) << "the program starts in the front end";
    EXPECT_EQ(gReports, "");
}

TEST_F(AutomatedTestersTest, TheSmokeConfigurationSetsUpTheDirectRace)
{
    ASSERT_TRUE(DVDHostSetRoot((sDir / "smoke").c_str()));
    DVDInit();
    SkipFE = 0;
    // Copied as text before Init runs. The smoke file names no race ID, so the same text must be
    // there afterwards.
    const std::string raceID = SkipFERaceID.c_str();
    SmokeTester::mInstance = nullptr;
    SmokeTester::Init();
    const SmokeTester* tester = SmokeTester::getInstance();
    ASSERT_NE(tester, nullptr);
    EXPECT_TRUE(tester->mDoSmokeTest);
    EXPECT_EQ(SkipFE, 1);
    EXPECT_EQ(SkipFETrackNumber, 2000);
    EXPECT_EQ(SkipFERaceID.c_str(), raceID) << "left as it was";
    EXPECT_NE(tester->mStreamWriterBuffer, nullptr);
    EXPECT_EQ(tester->mStreamBufferSize, 0x12D000u);
    // The searched text stops after "Event: ", so the test does not depend on which race ID was
    // set beforehand.
    EXPECT_NE(gReports.find("Starting Smoketest\n------------------\nMap: 2000\nEvent: "), std::string::npos) << gReports;
}

// The event id comes from a file: a long one is cut to fit, never overruns.
TEST_F(AutomatedTestersTest, TheWorldTakeoverConfigurationCutsALongEventId)
{
    ASSERT_TRUE(DVDHostSetRoot((sDir / "ctk").c_str()));
    DVDInit();
    CTKTester::mInstance = nullptr;
    CTKTester::Init();
    const CTKTester* tester = CTKTester::getInstance();
    ASSERT_NE(tester, nullptr);
    EXPECT_TRUE(tester->mDoSmokeTest);
    EXPECT_EQ(tester->mPresetCarIndex, 3);
    EXPECT_EQ(SkipFETrackNumber, 4001);
    // ConfigCTKTest.hoo names neither the race type nor the number of AI cars; both have to be 0
    // after Init.
    EXPECT_EQ(SkipFERaceType, 0);
    EXPECT_EQ(SkipFENumAICars, 0);
    // One place of kMaxTesterRaceID is left for the terminator. The file supplies 100 e's, so a
    // limit above 101 would need a longer value there for this check to hold.
    EXPECT_EQ(std::string(SkipFERaceID.c_str()), std::string(kMaxTesterRaceID - 1, 'e'));
    EXPECT_NE(gReports.find("Starting CTK Tester\n"), std::string::npos) << gReports;
    EXPECT_NE(gReports.find("PresetCarIndex: 3\n"), std::string::npos) << gReports;
}

// The player's car: a simable with a rigid body and a human driver's AI.
struct PlayerCar : UCOM::Object, Stubs::StubSimable, Stubs::StubRigidBody, IHumanAI {
    // UCOM::Object stands first in the base list, so it is constructed before the interfaces are
    // given a pointer to it.
    PlayerCar() : UCOM::Object(3), StubSimable(this), StubRigidBody(this), IHumanAI(this) {}
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    const UMath::Vector3& GetPosition() const override { return position; }
    bool IsPlayerSteering() const override { return false; }
    bool IsPlayerInitiatingPowerslide() const override { return false; }
    void ClearInitiatePowerslide() override {}
    void InitiatePowerslideBoost() override {}
    bool GetAiControl() const override { return aiControl; }
    // Kept in a plain field, so a test can see whether the tester has switched the autopilot on.
    void SetAiControl(bool on) override { aiControl = on; }
    void SetWorldMoment(const UMath::Vector3&, float) override {}
    const UMath::Vector3& GetWorldMomentPosition() override { return position; }
    float GetWorldMomentRadius() override { return 0.0f; }
    void ClearWorldMoment() override {}
    bool GetSirenState() const override { return false; }
    // Three different values, so that a swapped or repeated axis shows in the recorded samples.
    UMath::Vector3 position{1.0f, 2.0f, 3.0f};
    bool aiControl = false;
};

struct Player : UCOM::Object, Stubs::StubPlayer {
    // Joining the list of local players is what makes the car reachable: no test hands the car to
    // a tester directly.
    explicit Player(PlayerCar* car) : UCOM::Object(1), StubPlayer(this), car(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return car; }
    // Not owned. The tests declare the car before the player, so the player is destroyed first and
    // never points to a dead car.
    PlayerCar* car;
};

// Reads the file byte for byte. A file that cannot be opened gives an empty string, which the
// callers' size checks then catch.
std::string ReadOutput(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The memory file is written once, in the first frame the race clock runs;
// the samples (five floats a frame) start in that frame and end with the race.
TEST_F(AutomatedTestersTest, TheSmokeTesterRecordsFromTheFirstRunningFrame)
{
    ASSERT_TRUE(DVDHostSetRoot((sDir / "smoke").c_str()));
    DVDInit();
    const fs::path out = sDir / "out";
    const std::string savedOut = HIOHostGetOutputDir();
    HIOHostSetOutputDir(out.c_str());
    SmokeTester::mInstance = nullptr;
    SmokeTester::Init();
    SmokeTester* tester = SmokeTester::getInstance();
    ASSERT_TRUE(tester->mDoSmokeTest);

    PlayerCar car;
    Player player(&car);
    GRaceStatus status;
    status.mRacerCount = 1;  // one racer still racing
    const GameFlowState savedState = TheGameFlowManager.CurrentGameFlowState;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    GRaceStatus::fObj = &status;

    // The game flow already says racing, so the stopped clock is the one thing holding the
    // recording back.
    tester->Service();  // the clock does not run yet
    EXPECT_FALSE(tester->mRaceStarted);
    EXPECT_FALSE(fs::exists(out / "autosmoke.memory.bin"));
    // The only change between the two Service calls, so what follows is due to the clock.
    status.mRaceMasterTimer.Start();
    tester->Service();
    EXPECT_TRUE(tester->mIsAutopilotSet);
    EXPECT_TRUE(car.aiControl);
    EXPECT_TRUE(tester->mRaceStarted);
    const std::string memory = ReadOutput(out / "autosmoke.memory.bin");
    ASSERT_GE(memory.size(), 4u);
    // The second running frame: it adds a sample but must leave the memory file alone.
    tester->Service();
    EXPECT_EQ(ReadOutput(out / "autosmoke.memory.bin"), memory) << "written once";
    // The only racer is done, so the next Service ends the race and adds no sample. Of the four
    // calls, the first finds the clock stopped, the second and third record, and the fourth
    // closes: 2 frames x 5 floats x 4 bytes = 40 bytes.
    status.mRacerInfo[0].mFinishReason = kFinishReason_CrossedFinish;
    tester->Service();
    EXPECT_TRUE(tester->mRaceEnded);
    EXPECT_TRUE(fs::exists(out / "smoketest.done"));
    const std::string samples = ReadOutput(out / "Autosmoke.bin");
    ASSERT_EQ(samples.size(), 2u * 5u * 4u) << "two frames of five floats before the race ended";
    float first[5];
    // Copied out because the string's bytes need not be aligned for floats.
    std::memcpy(first, samples.data(), sizeof(first));
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[1], 2.0f);
    EXPECT_EQ(first[2], 3.0f);
    EXPECT_NEAR(first[3], 0.1f, 1e-6f) << "a tenth of the rate before the first flip, 1 frame a second";

    GRaceStatus::fObj = nullptr;
    TheGameFlowManager.CurrentGameFlowState = savedState;
    HIOHostSetOutputDir(savedOut.c_str());
}

// A write to an address no program owns: a data-storage fault.
void WriteToAddress16()
{
    // Volatile keeps the compiler from seeing a constant address, so the store is really carried
    // out and faults at run time.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// A racing frame: the game flow races and the race clock runs.
struct RunningRace {
    RunningRace()
    {
        status.mRacerCount = 1;  // one racer still racing
        status.mRaceMasterTimer.Start();
        savedState = TheGameFlowManager.CurrentGameFlowState;
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
        // Set last, when the status already has its racer and a running clock.
        GRaceStatus::fObj = &status;
    }
    // Runs also when a failed ASSERT leaves the test early. The global pointer is cleared before
    // the status member it points to is destroyed.
    ~RunningRace()
    {
        GRaceStatus::fObj = nullptr;
        TheGameFlowManager.CurrentGameFlowState = savedState;
    }
    GRaceStatus status;
    GameFlowState savedState;
};

// Names without their folder, and subfolders count as entries but are not entered. The set makes
// comparisons independent of the order in which the directory is read.
std::set<std::string> FilesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

class WorldTakeoverTest : public AutomatedTestersTest {
protected:
    void SetUp() override
    {
        // The base goes first: it saves the settings that CTKTester::Init below overwrites.
        AutomatedTestersTest::SetUp();
        ASSERT_TRUE(DVDHostSetRoot((sDir / "ctk").c_str()));
        DVDInit();
        // Named after the running test, because the suite shares sDir and the tests count the
        // files they find here.
        mOut = sDir / ("out-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        mSavedOut = HIOHostGetOutputDir();
        HIOHostSetOutputDir(mOut.c_str());
        CTKTester::mInstance = nullptr;
        CTKTester::Init();
        mTester = CTKTester::getInstance();
        ASSERT_TRUE(mTester->mDoSmokeTest);
    }
    void TearDown() override
    {
        HIOHostSetOutputDir(mSavedOut.c_str());
        AutomatedTestersTest::TearDown();
    }
    fs::path mOut;
    std::string mSavedOut;
    CTKTester* mTester = nullptr;
};

// Back shots at k = 1200, 1000, ..., 0 and front shots at 1100, ..., 100:
// 13 JPEG files, and the done file in the frame of the last back shot.
TEST_F(WorldTakeoverTest, ThirteenScreenshotsThenTheDoneFile)
{
    mTester->mPresetCarName = "Kestrel";
    PlayerCar car;
    Player player(&car);
    RunningRace race;

    mTester->Service();
    EXPECT_TRUE(mTester->mRaceStarted);
    EXPECT_TRUE(car.aiControl) << "the autopilot drives";
    EXPECT_TRUE(fs::exists(mOut / "CTKTester.presetNb.0"));
    EXPECT_TRUE(fs::exists(mOut / "Kestrel-0-back.jpg")) << "the first shot in the race's first frame";
    // With the call above, 1200 frames have run and k has gone from 1200 to 1. That covers six
    // back shots (1200 to 200) and six front shots (1100 to 100), hence 12 files and no done file
    // yet.
    for (int frame = 1; frame < 1200; ++frame) mTester->Service();
    EXPECT_FALSE(fs::exists(mOut / "CTKTester.done"));
    std::set<std::string> shots;
    for (const std::string& name : FilesIn(mOut))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg") shots.insert(name);
    EXPECT_EQ(shots.size(), 12u);

    mTester->Service();  // k = 0: the last back shot and the done file
    EXPECT_TRUE(fs::exists(mOut / "CTKTester.done"));
    std::set<std::string> expected;
    // Back shots are numbered 0 to 6 and front shots 1 to 6, 7 + 6 = 13 names. A number used twice
    // would overwrite a file and leave the set short.
    for (int i = 0; i <= 6; ++i) expected.insert("Kestrel-" + std::to_string(i) + "-back.jpg");
    for (int i = 1; i <= 6; ++i) expected.insert("Kestrel-" + std::to_string(i) + "-front.jpg");
    shots.clear();
    for (const std::string& name : FilesIn(mOut))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg") shots.insert(name);
    EXPECT_EQ(shots, expected);
    const std::string jpeg = ReadOutput(mOut / "Kestrel-6-back.jpg");
    ASSERT_GE(jpeg.size(), 4u);
    // A JPEG file starts with the bytes FF D8. The cast matters where char is signed: 0xFF would
    // otherwise compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(jpeg[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpeg[1]), 0xD8);

    for (int frame = 0; frame < 300; ++frame) mTester->Service();
    // Removed so that a tester writing it again would be noticed. The 300 frames on either side
    // are longer than the 200 between two back shots.
    fs::remove(mOut / "CTKTester.done");
    for (int frame = 0; frame < 300; ++frame) mTester->Service();
    // The two besides the pictures are CTKTester.presetNb.0 and ctk.memory.bin.
    EXPECT_EQ(FilesIn(mOut).size(), 13u + 2u) << "no more shots nor done files once the count has run out";
    EXPECT_NE(gReports.find("Good job encoding the jpeg!\n"), std::string::npos);
}

// A shot is the frame as the copy holds it: a frame of smooth colours, each
// channel its own, decodes to the copy's texels.
TEST_F(WorldTakeoverTest, AShotShowsTheFrameItCopied)
{
    mTester->mPresetCarName = "Kestrel";
    PlayerCar car;
    Player player(&car);
    RunningRace race;
    // Red runs from 0 to 255 across the width and green down the height, while blue stays 0x60; at
    // x = 320 red is 320 * 255 / 639 = 127. Gentle slopes lose little in JPEG, and a flipped
    // picture or swapped channels would stand out.
    FillEfbWith([](u32 x, u32 y) { return GXColor{u8(x * 255 / 639), u8(y * 255 / 479), 0x60, 0xFF}; });
    mTester->Service();
    // Done before the first ASSERT, which could leave the test with the pattern still in place.
    GXHostSetBackEnd(nullptr);

    const Rendering::RenderTexture& copy = mTester->renderTexture;
    // A blank copy would match a blank picture, so the opposite corners must differ before the
    // comparison means anything.
    ASSERT_NE(copy.PeekARGB(u16(0), u16(0)), copy.PeekARGB(u16(639), u16(479))) << "the copy holds the frame";
    int w = 0, h = 0;
    const std::string jpeg = ReadOutput(mOut / "Kestrel-0-back.jpg");
    const std::vector<unsigned char> rgb =
        DecodeJpeg(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), &w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const u32 texel = copy.PeekARGB(u16(x), u16(y));
            // Three bytes a pixel, row after row: pixel (2, 1) starts at (640 + 2) * 3 = 1926.
            const unsigned char* pixel = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // Channels 0, 1 and 2 shift the ARGB texel by 16, 8 and 0 bits, giving red, green and
            // blue; alpha is not compared.
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(pixel[c]) - int((texel >> (16 - 8 * c)) & 0xFF)));
        }
    // The largest single difference, not an average, so one bad block is enough to fail. The
    // margin is for JPEG loss; red and blue swapped would differ by 255 - 96 = 159 at the right
    // edge.
    EXPECT_LE(worst, 24);
}

// The preset car's name comes from data: a name that would leave the output
// folder or does not fit is refused, and the run goes on.
TEST_F(WorldTakeoverTest, CarNamesThatLeaveTheFolderAreRefused)
{
    PlayerCar car;
    Player player(&car);
    RunningRace race;
    for (const std::string& name : {std::string("..\\up"), std::string("sub/dir"), std::string(".."),
                                    std::string(200, 'n')}) {
        SCOPED_TRACE(name.substr(0, 20));
        mTester->mPresetCarName = name.c_str();
        // Puts the count back to a back-shot frame, so that each name is really tried; one frame
        // further on no shot would be due.
        mTester->mFrameCountdown = 1200;
        mTester->Service();
        // The exact set: the run's two other files are written even though the shot is refused,
        // and nothing else appears.
        EXPECT_EQ(FilesIn(mOut), (std::set<std::string>{"CTKTester.presetNb.0", "ctk.memory.bin"}));
        EXPECT_EQ(mTester->mShotIndex, 1) << "the shot is counted all the same";
        mTester->mShotIndex = 0;
    }
    EXPECT_FALSE(fs::exists(sDir / "up"));
    EXPECT_FALSE(fs::exists(mOut / "sub"));
}

// Running out of memory and crashing end an automated run with the tester's
// banner. Each run is a child of its own, which mounts the disc itself: the
// parent starts no thread before it forks.
TEST(TesterCrashDeathTest, ACrashEndsWithTheTestersBanner)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the emulator the address sanitizer takes a signal handler's own
    // frames for a stack overflow, whatever the handler does.
    GTEST_SKIP() << "signal handlers under the address sanitizer";
#endif
    char tmpl[] = "/tmp/zyl-tester-crash-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    fs::create_directories(dir / "SmokeTester");
    fs::create_directories(dir / "CTKTester");
    std::ofstream(dir / "SmokeTester" / "ConfigSmoke.hoo") << "SkipFETrackNumber: 1\n";
    std::ofstream(dir / "CTKTester" / "ConfigCTKTest.hoo") << "SkipFETrackNumber: 1\n";
    struct Case {
        // Serves three times: as the folder to mount, as the choice of class by its first letter,
        // and as the name expected in the panic line.
        const char* tester;
        bool outOfMemory;
        // Becomes part of a regular expression below, so it must stay free of special characters.
        const char* banner;
    } cases[] = {
        {"SmokeTester", false, "===============\nSmoketest:Crash\n===============\n"},
        {"SmokeTester", true, "=======================\nSmoketest:Out of Memory\n=======================\n"},
        {"CTKTester", false, "================\nCTK Tester:Crash\n================\n"},
        {"CTKTester", true, "========================\nCTK Tester:Out of Memory\n========================\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tester) + (c.outOfMemory ? " out of memory" : " crash"));
        const bool smoke = c.tester[0] == 'S';
        // The block runs in a child process, so its mount, tester and handlers never reach the
        // parent. The pattern is matched against the child's error output, with any text allowed
        // between the banner and the panic line.
        EXPECT_DEATH(
            {
                MountDiscFileLayer((dir / c.tester).c_str());
                if (smoke) SmokeTester::Init();
                else CTKTester::Init();
                // What the memory manager calls when a heap cannot meet a request.
                if (c.outOfMemory) {
                    // Called directly, so no heap has to be exhausted. The write after it is the
                    // crash itself in the other cases.
                    if (smoke) SmokeTester::AllocFailureFunction("MainHeap", 1u << 30, 1u << 30, 0, nullptr, false);
                    else CTKTester::AllocFailureFunction("MainHeap", 1u << 30, 1u << 30, 0, nullptr, false);
                }
                WriteToAddress16();
            },
            std::string(c.banner) + "(.|\n)*OSPanic: " + c.tester + " line 216: Woah!");
    }
    fs::remove_all(dir);
}

}  // namespace
