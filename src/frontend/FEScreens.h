// The menu screens the game flow, the cinematics and the race events reach:
// the loading-screen choice, the full-screen movie, the subtitles and the chyron.
// Interim: each screen keeps what it was asked; nothing is drawn.
#pragma once

enum eLoadingScreenDirection { LS_LOADING_FE = 0, LS_LOADING_GAME_FROM_FE = 1 };

// Rows of the game-tip table; the named ones.
enum eGameTips {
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
};

// Any full-screen movie screen.
class FEAnyMovieScreen {
public:
    static inline bool sIsMoviePlaying = false;  // a full-screen movie is playing
    static void SetMovieName(const char* name) { sMovieName = name; }
    // Puts a movie screen on top that plays the named movie.
    static void PushMovie(const char* name, bool) { sMovieName = name; }
    static inline const char* sMovieName = nullptr;
};

// The subtitles of cinematics and movies.
class FESubtitler {
public:
    // Selects the subtitles of a scene.
    static void SetMovieName(const char* name) { sMovieName = name; }
    static inline const char* sMovieName = nullptr;
};

// The information banner at the bottom of the screen.
class FeChyron {
public:
    static void Dismiss() { ++sDismissed; }
    static inline int sDismissed = 0;
};
