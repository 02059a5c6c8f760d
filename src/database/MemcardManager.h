// The memory-card manager as the console shell sees it: busy or not, polled.
// Interim: the busy flag is set by its owner (or a test), and an update
// counts itself, until the save system is built.
#pragma once

#include "database/SaveTypes.h"

class IMemcardSavable;
class IBinaryMemcardSavable;

class MemcardManager {
public:
    // A registration list: savables of one save type and slot, in the
    // order they registered. The manager never owns them.
    static constexpr int kMaxSavablesPerList = 19;
    template <typename T>
    struct SavableList {
        T* mItems[kMaxSavablesPerList] = {};
        int mCount = 0;
    };
    static constexpr int kMaxSlotsPerType = 6;

    // Appends to list [type][idx]; a null savable, a type or slot out of
    // range or a full list stops the program.
    static void AddSavable(IMemcardSavable* pSavable, eSaveType type, unsigned int idx);
    static void AddBinarySavable(IBinaryMemcardSavable* pSavable, eSaveType type, unsigned int idx);
    static const SavableList<IMemcardSavable>& GetSavables(eSaveType type, unsigned int idx);
    static const SavableList<IBinaryMemcardSavable>& GetBinarySavables(eSaveType type, unsigned int idx);
    // Empties every list (start-up registers anew; tests start clean).
    static void ClearSavables();

    static MemcardManager* spInstance;
    // Creates the manager when there is none (interim: MemcardManagerInitInterim.cpp).
    static void Init();
    static MemcardManager* Get() { return spInstance; }
    bool IsCardBusy() const { return mBusy; }
    void Update(unsigned int elapsedMs);
    // Frees the save buffers (interim: counts the calls).
    void DeleteSaveBuffers() { ++mSaveBufferDeletes; }
    // Asks for an autosave (interim: counts the requests).
    void RequestAutosave() { ++mAutosaveRequests; }
    // The race database's version, saved with the game; the race database
    // sets it once while it is 0.
    unsigned int mRaceDBVersionNumber = 0;
    // The car stable's version, saved with the game; the stable's first
    // build sets it while it is 0.
    unsigned int mCarStableVersionNumber = 0;
    int mSaveBufferDeletes = 0;
    int mAutosaveRequests = 0;
    bool mBusy = false;
    int mUpdates = 0;
};
