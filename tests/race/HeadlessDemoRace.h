// The demo disc built into a scratch folder and the host set up to race it
// headless on the virtual clock with one of the demo's input scripts (the
// demo race's own by default), and the fixture of tests that race it in
// this process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gameplay/GActivity.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "host/ax/AXHost.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/RoadLog.h"
#include "main/Shutdown.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "support/GameStartUp.h"
#include "support/TestGameplayManager.h"
#include "support/UndrawnFrontEnd.h"

// Builds the disc under a folder named `name` and the process id; the folder
// is returned. A race that looks at no picture draws nothing (`draw` false).
// The car is driven by `script`, one of data/demo/input/.
inline std::filesystem::path PrepareHeadlessDemoRace(const std::string& name, bool draw = true,
                                                     const std::string& script = "demo-race.txt")
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    fs::remove_all(root);
    EXPECT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string()));
    HostOptions options;
    options.discDir = (root / "disc").string();
    options.outDir = (root / "out").string();
    options.inputScript = std::string(ZYL_DEMO_DATA_DIR) + "/input/" + script;
    options.headless = true;
    options.noDraw = !draw;
    // As zyl --virtual-clock: the clock starts again before the host sets
    // its timings, so a race after another in this process starts from the
    // same time (and the sound from the same origin) as the first.
    options.virtualClock = true;
    std::string error;
    EXPECT_TRUE(HostApplyOptions(options, &error)) << error;
    return root;
}

// A suite that plays the whole game once in this process (its
// SetUpTestSuite, under sRoot, sets sRan when it got to play) and whose tests
// look at what it saw; it shuts the game down behind it. `Suite` is the suite
// itself, so that each has its own.
template <typename Suite>
class HeadlessGameSuite : public testing::Test {
protected:
    static void TearDownTestSuite()
    {
        MainShutdown();
        std::filesystem::remove_all(sRoot);
    }
    void SetUp() override { ASSERT_TRUE(sRan) << "the disc or the host could not be set up"; }

    static inline std::filesystem::path sRoot;
    static inline bool sRan = false;
};

// The name of the race activity's current state, or null before the race has one.
inline const char* RaceActivityState() { return CurrentRaceStateName(); }

// The race activity is in its "racing" state: the cars are let go.
inline bool DemoRaceRacing()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::string(state) == "racing";
}

// Starts the game as zyl --skip-fe does and runs `frame` until `until` holds
// or `limit` frames have run; whether it holds, with the frames in `stats`.
inline bool StartDemoRaceUntil(void (*frame)(), bool (*until)(), long limit, HostRunStats* stats)
{
    SkipFE = 1;
    MainStartup(0, nullptr);
    HostRunFrames(frame, until, limit, stats);
    return until();
}

// A test that starts the demo race in this process as zyl --skip-fe
// --virtual-clock does, on a disc built under `name`, the car driven by
// `script`, and shuts the game down behind it. Only a test that looks at
// pictures draws (`draw`).
class HeadlessDemoRaceTest : public testing::Test {
protected:
    explicit HeadlessDemoRaceTest(const char* name, bool draw = false, const char* script = "demo-race.txt")
        : mName(name), mDraw(draw), mScript(script)
    {
    }
    void SetUp() override
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        mRaceId = SkipFERaceID.c_str();  // a test may race another event
        root = PrepareHeadlessDemoRace(mName, mDraw, mScript);
        ASSERT_FALSE(HasFailure());
        OSHostUseVirtualClock(true);
    }
    void TearDown() override
    {
        MainShutdown();
        SkipFE = 0;
        SkipFERaceID = mRaceId.c_str();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path root;

private:
    std::string mName;
    std::string mRaceId;
    bool mDraw;
    std::string mScript;
};

// While it lives, the player's car in a race started straight from the
// debug road is driven by its own AI: closed-loop, on the race's lanes.
class AIDrivenPlayerCar {
public:
    AIDrivenPlayerCar() : mWas(SkipFEAIControlPlayerCar) { SkipFEAIControlPlayerCar = true; }
    ~AIDrivenPlayerCar() { SkipFEAIControlPlayerCar = mWas; }
    AIDrivenPlayerCar(const AIDrivenPlayerCar&) = delete;
    AIDrivenPlayerCar& operator=(const AIDrivenPlayerCar&) = delete;

private:
    bool mWas;
};

// A headless demo race whose mix the host writes to `root`/mix.wav, on the
// virtual clock from the start.
class HeadlessDemoRaceMixTest : public HeadlessDemoRaceTest {
protected:
    explicit HeadlessDemoRaceMixTest(const char* name, const char* script = "demo-race.txt")
        : HeadlessDemoRaceTest(name, false, script)
    {
    }
    void SetUp() override
    {
        HeadlessDemoRaceTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        std::string error;
        ASSERT_TRUE(AXHostOpenWav((root / "mix.wav").string(), &error)) << error;
        // Mixed on the virtual clock from here: sound frame n is the file's.
        AXHostSetTiming(AX_HOST_REAL_TIME);
    }
    void TearDown() override
    {
        AXHostCloseSink();
        HeadlessDemoRaceTest::TearDown();
    }
};
