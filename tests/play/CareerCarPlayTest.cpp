// A career car as a player buys and paints it: the game program run as a
// child on the demo disc. From power-on on an empty save folder, as
// career-demo.txt walks it, to the career screen (the driver ACE); its Buy a
// car row opens the car lot, where A buys the Kestrel 8 (its price 8,000 of
// the career's 10,000) and A on the Hornet 5 (24,000) is refused; B keeps
// the purchase with the profiles and goes back. The career screen's Garage
// shows the bought car: the paint shop's brush paints a blue stroke along
// its flank, and B saves its picture, then the profiles. The career's first
// event is raced in it, the stroke on its flank as the race's intro shows
// the car. A second start on that save: the main menu's Career, the
// career screen's Garage, which reads the car's picture from the save: the
// stroke is on the car again.
//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR --dump-frames ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/CareerSettings.h"
#include "support/SaveFolder.h"
#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"
#include "tests/play/SavedPlay.h"

namespace fs = std::filesystem;
using namespace demo_game;
using play_run::Picture;

namespace career_car_play {

// The Kestrel 8's price; the Hornet 5's is more than a new career holds.
using saved_play::kKestrelPrice;
using saved_play::kPark;
using saved_play::Press;

// Power-on as career-demo.txt walks it to the career screen (its presses up
// to frame 2372; the screen is up from 2373); UP twice (round past the
// Garage row to Buy a car) and A; in the car lot A (the Kestrel), DOWN and A
// (the Hornet), B; UP to the Garage row and A; in the garage UP twice (past
// Takeover) to the Paint shop row and RIGHT (the brush), the camera settling
// on the still car; A held while the pointer sweeps across the flank; LEFT
// (the tools away), B; A races the career's first event.
std::string FirstScript()
{
    std::string script = saved_play::ToTheCareerScreen();
    script += Press(2430, "UP") + Press(2450, "UP") + Press(2470, "A");
    script += Press(2560, "A") + Press(2600, "DOWN") + Press(2620, "A") + Press(2680, "B");
    script += Press(2800, "UP") + Press(2820, "A");
    script += Press(2940, "UP") + Press(2950, "UP") + Press(2960, "RIGHT") + std::string("3000 remote0") + kPark + "\n";
    for (int i = 0; i <= 15; ++i)
        script += std::to_string(3210 + 2 * i) + " remote0 buttons=A pointer=" + std::to_string(-0.3 + 0.04 * i) + ",0.05\n";
    script += std::string("3242 remote0") + kPark + "\n";
    return script + Press(3280, "LEFT", kPark) + Press(3400, "B", kPark) + Press(3600, "A", kPark);
}
// The car lot before the purchase, after it and after the refusal; the
// garage after the stroke; the race's intro, the car seen from its side
// (the race's load may take a frame more or less).
constexpr long kLotBefore = 2540, kLotBought = 2590, kLotRefused = 2640, kGarageStroke = 3250;
constexpr long kIntro[] = {3790, 3800, 3810};
constexpr long kFirstFrames = 3820;

// A boot on that save (A on the notice and the title, the main menu idle by
// frame 600), DOWN to Career and A, UP to the Garage row and A; the car
// turns on the stage while its picture is read and after.
const std::string kAgainScript = saved_play::ToTheCareersGarageAgain();
constexpr long kAgainGarage[] = {1000, 1050, 1100, 1150, 1200, 1250};
constexpr long kAgainFrames = 1260;

// The car lot's cash line and its note line; the garage's stage.
constexpr unsigned kCashTop = 110, kCashBottom = 150, kNoteTop = 370, kNoteBottom = 410;
constexpr unsigned kStageTop = 70, kStageBottom = 460;
// The brush's blue: pixels far bluer than red and green. Nothing else on
// these screens (the car's silver, the garage's menu, the race's road and
// rivals, the parked pointer above the stage) comes near it.
constexpr long kStrokePixels = 40;

long BluePixels(const Picture& picture, unsigned top, unsigned bottom)
{
    long blue = 0;
    for (size_t i = size_t(top) * picture.width * 3; i + 2 < size_t(bottom) * picture.width * 3 && i + 2 < picture.rgb.size();
         i += 3) {
        const int r = picture.rgb[i], g = picture.rgb[i + 1], b = picture.rgb[i + 2];
        blue += b > 100 && b > r + 50 && b > g + 40;
    }
    return blue;
}

class CareerCarPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("career_car_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::vector<long> dumps = {kLotBefore, kLotBought, kLotRefused, kGarageStroke};
        dumps.insert(dumps.end(), std::begin(kIntro), std::end(kIntro));
        sFirst = Play("first", FirstScript(), kFirstFrames, dumps);
        const fs::path first = sRoot / "first" / "dump";
        sLot[0].ReadFrame(first, kLotBefore);
        sLot[1].ReadFrame(first, kLotBought);
        sLot[2].ReadFrame(first, kLotRefused);
        sGarage.ReadFrame(first, kGarageStroke);
        for (int i = 0; i < 3; ++i) sIntro[i].ReadFrame(first, kIntro[i]);
        sCash = CashSaved();
        sAgain = Play("again", kAgainScript, kAgainFrames, std::vector<long>(std::begin(kAgainGarage), std::end(kAgainGarage)));
        for (int i = 0; i < 6; ++i) sAgainGarage[i].ReadFrame(sRoot / "again" / "dump", kAgainGarage[i]);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sFirst.status, -1) << "the demo disc was not built or the program not run"; }

    static ZylRun Play(const std::string& name, const std::string& script, long frames, const std::vector<long>& dumps)
    {
        return saved_play::Play(sRoot, name, script, frames, dumps);
    }

    // The career's cash as the first run left it in the profiles' save.
    static std::string CashSaved() { return saved_play::CareerCashSaved(sRoot / "save"); }

    static std::vector<u8> Rows(const Picture& picture, unsigned top, unsigned bottom)
    {
        return picture.Crop(0, top, picture.width, bottom - top);
    }

    static inline fs::path sRoot;
    static inline ZylRun sFirst, sAgain;
    static inline Picture sLot[3], sGarage, sIntro[3], sAgainGarage[6];
    static inline std::string sCash;
};

TEST_F(CareerCarPlay, TheCarLotChargesTheCarsPriceAndRefusesOneTheCashCannotPay)
{
    // Bought: the career's cash is the new career's less the Kestrel's price,
    // and the Hornet's refusal charged nothing.
    EXPECT_EQ(sCash, std::to_string(CareerSettings::kStartingCash - kKestrelPrice));
    ASSERT_GT(sLot[0].Lit(kCashTop, kCashBottom), 0) << "the car lot shows no cash";
    EXPECT_FALSE(Rows(sLot[0], kCashTop, kCashBottom) == Rows(sLot[1], kCashTop, kCashBottom)) << "the cash shown did not fall";
    EXPECT_TRUE(Rows(sLot[1], kCashTop, kCashBottom) == Rows(sLot[2], kCashTop, kCashBottom)) << "the refusal changed the cash";
    // Each outcome says so in its own words below the cars.
    EXPECT_EQ(sLot[0].Lit(kNoteTop, kNoteBottom), 0);
    EXPECT_GT(sLot[1].Lit(kNoteTop, kNoteBottom), 0) << "no word of the purchase";
    EXPECT_GT(sLot[2].Lit(kNoteTop, kNoteBottom), 0) << "no word of the refusal";
    EXPECT_FALSE(Rows(sLot[1], kNoteTop, kNoteBottom) == Rows(sLot[2], kNoteTop, kNoteBottom)) << "the same words for both";
}

TEST_F(CareerCarPlay, TheStrokePaintedOnTheBoughtCarIsOnItInTheCareersRace)
{
    EXPECT_GT(BluePixels(sGarage, kStageTop, kStageBottom), kStrokePixels) << "the brush left no stroke on the bought car";
    long best = 0;
    for (const Picture& intro : sIntro) best = std::max(best, BluePixels(intro, 0, intro.height));
    EXPECT_GT(best, kStrokePixels) << "the race's car is not the painted career car";
}

TEST_F(CareerCarPlay, TheNextStartReadsTheStrokeFromTheSaveIntoTheGarage)
{
    long best = 0;
    for (const Picture& garage : sAgainGarage) best = std::max(best, BluePixels(garage, kStageTop, kStageBottom));
    EXPECT_GT(best, kStrokePixels) << "the garage shows the car without its saved picture";
}

}  // namespace career_car_play
