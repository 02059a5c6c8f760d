// The host side of a run of the game program: options applied, frames run.
#include "host/main/HostRun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "host/ax/AXHost.h"

#include "host/dvd/DVD.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostTiming.h"
#include "host/gx/GXRaster.h"
#include "host/hio/HIO2.h"
#include "host/input/InputHost.h"
#include "host/nand/NAND.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "host/sc/SC.h"
#include "host/vi/VI.h"

namespace {

// --dump-frames: the loop frames whose pictures go to the dump folder.
std::vector<long> sDumpFrames;
std::string sDumpDir;
// The frames drawn before a dumped one (the others draw only what the game
// reads back): the picture shown after a frame may be one drawn two frames
// before (two are queued while racing), and that frame reads what the
// frames before it left in the frame buffer and its copies. The car's
// reflection samples the last frame's picture, its own reflection in it,
// kept in 16 bits, so a trace of the copies the headless frames left may
// last some frames (measured on the demo race, nothing drawn before a dump:
// seven frames drawn still changed the car's pixels, eight left none).
constexpr long kDumpDrawnFrames = 8;

void DumpFrameDrawing(long frame)
{
    bool draw = false;
    for (long f : sDumpFrames) draw |= f >= frame && f < frame + kDumpDrawnFrames;
    GXHostSetHeadless(!draw);
}

bool DumpFrameWritten(long frame)
{
    if (std::find(sDumpFrames.begin(), sDumpFrames.end(), frame) == sDumpFrames.end()) return true;
    std::vector<u8> rgb;
    u32 w = 0, h = 0;
    GXHostShownPicture(&rgb, &w, &h);
    const std::string path = sDumpDir + "/" + GXHostFrameDumpName(static_cast<u32>(frame));
    if (GXHostWritePng(path.c_str(), rgb.data(), w, h)) return true;
    std::fprintf(stderr, "zyl: cannot write the frame dump in %s (first at %s)\n", sDumpDir.c_str(), path.c_str());
    sDumpFrames.clear();
    GXHostSetHeadless(true);
    return false;
}

// Whether saves can be kept in `dir` (made when missing): a folder that
// could not take them would lose the player's progress without a word. A
// probe file is written and removed, as only a write tells (the owner's
// rights, a read-only or immutable folder, a full disk).
bool SaveFolderUsable(const std::string& dir, std::string* why)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        *why = ec ? ec.message() : "it is not a folder";
        return false;
    }
    // Asked, not probed with a file of our own: two games may start on one
    // folder at once. access() answers for a read-only file system too.
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    return true;
}

// Start-up's input frames: the thread running start-up, and the wait hook
// it stands in front of.
std::thread::id sStartupThread;
VIHostHook sHookBehindStartup = nullptr;

void StartupFrameWhileWaiting()
{
    if (std::this_thread::get_id() == sStartupThread) InputHostBeginStartupFrame();
    if (sHookBehindStartup != nullptr) sHookBehindStartup();
}

}  // namespace

void HostRunStartup(void (*startup)(int, char**), int argc, char** argv)
{
    sStartupThread = std::this_thread::get_id();
    sHookBehindStartup = VIHostSetWaitHook(StartupFrameWhileWaiting);
    startup(argc, argv);
    VIHostSetWaitHook(sHookBehindStartup);
    sHookBehindStartup = nullptr;
    sStartupThread = std::thread::id();
}

bool HostApplyOptions(const HostOptions& options, std::string* error)
{
    OSHostSetReportMode(options.verbose ? OS_HOST_REPORT_SHOWN : OS_HOST_REPORT_QUIET);
    // The call log serves tests; a long run must not grow it.
    GXHostSetRecording(false);
    GXHostSetOneFrameLog(true);
    // A folder there that cannot be read is told apart from no folder at all.
    std::error_code ec;
    if (std::filesystem::is_directory(options.discDir, ec) && access(options.discDir.c_str(), R_OK | X_OK) != 0) {
        *error = "cannot read the disc folder '" + options.discDir + "': " + std::strerror(errno);
        return false;
    }
    if (!DVDHostSetRoot(options.discDir.c_str())) {
        *error = "cannot read the disc folder '" + options.discDir + "' (make run builds the demo disc)";
        return false;
    }
    HIOHostSetOutputDir(options.outDir.c_str());
    std::string why;  // (none given: the console memory's own default folder)
    if (!options.saveDir.empty() && !SaveFolderUsable(options.saveDir, &why)) {
        *error = "cannot keep saves in the folder '" + options.saveDir + "': " + why;
        return false;
    }
    NANDHostSetRoot(options.saveDir.c_str());
    SCHostSetLanguage(static_cast<u8>(options.language));
    SCHostSetAspectRatio(options.widescreen ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
    SCHostSetEuRgb60Mode(options.euRgb60);
    VIHostSetTvFormat(options.tvFormat);
    VIHostSetScanMode(options.progressive ? VI_PROGRESSIVE : VI_INTERLACE);
    VIHostSetDTVStatus(options.progressive ? 1 : 0);
    if (!options.inputScript.empty()) {
        // The script says which controllers are in from its first frame: a
        // run after another in this process starts without the last one's
        // remotes and pads, as the program does.
        InputHostReset();
        if (!InputHostLoadScript(options.inputScript.c_str())) {
            *error = std::string("input script refused: ") + InputHostScriptError();
            return false;
        }
    } else {
        InputHostSetBackend(INPUT_HOST_SDL);  // falls back to no input without SDL2's controllers
    }
    // A replay follows its capture only when the run's time does: on the
    // virtual clock time passes only with the display's retraces, never while
    // a blocking load waits on the disc, so the warning screen, the blocking
    // tasks' reduced frames and every frame's time step come out the same.
    // Set before the timing, so that no thread is started only to stand still.
    if (options.virtualClock || options.captureJoylog || options.replayJoylog) OSHostUseVirtualClock(true);
    // The graphics processor and the display's retraces run by themselves,
    // retraces every 1/60 s (1/50 s for PAL) as on the console.
    GXHostSetTiming(GX_HOST_REAL_TIME);
    // The game draws its picture with the software rasteriser. Headless, it
    // draws only what the game reads back: the frames shown are skipped,
    // which under emulation saves most of the time a frame takes.
    GXHostSetBackEnd(GXHostRasteriser());
    // A dump of chosen frames draws only the frames before each of them.
    sDumpFrames = options.dumpFrames;
    sDumpDir = sDumpFrames.empty() ? std::string() : options.frameDump;
    if (!sDumpDir.empty()) {
        std::error_code ignored;  // a folder that cannot be made fails at the first frame written
        std::filesystem::create_directories(sDumpDir, ignored);
    }
    GXHostSetHeadless(options.headless || !sDumpFrames.empty());
    // A run that checks only the simulation pays for no pixels at all.
    GXHostSetDrawing(!options.noDraw);
    GXHostSetRasterWorkers(options.rasterWorkers);
    GXHostFrameOutputSettings output;
    output.window = options.window, output.widescreen = options.widescreen;
    output.screenshot = options.screenshot, output.frameDump = sDumpFrames.empty() ? options.frameDump : std::string();
    GXHostSetFrameOutput(output);
    // The sound: into the file asked for, else to the audio device beside
    // the window on the real clock (silent without one), else nowhere; mixed
    // as time passes.
    if (!options.audioOut.empty()) {
        if (!AXHostOpenWav(options.audioOut, error)) return false;
    } else if (options.window && !OSHostIsVirtualClock()) {
        AXHostOpenSdl(options.verbose);
    }
    AXHostSetTiming(AX_HOST_REAL_TIME);
    return true;
}

bool HostRunFrames(void (*frame)(), bool (*stop)(), long limit, HostRunStats* stats)
{
    bool dumped = true;
    for (long n = 0; (limit < 0 || n < limit) && !stop(); ++n) {
        const OSTime start = OSGetTime();
        if (!sDumpFrames.empty()) DumpFrameDrawing(stats->frames);
        InputHostBeginFrame(static_cast<u32>(stats->frames));
        frame();
        GXHostFrameOutputAfterFrame();
        if (!sDumpFrames.empty()) dumped &= DumpFrameWritten(stats->frames);
        const double ms = static_cast<double>(OSGetTime() - start) / (OS_TIMER_CLOCK / 1000.0);
        stats->totalMs += ms;
        if (ms > stats->worstMs) stats->worstMs = ms;
        ++stats->frames;
    }
    return GXHostFrameOutputFinish() && dumped;
}
