// The automated testers' configuration files: without them both testers
// exist and stay idle; with one the direct race is set up as it says.
#include "main/AutomatedTesters.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "support/DiscFileLayer.h"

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

}  // namespace
