// The menu screens the game flow and the race events reach: the
// loading-screen choice and tips screen.
// Interim: each screen keeps what it was asked; nothing is drawn.
#pragma once

enum eLoadingScreenDirection { LS_LOADING_FE = 0, LS_LOADING_GAME_FROM_FE = 1 };

// Rows of the game-tip table (0 to 27); the named ones.
enum eGameTips : int {
    GAME_TIP_INTRO_TIP = 0,
    GAME_TIP_MAP_INTRO_TIP = 1,
    GAME_TIP_USE_CONTROLLER_CONFIG_WAIT_FOR_PRESS = 2,
    GAME_TIP_SIMPLE = 3,
    GAME_TIP_NONE = 4,
};

class FELoadingScreenSelector {
public:
    // The tip of the loading screen about to show (GAME_TIP_SIMPLE selects
    // "Loading.fng", GAME_TIP_NONE "Loading_First.fng", others "Loading_Tips.fng").
    // Interim: there is no tip table yet, so every loading screen is the simple one.
    static eGameTips WhatLoadingScreenShouldIUseToday(eLoadingScreenDirection direction);
    // Stepping through the table's rows: the last row is 27.
    static bool IsLastTip(eGameTips tip) { return tip == kLastTip; }
    static eGameTips GetNextTip(eGameTips tip);
    static constexpr int kLastTip = 27;
};

// The loading-screen package that shows a tip: "Loading_First.fng" for
// GAME_TIP_NONE, "Loading.fng" for GAME_TIP_SIMPLE, "Loading_Tips.fng" for any other.
const char* LoadingScreenPackageForTip(eGameTips tip);
// Puts a loading-screen package up for a tip: the boot loading package gives
// way when it is in control, and a package already pushed is not pushed again.
void PushLoadingScreenPackage(const char* package, eGameTips tip);

// The loading screen that shows a game tip.
// Interim: the screen is not built; it keeps the tip it was last asked to show.
class LoadingTips {
public:
    // Readies the tips screen once, at start-up.
    static void InitLoadingTipsScreen() { sInitialised = true; }
    static inline bool sInitialised = false;
    static void SetCurGameTip(eGameTips tip) { sCurGameTip = tip; }
    static inline int sCurGameTip = -1;
};
