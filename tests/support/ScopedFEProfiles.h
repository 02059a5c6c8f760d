// A front-end manager with its profiles at their defaults, in place for the
// life of the object; the previous manager comes back afterwards, and a card
// manager the new one made goes with it (a game started later makes its own).
#pragma once

#include "database/memcard/MemcardManager.h"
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

    // Declared before the manager, so that it goes after it.
    struct CardManagerScope {
        bool mHad = MemcardManager::spInstance != nullptr;
        ~CardManagerScope()
        {
            if (!mHad) MemcardManager::Shutdown();
        }
    } mCard;
    FEManager mFE;
    FEManager* mSaved;
};
