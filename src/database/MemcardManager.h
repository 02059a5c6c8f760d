// The memory-card manager as the console shell sees it: busy or not, polled.
// Interim: the busy flag is set by its owner (or a test), and an update
// counts itself, until the save system is built.
#pragma once

class MemcardManager {
public:
    static MemcardManager* spInstance;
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
    int mSaveBufferDeletes = 0;
    int mAutosaveRequests = 0;
    bool mBusy = false;
    int mUpdates = 0;
};
