// The quick race as a player plays it on the demo disc: from power-on
// through the menus as data/demo/input/fe-to-race.txt presses them (Quick
// Race, 1 Player, the first car, Harbour Sprint), the race, its results and
// back to the main menu. The road a run takes is zyl's --verbose one (see
// tests/game/DemoRoad.h).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/DemoDisc.h"
#include "lib/PathFollower.h"
#include "tests/game/DemoRoad.h"
#include "tests/race/ZylRun.h"

namespace quick_race {

constexpr const char* kResults = "FePostRaceResults.fng";
constexpr const char* kMainMenu = "screens/example/introtest";
constexpr const char* kTrackScreen = "screens/QuickRace/TrackSelect";
// The harbour sprint's time limit.
constexpr long kTimeLimitFrames = 90 * 60;

inline std::string MenusScript() { return std::string(ZYL_DEMO_DATA_DIR) + "/input/fe-to-race.txt"; }

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the input script at `path` up to frame `last` (its comments
// among them), for a road that leaves the script there.
inline std::string ScriptUntil(const std::string& path, long last)
{
    std::istringstream lines(ReadText(path));
    std::string kept, line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != '#' && std::stol(line) > last) break;
        kept += line + "\n";
    }
    return kept;
}

// The game program run as a child, as a player starts it: from power-on on
// the disc and save folder under `root` (kept from a run before), the input
// script `script`, for `frames` frames, logging its road (--verbose); drawing
// nothing, its sound written to `root`/sound.wav.
inline ZylRun PlayOn(const std::filesystem::path& root, const std::string& script, long frames)
{
    const std::filesystem::path file = root / "script.txt";
    std::ofstream(file) << script;
    return RunZyl("--disc " + (root / "disc").string() + " --save " + (root / "save").string() + " --out " +
                      (root / "out").string() + " --virtual-clock --no-draw --verbose --input " + file.string() +
                      " --frames " + std::to_string(frames) + " --audio-out " + (root / "sound.wav").string(),
                  root / "stdout.txt", root / "stderr.txt");
}

// The same on the demo disc built afresh under `root` and an empty save
// folder: the input script `menus` (by default the menus pressed as
// fe-to-race.txt presses them), then the script lines `after`. The run's
// status -1 when the disc could not be built.
inline ZylRun PlayFromPowerOn(const std::filesystem::path& root, const std::string& after, long frames,
                              const std::string& menus = ReadText(MenusScript()))
{
    std::filesystem::remove_all(root);
    if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string())) return {};
    return PlayOn(root, menus + after, frames);
}

// A driver's path along the sprint's straight, from x0 to x1 metres, `z`
// metres to the side of the road's middle, asking for `speed`.
inline std::vector<PathSample> StraightPath(float x0, float x1, float z, float speed)
{
    std::vector<PathSample> path;
    for (float x = x0; x <= x1; x += 1.0f) path.push_back({x, z, speed});
    return path;
}

// The game flow from power-on into the race and back to the front end.
inline const std::vector<std::string>& FlowThereAndBack()
{
    static const std::vector<std::string> states = {
        "GAMEFLOW_STATE_LOADING_FRONTEND", "GAMEFLOW_STATE_IN_FRONTEND",     "GAMEFLOW_STATE_UNLOADING_FRONTEND",
        "GAMEFLOW_STATE_LOADING_REGION",   "GAMEFLOW_STATE_LOADING_TRACK",   "GAMEFLOW_STATE_RACING",
        "GAMEFLOW_STATE_UNLOADING_TRACK",  "GAMEFLOW_STATE_UNLOADING_REGION", "GAMEFLOW_STATE_LOADING_FRONTEND",
        "GAMEFLOW_STATE_IN_FRONTEND"};
    return states;
}

// The road's milestones from the track screen to the main menu again.
inline std::vector<std::string> RaceAndBack()
{
    return {std::string("screen ") + kTrackScreen, "game flow GAMEFLOW_STATE_RACING",
            std::string("pushes package ") + kResults, std::string("pops package ") + kResults,
            "game flow GAMEFLOW_STATE_IN_FRONTEND", std::string("screen ") + kMainMenu};
}

// The road went from power-on into the race and back, and at `lastFrame` it
// stands at the main menu with the results gone.
inline void ExpectRaceAndBackToTheMainMenu(const std::vector<demo_game::RoadEvent>& road, long lastFrame)
{
    EXPECT_EQ(demo_game::GameFlowStates(road), FlowThereAndBack());
    EXPECT_EQ(demo_game::MissingInOrder(road, RaceAndBack()), "");
    const demo_game::RoadPoint end = demo_game::RoadAt(road, lastFrame);
    EXPECT_EQ(end.state, "GAMEFLOW_STATE_IN_FRONTEND");
    EXPECT_EQ(end.screen, kMainMenu);
    EXPECT_EQ(end.packages.count(kResults), 0u);
}

}  // namespace quick_race
