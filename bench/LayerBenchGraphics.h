// The graphics started far enough for render layers to draw, once per
// benchmark program (its functions run several times).
#pragma once

#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "render/FrameSync.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"

// Returns true the first time, when it started them.
inline bool StartLayerGraphics()
{
    static bool started = false;
    if (started) return false;
    started = true;
    GXHostReset();
    VideoOutput::init();
    FrameSync::init();
    VtxAttrMan::init();
    SetScreenBuffers();
    Rendering::Engine::init();
    Rendering::Engine::updateViewports(true);
    Rendering::Engine::updateProjections(true, 0, 0, 0, 0);
    Rendering::LayerManager::init();
    return true;
}
