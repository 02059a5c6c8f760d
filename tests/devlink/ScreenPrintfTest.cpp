// Debug text lines through the text objects of the debug-text package.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ScopedFEng.h"
#include "devlink/ScreenPrintf.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FrontendServices.h"
#include "frontend/feng/FEHash.h"
#include "host/os/OSTime.h"
#include "lib/FrontendBundleWriter.h"
#include "main/TimeManager.h"
#include "support/ScreenPrintfLines.h"

namespace {

// Checks how debug text lines claim, age and release the slots of ScreenPrintItemTable. The tests
// print lines, then look both at the table and at what the text objects show. The table, the
// scale, the print switch and the elapsed time are globals, so the table is cleared before each
// test and all four are put back after it.
class ScreenPrintfTest : public ::testing::Test {
protected:
    void SetUp() override { ClearScreenPrintf(); }
    void TearDown() override
    {
        ClearScreenPrintf();
        ResetScreenPrintfScale();
        EnableDebugPrint = true;
        TimeManager::RealTimeElapsed = 0;
    }
    // A free slot has a negative Lifetime. Zero counts as live, so a line printed without a
    // duration is counted until the next ageing.
    static int LiveItems()
    {
        int n = 0;
        for (const ScreenPrintItem& item : ScreenPrintItemTable) n += item.Lifetime >= 0.0f ? 1 : 0;
        return n;
    }
    // Sets the time of one frame in timer ticks and runs one ageing pass. The value is a step, not
    // a running total: Age(1.0f) followed by Age(2.0f) ages a line by 3 seconds.
    static void Age(float seconds)
    {
        TimeManager::RealTimeElapsed = static_cast<s64>(static_cast<double>(seconds) * OS_TIMER_CLOCK);
        ResetScreenPrintf();
    }
};

TEST_F(ScreenPrintfTest, StartUpTakesThe32TextObjectsHiddenFromTheDiscsPackage)
{
    std::vector<FrontendBundleWriter::PackageSource> sources;
    ASSERT_TRUE(FrontendBundleWriter::ReadPackageSources(ZYL_DEMO_DATA_DIR, sources, "global"));
    const auto source = std::find_if(sources.begin(), sources.end(),
                                     [](const auto& s) { return s.package.name == "ScreenPrintf"; });
    ASSERT_NE(source, sources.end());
    ScopedFEng engine;
    ScopedFEng::AddPackage(fng::WritePackage(source->package));
    InitScreenPrintf();
    EXPECT_TRUE(engine->IsPackagePushed("ScreenPrintf.fng"));
    EXPECT_TRUE(engine->FindPackage("ScreenPrintf.fng")->bUseIdleList);
    EXPECT_EQ(FEPackageManager::Get()->FindFEPackageData("ScreenPrintf.fng")->IsPermanent, 1);
    for (int i = 0; i < kNumScreenPrintItems; ++i) {
        const std::string name = "SCREENPRINTF" + std::to_string(i);
        const ScreenPrintItem& item = ScreenPrintItemTable[i];
        ASSERT_NE(item.pFEString, nullptr) << name;
        EXPECT_EQ(item.pFEString, FE::String::FindString("ScreenPrintf.fng", FEHashUpper(name.c_str()))) << name;
        // Comparing with the whole mask demands both bits; a test for non-zero would pass with
        // just one of them set.
        EXPECT_EQ(item.pFEString->Flags & (FF_Hidden | 0x800u), FF_Hidden | 0x800u) << name;
        EXPECT_LT(item.Lifetime, 0.0f);
    }
    // The package goes with the engine: the other tests take objects of their own.
    for (ScreenPrintItem& item : ScreenPrintItemTable) item = ScreenPrintItem{};
}

TEST_F(ScreenPrintfTest, ALineDrivesItsTextObject)
{
    setScreenPrintfScale(1.5f);
    ScreenPrintf(-300, 200, 2.0f, 0x80FF2010u, "HEAT:%3.2f", 1.5);
    ASSERT_EQ(ShownScreenLines().size(), 1u);
    const ShownScreenLine line = ShownScreenLines()[0];
    // 1.5 with two decimals is "1.50", four characters, so the minimum width of 3 adds no padding.
    EXPECT_EQ(line.text, "HEAT:1.50");
    EXPECT_EQ(line.colour, 0x80FF2010u);
    EXPECT_FLOAT_EQ(line.scale, 1.5f);
    // The text object moves to its corner once its font can measure it;
    // without a loaded font it keeps its place.
    EXPECT_EQ(ScreenPrintItemTable[0].PosX, -300);
    EXPECT_EQ(ScreenPrintItemTable[0].PosY, 200);
    ScreenPrintf(0, 0, "plain");
    EXPECT_EQ(ShownScreenLines()[1].colour, kScreenPrintfWhite);
    // The scale set at the top of the test holds for later lines too, not just for the next one.
    EXPECT_FLOAT_EQ(ShownScreenLines()[1].scale, 1.5f);
}

TEST_F(ScreenPrintfTest, ADurationKeepsItsItemAndZeroTakesANewOne)
{
    ScreenPrintf(10, 20, 2.5f, "first");
    // The same position with a duration finds the slot of the first call and replaces its text.
    ScreenPrintf(10, 20, 2.5f, "second");
    EXPECT_EQ(LiveItems(), 1);
    EXPECT_EQ(ShownScreenLines()[0].text, "second");
    ScreenPrintf(30, 40, "a");
    ScreenPrintf(30, 40, "a");
    // One slot for the timed line and two for the identical lines at 30, 40: without a duration, a
    // matching position does not reuse a slot.
    EXPECT_EQ(LiveItems(), 3);

    // One frame's ageing frees the one-frame lines and shortens the other.
    Age(1.0f);
    EXPECT_EQ(LiveItems(), 1);
    ASSERT_EQ(ShownScreenLines().size(), 1u);
    EXPECT_FLOAT_EQ(ShownScreenLines()[0].lifetime, 1.5f);
    // 1.5 left minus 2.0 is below zero, so the last slot is freed as well.
    Age(2.0f);
    EXPECT_EQ(LiveItems(), 0);
    EXPECT_TRUE(ShownScreenLines().empty());
}

TEST_F(ScreenPrintfTest, The33rdLiveLineIsDroppedAndCancelFreesAnItem)
{
    // Each line has its own y, so none reuses another's slot and the table fills up. Line i lands
    // in slot i, which the cancel of y 7 below relies on.
    for (int i = 0; i < kNumScreenPrintItems; ++i) ScreenPrintf(0, i, 5.0f, "line %d", i);
    ScreenPrintf(0, 99, "dropped");
    EXPECT_EQ(LiveItems(), kNumScreenPrintItems);
    EXPECT_FALSE(ScreenShows("dropped"));

    CancelScreenPrintf(0, 7);
    EXPECT_LT(ScreenPrintItemTable[7].Lifetime, 0.0f);
    EXPECT_EQ(ScreenText(ScreenPrintItemTable[7].pFEString), "");
    // The table was full, so the cancelled slot is the only one that can be handed out.
    EXPECT_EQ(GetUnusedScreenPrintItem(), &ScreenPrintItemTable[7]);
    ScreenPrintf(0, 99, "now shown");
    EXPECT_TRUE(ScreenShows("now shown"));
}

TEST_F(ScreenPrintfTest, DisabledPrintingShowsNothing)
{
    EnableDebugPrint = false;
    ScreenPrintf(0, 0, "hidden");
    // No slot is claimed at all, as opposed to a line that is stored but hidden.
    EXPECT_EQ(LiveItems(), 0);
}

TEST_F(ScreenPrintfTest, ATooLongTextIsReportedWithoutOverrunning)
{
    // 127 characters is the longest text that comes through unchanged; the 300 below are cut to
    // their first 127.
    const std::string longest(127, 'x');
    ScreenPrintf(0, 0, "%s", longest.c_str());
    EXPECT_EQ(ShownScreenLines()[0].text, longest);
    const std::string tooLong(300, 'y');
    // The assertion only reports: the call returns, and the shortened line is still shown.
    testing::internal::CaptureStderr();
    ScreenPrintf(0, 1, "%s", tooLong.c_str());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Assertion Failed! [nchars <= (int32)sizeof(flailer_print_buffer)]"), std::string::npos)
        << report;
    EXPECT_EQ(ShownScreenLineAt(1).text, tooLong.substr(0, 127));
}

}  // namespace
