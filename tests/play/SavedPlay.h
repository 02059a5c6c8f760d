// Runs of the game program that share one demo disc and one save folder
// under a test's root (a first start, then a start on its save), each
// dumping the frames it is asked for; the presses that take a player into
// the career and its garage; and the career's cash as a run left it in the
// profiles' save.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/SaveFolder.h"
#include "tests/race/ZylRun.h"

namespace saved_play {

// The Kestrel 8's price in the demo's front-end attributes.
constexpr long kKestrelPrice = 8000;

// The pointer's rest, over the title band, away from the car.
constexpr const char* kPark = " pointer=0.9,-0.9";

// A press of a button at `frame`, the pointer at `at` (none: not pointing).
inline std::string Press(long frame, const char* button, const char* at = "")
{
    return std::to_string(frame) + " remote0 buttons=" + button + at + "\n" + std::to_string(frame + 2) + " remote0" +
           at + "\n";
}

// Power-on as career-demo.txt walks it to the career screen: its presses up
// to frame 2372; the screen is up from 2373.
constexpr long kCareerScreenUp = 2373;
inline std::string ToTheCareerScreen()
{
    std::string script;
    std::ifstream road(std::string(ZYL_DEMO_DATA_DIR) + "/input/career-demo.txt");
    for (std::string line; std::getline(road, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (std::stol(line) >= kCareerScreenUp) break;
        script += line + "\n";
    }
    return script;
}

// A boot on a save with a career (A on the notice and the title, the main
// menu idle by frame 600), DOWN to Career and A, UP to the Garage row and A.
inline std::string ToTheCareersGarageAgain()
{
    return std::string("0 remote0\n") + Press(60, "A") + Press(120, "A") + Press(640, "DOWN") + Press(660, "A") +
           Press(760, "UP", kPark) + Press(780, "A", kPark);
}

// The game run on `root`'s disc and save with `script` for `frames` frames,
// its files in `root`/`name`, the frames `dumps` names dumped there.
inline ZylRun Play(const std::filesystem::path& root, const std::string& name, const std::string& script, long frames,
                   const std::vector<long>& dumps)
{
    const std::filesystem::path dir = root / name;
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::string list;
    for (long f : dumps) list += (list.empty() ? "" : ",") + std::to_string(f);
    return RunZyl("--disc " + (root / "disc").string() + " --save " + (root / "save").string() + " --out " +
                      (dir / "out").string() + " --virtual-clock --verbose --input " + (dir / "script.txt").string() +
                      " --frames " + std::to_string(frames) + " --frame-dump " + (dir / "dump").string() +
                      " --dump-frames " + list,
                  dir / "stdout.txt", dir / "stderr.txt");
}

// The career line's cash field (tests/race/CareerRoadTest.cpp).
constexpr size_t kCareerCash = 7;

// The career's cash in the profiles' save of the folder `save`; empty
// without one.
inline std::string CareerCashSaved(const std::filesystem::path& save)
{
    const std::map<std::string, std::string> files = ReadSaveFolder(save);
    const std::vector<std::string> career = SaveCareerFields(files.count("GBP_ZYLP") ? files.at("GBP_ZYLP") : "", 0);
    return career.size() > kCareerCash ? career[kCareerCash] : "";
}

}  // namespace saved_play
