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

    // The packaged-screen stack, as the game flow uses it.
    // Interim: a stack of package names; the newest is in control.
    static constexpr int kMaxPackages = 8;
    void PushNoControlPackage(const char* name, int priority);
    // Pops n packages, or all of them when n is below 1 or above their number.
    void QueuePackagePop(int n);
    bool IsPackagePushed(const char* name) const;
    bool IsPackageInControl(const char* name) const;
    void ServiceFengOnly() {}
    const char* mPackages[kMaxPackages] = {};
    int mNumPackages = 0;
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

enum eFEEntryPoints { FEENTRY_NONE = 0, FEENTRY_BOOTFLOW = 1 };

// The front-end manager.
// Interim: the entry point, the game mode and the chyron switch, and whether
// the front end runs.
struct UserProfile;

class FEManager {
public:
    static FEManager* mInstance;
    static void DisconnectUnusedControllers();
    static void Init();
    static void Update();
    static void InitUserProfiles();
    // Slots 0 to 5; null before InitUserProfiles.
    static UserProfile* GetProfile(int slot);
    void StartFE() { mStarted = true; }
    void StopFE() { mStarted = false; }
    bool IsGameMode(int mode) const { return mGameMode == mode; }
    int mEntryPoint = FEENTRY_NONE;
    int mGameMode = 0;
    bool mChyronEnabled = false;
    bool mStarted = false;
};
