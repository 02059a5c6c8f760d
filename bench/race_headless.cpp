// The demo race headless: zyl --skip-fe --virtual-clock --headless with the
// demo input, on a demo disc made by the writers, timed from outside, then the
// same race drawing every frame. Reports simulated race seconds per
// wall-clock second (the ratio to real time) and frames per second, start-up
// included, and the ratio of the two wall times. Whether zyl ran natively or under emulation is
// printed with the figures (build/run32 names the emulator, if any).
// Usage: bench_race_headless [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"

namespace fs = std::filesystem;

namespace {
// The game's reports of this program's own start (the memory manager's
// banner among them) stay out of the figures.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

// One run of the race: its wall time, simulation ticks and frames; false
// when it did not end.
struct Run {
    double wall = 0;
    long ticks = 0, frames = 0;
};
bool Race(const fs::path& build, const fs::path& root, const std::string& sources, bool headless, Run* run)
{
    const fs::path out = root / "stdout.txt";
    const std::string command = (build / "run32").string() + " " + (build / "zyl").string() + " --disc " +
                                (root / "disc").string() + " --out " + (root / "out").string() +
                                " --skip-fe --virtual-clock --frames 20000 --input " + sources +
                                "/input/demo-race.txt" + (headless ? " --headless" : "") + " > " + out.string() +
                                " 2> /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    run->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream f(out);
    std::ostringstream text;
    text << f.rdbuf();
    const std::string result = text.str();
    const size_t at = result.find("race: ");
    if (status != 0 || at == std::string::npos ||
        std::sscanf(result.c_str() + at, "race: %ld simulation ticks in %ld frames", &run->ticks, &run->frames) != 2) {
        std::fprintf(stderr, "bench_race_headless: the race did not end\n%s", result.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    OSHostSetReportMode(OS_HOST_REPORT_QUIET);
    const std::string sources = argc > 1 ? argv[1] : ZYL_DEMO_DATA_DIR;
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path root = fs::temp_directory_path() / ("bench_race_" + std::to_string(getpid()));
    fs::remove_all(root);
    if (!BuildDemoDiscData(sources, (root / "disc").string())) {
        std::fprintf(stderr, "bench_race_headless: cannot make the demo disc from %s\n", sources.c_str());
        return 1;
    }
    Run headless, drawn;
    const bool ran = Race(build, root, sources, true, &headless) && Race(build, root, sources, false, &drawn);
    fs::remove_all(root);
    if (!ran) return 1;
    std::ifstream run32(build / "run32");
    std::ostringstream script;
    script << run32.rdbuf();
    const bool emulated = script.str().find("qemu") != std::string::npos;
    for (const auto& [name, run] : {std::pair{"headless", headless}, std::pair{"every frame drawn", drawn}}) {
        const double simulated = run.ticks / 60.0;
        std::printf("race_headless (%s, %s): %.1f s of race in %.1f s of wall time: %.2f x real time, %.0f frames/s "
                    "(%ld frames, start-up included)\n",
                    emulated ? "emulated" : "native", name, simulated, run.wall, simulated / run.wall,
                    run.frames / run.wall, run.frames);
    }
    std::printf("race_headless: drawing every frame takes %.2f x the wall time of headless\n", drawn.wall / headless.wall);
    return 0;
}
