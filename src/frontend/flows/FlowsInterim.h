// The flows the front-end manager pushes: bundle loader, pause, in-race
// movie and world map.
// Interim: each records that it started and what it was made with, until the
// flows are built.
#pragma once

#include <string>
#include <vector>

#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/flows/FEStateManager.h"

class FEInterimFlow : public FEStateManager {
public:
    using FEStateManager::FEStateManager;
    void Start() override { mStarted = true; }
    // Ends the flow as its screens would, for the manager above it.
    void Finish(int exitPoint) { Exit(exitPoint, false); }
    bool mStarted = false;
};

// Loads a bundle, then hands over to the next manager.
class FEBundleStateManager : public FEInterimFlow {
public:
    FEBundleStateManager(FEStateManager* parent, const char* bundle, int size)
        : FEInterimFlow(parent), mBundle(bundle), mSize(size) {}
    ~FEBundleStateManager() override { delete mpNextStateManager; }
    const char* mBundle;
    int mSize;
    FEStateManager* mpNextStateManager = nullptr;  // owned until handed over
};

class FEPauseStateManager : public FEInterimFlow {
public:
    using FEInterimFlow::FEInterimFlow;
    static FEPauseStateManager* CreateInstance(FEStateManager* parent) { return new FEPauseStateManager(parent); }
    int HandleIsGameMode(int mode) override { return mode == 12 ? 1 : 0; }
};

class FEMoviesStateManager : public FEInterimFlow {
public:
    FEMoviesStateManager(FEStateManager* parent, const char* movie, bool inRace)
        : FEInterimFlow(parent), mMovie(movie), mInRace(inRace) {}
    const char* mMovie;
    bool mInRace;
};

class FEWorldMapStateManager : public FEInterimFlow {
public:
    FEWorldMapStateManager(FEStateManager* parent, int mode, unsigned long key1, unsigned long key2)
        : FEInterimFlow(parent), mMode(mode), mKey1(key1), mKey2(key2) {}
    int mMode;
    unsigned long mKey1;
    unsigned long mKey2;
};

