// Frames on the host: the picture the display shows (the external frame
// buffer of the last flip, or black) as RGB rows, written to PNG files and
// shown in an SDL2 window.
#pragma once

#include <string>
#include <vector>

#include "host/gx/GXEnum.h"

// The picture shown now: the XFB's size in the display's render mode (640 x
// 480 before one is set), 3 bytes a pixel, row by row; black while the
// display is black. Reads the XFB once the rasteriser has finished with it.
void GXHostShownPicture(std::vector<u8>* rgb, u32* width, u32* height);

// Writes 8-bit RGB rows as a PNG file; false, with a report, when it cannot.
bool GXHostWritePng(const char* path, const u8* rgb, u32 width, u32 height);
// Reads a PNG file (any colour type) as 8-bit RGB rows; false when it cannot.
bool GXHostReadPng(const char* path, std::vector<u8>* rgb, u32* width, u32* height);

// Where shown frames go: a window, every frame into a folder, the last one
// into a file. The window's calls stay on the thread that runs the frames.
struct GXHostFrameOutputSettings {
    bool window = false;      // open a window when SDL2 is built in and a display exists
    bool widescreen = false;  // the window's shape: 16:9, else 4:3
    std::string screenshot;   // the last frame shown, at exit
    std::string frameDump;    // every frame the display takes, numbered frame_000000.png on
};
// Applies the settings; returns false when a window was asked for and none
// could open (the run goes on without one, with a message).
bool GXHostSetFrameOutput(const GXHostFrameOutputSettings& settings);
// After each frame (and after each retrace wait on the thread that set the
// output): a frame the display took since shows in the window. Frames go to
// the dump folder as the display takes them.
void GXHostFrameOutputAfterFrame();
// At exit: writes the screenshot and closes the window. False, with a
// message on standard error naming the path, when the screenshot or a frame
// of the dump could not be written.
bool GXHostFrameOutputFinish();
// The window's presents since the output was set: when each was made
// (steady-clock nanoseconds), the display's flip count it showed and how
// long after that flip, the first 65,536 of them. For measuring the
// window's pace.
struct GXHostPresent {
    s64 nanoseconds;
    u32 flip;
    s64 lag;
};
std::vector<GXHostPresent> GXHostWindowPresents();
// A file name of the frame dump: frame_NNNNNN.png.
std::string GXHostFrameDumpName(u32 frame);
