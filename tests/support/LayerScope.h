// The graphics started far enough for render layers to draw: video output,
// frame synchronisation, vertex layouts, the engine's tables and the layer
// memory (made once per test program; each scope starts it empty).
#pragma once

#include <optional>

#include "host/gx/GXHostLog.h"
#include "render/RenderEngine.h"
#include "render/View.h"
#include "render/layers/LayerMemory.h"
#include "support/FrameSyncScope.h"

class LayerScope {
public:
    LayerScope()
    {
        Rendering::Engine::shutdown();
        GXHostReset();
        mSync.emplace();
        SetScreenBuffers();
        Rendering::Engine::init();
        Rendering::Engine::updateViewports(true);
        Rendering::Engine::updateProjections(true, 0, 0, 0, 0);
        if (!Rendering::LayerMemory::instanceExists()) Rendering::LayerMemory::init();
        Rendering::LayerMemory::instance()->purge();
    }
    ~LayerScope()
    {
        Rendering::Engine::shutdown();
        mSync.reset();
    }
    LayerScope(const LayerScope&) = delete;
    LayerScope& operator=(const LayerScope&) = delete;

private:
    std::optional<FrameSyncScope> mSync;
};
