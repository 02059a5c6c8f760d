// zyl: the game program. Mounts the disc, starts the game and runs its frames.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DataError.h"
#include "host/ax/AXHost.h"
#include "host/dvd/DVD.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/nand/NAND.h"
#include "host/os/OS.h"
#include "host/os/OSPower.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "devlink/MoskInterface.h"
#include "frontend/localization/Languages.h"
#include "host/sc/SC.h"
#include "main/GameFlowManager.h"
#include "main/Joylog.h"
#include "main/RaceResult.h"
#include "main/RaceSummary.h"
#include "main/RoadLog.h"
#include "main/Startup.h"
#include "platform/input/KeyboardManager.h"

namespace {
// The game's debug reports, the static initialisers' among them, wait until
// the options say whether to show them (--verbose).
__attribute__((constructor(101))) void HoldEarlyReports() { OSHostSetReportMode(OS_HOST_REPORT_HELD); }

std::string FolderOf(const char* path)
{
    std::string p = path ? path : "";
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

// Length of a step's name without the line ends some names carry.
int NameLength(const char* name)
{
    size_t n = std::strlen(name);
    while (n > 0 && (name[n - 1] == '\n' || name[n - 1] == ' ')) --n;
    return static_cast<int>(n);
}

// Where the game flow stands: its state, and the step or load it waits on.
void PrintGameFlow()
{
    const GameFlowManager& flow = TheGameFlowManager;
    const int state = flow.GetState();
    std::printf("zyl: game flow reached %s", state >= 0 && state < kNumGameFlowStates
                                                   ? GameFlowStateNames[state] : "an unknown state");
    if (flow.WaitingForCallback && flow.pCallbackName)
        std::printf(", waiting for %.*s", NameLength(flow.pCallbackName), flow.pCallbackName);
    else if (flow.pSingleFunction && flow.pSingleFunctionName)
        std::printf(", next step %.*s", NameLength(flow.pSingleFunctionName), flow.pSingleFunctionName);
    std::printf("\n");
}

// The race of a direct start: the simulation's and the race's loading
// states, and where the player's car stands.
void PrintRace()
{
    const RaceSummary race = GetRaceSummary();
    std::printf("zyl: simulation %s, race state %s\n", GetSimStateName(race.simState),
                GetRaceStateName(race.raceState));
    if (race.hasRaceStatus) {
        if (race.raceClockRunning)
            std::printf("zyl: race clock running, %.3f s\n", race.raceTime);
        else
            std::printf("zyl: race clock stopped\n");
    }
    if (!race.hasCar) {
        std::printf("zyl: no player car\n");
        return;
    }
    // Exact to the bit: two runs on the virtual clock print the same figures.
    std::printf("zyl: player car at (%.9g, %.9g, %.9g), speed %.9g m/s, %u contact points, %s\n", race.position.x,
                race.position.y, race.position.z, race.speed, race.contactPoints,
                race.sleeping ? "asleep" : "awake");
}

// The signals stay blocked from the program's first instruction: one that
// arrives while the libraries still start waits for the power button.
[[gnu::section(".preinit_array"), gnu::used]] void (*const sBlockPowerSignalsEarly)(int, char**, char**) =
    [](int, char**, char**) { OSHostBlockPowerSignals(); };

// The replay log at the end of the run: the capture is saved (and becomes the
// next replay); a replay says whether it followed the recorded run.
// False when the capture could not be written.
bool PrintJoylog(const HostOptions& options)
{
    if (options.captureJoylog) {
        if (!Joylog::Save()) {
            std::fprintf(stderr, "zyl: cannot write the replay log %s/%s\n", options.outDir.c_str(),
                         kCaptureJoylogFilename);
            return false;
        }
        std::printf("zyl: replay log captured in %s/%s\n", options.outDir.c_str(), kCaptureJoylogFilename);
    } else if (options.replayJoylog) {
        if (Joylog::OutOfStepPosition >= 0)
            std::printf("zyl: the replay went out of step at byte %d of the log\n", Joylog::OutOfStepPosition);
        else
            std::printf("zyl: the replay followed the log%s\n", Joylog::IsReplaying() ? " (not yet at its end)" : " to its end");
    }
    return true;
}

// An output the user asked for (the replay log, a screenshot, the frame dump)
// that could not be written; standard output that cannot be written too.
constexpr int kUnwrittenOutputStatus = 1;

// A run stopped in any frame that names the save folder's changes (with
// --verbose) shows where a killed save would leave it; the frames that read
// it show when the game looks at its save.
long sFrame = 0;
void RunFrameNotingSaves()
{
    const u32 before = NANDHostFolderChanges();
    const u32 readsBefore = NANDHostCallCount(NAND_CALL_READ);
    MainRunFrame();
    RoadLogAfterFrame();
    if (NANDHostCallCount(NAND_CALL_READ) != readsBefore) OSReport("zyl: frame %ld reads the save folder\n", sFrame);
    if (NANDHostFolderChanges() != before) OSReport("zyl: frame %ld changes the save folder\n", sFrame);
    ++sFrame;
}

bool GameAsksToExit() { return ExitTheGameFlag != 0; }

// A direct start runs its race to the end: the frame in which the race hands
// over to its post-race flow is the last.
bool GameAsksToExitOrRaceEnded() { return GameAsksToExit() || RaceResultPostRaceFlowEntered(); }

// A disc plays only the languages of the region it was made for, and a
// console set to another gets English (the start-up's choice): said once, so
// that --language is not taken for ignored. The demo disc holds no region
// file and offers Japanese; the European one (mkdisc --europe) the rest.
void NoteLanguageNotOnTheDisc(const HostOptions& options)
{
    const eLanguages shown = GetCurrentLanguage();
    if (options.language == SC_LANG_ENGLISH || (shown != eLANGUAGE_ENGLISH && shown != eLANGUAGE_ENGLISH_EUROPE)) return;
    const char* name = HostLanguageName(options.language);
    std::fprintf(stderr, "zyl: --language %s: this disc's region does not offer it, so it plays in English; %s\n", name,
                 options.language == SC_LANG_JAPANESE ? "the disc without a region file (mkdisc) has it"
                                                      : "the European disc (mkdisc --europe) has it");
}

// Leaves at once once the output is out: the drive and alarm threads are
// still at work on the game's state (files may still be loading), so no
// destructor may tear it down.
[[noreturn]] void Leave(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("zyl: cannot write the summary to standard output\n", stderr);
        if (status == 0) status = kUnwrittenOutputStatus;
    }
    std::fflush(stderr);
    std::_Exit(status);
}
}  // namespace

int main(int argc, char** argv)
{
    // SIGINT, SIGTERM and SIGHUP are the power button from here on; taken before any
    // thread starts, so every thread keeps them blocked.
    OSHostTakePowerSignals();
    HostOptions options;
    std::string error;
    if (!HostParseOptions(argc, argv, FolderOf(argv[0]) + "/disc", &options, &error)) {
        OSHostSetReportMode(OS_HOST_REPORT_QUIET);
        std::fprintf(stderr, "zyl: %s\n%s", error.c_str(), HostUsage());
        Leave(2);
    }
    if (options.help) {
        OSHostSetReportMode(OS_HOST_REPORT_QUIET);
        std::fputs(HostUsage(), stdout);
        Leave(0);
    }
    if (!HostApplyOptions(options, &error)) {
        std::fprintf(stderr, "zyl: %s\n", error.c_str());
        Leave(kDataErrorStatus);
    }
    if (options.devlinkPort != 0) {  // the tool runs on this machine
        ForceMoskConnect = 1;
        ForceMoskConnectIP = "127.0.0.1";
        ForceMoskConnectPort = options.devlinkPort;
    }
    // A folder without the files start-up needs is no game disc: refused
    // before anything is loaded (or the folder indexed).
    for (const char* file : kStartupDiscFiles) {
        if (!DVDHostHasFile(file)) {
            std::fprintf(stderr, "zyl: the folder '%s' is not a game disc: %s is missing\n", options.discDir.c_str(),
                         file);
            Leave(kDataErrorStatus);
        }
    }
    KeyboardManager::SetDebugKeyboardEnabled(options.debugKeyboard);
    SkipFE = options.skipFE ? 1 : 0;
    // The replay log's mode is set before start-up, which writes or reads its header.
    if (options.captureJoylog) Joylog::StartCapturing();
    if (options.replayJoylog && !Joylog::StartReplaying()) {
        std::fprintf(stderr, "zyl: no replay log %s in %s\n", kReplayJoylogFilename, options.outDir.c_str());
        Leave(kDataErrorStatus);
    }
    if (options.verbose) RoadLogStart(&sFrame);
    HostRunStartup(MainStartup, argc, argv);
    NoteLanguageNotOnTheDisc(options);
    if (options.driveStatus != DVD_STATE_END) DVDHostSetDriveStatus(options.driveStatus);
    if (options.skipFE) RaceResultListen();

    HostRunStats stats;
    // An output asked for that could not be written leaves a non-zero status.
    bool written =
        HostRunFrames(RunFrameNotingSaves, options.skipFE ? GameAsksToExitOrRaceEnded : GameAsksToExit, options.frames, &stats);
    std::printf("zyl: ran %ld frames on the disc '%s' (%u files)\n", stats.frames, options.discDir.c_str(),
                DVDHostGetFileCount());
    if (!options.audioOut.empty())
        std::printf("zyl: %llu frames of sound written to %s, %.6f s of game time\n",
                    static_cast<unsigned long long>(AXHostFramesRun()), options.audioOut.c_str(),
                    static_cast<double>(OSGetTime() - AXHostTimingStart()) / OS_TIMER_CLOCK);
    PrintGameFlow();
    if (options.skipFE) PrintRace();
    written = PrintJoylog(options) && written;
    std::printf("zyl: frame time mean %.2f ms, worst %.2f ms\n", stats.frames ? stats.totalMs / stats.frames : 0.0,
                stats.worstMs);
    const int done = written ? 0 : kUnwrittenOutputStatus;
    if (!options.skipFE || GameAsksToExit()) Leave(done);
    if (!RaceResultPostRaceFlowEntered()) {
        std::printf("zyl: race did not end\n");
        Leave(3);
    }
    PrintRaceResult(stdout, stats.frames);
    Leave(done);
}
