// Test helper: the debug-keyboard binding of a key in one keyboard mode.
#pragma once

#include "platform/input/KeyboardManager.h"

// Null when the key has no binding in that mode.
inline const sKeyboardMapping* KeyboardBinding(KeyboardManager::eKeyboardMode mode, KeyboardManager::eKey key)
{
    const auto& keys = KeyboardManager::mMaps[mode].NormalMap;
    for (int i = 0; i < keys.Size(); ++i)
        if (keys.At(i).key == key) return &keys.At(i).value;
    return nullptr;
}
