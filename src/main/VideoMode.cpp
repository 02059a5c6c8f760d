// The video mode the display runs in.
#include "main/VideoMode.h"

VIDEO_MODE CurrentVideoMode = MODE_NTSC;

VIDEO_MODE GetVideoMode() { return CurrentVideoMode; }

VIDEO_MODE SetVideoMode(VIDEO_MODE mode)
{
    const VIDEO_MODE previous = CurrentVideoMode;
    CurrentVideoMode = mode;
    return previous;
}
