// Debug keyboard functions of the main unit.
#include "main/DebugHotKeys.h"

#include "frontend/FEManagerServices.h"
#include "platform/input/KeyboardManager.h"

bool mPrintFPS = false;
bool mDrawSafeZone = false;
bool mPrintMemory = false;
bool EnableDebugPrint = true;

namespace {
constexpr KeyboardManager::eKeyboardMode kSystem = KeyboardManager::eKeyboardMode_System;
}  // namespace

void InitializeDebugTools()
{
    KeyboardManager::AddFunction(KeyboardManager::eKey_C, "PreCulling", TogglePreculling, kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_X, "Pixel Culling", TogglePixelCulling, kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_D, "DebugPrint", ToggleDebugPrint, kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_A, "Start QVAudioProfiler", StartQVAudioCoreProfilingRun, kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_S, "Stop QVAudioProfiler", StopQVAudioCoreProfilingRun, kSystem);
}

void RegisterMainDebugKeys()
{
    KeyboardManager::AddFunction(KeyboardManager::eKey_Z, "Disable/Enable SafeZone", ToggleSafeZone, kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_F, "Disable/Enable FPS", ToggleFPS, kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_M, "Disable/Enable Memory", ToggleMemory, kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_C, "Disable/Enable Car Physics Drawing", ToggleCarPhysicsDraw,
                                 kSystem);
    KeyboardManager::AddFunction(KeyboardManager::eKey_L, "Cycle through Languages", CycleLanguages, kSystem);
}

bool ToggleFPS() { return mPrintFPS = !mPrintFPS; }
bool ToggleSafeZone() { return mDrawSafeZone = !mDrawSafeZone; }
bool ToggleMemory() { return mPrintMemory = !mPrintMemory; }
bool ToggleDebugPrint() { return EnableDebugPrint = !EnableDebugPrint; }
bool WillDrawSafeZone() { return mDrawSafeZone; }

bool CycleLanguages()
{
    LanguageChangerCallback(1);
    return true;
}

// Interim: the audio-core profiler and its host writer are not built; the keys only answer.
bool StartQVAudioCoreProfilingRun() { return true; }
bool StopQVAudioCoreProfilingRun() { return true; }

bool TogglePreculling() { return true; }
bool TogglePixelCulling() { return true; }
bool ToggleCarPhysicsDraw() { return true; }
