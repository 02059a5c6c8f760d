// One run of zyl's direct start on the virtual clock as a child, timed from
// outside: what the benchmarks that run the demo race through zyl share.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchChild.h"

namespace bench {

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
                                "/input/demo-race.txt " + options + " 2> /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const bool ended = BenchRunChild(command, out, &race->output);
    race->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t at = race->output.find("race: ");
    if (!ended || at == std::string::npos ||
        std::sscanf(race->output.c_str() + at, "race: %ld simulation ticks in %ld frames", &race->ticks,
                    &race->frames) != 2) {
        std::fprintf(stderr, "%s: the race did not end\n%s", who, race->output.c_str());
        return false;
    }
    return true;
}

}  // namespace bench
