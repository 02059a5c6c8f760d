// The graphics start-up the drawing benchmarks share: video output, frame
// sync, vertex layouts, screen buffers, the render engine's tables, the layers
// and the views.
#pragma once

#include "host/gx/GXHostState.h"
#include "render/FrameSync.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"

// Far enough for render layers to draw.
inline void StartRenderGraphics()
{
    GXHostReset();
    VideoOutput::init();
    FrameSync::init();
    VtxAttrMan::init();
    SetScreenBuffers();
    Rendering::Engine::init();
    Rendering::Engine::updateViewports(true);
    Rendering::Engine::updateProjections(true, 0, 0, 0, 0);
    Rendering::LayerManager::init();
}

inline void StartBenchGraphics()
{
    StartRenderGraphics();
    View::AllocateViews();
}
