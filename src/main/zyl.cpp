// zyl: the game program. Mounts the disc and runs the frame loop.
#include <csignal>
#include <cstdio>
#include <string>

#include "host/dvd/DVD.h"
#include "host/hio/HIO2.h"
#include "host/main/HostOptions.h"
#include "host/os/OS.h"
#include "platform/input/KeyboardManager.h"

namespace {
volatile std::sig_atomic_t sStopRequested = 0;
void OnStopSignal(int) { sStopRequested = 1; }

std::string FolderOf(const char* path)
{
    std::string p = path ? path : "";
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}
}  // namespace

int main(int argc, char** argv)
{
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
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    HIOHostSetOutputDir(options.outDir.c_str());
    KeyboardManager::SetDebugKeyboardEnabled(options.debugKeyboard);
    OSInit();
    DVDInit();

    // Interim: empty frames paced at 60 Hz until the main loop exists.
    const OSTime frameTicks = OSSecondsToTicks(1) / 60;
    OSTime next = OSGetTime();
    long frames = 0;
    while (!sStopRequested && (options.frames < 0 || frames < options.frames)) {
        ++frames;
        next += frameTicks;
        OSTime now = OSGetTime();
        if (next > now) OSSleepTicks(next - now);
        else next = now;
    }
    std::printf("zyl: ran %ld frames on the disc '%s' (%u files)\n", frames, options.discDir.c_str(),
                DVDHostGetFileCount());
    return 0;
}
