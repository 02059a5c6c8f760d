// The loading monitor: one bit for each outstanding loading-screen request.
#pragma once

class LoadingMonitor {
public:
    enum eLOADING_REQUESTS {
        eLOADING_FE_TO_GAME = 0,
        eLOADING_GAME_TO_FE = 1,
        eLOADING_NIS = 2,
        eLOADING_START_RACE = 3,
        eLOADING_RACE_OVER = 4,
        eLOADING_WARP = 5,
        eLOADING_MOVIE_FINISHED = 6,
        eLOADING_INTERMISIONSYNC = 7,
        eLOADING_DEMO_MARKETING = 8,
        eLOADING_REQUESTS_TOTAL = 9,
        eLOADING_RESET_ALL = 10,
    };

    // Creates the singleton (System category, "LoadingMonitor"); later calls keep it.
    static void Initialize();

    // Marks a request outstanding; remembers whether any was outstanding before.
    void SetLoadingFlag(eLOADING_REQUESTS request);
    // Clears one request, or every request for eLOADING_RESET_ALL.
    void UnsetLoadingFlag(eLOADING_REQUESTS request);
    bool IsLoading();
    // Debug print of the request bits; prints nothing in this build.
    void PrintStatesBits();

    unsigned int mLoadingStatesBitMask = 0;
    bool mIsAlreadyLoading = false;

    static LoadingMonitor* mInstance;
};

// Debug printing of the request bits.
extern bool TweakShowloadingStates;
