// The garage as a player walks into it: the game program run as a child on
// the demo disc, from power-on on an empty save folder to the main menu,
// down twice to Garage and A. The stable's first car stands in the garage,
// drawn behind the screen and turning under the garage's camera; B goes back
// to the main menu, which shows no car.
//   zyl --virtual-clock --verbose --input SCRIPT --frames 2400 --frame-dump DIR --dump-frames ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace garage_play {

constexpr const char* kGarageScreen = "screens/Garage/Garage";
// Power-on as fe-to-race.txt walks it to the main menu (idle from frame
// 2001), then down twice to Garage, A, and B a few seconds later.
constexpr const char* kScript =
    "0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
    "150 remote0 buttons=A\n152 remote0\n"
    "2040 remote0 buttons=DOWN\n2042 remote0\n2060 remote0 buttons=DOWN\n2062 remote0\n"
    "2080 remote0 buttons=A\n2082 remote0\n"
    "2300 remote0 buttons=B\n2302 remote0\n";
constexpr long kFrames = 2400;
// Two garage frames a second apart, and the main menu after B.
constexpr long kGarageA = 2200, kGarageB = 2260, kMenuAfter = 2360;
// The part of the screen between the title band and the car's name.
constexpr unsigned kStageTop = 70, kStageBottom = 420;

struct Picture {
    std::vector<u8> rgb;
    u32 width = 0, height = 0;
    bool Read(const fs::path& file) { return GXHostReadPng(file.c_str(), &rgb, &width, &height); }
    // The stage's pixels that are not black.
    long Lit() const
    {
        long lit = 0;
        for (size_t i = size_t(kStageTop) * width * 3; i < size_t(kStageBottom) * width * 3 && i + 2 < rgb.size(); i += 3)
            lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 12 ? 1 : 0;
        return lit;
    }
};

class GaragePlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("garage_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::ofstream(sRoot / "script.txt") << kScript;
        sRun = RunZyl("--disc " + (sRoot / "disc").string() + " --save " + (sRoot / "save").string() + " --out " +
                          (sRoot / "out").string() + " --virtual-clock --verbose --input " +
                          (sRoot / "script.txt").string() + " --frames " + std::to_string(kFrames) +
                          " --frame-dump " + (sRoot / "dump").string() + " --dump-frames " +
                          std::to_string(kGarageA) + "," + std::to_string(kGarageB) + "," + std::to_string(kMenuAfter),
                      sRoot / "stdout.txt", sRoot / "stderr.txt");
        sRoad = ReadRoad(sRun.errors);
        for (auto [frame, picture] : {std::pair{kGarageA, &sGarage[0]}, std::pair{kGarageB, &sGarage[1]},
                                      std::pair{kMenuAfter, &sMenu}})
            picture->Read(sRoot / "dump" / GXHostFrameDumpName(static_cast<u32>(frame)));
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sRun.status, -1) << "the demo disc was not built or the program not run"; }

    static inline fs::path sRoot;
    static inline ZylRun sRun;
    static inline std::vector<RoadEvent> sRoad;
    static inline Picture sGarage[2], sMenu;
};

TEST_F(GaragePlay, TheMainMenusGarageShowsTheCarTurningAndBLeavesIt)
{
    EXPECT_EQ(sRun.status, 0) << sRun.out << sRun.errors;
    EXPECT_EQ(MissingInOrder(sRoad, {std::string("screen ") + quick_race::kMainMenu,
                                     std::string("screen ") + kGarageScreen,
                                     std::string("screen ") + quick_race::kMainMenu}),
              "");
    for (const Picture* p : {&sGarage[0], &sGarage[1], &sMenu}) ASSERT_EQ(p->width, 640u);
    // The car fills a good part of the stage, and the camera has moved on a
    // second later.
    const long stage = long(kStageBottom - kStageTop) * 640;
    EXPECT_GT(sGarage[0].Lit(), stage / 10) << "no car in the garage";
    EXPECT_GT(sGarage[1].Lit(), stage / 10) << "no car in the garage";
    EXPECT_FALSE(sGarage[0].rgb == sGarage[1].rgb) << "the garage's camera stands still";
    // Back on the main menu the garage is empty: above its items, nothing.
    const Picture& menu = sMenu;
    long lit = 0;
    for (size_t i = size_t(kStageTop + 50) * 640 * 3; i < size_t(330) * 640 * 3; i += 3)
        lit += menu.rgb[i] + menu.rgb[i + 1] + menu.rgb[i + 2] > 12 ? 1 : 0;
    EXPECT_EQ(lit, 0) << "the car stayed after leaving the garage";
}

}  // namespace garage_play
