// Debug keyboard functions of the main unit and the switches they flip.
#pragma once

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
bool StartQVAudioCoreProfilingRun();
bool StopQVAudioCoreProfilingRun();
// Interim world toggles (culling, car physics drawing): they flip nothing yet.
bool TogglePreculling();
bool TogglePixelCulling();
bool ToggleCarPhysicsDraw();
