// The garage screen as the game flow, the renderer and the customise manager
// reach it; null when not showing.
// Interim: until the garage screen is built it keeps only what its callers
// read, and records the car descriptions it is asked to show.
#pragma once

#include "core/math/bVector.h"

class FECustomizationRecord;

class FeGarageMain {
public:
    static inline FeGarageMain* spInstance = nullptr;
    int mCarState = 0;  // 0 while its car is not ready
    // Where the garage shows the car. Interim: the garage keeps no car
    // position yet, so the car stands at the origin.
    bVector3 GetFECarPosition() const { return mCarPosition; }
    bVector3 mCarPosition = bVector3(0.0f, 0.0f, 0.0f);

    // Interim: remembers the record shown and counts the requests.
    void SetRideInfo(FECustomizationRecord* record, int vinylLayer)
    {
        mShownRecord = record;
        mShownVinylLayer = vinylLayer;
        ++mRideInfoRequests;
    }
    void EnableCarRendering() { mCarVisible = true; }
    void DisableCarRendering() { mCarVisible = false; }

    FECustomizationRecord* mShownRecord = nullptr;
    int mShownVinylLayer = 0;
    int mRideInfoRequests = 0;
    bool mCarVisible = false;
};
