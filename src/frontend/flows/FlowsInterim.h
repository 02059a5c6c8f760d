// The flows the front-end manager runs after an in-race bundle loads:
// post-race and world map.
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

class FEPostRaceStateManager : public FEInterimFlow {
public:
    using FEInterimFlow::FEInterimFlow;
    // Interim: the triggers step the racer the statistics screen shows, as
    // the flow's statistics states will.
    void HandleLTrigger() override { StepStatsRacer(-1); }
    void HandleRTrigger() override { StepStatsRacer(1); }
    int mPlayerNumber = 0;

private:
    void StepStatsRacer(int step);
};

class FEWorldMapStateManager : public FEInterimFlow {
public:
    FEWorldMapStateManager(FEStateManager* parent, int mode, unsigned long key1, unsigned long key2)
        : FEInterimFlow(parent), mMode(mode), mKey1(key1), mKey2(key2) {}
    int mMode;
    unsigned long mKey1;
    unsigned long mKey2;
};

