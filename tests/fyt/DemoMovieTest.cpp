// The demo disc's root movie "main" played the way the front end plays it:
// read from the disc folder through an asset package, handed to the runtime
// by an animation target of the auxiliary core, simulated with the fixed
// 16 ms step and drawn through recording host objects. The pointer presses
// its button; the release sends the host command, traces and changes the
// bound text, which the next frame draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FytAuxFixture.h"
#include "fyt/FytHostCalls.h"
#include "fyt/FytInputTypes.h"
#include "host/dvd/DVD.h"
#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"

namespace {

namespace fs = std::filesystem;
using namespace Qx::fytaux::runtime;
using fytaux_test::AuxLogLines;
using fytaux_test::gAuxDrawLog;
using fytaux_test::gAuxLog;
using Lines = std::vector<std::string>;

// Inside the button, which the movie places at (240, 300), 160 x 48.
constexpr int kOnButtonX = 300, kOnButtonY = 320;
constexpr int kOffButtonX = 20, kOffButtonY = 20;

std::vector<std::string> gDemoMovieReports;
void DemoMovieReportHook(const char* text) { gDemoMovieReports.push_back(text); }

std::vector<uint8_t> DemoMovieFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DemoMovieTest : public FytAuxTest {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("demo_movie_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        sBuilt = BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string());
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }

    Qx::fytaux::runtime::CoreInitParams Params() const override
    {
        Qx::fytaux::runtime::CoreInitParams p;
        p.mbTraceStatementsEnabled = true;  // traces are kept in the movie and reach the game
        return p;
    }
    void SetUp() override
    {
        ASSERT_TRUE(sBuilt) << "the demo disc was not built";
        FytAuxTest::SetUp();
        MountDisc(sRoot / "disc");
        packages.fromDisc = true;
        // The front end's host: its strings have no font of their own.
        demoPolicy.emplace(&policy);
        demoPolicy->mpFontFactory = nullptr;
        demoPolicy->mpSavedInputs = &frames;
        frames.saving = true;  // a screen grab is recorded after each update that ran a movie frame
        core->AddCommand(&pressed);
    }
    void TearDown() override
    {
        // The targets go before the policy they use.
        while (!targets.empty()) Destroy(targets.back());
        demoPolicy.reset();
        FytAuxTest::TearDown();
    }
    static void MountDisc(const fs::path& folder)
    {
        ASSERT_TRUE(DVDHostSetRoot(folder.c_str())) << folder;
        DVDInit();
    }
    fs::path MovieFile(const char* ext) const
    {
        return sRoot / "disc" / "FRONTEND" / "FytScreens" / (std::string("main") + ext);
    }

    // Loads "main" on a new target: two simulated frames put it on _level0.
    AnimationTargetImpl* LoadMain()
    {
        AnimationTargetImpl* target = Target(&*demoPolicy);
        target->LoadRootAnimation("main");
        Simulate(target, 2);
        return target;
    }
    // Simulated frames, each noted "1" when it ran a movie frame, else "0".
    std::string Simulate(AnimationTargetImpl* target, int n)
    {
        std::string ran;
        for (int i = 0; i < n; ++i) {
            const std::size_t before = ScreenGrabs();
            target->SimulateFrame(FytAnimLevel_ALL);
            ran += ScreenGrabs() > before ? '1' : '0';
        }
        return ran;
    }
    std::size_t ScreenGrabs() const
    {
        std::size_t n = 0;
        for (const auto& r : frames.records) n += r.size() == 8 && r[4] == 3;
        return n;
    }
    // One render, as the draw log shows it.
    Lines Render(AnimationTargetImpl* target)
    {
        gAuxDrawLog.clear();
        target->RenderFrame(FytAnimLevel_ALL);
        return gAuxDrawLog;
    }
    static std::string Status(AnimationTargetImpl* target)
    {
        char status[32] = "stale";
        target->CallScriptFunction("getStatus", status, sizeof(status), nullptr, 0);
        return status;
    }

    // The scripted run: the pointer comes over the button, presses it and
    // lets go on it (or, moved off, beside it), one movie frame each, then
    // one frame more; each step's render is kept under a heading.
    Lines ScriptedRun(bool releaseOnButton)
    {
        AnimationTargetImpl* target = LoadMain();
        Lines log;
        const auto step = [&](const std::string& what) {
            cadence += Simulate(target, 2);
            log.push_back("render after " + what);
            for (const std::string& line : Render(target)) log.push_back("  " + line);
        };
        step("loading");
        FytSetDPDPosition(kOnButtonX, kOnButtonY, 0);
        step("pointer over the button");
        FytAddToInputQueue(FytInputType_MouseButton0, FytInputState_Pressed, FytInputController_DPD0);
        step("pressed");
        if (!releaseOnButton) FytSetDPDPosition(kOffButtonX, kOffButtonY, 0);
        FytAddToInputQueue(FytInputType_MouseButton0, FytInputState_Released, FytInputController_DPD0);
        step(releaseOnButton ? "released on the button" : "moved off and released");
        step("one frame more");
        status = Status(target);
        Destroy(target);
        return log;
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
    std::optional<AnimationPolicy> demoPolicy;
    fytaux_test::TestSavedInputs frames;
    fytaux_test::TestCommand pressed{"pressed", "game"};
    std::string cadence, status;
};

TEST_F(DemoMovieTest, TheRootMovieComesFromTheDiscAndDrawsItsFirstFrame)
{
    AnimationTargetImpl* target = LoadMain();
    EXPECT_EQ(AuxLogLines("package opened"), (Lines{"package opened main"}));
    ASSERT_TRUE(target->IsRootAnimationLoaded());
    EXPECT_EQ(target->GetBackgroundColor(), 0xFF203040u);
    long width = 0, height = 0;
    target->GetAnimationSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(Status(target), "Hello");
    // A buffer too small for the result gets what fits, terminated.
    char small[4] = "xyz";
    target->CallScriptFunction("getStatus", small, sizeof(small), nullptr, 0);
    EXPECT_STREQ(small, "Hel");

    // The button's Up shape at depth 1, then the field at depth 2; the
    // built-in filter movie on _level24 draws nothing.
    EXPECT_EQ(Render(target),
              (Lines{"geo 1 matrix 1 0 0 1 240 300 colour FFFFFFFF 00000000 mask 0 depth 0",
                     "string \"Hello\" box 0 0 320 32 colour FFFFFFFF matrix 1 0 0 1 160 180 colour FFFFFFFF 00000000 "
                     "mask 0 depth 0"}));
    // Drawing again draws the same.
    const Lines again = Render(target);
    EXPECT_EQ(again.size(), 2u);
}

TEST_F(DemoMovieTest, ThePointerPressesTheButtonAndItsReleaseSendsTheCommand)
{
    const Lines log = ScriptedRun(true);
    // One movie frame (32 ms) every second 16 ms step.
    EXPECT_EQ(cadence, "0101010101");
    const auto shapeAfter = [&](const std::string& step) {
        const auto at = std::find(log.begin(), log.end(), "render after " + step);
        return at == log.end() || at + 1 == log.end() ? std::string() : at[1].substr(0, 7);
    };
    EXPECT_EQ(shapeAfter("loading"), "  geo 1");
    EXPECT_EQ(shapeAfter("pointer over the button"), "  geo 2");
    EXPECT_EQ(shapeAfter("pressed"), "  geo 3");
    EXPECT_EQ(shapeAfter("released on the button"), "  geo 2");
    EXPECT_EQ(shapeAfter("one frame more"), "  geo 2");
    // The release block ran in the frame after the release.
    EXPECT_EQ(AuxLogLines("command"), (Lines{"command game pressed 1"}));
    EXPECT_EQ(game.traces, (Lines{"FytTrace: clicked\n"}));
    EXPECT_EQ(status, "Pressed");
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("string \"Pressed\""), std::string::npos) << log.back();
    const auto hello = std::count_if(log.begin(), log.end(), [](const std::string& l) {
        return l.find("string \"Hello\"") != std::string::npos;
    });
    EXPECT_EQ(hello, 4);

    // The same run again draws the same; the golden file keeps it.
    cadence.clear();
    EXPECT_EQ(ScriptedRun(true), log);
    const std::string golden = std::string(ZYL_GOLDEN_DIR) + "/demo-movie-draws.txt";
    std::string text;
    for (const std::string& line : log) text += line + "\n";
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    if (update && *update && *update != '0') {
        std::ofstream(golden, std::ios::binary) << text;
        return;
    }
    const std::vector<uint8_t> kept = DemoMovieFileBytes(golden);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), text) << "the draws differ from " << golden;
}

TEST_F(DemoMovieTest, AReleaseOffTheButtonSendsNothingAndTheTextStays)
{
    const Lines log = ScriptedRun(false);
    EXPECT_TRUE(AuxLogLines("command").empty());
    EXPECT_TRUE(game.traces.empty());
    EXPECT_EQ(status, "Hello");
    ASSERT_FALSE(log.empty());
    // Dragged off, the button went back to Up on release.
    EXPECT_EQ(log.end()[-2].substr(0, 7), "  geo 1");
    EXPECT_NE(log.back().find("string \"Hello\""), std::string::npos) << log.back();
}

// The front end hands the movies the remote's buttons as gamepad presses:
// pad A counts as the press only while the pointer is over the button (its
// roll-over and roll-out blocks keep the flag), and only A does.
TEST_F(DemoMovieTest, PadAPressesTheButtonOnlyWhileThePointerIsOverIt)
{
    struct Point {
        int x, y;
    };
    const Point on{kOnButtonX, kOnButtonY}, off{kOffButtonX, kOffButtonY};
    struct Case {
        const char* what;
        std::vector<Point> moves;  // one movie frame each, before the press
        long input;
        bool pressed;
    } cases[] = {
        {"A off the button", {off}, FytInputType_PadA, false},
        {"A on the button", {on}, FytInputType_PadA, true},
        {"A after the pointer left it", {on, off}, FytInputType_PadA, false},
        {"B on the button", {on}, FytInputType_PadB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gAuxLog.clear();
        game.traces.clear();
        AnimationTargetImpl* target = LoadMain();
        for (const Point& p : c.moves) {
            FytSetDPDPosition(p.x, p.y, 0);
            Simulate(target, 2);
        }
        const std::string shape = c.moves.size() == 1 && c.moves[0].x == on.x ? "geo 2" : "geo 1";
        ASSERT_FALSE(Render(target).empty());
        EXPECT_EQ(Render(target)[0].substr(0, 5), shape) << "the pointer alone changes only the button";
        EXPECT_EQ(Status(target), "Hello");
        target->QueueControllerInput(0, c.input, true);
        Simulate(target, 2);
        target->QueueControllerInput(0, c.input, false);
        Simulate(target, 2);
        EXPECT_EQ(Status(target), c.pressed ? "Pressed" : "Hello");
        EXPECT_EQ(AuxLogLines("command"), c.pressed ? Lines{"command game pressed 1"} : Lines{});
        EXPECT_EQ(game.traces, c.pressed ? Lines{"FytTrace: clicked\n"} : Lines{});
        const Lines drawn = Render(target);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].substr(0, 5), shape) << "a pad press leaves the button's state";
        EXPECT_NE(drawn[1].find(c.pressed ? "string \"Pressed\"" : "string \"Hello\""), std::string::npos) << drawn[1];
        Destroy(target);
    }
}

TEST_F(DemoMovieTest, UnloadingGivesTheDiscBytesBackAndEveryHostObject)
{
    AnimationTargetImpl* target = LoadMain();
    Render(target);
    gAuxLog.clear();
    Destroy(target);
    Core::DeleteInstance();
    // The button's three shapes each made one geometry; each goes once, and
    // the package once, after them.
    Lines geometry = AuxLogLines("geo freed");
    std::sort(geometry.begin(), geometry.end());
    EXPECT_EQ(geometry, (Lines{"geo freed 1", "geo freed 2", "geo freed 3"}));
    EXPECT_EQ(AuxLogLines("package released"), (Lines{"package released main"}));
    EXPECT_EQ(gAuxLog.back(), "package released main");
    // The image was unrelocated before it went: its bytes are the file's.
    ASSERT_EQ(fytaux_test::gAuxImagesAtFree.size(), 1u);
    EXPECT_EQ(fytaux_test::gAuxImagesAtFree[0].first, "main");
    EXPECT_TRUE(fytaux_test::gAuxImagesAtFree[0].second == DemoMovieFileBytes(MovieFile(".fyt")))
        << "the freed image differs from the disc's main.fyt";
    // Only the packages the factory keeps, and the test's policy, are still counted.
    for (fytaux_test::MemoryAssetPackage* p : packages.packages) delete p;
    packages.packages.clear();
    demoPolicy.reset();
    EXPECT_EQ(ITrackedObject::suObjectsAllocated, trackedAtStart);
}

TEST_F(DemoMovieTest, ATruncatedMovieIsRefusedNamingItAndTheTargetRunsOn)
{
    // A disc whose main.fyt is cut in half, and a sound copy under another name.
    const fs::path cut = sRoot / "cut";
    const fs::path screens = cut / "FRONTEND" / "FytScreens";
    fs::create_directories(screens);
    std::vector<uint8_t> image = DemoMovieFileBytes(MovieFile(".fyt"));
    image.resize(image.size() / 2);
    std::ofstream(screens / "main.fyt", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    fs::copy_file(MovieFile(".const"), screens / "main.const", fs::copy_options::overwrite_existing);
    fs::copy_file(MovieFile(".fyt"), screens / "sound.fyt", fs::copy_options::overwrite_existing);
    fs::copy_file(MovieFile(".const"), screens / "sound.const", fs::copy_options::overwrite_existing);
    MountDisc(cut);

    gDemoMovieReports.clear();
    const OSHostReportHook previous = OSHostSetReportHook(DemoMovieReportHook);
    AnimationTargetImpl* target = LoadMain();
    Simulate(target, 4);
    OSHostSetReportHook(previous);
    ASSERT_EQ(gDemoMovieReports.size(), 1u);
    EXPECT_EQ(gDemoMovieReports[0].rfind("UI movie \"main\" refused: ", 0), 0u) << gDemoMovieReports[0];
    EXPECT_FALSE(target->IsRootAnimationLoaded());
    EXPECT_EQ(Status(target), "");  // no movie answers
    EXPECT_TRUE(Render(target).empty());
    EXPECT_EQ(AuxLogLines("package released"), (Lines{"package released main"}));

    // The same target then plays the sound copy.
    target->LoadRootAnimation("sound");
    Simulate(target, 2);
    EXPECT_TRUE(target->IsRootAnimationLoaded());
    EXPECT_EQ(Status(target), "Hello");
    EXPECT_EQ(Render(target).size(), 2u);
}

}  // namespace
