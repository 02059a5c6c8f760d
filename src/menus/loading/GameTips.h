// The game-tip table the loading screens choose from, and the choice itself.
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

// The player levels a tip suits: one bit per level from 1 (0x2) to 16 (0x10000).
enum eGameTipLevel : unsigned int {
    GT_LVL_NONE = 0,
    GT_LVL_UNIQUE = 0,
    GT_LVL_1 = 0x2,
    GT_LVL_2 = 0x4,
    GT_LVL_16 = 0x10000,
    GT_LVL_ALL = 0xFFFFFFFFu,
};

constexpr unsigned int GT_CAT_FREE_ROAM = 0x2;
constexpr unsigned int GT_CAT_CAREER = 0x4;
constexpr unsigned int GT_CAT_QUICK_RACE = 0x8;

constexpr unsigned int GT_FLAG_LOADING_FE = 0x100;
constexpr unsigned int GT_FLAG_LOADING_GAME = 0x200;
constexpr unsigned int GT_FLAG_PRESS_TO_CONTINUE = 0x400;
constexpr unsigned int GT_FLAG_NOT_RANDOM = 0x800;

constexpr unsigned int GT_CHALLENGE_DRAG = 4;
constexpr unsigned int GT_CHALLENGE_ANY = 0xFFFFFFFFu;

struct GameTipInfo {
    const char* Name;  // its texts are the labels "<Name>_HEADER" and "<Name>_DESC"
    unsigned int Level;
    unsigned int Category;
    unsigned int Flags;
    unsigned int Challenge;
};

constexpr int kNumGameTips = 28;
extern const GameTipInfo GameTipInfoTable[kNumGameTips];

class FELoadingScreenSelector {
public:
    // The tip of the loading screen about to be pushed: GAME_TIP_NONE shows
    // "Loading_First.fng", GAME_TIP_SIMPLE "Loading.fng", any other "Loading_Tips.fng".
    static eGameTips WhatLoadingScreenShouldIUseToday(eLoadingScreenDirection direction);
    // A random tip that suits the coming event; GAME_TIP_NONE when none does.
    static eGameTips GetARandomTipScreen(eLoadingScreenDirection direction);
    // The table row; the tip is not checked.
    static const GameTipInfo* GetGameTip(eGameTips tip);
    static unsigned int GetTipLevel() { return GT_LVL_1; }
    // True while the front end is being entered at start-up.
    static bool TipTest_FirstBootLoadingScreen();
    static bool IsLastTip(eGameTips tip) { return tip == kNumGameTips - 1; }
    // The next row; there is none after the last.
    static eGameTips GetNextTip(eGameTips tip);

    // The colour index the plain loading screen used last.
    static inline int mLoadingColor = 0;
};
