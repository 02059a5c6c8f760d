// The demo race as a player sees it, run by the game program itself:
//   zyl --skip-fe --virtual-clock --input demo-race.txt
// once to the race's end drawing every frame, with the game's debug output
// on, and once drawing nothing: drawing changes nothing of the race's result,
// and the debug output holds no assertion or renderer report. Three more runs
// (one with a single raster worker) go as far as the last pinned frame with
//   --frame-dump DIR --dump-frames F,F,...
// which draws the few frames before each pinned one and the rest headless,
// and dump the same pinned pictures byte for byte. Four of them (mid-intro,
// the countdown's first frame, the turn, the first frame after the
// player's finish) are pinned by the SHA-256 of their pixel rows, and a crop
// around the player's car in the turn is kept as a PNG: both in golden/ of
// the cars' tests.
//
// Which frame shows which moment comes from the same race run in this
// process drawing nothing: its race states, the player's car and the
// display's flips at every frame (the golden files name the file of a dump
// of every frame too, which follows the flips). A moment that moved fails
// the test as plainly as a picture that changed: look at the frames, then
// `make golden` (ZYL_GOLDEN_UPDATE=1) rewrites the frames, the digests and
// the crop.
//
// The whole race drawn costs minutes on a small machine: only one run draws
// every frame, and it writes no picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "camera/KIVHelpers.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/GXHostFrameOutput.h"
#include "main/RaceResult.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "support/DisplayFlips.h"
#include "support/Sha256.h"
#include "tests/race/DemoRaceHud.h"
#include "tests/race/HeadlessDemoRace.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

// Named: the folder's tests compile in batches, and the neighbours' files
// have helpers of these names.
namespace demo_race_dump {

constexpr const char* kFramesName = "demo-race-frames.txt";
constexpr const char* kCropName = "demo-race-car.png";
// The player's car in the chase camera's picture at the turn, above the HUD.
struct Crop {
    u32 x, y, width, height;
};
constexpr Crop kCarCrop{216, 208, 224, 200};
constexpr long kFramesAtMost = 20000;

enum { kIntroPin, kCountdownPin, kTurnPin, kFinishPin, kPins };
constexpr const char* kPinNames[kPins] = {"intro", "countdown", "turn", "finish"};

// The HUD's moments: half a second into each countdown step, and the
// player's top speed between the countdown's end and the finish. (zyl leaves
// in the finish frame, before the race-over message shows: the HUD's own
// suite draws that.)
enum { kHudThree, kHudTwo, kHudOne, kHudGo, kHudSpeed, kHudPins };
constexpr const char* kHudPinNames[kHudPins] = {"three", "two", "one", "go", "speed"};
constexpr const char* kHudFramesName = "demo-race-hud.txt";
constexpr long kHudStepPictureAfter = 30;

// A pinned moment: the frames zyl ran before it (its --frames) and the dump
// file that shows the picture then.
struct Pin {
    long frame = -1;
    long file = -1;
    std::string sha256;  // of the picture's RGB rows, top row first
};

bool Updating()
{
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    return update != nullptr && *update != '\0' && *update != '0';
}

std::string GoldenPath(const char* name) { return std::string(ZYL_CARS_GOLDEN_DIR) + "/" + name; }

// The golden frames file: a line "NAME FRAME FILE SHA256" for each pin.
bool ReadPins(Pin (&pins)[kPins])
{
    std::ifstream in(GoldenPath(kFramesName));
    std::string line;
    int read = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        Pin pin;
        fields >> name >> pin.frame >> pin.file >> pin.sha256;
        for (int i = 0; i < kPins; ++i)
            if (fields && name == kPinNames[i]) pins[i] = pin, ++read;
    }
    return read == kPins;
}

// The HUD's golden file: a line "hud NAME FRAME FILE SHA256" for each HUD
// moment and "result LINE" for each line of the race's printed result.
bool ReadHudPins(Pin (&pins)[kHudPins], std::string* result)
{
    std::ifstream in(std::string(ZYL_GOLDEN_DIR) + "/" + kHudFramesName);
    std::string line;
    int read = 0;
    while (std::getline(in, line)) {
        if (line.rfind("result ", 0) == 0) *result += line.substr(7) + "\n";
        if (line.rfind("hud ", 0) != 0) continue;
        std::istringstream fields(line.substr(4));
        std::string name;
        Pin pin;
        fields >> name >> pin.frame >> pin.file >> pin.sha256;
        for (int i = 0; i < kHudPins; ++i)
            if (fields && name == kHudPinNames[i]) pins[i] = pin, ++read;
    }
    return read == kHudPins;
}

bool WriteHudPins(const Pin (&pins)[kHudPins], const std::string& result)
{
    std::ofstream out(std::string(ZYL_GOLDEN_DIR) + "/" + kHudFramesName, std::ios::trunc);
    out << "# The player's HUD in the demo race's frame dump (zyl --skip-fe --virtual-clock --input demo-race.txt\n"
           "# --frame-dump): \"hud\", the moment, the frames run before it, the dump file that shows it, the\n"
           "# SHA-256 of its RGB rows; then the race's printed result. make golden rewrites this file.\n";
    for (int i = 0; i < kHudPins; ++i)
        out << "hud " << kHudPinNames[i] << ' ' << pins[i].frame << ' ' << pins[i].file << ' ' << pins[i].sha256 << '\n';
    std::istringstream lines(result);
    std::string line;
    while (std::getline(lines, line)) out << "result " << line << '\n';
    return static_cast<bool>(out);
}

bool WritePins(const Pin (&pins)[kPins])
{
    std::ofstream out(GoldenPath(kFramesName), std::ios::trunc);
    out << "# The demo race's frame dump (zyl --skip-fe --virtual-clock --input demo-race.txt --frame-dump):\n"
           "# NAME, the frames run before it, the dump file that shows it, the SHA-256 of its RGB rows.\n"
           "# make golden rewrites this file.\n";
    for (int i = 0; i < kPins; ++i)
        out << kPinNames[i] << ' ' << pins[i].frame << ' ' << pins[i].file << ' ' << pins[i].sha256 << '\n';
    return static_cast<bool>(out);
}

std::string ReadBytes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << f.rdbuf();
    return bytes.str();
}

struct Picture {
    std::vector<u8> rgb;
    u32 width = 0, height = 0;
};

Picture ReadPicture(const fs::path& p)
{
    Picture picture;
    GXHostReadPng(p.c_str(), &picture.rgb, &picture.width, &picture.height);
    return picture;
}

std::string Sha256Of(const Picture& p) { return Sha256Hex(std::string(p.rgb.begin(), p.rgb.end())); }

Picture Cropped(const Picture& p, const Crop& c)
{
    Picture crop;
    if (p.width < c.x + c.width || p.height < c.y + c.height) return crop;
    crop.width = c.width, crop.height = c.height;
    for (u32 y = c.y; y < c.y + c.height; ++y) {
        const u8* row = &p.rgb[(size_t(y) * p.width + c.x) * 3];
        crop.rgb.insert(crop.rgb.end(), row, row + size_t(c.width) * 3);
    }
    return crop;
}

// The names of the files in a folder.
std::set<std::string> FileNames(const fs::path& dir)
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ignored)) names.insert(e.path().filename().string());
    return names;
}

// --- the race in this process, drawing nothing -------------------------------

// What the race showed when, as frames run; the dump files follow from the
// display's flips.
struct Moments {
    long frames = 0;
    long introFirst = -1, introLast = -1;  // frames with the intro's scene playing
    long pins[kPins] = {-1, -1, -1, -1};
    long hudPins[kHudPins] = {-1, -1, -1, -1, -1};
    float turnSteer = 0.0f;  // the player's largest front-wheel angle racing, before the finish
    float topSpeed = 0.0f;   // the player's, before the finish (m/s)
    DisplayFlips flips;
    bool ended = false;
};
Moments sMoments;

void MomentsFrame()
{
    MainRunFrame();
    Moments& m = sMoments;
    const long frame = ++m.frames;
    m.flips.Note();
    KIVScene* scene = INIS::mInstance != nullptr ? INIS::mInstance->GetAnimScene() : nullptr;
    if (scene != nullptr && scene->IsPlaying()) {
        if (m.introFirst < 0) m.introFirst = frame;
        m.introLast = frame;
    }
    const char* state = RaceActivityState();
    const std::string now = state != nullptr ? state : "";
    if (now == "countdown" && m.pins[kCountdownPin] < 0) m.pins[kCountdownPin] = frame;
    const GRacerInfo* player = demo_race_hud::PlayerRacerInfo();
    // The player's own turn: after the finish the AI drives the car on.
    if (now == "racing" && player != nullptr && player->GetFinishReason() == 0) {
        const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(player->GetSimable());
        const float steer = suspension != nullptr ? std::fabs(suspension->GetWheelSteer(0)) : 0.0f;
        if (steer > m.turnSteer) m.turnSteer = steer, m.pins[kTurnPin] = frame;
    }
    if (player != nullptr && player->GetFinishReason() != 0 && m.pins[kFinishPin] < 0) m.pins[kFinishPin] = frame;
    const demo_race_hud::HudLook hud = demo_race_hud::LookAtHud();
    for (int step = 3; step >= 0; --step)
        if (hud.countdown == step && m.hudPins[kHudGo - step] < 0) m.hudPins[kHudGo - step] = frame;
    // The top speed once GO's picture is gone, before the finish. GO stays two
    // seconds; a missed or perfect launch hides it sooner, holding the step at GO.
    const bool goGone = hud.countdown == -1 || (m.hudPins[kHudGo] > 0 && frame >= m.hudPins[kHudGo] + 120);
    if (now == "racing" && goGone && player != nullptr && player->GetFinishReason() == 0) {
        const IVehicle* car = UCOM::QueryInterface<IVehicle>(player->GetSimable());
        const float speed = car != nullptr ? std::fabs(car->GetSpeed()) : 0.0f;
        if (speed > m.topSpeed) m.topSpeed = speed, m.hudPins[kHudSpeed] = frame;
    }
    m.ended = RaceResultPostRaceFlowEntered();
}

bool MomentsDone() { return sMoments.ended; }

// --- the runs -------------------------------------------------------------------

struct DumpRun : ZylRun {
    fs::path dump;
    std::string result;  // from the "race:" line through the digest

    // The dump file of the picture shown after `frames` frames: --dump-frames
    // names the loop frame, the first frame 0.
    fs::path PathAfter(long frames) const { return dump / GXHostFrameDumpName(static_cast<u32>(frames - 1)); }
    Picture PictureAfter(long frames) const { return ReadPicture(PathAfter(frames)); }
};

class DemoRaceDump : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = PrepareHeadlessDemoRace("demo_race_dump", false);
        OSHostUseVirtualClock(true);
        sHavePins = ReadPins(sPins);
        sHaveHudPins = ReadHudPins(sHudPins, &sHudResult);
        // Checking, the runs start at once beside this process's race;
        // updating, they wait for the frames it finds.
        std::vector<std::thread> runs;
        if (!Updating() && sHavePins) StartRuns(&runs);
        FindMoments();
        if (Updating()) {
            for (int i = 0; i < kPins; ++i) sPins[i] = sFound[i];
            for (int i = 0; i < kHudPins; ++i) sHudPins[i] = sHudFound[i];
            sHaveHudPins = true;
            sHavePins = sPins[kTurnPin].frame > 0;
            if (sHavePins) StartRuns(&runs);
        }
        for (std::thread& t : runs) t.join();
    }
    static void TearDownTestSuite()
    {
        MainShutdown();
        SkipFE = 0;
        fs::remove_all(sRoot);
    }

    // The race here to its end, drawing nothing, and the moments found in it.
    static void FindMoments()
    {
        SkipFE = 1;
        sMoments.flips.Start();
        MainStartup(0, nullptr);
        RaceResultListen();
        HostRunStats stats;
        HostRunFrames(MomentsFrame, MomentsDone, kFramesAtMost, &stats);
        Moments& m = sMoments;
        if (m.introFirst >= 0) m.pins[kIntroPin] = (m.introFirst + m.introLast) / 2;
        for (int i = 0; i < kPins; ++i) sFound[i] = Pin{m.pins[i], m.flips.FileAfter(m.pins[i]), ""};
        // Half a second into each countdown step: its picture has faded in.
        for (int step = kHudThree; step <= kHudGo; ++step)
            if (m.hudPins[step] > 0) m.hudPins[step] += kHudStepPictureAfter;
        for (int i = 0; i < kHudPins; ++i) sHudFound[i] = Pin{m.hudPins[i], m.flips.FileAfter(m.hudPins[i]), ""};
    }

    // The pinned moments, each the frames run before it, in order.
    static std::vector<long> PinnedFrames()
    {
        std::set<long> frames;
        for (const Pin& pin : sPins) frames.insert(pin.frame);
        if (sHaveHudPins)
            for (const Pin& pin : sHudPins) frames.insert(pin.frame);
        frames.erase(-1);
        return {frames.begin(), frames.end()};
    }

    // The five runs side by side: each a child on the disc made above.
    static void StartRuns(std::vector<std::thread>* runs)
    {
        sPinned = PinnedFrames();
        std::vector<long> dumped;  // --dump-frames names the loop frame, the first 0
        for (long frames : sPinned) dumped.push_back(frames - 1);
        const std::string until = "--frames " + std::to_string(sPinned.back());
        runs->emplace_back([] { sFull = Run("full", "--verbose"); });
        runs->emplace_back([until, dumped] { sPictures = Run("pictures", until, dumped); });
        runs->emplace_back([until, dumped] { sAgain = Run("again", until, dumped); });
        runs->emplace_back([until, dumped] { sOneWorker = Run("one-worker", until + " --raster-workers 1", dumped); });
        runs->emplace_back([] { sUndrawn = Run("undrawn", "--no-draw"); });
    }
    // A run with the options `extra`, dumping the pictures after the loop frames `dumped`.
    static DumpRun Run(const std::string& name, const std::string& extra, const std::vector<long>& dumped = {})
    {
        DumpRun run;
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        run.dump = dir / "dump";
        std::string arguments = "--disc " + (sRoot / "disc").string() + " --out " + (dir / "out").string() +
                                " --skip-fe --virtual-clock --input " + ZYL_DEMO_DATA_DIR + "/input/demo-race.txt " +
                                extra;
        if (!dumped.empty()) arguments += DumpFramesOptions(run.dump, dumped);
        static_cast<ZylRun&>(run) = RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        const size_t from = run.out.find("race: ");
        if (from != std::string::npos) run.result = run.out.substr(from);
        return run;
    }

    void SetUp() override { ASSERT_TRUE(sHavePins) << "no pinned frames in " << GoldenPath(kFramesName); }

    static fs::path sRoot;
    static bool sHavePins;
    static Pin sPins[kPins];   // the golden file's
    static Pin sFound[kPins];  // the race's here
    static bool sHaveHudPins;
    static Pin sHudPins[kHudPins], sHudFound[kHudPins];
    static std::string sHudResult;  // the golden file's race result
    static std::vector<long> sPinned;  // the frames the dumps show, in order
    static DumpRun sFull, sPictures, sAgain, sOneWorker, sUndrawn;
};
fs::path DemoRaceDump::sRoot;
bool DemoRaceDump::sHavePins = false;
Pin DemoRaceDump::sPins[kPins];
Pin DemoRaceDump::sFound[kPins];
bool DemoRaceDump::sHaveHudPins = false;
Pin DemoRaceDump::sHudPins[kHudPins];
Pin DemoRaceDump::sHudFound[kHudPins];
std::string DemoRaceDump::sHudResult;
std::vector<long> DemoRaceDump::sPinned;
DumpRun DemoRaceDump::sFull, DemoRaceDump::sPictures, DemoRaceDump::sAgain, DemoRaceDump::sOneWorker,
    DemoRaceDump::sUndrawn;

// The whole run, drawing every frame, ends as the race here does, with the
// result of the same race drawn not at all. (The pins' dump files, which a
// dump of every frame numbers by the display's flips, are the race here's:
// the pinned moments' test compares them with the golden files'.)
TEST_F(DemoRaceDump, TheFullRunEndsWithTheResultOfTheRaceDrawnNotAtAll)
{
    EXPECT_EQ(sFull.status, 0) << sFull.out;
    EXPECT_EQ(sUndrawn.status, 0) << sUndrawn.out;
    ASSERT_NE(sFull.result, "") << sFull.out;
    EXPECT_EQ(sFull.result, sUndrawn.result);
    ASSERT_TRUE(sMoments.ended) << "the race here did not end in " << sMoments.frames << " frames";
    EXPECT_NE(sFull.out.find("zyl: ran " + std::to_string(sMoments.frames) + " frames"), std::string::npos)
        << "the race here ran " << sMoments.frames << " frames\n" << sFull.out;
}

// With the game's debug output on, nothing asserts and the renderer reports
// no overflow, fault or unreadable image.
TEST_F(DemoRaceDump, TheFullRunReportsNoAssertionAndNothingOfTheRenderer)
{
    const std::string& errors = sFull.errors;
    ASSERT_NE(errors.find("Free User Memory"), std::string::npos) << "no debug output:\n" << errors;
    for (const char* report : {"Assertion", "GX:", "Frames:", "Rendering::", "PacketDisplayList", "GX Fifo Overflow",
                               "data error", "zyl: cannot"})
        EXPECT_EQ(errors.find(report), std::string::npos) << report << "\n" << errors;
}

// Two runs, and one with a single raster worker, dump the pinned frames
// alone, the same files byte for byte, and stop in the same state.
TEST_F(DemoRaceDump, RunsAgainAndWithOneWorkerDumpTheSameFiles)
{
    std::set<std::string> pinned;
    for (long frames : sPinned) pinned.insert(sPictures.PathAfter(frames).filename().string());
    for (const DumpRun* run : {&sPictures, &sAgain, &sOneWorker}) {
        EXPECT_EQ(run->status, 3) << run->out;
        EXPECT_NE(run->out.find("zyl: race did not end\n"), std::string::npos) << run->out;
        EXPECT_EQ(FileNames(run->dump), pinned) << run->dump;
    }
    ASSERT_NE(StateLines(sPictures.out), "") << sPictures.out;
    EXPECT_EQ(StateLines(sAgain.out), StateLines(sPictures.out));
    EXPECT_EQ(StateLines(sOneWorker.out), StateLines(sPictures.out));
    long differ = 0;
    std::string first;
    for (long frames : sPinned) {
        const std::string shown = ReadBytes(sPictures.PathAfter(frames));
        for (const DumpRun* run : {&sAgain, &sOneWorker}) {
            if (ReadBytes(run->PathAfter(frames)) == shown && !shown.empty()) continue;
            if (differ++ == 0) first = run->PathAfter(frames).string();
        }
    }
    EXPECT_EQ(differ, 0) << "files unlike the first run's, first " << first;
}

// The pinned frames are the moments they name, and show the pictures whose
// digests they hold (or, updating, become them).
TEST_F(DemoRaceDump, ThePinnedFramesAreTheirMomentsAndShowTheirPictures)
{
    const Moments& m = sMoments;
    ASSERT_GE(m.introFirst, 0) << "no intro played";
    EXPECT_LT(m.introLast, m.pins[kCountdownPin]) << "the countdown follows the intro";
    EXPECT_GT(m.turnSteer, 0.01f) << "the front wheels steer in the turn (radians)";
    EXPECT_LT(m.pins[kTurnPin], m.pins[kFinishPin]);
    for (int i = 0; i < kPins; ++i) {
        SCOPED_TRACE(kPinNames[i]);
        EXPECT_EQ(sPins[i].frame, sFound[i].frame) << "the moment moved: look at the frames, then make golden";
        EXPECT_EQ(sPins[i].file, sFound[i].file);
        const Picture picture = sPictures.PictureAfter(sPins[i].frame);
        EXPECT_EQ(picture.width, 640u);
        EXPECT_EQ(picture.height, 480u);
        if (Updating()) sPins[i].sha256 = Sha256Of(picture);
        EXPECT_EQ(Sha256Of(picture), sPins[i].sha256)
            << sPictures.PathAfter(sPins[i].frame) << " changed: look at the frames, then make golden";
    }
    if (Updating()) {
        EXPECT_TRUE(WritePins(sPins)) << GoldenPath(kFramesName);
    }
}

// The player's car at the turn, cropped from the dumped picture, is the
// golden picture to the byte.
TEST_F(DemoRaceDump, TheCarAtTheTurnIsTheGoldenCrop)
{
    const Picture crop = Cropped(sPictures.PictureAfter(sPins[kTurnPin].frame), kCarCrop);
    ASSERT_EQ(crop.width, kCarCrop.width);
    const std::string path = GoldenPath(kCropName);
    if (Updating()) {
        ASSERT_TRUE(GXHostWritePng(path.c_str(), crop.rgb.data(), crop.width, crop.height)) << path;
        return;
    }
    const Picture golden = ReadPicture(path);
    ASSERT_EQ(golden.width, crop.width) << path;
    ASSERT_EQ(golden.height, crop.height) << path;
    long differ = 0;
    for (size_t i = 0; i < golden.rgb.size(); i += 3)
        differ += !std::equal(&golden.rgb[i], &golden.rgb[i] + 3, &crop.rgb[i]);
    EXPECT_EQ(differ, 0) << "pixels that differ from " << path << ": look at the frames, then make golden";
}

}  // namespace demo_race_dump

namespace demo_race_dump {

// The HUD's moments in the dump: the countdown's steps a second apart and
// the player's top speed, each the picture its digest
// names (or, updating, becomes it); and the race's result, which the HUD only
// reads, is the golden file's.
TEST_F(DemoRaceDump, TheHudsMomentsShowTheirPicturesAndTheRaceEndsWithTheGoldenResult)
{
    ASSERT_TRUE(sHaveHudPins) << "no HUD moments in " << ZYL_GOLDEN_DIR << "/" << kHudFramesName;
    const Pin* found = sHudFound;
    // A second of world time: 60 frames, or 61 when the simulation clock's
    // single-precision sum falls short (the HUD's own suite checks the clock).
    for (int step = kHudTwo; step <= kHudGo; ++step) {
        EXPECT_GE(found[step].frame - found[step - 1].frame, 60) << kHudPinNames[step];
        EXPECT_LE(found[step].frame - found[step - 1].frame, 61) << kHudPinNames[step];
    }
    EXPECT_GT(found[kHudSpeed].frame, found[kHudGo].frame);
    EXPECT_LT(found[kHudSpeed].frame, sFound[kFinishPin].frame);
    for (int i = 0; i < kHudPins; ++i) {
        SCOPED_TRACE(kHudPinNames[i]);
        EXPECT_EQ(sHudPins[i].frame, found[i].frame) << "the moment moved: look at the frames, then make golden";
        EXPECT_EQ(sHudPins[i].file, found[i].file);
        ASSERT_GE(sHudPins[i].frame, 1);
        const Picture picture = sPictures.PictureAfter(sHudPins[i].frame);
        EXPECT_EQ(picture.width, 640u);
        if (Updating()) sHudPins[i].sha256 = Sha256Of(picture);
        EXPECT_EQ(Sha256Of(picture), sHudPins[i].sha256)
            << sPictures.PathAfter(sHudPins[i].frame) << " changed: look at the frames, then make golden";
    }
    const std::string result = demo_race_hud::RaceResultLines(sFull.out);
    ASSERT_NE(result, "") << sFull.out;
    if (Updating()) {
        EXPECT_TRUE(WriteHudPins(sHudPins, result));
        return;
    }
    EXPECT_EQ(result, sHudResult);
}

}  // namespace demo_race_dump
