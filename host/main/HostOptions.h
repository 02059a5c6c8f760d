// Command-line options of the game program that the host layer handles.
#pragma once

#include <string>
#include <vector>

struct HostOptions {
    std::string discDir;   // --disc DIR: the game disc
    std::string saveDir;   // --save DIR: the console's internal memory (saves)
    std::string outDir;    // --out DIR: host-I/O output files of the development tools
    std::string inputScript;  // --input FILE: an input script in place of SDL2's devices
    long frames = -1;      // --frames N: run N frames, then leave; -1 runs until stopped
    bool skipFE = false;   // --skip-fe: the direct-start road to a race, run to its result
    bool virtualClock = false;   // --virtual-clock: game time passes 1/60 s a frame, as fast as the host runs
    bool captureJoylog = false;  // --capture-joylog: record the run's replay log in the output folder
    bool replayJoylog = false;   // --replay-joylog: play back the replay log of the output folder
    bool debugKeyboard = false;  // --debug-keyboard: the debug keys and their cheats
    int driveStatus = 0;         // --drive-status N (not in the usage text): a forced disc drive state
    bool widescreen = false;     // --aspect 4:3|16:9: the console's aspect-ratio setting
    int language = 1;            // --language NAME: the console's language setting (SC_LANG_*, English at start)
    int tvFormat = 0;            // --tv ntsc|pal|eurgb60: VI_NTSC, or VI_PAL (EURGB60 is PAL with 60 Hz on)
    bool euRgb60 = false;
    bool progressive = false;    // --progressive: progressive scan set, with a cable for it
    bool window = false;         // --window: show the frames in a window when a display exists
    std::string screenshot;      // --screenshot FILE: the last frame shown, as PNG, at exit
    std::string frameDump;       // --frame-dump DIR: every frame shown, as numbered PNG files
    std::vector<long> dumpFrames;  // --dump-frames N,N,...: with --frame-dump, only these loop frames
    bool headless = false;       // --headless: draw only what the game reads back, no frame shown
    bool noDraw = false;         // --no-draw: headless, and nothing drawn at all
    unsigned int rasterWorkers = 0;  // --raster-workers N: the rasteriser's threads (0: one a core)
    std::string audioOut;        // --audio-out FILE: the sound as a WAV file, not played
    int devlinkPort = 0;         // --devlink PORT: the developer link to a tool on this machine (0: off)
    bool verbose = false;  // --verbose: the game's debug reports on standard error
    bool help = false;     // --help
};

// The most frames --dump-frames names.
constexpr std::size_t kHostMaxDumpFrames = 64;

// The most rasteriser threads --raster-workers takes.
constexpr unsigned int kHostMaxRasterWorkers = 64;

// Parses argv; `defaultDisc` is used when --disc is not given. Returns false
// with a message in `error` for an unknown option or a bad value.
bool HostParseOptions(int argc, char** argv, const std::string& defaultDisc, HostOptions* out, std::string* error);

// The usage text printed by --help.
const char* HostUsage();
// The --language name of a console language (SC_LANG_*), or "unknown".
const char* HostLanguageName(int language);
