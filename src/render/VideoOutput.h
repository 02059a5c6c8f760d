// The video output: chooses and configures the video mode at start-up and
// answers the frame-buffer size, the render mode and whether the picture is 16:9.
#pragma once

#include "host/gx/GXRenderMode.h"

class VideoOutput {
public:
    // Creates the one instance, which configures the video (black until the
    // first frame is shown).
    static void init();
    static bool exists() { return msInstance != nullptr; }
    // Frees the instance (tests start afresh with it).
    static void shutdown();
    static bool widescreen();
    static int efbSizeX();
    static int efbSizeY();
    static const GXRenderModeObj* renderMode();

    bool mWidescreen;
    GXRenderModeObj mRenderModeObj;

private:
    VideoOutput();
    static inline VideoOutput* msInstance = nullptr;
};
