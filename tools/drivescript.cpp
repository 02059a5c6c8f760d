// drivescript: drives the race of a demo input script again. The demo's
// scripts are played blind, so once anything before or in the race plays
// differently (the front end's length moves the game's random numbers the
// rivals race by) the old driving misses the road. This tool works the
// driving out again, closed-loop, along the path the old driving took.
//
//   drivescript record PATH -- ZYL-OPTIONS
//       plays the --input script as zyl would and writes to PATH the
//       player's path through the race (from its first racing frame to the
//       script's last race line) and where the results came.
//   drivescript drive PATH OUT -- ZYL-OPTIONS
//       plays the --input script's front end (every line before the race's
//       first throttle press), then steers the player's car along PATH,
//       braking where it runs well over the path's speed and pressing the
//       reset when it is stuck off the road, writing each change of the
//       remote as a script line, until the car
//       is home; lets go, waits for the results and plays the script's
//       lines after the race moved by as many frames as the results moved.
//       OUT gets the whole new script.
//
// The race part of a script runs from its first line that presses button 2
// to the line before its first A after that.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cFEng.h"
#include "gameplay/GActivity.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/input/InputHost.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "lib/CarOnGroundSeen.h"
#include "lib/PathFollower.h"
#include "main/Startup.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

constexpr const char* kResultsPackage = "FePostRaceResults.fng";
// After the script's last line the run goes on this long, as the demo's does.
constexpr long kFramesAfterLastLine = 423;
// A car stuck off the road is put back on it with a press of this many
// frames, at most once in kResetWait.
constexpr long kResetPress = 2, kResetWait = 120;

struct ScriptLine {
    long frame = -1;  // -1: a comment or blank line
    std::string text;
};

struct SplitScript {
    std::vector<ScriptLine> lines;
    size_t raceFirst = 0, raceEnd = 0;  // [raceFirst, raceEnd): the race's lines
};

bool Presses(const std::string& line, const char* button)
{
    const size_t at = line.find("buttons=");
    if (at == std::string::npos) return false;
    std::string list = line.substr(at + 8);
    list = list.substr(0, list.find(' '));
    std::stringstream names(list);
    std::string name;
    while (std::getline(names, name, '+'))
        if (name == button) return true;
    return false;
}

bool ReadScript(const std::string& path, SplitScript* out, std::string* error)
{
    std::ifstream in(path);
    if (!in) return *error = "cannot read " + path, false;
    std::string text;
    while (std::getline(in, text)) {
        ScriptLine line;
        line.text = text;
        if (!text.empty() && text[0] >= '0' && text[0] <= '9') line.frame = std::strtol(text.c_str(), nullptr, 10);
        out->lines.push_back(line);
    }
    auto& lines = out->lines;
    size_t i = 0;
    while (i < lines.size() && !(lines[i].frame >= 0 && Presses(lines[i].text, "2"))) ++i;
    if (i == lines.size()) return *error = path + " has no race (no line presses button 2)", false;
    out->raceFirst = i;
    while (i < lines.size() && !(lines[i].frame >= 0 && Presses(lines[i].text, "A"))) ++i;
    // The comments just before the first A belong to what follows.
    size_t end = i;
    while (end > out->raceFirst && lines[end - 1].frame < 0) --end;
    out->raceEnd = end;
    return true;
}

std::string Join(const std::vector<ScriptLine>& lines, size_t from, size_t to, long shift)
{
    std::string text;
    for (size_t i = from; i < to; ++i) {
        if (lines[i].frame < 0) {
            text += lines[i].text + "\n";
            continue;
        }
        const std::string rest = lines[i].text.substr(lines[i].text.find_first_not_of("0123456789"));
        text += std::to_string(lines[i].frame + shift) + rest + "\n";
    }
    return text;
}

long FirstFrame(const std::vector<ScriptLine>& lines, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (lines[i].frame >= 0) return lines[i].frame;
    return -1;
}

long LastFrame(const std::vector<ScriptLine>& lines, size_t from, size_t to)
{
    long last = -1;
    for (size_t i = from; i < to; ++i) last = std::max(last, lines[i].frame);
    return last;
}

bool Racing()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    const GActivity* activity = race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetActivity() : nullptr;
    const GState* state = activity != nullptr ? activity->GetCurrentState() : nullptr;
    return state != nullptr && std::strcmp(state->Name().GetString(), "racing") == 0;
}

ISimable* PlayerCar()
{
    for (IVehicle* car : IVehicle::GetList(VEHICLE_PLAYERS)) return car->GetSimable();
    return nullptr;
}

bool PlayerHome()
{
    ISimable* car = PlayerCar();
    GRaceStatus* race = GRaceStatus::fObj;
    GRacerInfo* info = car != nullptr && race != nullptr ? race->GetRacerInfo(car) : nullptr;
    return info != nullptr && info->IsFinishReason(kFinishReason_Completed);
}

bool ResultsUp() { return cFEng::Get() != nullptr && cFEng::Get()->IsPackagePushed(kResultsPackage); }

// --- the run ----------------------------------------------------------------

enum class Mode { kRecord, kDrive };

struct Run {
    Mode mode = Mode::kRecord;
    SplitScript script;
    long frame = 0;  // the frame about to run
    long racingFrom = -1, resultsAt = -1, homeAt = -1, stopAt = -1;
    // record
    long raceLastLine = 0;
    std::vector<std::string> samples;
    // drive
    long oldRacingFrom = 0, oldResultsAt = 0, oldThrottleAt = 0, oldAfterRace = -1;
    PathFollower* follower = nullptr;
    bool done = false;
    std::string lastCommand;
    std::string raceLines;
    long shift = 0;
    int place = 0;  // the player's place home, 0 if not home
    long resetUntil = -1;  // the reset button is held until this frame
    int resets = 0;
};
Run gRun;

std::string CommandText(const DriverCommand& c)
{
    std::string text = "remote0";
    if (c.throttle) text += " buttons=2";
    else if (c.brake) text += " buttons=1";
    if (c.roll != 0.0f) {
        char acc[48];
        std::snprintf(acc, sizeof acc, " acc=%.2f,-1,0", static_cast<double>(c.roll));
        text += acc;
    }
    return text;
}

void Say(long frame, const std::string& command)
{
    const std::string line = std::to_string(frame) + " " + command + "\n";
    gRun.raceLines += line;
    InputHostLoadScriptText(line.c_str(), "driver");
    gRun.lastCommand = command;
}

void DriveBeforeFrame()
{
    Run& r = gRun;
    if (r.racingFrom < 0 || r.done) return;
    const long throttleAt = r.racingFrom + (r.oldThrottleAt - r.oldRacingFrom);
    if (r.frame + 1 < throttleAt) return;
    ISimable* car = PlayerCar();
    if (car == nullptr) return;
    if (PlayerHome() || r.follower->Nearest() + 1 >= r.follower->Size()) {
        r.homeAt = r.frame;
        GRacerInfo* info = GRaceStatus::fObj->GetRacerInfo(car);
        r.place = info != nullptr && PlayerHome() ? info->GetRanking() : 0;
        Say(r.frame + 1, "remote0");
        r.done = true;
        return;
    }
    const CarOnGround seen = SeeCarOnGround(*car);
    const DriverCommand steer = r.follower->Steer(seen);
    // Stuck off the path (knocked off the road, say): the reset button puts
    // the car back on the road, as a player would.
    if (r.frame < r.resetUntil) return;
    if (r.follower->Stuck(seen) && r.frame > r.resetUntil + kResetWait) {
        Say(r.frame + 1, "remote0 buttons=MINUS");
        r.resetUntil = r.frame + kResetPress;
        ++r.resets;
        return;
    }
    const std::string command = CommandText(steer);
    if (r.frame % 600 == 0)
        std::printf("drivescript: frame %ld, %zu of %zu along the path, %.1f m off it, %.1f m/s\n", r.frame,
                    r.follower->Nearest(), r.follower->Size(), static_cast<double>(r.follower->Offset()),
                    static_cast<double>(seen.speed));
    if (command != r.lastCommand) Say(r.frame + 1, command);
}

void Frame()
{
    Run& r = gRun;
    if (r.mode == Mode::kDrive) DriveBeforeFrame();
    MainRunFrame();
    if (r.racingFrom < 0 && Racing()) r.racingFrom = r.frame;
    if (r.mode == Mode::kRecord && r.racingFrom >= 0 && r.frame <= r.raceLastLine) {
        if (ISimable* car = PlayerCar()) {
            const CarOnGround seen = SeeCarOnGround(*car);
            char line[160];
            std::snprintf(line, sizeof line, "%ld %.4f %.4f %.4f\n", r.frame, static_cast<double>(seen.x),
                          static_cast<double>(seen.y), static_cast<double>(seen.speed));
            r.samples.push_back(line);
        }
    }
    if (r.resultsAt < 0 && ResultsUp()) {
        r.resultsAt = r.frame;
        if (r.mode == Mode::kRecord) {
            r.stopAt = r.frame;
        } else {
            r.shift = r.resultsAt - r.oldResultsAt;
            const auto& s = r.script;
            InputHostLoadScriptText(Join(s.lines, s.raceEnd, s.lines.size(), r.shift).c_str(), "after the race");
            r.stopAt = LastFrame(s.lines, s.raceEnd, s.lines.size()) + r.shift + kFramesAfterLastLine;
        }
    }
    ++r.frame;
}

bool Stop() { return gRun.stopAt >= 0 && gRun.frame > gRun.stopAt; }

bool ReadPath(const std::string& path, std::vector<PathSample>* samples, std::string* error)
{
    std::ifstream in(path);
    if (!in) return *error = "cannot read " + path, false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "racing") fields >> gRun.oldRacingFrom;
        else if (key == "throttle") fields >> gRun.oldThrottleAt;
        else if (key == "results") fields >> gRun.oldResultsAt;
        else if (key == "after") fields >> gRun.oldAfterRace;
        else {
            PathSample s;
            std::istringstream sample(line);
            long frame;
            if (!(sample >> frame >> s.x >> s.y >> s.speed)) return *error = "bad line in " + path + ": " + line, false;
            samples->push_back(s);
        }
    }
    if (samples->empty() || gRun.oldResultsAt == 0) return *error = path + " holds no path", false;
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: drivescript record PATH -- ZYL-OPTIONS\n"
                         "       drivescript drive PATH OUT -- ZYL-OPTIONS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int dashes = 1;
    while (dashes < argc && std::strcmp(argv[dashes], "--") != 0) ++dashes;
    if (dashes >= argc || dashes < 3) return Usage();
    const bool record = std::strcmp(argv[1], "record") == 0;
    if (!record && (std::strcmp(argv[1], "drive") != 0 || dashes != 4)) return Usage();
    if (record && dashes != 3) return Usage();
    const std::string pathFile = argv[2];
    const std::string outFile = record ? "" : argv[3];

    std::vector<char*> zylArgs{argv[0]};
    for (int i = dashes + 1; i < argc; ++i) zylArgs.push_back(argv[i]);
    HostOptions options;
    std::string error;
    if (!HostParseOptions(static_cast<int>(zylArgs.size()), zylArgs.data(), "disc", &options, &error) ||
        options.inputScript.empty()) {
        std::fprintf(stderr, "drivescript: %s\n", error.empty() ? "no --input script" : error.c_str());
        return 2;
    }
    Run& r = gRun;
    r.mode = record ? Mode::kRecord : Mode::kDrive;
    if (!ReadScript(options.inputScript, &r.script, &error)) {
        std::fprintf(stderr, "drivescript: %s\n", error.c_str());
        return 1;
    }
    const SplitScript& s = r.script;
    r.raceLastLine = LastFrame(s.lines, s.raceFirst, s.raceEnd);
    std::vector<PathSample> path;
    if (!record && !ReadPath(pathFile, &path, &error)) {
        std::fprintf(stderr, "drivescript: %s\n", error.c_str());
        return 1;
    }
    // The lines after the race are moved by as far as the results moved from
    // where the recorded script had them: they must be that script's.
    if (!record && FirstFrame(s.lines, s.raceEnd, s.lines.size()) != r.oldAfterRace) {
        std::fprintf(stderr,
                     "drivescript: the lines after the race in %s are not those of the script %s was recorded "
                     "from (it had them from frame %ld)\n",
                     options.inputScript.c_str(), pathFile.c_str(), r.oldAfterRace);
        return 1;
    }
    PathFollower follower(path);
    r.follower = &follower;
    if (!HostApplyOptions(options, &error)) {
        std::fprintf(stderr, "drivescript: %s\n", error.c_str());
        return 1;
    }
    if (!record) InputHostLoadScriptText(Join(s.lines, 0, s.raceFirst, 0).c_str(), "front end");
    MainStartup(0, nullptr);
    HostRunStats stats;
    HostRunFrames(Frame, Stop, options.frames, &stats);

    if (record) {
        std::ofstream out(pathFile);
        out << "# the player's path through the race of " << options.inputScript << ": frame, x, y, speed\n";
        out << "racing " << r.racingFrom << "\nthrottle " << s.lines[s.raceFirst].frame << "\nresults " << r.resultsAt
            << "\nafter " << FirstFrame(s.lines, s.raceEnd, s.lines.size()) << "\n";
        for (const std::string& line : r.samples) out << line;
        std::printf("drivescript: racing from frame %ld, results at %ld, %zu samples\n", r.racingFrom, r.resultsAt,
                    r.samples.size());
        return r.resultsAt >= 0 && out ? 0 : 1;
    }
    std::ofstream out(outFile);
    out << Join(s.lines, 0, s.raceFirst, 0) << r.raceLines << Join(s.lines, s.raceEnd, s.lines.size(), r.shift);
    std::printf("drivescript: racing from frame %ld, home at %ld in place %d (%d resets), results at %ld (moved "
                "%+ld), last frame %ld\n",
                r.racingFrom, r.homeAt, r.place, r.resets, r.resultsAt, r.shift, r.stopAt);
    return r.resultsAt >= 0 && out ? 0 : 1;
}
