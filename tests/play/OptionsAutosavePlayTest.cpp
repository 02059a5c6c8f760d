// The options' autosave as a player meets it: from power-on on an empty save
// folder (Yes to creating save data), the main menu's Options, up round to
// Autosave and RIGHT to turn it on (or left off), B to leave, then a quick
// race (Quick Race, 1 Player, the first car, the harbour sprint). As the race
// starts, the autosave looks at the save on the card and brings it up to
// date under its icon, while the race goes on; left off, the race does not
// touch the save.
//   zyl --virtual-clock --no-draw --verbose --input SCRIPT --frames 3100
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/SaveFolder.h"
#include "tests/play/PlayRun.h"
#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace {

constexpr const char* kOptionsScreen = "screens/Options/Options";
constexpr const char* kIcon = "Autosave_Overlay.fng";
// The options open by frame 2102 of fe-options.txt; the race runs (after its
// intro and countdown) by frame 3070.
constexpr long kOptionsOpen = 2102, kFrames = 3100;

// The presses after the options opened: the case's, then B, then the quick
// race's four A presses, as fe-options.txt presses them.
std::string Presses(const std::vector<std::pair<long, const char*>>& own)
{
    std::string lines;
    const auto press = [&](long frame, const char* buttons) {
        lines += std::to_string(frame) + " remote0 buttons=" + buttons + "\n" + std::to_string(frame + 3) + " remote0\n";
    };
    for (const auto& [frame, buttons] : own) press(frame, buttons);
    for (long frame : {2430L, 2500L, 2560L, 2620L, 2680L}) press(frame, frame == 2430 ? "B" : "A");
    return lines;
}

struct Case {
    const char* name;
    bool on;
    std::vector<std::pair<long, const char*>> presses;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The frames of `frames` from `from` on.
std::vector<long> From(const std::vector<long>& frames, long from)
{
    std::vector<long> kept;
    for (long f : frames)
        if (f >= from) kept.push_back(f);
    return kept;
}

class OptionsAutosavePlay : public testing::TestWithParam<Case> {};

TEST_P(OptionsAutosavePlay, TheRaceStartSavesOnlyWithTheAutosaveOn)
{
    const Case& c = GetParam();
    const fs::path root = fs::path(testing::TempDir()) / ("options_autosave_" + std::string(c.name) + "_" + std::to_string(getpid()));
    struct Cleanup {
        fs::path root;
        ~Cleanup() { fs::remove_all(root); }
    } cleanup{root};
    const ZylRun run = quick_race::PlayFromPowerOn(
        root, Presses(c.presses), kFrames,
        quick_race::ScriptUntil(std::string(ZYL_DEMO_DATA_DIR) + "/input/fe-options.txt", kOptionsOpen));
    ASSERT_NE(run.status, -1) << "the demo disc was not built or the program not run";
    EXPECT_EQ(run.status, 0) << run.out;
    const std::vector<RoadEvent> road = ReadRoad(run.errors);
    EXPECT_EQ(MissingInOrder(road, {std::string("screen ") + kOptionsScreen,
                                    std::string("screen ") + quick_race::kMainMenu,
                                    std::string("screen ") + quick_race::kTrackScreen,
                                    "game flow GAMEFLOW_STATE_RACING", "race racing"}),
              "")
        << "the race did not run on";
    EXPECT_EQ(MissingTexts(run.errors), std::vector<std::string>{});

    const long racing = FrameOf(road, "game flow GAMEFLOW_STATE_RACING");
    ASSERT_GT(racing, 0);
    const std::vector<long> reads = From(SaveFolderFrames(run.errors, "reads"), racing);
    const std::vector<long> changes = From(SaveFolderChangeFrames(run.errors), racing);
    std::vector<long> asked;
    for (const RoadEvent& e : road)
        if (e.frame >= racing && e.what == "pushes package FeDialog.fng") asked.push_back(e.frame);
    EXPECT_EQ(asked, std::vector<long>{}) << "the race stopped to ask the player";
    if (!c.on) {
        EXPECT_EQ(reads, std::vector<long>{}) << "the race looked at the save";
        EXPECT_EQ(changes, std::vector<long>{}) << "the race wrote the save";
        EXPECT_LT(LastFrameOf(road, std::string("pushes package ") + kIcon), racing) << "the autosave icon showed";
        return;
    }
    // The autosave reads the save on the card, once the race may pause.
    ASSERT_FALSE(reads.empty()) << "the autosave did not look at the save";
    EXPECT_LT(reads.front(), FrameOf(road, "race racing"));
    // What it writes (only what differs from the card) it writes under its icon.
    for (long frame : changes)
        EXPECT_TRUE(RoadAt(road, frame - 1).packages.count(kIcon)) << "frame " << frame << " wrote without the autosave icon";
}

INSTANTIATE_TEST_SUITE_P(Autosave, OptionsAutosavePlay,
                         testing::Values(Case{"On", true, {{2160, "UP"}, {2180, "UP"}, {2200, "RIGHT"}}},
                                         Case{"Off", false, {}}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
