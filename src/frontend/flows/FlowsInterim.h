// The world-map flow, which the front-end manager runs after its in-race
// bundle loads.
// Interim: it records that it started and what it was made with, until the
// flow is built.
#pragma once

#include "frontend/flows/FEStateManager.h"

class FEInterimFlow : public FEStateManager {
public:
    using FEStateManager::FEStateManager;
    void Start() override { mStarted = true; }
    // Ends the flow as its screens would, for the manager above it.
    void Finish(int exitPoint) { Exit(exitPoint, false); }
    bool mStarted = false;
};

class FEWorldMapStateManager : public FEInterimFlow {
public:
    FEWorldMapStateManager(FEStateManager* parent, int mode, unsigned long key1, unsigned long key2)
        : FEInterimFlow(parent), mMode(mode), mKey1(key1), mKey2(key2) {}
    int mMode;
    unsigned long mKey1;
    unsigned long mKey2;
};

