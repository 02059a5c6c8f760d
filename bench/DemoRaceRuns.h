// What the benchmarks that run the demo race through zyl share: a file read
// whole, the build folder, a scratch folder with the demo disc, whether
// build/run32 starts programs under an emulator, and one run of zyl's direct
// start on the virtual clock as a child, timed from outside.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "lib/DemoDisc.h"

namespace bench {

inline std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    return text.str();
}

// The build folder: this program lives in its bench/.
inline std::filesystem::path BuildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// A fresh scratch folder `name`_<pid> in the temporary folder, with the demo
// disc made from `sources` as its disc/; false (said by `who`) when the disc
// cannot be made.
inline bool MakeScratchDisc(const std::string& sources, const std::string& name, const char* who,
                            std::filesystem::path* root)
{
    *root = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(*root);
    if (BuildDemoDiscData(sources, (*root / "disc").string())) return true;
    std::fprintf(stderr, "%s: cannot make the demo disc from %s\n", who, sources.c_str());
    return false;
}

// build/run32 names the emulator, if any.
inline bool RunsEmulated(const std::filesystem::path& build)
{
    return ReadText(build / "run32").find("qemu") != std::string::npos;
}

struct ZylRace {
    double wall = 0;
    long ticks = 0, frames = 0;
    std::string output;  // what zyl printed
};

// zyl --skip-fe --virtual-clock on `root`/disc with the demo input of
// `sources` and `options`, its output folder `root`/out; false (said on
// standard error by `who`) when the race did not end.
inline bool RunZylRace(const std::filesystem::path& build, const std::filesystem::path& root,
                       const std::string& sources, const std::string& options, const char* who, ZylRace* race)
{
    const std::filesystem::path out = root / "stdout.txt";
    const std::string command = (build / "run32").string() + " " + (build / "zyl").string() + " --disc " +
                                (root / "disc").string() + " --out " + (root / "out").string() +
                                " --skip-fe --virtual-clock --frames 20000 --input " + sources +
                                "/input/demo-race.txt " + options + " > " + out.string() + " 2> /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    race->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    race->output = ReadText(out);
    const size_t at = race->output.find("race: ");
    if (status != 0 || at == std::string::npos ||
        std::sscanf(race->output.c_str() + at, "race: %ld simulation ticks in %ld frames", &race->ticks,
                    &race->frames) != 2) {
        std::fprintf(stderr, "%s: the race did not end\n%s", who, race->output.c_str());
        return false;
    }
    return true;
}

}  // namespace bench
