// The rendering engine and the render layers started as the graphics
// start-up starts them (and the video output, when none is up), for tests of code that sets the front
// end's view or makes its render textures; both go again when the scope ends,
// with any paint textures a front-end load left behind.
#pragma once

#include "render/PaintTextures.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/layers/LayerManager.h"

class RenderEngineScope {
public:
    RenderEngineScope() : mMadeVideo(!VideoOutput::exists())
    {
        if (mMadeVideo) VideoOutput::init();
        Rendering::Engine::shutdown();
        Rendering::Engine::init();
        Rendering::Engine::updateViewports(false);
        Rendering::Engine::updateProjections(false, 0, 0, 0, 0);
        Rendering::LayerManager::init();  // once per program; later scopes find the layers empty
    }
    ~RenderEngineScope()
    {
        if (PaintGradientMap != nullptr) Rendering::Engine::get()->deinitFrontEndRenderTextures();
        Rendering::Engine::shutdown();
        if (mMadeVideo) VideoOutput::shutdown();
    }
    RenderEngineScope(const RenderEngineScope&) = delete;
    RenderEngineScope& operator=(const RenderEngineScope&) = delete;

private:
    bool mMadeVideo;
};
