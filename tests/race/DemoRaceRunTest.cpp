// The demo race run whole by the game program on the virtual clock, drawing
// nothing (--no-draw): with the demo input, and with a driver who never
// presses the throttle (on a copy of the disc whose race has half the time
// limit, which the AI racers still beat). Each leaves with the race's result,
// and the first, with the game's debug output on, reports no overflow of the
// renderer (what overflows is filled before anything is drawn). A second
// run with the demo input, side by side with the first, mixes the same sound
// to the sample, the demo track's music with it.
// The race's first frames (the loads, the countdown, the start and the race
// under way) are run once headless, drawing what the game reads back of its
// pictures as a drawn run does, and once drawing nothing: the two stop in
// the same state to the bit, as nothing the game reads back of its pictures
// feeds the race. (DemoRaceDump draws the whole race once, every frame, and
// compares its result with the race drawn not at all.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/DemoDisc.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace {

// The time limit of the race that the driver without throttle runs, in seconds.
constexpr const char* kShortLimit = "45.0";
// The frames of the race's beginning run headless and drawing nothing: about five seconds into the racing.
constexpr int kBeginningFrames = 500;

struct RaceRun : ZylRun {
    std::string result;  // from the "race:" line through the digest
};

struct Racer {
    int ranking = 0;
    std::string name, kind, finish;
    double time = 0, top = 0;  // s, m/s
};

// The racer lines of a result, in the order printed.
std::vector<Racer> RacersOf(const std::string& result)
{
    std::vector<Racer> racers;
    std::istringstream lines(result);
    std::string line;
    while (std::getline(lines, line)) {
        Racer r;
        char name[64], kind[16], finish[32];
        double distance = 0;
        if (std::sscanf(line.c_str(), "%d. %63s %15s %31s %lf s %lf %lf", &r.ranking, name, kind, finish, &r.time,
                        &r.top, &distance) != 7)
            continue;
        r.name = name, r.kind = kind, r.finish = finish;
        racers.push_back(r);
    }
    return racers;
}

class DemoRaceRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("demo_race_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string()));
        ASSERT_TRUE(BuildShortRaceDisc());
        const std::string input = std::string(ZYL_DEMO_DATA_DIR) + "/input/";
        // The runs share nothing: they run side by side. The first, third and
        // fifth race to the end; the second and fourth run the beginning.
        const char* inputs[kRuns] = {"demo-race.txt", "demo-race.txt", "no-throttle.txt", "demo-race.txt",
                                     "demo-race.txt"};
        const char* discs[kRuns] = {"disc", "disc", "short-disc", "disc", "disc"};
        const char* drawing[kRuns] = {"--no-draw", "--headless", "--no-draw", "--no-draw", "--no-draw"};
        const int frames[kRuns] = {20000, kBeginningFrames, 20000, kBeginningFrames, 20000};
        std::vector<std::thread> runs;
        for (int i = 0; i < kRuns; ++i)
            runs.emplace_back([&, i] { sRuns[i] = Race(input + inputs[i], discs[i], drawing[i], frames[i], i); });
        for (std::thread& t : runs) t.join();
    }
    // The demo disc with the race's time limit of 90 s cut to kShortLimit.
    static bool BuildShortRaceDisc()
    {
        // The sources refer to files outside their folder by relative paths:
        // every folder but the race's own stays where it is, linked.
        const fs::path data = sRoot / "short-data";
        fs::create_directories(data);
        for (const fs::directory_entry& e : fs::directory_iterator(ZYL_DEMO_DATA_DIR)) {
            if (e.path().filename() == "gameplay") fs::copy(e.path(), data / "gameplay", fs::copy_options::recursive);
            else fs::create_symlink(e.path(), data / e.path().filename());
        }
        const fs::path gameplay = data / "gameplay" / "GAMEPLAY.json";
        std::ifstream in(gameplay);
        std::ostringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        const std::string limit = "\"TimeLimit\": 90.0";
        const size_t at = json.find(limit);
        if (at == std::string::npos || json.find(limit, at + 1) != std::string::npos) return false;
        json.replace(at, limit.size(), "\"TimeLimit\": " + std::string(kShortLimit));
        std::ofstream(gameplay) << json;
        return BuildDemoDiscData(data.string(), (sRoot / "short-disc").string());
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    // zyl on the made disc for at most `frames`, drawing as `drawing` says
    // (--headless or --no-draw); the first run reports the game's debug
    // output (--verbose) on standard error, which is kept. The first and the
    // last write their sound (SoundOf).
    static RaceRun Race(const std::string& input, const char* disc, const char* drawing, int frames, int n)
    {
        const bool sound = n == 0 || n == kRuns - 1;
        const std::string arguments = "--disc " + (sRoot / disc).string() + " --out " +
                                      (sRoot / ("out" + std::to_string(n))).string() +
                                      " --skip-fe --virtual-clock --frames " + std::to_string(frames) + " --input " +
                                      input + " " + drawing + (n == 0 ? " --verbose" : "") +
                                      (sound ? " --audio-out " + SoundOf(n).string() : "");
        const fs::path out = sRoot / ("stdout" + std::to_string(n) + ".txt");
        const fs::path errors = n == 0 ? sRoot / "stderr0.txt" : fs::path();
        RaceRun run{RunZyl(arguments, out, errors), {}};
        const size_t from = run.out.find("race: ");
        if (from != std::string::npos) run.result = run.out.substr(from);
        return run;
    }

    static fs::path SoundOf(int n) { return sRoot / ("sound" + std::to_string(n) + ".wav"); }

    static constexpr int kRuns = 5;
    static fs::path sRoot;
    static RaceRun sRuns[kRuns];
};

fs::path DemoRaceRun::sRoot;
RaceRun DemoRaceRun::sRuns[DemoRaceRun::kRuns];

TEST_F(DemoRaceRun, EveryRunEndsWithTheRaceResult)
{
    for (const RaceRun& run : {sRuns[0], sRuns[2]}) {
        EXPECT_EQ(run.status, 0) << run.out;
        const std::vector<Racer> racers = RacersOf(run.result);
        // The player and three AI racers, each with a finish reason.
        ASSERT_EQ(racers.size(), 4u) << run.out;
        std::vector<int> rankings;
        for (const Racer& r : racers) {
            rankings.push_back(r.ranking);
            EXPECT_NE(r.finish, "Unknown") << run.result;
            EXPECT_TRUE(r.kind == "human" || r.kind == "AI") << run.result;
        }
        EXPECT_EQ(std::count_if(racers.begin(), racers.end(), [](const Racer& r) { return r.kind == "human"; }), 1);
        std::sort(rankings.begin(), rankings.end());
        EXPECT_EQ(rankings, (std::vector<int>{1, 2, 3, 4})) << run.result;
        // Printed in finishing order; those over the line in order of their times.
        double last = 0;
        for (size_t i = 0; i < racers.size(); ++i) {
            EXPECT_EQ(racers[i].ranking, static_cast<int>(i) + 1) << run.result;
            if (racers[i].finish != "CrossedFinish") continue;
            EXPECT_GT(racers[i].time, 0.0) << run.result;
            EXPECT_GE(racers[i].time, last) << run.result;
            last = racers[i].time;
        }
        unsigned int digest = 0;
        EXPECT_EQ(std::sscanf(run.result.substr(run.result.find("digest ")).c_str(), "digest %8x", &digest), 1);
    }
}

// The renderer runs within its capacities all race long: the game reports no
// layer, layer-memory, display-list or graphics FIFO overflow.
TEST_F(DemoRaceRun, TheWholeRaceReportsNoRendererOverflow)
{
    const std::string& errors = sRuns[0].errors;
    ASSERT_NE(errors.find("Free User Memory"), std::string::npos) << "no debug output:\n" << errors;
    for (const char* report : {"Rendering::Layer (type", "Rendering::LayerMemory overflow", "PacketDisplayList needs more memory",
                               "GX Fifo Overflow"})
        EXPECT_EQ(errors.find(report), std::string::npos) << report << "\n" << errors;
}

TEST_F(DemoRaceRun, DrawingNothingOrWhatTheGameReadsBackTheSameInputStopsInTheSameState)
{
    for (const RaceRun& run : {sRuns[1], sRuns[3]}) {
        EXPECT_EQ(run.status, 3) << run.out;  // the race goes on past the frames
        EXPECT_NE(run.out.find("zyl: race clock running"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("zyl: player car at "), std::string::npos) << run.out;
    }
    EXPECT_EQ(StateLines(sRuns[1].out), StateLines(sRuns[3].out));
}

TEST_F(DemoRaceRun, TheDemoInputBringsEveryoneHome)
{
    ASSERT_NE(sRuns[0].result, "") << sRuns[0].out;
    // The demo input brings the player home too: every racer crossed the
    // finish, so the race ended before its time limit.
    for (const Racer& r : RacersOf(sRuns[0].result)) {
        EXPECT_EQ(r.finish, "CrossedFinish") << sRuns[0].result;
        EXPECT_LT(r.time, 60.0) << sRuns[0].result;
        // The throttle, held from the first frame, still drives the car after
        // GO: it goes on up through the gears (first ends near 17 m/s).
        if (r.kind == "human") {
            EXPECT_GT(r.top, 30.0) << sRuns[0].result;
        }
    }
    // A driver who never moves ends elsewhere.
    EXPECT_NE(sRuns[0].result, sRuns[2].result);
}

// The sound does not hang on how the host schedules the threads that read
// the disc (the music's stream among them): two runs of the whole race mix
// the same samples.
TEST_F(DemoRaceRun, TwoRunsOfTheWholeRaceMixTheSameSound)
{
    const RaceRun& again = sRuns[kRuns - 1];
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.result, sRuns[0].result);
    auto read = [](const fs::path& path) {
        std::ifstream f(path, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const std::string first = read(SoundOf(0)), second = read(SoundOf(kRuns - 1));
    // The header, then over 40 s of the run in frames of 96 stereo samples.
    ASSERT_GT(first.size(), 44u + 40u * 32000u * 4u);
    ASSERT_EQ(first.size(), second.size());
    const auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(a == first.end()) << "the sound parts at audio frame " << (a - first.begin() - 44) / 384;
}

TEST_F(DemoRaceRun, WithoutThrottleTheTimeLimitEndsTheRaceAndThePlayerDoesNotFinish)
{
    for (const Racer& r : RacersOf(sRuns[2].result))
        EXPECT_EQ(r.finish, r.kind == "human" ? "DidNotFinish" : "CrossedFinish") << sRuns[2].result;
    // The race ends on the first frame past its limit.
    EXPECT_NE(sRuns[2].result.find(" DidNotFinish " + std::string(kShortLimit)), std::string::npos) << sRuns[2].result;
}

}  // namespace
