// The game program as a user runs it, in a process of its own: how it leaves,
// what it prints on standard output and standard error, and its refusals.
#include <algorithm>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "lib/DemoDisc.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "lib/BundleWriter.h"
#include "platform/startup/StrapArt.h"
#include "lib/VaultWriter.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct ZylRun {
    int status = -1;  // exit status, or -1 when the program did not exit
    std::string out, err;
};

std::string ReadFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class ZylProgram : public ::testing::Test {
protected:
    // One demo disc for the suite, made by the writers.
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("zyl_program_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        const fs::path disc = sRoot / "disc";
        ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, disc.string()));
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    // Runs build/zyl (through build/run32) with `args` after "--disc DISC";
    // standard output and standard error go to files, as when redirected.
    static ZylRun Zyl(std::vector<std::string> args) { return Finish(StartZyl(std::move(args))); }
    // Runs build/PROGRAM (through build/run32) with `front` then `args`.
    static ZylRun Run(const char* program, std::vector<std::string> args, const std::vector<std::string>& front = {})
    {
        return Finish(Start(program, std::move(args), front));
    }

    // A run under way: most of a run's time is start-up waiting on the clock,
    // so runs that share nothing may overlap.
    struct Started {
        pid_t pid = 0;
        fs::path out, err;
    };
    // Runs that look at no picture run headless; those that check only the game
// draw nothing at all (--no-draw).
    static Started StartZyl(std::vector<std::string> args)
    {
        std::vector<std::string> front = {"--disc", (sRoot / "disc").string()};
        const bool picture = std::any_of(args.begin(), args.end(), [](const std::string& a) {
            return a == "--window" || a == "--screenshot" || a == "--frame-dump";
        });
        if (!picture) front.push_back("--headless");
        return Start("zyl", std::move(args), front);
    }
    static Started Start(const char* program, std::vector<std::string> args, const std::vector<std::string>& front)
    {
        // This test program is build/tests/test_boot.
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        if (!fs::exists(build / program)) ADD_FAILURE() << "build " << program << " first (make test builds it)";
        args.insert(args.begin(), front.begin(), front.end());
        args.insert(args.begin(), {(build / "run32").string(), (build / program).string()});
        static int sRuns = 0;
        const std::string n = std::to_string(sRuns++);
        Started run{0, sRoot / ("stdout" + n + ".txt"), sRoot / ("stderr" + n + ".txt")};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&run.pid, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(spawned, 0) << argv[0];
        if (spawned != 0) run.pid = 0;
        return run;
    }
    static ZylRun Finish(const Started& started)
    {
        ZylRun run;
        int wstatus = 0;
        if (started.pid != 0 && waitpid(started.pid, &wstatus, 0) == started.pid && WIFEXITED(wstatus))
            run.status = WEXITSTATUS(wstatus);
        run.out = ReadFile(started.out);
        run.err = ReadFile(started.err);
        return run;
    }

    static fs::path sRoot;
};
fs::path ZylProgram::sRoot;

// The first line of `out` that starts with `start`, or "".
std::string Line(const std::string& out, const std::string& start)
{
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(start, 0) == 0) return line;
    return "";
}

// The three summary lines a run ends with.
void ExpectSummaryOnly(const std::string& out, long frames)
{
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    ASSERT_EQ(all.size(), 3u) << out;
    EXPECT_EQ(all[0].rfind("zyl: ran " + std::to_string(frames) + " frames on the disc", 0), 0u) << out;
    EXPECT_EQ(all[1].rfind("zyl: game flow reached GAMEFLOW_STATE_", 0), 0u) << out;
    EXPECT_EQ(all[2].rfind("zyl: frame time mean ", 0), 0u) << out;
}

TEST_F(ZylProgram, EveryShortRunLeavesWithItsSummaryAndNothingElse)
{
    // Files are still loading over the first frames; leaving then is orderly too.
    std::vector<std::pair<long, Started>> runs;
    for (long frames = 0; frames <= 10; frames += frames < 8 ? 1 : 2)
        runs.emplace_back(frames, StartZyl({"--frames", std::to_string(frames), "--virtual-clock"}));
    for (const auto& [frames, started] : runs) {
        SCOPED_TRACE(frames);
        const ZylRun run = Finish(started);
        EXPECT_EQ(run.status, 0) << run.err;
        ExpectSummaryOnly(run.out, frames);
        EXPECT_EQ(run.err, "");
    }
}

// The total frame time a run printed (frames times the mean), in ms.
double TotalMs(const ZylRun& run, long frames)
{
    double mean = 0.0, worst = 0.0;
    EXPECT_EQ(std::sscanf(Line(run.out, "zyl: frame time mean ").c_str(), "zyl: frame time mean %lf ms, worst %lf ms",
                          &mean, &worst), 2) << run.out;
    return mean * frames;
}

// In real time a frame waits for the display's retrace, 60 a second: past
// start-up the frames never run ahead of that pace, and the loads of start-up
// arrive in the frames they did (the front end is up by frame 60). The pace is
// taken from two runs, 60 and 180 frames, so start-up's long frames drop out.
// How far a frame falls behind is the machine's speed, not the game's pacing:
// a machine busy elsewhere holds frames back past a retrace, never made up,
// so only running ahead fails. One run's start-up stretched more than the
// other's can still tip the pace below the mark: that is measured again, up
// to four times in all. A game that waited for no retrace would be ahead in
// every run.
TEST_F(ZylProgram, ARealTimeRunKeepsThePaceOfTheRetraces)
{
#if defined(__SANITIZE_ADDRESS__)
    // Instrumented, and sharing the cores with other instrumented programs,
    // a frame does not keep real time: the pace would measure the machine.
    GTEST_SKIP() << "frame pacing under the address sanitizer";
#elif defined(ZYL_EMULATED)
    // Emulated, start-up takes seconds more or less with the machine's load,
    // more than the two runs' difference can absorb, in either direction.
    GTEST_SKIP() << "frame pacing under emulation";
#endif
    constexpr double kRetraceMs = 1000.0 / 60.0;
    double pace = 0.0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Start-up waits out the warning screen, 21 s: the two runs overlap.
        const Started first = StartZyl({"--frames", "60"});
        const ZylRun longer = Zyl({"--frames", "180"});
        const ZylRun shorter = Finish(first);
        ASSERT_EQ(shorter.status, 0) << shorter.err;
        ASSERT_EQ(longer.status, 0) << longer.err;
        for (const ZylRun* run : {&shorter, &longer})
            EXPECT_EQ(Line(run->out, "zyl: game flow reached "), "zyl: game flow reached GAMEFLOW_STATE_IN_FRONTEND");
        pace = (TotalMs(longer, 180) - TotalMs(shorter, 60)) / 120.0;
        if (pace > kRetraceMs - 0.5) break;
    }
    EXPECT_GT(pace, kRetraceMs - 0.5);
}

TEST_F(ZylProgram, VerboseBringsTheGamesReportsBack)
{
    const ZylRun run = Zyl({"--frames", "10", "--verbose", "--virtual-clock"});
    EXPECT_EQ(run.status, 0);
    ExpectSummaryOnly(run.out, 10);
    // The memory manager's banner, reported before the options were read, and start-up's reports.
    EXPECT_NE(run.err.find(" OS Physical Size : "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("===Mosk has problem initializing.===\n"), std::string::npos) << run.err;
}

TEST_F(ZylProgram, HelpPrintsTheUsageAlone)
{
    const ZylRun run = Zyl({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: zyl ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--input FILE"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST_F(ZylProgram, AnUnreadableInputScriptIsRefusedWithStatus2)
{
    const std::string missing = (sRoot / "missing.txt").string();
    ZylRun run = Zyl({"--input", missing, "--frames", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zyl: input script refused: " + missing + ": cannot open\n");

    const std::string bad = (sRoot / "bad.txt").string();
    std::ofstream(bad) << "0 pad0\n1 pad0 buttons=A\n2 wheel0\n";
    run = Zyl({"--input", bad, "--frames", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zyl: input script refused: " + bad + ":3: unknown device (remote0-3, pad0-3, kbd0-3)\n");
}

// Files named on the command line that are no game disc, no replay log or no
// input script are refused at once with the data-error status, naming them.
TEST_F(ZylProgram, FilesThatAreNotWhatTheyShouldBeAreRefusedAtOnce)
{
    const fs::path empty = sRoot / "empty", fifo = sRoot / "fifo", damaged = sRoot / "damaged";
    fs::create_directories(empty);
    fs::create_directories(damaged);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(damaged / "ReplayJoylog.jlg", std::ios::binary) << std::string("\x13\x07garbage\xff\x01", 11);
    const fs::path fifoLog = sRoot / "fifolog";
    fs::create_directories(fifoLog);
    ASSERT_EQ(mkfifo((fifoLog / "ReplayJoylog.jlg").c_str(), 0600), 0);
    const std::string disc = (sRoot / "disc").string();
    struct Case {
        std::vector<std::string> args;
        std::string err;  // the start of standard error
    } cases[] = {
        {{"--disc", empty.string()}, "zyl: the folder '" + empty.string() + "' is not a game disc: GLOBAL\\ATTRIBUTES.BIN is missing\n"},
        {{"--disc", "/"}, "zyl: the folder '/' is not a game disc: GLOBAL\\ATTRIBUTES.BIN is missing\n"},
        {{"--disc", fifo.string()}, "zyl: cannot read the disc folder '" + fifo.string() + "'"},
        {{"--disc", disc, "--input", fifo.string()}, "zyl: input script refused: " + fifo.string() + ": not a regular file\n"},
        {{"--disc", disc, "--input", "/dev/zero"}, "zyl: input script refused: /dev/zero: not a regular file\n"},
        {{"--disc", disc, "--out", fifoLog.string(), "--replay-joylog"}, "zyl: no replay log ReplayJoylog.jlg in " + fifoLog.string() + "\n"},
        {{"--disc", disc, "--out", damaged.string(), "--replay-joylog"},
         "zyl: data error in " + damaged.string() + "/ReplayJoylog.jlg: no build name at its start"},
    };
    for (Case& c : cases) {
        c.args.insert(c.args.end(), {"--frames", "30"});
        const ZylRun run = Run("zyl", c.args);
        EXPECT_EQ(run.status, 2) << c.args[1] << "\n" << run.err;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << c.args[1] << "\n" << run.err;
        EXPECT_EQ(run.err.find("Assertion"), std::string::npos) << run.err;
    }
}

// An output asked for that cannot be written (its folder is a file) is
// reported with its path and a non-zero status, and nothing claims it.
TEST_F(ZylProgram, OutputsThatCannotBeWrittenAreReported)
{
    const fs::path file = sRoot / "plain-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--out", (file / "out").string(), "--capture-joylog"},
         "zyl: cannot write the replay log " + (file / "out").string() + "/CaptureJoylog.jlg\n"},
        {{"--screenshot", (file / "shot.png").string()}, "zyl: cannot write the screenshot " + (file / "shot.png").string() + "\n"},
        {{"--frame-dump", (file / "frames").string()}, "zyl: cannot write the frame dump in " + (file / "frames").string()},
    };
    for (Case& c : cases) {
        c.args.insert(c.args.end(), {"--frames", "2", "--virtual-clock"});
        const ZylRun run = Zyl(c.args);
        EXPECT_EQ(run.status, 1) << c.args[0] << "\n" << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args[0] << "\n" << run.err;
        EXPECT_EQ(run.out.find("captured"), std::string::npos) << run.out;
    }
}

// The replay-log options: a replay needs its log, a capture is saved as the
// next replay, and the two modes exclude each other.
TEST_F(ZylProgram, TheReplayLogOptionsCaptureAndReplay)
{
    const std::string out = (sRoot / "joylog").string();
    ZylRun run = Zyl({"--out", out, "--replay-joylog", "--frames", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zyl: no replay log ReplayJoylog.jlg in " + out + "\n");

    run = Zyl({"--out", out, "--capture-joylog", "--frames", "90"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("zyl: replay log captured in " + out + "/CaptureJoylog.jlg\n"), std::string::npos) << run.out;
    EXPECT_GT(fs::file_size(fs::path(out) / "ReplayJoylog.jlg"), 0u);
    EXPECT_EQ(ReadFile(fs::path(out) / "ReplayJoylog.jlg"), ReadFile(fs::path(out) / "CaptureJoylog.jlg"));

    run = Zyl({"--capture-joylog", "--replay-joylog"});
    EXPECT_EQ(run.status, 2);
}

// A run that draws nothing, replayed, follows its capture to the end: the same loop
// counters and checksums in every frame, whatever the disc's timing, through
// the start-up warning screen, the blocking loads and the front end.
TEST_F(ZylProgram, AReplayFollowsItsCapture)
{
    for (const bool skipFE : {false, true}) {
        SCOPED_TRACE(skipFE ? "direct race" : "front end");
        const std::string out = (sRoot / (skipFE ? "replay-race" : "replay-fe")).string();
        std::vector<std::string> args = {"--out", out, "--frames", "240", "--capture-joylog", "--no-draw"};
        if (skipFE) args.push_back("--skip-fe");
        // The direct race has not ended in so few frames.
        const int status = skipFE ? 3 : 0;
        ZylRun run = Zyl(args);
        ASSERT_EQ(run.status, status) << run.err;
        args[4] = "--replay-joylog";
        run = Zyl(args);
        ASSERT_EQ(run.status, status) << run.err;
        EXPECT_NE(run.out.find("zyl: the replay followed the log to its end\n"), std::string::npos) << run.out;
    }
}

// Two runs of the direct race on the fixed clock, a capture and its replay
// (which gives the files the same frames to arrive in): the car ends where it
// ended before, to the bit. The frames leave the loads room on a busy machine
// and take the race past its start; nothing looks at the pictures.
TEST_F(ZylProgram, TwoRunsOfTheDirectRaceLeaveTheCarInTheSamePlace)
{
    const std::string out = (sRoot / "replay-car").string();
    std::vector<std::string> args = {"--out", out, "--frames", "600", "--capture-joylog", "--skip-fe", "--no-draw"};
    ZylRun run = Zyl(args);
    ASSERT_EQ(run.status, 3) << run.err;  // nobody drives the player's car: the race runs on
    const std::string car = Line(run.out, "zyl: player car at ");
    ASSERT_NE(car, "") << run.out;
    args[4] = "--replay-joylog";
    run = Zyl(args);
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.out.find("zyl: the replay followed the log to its end\n"), std::string::npos) << run.out;
    EXPECT_EQ(Line(run.out, "zyl: player car at "), car);
}

// The sound of the demo race's first 900 frames on the virtual clock (the
// loads, the start and the race under way), into a WAV file: a valid file of
// 16-bit stereo at 32,000 Hz holding exactly the 96-sample frames its game
// time covers, the same in two runs. A file that cannot be made is refused.
TEST_F(ZylProgram, TheDirectRaceSoundIsTheSameWavFileTwice)
{
    const std::string script = std::string(ZYL_DEMO_DATA_DIR) + "/input/demo-race.txt";
    std::vector<Started> started;
    for (int i = 0; i < 2; ++i)
        started.push_back(StartZyl({"--skip-fe", "--virtual-clock", "--no-draw", "--frames", "900", "--input", script,
                                    "--audio-out", (sRoot / ("race" + std::to_string(i) + ".wav")).string()}));
    std::string first;
    for (int i = 0; i < 2; ++i) {
        const ZylRun run = Finish(started[i]);
        ASSERT_EQ(run.status, 3) << run.err;  // the race goes on past the frames
        EXPECT_NE(run.out.find("zyl: race did not end\n"), std::string::npos) << run.out;
        const fs::path wav = sRoot / ("race" + std::to_string(i) + ".wav");
        unsigned long long frames = 0;
        double seconds = 0.0;
        char name[512] = {};
        const size_t at = run.out.find(" frames of sound written to ");
        ASSERT_NE(at, std::string::npos) << run.out;
        const std::string line = run.out.substr(run.out.rfind("zyl: ", at));
        ASSERT_EQ(std::sscanf(line.c_str(), "zyl: %llu frames of sound written to %511[^,], %lf s of game time", &frames,
                              name, &seconds), 3)
            << run.out;
        EXPECT_EQ(wav.string(), name);
        // The frames whose time came by the last retrace: 1000 / 3 a second.
        EXPECT_LE(frames, seconds * 1000.0 / 3.0 + 1e-3);
        EXPECT_GT(frames + 1, seconds * 1000.0 / 3.0 - 1e-3);
        EXPECT_GT(frames, 1000u);
        const std::string data = ReadFile(wav);
        ASSERT_EQ(data.size(), 44 + frames * 384);
        EXPECT_EQ(data.substr(0, 4), "RIFF");
        EXPECT_EQ(data.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(data.substr(36, 4), "data");
        auto word = [&](size_t p) {
            return u32(u8(data[p])) | u32(u8(data[p + 1])) << 8 | u32(u8(data[p + 2])) << 16 | u32(u8(data[p + 3])) << 24;
        };
        EXPECT_EQ(word(4), data.size() - 8);
        EXPECT_EQ(word(24), 32000u);
        EXPECT_EQ(word(40), frames * 384);
        if (i == 0) first = data;
        else EXPECT_TRUE(data == first) << "the two runs mixed differently";
    }
    const fs::path file = sRoot / "plain-file-for-sound";
    std::ofstream(file) << "not a folder";
    const ZylRun refused = Zyl({"--frames", "2", "--virtual-clock", "--audio-out", (file / "x.wav").string()});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("cannot write the audio file " + (file / "x.wav").string()), std::string::npos) << refused.err;
}

// `make run` with --skip-fe: mkdisc's disc, then 300 frames of zyl on the virtual clock, which
// end racing with the car at rest on the ground, the race not over. Nothing
// looks at the pictures: nothing is drawn.
TEST_F(ZylProgram, TheDirectRaceOnTheMadeDiscEndsRacingWithTheCarAtRest)
{
    const fs::path made = sRoot / "made";
    const ZylRun mkdisc = Run("mkdisc", {ZYL_DEMO_DATA_DIR, made.string()});
    ASSERT_EQ(mkdisc.status, 0) << mkdisc.err;
    const ZylRun run = Run("zyl", {"--disc", made.string(), "--skip-fe", "--frames", "300", "--virtual-clock", "--no-draw"});
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.out.find("zyl: race did not end\n"), std::string::npos) << run.out;
    EXPECT_EQ(Line(run.out, "zyl: game flow reached "), "zyl: game flow reached GAMEFLOW_STATE_RACING") << run.out;
    EXPECT_EQ(Line(run.out, "zyl: simulation "), "zyl: simulation ACTIVE, race state RACESTATE_READY") << run.out;
    float x = 0, y = 0, z = 0, speed = -1;
    unsigned int contacts = 0;
    char rest[16] = {};
    ASSERT_EQ(std::sscanf(Line(run.out, "zyl: player car at ").c_str(),
                          "zyl: player car at (%f, %f, %f), speed %f m/s, %u contact points, %15s", &x, &y, &z, &speed,
                          &contacts, rest),
              6)
        << run.out;
    // On the start straight, on its springs: the box's half height and the
    // ride height less the springs' static compression above the ground plane.
    EXPECT_NEAR(y, 0.65f + 0.1016f - 0.0490f, 0.02f);
    EXPECT_LT(speed, 0.5f);  // the demo car's sleep velocity
    EXPECT_GT(contacts, 0u);
}

// A PNG file as 8-bit RGB rows; empty when it cannot be read.
std::vector<unsigned char> ReadPng(const fs::path& path, unsigned* width, unsigned* height)
{
    std::vector<unsigned char> rgb;
    GXHostReadPng(path.c_str(), &rgb, width, height);
    return rgb;
}

// Whether a picture shows a page of the warning screen's art in some
// language, at full brightness or fading (the art times one factor).
bool ShowsStrapArt(const std::vector<unsigned char>& rgb, unsigned width)
{
    for (int page = 0; page < 2; ++page)
        for (int language = 0; language < STRAP_ART_LANGUAGE_COUNT; ++language) {
            std::vector<std::pair<double, double>> samples;  // art, picture
            double dot = 0, norm = 0;
            for (unsigned y = 8; y < 480; y += 37)
                for (unsigned x = 8; x < 640; x += 41) {
                    // The display copy's soft vertical filter weighs the rows above and below a quarter each.
                    const double art = (StrapArtPixel(page, language, x, y - 1) + 2.0 * StrapArtPixel(page, language, x, y) +
                                        StrapArtPixel(page, language, x, y + 1)) *
                                       17.0 / 4.0;
                    const double pic = rgb[3 * (y * width + x)];
                    samples.push_back({art, pic});
                    dot += art * pic, norm += art * art;
                }
            const double k = norm > 0 ? dot / norm : 0;
            bool same = k > 0.25;
            for (const auto& [art, pic] : samples) same = same && std::abs(pic - k * art) <= 10;
            if (same) return true;
        }
    return false;
}

// Without a display --window runs without one and says so; --frame-dump numbers
// the frames the display took, the warning screen among them; --screenshot
// writes the last one shown, of the external frame buffer's size.
TEST_F(ZylProgram, FramesGoToNumberedPngFilesAndAWindowNeedsADisplay)
{
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const fs::path dump = sRoot / "frames", shot = sRoot / "shot.png";
    const ZylRun run = Zyl({"--frames", "1", "--window", "--frame-dump", dump.string(), "--screenshot", shot.string(),
                            "--virtual-clock"});
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("running without one"), std::string::npos) << run.err;
    unsigned width = 0, height = 0;
    EXPECT_FALSE(ReadPng(shot, &width, &height).empty());
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    auto name = [](unsigned n) {
        char s[32];
        std::snprintf(s, sizeof s, "frame_%06u.png", n);
        return std::string(s);
    };
    unsigned files = 0;
    bool strap = false;
    while (fs::exists(dump / name(files))) {
        const auto rgb = ReadPng(dump / name(files), &width, &height);
        strap = strap || (!rgb.empty() && ShowsStrapArt(rgb, width));
        ++files;
    }
    EXPECT_GT(files, 1u);
    EXPECT_EQ(files, static_cast<unsigned>(std::distance(fs::directory_iterator(dump), fs::directory_iterator())));
    EXPECT_TRUE(strap) << files << " frames";
}

}  // namespace

namespace {

// A frame of the direct race just after its start: the track streamed in,
// the cars loaded (the race waits for them), the intro played (the countdown
// begins at about frame 187, the cars held on the grid), GO at about frame
// 381 and the chase camera back behind the player. Through the countdown the
// view is the staging shot, low beside the player's car, which hides most of
// the road (measured: the asphalt 5 to 7% of the lower half); it blends back
// into the chase view over the second after GO. The player's car, its launch
// missed, is still rolling off the grid behind the rivals.
constexpr long kChaseFrame = 480;

// The direct race drawn from the chase camera: the sky above the horizon, the
// road and the ground below it, no pixel of an unreadable texture (opaque
// magenta), and among the game's reports none from the graphics. The run
// dumps its last frame too, which draws only the frames before it.
TEST_F(ZylProgram, TheDirectRaceShowsTheTrackUnderItsSky)
{
    const fs::path shot = sRoot / "chase.png";
    const std::string script = std::string(ZYL_DEMO_DATA_DIR) + "/input/demo-race.txt";
    const ZylRun run = Zyl({"--skip-fe", "--virtual-clock", "--input", script, "--frames", std::to_string(kChaseFrame),
                            "--screenshot", shot.string(), "--frame-dump", (sRoot / "chase").string(), "--dump-frames",
                            std::to_string(kChaseFrame - 1), "--verbose"});
    ASSERT_EQ(run.status, 3) << run.err;  // the race did not end
    EXPECT_EQ(Line(run.out, "zyl: game flow reached "), "zyl: game flow reached GAMEFLOW_STATE_RACING") << run.out;
    EXPECT_NE(Line(run.out, "zyl: simulation "), "") << run.out;
    // Past GO: the race clock runs.
    EXPECT_EQ(Line(run.out, "zyl: race clock ").rfind("zyl: race clock running, ", 0), 0u) << run.out;
    EXPECT_EQ(run.err.find("GX: "), std::string::npos) << run.err;
    unsigned width = 0, height = 0;
    const std::vector<unsigned char> rgb = ReadPng(shot, &width, &height);
    ASSERT_EQ(rgb.size(), size_t(640 * 480 * 3));
    struct Counts {
        int sky = 0, road = 0, grey = 0, ground = 0, magenta = 0, car = 0, all = 0;
    };
    // The upper fifth (above the horizon), the lower half (below it), and the whole picture.
    Counts top, below, whole;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const int r = rgb[3 * (y * width + x)], g = rgb[3 * (y * width + x) + 1], b = rgb[3 * (y * width + x) + 2];
            Counts none;
            Counts& band = y < height / 5 ? top : y >= height / 2 ? below : none;
            for (Counts* c : {&band, &whole}) {
                ++c->all;
                c->sky += b > r + 20 && b > g;                                                 // blue to the pale horizon
                c->ground += g > r + 15 && g > b + 15;                                         // the green checker
                c->grey += std::abs(r - g) < 16 && std::abs(g - b) < 16 && r >= 40;            // asphalt and its marks
                c->road += std::abs(r - g) < 12 && std::abs(g - b) < 16 && r > 40 && r < 140;  // the asphalt alone
                c->magenta += r > 240 && g < 16 && b > 240;
                c->car += !(g > r + 15 && g > b + 15) && !(std::abs(r - g) < 16 && std::abs(g - b) < 16 && r >= 40);
            }
        }
    EXPECT_EQ(whole.magenta, 0);
    EXPECT_GT(top.sky, top.all * 9 / 10) << "the sky above";
    // The three rivals, a few lengths ahead, hide part of the road (measured:
    // the road and the ground 82% of the lower half, the asphalt 35%, what is
    // neither 18%; the green of the player's car counts with the ground).
    EXPECT_GT(below.grey + below.ground, below.all * 4 / 10) << "the road and the ground below";
    EXPECT_GT(below.road, below.all / 4) << "the road ahead";
    EXPECT_GT(below.car, below.all / 20) << "the cars ahead";
    EXPECT_GT(below.ground, below.all / 10) << "the ground beside it";
}

}  // namespace
