// Debug keyboard functions of the main unit and the switches they flip.
#pragma once

#include "world/WorldDebugToggles.h"  // the culling and car-physics keys

extern bool mPrintFPS, mDrawSafeZone, mPrintMemory, EnableDebugPrint;

// Registers the five system-mode keys of the debug tools (start of main).
void InitializeDebugTools();
// Registers the five system-mode keys of main (after the game flow started).
void RegisterMainDebugKeys();

bool ToggleFPS();
bool ToggleSafeZone();
bool ToggleMemory();
bool ToggleDebugPrint();
bool WillDrawSafeZone();
bool CycleLanguages();
// The audio-core profile capture to the host file "C:\qvacProfile.bin": the
// first start makes its buffer (0x4B4000 bytes) and writer, later starts
// reuse them.
bool StartQVAudioCoreProfilingRun();
bool StopQVAudioCoreProfilingRun();

constexpr unsigned int kQVACProfileBufferSize = 0x4B4000;
class QVAudioProfileStreamWriter;
namespace qv::audio::profile { class Profile; }
extern qv::audio::profile::Profile QVAC_Profiler;
extern QVAudioProfileStreamWriter* hioStreamWriter;
extern bool InitializeWriter;
