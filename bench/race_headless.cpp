// The demo race drawing nothing, headless and drawing every frame: zyl
// --skip-fe --virtual-clock with the demo input (--no-draw, --headless, and
// neither), on a demo disc made by the writers, timed from outside. Reports
// simulated race seconds per wall-clock second (the ratio to real time) and
// frames per second, start-up included, and for the run drawing nothing also
// without the start-up (a run of zyl to its first frame subtracted), in wall
// time and in processor time (all of zyl's threads; a busy machine stretches
// it less), and the ratios of the wall times. Whether zyl ran natively or under emulation is
// printed with the figures (build/run32 names the emulator, if any).
// Beside it, in this process, a heavy race: the demo race with eight racers
// (four more rivals made like the demo's three), traffic at the demo track's full density
// and the police in the race (the demo vault's pursuit levels), run on the
// virtual clock to its end or to 120 s of racing; race seconds per
// wall-clock second from the start of racing, and the police it saw. It runs
// natively or emulated as this program does (`qemu-i386 bench_race_headless`).
// Usage: bench_race_headless [DEMO_SOURCES] (default data/demo, as `make bench` runs it).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "DemoRaceRuns.h"
#include "database/DALManager.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/RaceResult.h"
#include "main/Startup.h"
#include "gameplay/GRaceStatus.h"
#include "lua/GameHooksPolice.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IVehicle.h"

namespace fs = std::filesystem;

namespace {
// The game's reports of this program's own start (the memory manager's
// banner among them) stay out of the figures.
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

// The processor seconds of the children this program has waited for: on a
// busy machine the wall time counts the others' work too.
double ChildrenCpu()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One run of the race with zyl's `options`: its wall time, simulation ticks
// and frames; false when it did not end.
bool Race(const fs::path& build, const fs::path& root, const std::string& sources, const char* options,
          bench::ZylRace* run)
{
    return bench::RunZylRace(build, root, sources, options, "bench_race_headless", run);
}

// The wall time of zyl's start-up: the demo race's start to its first frame, drawing nothing.
double StartUpWall(const fs::path& build, const fs::path& root, const std::string& sources)
{
    const std::string command = (build / "run32").string() + " " + (build / "zyl").string() + " --disc " +
                                (root / "disc").string() + " --out " + (root / "out").string() +
                                " --skip-fe --virtual-clock --no-draw --frames 1 --input " + sources +
                                "/input/demo-race.txt > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    // One frame cannot end the race: zyl leaves with status 3 for that.
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 3) {
        std::fprintf(stderr, "bench_race_headless: zyl's one-frame run failed (status %d)\n", status);
        return 0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The heavy race's sources: the demo's, with its race changed in place.
bool WriteHeavySources(const std::string& sources, const fs::path& to)
{
    std::error_code ec;
    fs::copy(sources, to, fs::copy_options::recursive, ec);
    if (ec) return false;
    // The sound check's fixtures are named relative to the demo sources; the
    // copy lives elsewhere, so name them from where they are.
    const fs::path check = to / "sound" / "CHECK.json";
    std::string checkText = BenchReadText(check);
    const std::string key = "\"fixture\": \"";
    for (size_t at = checkText.find(key); at != std::string::npos; at = checkText.find(key, at)) {
        at += key.size();
        const size_t end = checkText.find('"', at);
        if (end == std::string::npos) return false;
        const std::string named = checkText.substr(at, end - at);
        if (named.empty() || fs::path(named).is_absolute()) continue;
        const std::string from = fs::absolute(fs::path(sources) / "sound" / named).lexically_normal().string();
        checkText.replace(at, end - at, from);
        at += from.size();
    }
    std::ofstream(check, std::ios::binary | std::ios::trunc) << checkText;
    const fs::path gameplay = to / "gameplay" / "GAMEPLAY.json";
    std::string text = BenchReadText(gameplay);
    // Four more rivals beside the three of the demo race, in its vault.
    const std::string rival = "{\"class\": \"gameplay\", \"name\": \"demo_rival3\"";
    const size_t line = text.find(rival);
    if (line == std::string::npos) return false;
    const size_t end = text.find('\n', line);
    const std::string record = text.substr(line, end - line);
    std::string more;
    for (char n : {'4', '5', '6', '7'}) {
        std::string copy = record;
        copy[rival.size() - 2] = n;
        more += "\n        " + copy;
    }
    text.insert(end, more);
    const std::pair<const char*, const char*> edits[] = {
        {"\"NumRacers\": 4, \"TimeLimit\": 90.0", "\"NumRacers\": 8, \"TimeLimit\": 120.0"},
        {"\"Opponents\": [\"demo_rival1\", \"demo_rival2\", \"demo_rival3\"]",
         "\"Opponents\": [\"demo_rival1\", \"demo_rival2\", \"demo_rival3\", \"demo_rival4\", \"demo_rival5\", "
         "\"demo_rival6\", \"demo_rival7\"]"},
        {"\"TrafficLevel\": 0, \"CopsInRace\": false, \"MaxCops\": 0, \"gameplayvault\": \"\", \"Children\": [\"demo_initial\"",
         // A race names its traffic pattern; without one the roads spawn no traffic.
         "\"TrafficLevel\": 100, \"TrafficPattern\": \"default\", \"CopsInRace\": true, \"MaxCops\": 4, "
         "\"gameplayvault\": \"\", \"Children\": [\"demo_initial\""},
    };
    for (const auto& [from, into] : edits) {
        const size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, std::strlen(from), into);
    }
    std::ofstream(gameplay, std::ios::binary | std::ios::trunc) << text;
    return true;
}

bool Racing() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING; }
bool RaceOver() { return RaceResultPostRaceFlowEntered(); }

// The cars of a list that are out on the road (a pool keeps the others parked).
size_t OnTheRoad(eVehicleList list)
{
    size_t n = 0;
    for (const IVehicle* vehicle : IVehicle::GetList(list)) n += vehicle->IsActive() ? 1 : 0;
    return n;
}

// The heavy race in this process, as zyl runs a direct start on the virtual clock.
bool RunHeavyRace(const std::string& sources, const fs::path& root)
{
    const fs::path heavy = root / "heavy";
    if (!WriteHeavySources(sources, heavy) || !BuildDemoDiscData(heavy.string(), (root / "heavy_disc").string())) {
        std::fprintf(stderr, "bench_race_headless: cannot make the heavy race's disc\n");
        return false;
    }
    const std::string disc = (root / "heavy_disc").string(), out = (root / "heavy_out").string();
    const std::string input = sources + "/input/demo-race.txt";
    const char* options[] = {"zyl", "--disc", disc.c_str(), "--out", out.c_str(), "--skip-fe", "--virtual-clock",
                             "--headless", "--input", input.c_str()};
    HostOptions hostOptions;
    std::string error;
    if (!HostParseOptions(10, const_cast<char**>(options), "", &hostOptions, &error) ||
        !HostApplyOptions(hostOptions, &error)) {
        std::fprintf(stderr, "bench_race_headless: %s\n", error.c_str());
        return false;
    }
    SkipFE = 1;
    SkipFEMaxCops = 4;
    SkipFEOverrideTrafficDensity = true;  // at SkipFETrafficDensity, 100 %
    DALManager::Get().SetInt(DALManager::kIsCopsInRace, 1);
    MainStartup(0, nullptr);
    RaceResultListen();
    HostRunStats stats;
    HostRunFrames(MainRunFrame, Racing, 5000, &stats);
    if (!Racing()) {
        std::fprintf(stderr, "bench_race_headless: the heavy race did not start\n");
        return false;
    }
    // The police join as a race's script calls them: cars in pursuit of the
    // player, from out of sight.
    for (int i = 0; i < 4; ++i) GameHooksPolice::Game_SpawnCopNearRacer(1, 100.0f, true);
    constexpr long kRaceFrames = 120 * 60;
    size_t mostCops = 0, mostTraffic = 0;
    bool pursuit = false;
    const auto start = std::chrono::steady_clock::now();
    long frames = 0;
    for (; frames < kRaceFrames && !RaceOver(); ++frames) {
        HostRunFrames(MainRunFrame, RaceOver, 1, &stats);
        mostCops = std::max(mostCops, OnTheRoad(VEHICLE_AICOPS));
        mostTraffic = std::max(mostTraffic, OnTheRoad(VEHICLE_AITRAFFIC));
        if (ICopMgr* cops = ICopMgr::mInstance) pursuit = pursuit || cops->IsPlayerPursuitActive();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int racers = GRaceStatus::fObj ? GRaceStatus::fObj->GetNumRacers() : 0;
    std::printf("heavy_race (in this process): %.1f s of racing in %.1f s of wall time: %.2f x real time (%s; "
                "%d racers, at most %zu traffic and %zu police cars at once, player pursued: %s)\n",
                frames / 60.0, wall, frames / 60.0 / wall, RaceOver() ? "race ended" : "120 s reached", racers,
                mostTraffic, mostCops, pursuit ? "yes" : "no");
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    OSHostSetReportMode(OS_HOST_REPORT_QUIET);
    const fs::path build = BenchBuildDir();
    std::string sources;
    fs::path root;
    if (!BenchStartDemo("bench_race_headless", argc, argv, &sources, &root)) return 1;
    bench::ZylRace undrawn, headless, drawn;
    const double cpu0 = ChildrenCpu();
    const bool ran = Race(build, root, sources, "--no-draw", &undrawn);
    const double undrawnCpu = ChildrenCpu() - cpu0;
    const bool others = ran && Race(build, root, sources, "--headless", &headless) && Race(build, root, sources, "", &drawn);
    const double cpu1 = ChildrenCpu();
    const double startUp = others ? StartUpWall(build, root, sources) : 0;
    const double startUpCpu = ChildrenCpu() - cpu1;
    if (!others || startUp <= 0) {
        fs::remove_all(root);
        return 1;
    }
    for (const auto& [name, run] : {std::pair{"nothing drawn", undrawn}, std::pair{"headless", headless},
                                    std::pair{"every frame drawn", drawn}}) {
        const double simulated = run.ticks / 60.0;
        std::printf("race_headless (%s, %s): %.1f s of race in %.1f s of wall time: %.2f x real time, %.0f frames/s "
                    "(%ld frames, start-up included)\n",
                    BenchRunKind(), name, simulated, run.wall, simulated / run.wall,
                    run.frames / run.wall, run.frames);
    }
    const double raced = undrawn.wall - startUp;
    std::printf("race_headless (nothing drawn): start-up %.2f s; the race after it %.1f s of race in %.2f s: %.1f x "
                "real time (goal 30)\n",
                startUp, undrawn.ticks / 60.0, raced, raced > 0 ? undrawn.ticks / 60.0 / raced : 0.0);
    const double racedCpu = undrawnCpu - startUpCpu;
    std::printf("race_headless (nothing drawn, processor time of all its threads): start-up %.2f s; the race "
                "after it %.2f s: %.1f x real time\n",
                startUpCpu, racedCpu, racedCpu > 0 ? undrawn.ticks / 60.0 / racedCpu : 0.0);
    std::printf("race_headless: headless takes %.2f x the wall time of nothing drawn, drawing every frame %.2f x\n",
                headless.wall / undrawn.wall, drawn.wall / undrawn.wall);
    std::fflush(stdout);
    const bool heavy = RunHeavyRace(sources, root);
    std::fflush(stdout);
    fs::remove_all(root);
    // As zyl leaves: the game's threads are still at work.
    std::_Exit(heavy ? 0 : 1);
}
