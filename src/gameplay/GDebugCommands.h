// Debug switches the developer commands of the debug keyboard toggle; the
// commands themselves are class-wide functions of GManager.
#pragma once

// Racers' information printed on screen.
extern bool Twk_ScreenPrintDCBRacersInfo;
// The drift smoke's state printed on screen.
extern bool Twk_DisplayDriftingSmokeInfo;
// Arrows drawn from the police cars to their targets.
extern bool Twk_CopTarget;
// The game tip the loading-screen command shows, -1 while none.
extern int gCurrentLoadingScreenTip;
// The loading-screen package that command put up, null while none.
extern const char* gCurrentLoad_screen;
