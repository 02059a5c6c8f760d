// On-screen debug text lines of the current frame.
// Interim: a fixed table of the frame's lines (see ScreenPrintf.h).
#include "devlink/ScreenPrintf.h"

#include <cstdarg>

#include "core/Korb.hpp"

namespace {
constexpr int kMaxLines = 128;
ScreenPrintfText gLines[kMaxLines];
int gCount = 0;
}  // namespace

void ScreenPrintf(int x, int y, const char* format, ...)
{
    if (gCount >= kMaxLines) return;  // a frame's table is full: later lines are not drawn
    ScreenPrintfText& line = gLines[gCount++];
    line.x = x;
    line.y = y;
    va_list args;
    va_start(args, format);
    bVSNPrintf(line.text, sizeof(line.text), format, args);
    va_end(args);
}

int ScreenPrintfLineCount() { return gCount; }

const ScreenPrintfText* ScreenPrintfLine(int index)
{
    return index >= 0 && index < gCount ? &gLines[index] : nullptr;
}

void ScreenPrintfNewFrame() { gCount = 0; }
