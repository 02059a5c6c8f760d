// The players' screen flashes made for a test that has no gameplay activity
// (with a simulation of its own when the test has none, for their tasks, and
// the rendering engine, whose viewports a flash is centred on).
#pragma once

#include <optional>

#include "render/ScreenEffects.h"
#include "sim/Sim.h"
#include "support/RenderEngineScope.h"
#include "support/SimHost.h"

struct FlashScope {
    FlashScope() : mOwned(FlashFX::Get(0) == nullptr), mOwnSim(mOwned && !Sim::Exists())
    {
        if (mOwnSim) SimHost::SetExists(true);
        if (mOwned) {
            mEngine.emplace();
            FlashFX::Init();
        }
    }
    ~FlashScope()
    {
        if (mOwned) FlashFX::Shutdown();
        mEngine.reset();
        if (mOwnSim) SimHost::SetExists(false);
    }
    FlashScope(const FlashScope&) = delete;
    FlashScope& operator=(const FlashScope&) = delete;
    bool mOwned;
    bool mOwnSim;
    std::optional<RenderEngineScope> mEngine;
};
