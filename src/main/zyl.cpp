// zyl: the game program. Mounts the disc and runs the frame loop.
#include <cstdio>
#include <string>

#include "host/dvd/DVD.h"
#include "host/hio/HIO2.h"
#include "host/main/HostOptions.h"
#include "host/os/OS.h"
#include "host/os/OSPower.h"
#include "platform/PlenkSyncTask.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/input/KeyboardManager.h"

namespace {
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
    HIOHostSetOutputDir(options.outDir.c_str());
    KeyboardManager::SetDebugKeyboardEnabled(options.debugKeyboard);
    // The console comes up in its fixed order; SIGINT and SIGTERM are the
    // power button from here on.
    InitPlatform();
    OSHostTakePowerSignals();
    if (options.driveStatus != DVD_STATE_END) DVDHostSetDriveStatus(options.driveStatus);

    // Interim: empty frames paced at 60 Hz until the main loop exists.
    const OSTime frameTicks = OSSecondsToTicks(1) / 60;
    OSTime next = OSGetTime();
    long frames = 0;
    while (options.frames < 0 || frames < options.frames) {
        ++frames;
        SYNCTASK_run();  // the disc-error task among them
        next += frameTicks;
        OSTime now = OSGetTime();
        if (next > now) OSSleepTicks(next - now);
        else next = now;
    }
    std::printf("zyl: ran %ld frames on the disc '%s' (%u files)\n", frames, options.discDir.c_str(),
                DVDHostGetFileCount());
    return 0;
}
