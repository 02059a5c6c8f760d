// The career cars a player owns, each chosen in turn: the game program run
// as a child on the demo disc, four starts on one save folder.
//  1. From power-on on an empty save folder: a new profile named QUARVELT
//     (the name that opens the whole career, with its cash), the career
//     screen, its car lot, where A buys the Kestrel 8, and B. The Garage
//     shows it; the paint shop's brush paints a blue stroke on its flank,
//     and B saves its pictures.
//  2. The next start: the car lot buys the Hornet 5. The Car row names the
//     car just bought, the Hornet, the car the Garage shows (yellow, its
//     stock paint) and the career's first event races (the car ahead of the
//     chase camera is yellow). The Garage's B saves the profile's pictures.
//  3. The next start: the Car row names the Hornet still; DOWN to it and LEFT
//     choose the Kestrel, which the Garage shows with its stroke, kept
//     through the Hornet's save; B and B go back to the main menu, keeping
//     the choice with the profiles.
//  4. The next start: the Car row names the Kestrel, and the race takes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/play/SavedPlay.h"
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
// Run 1: UP twice and A (the car lot), A (the Kestrel), B; UP and A (the
// Garage); UP twice (past Takeover) to the Paint shop row and RIGHT (the
// brush), the camera
// settling on the still car; A held while the pointer sweeps across the
// flank; LEFT (the tools away), B.
constexpr long kGarage1 = 3950, kFrames1 = 4200;
// The pointer's rest, over the title band, away from the car.
constexpr const char* kPark = " pointer=0.9,-0.9";
std::string FirstScript()
{
    std::string script = ToTheCareerScreen() + Presses(3120, {"UP", "UP", "A"}) + Presses(3250, {"A"}) +
                         Presses(3370, {"B"}) + Presses(3500, {"UP", "A"}) + Presses(3650, {"UP", "UP", "RIGHT"}, 10) +
                         "3700 remote0" + kPark + "\n";
    for (int i = 0; i <= 15; ++i)
        script += std::to_string(3910 + 2 * i) + " remote0 buttons=A pointer=" + std::to_string(-0.3 + 0.04 * i) + ",0.05\n";
    script += std::string("3942 remote0") + kPark + "\n";
    for (const auto& [frame, button] : {std::pair<long, const char*>{3980, "LEFT"}, {4100, "B"}})
        script += std::to_string(frame) + " remote0 buttons=" + button + kPark + "\n" + std::to_string(frame + 2) +
                  " remote0" + kPark + "\n";
    return script;
}

// A start on that save: A on the notice and the title, the main menu idle by
// frame 600, DOWN to Career and A; the career screen is up by frame 700.
std::string ToTheCareerAgain() { return "0 remote0\n" + Presses(60, {"A", "A"}, 60) + Presses(640, {"DOWN", "A"}); }
// Run 2: UP twice and A (the car lot), DOWN and A (the Hornet), B; UP and A
// (the Garage), B; A (the first event).
constexpr long kRow2 = 1050, kGarage2 = 1300, kChase2 = 1950, kFrames2 = 1960;
std::string SecondScript()
{
    return ToTheCareerAgain() + Presses(760, {"UP", "UP", "A"}) + Presses(900, {"DOWN", "A"}) + Presses(980, {"B"}) +
           Presses(1100, {"UP", "A"}) + Presses(1400, {"B"}) + Presses(1600, {"A"});
}
// Run 3: DOWN twice and LEFT (the Kestrel), UP (the row is looked at with
// the cursor on the second event), UP twice (round to the Garage) and A;
// the car turns on the stage, its stroke seen as it passes; B, B.
constexpr long kRowKept3 = 740, kRow3 = 830;
constexpr long kGarage3[] = {950, 1000, 1050, 1100, 1150, 1200};
constexpr long kFrames3 = 1450;
std::string ThirdScript()
{
    return ToTheCareerAgain() + Presses(760, {"DOWN", "DOWN", "LEFT", "UP", "UP", "UP", "A"}) +
           Presses(1250, {"B"}) + Presses(1350, {"B"});
}
// Run 4: A (the first event).
constexpr long kRowKept4 = 740, kChase4 = 1110, kFrames4 = 1120;
std::string FourthScript() { return ToTheCareerAgain() + Presses(760, {"A"}); }

// The career screen's Car row; the garage's title band with the car's name
// and its stage; the car ahead of the chase camera, low in the middle.
constexpr unsigned kRowTop = 157, kRowBottom = 198, kTitleWidth = 560, kTitleBottom = 60;
constexpr unsigned kStageX = 60, kStageY = 180, kStageW = 520, kStageH = 100;
constexpr unsigned kChaseX = 300, kChaseY = 340, kChaseW = 180, kChaseH = 100;
constexpr unsigned kStageTop = 70, kStageBottom = 460;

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

// The brush's blue: pixels far bluer than red and green. Nothing else in the
// garage (the cars' paint, its menu, the parked pointer) comes near it.
constexpr long kStrokePixels = 40;
long BluePixels(const Picture& picture)
{
    long blue = 0;
    for (size_t i = size_t(kStageTop) * picture.width * 3;
         i + 2 < size_t(kStageBottom) * picture.width * 3 && i + 2 < picture.rgb.size(); i += 3) {
        const int r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
        blue += b > 100 && b > r + 50 && b > g + 40;
    }
    return blue;
}

class CareerCarChoicePlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("career_car_choice_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        sFirst = Play("first", FirstScript(), kFrames1, {kGarage1});
        Read("first", {{&sGarage1, kGarage1}});
        sSecond = Play("second", SecondScript(), kFrames2, {kRow2, kGarage2, kChase2});
        Read("second", {{&sRow2, kRow2}, {&sGarage2, kGarage2}, {&sChase2, kChase2}});
        std::vector<long> third = {kRowKept3, kRow3};
        third.insert(third.end(), std::begin(kGarage3), std::end(kGarage3));
        sThird = Play("third", ThirdScript(), kFrames3, third);
        Read("third", {{&sRowKept3, kRowKept3}, {&sRow3, kRow3}});
        for (int i = 0; i < 6; ++i) Read("third", {{&sGarage3[i], kGarage3[i]}});
        sFourth = Play("fourth", FourthScript(), kFrames4, {kRowKept4, kChase4});
        Read("fourth", {{&sRowKept4, kRowKept4}, {&sChase4, kChase4}});
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sFirst.status, -1) << "the demo disc was not built or the program not run"; }

    static ZylRun Play(const std::string& name, const std::string& script, long frames, const std::vector<long>& dumps)
    {
        return saved_play::Play(sRoot, name, script, frames, dumps);
    }
    static void Read(const std::string& name, const std::vector<std::pair<Picture*, long>>& frames)
    {
        for (const auto& [picture, frame] : frames) picture->ReadFrame(sRoot / name / "dump", frame);
    }
    static std::vector<u8> Rows(const Picture& picture, unsigned top, unsigned bottom)
    {
        return picture.Crop(0, top, picture.width, bottom - top);
    }
    // The garage's title band, left of where the parked pointer shows.
    static std::vector<u8> Title(const Picture& garage) { return garage.Crop(0, 0, kTitleWidth, kTitleBottom); }
    static Paint Stage(const Picture& garage) { return PaintOf(garage.Mean(kStageX, kStageY, kStageW, kStageH)); }
    static Paint Chase(const Picture& race) { return PaintOf(race.Mean(kChaseX, kChaseY, kChaseW, kChaseH)); }

    static inline fs::path sRoot;
    static inline ZylRun sFirst, sSecond, sThird, sFourth;
    static inline Picture sGarage1, sRow2, sGarage2, sChase2, sRowKept3, sRow3, sGarage3[6], sRowKept4, sChase4;
};

TEST_F(CareerCarChoicePlay, TheCarJustBoughtIsTheOneTheGarageShowsAndTheRaceTakes)
{
    EXPECT_GT(BluePixels(sGarage1), kStrokePixels) << "the brush left no stroke on the Kestrel";
    ASSERT_GT(sRow2.Lit(kRowTop, kRowBottom), 0) << "no Car row on the career screen";
    EXPECT_STREQ(Name(Stage(sGarage2)), Name(Paint::Yellow)) << "the garage does not show the Hornet just bought";
    EXPECT_STREQ(Name(Chase(sChase2)), Name(Paint::Yellow)) << "the race's car is not the Hornet";
    // The garage names the car in its title band: another car, another name.
    EXPECT_FALSE(Title(sGarage1) == Title(sGarage2));
}

TEST_F(CareerCarChoicePlay, LeftOnTheCarRowChoosesTheKestrelWithItsStrokeKept)
{
    EXPECT_TRUE(Rows(sRowKept3, kRowTop, kRowBottom) == Rows(sRow2, kRowTop, kRowBottom)) << "the next start lost the Hornet";
    EXPECT_FALSE(Rows(sRow3, kRowTop, kRowBottom) == Rows(sRowKept3, kRowTop, kRowBottom)) << "LEFT left the row as it was";
    // Its pictures were read before the Hornet was bought, so the Hornet's
    // save kept them.
    long best = 0;
    for (const Picture& garage : sGarage3) best = std::max(best, BluePixels(garage));
    EXPECT_GT(best, kStrokePixels) << "the Kestrel chosen is not shown, or without its stroke";
    EXPECT_TRUE(Title(sGarage3[0]) == Title(sGarage1)) << "not the Kestrel";
}

TEST_F(CareerCarChoicePlay, TheNextStartKeepsTheChoiceAndRacesIt)
{
    EXPECT_TRUE(Rows(sRowKept4, kRowTop, kRowBottom) == Rows(sRow3, kRowTop, kRowBottom)) << "the Kestrel was not kept";
    EXPECT_STREQ(Name(Chase(sChase4)), Name(Paint::Silver)) << "the race's car is not the Kestrel";
}

}  // namespace career_car_choice_play
