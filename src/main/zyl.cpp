// zyl: the game program. Mounts the disc, starts the game and runs its frames.
#include <cstdio>
#include <string>

#include "host/dvd/DVD.h"
#include "host/hio/HIO2.h"
#include "host/main/HostOptions.h"
#include "host/os/OS.h"
#include "host/os/OSPower.h"
#include "host/vi/VI.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "platform/input/KeyboardManager.h"

namespace {
std::string FolderOf(const char* path)
{
    std::string p = path ? path : "";
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

// Where the game flow stands: its state, and the step or load it waits on.
void PrintGameFlow()
{
    const GameFlowManager& flow = TheGameFlowManager;
    const int state = flow.GetState();
    std::printf("zyl: game flow reached %s", state >= 0 && state < kNumGameFlowStates
                                                   ? GameFlowStateNames[state] : "an unknown state");
    if (flow.WaitingForCallback && flow.pCallbackName)
        std::printf(", waiting for %s", flow.pCallbackName);
    else if (flow.pSingleFunction && flow.pSingleFunctionName)
        std::printf(", next step %s", flow.pSingleFunctionName);
    else if (state == GAMEFLOW_STATE_NONE && SkipFE)
        std::printf("; the direct race stopped at its start: the race starter is not built yet");
    std::printf("\n");
}

// The signals stay blocked from the program's first instruction: one that
// arrives while the libraries still start waits for the power button.
[[gnu::section(".preinit_array"), gnu::used]] void (*const sBlockPowerSignalsEarly)(int, char**, char**) =
    [](int, char**, char**) { OSHostBlockPowerSignals(); };
}  // namespace

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM are the power button from here on; taken before any
    // thread starts, so every thread keeps them blocked.
    OSHostTakePowerSignals();
    HostOptions options;
    std::string error;
    if (!HostParseOptions(argc, argv, FolderOf(argv[0]) + "/disc", &options, &error)) {
        std::fprintf(stderr, "zyl: %s\n%s", error.c_str(), HostUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(HostUsage(), stdout);
        return 0;
    }
    if (!DVDHostSetRoot(options.discDir.c_str())) {
        std::fprintf(stderr, "zyl: cannot read the disc folder '%s' (make run builds the demo disc)\n",
                     options.discDir.c_str());
        return 2;
    }
    HIOHostSetOutputDir(options.outDir.c_str());
    KeyboardManager::SetDebugKeyboardEnabled(options.debugKeyboard);
    SkipFE = options.skipFE ? 1 : 0;
    // Frames end on the display's retrace, every 1/60 s as on the console.
    VIHostSetPacedRetraces(true);
    MainStartup(argc, argv);
    if (options.driveStatus != DVD_STATE_END) DVDHostSetDriveStatus(options.driveStatus);

    long frames = 0;
    double totalMs = 0.0, worstMs = 0.0;
    while (!ExitTheGameFlag && (options.frames < 0 || frames < options.frames)) {
        const OSTime start = OSGetTime();
        MainRunFrame();
        const double ms = static_cast<double>(OSGetTime() - start) / (OS_TIMER_CLOCK / 1000.0);
        totalMs += ms;
        if (ms > worstMs) worstMs = ms;
        ++frames;
    }
    std::printf("zyl: ran %ld frames on the disc '%s' (%u files)\n", frames, options.discDir.c_str(),
                DVDHostGetFileCount());
    PrintGameFlow();
    std::printf("zyl: frame time mean %.2f ms, worst %.2f ms\n", frames ? totalMs / frames : 0.0, worstMs);
    return 0;
}
