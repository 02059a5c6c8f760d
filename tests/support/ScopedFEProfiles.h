// A front-end manager with its profiles at their defaults, in place for the
// life of the object; the previous manager comes back afterwards.
#pragma once

#include "frontend/FEManagerServices.h"

struct ScopedFEProfiles {
    ScopedFEProfiles() : mSaved(FEManager::mInstance)
    {
        FEManager::mInstance = &mFE;
        mFE.InitUserProfiles();
    }
    ~ScopedFEProfiles() { FEManager::mInstance = mSaved; }
    ScopedFEProfiles(const ScopedFEProfiles&) = delete;
    ScopedFEProfiles& operator=(const ScopedFEProfiles&) = delete;
    GlobalProfile& Global() { return *mFE.GetGlobalProfile(); }
    UserProfile& User(int slot) { return *mFE.GetProfile(slot); }

    FEManager mFE;
    FEManager* mSaved;
};
