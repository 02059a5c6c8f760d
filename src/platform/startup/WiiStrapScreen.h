// The start-up warning screen: two pages shown from the post-retrace
// callback while start-up loads, faded in and out on their own timetable.
#pragma once

#include "core/CoreTypes.h"

struct KPADStatus;
struct TPLPalette;

class WiiStrapScreen {
public:
    static WiiStrapScreen* mObj;
    static void Init();
    static void Shutdown();

    WiiStrapScreen();
    ~WiiStrapScreen();

    void ReportInput(int channel, KPADStatus* status);
    void Render(int screen, unsigned char fade);
    static void DrawQuad(float x, float y, float w, float h, float u, float v, u32 colour);

    TPLPalette* mBitmapA = nullptr;
    TPLPalette* mBitmapB = nullptr;
    s64 mTimeShown = 0;
    bool mDismissed = false;
    bool mInitialized = false;
    bool mCanShutdown = false;
};

void BootRetraceCallback(u32 retraceCount);
void InBootInputUpdate(void* param, int elapsed);

// Host (tests): back to the start of the timetable (the retrace statics).
void WiiStrapScreenHostResetTimetable();
// The page the timetable shows now (0 A, 1 B) and its state (0 to 4).
int WiiStrapScreenHostPage();
int WiiStrapScreenHostState();
