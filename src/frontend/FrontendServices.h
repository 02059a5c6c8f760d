// The front end's controller input, movie player, package engine, memory-card
// state manager and controller bookkeeping, as the console shell uses them.
// Interim: each records what was asked of it, until the front end is built.
#pragma once

class cFEngJoyInput {
public:
    static cFEngJoyInput* mInstance;
    void HandleJoy();
    int mHandled = 0;
};

class MoviePlayer {
public:
    bool IsMoviePlaying() const { return mPlaying; }
    void Pause() { mPaused = true; }
    void UnPause(bool) { mPaused = false; }
    void Stop() { mPlaying = false; mPaused = false; }
    bool mPlaying = false;
    bool mPaused = false;
};
extern MoviePlayer* gMoviePlayer;

class cFEng {
public:
    static cFEng* mInstance;
    void MakeLoadedPackagesDirty() { ++mDirtied; }
    void QueueGameMessage(unsigned int message, const char* package, unsigned int user);
    int mDirtied = 0;
    unsigned int mLastMessage = 0;
    unsigned int mLastUser = 0;
};

class FEMemcardStateManager {
public:
    static FEMemcardStateManager* sInstance;
    int mSubState = -1;
    bool mWaitingForInput = false;
};

namespace FEManager {
void DisconnectUnusedControllers();
}
