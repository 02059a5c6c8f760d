// The automated testers' configuration files: without them both testers
// exist and stay idle; with one the direct race is set up as it says.
#include "main/AutomatedTesters.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <string>

#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "gameplay/GRaceStatus.h"
#include "host/hio/HIO2.h"
#include "main/GameFlowManager.h"
#include "sim/interfaces/IHumanAI.h"
#include "support/DiscFileLayer.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

namespace fs = std::filesystem;

std::string gReports;
void Record(const char* text) { gReports += text; }

class AutomatedTestersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-testers-XXXXXX";
        sDir = mkdtemp(tmpl);
        fs::create_directories(sDir / "empty");
        fs::create_directories(sDir / "smoke");
        fs::create_directories(sDir / "ctk");
        std::ofstream(sDir / "smoke" / "ConfigSmoke.hoo") << "SkipFETrackNumber: 2000\n";
        std::ofstream(sDir / "ctk" / "ConfigCTKTest.hoo")
            << "skipferaceid: " << std::string(100, 'e') << "\nPresetCarIndex: 3\nOther: 7\nSkipFETrackNumber: 4001\n";
        MountDiscFileLayer((sDir / "empty").c_str());
    }
    static void TearDownTestSuite()
    {
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }
    void SetUp() override
    {
        mSaved = {SkipFE, SkipFETrackNumber, SkipFERaceType, SkipFENumAICars, SkipFERaceID};
        gReports.clear();
        OSHostSetReportHook(Record);
    }
    void TearDown() override
    {
        OSHostSetReportHook(nullptr);
        SkipFE = mSaved.skipFE;
        SkipFETrackNumber = mSaved.track;
        SkipFERaceType = mSaved.raceType;
        SkipFENumAICars = mSaved.aiCars;
        SkipFERaceID = mSaved.raceID;
        SmokeTester::mInstance = nullptr;
        CTKTester::mInstance = nullptr;
    }

    struct Saved {
        int skipFE, track, raceType, aiCars;
        const char* raceID;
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
    EXPECT_EQ(SmokeTester::getInstance()->mStreamWriterBuffer, nullptr);
    EXPECT_EQ(SkipFE, 0) << "the program starts in the front end";
    EXPECT_EQ(gReports, "");
}

TEST_F(AutomatedTestersTest, TheSmokeConfigurationSetsUpTheDirectRace)
{
    ASSERT_TRUE(DVDHostSetRoot((sDir / "smoke").c_str()));
    DVDInit();
    SkipFE = 0;
    const char* raceID = SkipFERaceID;
    SmokeTester::mInstance = nullptr;
    SmokeTester::Init();
    const SmokeTester* tester = SmokeTester::getInstance();
    ASSERT_NE(tester, nullptr);
    EXPECT_TRUE(tester->mDoSmokeTest);
    EXPECT_EQ(SkipFE, 1);
    EXPECT_EQ(SkipFETrackNumber, 2000);
    EXPECT_EQ(SkipFERaceID, raceID) << "left as it was";
    EXPECT_NE(tester->mStreamWriterBuffer, nullptr);
    EXPECT_EQ(tester->mStreamBufferSize, 0x12D000u);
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
    EXPECT_EQ(SkipFERaceType, 0);
    EXPECT_EQ(SkipFENumAICars, 0);
    ASSERT_NE(SkipFERaceID, nullptr);
    EXPECT_EQ(std::string(SkipFERaceID), std::string(kMaxTesterRaceID - 1, 'e'));
    EXPECT_NE(gReports.find("Starting CTK Tester\n"), std::string::npos) << gReports;
    EXPECT_NE(gReports.find("PresetCarIndex: 3\n"), std::string::npos) << gReports;
}

// The player's car: a simable with a rigid body and a human driver's AI.
struct Car : UCOM::Object, Stubs::StubSimable, Stubs::StubRigidBody, IHumanAI {
    Car() : UCOM::Object(3), StubSimable(this), StubRigidBody(this), IHumanAI(this) {}
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    const UMath::Vector3& GetPosition() const override { return position; }
    bool IsPlayerSteering() const override { return false; }
    bool IsPlayerInitiatingPowerslide() const override { return false; }
    void ClearInitiatePowerslide() override {}
    void InitiatePowerslideBoost() override {}
    bool GetAiControl() const override { return aiControl; }
    void SetAiControl(bool on) override { aiControl = on; }
    void SetWorldMoment(const UMath::Vector3&, float) override {}
    const UMath::Vector3& GetWorldMomentPosition() override { return position; }
    float GetWorldMomentRadius() override { return 0.0f; }
    void ClearWorldMoment() override {}
    bool GetSirenState() const override { return false; }
    UMath::Vector3 position{1.0f, 2.0f, 3.0f};
    bool aiControl = false;
};

struct Player : UCOM::Object, Stubs::StubPlayer {
    explicit Player(Car* car) : UCOM::Object(1), StubPlayer(this), car(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return car; }
    Car* car;
};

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

    Car car;
    Player player(&car);
    GRaceStatus status;
    status.mNumStillRacing = 1;
    const GameFlowState savedState = TheGameFlowManager.CurrentGameFlowState;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    GRaceStatus::fObj = &status;

    tester->Service();  // the clock does not run yet
    EXPECT_FALSE(tester->mRaceStarted);
    EXPECT_FALSE(fs::exists(out / "autosmoke.memory.bin"));
    status.mRaceTimeElapsing = true;
    tester->Service();
    EXPECT_TRUE(tester->mIsAutopilotSet);
    EXPECT_TRUE(car.aiControl);
    EXPECT_TRUE(tester->mRaceStarted);
    const std::string memory = ReadOutput(out / "autosmoke.memory.bin");
    ASSERT_GE(memory.size(), 4u);
    tester->Service();
    EXPECT_EQ(ReadOutput(out / "autosmoke.memory.bin"), memory) << "written once";
    status.mNumStillRacing = 0;
    tester->Service();
    EXPECT_TRUE(tester->mRaceEnded);
    EXPECT_TRUE(fs::exists(out / "smoketest.done"));
    const std::string samples = ReadOutput(out / "Autosmoke.bin");
    ASSERT_EQ(samples.size(), 2u * 5u * 4u) << "two frames of five floats before the race ended";
    float first[5];
    std::memcpy(first, samples.data(), sizeof(first));
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[1], 2.0f);
    EXPECT_EQ(first[2], 3.0f);
    EXPECT_NEAR(first[3], 6.0f, 1e-4f) << "a tenth of the first 60 fps";

    GRaceStatus::fObj = nullptr;
    TheGameFlowManager.CurrentGameFlowState = savedState;
    HIOHostSetOutputDir(savedOut.c_str());
}

}  // namespace
