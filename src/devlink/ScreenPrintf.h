// On-screen debug text: formatted lines drawn at a debug-text screen
// position for the current frame.
// Interim: there is no renderer yet, so the lines of the frame are kept in a
// small table (ScreenPrintfLineCount, ScreenPrintfLine) that the renderer,
// and tests, read; ScreenPrintfNewFrame empties it.
#pragma once

struct ScreenPrintfText {
    int x;
    int y;
    char text[256];  // longer lines are cut
};

void ScreenPrintf(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));

int ScreenPrintfLineCount();
const ScreenPrintfText* ScreenPrintfLine(int index);
void ScreenPrintfNewFrame();
