// The garage's takeover screen as a player uses it: the game program run as
// a child on the demo disc. From power-on on an empty save folder, as
// career-demo.txt walks it, to the career screen; its Buy a car row buys the
// Kestrel 8, and its Garage row opens the garage on it. UP (to Takeover, above
// Paint) and A open the takeover screen: its canvas shows the car's logo.
// RIGHT on the Logo row takes the catalogue's second logo onto the canvas;
// DOWN and RIGHT take the second wall. DOWN to the Paint shop row and RIGHT
// (the brush); A held while the pointer sweeps across the canvas's top paints
// a stroke there; DOWN and A on Keep the logo. UP, a second stroke lower down,
// DOWN twice and A on Undo strokes takes it back. B leaves the screen, DOWN
// three times to Buy and A, B saves the car's pictures and the profiles. A
// second start on that save: the career's garage, UP and A on Takeover: the
// canvas shows the kept logo, stroke and all, and the rows the logo and the
// wall bought.
//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR --dump-frames ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "database/CareerSettings.h"
#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"
#include "tests/play/SavedPlay.h"

namespace fs = std::filesystem;
using namespace demo_game;
using play_run::Picture;

namespace garage_logo_play {

using saved_play::kKestrelPrice;
using saved_play::kPark;

// A press of a button, the pointer parked.
std::string Press(long frame, const char* button) { return saved_play::Press(frame, button, kPark); }

// A held from `from` for 32 frames while the pointer sweeps across the
// canvas at height `y` (the remote's pointer range -1..1), settled at the
// sweep's start first.
constexpr double kSweepFrom = -0.6, kSweepTo = -0.15, kFirstY = -0.25, kSecondY = 0.45;
std::string Sweep(long from, double y)
{
    const auto at = [y](double x) { return " pointer=" + std::to_string(x) + "," + std::to_string(y) + "\n"; };
    std::string lines = std::to_string(from - 20) + " remote0" + at(kSweepFrom);
    for (int i = 0; i <= 15; ++i)
        lines += std::to_string(from + 2 * i) + " remote0 buttons=A" + at(kSweepFrom + (kSweepTo - kSweepFrom) * i / 15);
    return lines + std::to_string(from + 32) + " remote0" + kPark + "\n";
}

std::string FirstScript()
{
    std::string script = saved_play::ToTheCareerScreen();
    // The car lot: the Kestrel bought; the career's Garage row.
    script += Press(2430, "UP") + Press(2450, "UP") + Press(2470, "A") + Press(2560, "A") + Press(2680, "B");
    script += Press(2800, "UP") + Press(2820, "A");
    // The takeover screen; the second logo; the second wall; the brush.
    script += Press(2950, "UP") + Press(2970, "A") + Press(3060, "RIGHT");
    script += Press(3140, "DOWN") + Press(3150, "RIGHT") + Press(3160, "DOWN") + Press(3170, "RIGHT");
    // The stroke, kept; a second one, taken back.
    script += Sweep(3200, kFirstY) + Press(3270, "DOWN") + Press(3280, "A");
    script += Press(3290, "UP") + Sweep(3320, kSecondY) + Press(3390, "DOWN") + Press(3400, "DOWN") + Press(3410, "A");
    // Back to the garage's rows, Buy, and out.
    script += Press(3470, "B") + Press(3490, "DOWN") + Press(3500, "DOWN") + Press(3510, "DOWN") + Press(3520, "A");
    return script + Press(3570, "B");
}
constexpr long kFirstFrames = 3760;
// The canvas as the screen opens, with the second logo, the wall chosen, the
// stroke, the second stroke and after it is taken back.
constexpr long kOpened = 3050, kLogoChosen = 3130, kWallChosen = 3165, kStroke = 3260, kSecondStroke = 3380,
               kTakenBack = 3460;

// A boot on that save (A on the notice and the title, the main menu idle by
// frame 600), DOWN to Career and A, UP to the Garage row and A; once the car
// and its pictures are in, UP and A on Takeover.
const std::string kAgainScript = saved_play::ToTheCareersGarageAgain() + Press(1260, "UP") + Press(1280, "A");
constexpr long kAgainFrames = 1420, kAgainOpened = 1400;

// The canvas: the live logo's 256 x 256 texels, centred where the stroke
// mapping puts the pointer's middle (242, 271).
struct Box {
    unsigned x0, y0, x1, y1;
};
constexpr Box kCanvas{114, 143, 370, 399};
// The pointer's place on the 640 x 480 screen.
constexpr unsigned ScreenX(double x) { return unsigned(320.0 + 320.0 * x); }
constexpr unsigned ScreenY(double y) { return unsigned(240.0 + 240.0 * y); }
// A band a brush's width about each stroke's path, inside the canvas.
constexpr unsigned kBrush = 35;
constexpr Box kFirstBand{kCanvas.x0, ScreenY(kFirstY) - kBrush, kCanvas.x1, ScreenY(kFirstY) + kBrush};
constexpr Box kSecondBand{kCanvas.x0, ScreenY(kSecondY) - kBrush, kCanvas.x1, kCanvas.y1};
// The second logo's upright bar (the catalogue's LOGO_001: a black cross
// over a disc, on white), above the disc; and the canvas's corner.
constexpr Box kCrossBar{230, 170, 254, 220};
constexpr Box kCorner{kCanvas.x0 + 2, kCanvas.y0 + 2, kCanvas.x0 + 22, kCanvas.y0 + 22};
// The Logo and the Wall rows' values, right of the canvas.
constexpr Box kLogoValue{480, 150, 600, 171}, kWallValue{480, 171, 600, 192};

using Rgb = std::function<bool(const u8*)>;
const Rgb kWhite = [](const u8* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; };
const Rgb kDark = [](const u8* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; };

long Count(const Picture& p, const Box& b, const Rgb& is)
{
    long n = 0;
    for (unsigned y = b.y0; y < b.y1 && y < p.height; ++y)
        for (unsigned x = b.x0; x < b.x1 && x < p.width; ++x) n += is(&p.rgb[(size_t(y) * p.width + x) * 3]) ? 1 : 0;
    return n;
}

long Area(const Box& b) { return long(b.x1 - b.x0) * long(b.y1 - b.y0); }

// The pixels of a box that differ between two pictures by more than the
// few steps of colour the canvas's filtering and the palette's gradient may
// shift from frame to frame.
long Changed(const Picture& a, const Picture& b, const Box& box)
{
    constexpr int kSteps = 24;
    long n = 0;
    for (unsigned y = box.y0; y < box.y1; ++y)
        for (unsigned x = box.x0; x < box.x1; ++x) {
            const size_t i = (size_t(y) * a.width + x) * 3;
            bool differs = false;
            for (int c = 0; c < 3; ++c) differs = differs || std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])) > kSteps;
            n += differs ? 1 : 0;
        }
    return n;
}

// The pixels of a text's box that are of its white in one picture only (the
// garage's room turns behind the texts).
long TextChanged(const Picture& a, const Picture& b, const Box& box)
{
    long n = 0;
    for (unsigned y = box.y0; y < box.y1; ++y)
        for (unsigned x = box.x0; x < box.x1; ++x) {
            const size_t i = (size_t(y) * a.width + x) * 3;
            n += kWhite(&a.rgb[i]) != kWhite(&b.rgb[i]) ? 1 : 0;
        }
    return n;
}

// The canvas's pixels that differ outside a band across it.
long ChangedOutside(const Picture& a, const Picture& b, const Box& band)
{
    return Changed(a, b, kCanvas) - Changed(a, b, band);
}

class GarageLogoPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("garage_logo_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        sFirst = Play("first", FirstScript(), kFirstFrames,
                      {kOpened, kLogoChosen, kWallChosen, kStroke, kSecondStroke, kTakenBack});
        const fs::path first = sRoot / "first" / "dump";
        for (auto [frame, picture] : {std::pair{kOpened, &sOpened}, std::pair{kLogoChosen, &sLogoChosen},
                                      std::pair{kWallChosen, &sWallChosen}, std::pair{kStroke, &sStroke},
                                      std::pair{kSecondStroke, &sSecondStroke}, std::pair{kTakenBack, &sTakenBack}})
            picture->ReadFrame(first, frame);
        sCash = CashSaved();
        sAgain = Play("again", kAgainScript, kAgainFrames, {kAgainOpened});
        sAgainOpened.ReadFrame(sRoot / "again" / "dump", kAgainOpened);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override
    {
        ASSERT_EQ(sFirst.status, 0) << "the demo disc was not built or the program failed\n" << sFirst.errors;
        ASSERT_EQ(sAgain.status, 0) << sAgain.errors;
        for (const Picture* p : {&sOpened, &sLogoChosen, &sWallChosen, &sStroke, &sSecondStroke, &sTakenBack, &sAgainOpened})
            ASSERT_EQ(p->width, 640u);
    }

    static ZylRun Play(const std::string& name, const std::string& script, long frames, const std::vector<long>& dumps)
    {
        return saved_play::Play(sRoot, name, script, frames, dumps);
    }

    // The career's cash as the first run left it in the profiles' save.
    static std::string CashSaved() { return saved_play::CareerCashSaved(sRoot / "save"); }

    static inline fs::path sRoot;
    static inline ZylRun sFirst, sAgain;
    static inline Picture sOpened, sLogoChosen, sWallChosen, sStroke, sSecondStroke, sTakenBack, sAgainOpened;
    static inline std::string sCash;
};

TEST_F(GarageLogoPlay, TheTakeoverScreenOpensFromTheGarage)
{
    const std::vector<RoadEvent> road = ReadRoad(sFirst.errors);
    EXPECT_EQ(MissingInOrder(road, {"screen screens/CareerMode/CarLot", "screen screens/Garage/Garage",
                                    "screen screens/CareerMode/CareerMode"}),
              "");
    // The canvas shows the car's own logo, the catalogue's first: plain white.
    EXPECT_GT(Count(sOpened, kCanvas, kWhite), Area(kCanvas) * 98 / 100);
}

// A step on the Logo row brings the catalogue's next logo onto the canvas;
// a step on the Wall row names the next wall.
TEST_F(GarageLogoPlay, AStepOnTheLogoRowShowsTheNextLogoOnTheCanvas)
{
    EXPECT_EQ(Count(sOpened, kCrossBar, kDark), 0);
    EXPECT_GT(Count(sLogoChosen, kCrossBar, kDark), Area(kCrossBar) * 95 / 100) << "the second logo's cross";
    EXPECT_GT(Count(sLogoChosen, kCorner, kWhite), Area(kCorner) * 95 / 100) << "the second logo's white ground";
    EXPECT_GT(TextChanged(sOpened, sLogoChosen, kLogoValue), 20) << "the Logo row's value";
    EXPECT_GT(TextChanged(sLogoChosen, sWallChosen, kWallValue), 20) << "the Wall row's value";
    EXPECT_EQ(Changed(sLogoChosen, sWallChosen, kCanvas), 0) << "a wall changes the logo";
}

// The brush paints the canvas under the pointer's path and nowhere else;
// Undo strokes takes back a stroke made since Keep the logo.
TEST_F(GarageLogoPlay, TheBrushPaintsTheCanvasUnderThePointerAndUndoTakesBackTheUnkept)
{
    const long painted = Changed(sWallChosen, sStroke, kFirstBand);
    EXPECT_GT(painted, 2000) << "the stroke: " << painted << " pixels";
    EXPECT_EQ(ChangedOutside(sWallChosen, sStroke, kFirstBand), 0) << "the stroke, away from the pointer";
    EXPECT_GT(Changed(sStroke, sSecondStroke, kSecondBand), 2000) << "the second stroke";
    EXPECT_EQ(ChangedOutside(sStroke, sSecondStroke, kSecondBand), 0);
    EXPECT_EQ(Changed(sStroke, sTakenBack, kCanvas), 0) << "Undo strokes left the second stroke";
}

// The kept logo is saved with the car's pictures and read back at the next
// start: the takeover screen's canvas shows it as it was kept. The logo and
// the wall bought are the car's at the next start (the profiles are saved
// after its pictures): the rows name them as when they were chosen. They
// cost nothing: the cash is the new career's less the car's price.
TEST_F(GarageLogoPlay, TheKeptLogoAndThePurchaseComeBackAtTheNextStart)
{
    EXPECT_EQ(Changed(sStroke, sAgainOpened, kCanvas), 0) << "the canvas at the next start";
    // (A bright spot of the room behind may pass for a text's white.)
    EXPECT_LT(TextChanged(sWallChosen, sAgainOpened, kLogoValue), 8) << "the Logo row names another logo";
    EXPECT_LT(TextChanged(sWallChosen, sAgainOpened, kWallValue), 8) << "the Wall row names another wall";
    EXPECT_EQ(sCash, std::to_string(CareerSettings::kStartingCash - kKestrelPrice));
}

}  // namespace garage_logo_play
