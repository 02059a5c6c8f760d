// The garage's paint shop as a player uses it: the game program run as a
// child on the demo disc. From power-on on an empty save folder: the main
// menu's Garage, UP twice to the Paint shop row (past Takeover, above Paint), RIGHT takes the brush
// and the car holds still; A held while the remote's pointer sweeps across
// the car's flank paints a blue stroke, a tap of A far off the screen's
// centre dabs the brush there; RIGHT takes the palette's next colour, a
// purple, dabbed on the bumper; from the row's far end the sticker, and a tap
// of A stamps it on the flank; RIGHT puts the tools away, the car turning
// again in its new paint; B leaves.
//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR --dump-frames ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;
using play_run::Picture;

namespace garage_paint_shop_play {

// The pointer's rest, over the title band, away from the car.
constexpr const char* kPark = " pointer=0.9,-0.9";
// The stroke's sweep (pointer x from kSweepFrom to kSweepTo at height
// kSweepY) and the sticker's spot, in the remote's pointer range -1..1.
constexpr double kSweepFrom = -0.3, kSweepTo = 0.3, kSweepY = 0.05, kStickerX = -0.2, kStickerY = -0.02;
constexpr long kStrokeStart = 2410, kStrokeEnd = 2440;
// The dab's spot, on the car's far right, and the second colour's spot on
// the rear bumper.
constexpr double kDabX = 0.45, kDabY = 0.0, kSecondX = 0.3, kSecondY = 0.12;
constexpr long kDabPress = 2500, kSecondPress = 2565;

// Power-on as fe-to-race.txt walks it to the main menu (idle from frame
// 2001), down twice to Garage and A; UP twice to the Paint shop row and RIGHT
// (the brush in the palette's first colour), the camera settling on the
// still car for four seconds; the stroke; a dab far to the right; RIGHT (the
// brush in the second colour) and a dab on the bumper; LEFT three times
// (the first colour, the tools away, the sticker from the row's far end)
// and a tap of A on the flank; RIGHT (the tools put away); B.
// Power-on to the brush in hand over the still car, the pointer parked.
std::string ToTheBrush()
{
    return std::string("0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
                       "150 remote0 buttons=A\n152 remote0\n"
                       "2040 remote0 buttons=DOWN\n2042 remote0\n2060 remote0 buttons=DOWN\n2062 remote0\n"
                       "2080 remote0 buttons=A\n2082 remote0\n"
                       "2140 remote0 buttons=UP\n2142 remote0\n2150 remote0 buttons=UP\n2152 remote0\n"
                       "2160 remote0 buttons=RIGHT\n2163 remote0\n"
                       "2240 remote0") +
           kPark + "\n";
}

// A tap of A at a spot, the pointer settled there first: the cursor eases
// towards the remote's pointer over a few frames.
std::string Dab(long press, double x, double y)
{
    const std::string at = " pointer=" + std::to_string(x) + "," + std::to_string(y) + "\n";
    return std::to_string(press - 18) + " remote0" + at + std::to_string(press) + " remote0 buttons=A" + at +
           std::to_string(press + 2) + " remote0" + at + std::to_string(press + 4) + " remote0" + kPark + "\n";
}

// A press of a button, the pointer parked.
std::string Press(long frame, const char* button)
{
    return std::to_string(frame) + " remote0 buttons=" + button + kPark + "\n" + std::to_string(frame + 3) +
           " remote0" + kPark + "\n";
}

std::string PaintScript()
{
    std::string script = ToTheBrush();
    const int steps = int(kStrokeEnd - kStrokeStart) / 2;
    for (int i = 0; i <= steps; ++i) {
        const double x = kSweepFrom + (kSweepTo - kSweepFrom) * i / steps;
        script += std::to_string(kStrokeStart + 2 * i) + " remote0 buttons=A pointer=" + std::to_string(x) + "," +
                  std::to_string(kSweepY) + "\n";
    }
    const std::string sticker = " pointer=" + std::to_string(kStickerX) + "," + std::to_string(kStickerY) + "\n";
    return script + "2442 remote0 pointer=" + std::to_string(kSweepTo) + "," + std::to_string(kSweepY) + "\n" +
           "2450 remote0" + kPark + "\n" + Dab(kDabPress, kDabX, kDabY) + Press(2530, "RIGHT") +
           Dab(kSecondPress, kSecondX, kSecondY) + Press(2600, "LEFT") + Press(2610, "LEFT") + Press(2620, "LEFT") +
           "2670 remote0 buttons=A" + sticker + "2673 remote0" + sticker + "2680 remote0" + kPark + "\n" +
           Press(2730, "RIGHT") + "2860 remote0 buttons=B\n2862 remote0\n";
}
constexpr long kFrames = 2900;
// The brush in hand before the stroke and after it, after the far dab and
// after the second colour's; the sticker in hand before the tap and after
// it; the tools put away, the car turning (still showing its tail, where
// the second colour lies on the bumper).
constexpr long kBeforeStroke = 2400, kAfterStroke = 2480, kAfterDab = 2525, kAfterSecond = 2590, kBeforeSticker = 2660,
               kAfterSticker = 2710, kPutAway = 2790;

// The pointer's place on the 640 x 480 screen.
constexpr unsigned ScreenX(double x) { return unsigned(320.0 + 320.0 * x); }
constexpr unsigned ScreenY(double y) { return unsigned(240.0 + 240.0 * y); }
// A box round the stroke's path and round the sticker, a little more than
// a brush's width about them: the brush is projected from the pointer's
// depth, and lands within that of the pointer.
constexpr unsigned kMargin = 70;
constexpr unsigned kStrokeX0 = ScreenX(kSweepFrom) - kMargin, kStrokeX1 = ScreenX(kSweepTo) + kMargin;
constexpr unsigned kStrokeY0 = ScreenY(kSweepY) - kMargin, kStrokeY1 = ScreenY(kSweepY) + kMargin;
constexpr unsigned kStickerX0 = ScreenX(kStickerX) - kMargin, kStickerX1 = ScreenX(kStickerX) + kMargin;
constexpr unsigned kStickerY0 = ScreenY(kStickerY) - kMargin, kStickerY1 = ScreenY(kStickerY) + kMargin;
constexpr unsigned kSecondX0 = ScreenX(kSecondX) - kMargin, kSecondX1 = ScreenX(kSecondX) + kMargin;
constexpr unsigned kSecondY0 = ScreenY(kSecondY) - kMargin, kSecondY1 = ScreenY(kSecondY) + kMargin;
// The stage between the garage's title band and its menu.
constexpr unsigned kStageTop = 70, kStageBottom = 290;

using Rgb = std::function<bool(const u8*)>;
// The brush's blue, and the sticker's red and yellow: none of them on the
// stable's lime car or in the garage.
const Rgb kBlue = [](const u8* p) { return p[2] > p[0] + 60 && p[2] > p[1] + 60; };
const Rgb kStickerColours = [](const u8* p) { return p[0] > 120 && p[2] < 90 && p[0] > p[1] + 30; };
// The palette's second colour, a purple.
const Rgb kPurple = [](const u8* p) { return p[0] > p[1] + 60 && p[2] > p[1] + 60; };

long Count(const Picture& p, unsigned x0, unsigned y0, unsigned x1, unsigned y1, const Rgb& is)
{
    long n = 0;
    for (unsigned y = y0; y < y1 && y < p.height; ++y)
        for (unsigned x = x0; x < x1 && x < p.width; ++x) n += is(&p.rgb[(size_t(y) * p.width + x) * 3]) ? 1 : 0;
    return n;
}

// The stage's pixels of a colour outside a box.
long CountOutside(const Picture& p, unsigned x0, unsigned y0, unsigned x1, unsigned y1, const Rgb& is)
{
    return Count(p, 0, kStageTop, p.width, kStageBottom, is) -
           Count(p, x0, std::max(y0, kStageTop), x1, std::min(y1, kStageBottom), is);
}

using Shots = std::vector<std::pair<long, Picture*>>;

// The game run on a fresh demo disc and save under `root` with `script` for
// `frames` frames, and the pictures shown after the frames `shots` names.
ZylRun RunThePaintShop(const fs::path& root, const std::string& script, long frames, const Shots& shots)
{
    fs::remove_all(root);
    if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string())) return {};
    std::ofstream(root / "script.txt") << script;
    std::string dumps;
    for (const auto& [frame, picture] : shots) dumps += (dumps.empty() ? "" : ",") + std::to_string(frame);
    ZylRun run = RunZyl("--disc " + (root / "disc").string() + " --save " + (root / "save").string() + " --out " +
                            (root / "out").string() + " --virtual-clock --verbose --input " +
                            (root / "script.txt").string() + " --frames " + std::to_string(frames) + " --frame-dump " +
                            (root / "dump").string() + " --dump-frames " + dumps,
                        root / "stdout.txt", root / "stderr.txt");
    for (const auto& [frame, picture] : shots) picture->ReadFrame(root / "dump", frame);
    return run;
}

class GaragePaintShopPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("garage_paint_play_" + std::to_string(getpid()));
        sRun = RunThePaintShop(sRoot, PaintScript(), kFrames,
                               {{kBeforeStroke, &sBeforeStroke}, {kAfterStroke, &sAfterStroke}, {kAfterDab, &sAfterDab},
                                {kAfterSecond, &sAfterSecond}, {kBeforeSticker, &sBeforeSticker},
                                {kAfterSticker, &sAfterSticker}, {kPutAway, &sPutAway}});
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override
    {
        ASSERT_EQ(sRun.status, 0) << "the demo disc was not built or the program failed\n" << sRun.out << sRun.errors;
        for (const Picture* p :
             {&sBeforeStroke, &sAfterStroke, &sAfterDab, &sAfterSecond, &sBeforeSticker, &sAfterSticker, &sPutAway})
            ASSERT_EQ(p->width, 640u);
    }

    static inline fs::path sRoot;
    static inline ZylRun sRun;
    static inline Picture sBeforeStroke, sAfterStroke, sAfterDab, sAfterSecond, sBeforeSticker, sAfterSticker, sPutAway;
};

TEST_F(GaragePaintShopPlay, TheGarageOpensThePaintShopAndLeaves)
{
    const std::vector<RoadEvent> road = ReadRoad(sRun.errors);
    EXPECT_EQ(MissingInOrder(road, {std::string("screen ") + quick_race::kMainMenu, "screen screens/Garage/Garage",
                                    std::string("screen ") + quick_race::kMainMenu}),
              "");
}

struct Box {
    unsigned x0, y0, x1, y1;
};
constexpr Box kStrokeBox{kStrokeX0, kStrokeY0, kStrokeX1, kStrokeY1};
constexpr Box kStickerBox{kStickerX0, kStickerY0, kStickerX1, kStickerY1};
constexpr Box kSecondBox{kSecondX0, kSecondY0, kSecondX1, kSecondY1};

// A tool's colour came into the box with the tool's use, at least `least`
// pixels of it, and nowhere else on the stage.
void ExpectPaintedIn(const Picture& before, const Picture& after, const Box& b, const Rgb& colour, long least,
                     const char* what)
{
    EXPECT_EQ(Count(before, b.x0, b.y0, b.x1, b.y1, colour), 0) << what << ": on the car before";
    const long painted = Count(after, b.x0, b.y0, b.x1, b.y1, colour);
    EXPECT_GT(painted, least) << what << ": " << painted << " pixels under the pointer";
    EXPECT_EQ(CountOutside(after, b.x0, b.y0, b.x1, b.y1, colour), 0) << what << ": away from the pointer";
}

// The stroke lands under the pointer's path and nowhere else on the car,
// which holds still under the brush.
TEST_F(GaragePaintShopPlay, AStrokeWithThePointerPaintsTheCarUnderIt)
{
    ExpectPaintedIn(sBeforeStroke, sAfterStroke, kStrokeBox, kBlue, 400, "the stroke");
}

// Far off the screen's centre the brush lands under the pointer too: the
// dab's new paint is centred on the pointer.
TEST_F(GaragePaintShopPlay, ADabFarOffTheScreensCentreLandsUnderThePointer)
{
    double sx = 0, sy = 0;
    long n = 0;
    for (unsigned y = kStageTop; y < kStageBottom; ++y)
        for (unsigned x = 0; x < sAfterDab.width; ++x) {
            const size_t i = (size_t(y) * sAfterDab.width + x) * 3;
            if (!kBlue(&sAfterDab.rgb[i]) || kBlue(&sAfterStroke.rgb[i])) continue;
            sx += x, sy += y, ++n;
        }
    ASSERT_GT(n, 300) << "the dab left too little paint";
    const double dx = sx / double(n) - ScreenX(kDabX), dy = sy / double(n) - ScreenY(kDabY);
    // Across, the way the spot lies off the centre, the paint is on the
    // pointer; up and down the car's curves spread it a little.
    EXPECT_LT(std::fabs(dx), 12.0) << "the dab's paint is centred " << dx << ", " << dy << " from the pointer";
    EXPECT_LT(std::fabs(dy), 25.0) << "the dab's paint is centred " << dx << ", " << dy << " from the pointer";
}

// A step on the row takes the palette's next colour: the brush paints in it,
// where the pointer is, and the first colour's paint stays.
TEST_F(GaragePaintShopPlay, TheNextStepOnTheRowPaintsInThePalettesNextColour)
{
    ExpectPaintedIn(sAfterDab, sAfterSecond, kSecondBox, kPurple, 200, "the second colour");
    EXPECT_GT(Count(sAfterSecond, 0, kStageTop, 640, kStageBottom, kBlue), 1000) << "the first colour's paint";
}

// A tap with the sticker in hand stamps it once, where the pointer is; the
// stroke stays.
TEST_F(GaragePaintShopPlay, ATapStampsTheStickerUnderThePointer)
{
    // The flank it lands on is turned well away from the viewer, so the
    // sticker shows foreshortened.
    ExpectPaintedIn(sBeforeSticker, sAfterSticker, kStickerBox, kStickerColours, 120, "the sticker");
    EXPECT_GT(Count(sAfterSticker, kStrokeX0, kStrokeY0, kStrokeX1, kStrokeY1, kBlue), 400);
}

// Put away, the tools leave their work on the car's paint: the turning car
// still wears the stroke and the sticker.
TEST_F(GaragePaintShopPlay, TheStrokesStayOnTheCarOnceTheToolsArePutAway)
{
    EXPECT_FALSE(sPutAway.rgb == sAfterSticker.rgb) << "the car does not turn again";
    EXPECT_GT(Count(sPutAway, 0, kStageTop, 640, kStageBottom, kBlue), 200);
    EXPECT_GT(Count(sPutAway, 0, kStageTop, 640, kStageBottom, kStickerColours), 100);
    EXPECT_GT(Count(sPutAway, 0, kStageTop, 640, kStageBottom, kPurple), 100);
}

// The pixels of a colour in a box that were not of it before.
long CountNew(const Picture& before, const Picture& after, const Box& b, const Rgb& is)
{
    long n = 0;
    for (unsigned y = b.y0; y < b.y1 && y < after.height; ++y)
        for (unsigned x = b.x0; x < b.x1 && x < after.width; ++x) {
            const size_t i = (size_t(y) * after.width + x) * 3;
            n += is(&after.rgb[i]) && !is(&before.rgb[i]) ? 1 : 0;
        }
    return n;
}

// The paint shop's mirror and mask. The brush in hand as above; a dab on the
// front's right, then the remote's 2 (mirroring on) and the same dab again;
// 2 (off) and PLUS (auto masking on), and a stroke up the front from its
// lower panel to the bonnet's edge; PLUS (off) and the same stroke again; B.
constexpr double kMirrorX = 0.55, kMirrorY = 0.1, kClimbX = 0.3, kClimbFrom = 0.14, kClimbTo = -0.04;
constexpr long kPlainDab = 2420, kMirrorDab = 2480, kMaskedClimb = 2540, kPlainClimb = 2620, kModesFrames = 2720;
constexpr long kAfterPlainDab = 2440, kAfterMirrorDab = 2500, kAfterMaskedClimb = 2600, kAfterPlainClimb = 2680;

// A held from `from` while the pointer climbs from the front up onto the
// bonnet, settled on the front first, and held there while the cursor,
// easing after the pointer, catches up.
std::string Climb(long from)
{
    const auto at = [](double y) { return " pointer=" + std::to_string(kClimbX) + "," + std::to_string(y) + "\n"; };
    std::string lines = std::to_string(from - 18) + " remote0" + at(kClimbFrom);
    for (int i = 0; i <= 10; ++i)
        lines += std::to_string(from + 2 * i) + " remote0 buttons=A" + at(kClimbFrom + (kClimbTo - kClimbFrom) * i / 10);
    return lines + std::to_string(from + 34) + " remote0" + at(kClimbTo) + std::to_string(from + 36) + " remote0" +
           kPark + "\n";
}

std::string ModesScript()
{
    return ToTheBrush() + Dab(kPlainDab, kMirrorX, kMirrorY) + Press(2450, "2") + Dab(kMirrorDab, kMirrorX, kMirrorY) +
           Press(2505, "2") + Press(2510, "PLUS") + Climb(kMaskedClimb) + Press(2580, "PLUS") +
           Climb(kPlainClimb) + "2700 remote0 buttons=B\n2702 remote0\n";
}

class GaragePaintShopModesPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("garage_paint_modes_play_" + std::to_string(getpid()));
        sRun = RunThePaintShop(sRoot, ModesScript(), kModesFrames,
                               {{kAfterPlainDab, &sAfterPlainDab}, {kAfterMirrorDab, &sAfterMirrorDab},
                                {kAfterMaskedClimb, &sAfterMaskedClimb}, {kAfterPlainClimb, &sAfterPlainClimb}});
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override
    {
        ASSERT_EQ(sRun.status, 0) << "the demo disc was not built or the program failed\n" << sRun.out << sRun.errors;
        for (const Picture* p : {&sAfterPlainDab, &sAfterMirrorDab, &sAfterMaskedClimb, &sAfterPlainClimb})
            ASSERT_EQ(p->width, 640u);
    }

    static inline fs::path sRoot;
    static inline ZylRun sRun;
    static inline Picture sAfterPlainDab, sAfterMirrorDab, sAfterMaskedClimb, sAfterPlainClimb;
};

// The garage holds the car with its nose to the viewer: the front's left
// half lies across the car's centre line from the dab on its right.
constexpr Box kMirrorDabBox{ScreenX(kMirrorX) - kMargin, ScreenY(kMirrorY) - kMargin, ScreenX(kMirrorX) + kMargin,
                            ScreenY(kMirrorY) + kMargin};
constexpr Box kMirroredPlace{300, 235, ScreenX(kMirrorX) - kMargin, 295};

// With the remote's 2 the brush also paints each dab's mirror image across
// the car's centre line; without it, only under the pointer.
TEST_F(GaragePaintShopModesPlay, MirroringAlsoPaintsTheDabsMirrorImageAcrossTheCar)
{
    EXPECT_GT(Count(sAfterPlainDab, kMirrorDabBox.x0, kMirrorDabBox.y0, kMirrorDabBox.x1, kMirrorDabBox.y1, kBlue), 300);
    EXPECT_EQ(CountOutside(sAfterPlainDab, kMirrorDabBox.x0, kMirrorDabBox.y0, kMirrorDabBox.x1, kMirrorDabBox.y1, kBlue),
              0)
        << "the dab without the mirror";
    const long mirrored = CountNew(sAfterPlainDab, sAfterMirrorDab, kMirroredPlace, kBlue);
    EXPECT_GT(mirrored, 300) << "the mirrored dab's image: " << mirrored << " pixels";
}

// The climb's start on the front's lower panel, and the panel above it at
// the bonnet's edge, which the climb crosses.
constexpr Box kClimbStart{ScreenX(kClimbX) - 30, 245, ScreenX(kClimbX) + 30, 275};
constexpr Box kPanelAbove{ScreenX(kClimbX) - 60, 208, ScreenX(kClimbX) + 40, 222};

// With PLUS a stroke keeps to the body panel it starts on: climbing from the
// front's lower panel it paints that panel alone; without it, the panel
// above as well.
TEST_F(GaragePaintShopModesPlay, AutoMaskingKeepsAStrokeToThePanelItStartsOn)
{
    EXPECT_GT(CountNew(sAfterMirrorDab, sAfterMaskedClimb, kClimbStart, kBlue), 400) << "the masked stroke's panel";
    EXPECT_EQ(CountNew(sAfterMirrorDab, sAfterMaskedClimb, kPanelAbove, kBlue), 0) << "the masked stroke, above";
    EXPECT_GT(CountNew(sAfterMaskedClimb, sAfterPlainClimb, kPanelAbove, kBlue), 50) << "the plain stroke, above";
}

// The paint shop's colour pick, the remote with its nunchuk in hand. The
// brush in hand as above; RIGHT (the palette's purple) and a dab on the
// bumper; LEFT (back to the blue); the nunchuk's Z over the purple dab takes
// its colour, and a dab on the flank paints in it; UP three times to the
// Undo row and A; B.
constexpr double kPickX = 0.3, kPickY = 0.12, kPickedDabX = -0.2, kPickedDabY = 0.05;
constexpr long kPurpleDab = 2340, kPick = 2420, kPickedDab = 2470, kPickFrames = 2680;
constexpr long kBeforePick = 2400, kAfterPick = 2440, kAfterPickedDab = 2500, kAfterUndo = 2620;

// Every line of a script with the nunchuk plugged into the remote.
std::string WithNunchuk(const std::string& script)
{
    std::string out;
    for (size_t at = 0, next; at < script.size(); at = next + 1) {
        next = script.find('\n', at);
        if (next == std::string::npos) next = script.size();
        std::string line = script.substr(at, next - at);
        const size_t remote = line.find(" remote0");
        if (remote != std::string::npos) line.insert(remote + 8, " ext=nunchuk");
        out += line + "\n";
    }
    return out;
}

std::string PickScript()
{
    const std::string at = " pointer=" + std::to_string(kPickX) + "," + std::to_string(kPickY) + "\n";
    return WithNunchuk(ToTheBrush() + Press(2300, "RIGHT") + Dab(kPurpleDab, kPickX, kPickY) + Press(2380, "LEFT") +
                       std::to_string(kPick - 18) + " remote0" + at + std::to_string(kPick) + " remote0 buttons=Z" +
                       at + std::to_string(kPick + 3) + " remote0" + at + std::to_string(kPick + 6) + " remote0" +
                       kPark + "\n" + Dab(kPickedDab, kPickedDabX, kPickedDabY) + Press(2520, "UP") + Press(2530, "UP") +
                       Press(2540, "UP") + Press(2560, "A") + "2650 remote0 buttons=B\n2652 remote0\n");
}

class GaragePaintShopPickPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("garage_paint_pick_play_" + std::to_string(getpid()));
        sRun = RunThePaintShop(sRoot, PickScript(), kPickFrames,
                               {{kBeforePick, &sBeforePick},
                                {kAfterPick, &sAfterPick},
                                {kAfterPickedDab, &sAfterPickedDab},
                                {kAfterUndo, &sAfterUndo}});
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override
    {
        ASSERT_EQ(sRun.status, 0) << "the demo disc was not built or the program failed\n" << sRun.out << sRun.errors;
        for (const Picture* p : {&sBeforePick, &sAfterPick, &sAfterPickedDab, &sAfterUndo}) ASSERT_EQ(p->width, 640u);
    }

    static inline fs::path sRoot;
    static inline ZylRun sRun;
    static inline Picture sBeforePick, sAfterPick, sAfterPickedDab, sAfterUndo;
};

constexpr Box kPickedDabBox{ScreenX(kPickedDabX) - kMargin, ScreenY(kPickedDabY) - kMargin,
                            ScreenX(kPickedDabX) + kMargin, ScreenY(kPickedDabY) + kMargin};

// Z takes the colour under the pointer for the brush in hand: with the blue
// brush back in hand, the pick over the purple dab makes the next dab purple,
// not blue; the pick itself paints nothing.
TEST_F(GaragePaintShopPickPlay, ThePickedColourIsTheOneTheBrushPaintsIn)
{
    EXPECT_EQ(CountNew(sBeforePick, sAfterPick, Box{0, kStageTop, 640, kStageBottom}, kPurple), 0) << "the pick paints";
    const long purple = CountNew(sAfterPick, sAfterPickedDab, kPickedDabBox, kPurple);
    EXPECT_GT(purple, 200) << "the dab in the picked colour: " << purple << " pixels";
    EXPECT_EQ(CountNew(sAfterPick, sAfterPickedDab, kPickedDabBox, kBlue), 0) << "the dab in the brush's own blue";
}

// The garage's Undo gives up what was tried, the paint shop's work with it:
// the car shows its own paint again, without the dabs.
TEST_F(GaragePaintShopPickPlay, UndoTakesTheStrokesOffTheCar)
{
    EXPECT_GT(Count(sAfterPickedDab, 0, kStageTop, 640, kStageBottom, kPurple), 400) << "the dabs before";
    EXPECT_EQ(Count(sAfterUndo, 0, kStageTop, 640, kStageBottom, kPurple), 0) << "the dabs after Undo";
    const Rgb lime = [](const u8* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; };
    EXPECT_GT(Count(sAfterUndo, 0, kStageTop, 640, kStageBottom, lime), 5000) << "the car in its own paint";
}

}  // namespace garage_paint_shop_play
