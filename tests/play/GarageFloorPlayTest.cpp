// The garage's showroom as a player sees it: the game program run as a child
// on the demo disc, from power-on on an empty save folder to the main menu's
// Garage, where the car turns under the garage's camera. Whichever way the
// camera has turned, the car stands on the showroom's lit floor, walls rise
// behind it, and its mirror image shows through the floor below it.
//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR --dump-frames ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;
using play_run::Picture;

namespace garage_floor_play {

// Power-on as fe-to-race.txt walks it to the main menu (idle from frame
// 2001), down twice to Garage and A; then nothing.
constexpr const char* kScript =
    "0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
    "150 remote0 buttons=A\n152 remote0\n"
    "2040 remote0 buttons=DOWN\n2042 remote0\n2060 remote0 buttons=DOWN\n2062 remote0\n"
    "2080 remote0 buttons=A\n2082 remote0\n";
// The garage as its camera settles, and the car turned a quarter and a half
// further.
constexpr long kFrames[] = {2190, 2350, 2550};

struct Box {
    unsigned x, y, w, h;
    const char* what;
};
// Right of the garage's menu and clear of the car in every frame: the floor
// between the car and the camera, the floor beyond the car, and the walls
// on either side above it.
constexpr Box kFloors[] = {{560, 300, 70, 170, "the near floor"}, {560, 240, 70, 50, "the far floor"}};
constexpr Box kWalls[] = {{560, 80, 70, 120, "the right wall"}, {10, 80, 70, 120, "the left wall"}};
// Under the car, right of the menu: its mirror image.
constexpr Box kMirror = {340, 340, 120, 100, "the mirror image"};

class GarageFloorPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("garage_floor_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::ofstream(sRoot / "script.txt") << kScript;
        std::string dumps;
        for (long f : kFrames) dumps += (dumps.empty() ? "" : ",") + std::to_string(f);
        sRun = RunZyl("--disc " + (sRoot / "disc").string() + " --save " + (sRoot / "save").string() + " --out " +
                          (sRoot / "out").string() + " --virtual-clock --verbose --input " +
                          (sRoot / "script.txt").string() + " --frames " + std::to_string(kFrames[2] + 1) +
                          " --frame-dump " + (sRoot / "dump").string() + " --dump-frames " + dumps,
                      sRoot / "stdout.txt", sRoot / "stderr.txt");
        for (size_t i = 0; i < std::size(kFrames); ++i) sGarage[i].ReadFrame(sRoot / "dump", kFrames[i]);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sRun.status, -1) << "the demo disc was not built or the program not run"; }

    // The share of a box's pixels that are lit and grey: the showroom's
    // colours, not the black of an empty world nor the car's paint.
    static double GreyShare(const Picture& p, const Box& b)
    {
        long grey = 0;
        for (unsigned y = b.y; y < b.y + b.h; ++y)
            for (unsigned x = b.x; x < b.x + b.w; ++x) {
                const u8* c = &p.rgb[(size_t(y) * p.width + x) * 3];
                grey += c[0] + c[1] + c[2] > 12 && std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < 24;
            }
        return double(grey) / double(b.w * b.h);
    }

    static inline fs::path sRoot;
    static inline ZylRun sRun;
    static inline Picture sGarage[std::size(kFrames)];
};

TEST_F(GarageFloorPlay, TheCarStandsOnTheShowroomsFloorBetweenItsWalls)
{
    EXPECT_EQ(sRun.status, 0) << sRun.out << sRun.errors;
    EXPECT_EQ(MissingInOrder(ReadRoad(sRun.errors), {std::string("screen ") + quick_race::kMainMenu,
                                                     "screen screens/Garage/Garage"}),
              "");
    for (size_t i = 0; i < std::size(kFrames); ++i) {
        ASSERT_EQ(sGarage[i].width, 640u) << kFrames[i];
        for (const Box& b : kFloors) EXPECT_GT(GreyShare(sGarage[i], b), 0.9) << b.what << ", frame " << kFrames[i];
        for (const Box& b : kWalls) EXPECT_GT(GreyShare(sGarage[i], b), 0.9) << b.what << ", frame " << kFrames[i];
    }
}

// The floor is drawn over the car's mirror image, and lets it through: under
// the car the lime of the stable's car (which holds no blue) shows, dimmed
// and greyed by the floor.
TEST_F(GarageFloorPlay, TheCarsMirrorImageShowsThroughTheFloor)
{
    for (size_t i = 0; i < std::size(kFrames); ++i) {
        ASSERT_EQ(sGarage[i].width, 640u) << kFrames[i];
        const std::vector<double> m = sGarage[i].Mean(kMirror.x, kMirror.y, kMirror.w, kMirror.h);
        EXPECT_TRUE(m[1] > m[0] + 8.0 && m[1] > m[2] + 8.0 && m[1] > 40.0)
            << kMirror.what << ", frame " << kFrames[i] << ": " << m[0] << " " << m[1] << " " << m[2];
        EXPECT_GT(m[2], 25.0) << "no floor over the mirror image, frame " << kFrames[i];
    }
}

}  // namespace garage_floor_play
