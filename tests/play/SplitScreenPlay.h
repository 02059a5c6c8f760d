// The suites of the split-screen quick races: the race of a plan played in
// this process (SplitScreenRace.h), and its recorded inputs played again by
// the game program as a child, drawing one frame of the race to pin and
// writing its sound.
//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR
//       --dump-frames F --audio-out sound.wav
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/WavFile.h"
#include "tests/play/PlayRun.h"
#include "tests/play/SplitScreenRace.h"

namespace split_race {

using namespace demo_game;  // the road events and points it reads

// The race frame drawn again and pinned: four seconds after GO, every car
// well under way and none home yet.
constexpr long kPinnedAfterGo = 240;
// The pinned picture keeps every second pixel of every second row.
constexpr unsigned kPinStep = 2;
constexpr unsigned kSampleRate = 32000;

struct Replay {
    ZylRun zyl;
    std::vector<RoadEvent> road;
    play_run::Picture frame;
    WavFile sound;
};

template <class T>
class Suite : public HeadlessGameSuite<T> {
protected:
    static void PlayOnly(const Plan& plan, const char* name)
    {
        HeadlessGameSuite<T>::sRoot = std::filesystem::path(testing::TempDir()) / (name + std::string("_") + std::to_string(getpid()));
        if (!Play(plan, HeadlessGameSuite<T>::sRoot)) return;
        sRoad = ReadRoad(gRun.reports);
        HeadlessGameSuite<T>::sRan = true;
    }

    static void PlayAndReplay(const Plan& plan, const char* name)
    {
        PlayOnly(plan, name);
        if (!HeadlessGameSuite<T>::sRan || gRun.goFrame < 0) return;
        // A folder of its own: the first run's save folder holds a save now.
        const std::filesystem::path root = HeadlessGameSuite<T>::sRoot / "replay";
        std::filesystem::create_directories(root);
        std::filesystem::copy(HeadlessGameSuite<T>::sRoot / "disc", root / "disc",
                              std::filesystem::copy_options::recursive);
        std::ofstream(root / "script.txt") << RecordedScript();
        sPinned = gRun.goFrame + kPinnedAfterGo;
        sReplay.zyl = RunZyl("--disc " + (root / "disc").string() + " --save " + (root / "save").string() +
                                 " --out " + (root / "out").string() + " --virtual-clock --verbose --input " +
                                 (root / "script.txt").string() + " --frames " + std::to_string(gRun.frame) +
                                 " --frame-dump " + (root / "dump").string() + " --dump-frames " +
                                 std::to_string(sPinned) + " --audio-out " + (root / "sound.wav").string(),
                             root / "stdout.txt", root / "stderr.txt");
        sReplay.road = ReadRoad(sReplay.zyl.errors);
        sReplay.frame.ReadFrame(root / "dump", sPinned);
        sReplay.sound = ReadWav(root / "sound.wav");
    }

    // The in-process run's road: the join and car screens, the race, the
    // results and back to the main menu, with nothing lost on the way.
    static void ExpectRoadThereAndBack()
    {
        EXPECT_EQ(GameFlowStates(sRoad), quick_race::FlowThereAndBack());
        EXPECT_EQ(MissingInOrder(sRoad, Road()), "");
        const RoadPoint end = RoadAt(sRoad, gRun.frame);
        EXPECT_EQ(end.state, "GAMEFLOW_STATE_IN_FRONTEND");
        EXPECT_EQ(end.screen, quick_race::kMainMenu);
        EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
        EXPECT_EQ(gRun.reports.find("INVALID ROAD NAV"), std::string::npos);
        EXPECT_EQ(MissingTexts(gRun.reports), std::vector<std::string>{});
    }

    // The child's run of the recorded inputs: the same road to the main menu,
    // status 0, sound in the race, and its race frame against `golden`.
    static void ExpectReplayed(const char* golden)
    {
        ASSERT_GE(gRun.goFrame, 0) << "the race never started";
        EXPECT_EQ(sReplay.zyl.status, 0) << sReplay.zyl.out;
        EXPECT_EQ(GameFlowStates(sReplay.road), quick_race::FlowThereAndBack());
        EXPECT_EQ(MissingInOrder(sReplay.road, Road()), "");
        EXPECT_EQ(FrameOf(sReplay.road, "race racing"), FrameOf(sRoad, "race racing")) << "the same race";
        EXPECT_EQ(RoadAt(sReplay.road, gRun.frame).screen, quick_race::kMainMenu);
        // The race is heard from GO until the last player is home (the
        // sound runs on the game's clock, which a split-screen race caps at
        // a frame every 34 ms).
        double last = gRun.goSeconds;
        for (int i = 0; i < gRun.plan->players; ++i) last = std::max(last, gRun.players[i].homeSeconds);
        const size_t from = static_cast<size_t>(gRun.goSeconds * kSampleRate);
        const size_t to = std::min(sReplay.sound.Frames(), static_cast<size_t>(last * kSampleRate));
        ASSERT_GT(to, from) << "no sound written";
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += double(sReplay.sound.Mono(i)) * sReplay.sound.Mono(i);
        EXPECT_GT(std::sqrt(sum / double(to - from)), 0.01) << "the race is silent";
        const play_run::Picture& f = sReplay.frame;
        ASSERT_EQ(f.width, 640u) << "no race frame";
        std::vector<u8> pin;
        for (unsigned y = 0; y < f.height; y += kPinStep)
            for (unsigned x = 0; x < f.width; x += kPinStep)
                for (unsigned c = 0; c < 3; ++c) pin.push_back(f.rgb[(size_t(y) * f.width + x) * 3 + c]);
        play_run::ExpectGolden(pin, f.width / kPinStep, f.height / kPinStep, golden, sPinned);
    }

    static inline std::vector<RoadEvent> sRoad;
    static inline Replay sReplay;
    static inline long sPinned = -1;
};

}  // namespace split_race
