// The flows the front-end manager pushes: bundle loader, profile and memory
// card, pause, post-race, in-race movie and world map.
// Interim: each records that it started and what it was made with, until the
// flows are built.
#pragma once

#include <string>
#include <vector>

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

// The memory-card flow; the console shell reads whether it is busy.
class FEMemcardStateManager : public FEInterimFlow {
public:
    static constexpr int SAVETYPE_PROFILES_FLOW = 4;
    static inline FEMemcardStateManager* sInstance = nullptr;
    static inline int sSaveType = 0;
    static inline int sSlot = 0;
    static FEMemcardStateManager* CreateInstance(FEStateManager* parent, int mode)
    {
        sInstance = new FEMemcardStateManager(parent, mode);
        return sInstance;
    }
    using FEInterimFlow::FEInterimFlow;
    FEMemcardStateManager() : FEInterimFlow(nullptr) {}
    // Interim: without the memory card every operation ends at once with
    // exit point 1, so the boot and main-menu roads go on.
    void Start() override;
    ~FEMemcardStateManager() override { if (sInstance == this) sInstance = nullptr; }
    bool mWaitingForInput = false;

    // Interim: the memory-card manager's notifications, each recorded as a
    // line ("OnSaveDone 4") until the flow's screens answer them.
    void OnShowMessage(const char16_t*, unsigned long numOptions, const char16_t**) { Note("OnShowMessage", numOptions); }
    void OnBootupCheckDone(int status, bool entryFound) { Note("OnBootupCheckDone", status, entryFound); }
    void OnSaveDone(int saveType) { Note("OnSaveDone", saveType); }
    void OnLoadDone(int versionState) { Note("OnLoadDone", versionState); }
    void OnDeleteDone(int saveType) { Note("OnDeleteDone", saveType); }
    void OnFindEntriesDone(int status) { Note("OnFindEntriesDone", status); }
    void OnFailed(int result, int status) { Note("OnFailed", result, status); }
    void OnSetAutosaveDone(int result, int status, int state) { Note("OnSetAutosaveDone", result, status, state); }
    void OnCardChanged(int result, int status) { Note("OnCardChanged", result, status); }
    void OnSetMonitorDone(int status, int state) { Note("OnSetMonitorDone", status, state); }
    void ShowAutosaveIcon() { Note("ShowAutosaveIcon"); }
    bool NeedToShowAutosaveOverwriteMsg() const { return mShowAutosaveOverwriteMsg; }
    bool mShowAutosaveOverwriteMsg = false;
    std::vector<std::string> mNotices;

private:
    template <typename... Values>
    void Note(const char* what, Values... values)
    {
        std::string line = what;
        ((line += " " + std::to_string(static_cast<long long>(values))), ...);
        mNotices.push_back(line);
    }
};
