// The host side of a run of the game program: its options applied to the
// host layer, and the frame loop that zyl and its soak benchmark share.
#pragma once

#include <string>

#include "host/main/HostOptions.h"

// Points the host layer at the options: the disc folder, the output folder,
// the input (the --input script; else SDL2's devices when SDL2 can open its
// game controllers; else none), the game's debug reports (on standard error
// only with --verbose), the graphics call log (off, and bounded to one frame
// if turned on), the virtual clock (for --virtual-clock and the replay log's
// runs), retraces paced at 1/60 s, the rasteriser (headless or drawing every
// frame) and where shown frames go (the window, the frame dump, the
// screenshot). False, with the reason in
// `error`, when the disc folder cannot be read or the input script is refused.
bool HostApplyOptions(const HostOptions& options, std::string* error);

// Runs the program's start-up, startup(argc, argv): each time it waits for
// the display's next frame (on the thread that calls this) starts the next
// input frame of start-up (InputHostBeginStartupFrame), so that the screens
// start-up shows, the warning screen among them, take their presses.
void HostRunStartup(void (*startup)(int, char**), int argc, char** argv);

struct HostRunStats {
    long frames = 0;       // frames run so far
    double totalMs = 0.0;  // their time on the OS clock
    double worstMs = 0.0;
};

// Runs frames until `limit` more have run (negative: no limit) or stop()
// holds before a frame. Each frame starts input frame `stats->frames` (the
// first frame of a run is input frame 0), then calls frame() and hands the
// frame shown to the window and the frame dump; at the end writes the
// screenshot. False when the screenshot or a frame of the dump could not be
// written (a message on standard error names it).
bool HostRunFrames(void (*frame)(), bool (*stop)(), long limit, HostRunStats* stats);
