// The demo race run on a damaged disc, with a time limit, and what came of
// it: refused cleanly, warned and raced, raced as on the good disc, raced
// silently otherwise, stopped otherwise, or hung.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/DiscDamage.h"

enum class DamageVerdict {
    Refused,     // left with the data-error status, naming the file, no assertion banner
    Warned,      // raced, with a message naming the file
    Alike,       // raced as on the good disc, without a word
    Differ,      // raced silently to another result
    NamedAbort,  // an assertion banner naming the file, and the abort
    Abort,       // the abort, without the file's name
    Signal,      // another signal
    Unnamed,     // another stop without the file's name
    Hung,        // still running at the time limit
    Count
};

const char* DamageVerdictName(DamageVerdict verdict);
// Aborts, hangs and stops that do not name the file.
bool IsDamageFailure(DamageVerdict verdict);

// One road through the game a damaged disc is tried on: the demo race
// started directly, or the front end from power-on (on an empty save folder
// of its own), in the console's language or another.
struct RaceCommand {
    std::string run32;    // build/run32
    std::string zyl;      // build/zyl
    std::string input;    // the input script
    int timeLimit = 120;  // seconds
    long frames = 20000;  // a limit far past the race's end, unless cut short
    bool skipFE = true;   // the race started directly; else the front end's road
    std::string language; // --language, or the console's own when empty
    std::string road = "race";  // the road's name in the campaign's lines
};

// The roads the campaign tries each file on: the demo race, the front end's
// road to the race (fe-to-race.txt) and that road in Japanese.
std::vector<RaceCommand> DamageRoads(const std::string& run32, const std::string& zyl, const std::string& inputDir);
// Whether the road tries the file: the race no front-end file, the front
// end no race file, the Japanese road only the Japanese files.
bool DamageRoadReads(const RaceCommand& road, const std::string& file);

struct RaceRunResult {
    int status = -1;  // exit status, or -1
    int signal = 0;   // the signal that ended it, or 0
    bool hung = false;
    std::string out, err;
    std::string result;  // from the "race:" line through the digest, or the front end's last state
};

// Runs the race on the disc (stdout and stderr in workDir) and waits at most
// the time limit, then kills it.
RaceRunResult RunDamageRace(const RaceCommand& command, const std::string& discDir, const std::string& workDir);

// What the run on a variant came to, against the run on the good disc.
DamageVerdict JudgeDamageRace(const RaceRunResult& good, const RaceRunResult& run, const std::string& file);

struct DamageOutcome {
    DamageVariant variant;
    DamageVerdict verdict = DamageVerdict::Unnamed;
    std::string message;  // the run's first line on standard error that tells why
    std::string road;     // the road that gave the verdict (the worst of those tried)
};

// A road with its run on the good disc.
struct DamageRoadRun {
    RaceCommand command;
    RaceRunResult good;
};

// Runs every variant on a copy of the good disc under workRoot, `jobs` at a
// time; `done` hears of each as it ends (from the runners' threads, one at a time).
std::vector<DamageOutcome> RunDamageCampaign(const RaceCommand& command, const std::string& goodDisc,
                                             const RaceRunResult& good, const std::vector<DamageVariant>& variants,
                                             const std::string& workRoot, int jobs,
                                             const std::function<void(const DamageOutcome&)>& done);
// The same over several roads: each variant on every road that reads its
// file, its verdict the worst of them.
std::vector<DamageOutcome> RunDamageCampaign(const std::vector<DamageRoadRun>& roads, const std::string& goodDisc,
                                             const std::vector<DamageVariant>& variants, const std::string& workRoot,
                                             int jobs, const std::function<void(const DamageOutcome&)>& done);

// The table of the outcomes: one line per file, a column per verdict.
std::string DamageTable(const std::vector<DamageOutcome>& outcomes);
