// The frame statistics and the debug overlay: camera position, frame rates
// and the memory table, drawn once per frame by the renderer.
#pragma once

extern bool DisplayGamma;
extern int DisplayCoordinatesInSimSpace;
extern float wait_for_buffer_swap_time, PreviousRenderFrameTime, PreviousCpuFrameTime, PreviousGpuFrameTime,
    PreviousCpuFrameRate, PreviousGpuFrameRate, PreviousSimFrameTime, PreviousProfileTime;
extern int PreviousSimCallCount;
extern unsigned int FpsColor;

constexpr int kCategoryXPos = -375;
constexpr int kCategoryYPos = -200;
constexpr int kCategoryYInc = 16;

constexpr unsigned int kStatsGreen = 0xFF88FF88u;
constexpr unsigned int kStatsYellow = 0xFFFFFF88u;
constexpr unsigned int kStatsRed = 0xFFFF8888u;
constexpr unsigned int kStatsWhite = 0xFFFFFFFFu;
constexpr unsigned int kStatsMagenta = 0xFFFF00FFu;

void DisplayDebugScreenPrints();
void ComputeFPS();
void ScreenPrintFPS();
void ScreenPrintMemStats();
// The colour of a memory line filled to `fraction` of its limit.
unsigned int MemStatsColour(float fraction);

namespace ZYL {
// The memory log's label hook: the label as given.
const char* MemLogLabel(const char* label);
}
