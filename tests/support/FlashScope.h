// The players' screen flashes made for a test that has no gameplay activity.
#pragma once

#include "render/ScreenEffects.h"

struct FlashScope {
    FlashScope() : mOwned(FlashFX::Get(0) == nullptr)
    {
        if (mOwned) FlashFX::Init();
    }
    ~FlashScope()
    {
        if (mOwned) FlashFX::Shutdown();
    }
    FlashScope(const FlashScope&) = delete;
    FlashScope& operator=(const FlashScope&) = delete;
    bool mOwned;
};
