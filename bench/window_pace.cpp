// The demo race in a window on the real clock, as a player watches it: zyl's
// frame loop with --window --skip-fe --input demo-race.txt --raster-workers N
// (2 and 8), ten seconds of wall time from the race clock's start. From the
// window's presents in that span it reports the distinct frames shown a
// second against the frames the display took (the game's own pace: the
// display's 60 a second at most), the frames the display took that never
// reached the window, and the spacing of the presents (mean, spread and
// worst, against the display's 16.7 ms) and how long after the display took
// each new frame the window showed it: an even pace is one present for each
// frame the display takes, as it takes it.
// It needs a display: run it under xvfb-run (without one it says so and
// measures nothing). Each run is a child of this program.
// Usage: bench_window_pace [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchChild.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/vi/VI.h"
#include "main/RaceSummary.h"
#include "main/Startup.h"

namespace fs = std::filesystem;

namespace {

constexpr double kWindowSeconds = 10.0;
constexpr double kRetraceMs = 1000.0 / 60.0;
constexpr long kMaxFrames = 20000;
constexpr unsigned int kWorkerCounts[] = {2, 8};

__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

using Clock = std::chrono::steady_clock;

s64 Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

struct Watch {
    long frames = 0, startFrame = -1;
    s64 start = 0, end = 0;
    u32 startFlip = 0, endFlip = 0;
};
Watch sWatch;

void WatchedFrame()
{
    MainRunFrame();
    ++sWatch.frames;
    if (sWatch.startFrame < 0 && GetRaceSummary().raceClockRunning) {
        sWatch.startFrame = sWatch.frames, sWatch.start = Now(), sWatch.startFlip = VIHostFlipCount();
    }
    if (sWatch.startFrame >= 0) sWatch.end = Now(), sWatch.endFlip = VIHostFlipCount();
}

bool WindowDone() { return sWatch.startFrame >= 0 && (sWatch.end - sWatch.start) * 1e-9 >= kWindowSeconds; }

int Run(const std::string& disc, const std::string& out, const std::string& input, const std::string& workers)
{
    const char* args[] = {"zyl",     "--disc",   disc.c_str(),  "--out",           out.c_str(),    "--skip-fe",
                          "--input", input.c_str(), "--window", "--raster-workers", workers.c_str()};
    HostOptions options;
    std::string error;
    if (!HostParseOptions(11, const_cast<char**>(args), "", &options, &error) || !HostApplyOptions(options, &error)) {
        std::fprintf(stderr, "bench_window_pace: %s\n", error.c_str());
        return 1;
    }
    SkipFE = 1;
    MainStartup(0, nullptr);
    HostRunStats stats;
    if (!HostRunFrames(WatchedFrame, WindowDone, kMaxFrames, &stats) || !WindowDone()) {
        std::fprintf(stderr, "bench_window_pace: the race's ten seconds were not run (%ld frames)\n", sWatch.frames);
        return 1;
    }
    std::vector<double> gaps;
    double lag = 0, worstLag = 0;
    long shown = 0;
    u32 lastFlip = sWatch.startFlip;
    s64 last = -1;
    for (const GXHostPresent& p : GXHostWindowPresents()) {
        if (p.nanoseconds < sWatch.start || p.nanoseconds > sWatch.end) continue;
        if (p.flip != lastFlip) ++shown, lastFlip = p.flip, lag += p.lag * 1e-6, worstLag = std::max(worstLag, p.lag * 1e-6);
        if (last >= 0) gaps.push_back((p.nanoseconds - last) * 1e-6);
        last = p.nanoseconds;
    }
    double mean = 0, spread = 0, worst = 0;
    for (double g : gaps) mean += g, worst = std::max(worst, g);
    if (!gaps.empty()) mean /= double(gaps.size());
    for (double g : gaps) spread += (g - mean) * (g - mean);
    if (!gaps.empty()) spread = std::sqrt(spread / double(gaps.size()));
    const double seconds = (sWatch.end - sWatch.start) * 1e-9;
    std::printf("figures %.6f %ld %u %zu %.4f %.4f %.4f %ld %.4f %.4f\n", seconds, shown, sWatch.endFlip - sWatch.startFlip,
                gaps.size() + 1, mean, spread, worst, sWatch.frames - sWatch.startFrame, shown ? lag / double(shown) : 0.0,
                worstLag);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--run") == 0) BenchLeaveChild(Run(argv[2], argv[3], argv[4], argv[5]));
    OSHostSetReportMode(OS_HOST_REPORT_QUIET);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("window_pace: no display, nothing measured (run it under xvfb-run)\n");
        return 0;
    }
    std::string sources;
    fs::path root;
    if (!BenchStartDemo("bench_window_pace", argc, argv, &sources, &root)) return 1;
    const char* kind = BenchRunKind();
    for (unsigned workers : kWorkerCounts) {
        const std::string n = std::to_string(workers);
        const std::string command = BenchSelfCommand() + " --run " + (root / "disc").string() + " " +
                                    (root / ("out" + n)).string() + " " + sources + "/input/demo-race.txt " + n;
        std::string text;
        const bool ran = BenchRunChild(command, root / ("stdout" + n + ".txt"), &text);
        double seconds = 0, mean = 0, spread = 0, worst = 0, lag = 0, worstLag = 0;
        long shown = 0, presents = 0, frames = 0;
        unsigned flips = 0;
        const size_t at = text.find("figures ");
        if (!ran || at == std::string::npos ||
            std::sscanf(text.c_str() + at, "figures %lf %ld %u %ld %lf %lf %lf %ld %lf %lf", &seconds, &shown, &flips,
                        &presents, &mean, &spread, &worst, &frames, &lag, &worstLag) != 10) {
            std::fprintf(stderr, "bench_window_pace: the run with %u workers failed\n%s", workers, text.c_str());
            fs::remove_all(root);
            return 1;
        }
        std::printf("window_pace (%s, %u raster workers): %.1f s of racing: the game ran %.1f frames/s, the display "
                    "took %.1f frames/s, the window showed %.1f distinct frames/s (%ld taken never shown) in %ld presents "
                    "%.2f ms apart (spread %.2f ms, worst %.2f ms; the display's frame %.1f ms), each new frame shown %.2f ms "
                    "after the display took it (worst %.2f ms)\n",
                    kind, workers, seconds, frames / seconds, flips / seconds, shown / seconds,
                    std::max(0L, long(flips) - shown), presents, mean, spread, worst, kRetraceMs, lag, worstLag);
        std::fflush(stdout);
    }
    fs::remove_all(root);
    return 0;
}
