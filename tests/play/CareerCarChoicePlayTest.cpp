// The career car a player chooses among the cars he owns: the game program
// run as a child on the demo disc, three starts on one save folder.
//  1. From power-on on an empty save folder: a new profile named QUARVELT
//     (the name that opens the whole career, with its cash), the career
//     screen, its car lot, where A buys the Kestrel 8 and then the Hornet 5,
//     and B. The Car row names the car just bought, the Hornet, the car the
//     Garage shows (yellow, its stock paint) and the career's first event
//     races (the car ahead of the chase camera is yellow).
//  2. The next start: the Car row names the Hornet still; DOWN to it and LEFT
//     choose the Kestrel, which the Garage then shows (silver); B and B go
//     back to the main menu, keeping the choice with the profiles.
//  3. The next start: the Car row names the Kestrel, and the race takes it.
//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR --dump-frames ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/play/DumpedRun.h"
#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;
using play_run::Picture;

namespace career_car_choice_play {

// Presses of remote 0, `step` frames apart from `frame` on; each lasts two frames.
std::string Presses(long frame, const std::vector<const char*>& buttons, long step = 20)
{
    std::string script;
    for (const char* button : buttons) {
        script += std::to_string(frame) + " remote0 buttons=" + button + "\n" + std::to_string(frame + 2) + " remote0\n";
        frame += step;
    }
    return script;
}

// Power-on as career-demo.txt walks it to the new-profile screen (up from
// frame 2103); its key grid, A to G on the first row of seven, the cursor
// on A, the name QUARVELT letter by letter, and OK after Z, DEL. The career
// screen is up from frame 3063.
std::string ToTheCareerScreen()
{
    std::string script = "0 remote0\n" + Presses(30, {"A", "A"}, 30) + Presses(150, {"A"}) + Presses(2040, {"DOWN"}) +
                         Presses(2100, {"A"});
    return script + Presses(2160, {"DOWN", "DOWN", "RIGHT", "RIGHT", "A",                       // Q
                                   "RIGHT", "RIGHT", "RIGHT", "RIGHT", "A",                     // U
                                   "UP", "UP", "LEFT", "LEFT", "LEFT", "LEFT", "LEFT", "LEFT", "A",  // A
                                   "DOWN", "DOWN", "RIGHT", "RIGHT", "RIGHT", "A",              // R
                                   "DOWN", "LEFT", "LEFT", "LEFT", "A",                         // V
                                   "UP", "UP", "UP", "RIGHT", "RIGHT", "RIGHT", "RIGHT", "A",   // E
                                   "DOWN", "A",                                                 // L
                                   "DOWN", "RIGHT", "A",                                        // T
                                   "DOWN", "RIGHT", "A"});                                      // OK
}

// The career screen's rows from the cursor's first place, the first event:
// UP to the Garage, UP again to Buy a car; DOWN twice to the Car row.
// Run 1: UP twice and A (the car lot), A (the Kestrel), DOWN and A (the
// Hornet), B; then UP and A (the Garage), B, and A (the first event).
constexpr long kCareerUp = 3063;
constexpr long kRow1 = 3450, kGarage1 = 3700, kChase1 = 4350, kFrames1 = 4360;
std::string FirstScript()
{
    return ToTheCareerScreen() + Presses(3120, {"UP", "UP", "A"}) + Presses(3250, {"A"}) + Presses(3290, {"DOWN", "A"}) +
           Presses(3370, {"B"}) + Presses(3500, {"UP", "A"}) + Presses(3800, {"B"}) + Presses(4000, {"A"});
}

// A start on that save: A on the notice and the title, the main menu idle by
// frame 600, DOWN to Career and A; the career screen is up by frame 700.
std::string ToTheCareerAgain() { return "0 remote0\n" + Presses(60, {"A", "A"}, 60) + Presses(640, {"DOWN", "A"}); }
// Run 2: DOWN twice and LEFT (the Kestrel), UP (the row is looked at with
// the cursor on the second event), UP twice (round to the Garage) and A, B,
// B. Run 3: A (the first event).
constexpr long kRowKept2 = 740, kRow2 = 830, kGarage2 = 1100, kFrames2 = 1400;
std::string SecondScript()
{
    return ToTheCareerAgain() + Presses(760, {"DOWN", "DOWN", "LEFT", "UP", "UP", "UP", "A"}) +
           Presses(1200, {"B"}) + Presses(1300, {"B"});
}
constexpr long kRowKept3 = 740, kChase3 = 1110, kFrames3 = 1120;
std::string ThirdScript() { return ToTheCareerAgain() + Presses(760, {"A"}); }

// The career screen's Car row; the garage's title band with the car's name
// and its stage; the car ahead of the chase camera, low in the middle.
constexpr unsigned kRowTop = 157, kRowBottom = 198, kTitleTop = 0, kTitleBottom = 64;
constexpr unsigned kStageX = 60, kStageY = 180, kStageW = 520, kStageH = 100;
constexpr unsigned kChaseX = 300, kChaseY = 340, kChaseW = 180, kChaseH = 100;

enum class Paint { Yellow, Silver, Other };
// Yellow: red and green well above blue (the race's haze pales it); silver:
// blue close to red and green, and bright.
Paint PaintOf(const std::vector<double>& mean)
{
    const double warm = (mean[0] + mean[1]) / 2, blue = mean[2];
    if (warm > blue + 25) return Paint::Yellow;
    if (std::abs(warm - blue) < 15 && blue > 70) return Paint::Silver;
    return Paint::Other;
}
const char* Name(Paint paint) { return paint == Paint::Yellow ? "yellow" : paint == Paint::Silver ? "silver" : "other"; }

class CareerCarChoicePlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("career_car_choice_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        sFirst = Play("first", FirstScript(), kFrames1, {kRow1, kGarage1, kChase1});
        Read("first", {{&sRow1, kRow1}, {&sGarage1, kGarage1}, {&sChase1, kChase1}});
        sSecond = Play("second", SecondScript(), kFrames2, {kRowKept2, kRow2, kGarage2});
        Read("second", {{&sRowKept2, kRowKept2}, {&sRow2, kRow2}, {&sGarage2, kGarage2}});
        sThird = Play("third", ThirdScript(), kFrames3, {kRowKept3, kChase3});
        Read("third", {{&sRowKept3, kRowKept3}, {&sChase3, kChase3}});
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sFirst.status, -1) << "the demo disc was not built or the program not run"; }

    static ZylRun Play(const std::string& name, const std::string& script, long frames, const std::vector<long>& dumps)
    {
        return play_run::PlayDumped(sRoot, name, script, frames, dumps);
    }
    static void Read(const std::string& name, const std::vector<std::pair<Picture*, long>>& frames)
    {
        for (const auto& [picture, frame] : frames) picture->ReadFrame(sRoot / name / "dump", frame);
    }
    static std::vector<u8> Rows(const Picture& picture, unsigned top, unsigned bottom)
    {
        return picture.Crop(0, top, picture.width, bottom - top);
    }
    static Paint Stage(const Picture& garage) { return PaintOf(garage.Mean(kStageX, kStageY, kStageW, kStageH)); }
    static Paint Chase(const Picture& race) { return PaintOf(race.Mean(kChaseX, kChaseY, kChaseW, kChaseH)); }

    static inline fs::path sRoot;
    static inline ZylRun sFirst, sSecond, sThird;
    static inline Picture sRow1, sGarage1, sChase1, sRowKept2, sRow2, sGarage2, sRowKept3, sChase3;
};

TEST_F(CareerCarChoicePlay, TheCarJustBoughtIsTheOneTheGarageShowsAndTheRaceTakes)
{
    ASSERT_GT(sRow1.Lit(kRowTop, kRowBottom), 0) << "no Car row on the career screen";
    EXPECT_STREQ(Name(Stage(sGarage1)), Name(Paint::Yellow)) << "the garage does not show the Hornet just bought";
    EXPECT_STREQ(Name(Chase(sChase1)), Name(Paint::Yellow)) << "the race's car is not the Hornet";
    // The garage names the car in its title band: another car, another name.
    EXPECT_FALSE(Rows(sGarage1, kTitleTop, kTitleBottom) == Rows(sGarage2, kTitleTop, kTitleBottom));
}

TEST_F(CareerCarChoicePlay, LeftOnTheCarRowChoosesTheOtherCarForTheGarage)
{
    EXPECT_TRUE(Rows(sRowKept2, kRowTop, kRowBottom) == Rows(sRow1, kRowTop, kRowBottom)) << "the next start lost the Hornet";
    EXPECT_FALSE(Rows(sRow2, kRowTop, kRowBottom) == Rows(sRowKept2, kRowTop, kRowBottom)) << "LEFT left the row as it was";
    EXPECT_STREQ(Name(Stage(sGarage2)), Name(Paint::Silver)) << "the garage does not show the Kestrel chosen";
}

TEST_F(CareerCarChoicePlay, TheNextStartKeepsTheChoiceAndRacesIt)
{
    EXPECT_TRUE(Rows(sRowKept3, kRowTop, kRowBottom) == Rows(sRow2, kRowTop, kRowBottom)) << "the Kestrel was not kept";
    EXPECT_STREQ(Name(Chase(sChase3)), Name(Paint::Silver)) << "the race's car is not the Kestrel";
}

}  // namespace career_car_choice_play
