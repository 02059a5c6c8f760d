// The screens the front-end manager readies once at start-up: the loading
// screens, the credits and the minimap's chop manager.
// Interim: the screens are not built; each keeps that it was readied.
#pragma once

class LoadingScreen {
public:
    static void InitLoadingScreen() { sInitialised = true; }
    static inline bool sInitialised = false;
};

class LoadingControllerScreen {
public:
    static void InitLoadingControllerScreen() { sInitialised = true; }
    static inline bool sInitialised = false;
};

class FeCreditsScreen {
public:
    // Creates the instance when there is none.
    static FeCreditsScreen* CreateInstance()
    {
        static FeCreditsScreen sScreen;
        if (sInstance == nullptr) sInstance = &sScreen;
        return sInstance;
    }
    static inline FeCreditsScreen* sInstance = nullptr;
};

class ChoppedMiniMapManager {
public:
    // Creates the single manager when there is none.
    static void Init()
    {
        static ChoppedMiniMapManager sManager;
        if (mInstance == nullptr) mInstance = &sManager;
    }
    static inline ChoppedMiniMapManager* mInstance = nullptr;
};
