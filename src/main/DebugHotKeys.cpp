// Debug keyboard functions of the main unit.
#include "main/DebugHotKeys.h"

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/QVAudioProfileStreamWriter.h"
#include "frontend/FEManagerServices.h"
#include "host/hio/HostOutputFile.h"
#include "sound/AudioProfile.h"
#include "platform/input/KeyboardManager.h"

// Binds debug keys to small functions that flip display switches, change the language or run an
// audio profile capture. The two registration functions add their keys in system mode, and the
// switches are plain globals that drawing code reads; mPrintMemory, for instance, turns the memory
// table of the debug overlay on. The capture creates its buffer and writer on the first successful
// start, and InitializeWriter records whether that is still to be done.
bool mPrintFPS = false;
bool mDrawSafeZone = false;
bool mPrintMemory = false;

qv::audio::profile::Profile QVAC_Profiler;
QVAudioProfileStreamWriter* hioStreamWriter = nullptr;
bool InitializeWriter = true;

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

// The toggles return the new state of their switch, while the language and profiler functions
// return true whatever happens.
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

bool StartQVAudioCoreProfilingRun()
{
    if (InitializeWriter) {
        char* buffer = new (kMemCategory_Debug, "QVAC::ProfileBuffer", 0) char[kQVACProfileBufferSize];
        // InitializeWriter is still true here, so the next key press tries the allocation again.
        if (!buffer) return true;  // no room for the capture
        // The PC's drive is not ours: the file goes to the host output folder.
        char name[64];
        hioStreamWriter = new (kMemCategory_Debug, "QVAC::HIOStreamWriter", 0) QVAudioProfileStreamWriter(
            HIOHostOutputFileName("C:\\qvacProfile.bin", name, sizeof(name)), buffer, kQVACProfileBufferSize);
        if (!hioStreamWriter) {
            // The writer would have used this buffer; without one it is released, so that a retry
            // does not leak it.
            delete[] buffer;
            return true;
        }
        // Cleared only when both buffer and writer exist, so later starts can rely on
        // hioStreamWriter not being null.
        InitializeWriter = false;
    }
    QVAC_Profiler.Start(qv::audio::core::System::spInstance, hioStreamWriter);
    return true;
}

// Ends the capture but keeps the buffer and writer allocated, ready for the next start.
bool StopQVAudioCoreProfilingRun()
{
    QVAC_Profiler.Stop();
    return true;
}
