// On-screen debug text: formatted lines drawn at a debug-text screen
// position, optionally for a time in seconds, in a 32-bit colour and at the
// current text scale.
// Interim: there is no renderer yet, so the lines of the frame are kept in a
// small table (ScreenPrintfLineCount, ScreenPrintfLine) that the renderer,
// and tests, read; ScreenPrintfNewFrame empties it. Durations are recorded
// but not yet aged.
#pragma once

struct ScreenPrintfText {
    int x;
    int y;
    float duration;       // seconds; 0 for one frame
    unsigned int colour;  // 0xFFFFFFFF unless given
    float scale;
    char text[256];  // longer lines are cut
};

constexpr unsigned int kScreenPrintfWhite = 0xFFFFFFFFu;
constexpr float kScreenPrintfDefaultScale = 0.95f;

void ScreenPrintf(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void ScreenPrintf(int x, int y, float duration, const char* format, ...) __attribute__((format(printf, 4, 5)));
void ScreenPrintf(int x, int y, unsigned int colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
// One frame at the given scale and colour.
void ScreenPrintf(int x, int y, float scale, unsigned int colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// For `duration` seconds in the given colour.
void ScreenPrintfFor(int x, int y, float duration, unsigned int colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Removes the text at (x, y).
void CancelScreenPrintf(int x, int y);
void setScreenPrintfScale(float scale);
void ResetScreenPrintfScale();

int ScreenPrintfLineCount();
const ScreenPrintfText* ScreenPrintfLine(int index);
void ScreenPrintfNewFrame();
