// A run of the game program on a disc and a save folder under one root: an
// input script of its own in root/NAME, its chosen frames dumped as
// pictures into root/NAME/dump.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/race/ZylRun.h"

namespace play_run {

//   zyl --virtual-clock --verbose --input SCRIPT --frames N --frame-dump DIR --dump-frames ...
inline ZylRun PlayDumped(const std::filesystem::path& root, const std::string& name, const std::string& script,
                         long frames, const std::vector<long>& dumps)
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

}  // namespace play_run
