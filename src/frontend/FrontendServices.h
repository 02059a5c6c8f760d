// The front end as the console shell, the game flow and the race use it:
// the engine binding, the front-end manager and its flows, the controller
// input and the movie player, and a few small services that are not built yet.
#pragma once

#include "cars/RideInfo.h"
#include "frontend/FEManager.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/flows/FlowsInterim.h"

// The garage's car loader.
class GarageCarLoader {
public:
    static GarageCarLoader* GetInstance();
    // Frees the garage's cars as the front end unloads.
    // Interim: no garage car is loaded; the call enters the call log.
    void Destroy();

    // Interim: the garage's calls. A description asked for is loaded by the
    // next Update, which raises IsDifferent; Switch makes it the current one.
    void Init() { ++mInits; }
    void LoadRideInfo(RideInfo* ride)
    {
        ++mLoadRequests;
        if (ride != nullptr) mRequested = *ride;
        mLoading = ride != nullptr;
    }
    void Update()
    {
        if (!mLoading) return;
        mLoading = false;
        mLoaded = mRequested;
        IsDifferent = true;
    }
    void Switch()
    {
        mCurrent = mLoaded;
        mHasCurrent = true;
        IsDifferent = false;
    }
    RideInfo* GetCurrentRideInfo() { return mHasCurrent ? &mCurrent : nullptr; }
    bool IsDifferent = false;
    RideInfo mRequested, mLoaded, mCurrent;
    bool mLoading = false;
    bool mHasCurrent = false;
    int mInits = 0;
    int mLoadRequests = 0;
};
