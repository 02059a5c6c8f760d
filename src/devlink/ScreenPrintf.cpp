// On-screen debug text lines of the current frame.
// Interim: a fixed table of the frame's lines (see ScreenPrintf.h).
#include "devlink/ScreenPrintf.h"

#include <cstdarg>

#include "core/Korb.hpp"

namespace {
constexpr int kMaxLines = 128;
ScreenPrintfText gLines[kMaxLines];
int gCount = 0;
float gScale = kScreenPrintfDefaultScale;

void Add(int x, int y, float duration, unsigned int colour, float scale, const char* format, va_list args)
{
    if (gCount >= kMaxLines) return;  // a frame's table is full: later lines are not drawn
    ScreenPrintfText& line = gLines[gCount++];
    line.x = x;
    line.y = y;
    line.duration = duration;
    line.colour = colour;
    line.scale = scale;
    bVSNPrintf(line.text, sizeof(line.text), format, args);
}
}  // namespace

void ScreenPrintf(int x, int y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Add(x, y, 0.0f, kScreenPrintfWhite, gScale, format, args);
    va_end(args);
}

void ScreenPrintf(int x, int y, float duration, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Add(x, y, duration, kScreenPrintfWhite, gScale, format, args);
    va_end(args);
}

void ScreenPrintf(int x, int y, unsigned int colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Add(x, y, 0.0f, colour, gScale, format, args);
    va_end(args);
}

void ScreenPrintf(int x, int y, float scale, unsigned int colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Add(x, y, 0.0f, colour, scale, format, args);
    va_end(args);
}

void ScreenPrintfFor(int x, int y, float duration, unsigned int colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Add(x, y, duration, colour, gScale, format, args);
    va_end(args);
}

void CancelScreenPrintf(int x, int y)
{
    int kept = 0;
    for (int i = 0; i < gCount; ++i) {
        if (gLines[i].x != x || gLines[i].y != y) gLines[kept++] = gLines[i];
    }
    gCount = kept;
}

void setScreenPrintfScale(float scale) { gScale = scale; }
void ResetScreenPrintfScale() { gScale = kScreenPrintfDefaultScale; }

int ScreenPrintfLineCount() { return gCount; }

const ScreenPrintfText* ScreenPrintfLine(int index)
{
    return index >= 0 && index < gCount ? &gLines[index] : nullptr;
}

void ScreenPrintfNewFrame() { gCount = 0; }
