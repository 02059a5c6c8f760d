// The video mode the display runs in; the renderer's video output sets it once.
#pragma once

enum VIDEO_MODE {
    MODE_PAL = 0,
    MODE_PAL60 = 1,
    MODE_NTSC = 2,
};

extern VIDEO_MODE CurrentVideoMode;  // starts as MODE_NTSC

VIDEO_MODE GetVideoMode();
// Sets the mode; returns the previous one.
VIDEO_MODE SetVideoMode(VIDEO_MODE mode);
