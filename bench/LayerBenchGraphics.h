// The graphics started far enough for render layers to draw, once per
// benchmark program (its functions run several times).
#pragma once

#include "BenchGraphics.h"
#include "host/gx/GXHostLog.h"

// Returns true the first time, when it started them.
inline bool StartLayerGraphics()
{
    static bool started = false;
    if (started) return false;
    started = true;
    StartRenderGraphics();
    return true;
}
