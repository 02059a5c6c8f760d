// The garage as a player uses it: the game program run as a child on the
// demo disc. From power-on on an empty save folder: the main menu's Garage,
// where the stable's first car stands turning under the garage's camera; the
// paint to "Flame" (two presses of RIGHT), the striped vinyl, the other
// spoiler, Buy, then B, which keeps the car in the save and goes back; a
// quick race in it, whose car is painted flame orange (the stable's car is
// lime green), striped over its roof and tail, and carries the low spoiler.
// A second start on that save: the garage again, its car striped, the paint
// to "Lime", Undo, Buy (the cart is empty now), B; the race's car is the
// same, flame orange and striped with the low spoiler. A third start, on a save folder of its own: a new career
// (the driver ACE), the career screen's Garage, the garage, a paint bought
// there, and B back to the career screen, whose cash is as it was: every
// part is free. A fourth start, on a save folder of its own: in the garage
// the remote points at a wheel and A on the Part row takes the rims, RIGHT
// fits the deep-dish ones; it points at the body, A takes the body kit and
// RIGHT fits the deep rear bumper; Buy, B, and the quick race, whose car
// carries them. A fifth start, on a save folder of its own: in the garage the
// Body row raises the stock spoiler in four quarter steps, and Undo takes it
// down again; raised again, it is bought and raced, and a sixth start on
// that save races it raised.
//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR --dump-frames ...
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/SaveFolder.h"
#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;
using play_run::ExpectGolden;
using play_run::Picture;

namespace garage_play {

constexpr const char* kGarageScreen = "screens/Garage/Garage";

// The quick race from the main menu: Quick Race, 1 Player, the first car,
// the harbour sprint, a minute apart, then the throttle held.
std::string QuickRaceFrom(long at)
{
    std::string script;
    for (int i = 0; i < 4; ++i)
        script += std::to_string(at + 60 * i) + " remote0 buttons=A\n" + std::to_string(at + 60 * i + 2) + " remote0\n";
    return script + std::to_string(at + 460) + " remote0 buttons=2\n";
}

// Power-on as fe-to-race.txt walks it to the main menu (idle from frame
// 2001), down twice to Garage and A; RIGHT twice on Paint, UP three times
// (round past Takeover and the Paint shop) to the Vinyl row and RIGHT (the
// stripes), DOWN four times to Spoiler and
// LEFT (the car's other spoiler, the low one), DOWN to Buy and A, B; then
// the quick race.
constexpr long kFirstQuickRace = 2760;
const std::string kFirstScript =
    "0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
    "150 remote0 buttons=A\n152 remote0\n"
    "2040 remote0 buttons=DOWN\n2042 remote0\n2060 remote0 buttons=DOWN\n2062 remote0\n"
    "2080 remote0 buttons=A\n2082 remote0\n"
    "2200 remote0 buttons=RIGHT\n2203 remote0\n2260 remote0 buttons=RIGHT\n2263 remote0\n"
    "2310 remote0 buttons=UP\n2312 remote0\n2320 remote0 buttons=UP\n2322 remote0\n"
    "2330 remote0 buttons=UP\n2332 remote0\n2340 remote0 buttons=RIGHT\n2343 remote0\n"
    "2520 remote0 buttons=DOWN\n2522 remote0\n2530 remote0 buttons=DOWN\n2532 remote0\n"
    "2540 remote0 buttons=DOWN\n2542 remote0\n2550 remote0 buttons=DOWN\n2552 remote0\n"
    "2560 remote0 buttons=LEFT\n2563 remote0\n"
    "2600 remote0 buttons=DOWN\n2602 remote0\n2620 remote0 buttons=A\n2622 remote0\n"
    "2700 remote0 buttons=B\n2702 remote0\n" +
    QuickRaceFrom(kFirstQuickRace);
constexpr long kFirstFrames = 3600;
// The garage before and after the paint's first change, the main menu after
// B, and the race at speed.
constexpr long kGarageA = 2190, kGarageB = 2250, kMenuAfter = 2740, kFirstRace = 3550;
// The garage with "Flame" chosen; with the stripes on it too, the car seen
// from its tail and then from its side.
constexpr long kGarageFlame = 2300, kGarageStripedTail = 2360, kGarageStriped = 2420;

// A boot on that save (A on the notice and the title, the main menu idle by
// frame 600), down twice to Garage and A; RIGHT on Paint, DOWN three times
// to Undo and A, UP to Buy and A, B; then the quick race.
const std::string kAgainScript =
    "0 remote0\n60 remote0 buttons=A\n62 remote0\n120 remote0 buttons=A\n122 remote0\n"
    "640 remote0 buttons=DOWN\n642 remote0\n660 remote0 buttons=DOWN\n662 remote0\n"
    "680 remote0 buttons=A\n682 remote0\n"
    "760 remote0 buttons=RIGHT\n763 remote0\n"
    "800 remote0 buttons=DOWN\n802 remote0\n820 remote0 buttons=DOWN\n822 remote0\n"
    "840 remote0 buttons=DOWN\n842 remote0\n860 remote0 buttons=A\n862 remote0\n"
    "880 remote0 buttons=UP\n882 remote0\n900 remote0 buttons=A\n902 remote0\n"
    "940 remote0 buttons=B\n942 remote0\n" +
    QuickRaceFrom(1000);
// The same moment of the race as the first run's: the track's A and the
// throttle come as long before it, and the race's load may take a frame
// more or less than there.
constexpr long kAgainFrames = 1850, kAgainRace = kFirstRace - kFirstQuickRace + 1000;
constexpr long kAgainRaces[] = {kAgainRace - 1, kAgainRace, kAgainRace + 1};
// The garage with "Lime" tried on the flame car, and after the undo.
constexpr long kAgainLime = 800, kAgainUndone = 900;

// Power-on as career-demo.txt walks it to the career screen (up from frame
// 2373); UP to its Garage row (above the events) and A; in the garage RIGHT
// on Paint ("Lime"), DOWN twice to Buy and A, then B.
const std::string kCareerScript =
    "0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
    "150 remote0 buttons=A\n152 remote0\n2040 remote0 buttons=DOWN\n2042 remote0\n"
    "2100 remote0 buttons=A\n2102 remote0\n2160 remote0 buttons=A\n2162 remote0\n"
    "2180 remote0 buttons=RIGHT\n2182 remote0\n2200 remote0 buttons=RIGHT\n2202 remote0\n"
    "2220 remote0 buttons=A\n2222 remote0\n2240 remote0 buttons=RIGHT\n2242 remote0\n"
    "2260 remote0 buttons=RIGHT\n2262 remote0\n2280 remote0 buttons=A\n2282 remote0\n"
    "2300 remote0 buttons=RIGHT\n2302 remote0\n2320 remote0 buttons=RIGHT\n2322 remote0\n"
    "2340 remote0 buttons=UP\n2342 remote0\n2370 remote0 buttons=A\n2372 remote0\n"
    "2430 remote0 buttons=UP\n2432 remote0\n2450 remote0 buttons=A\n2452 remote0\n"
    "2500 remote0 buttons=RIGHT\n2503 remote0\n2520 remote0 buttons=DOWN\n2522 remote0\n"
    "2540 remote0 buttons=DOWN\n2542 remote0\n2560 remote0 buttons=A\n2562 remote0\n"
    "2600 remote0 buttons=B\n2602 remote0\n";
// Power-on to the garage as in the first run; DOWN to the Part row; the
// pointer on the tyre of a wheel of the turning car (below its hub, off the
// brake behind it) and A, RIGHT; the pointer on its body and A, RIGHT; DOWN
// to Buy and A, B; then the quick race.
std::string PartsScript()
{
    std::string script =
        "0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
        "150 remote0 buttons=A\n152 remote0\n"
        "2040 remote0 buttons=DOWN\n2042 remote0\n2060 remote0 buttons=DOWN\n2062 remote0\n"
        "2080 remote0 buttons=A\n2082 remote0\n2200 remote0 buttons=DOWN\n2202 remote0\n";
    const std::string wheel = " pointer=-0.53,0.19\n", body = " pointer=0,0.1\n";
    const std::tuple<int, const char*, std::string> presses[] = {
        {2430, "buttons=A", wheel}, {2460, "buttons=RIGHT", wheel}, {2600, "buttons=A", body},
        {2630, "buttons=RIGHT", body}, {2700, "buttons=DOWN", body}, {2720, "buttons=A", body}};
    for (const auto& [frame, press, at] : presses)
        script += std::to_string(frame) + " remote0 " + press + at + std::to_string(frame + 2) + " remote0" + at;
    return script + "2780 remote0 buttons=B\n2782 remote0\n" + QuickRaceFrom(2840);
}
constexpr long kPartsFrames = 3640;
// The Part row before the first pick, after it (the rims), after the second
// (the body kit); the race at the first run's moment.
constexpr long kPartsRow[] = {2420, 2450, 2620}, kPartsRace = kFirstRace - kFirstQuickRace + 2840;
// The fourth run's stock car as long after the garage opened as the second
// run's undone frame.
constexpr long kPartsStock = 2300;
// The Part row's value, right of its label; the Vinyl row's.
constexpr unsigned kPartX = 200, kPartY = 315, kPartW = 120, kPartH = 21, kVinylY = 399;
// How much more of the stage the stripes darken, at the least: the car seen
// from its side (the flank's band), from its tail (two stripes down it, the
// car smaller on the stage); and how much more of the race's chase view of
// its tail.
constexpr double kStripesShare = 0.06, kTailStripesShare = 0.015, kRaceStripesShare = 0.04;
// Power-on to the garage and DOWN to the Part row as in the fourth run; DOWN
// three times to Body, RIGHT four times (the stock spoiler raised in full),
// UP three times back to the Part row; then DOWN twice to Undo and A, UP
// twice back to the Part row. The fourth run's frames of the same moments
// show the stock car with the same menu. Then the spoiler raised in full
// again, UP twice to Buy and A, B, and the quick race at the fourth run's
// moment.
std::string BodyScript()
{
    std::string script =
        "0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
        "150 remote0 buttons=A\n152 remote0\n"
        "2040 remote0 buttons=DOWN\n2042 remote0\n2060 remote0 buttons=DOWN\n2062 remote0\n"
        "2080 remote0 buttons=A\n2082 remote0\n2200 remote0 buttons=DOWN\n2202 remote0\n";
    const std::pair<int, const char*> presses[] = {{2210, "DOWN"},  {2220, "DOWN"},  {2230, "DOWN"}, {2240, "RIGHT"},
                                                   {2250, "RIGHT"}, {2260, "RIGHT"}, {2270, "RIGHT"}, {2280, "UP"},
                                                   {2290, "UP"},    {2300, "UP"},    {2340, "DOWN"}, {2350, "DOWN"},
                                                   {2360, "A"},     {2370, "UP"},    {2380, "UP"},
                                                   {2430, "DOWN"},  {2440, "DOWN"},  {2450, "DOWN"}, {2460, "RIGHT"},
                                                   {2470, "RIGHT"}, {2480, "RIGHT"}, {2490, "RIGHT"}, {2500, "UP"},
                                                   {2510, "UP"},    {2520, "A"},     {2780, "B"}};
    for (const auto& [frame, button] : presses)
        script += std::to_string(frame) + " remote0 buttons=" + button + "\n" + std::to_string(frame + 3) + " remote0\n";
    return script + QuickRaceFrom(2840);
}
constexpr long kBodyFrame = 2330, kBodyUndone = kPartsRow[0];
// A boot on the fifth run's save (A on the notice and the title, the main
// menu idle by frame 600), then the quick race straight away.
const std::string kBodyAgainScript = "0 remote0\n60 remote0 buttons=A\n62 remote0\n120 remote0 buttons=A\n122 remote0\n" +
                                     QuickRaceFrom(700);
constexpr long kBodyAgainRace = kPartsRace - 2840 + 700, kBodyAgainFrames = kBodyAgainRace + 10;
// Above the Body row's value, which reads "+4" against "Stock".
constexpr unsigned kAboveBodyRow = 378;
// The rows above the car's roof in the race's picture, and how many more of
// their pixels the raised spoiler takes at the least.
constexpr unsigned kAboveRoofRows = 20;
constexpr long kRaisedSpoilerPixels = 1000;

// The career screen before the garage, the garage, the career screen after.
constexpr long kCareerBefore = 2440, kCareerGarage = 2590, kCareerAfter = 2690;
// The career screen's cash and stars line.
constexpr unsigned kCashTop = 110, kCashBottom = 150;
constexpr long kCareerFrames = 2700;

// The stage between the garage's title band and its menu; the player's car
// in the race's chase view.
constexpr unsigned kStageTop = 70, kStageBottom = 290;
constexpr unsigned kCarX = 240, kCarY = 270, kCarW = 160, kCarH = 130;

struct GarageRun {
    ZylRun zyl;
    std::vector<RoadEvent> road;
};

class GaragePlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("garage_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        sFirst = Play("first", kFirstScript, kFirstFrames,
                      {kGarageA, kGarageB, kGarageFlame, kGarageStripedTail, kGarageStriped, kMenuAfter, kFirstRace});
        for (auto [frame, picture] : {std::pair{kGarageA, &sGarage[0]}, std::pair{kGarageB, &sGarage[1]},
                                      std::pair{kGarageFlame, &sGarage[2]}, std::pair{kGarageStriped, &sGarage[3]},
                                      std::pair{kGarageStripedTail, &sGarage[4]}, std::pair{kMenuAfter, &sMenu},
                                      std::pair{kFirstRace, &sRace[0]}})
            picture->ReadFrame(sRoot / "first" / "dump", frame);
        std::vector<long> againDumps = {kAgainLime, kAgainUndone};
        againDumps.insert(againDumps.end(), std::begin(kAgainRaces), std::end(kAgainRaces));
        sAgain = Play("again", kAgainScript, kAgainFrames, againDumps);
        for (int i = 0; i < 3; ++i) sAgainRace[i].ReadFrame(sRoot / "again" / "dump", kAgainRaces[i]);
        sAgainGarage[0].ReadFrame(sRoot / "again" / "dump", kAgainLime);
        sAgainGarage[1].ReadFrame(sRoot / "again" / "dump", kAgainUndone);
        sCareer = Play("career", kCareerScript, kCareerFrames, {kCareerBefore, kCareerGarage, kCareerAfter},
                       "career-save");
        for (auto [frame, picture] : {std::pair{kCareerBefore, &sCareerScreen[0]},
                                      std::pair{kCareerGarage, &sCareerGarage}, std::pair{kCareerAfter, &sCareerScreen[1]}})
            picture->ReadFrame(sRoot / "career" / "dump", frame);
        std::vector<long> partsDumps = {kPartsStock, kBodyFrame, kGarageStripedTail};
        partsDumps.insert(partsDumps.end(), std::begin(kPartsRow), std::end(kPartsRow));
        partsDumps.push_back(kPartsRace);
        sParts = Play("parts", PartsScript(), kPartsFrames, partsDumps, "parts-save");
        for (int i = 0; i < 3; ++i) sPartsRow[i].ReadFrame(sRoot / "parts" / "dump", kPartsRow[i]);
        sPartsRace.ReadFrame(sRoot / "parts" / "dump", kPartsRace);
        sPartsStock.ReadFrame(sRoot / "parts" / "dump", kBodyFrame);
        sPartsStockEarly.ReadFrame(sRoot / "parts" / "dump", kPartsStock);
        sPartsStockTail.ReadFrame(sRoot / "parts" / "dump", kGarageStripedTail);
        sBody = Play("body", BodyScript(), kPartsFrames, {kBodyFrame, kBodyUndone, kPartsRace}, "body-save");
        sBodyRaised.ReadFrame(sRoot / "body" / "dump", kBodyFrame);
        sBodyUndone.ReadFrame(sRoot / "body" / "dump", kBodyUndone);
        sBodyRace.ReadFrame(sRoot / "body" / "dump", kPartsRace);
        sBodyAgain = Play("body-again", kBodyAgainScript, kBodyAgainFrames, {kBodyAgainRace}, "body-save");
        sBodyAgainRace.ReadFrame(sRoot / "body-again" / "dump", kBodyAgainRace);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sFirst.zyl.status, -1) << "the demo disc was not built or the program not run"; }

    // One run on the suite's save folder.
    static GarageRun Play(const std::string& name, const std::string& script, long frames, const std::vector<long>& dumps,
                          const std::string& save = "save")
    {
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        std::ofstream(dir / "script.txt") << script;
        std::string list;
        for (long f : dumps) list += (list.empty() ? "" : ",") + std::to_string(f);
        GarageRun run;
        run.zyl = RunZyl("--disc " + (sRoot / "disc").string() + " --save " + (sRoot / save).string() + " --out " +
                             (dir / "out").string() + " --virtual-clock --verbose --input " +
                             (dir / "script.txt").string() + " --frames " + std::to_string(frames) +
                             " --frame-dump " + (dir / "dump").string() + " --dump-frames " + list,
                         dir / "stdout.txt", dir / "stderr.txt");
        run.road = ReadRoad(run.zyl.errors);
        return run;
    }

    // The car's paint as its mean colour: flame orange is red over green
    // over blue, the stable's lime green more green than red.
    // The red a flame car's mean colour is above: the mean takes in its dark
    // glass, tyres and panel seams with the paint, so hue tells it, not brightness.
    static constexpr double kFlameRed = 80.0;
    static bool Flame(const Picture& race)
    {
        const std::vector<double> m = race.Mean(kCarX, kCarY, kCarW, kCarH);
        return m[0] > kFlameRed && m[0] > m[1] + 40.0 && m[1] > m[2] + 40.0;
    }

    // Flame orange on the stage, by hue: the car's dark glass and its flank
    // in shade take its mean's brightness down.
    static bool FlameOnStage(const std::vector<double>& m) { return m[0] > 60.0 && m[0] > 1.4 * m[1] && m[1] > 2.5 * m[2]; }

    // The garage's car stands in a showroom of neutral greys; its paint is a
    // strong colour, lit or in the shade of a flank turned from the light.
    static bool Paint(const u8* p)
    {
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        return hi > 40 && hi - lo >= 24;
    }
    // Dark glass, tyres and the stripes: a dark grey.
    static bool DarkGrey(const u8* p)
    {
        const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
        return hi < 64 && hi - lo < 24;
    }
    static const u8* At(const Picture& garage, unsigned x, unsigned y)
    {
        return &garage.rgb[(size_t(y) * garage.width + x) * 3];
    }
    // The car on the stage, row by row: from its first painted pixel to its
    // last, the room hidden behind it. A row with only a few painted pixels
    // is the room's light on its edges, not the car.
    struct Span {
        unsigned y, x0, x1;
    };
    static std::vector<Span> CarSpans(const Picture& garage)
    {
        constexpr int kPaintedInARow = 4;
        std::vector<Span> spans;
        for (unsigned y = kStageTop; y < kStageBottom && y < garage.height; ++y) {
            int painted = 0;
            unsigned x0 = garage.width, x1 = 0;
            for (unsigned x = 0; x < garage.width; ++x)
                if (Paint(At(garage, x, y))) ++painted, x0 = std::min(x0, x), x1 = x;
            if (painted >= kPaintedInARow) spans.push_back({y, x0, x1});
        }
        return spans;
    }
    static long CarPixels(const Picture& garage)
    {
        long n = 0;
        for (const Span& s : CarSpans(garage)) n += long(s.x1 - s.x0 + 1);
        return n;
    }

    // The mean colour of the car on the garage's stage.
    static std::vector<double> StageCarColour(const Picture& garage)
    {
        std::vector<double> mean(3, 0.0);
        long n = 0;
        for (const Span& s : CarSpans(garage))
            for (unsigned x = s.x0; x <= s.x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) mean[c] += At(garage, x, s.y)[c];
        for (double& m : mean) m /= n > 0 ? double(n) : 1.0;
        return mean;
    }

    // The share of painted pixels in the car's top rows on the stage. A car
    // on its wheels shows its roof there; one upside down shows its dark
    // tyres and underside between its flanks, with the paint below them.
    static double PaintedShareOfTop(const Picture& garage)
    {
        constexpr size_t kTopRows = 10;
        const std::vector<Span> spans = CarSpans(garage);
        long painted = 0, seen = 0;
        for (size_t i = 0; i < kTopRows && i < spans.size(); ++i)
            for (unsigned x = spans[i].x0; x <= spans[i].x1; ++x) {
                const u8* p = At(garage, x, spans[i].y);
                painted += Paint(p);
                seen += Paint(p) || DarkGrey(p);
            }
        return seen > 0 ? double(painted) / double(seen) : 0.0;
    }

    // The pixels above the Body row's value that differ between two frames.
    static long ChangedAboveBodyRow(const Picture& a, const Picture& b)
    {
        long changed = 0;
        for (size_t i = 0; i + 2 < size_t(kAboveBodyRow) * 640 * 3; i += 3) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
            changed += d > 6;
        }
        return changed;
    }

    // The share of the car's pixels on the stage that are a dark grey:
    // its glass and tyres, and the stripes along its flanks and down its
    // tail, which take the garage's light and sky as grey over any paint. A
    // flank in shade keeps its paint's hue.
    static double DarkShareOfCar(const Picture& garage)
    {
        long dark = 0, n = 0;
        for (const Span& s : CarSpans(garage))
            for (unsigned x = s.x0; x <= s.x1; ++x, ++n) dark += DarkGrey(At(garage, x, s.y));
        return n > 0 ? double(dark) / double(n) : 0.0;
    }

    // The share of the race's car crop (the player's car from behind, its
    // roof to its bumper) that is as dark as a stripe over any paint; the
    // road about the car is a lighter grey.
    static double DarkShareOfRaceCar(const Picture& race)
    {
        const std::vector<u8> car = race.Crop(kCarX, kCarY - 40, kCarW, kCarH + 40);
        long dark = 0;
        for (size_t i = 0; i + 2 < car.size(); i += 3) dark += std::max({car[i], car[i + 1], car[i + 2]}) < 50;
        return car.empty() ? 0.0 : double(dark) / double(car.size() / 3);
    }

    // The lime green pixels of the band above the player's car in the race.
    static long CarGreenAboveRoof(const Picture& race)
    {
        long green = 0;
        for (unsigned y = kCarY - 40; y < kCarY - 40 + kAboveRoofRows; ++y)
            for (unsigned x = kCarX; x < kCarX + kCarW; ++x) {
                const u8* p = &race.rgb[(size_t(y) * race.width + x) * 3];
                green += p[1] > p[0] + 40 && p[1] > p[2] + 40;
            }
        return green;
    }

    static inline fs::path sRoot;
    static inline GarageRun sFirst, sAgain, sCareer, sParts, sBody, sBodyAgain;
    static inline Picture sGarage[5], sMenu, sRace[1], sAgainRace[3], sAgainGarage[2], sCareerGarage, sCareerScreen[2];
    static inline Picture sPartsRow[3], sPartsRace, sPartsStock, sPartsStockEarly, sPartsStockTail, sBodyRaised, sBodyUndone, sBodyRace, sBodyAgainRace;
};

TEST_F(GaragePlay, TheGarageShowsTheCarTurningAndLeavesWithItKeptInTheSave)
{
    EXPECT_EQ(sFirst.zyl.status, 0) << sFirst.zyl.out << sFirst.zyl.errors;
    EXPECT_EQ(MissingInOrder(sFirst.road, {std::string("screen ") + quick_race::kMainMenu,
                                           std::string("screen ") + kGarageScreen,
                                           std::string("screen ") + quick_race::kMainMenu,
                                           "game flow GAMEFLOW_STATE_RACING"}),
              "");
    for (const Picture* p : {&sGarage[0], &sGarage[1], &sMenu}) ASSERT_EQ(p->width, 640u);
    // The car fills a good part of the stage, and a second later the camera
    // has moved on.
    const long stage = long(kStageBottom - kStageTop) * 640;
    EXPECT_GT(CarPixels(sGarage[0]), stage / 10) << "no car in the garage";
    EXPECT_GT(CarPixels(sGarage[1]), stage / 10) << "no car in the garage";
    EXPECT_FALSE(sGarage[0].rgb == sGarage[1].rgb) << "the garage's camera stands still";
    // The body wears its paint: the stable's lime as the garage opens, flame
    // orange once chosen; neither the canvas's white nor a black capture.
    ASSERT_EQ(sGarage[2].width, 640u);
    const std::vector<double> stock = StageCarColour(sGarage[0]), flame = StageCarColour(sGarage[2]);
    EXPECT_TRUE(stock[1] > 90.0 && stock[1] > stock[0] + 40.0 && stock[1] > stock[2] + 40.0)
        << "the stock car's mean colour " << stock[0] << " " << stock[1] << " " << stock[2];
    EXPECT_TRUE(FlameOnStage(flame))
        << "the flame car's mean colour " << flame[0] << " " << flame[1] << " " << flame[2];
    // Back on the main menu the garage is empty: above its items, nothing.
    EXPECT_EQ(sMenu.Lit(kStageTop + 50, 330), 0) << "the car stayed after leaving the garage";
    // Leaving wrote the save before the quick race was chosen.
    const long garage = FrameOf(sFirst.road, std::string("screen ") + kGarageScreen);
    const long quickRace = FrameOf(sFirst.road, "screen screens/QuickRace/QuickRace");
    bool saved = false;
    for (long frame : SaveFolderChangeFrames(sFirst.zyl.errors)) saved |= frame > garage && frame < quickRace;
    EXPECT_TRUE(saved) << "the save folder did not change between the garage and the quick race";
    // The stable's car carries its world-takeover logo part.
    EXPECT_EQ(sFirst.zyl.errors.find("Logo Part is NULL!"), std::string::npos);
    EXPECT_EQ(sFirst.zyl.out.find("Logo Part is NULL!"), std::string::npos);
}

// However the camera has turned and whatever the paint, the garage's car
// stands on its wheels above its reflection.
TEST_F(GaragePlay, TheGarageCarStandsOnItsWheels)
{
    const std::pair<const Picture*, const char*> frames[] = {
        {&sGarage[0], "the stock car as the garage opens"}, {&sGarage[1], "a second later"},
        {&sGarage[2], "the flame car"}, {&sAgainGarage[0], "the next start's lime car"},
        {&sCareerGarage, "the career's garage"}};
    for (const auto& [picture, what] : frames) {
        ASSERT_EQ(picture->width, 640u) << what;
        const double share = PaintedShareOfTop(*picture);
        EXPECT_GT(share, 0.3) << what << ": the top of the car is " << share * 100.0 << "% paint";
    }
}

// The Vinyl row names the stripes and the car wears them, seen from its
// tail and from its side, against the fourth run's stock car at the same
// moments; the next start's garage shows them again, the undo of a paint
// leaving them on.
TEST_F(GaragePlay, TheVinylTriedInTheGarageIsOnTheCarAndComesBackAtTheNextStart)
{
    ASSERT_EQ(sGarage[3].width, 640u);
    ASSERT_EQ(sPartsRow[0].width, 640u);
    EXPECT_NE(sGarage[3].Crop(kPartX, kVinylY, kPartW, kPartH), sPartsRow[0].Crop(kPartX, kVinylY, kPartW, kPartH))
        << "the Vinyl row names no vinyl";
    ASSERT_EQ(sGarage[4].width, 640u);
    ASSERT_EQ(sPartsStockTail.width, 640u);
    const std::tuple<const Picture*, const Picture*, double, const char*> views[] = {
        {&sGarage[4], &sPartsStockTail, kTailStripesShare, "its tail"}, {&sGarage[3], &sPartsRow[0], kStripesShare, "its side"}};
    for (const auto& [striped, stock, more, what] : views) {
        const double share = DarkShareOfCar(*striped), stockShare = DarkShareOfCar(*stock);
        EXPECT_GT(share, stockShare + more) << what << ": striped " << share << ", stock " << stockShare;
    }
    ASSERT_EQ(sAgainGarage[1].width, 640u);
    ASSERT_EQ(sPartsStockEarly.width, 640u);
    const double again = DarkShareOfCar(sAgainGarage[1]), stockAgain = DarkShareOfCar(sPartsStockEarly);
    EXPECT_GT(again, stockAgain + kTailStripesShare) << "at the next start " << again << ", stock " << stockAgain;
}

TEST_F(GaragePlay, TheCareerScreenOpensTheGarageAndTheGarageGoesBackToIt)
{
    EXPECT_EQ(sCareer.zyl.status, 0) << sCareer.zyl.out << sCareer.zyl.errors;
    const std::string career = "screen screens/CareerMode/CareerMode";
    EXPECT_EQ(MissingInOrder(sCareer.road, {career, std::string("screen ") + kGarageScreen, career}), "");
    ASSERT_EQ(sCareerGarage.width, 640u);
    const long stage = long(kStageBottom - kStageTop) * 640;
    EXPECT_GT(CarPixels(sCareerGarage), stage / 10) << "no car in the career's garage";
    // The paint bought cost nothing: the cash line reads as before.
    for (const Picture& p : sCareerScreen) ASSERT_EQ(p.width, 640u);
    EXPECT_GT(sCareerScreen[0].Lit(kCashTop, kCashBottom), 0) << "no cash shown";
    EXPECT_EQ(sCareerScreen[0].Crop(0, kCashTop, 640, kCashBottom - kCashTop),
              sCareerScreen[1].Crop(0, kCashTop, 640, kCashBottom - kCashTop))
        << "the career's cash changed in the garage";
}

// golden/race_car_flame.png: the player's car in the first run's race, flame orange,
// its stripes over the roof, the deck and the tail, the low spoiler on its tail.
TEST_F(GaragePlay, TheCarBoughtInTheGarageRacesInItsNewPaintVinylAndSpoiler)
{
    ASSERT_EQ(sRace[0].width, 640u);
    const std::vector<double> m = sRace[0].Mean(kCarX, kCarY, kCarW, kCarH);
    EXPECT_TRUE(Flame(sRace[0])) << "the car's mean colour " << m[0] << " " << m[1] << " " << m[2];
    // The stripes, against the fourth run's car (no vinyl) at the same moment.
    ASSERT_EQ(sPartsRace.width, 640u);
    const double striped = DarkShareOfRaceCar(sRace[0]), stock = DarkShareOfRaceCar(sPartsRace);
    EXPECT_GT(striped, stock + kRaceStripesShare) << "striped " << striped << ", stock " << stock;
    ExpectGolden(sRace[0].Crop(kCarX, kCarY - 40, kCarW, kCarH + 40), kCarW, kCarH + 40, "race_car_flame.png",
                 kFirstRace);
}

TEST_F(GaragePlay, TheNextStartLoadsTheCarAndAnUndoneChangeIsNotBought)
{
    EXPECT_EQ(sAgain.zyl.status, 0) << sAgain.zyl.out << sAgain.zyl.errors;
    EXPECT_EQ(MissingInOrder(sAgain.road, {std::string("screen ") + kGarageScreen,
                                           std::string("screen ") + quick_race::kMainMenu,
                                           "game flow GAMEFLOW_STATE_RACING"}),
              "");
    // In the garage the lime tried shows on the car, and the undo brings
    // back the flame paint it was bought in.
    for (const Picture& p : sAgainGarage) ASSERT_EQ(p.width, 640u);
    const std::vector<double> lime = StageCarColour(sAgainGarage[0]), undone = StageCarColour(sAgainGarage[1]);
    EXPECT_TRUE(lime[1] > lime[0] + 40.0) << "the tried car's mean colour " << lime[0] << " " << lime[1] << " " << lime[2];
    EXPECT_TRUE(FlameOnStage(undone))
        << "the car's mean colour after the undo " << undone[0] << " " << undone[1] << " " << undone[2];
    // The frame of the same moment as the first run's: its paint and its
    // parts as the first run raced them.
    const std::vector<u8> bought = sRace[0].Crop(kCarX, kCarY - 40, kCarW, kCarH + 40);
    const Picture* same = nullptr;
    for (const Picture& p : sAgainRace)
        if (p.width == 640u && p.Crop(kCarX, kCarY - 40, kCarW, kCarH + 40) == bought) same = &p;
    EXPECT_NE(same, nullptr) << "the car differs from the one bought";
    ASSERT_EQ(sAgainRace[1].width, 640u);
    const std::vector<double> m = sAgainRace[1].Mean(kCarX, kCarY, kCarW, kCarH);
    EXPECT_TRUE(Flame(sAgainRace[1])) << "the car's mean colour " << m[0] << " " << m[1] << " " << m[2];
    // Its stripes too.
    ASSERT_EQ(sPartsRace.width, 640u);
    const double striped = DarkShareOfRaceCar(sAgainRace[1]), stock = DarkShareOfRaceCar(sPartsRace);
    EXPECT_GT(striped, stock + kRaceStripesShare) << "striped " << striped << ", stock " << stock;
}

// golden/race_car_parts.png: the player's car in the fourth run's race, lime
// green on its deep-dish rims, the deep rear bumper across its tail.
TEST_F(GaragePlay, PartsPickedOnTheCarWithThePointerAreBoughtAndRaced)
{
    EXPECT_EQ(sParts.zyl.status, 0) << sParts.zyl.out << sParts.zyl.errors;
    EXPECT_EQ(MissingInOrder(sParts.road, {std::string("screen ") + kGarageScreen,
                                           std::string("screen ") + quick_race::kMainMenu,
                                           "game flow GAMEFLOW_STATE_RACING"}),
              "");
    for (const Picture& p : sPartsRow) ASSERT_EQ(p.width, 640u);
    // Each pick names another part on the row: the spoiler, the rims, the body kit.
    std::vector<u8> names[3];
    for (int i = 0; i < 3; ++i) names[i] = sPartsRow[i].Crop(kPartX, kPartY, kPartW, kPartH);
    EXPECT_NE(names[0], names[1]) << "pointing at a wheel took no part";
    EXPECT_NE(names[1], names[2]) << "pointing at the body took no part";
    EXPECT_NE(names[0], names[2]);
    ASSERT_EQ(sPartsRace.width, 640u);
    // The car is the stable's lime green, whatever parts it carries.
    const std::vector<double> m = sPartsRace.Mean(kCarX, kCarY, kCarW, kCarH);
    EXPECT_GT(m[1], m[0] + 40.0) << "the car's mean colour " << m[0] << " " << m[1] << " " << m[2];
    ExpectGolden(sPartsRace.Crop(kCarX, kCarY - 40, kCarW, kCarH + 40), kCarW, kCarH + 40, "race_car_parts.png",
                 kPartsRace);
}

TEST_F(GaragePlay, TheBodyRowRaisesTheSpoilerOnTheGarageCar)
{
    EXPECT_EQ(sBody.zyl.status, 0) << sBody.zyl.out << sBody.zyl.errors;
    ASSERT_EQ(sPartsStock.width, 640u);
    ASSERT_EQ(sBodyRaised.width, 640u);
    // The same moment of the garage, the same menu: only the sculpted car
    // differs. The spoiler's full rise takes a band of the picture, not a
    // seam of a few pixels.
    const long changed = ChangedAboveBodyRow(sPartsStock, sBodyRaised);
    EXPECT_GT(changed, 4000) << "the Body row barely changed the car: " << changed << " pixels";
    // Undo takes the spoiler down again: the stock car of the fourth run.
    ASSERT_EQ(sBodyUndone.width, 640u);
    EXPECT_EQ(ChangedAboveBodyRow(sPartsRow[0], sBodyUndone), 0) << "the undo left the car sculpted";
}

TEST_F(GaragePlay, TheSculptedSpoilerIsBoughtAndRaced)
{
    EXPECT_EQ(MissingInOrder(sBody.road, {std::string("screen ") + kGarageScreen,
                                          std::string("screen ") + quick_race::kMainMenu,
                                          "game flow GAMEFLOW_STATE_RACING"}),
              "");
    ASSERT_EQ(sBodyRace.width, 640u);
    ASSERT_EQ(sPartsRace.width, 640u);
    // Seen from the chase camera the raised spoiler stands above the car's
    // roof, where the fourth run's car (its spoiler stock) shows the road.
    const long raised = CarGreenAboveRoof(sBodyRace), stock = CarGreenAboveRoof(sPartsRace);
    EXPECT_GT(raised, stock + kRaisedSpoilerPixels) << "raised " << raised << ", stock " << stock;
    // The next start on that save races the car as it was bought.
    EXPECT_EQ(sBodyAgain.zyl.status, 0) << sBodyAgain.zyl.out << sBodyAgain.zyl.errors;
    ASSERT_EQ(sBodyAgainRace.width, 640u);
    const long again = CarGreenAboveRoof(sBodyAgainRace);
    EXPECT_GT(again, stock + kRaisedSpoilerPixels) << "raised at the next start " << again << ", stock " << stock;
}

}  // namespace garage_play
