// Short-lived lines of debug text over the picture, drawn through the 32 text
// objects of the package "ScreenPrintf.fng". A line lives for its duration in
// real seconds (0: until the next ageing pass, at the end of the frame's
// drawing); a line with a duration keeps its item while it is refreshed at
// the same position.
#pragma once

#include <cstdarg>

class FEString;

struct ScreenPrintItem {
    FEString* pFEString;  // the text object the item drives
    short PosX;
    short PosY;
    float Lifetime;  // below 0: free
};

constexpr int kNumScreenPrintItems = 32;
constexpr unsigned int kScreenPrintfWhite = 0xFFFFFFFFu;
constexpr float kScreenPrintfDefaultScale = 0.95f;
extern const char* const kScreenPrintfPackage;

extern ScreenPrintItem ScreenPrintItemTable[kNumScreenPrintItems];
extern float current_scale;
extern bool EnableDebugPrint;

// Shows the package and takes its 32 text objects; a missing one is fatal.
void InitScreenPrintf();
// Lets the text objects go, every item free as before InitScreenPrintf (the
// game's shutdown, before the engine that holds the package goes).
void CloseScreenPrintf();

// The formatting form. A va_list is a char* here: a single char* argument
// after a format would choose this form, so pass texts as const char*.
void ScreenPrintf(int x, int y, float duration, unsigned int colour, const char* format, va_list args);
void ScreenPrintf(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void ScreenPrintf(int x, int y, float duration, const char* format, ...) __attribute__((format(printf, 4, 5)));
void ScreenPrintf(int x, int y, unsigned int colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
void ScreenPrintf(int x, int y, float duration, unsigned int colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Empties and frees the item at (x, y).
void CancelScreenPrintf(int x, int y);
void setScreenPrintfScale(float scale);
void ResetScreenPrintfScale();
// The ageing pass: live items lose the frame's real time; those that run out are hidden.
void ResetScreenPrintf();
ScreenPrintItem* GetUnusedScreenPrintItem();
ScreenPrintItem* GetScreenPrintItemAtLocation(int x, int y);
