// make demo as CI runs it: the game program on the demo disc, on the virtual
// clock, headless, from data/demo/input/career-demo.txt, in two runs on one
// save folder. Run 1 starts on an empty folder (power-on, the notice, the
// title, the save created, the main menu, the career screen, its event
// raced against the AI racers and the police); run 2 boots on what run 1
// left and opens the career screen. Both run with --verbose, whose log names
// the game-flow states, packages, screens and police chases the road
// passes; the checkpoints file names the frames looked at.
//
// Beside them, side by side: run 1 again (the same digests), run 1 killed
// at ten points while it writes the save and run 2 on each folder left, and
// run 2 on run 1's save with one byte of its profiles flipped; the runs that
// look at no picture draw nothing (--no-draw).
//
// golden/demo-checkpoints.txt pins the checkpoints' pictures and the whole
// WAV by their SHA-256, golden/demo-*.png three of the pictures at a quarter
// of their size; `make golden` (ZYL_GOLDEN_UPDATE=1) rewrites them after a
// look at the pictures.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "lib/DemoDisc.h"
#include "lib/SaveEntryFile.h"
#include "support/GoldenPins.h"
#include "support/ReducedPicture.h"
#include "support/SaveFolder.h"
#include "support/Sha256.h"
#include "support/WavBands.h"
#include "support/WavFile.h"
#include "tests/game/DemoRoad.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace demo_game {

constexpr const char* kScript = "career-demo.txt";
constexpr const char* kCheckpoints = "career-demo-checkpoints.txt";
constexpr const char* kPinsName = "demo-checkpoints.txt";
// Kept as pictures: the title, the career screen (its first event open, the
// second locked), the race's HUD, and the career screen after the race (the
// first won, the second open), which run 2's must show again.
const std::vector<std::string> kGoldenPictures = {"title", "career_map", "mid_race_hud", "career_map_after_race"};
constexpr uint32_t kGoldenBlock = 4;

// What each checkpoint shows, as the road stands then: the game-flow state,
// and a package up or the menu screen last loaded.
struct Shows {
    const char* checkpoint;
    const char* state;
    const char* package;  // "" for none asked
    const char* screen;   // "" for none asked
};
const Shows kShows[] = {
    {"title", "GAMEFLOW_STATE_IN_FRONTEND", "Title_Screen.fng", ""},
    {"main_menu", "GAMEFLOW_STATE_IN_FRONTEND", "FEFytMainState.fng", "screens/example/introtest"},
    {"new_profile", "GAMEFLOW_STATE_IN_FRONTEND", "FEFytMainState.fng", "screens/Profile/NewProfile"},
    {"career_map", "GAMEFLOW_STATE_IN_FRONTEND", "FEFytMainState.fng", "screens/CareerMode/CareerMode"},
    {"race_start", "GAMEFLOW_STATE_RACING", "HUD_SingleRace.fng", ""},
    {"mid_race_hud", "GAMEFLOW_STATE_RACING", "HUD_SingleRace.fng", ""},
    {"finish", "GAMEFLOW_STATE_RACING", "HUD_SingleRace.fng", ""},
    {"results", "GAMEFLOW_STATE_RACING", "FePostRaceResults.fng", ""},
    {"career_map_after_race", "GAMEFLOW_STATE_IN_FRONTEND", "FeGarageMain.fng", "screens/CareerMode/CareerMode"},
    {"career_map_again", "GAMEFLOW_STATE_IN_FRONTEND", "FEFytMainState.fng", "screens/CareerMode/CareerMode"},
};

// The game-flow states of each run, in order.
const std::vector<std::string> kFirstRunStates = {
    "GAMEFLOW_STATE_LOADING_FRONTEND", "GAMEFLOW_STATE_IN_FRONTEND", "GAMEFLOW_STATE_UNLOADING_FRONTEND",
    "GAMEFLOW_STATE_LOADING_REGION",   "GAMEFLOW_STATE_LOADING_TRACK", "GAMEFLOW_STATE_RACING",
    "GAMEFLOW_STATE_UNLOADING_TRACK",  "GAMEFLOW_STATE_UNLOADING_REGION", "GAMEFLOW_STATE_LOADING_FRONTEND",
    "GAMEFLOW_STATE_IN_FRONTEND"};
const std::vector<std::string> kSecondRunStates = {"GAMEFLOW_STATE_LOADING_FRONTEND", "GAMEFLOW_STATE_IN_FRONTEND"};
// The screens each run passes, in order (others may come between).
const std::vector<std::string> kFirstRunScreens = {
    "pushes package FePSAScreen.fng",  "pushes package Title_Screen.fng",      "pushes package FeDialog.fng",
    "screen main",                     "screen screens/example/introtest",     "pushes package FEFytMainState.fng",
    "screen screens/Profile/NewProfile", "screen screens/CareerMode/CareerMode", "pops package FeGarageMain.fng", "pushes package Loading_Tips.fng",
    "pushes package HUD_SingleRace.fng", "pops package Loading_Tips.fng", "the police chase a player",
    "pushes package FePostRaceResults.fng",
    "pushes package Autosave_Overlay.fng", "pops package FePostRaceResults.fng", "pushes package FeGarageMain.fng",
    "screen screens/CareerMode/CareerMode"};
const std::vector<std::string> kSecondRunScreens = {
    "pushes package FePSAScreen.fng", "pushes package Title_Screen.fng", "screen main",
    "screen screens/example/introtest", "pushes package FEFytMainState.fng", "screen screens/CareerMode/CareerMode"};

// The script's first press after the boot's save dialog comes up: no save
// is touched before the player answers.
constexpr long kFirstAnswerFrame = 2040;
// Run 1 killed when the save folder first holds this many files (the save's
// entries, their side records and the files in progress).
constexpr int kKillAtFiles[] = {1, 4, 8, 11, 15, 18, 22, 25, 29, 32};
constexpr int kKills = sizeof kKillAtFiles / sizeof kKillAtFiles[0];
// The engines' band through the race, in dBFS over half seconds (measured:
// never under -30 while racing), and from the player's finish through the
// results, the cars standing at idle (measured: down to -45.4; the loading
// screens after it are silent, digital zero).
constexpr double kEngineFloorDb = -45.0;
constexpr double kIdleEngineFloorDb = -55.0;
// The menus' music on the career screen, in the music's band over half
// seconds (measured: -25); silent, as the front end was before it had music, far below.
constexpr double kMenuMusicFloorDb = -45.0;
// The race's music in the music's band over half seconds (measured: -38;
// -52 to -62 without it: what else of the race falls in the band).
constexpr double kRaceMusicFloorDb = -45.0;
// From the racing state's first frame, the intro before the race's music;
// and from the player home to the finish checkpoint.
constexpr long kIntroFrames = 180;
constexpr long kHomeBeforeFinishFrames = 420;
constexpr size_t kHalfSecond = 16000;
constexpr double kFrameSamples = kWavBandRate / 60.0;

struct Picture {
    std::vector<uint8_t> rgb;
    uint32_t width = 0, height = 0;
    std::string Digest() const { return rgb.empty() ? "" : Sha256Hex(std::string(rgb.begin(), rgb.end())); }
};

struct DemoRun : ZylRun {
    fs::path dir;
    std::vector<RoadEvent> road;
    std::map<std::string, Picture> pictures;  // by checkpoint
    std::map<std::string, std::string> saveAfter;
    std::string wavBytes;
};

std::string GoldenPath(const std::string& name) { return std::string(ZYL_GOLDEN_DIR) + "/" + name; }

// The whole entry as the library wrote it, its signature matching its data;
// the reason when not.
std::string EntryFault(const std::string& bytes)
{
    writer::SaveEntryFileParts parts;
    writer::SaveEntry entry;
    std::string error;
    if (!writer::ReadSaveEntryFile(std::vector<char>(bytes.begin(), bytes.end()), parts, error)) return error;
    if (!writer::ParseSaveBody(parts.headerPart, parts.bodyPart, entry, error)) return error;
    entry.bodySize = parts.bodySize;
    return writer::BuildSaveBody(entry) == parts.bodyPart ? "" : "its signature does not match its body";
}

class DemoGame : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("demo_game_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        sPlan = ReadDemoPlan(std::string(ZYL_DEMO_DATA_DIR) + "/input/" + kCheckpoints);
        if (!sPlan.error.empty() || !BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        const auto started = std::chrono::steady_clock::now();
        // Run 1 twice, the save as the start leaves it (run 1 as far as run
        // 2 goes: what a killed run left is compared with it), and run 1
        // killed at each point.
        Parallel({[] { sFirst = Run("first", 1, "first", true); },
                  [] { sAgain = Run("again", 1, "again", true); },
                  [] { sCreated = Run("created", 2, "created", false); },
                  [] { Kill(0); }, [] { Kill(1); }, [] { Kill(2); }, [] { Kill(3); }, [] { Kill(4); },
                  [] { Kill(5); }, [] { Kill(6); }, [] { Kill(7); }, [] { Kill(8); }, [] { Kill(9); }});
        // Run 2 on run 1's folder, on a copy with one byte flipped, and on
        // each folder a killed run left.
        sSaveAfterFirst = ReadSaveFolder(sRoot / "first" / "save");
        fs::create_directories(sRoot / "damaged");
        fs::copy(sRoot / "first" / "save", sRoot / "damaged" / "save", fs::copy_options::recursive);
        FlipProfilesByte(sRoot / "damaged" / "save");
        sDamagedSave = ReadSaveFolder(sRoot / "damaged" / "save");
        std::vector<std::function<void()>> boots = {
            [] { sSecond = Run("first", 2, "second", true); },
            [] { sDamaged = Run("damaged", 2, "damaged", false); }};
        for (int k = 0; k < kKills; ++k)
            boots.push_back([k] { sKilledBoots[k] = Run("killed" + std::to_string(k), 2, "boot", false); });
        Parallel(boots);
        std::printf("[ wall time ] %.1f s for %d runs\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 6 + 2 * kKills);
        sBuilt = true;
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_TRUE(sBuilt) << "the demo disc was not built, or " << sPlan.error; }

    static void Parallel(const std::vector<std::function<void()>>& work)
    {
        std::vector<std::thread> threads;
        for (const auto& w : work) threads.emplace_back(w);
        for (std::thread& t : threads) t.join();
    }

    static std::string Arguments(const std::string& folder, int run)
    {
        return "--disc " + (sRoot / "disc").string() + " --save " + (sRoot / folder / "save").string() +
               " --virtual-clock --input " + ZYL_DEMO_DATA_DIR + "/input/" + kScript + " --frames " +
               std::to_string(sPlan.lastFrame[run] + 1);
    }

    // Run `run` on the save folder of `folder`, its files in `folder/name`;
    // `looked` dumps the run's checkpoints and writes its sound, the others
    // draw nothing.
    static DemoRun Run(const std::string& folder, int run, const std::string& name, bool looked)
    {
        DemoRun r;
        r.dir = sRoot / folder / name;
        fs::create_directories(r.dir);
        fs::create_directories(sRoot / folder / "save");
        std::string arguments = Arguments(folder, run) + " --verbose --out " + (r.dir / "out").string();
        std::vector<long> frames;
        for (const Checkpoint& c : sPlan.checkpoints)
            if (c.run == run) frames.push_back(c.frame);
        if (looked)
            arguments += " --audio-out " + (r.dir / "sound.wav").string() + DumpFramesOptions(r.dir / "frames", frames);
        else
            arguments += " --no-draw";
        static_cast<ZylRun&>(r) = RunZyl(arguments, r.dir / "stdout.txt", r.dir / "stderr.txt");
        r.road = ReadRoad(r.errors);
        r.saveAfter = ReadSaveFolder(sRoot / folder / "save");
        if (!looked) return r;
        r.wavBytes = ReadWavFileBytes(r.dir / "sound.wav");
        for (const Checkpoint& c : sPlan.checkpoints) {
            if (c.run != run) continue;
            Picture& p = r.pictures[c.name];
            const fs::path file = r.dir / "frames" / GXHostFrameDumpName(static_cast<u32>(c.frame));
            GXHostReadPng(file.c_str(), &p.rgb, &p.width, &p.height);
        }
        return r;
    }

    // Run 1 started on the fresh folder killed<k> and killed (SIGKILL) as
    // soon as its save folder holds point k's number of files.
    static void Kill(int k)
    {
        {
            const std::string folder = "killed" + std::to_string(k);
            const fs::path dir = sRoot / folder / "run";
            fs::create_directories(dir);
            fs::create_directories(sRoot / folder / "save");
            const pid_t pid = StartZyl(Arguments(folder, 1) + " --no-draw --out " + (dir / "out").string(),
                                       dir / "stdout.txt", dir / "stderr.txt");
            const auto start = std::chrono::steady_clock::now();
            int files = 0;
            while (pid != 0 && files < kKillAtFiles[k] && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
                std::error_code ignored;
                files = 0;
                for (auto it = fs::directory_iterator(sRoot / folder / "save", ignored); it != fs::directory_iterator();
                     it.increment(ignored))
                    ++files;
                if (files < kKillAtFiles[k]) std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            if (pid != 0) kill(pid, SIGKILL);
            sKilled[k] = FinishZyl(pid, dir / "stdout.txt", dir / "stderr.txt");
            sKilledSaves[k] = ReadSaveFolder(sRoot / folder / "save");
        }
    }

    // One byte in the body of the profiles entry, past its headers.
    static void FlipProfilesByte(const fs::path& save)
    {
        std::fstream f(save / "GBP_ZYLP", std::ios::in | std::ios::out | std::ios::binary);
        const std::streamoff at = 8 + 12 + 84 + 300;
        f.seekg(at);
        char c = 0;
        f.get(c);
        f.seekp(at);
        f.put(static_cast<char>(c ^ 0x04));
    }

    // The sound of frames [from, to) of a run of `frames` frames: the file
    // ends with the last frame's sound.
    static std::vector<float> Sound(const WavFile& wav, long frames, long from, long to)
    {
        std::vector<float> mono;
        const double end = double(wav.Frames());
        const double first = end - double(frames) * kFrameSamples;
        for (double i = std::max(0.0, first + double(from) * kFrameSamples); i < first + double(to) * kFrameSamples && i < end; ++i)
            mono.push_back(wav.Mono(size_t(i)));
        return mono;
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
    static inline DemoPlan sPlan;
    static inline DemoRun sFirst, sAgain, sCreated, sSecond, sDamaged;
    static inline DemoRun sKilledBoots[kKills];
    static inline ZylRun sKilled[kKills];
    static inline std::map<std::string, std::string> sKilledSaves[kKills];
    static inline std::map<std::string, std::string> sSaveAfterFirst, sDamagedSave;
};

TEST_F(DemoGame, BothRunsEndWithStatusZeroAndPassTheStatesAndScreensInOrder)
{
    for (const DemoRun* r : {&sFirst, &sSecond}) {
        EXPECT_EQ(r->status, 0) << r->out;
        EXPECT_EQ(LinesWith(r->errors, "Assertion"), std::vector<std::string>{});
        EXPECT_EQ(MissingTexts(r->errors), std::vector<std::string>{});
    }
    EXPECT_EQ(sFirst.out.rfind("zyl: ran " + std::to_string(sPlan.lastFrame[1] + 1) + " frames", 0), 0u) << sFirst.out;
    EXPECT_EQ(GameFlowStates(sFirst.road), kFirstRunStates);
    EXPECT_EQ(GameFlowStates(sSecond.road), kSecondRunStates);
    EXPECT_EQ(MissingInOrder(sFirst.road, kFirstRunScreens), "");
    EXPECT_EQ(MissingInOrder(sSecond.road, kSecondRunScreens), "");
}

// Each checkpoint shows what the road says is up then, in a picture of its
// own, the pinned one.
TEST_F(DemoGame, EachCheckpointShowsItsScreenAndMatchesItsDigest)
{
    const std::map<std::string, std::string> pins = ReadGoldenPins(GoldenPath(kPinsName));
    std::map<std::string, std::string> seen;  // digest to checkpoint
    std::ostringstream rewritten;
    for (const Checkpoint& c : sPlan.checkpoints) {
        SCOPED_TRACE(c.name);
        const DemoRun& run = c.run == 1 ? sFirst : sSecond;
        const Picture& p = run.pictures.at(c.name);
        ASSERT_EQ(p.width, 640u);
        ASSERT_EQ(p.height, 480u);
        const RoadPoint at = RoadAt(run.road, c.frame);
        const Shows* shows = nullptr;
        for (const Shows& s : kShows)
            if (c.name == s.checkpoint) shows = &s;
        ASSERT_NE(shows, nullptr) << "no screen named for the checkpoint";
        EXPECT_EQ(at.state, shows->state);
        if (*shows->package) {
            EXPECT_EQ(at.packages.count(shows->package), 1u) << shows->package;
        }
        if (*shows->screen) {
            EXPECT_EQ(at.screen, shows->screen);
        }
        const std::string digest = p.Digest();
        // The career screen of run 2 may show what run 1 showed; no other two alike.
        if (c.run == 1) {
            EXPECT_TRUE(seen.emplace(digest, c.name).second) << "the same picture as " << seen[digest];
        }
        if (c.run == 1) {
            EXPECT_EQ(sAgain.pictures.at(c.name).Digest(), digest) << "run 1 again showed another picture";
        }
        rewritten << c.name << ' ' << digest << '\n';
        if (!GoldenUpdating()) {
            EXPECT_EQ(digest, pins.count(c.name) ? pins.at(c.name) : "") << "look at it, then make golden";
        }
    }
    // Run 2's career screen shows the progress run 1 saved: the first event
    // won and the second open, the cash and stars the race paid, as run 1's
    // own screen after the race.
    EXPECT_EQ(sSecond.pictures.at("career_map_again").Digest(), sFirst.pictures.at("career_map_after_race").Digest());
    EXPECT_NE(sSecond.pictures.at("career_map_again").Digest(), sFirst.pictures.at("career_map").Digest());
    const std::string wav = Sha256Hex(sFirst.wavBytes);
    EXPECT_EQ(Sha256Hex(sAgain.wavBytes), wav) << "run 1 again wrote another sound";
    if (!GoldenUpdating()) {
        EXPECT_EQ(wav, pins.count("wav") ? pins.at("wav") : "") << "the sound changed: make golden";
    }
    if (GoldenUpdating()) {
        std::ofstream out(GoldenPath(kPinsName), std::ios::trunc);
        out << "# make demo's checkpoints (data/demo/input/" << kCheckpoints
            << "): the SHA-256 of each picture's RGB rows, and of run 1's whole WAV.\n# make golden rewrites it.\n"
            << rewritten.str() << "wav " << wav << '\n';
        EXPECT_TRUE(static_cast<bool>(out)) << GoldenPath(kPinsName);
    }
}

// The title, the career screen before and after the race, and the HUD (the
// race position, the speed and the lap time) at a quarter of their size.
TEST_F(DemoGame, FourCheckpointsReducedAreTheGoldenPictures)
{
    for (const std::string& name : kGoldenPictures) {
        SCOPED_TRACE(name);
        const Picture& p = sFirst.pictures.at(name);
        const std::vector<uint8_t> reduced = ReducedRgb(p.rgb, p.width, p.height, kGoldenBlock);
        ASSERT_EQ(reduced.size(), 160u * 120u * 3u);
        const std::string path = GoldenPath("demo-" + name + ".png");
        if (GoldenUpdating()) {
            EXPECT_TRUE(GXHostWritePng(path.c_str(), reduced.data(), 160, 120)) << path;
            continue;
        }
        Picture golden;
        ASSERT_TRUE(GXHostReadPng(path.c_str(), &golden.rgb, &golden.width, &golden.height)) << path;
        EXPECT_EQ(golden.width, 160u);
        EXPECT_TRUE(golden.rgb == reduced) << "differs from " << path << ": look at the frames, then make golden";
    }
}

// The same road frame by frame, the same reports, sound and save. The log
// differs only where it names the run's folders and the host's addresses.
TEST_F(DemoGame, RunOneTwiceLeavesTheSameRoadSoundAndSave)
{
    EXPECT_EQ(sAgain.status, 0) << sAgain.out;
    ASSERT_FALSE(sFirst.road.empty());
    EXPECT_EQ(sAgain.road.size(), sFirst.road.size());
    for (size_t i = 0; i < std::min(sAgain.road.size(), sFirst.road.size()); ++i) {
        EXPECT_EQ(sAgain.road[i].frame, sFirst.road[i].frame) << sFirst.road[i].what;
        EXPECT_EQ(sAgain.road[i].what, sFirst.road[i].what);
    }
    EXPECT_EQ(SaveFolderChangeFrames(sAgain.errors), SaveFolderChangeFrames(sFirst.errors));
    EXPECT_EQ(LinesWith(sAgain.errors, "Error").size(), LinesWith(sFirst.errors, "Error").size());
    EXPECT_EQ(LinesWith(sAgain.out, "game flow reached"), LinesWith(sFirst.out, "game flow reached"));
    EXPECT_TRUE(sAgain.wavBytes == sFirst.wavBytes);
    EXPECT_FALSE(sFirst.saveAfter.empty());
    EXPECT_TRUE(sAgain.saveAfter == sFirst.saveAfter) << "the two runs left different saves";
}

// The sound of run 1: the engines heard through the race, and the race's
// music from the end of its intro (some 2 s into the racing state) until the
// player is home (the finish checkpoint comes some 7 s after that).
TEST_F(DemoGame, TheEnginesAndTheRacesMusicAreHeardThroughTheRace)
{
    const WavFile wav = ReadWavBytes(sFirst.wavBytes);
    ASSERT_TRUE(wav.ok) << wav.error;
    const long frames = sPlan.lastFrame[1] + 1;
    const long racing = FrameOf(sFirst.road, "game flow GAMEFLOW_STATE_RACING");
    ASSERT_GT(racing, 0);
    // The race's sound, until its track unloads for the front end again.
    const long unloading = FrameOf(sFirst.road, "game flow GAMEFLOW_STATE_UNLOADING_TRACK");
    ASSERT_GT(unloading, racing);
    long finish = 0;
    for (const Checkpoint& c : sPlan.checkpoints)
        if (c.run == 1 && c.name == "finish") finish = c.frame;
    ASSERT_GT(finish, racing + kIntroFrames + kHomeBeforeFinishFrames);
    // The player is home just after this frame; the cars stand at idle from
    // then on, through the wait for the last racer and the results.
    const long home = finish - kHomeBeforeFinishFrames;
    ASSERT_GT(unloading, home);
    const std::vector<float> race = Sound(wav, frames, racing, home);
    const std::vector<double> engine = Levels(EngineBand(race), 0, race.size(), kHalfSecond);
    ASSERT_GT(engine.size(), 10u);
    for (size_t i = 0; i < engine.size(); ++i)
        EXPECT_GT(engine[i], kEngineFloorDb) << "the engines silent in half second " << i;
    const std::vector<float> standing = Sound(wav, frames, home, unloading);
    const std::vector<double> idle = Levels(EngineBand(standing), 0, standing.size(), kHalfSecond);
    ASSERT_GT(idle.size(), 4u);
    for (size_t i = 0; i < idle.size(); ++i)
        EXPECT_GT(idle[i], kIdleEngineFloorDb) << "the engines silent after the finish, half second " << i;

    const std::vector<float> raced = Sound(wav, frames, racing + kIntroFrames, finish - kHomeBeforeFinishFrames);
    const std::vector<double> music = Levels(MusicBand(raced), 0, raced.size(), kHalfSecond);
    ASSERT_GT(music.size(), 10u);
    for (size_t i = 0; i < music.size(); ++i)
        EXPECT_GT(music[i], kRaceMusicFloorDb) << "the race's music silent in half second " << i;
    // Before the race, the front end's screens: the file covers them.
    EXPECT_GT(double(wav.Frames()), double(frames) * kFrameSamples);
}

// The police's radio heard: while the police chase the player, a cop car
// that has been on the player's screen a while asks for a line, which
// plays the first male voice's 300 Hz tone for 0.2 s. In some tenth of a
// second of the chases the narrow band about it rises 30 dB or more over
// the tenth two before (measured: 40 dB as the line starts, in the second
// chase; at most 20 elsewhere in the chases, as the engines' harmonics
// sweep through the band, and with the cop car's speaker given no volume).
TEST_F(DemoGame, ThePolicesRadioLineIsHeardInAChase)
{
    const WavFile wav = ReadWavBytes(sFirst.wavBytes);
    ASSERT_TRUE(wav.ok) << wav.error;
    const long frames = sPlan.lastFrame[1] + 1;
    constexpr size_t kTenth = 3200;
    double most = -100.0;
    int chases = 0;
    for (size_t i = 0; i < sFirst.road.size(); ++i) {
        if (sFirst.road[i].what != "the police chase a player") continue;
        size_t end = i + 1;
        while (end < sFirst.road.size() && sFirst.road[end].what != "no police chase a player") ++end;
        ASSERT_LT(end, sFirst.road.size()) << "a chase from frame " << sFirst.road[i].frame << " never ends";
        ++chases;
        const std::vector<float> chase = Sound(wav, frames, sFirst.road[i].frame, sFirst.road[end].frame);
        const std::vector<double> tenths = Levels(BandPass(chase, 300.0, 0.1, 3), 0, chase.size(), kTenth);
        for (size_t t = 2; t < tenths.size(); ++t) most = std::max(most, tenths[t] - tenths[t - 2]);
    }
    ASSERT_GT(chases, 0) << "no police chase in run 1";
    EXPECT_GT(most, 30.0) << "the 300 Hz band's steepest rise in the chases";
}

// Both runs' whole sound, the menus, the race and its results, with no
// sample at full scale (measured: run 1's loudest at 0.88 of it).
TEST_F(DemoGame, NeitherRunsSoundClips)
{
    for (const DemoRun* run : {&sFirst, &sSecond}) {
        const WavFile wav = ReadWavBytes(run->wavBytes);
        ASSERT_TRUE(wav.ok) << wav.error;
        EXPECT_EQ(wav.ClippedSamples(), 0u) << "run " << (run == &sFirst ? 1 : 2);
    }
}

// The menus' music over the last half second of each run, on the career screen:
// after the race in run 1, from the save in run 2. Both come once the
// loading screen, which holds the music, has gone.
TEST_F(DemoGame, TheMenusMusicIsHeardOnTheCareerScreenAtTheEndOfBothRuns)
{
    for (const DemoRun* run : {&sFirst, &sSecond}) {
        const int number = run == &sFirst ? 1 : 2;
        const WavFile wav = ReadWavBytes(run->wavBytes);
        ASSERT_TRUE(wav.ok) << wav.error;
        const long frames = sPlan.lastFrame[number] + 1;
        const long career = LastFrameOf(run->road, "screen screens/CareerMode/CareerMode");
        ASSERT_GT(career, 0) << "run " << number;
        ASSERT_LT(career, frames - 30) << "run " << number;
        const std::vector<float> end = Sound(wav, frames, frames - 30, frames);
        const std::vector<double> music = Levels(MusicBand(end), 0, end.size(), kHalfSecond / 2);
        ASSERT_EQ(music.size(), 2u) << "run " << number;
        for (double level : music) EXPECT_GT(level, kMenuMusicFloorDb) << "run " << number;
    }
}

// Run 1 leaves the game's entries, each whole and signed; run 2 loads them
// without a question and writes nothing.
TEST_F(DemoGame, TheSaveHoldsTheEntriesSignedAndRunTwoLoadsThem)
{
    std::set<std::string> names;
    for (const auto& [name, bytes] : SaveEntries(sSaveAfterFirst)) names.insert(name);
    EXPECT_EQ(names, kSaveEntryNames);
    EXPECT_EQ(TemporarySaveFiles(sSaveAfterFirst), "");
    for (const auto& [name, bytes] : SaveEntries(sSaveAfterFirst))
        if (name != "banner.bin") {
            EXPECT_EQ(EntryFault(bytes), "") << name;
        }
    EXPECT_EQ(LinesWith(sSecond.errors, "Save entry"), std::vector<std::string>{});
    EXPECT_EQ(FrameOf(sSecond.road, "pushes package FeDialog.fng"), -1) << "run 2 asked about its save";
    EXPECT_EQ(SaveFolderChangeFrames(sSecond.errors), std::vector<long>{});
    EXPECT_TRUE(sSecond.saveAfter == sSaveAfterFirst) << "run 2 wrote the save";
}

// A byte flipped in the profiles between the runs: run 2 says so once, puts
// the question (the script answers it: continue without saving) and leaves
// the damaged entry where it is, untouched.
TEST_F(DemoGame, AFlippedByteBetweenTheRunsGivesTheDamagedSaveFlow)
{
    EXPECT_EQ(sDamaged.status, 0) << sDamaged.out;
    EXPECT_EQ(LinesWith(sDamaged.errors, "Save entry"),
              std::vector<std::string>{"Save entry GBP_ZYLP refused: its signature does not match its data"});
    const long dialog = FrameOf(sDamaged.road, "pushes package FeDialog.fng");
    EXPECT_GT(dialog, 0) << "no question put";
    EXPECT_LT(dialog, FrameOf(sDamaged.road, "screen screens/example/introtest")) << "the menu came before the question";
    EXPECT_EQ(SaveFolderChangeFrames(sDamaged.errors), std::vector<long>{});
    EXPECT_TRUE(sDamaged.saveAfter == sDamagedSave) << "the damaged save was changed";
}

// Killed while it writes the save, run 1 leaves each entry whole or empty;
// run 2 then loads the whole save without a question, or on anything less
// puts the question before it loads or writes anything.
TEST_F(DemoGame, RunOneKilledDuringTheSaveLeavesNothingRunTwoTrustsAndCannotRead)
{
    const std::map<std::string, std::string> whole = SaveEntries(sCreated.saveAfter);
    ASSERT_EQ(whole.size(), kSaveEntryNames.size());
    int fresh = 0, loaded = 0, asked = 0;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("killed at " + std::to_string(kKillAtFiles[k]) + " files");
        EXPECT_EQ(sKilled[k].status, -1) << "left by itself: " << sKilled[k].out;
        const std::map<std::string, std::string> left = SaveEntries(sKilledSaves[k]);
        bool complete = true;
        for (const auto& [name, bytes] : whole)
            if (name != "banner.bin") complete &= left.count(name) == 1 && left.at(name) == bytes;
        for (const auto& [name, bytes] : left) {
            ASSERT_EQ(whole.count(name), 1u) << name << " is no entry of the save";
            EXPECT_TRUE(bytes.empty() || bytes == whole.at(name)) << name << " is neither whole nor empty";
        }
        const DemoRun& boot = sKilledBoots[k];
        EXPECT_EQ(boot.status, 0) << boot.out;
        EXPECT_EQ(LinesWith(boot.errors, "Assertion"), std::vector<std::string>{});
        EXPECT_EQ(TemporarySaveFiles(boot.saveAfter), "") << "run 2 left them";
        const long dialog = FrameOf(boot.road, "pushes package FeDialog.fng");
        const std::vector<long> changes = SaveFolderChangeFrames(boot.errors);
        if (complete) {
            ++loaded;
            EXPECT_EQ(dialog, -1) << "a question on the whole save";
            EXPECT_EQ(LinesWith(boot.errors, "Save entry"), std::vector<std::string>{});
            // The boot's save holds the profile before it had a name: Career asks for one.
            EXPECT_NE(FrameOf(boot.road, "screen screens/Profile/NewProfile"), -1);
        } else {
            ++(left.empty() ? fresh : asked);
            EXPECT_GT(dialog, 0) << "a part of the save was taken as it is";
            EXPECT_LT(dialog, FrameOf(boot.road, "screen screens/example/introtest"));
            for (long frame : changes) EXPECT_GE(frame, kFirstAnswerFrame) << "the folder changed before the answer";
        }
    }
    std::printf("[ outcome   ] run 2 after the kills: %d without a save, %d on the whole save, %d asked\n", fresh,
                loaded, asked);
    EXPECT_GT(fresh + asked, 0);
}

}  // namespace demo_game
