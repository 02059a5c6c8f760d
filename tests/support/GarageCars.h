// A stand-in for the car loader behind the garage: cars load when the test
// says so, and every request is counted.
#pragma once

#include <set>

#include "frontend/GarageCarLoader.h"

class GarageCars {
public:
    GarageCars() : mSaved(gGarageCarLoaderCars)
    {
        sThis = this;
        gGarageCarLoaderCars = &kTable;
    }
    ~GarageCars()
    {
        gGarageCarLoaderCars = mSaved;
        sThis = nullptr;
    }
    GarageCars(const GarageCars&) = delete;
    GarageCars& operator=(const GarageCars&) = delete;

    // Every car asked for so far has loaded.
    void FinishAll() { mFinished = mNextId - 1; }
    bool IsHeld(int handle) const { return mHeld.count(handle) != 0; }

    int mNextId = 1;
    int mFinished = 0;  // handles up to this one are loaded
    bool mInstant = false;  // a car loads the moment it is asked for
    int mLoads = 0;
    int mBegins = 0;
    std::set<int> mHeld;  // handles loaded or loading, not unloaded
    std::set<int> mUnloaded;

private:
    static inline GarageCars* sThis = nullptr;
    static inline const GarageCarLoaderCars kTable = {
        [](RideInfo*) {
            ++sThis->mLoads;
            const int id = sThis->mNextId++;
            sThis->mHeld.insert(id);
            if (sThis->mInstant) sThis->mFinished = id;
            return id;
        },
        [] { ++sThis->mBegins; },
        [](int handle) { return handle != 0 && handle <= sThis->mFinished && sThis->IsHeld(handle); },
        [](int handle) {
            sThis->mHeld.erase(handle);
            sThis->mUnloaded.insert(handle);
        },
    };
    const GarageCarLoaderCars* mSaved;
};
