// The front end's controller input, movie player, package engine, memory-card
// state manager and controller bookkeeping, as the console shell uses them.
// Interim: each records what was asked of it, until the front end is built;
// the calls the game flow makes while loading are kept in the call log.
#pragma once

class cFEngJoyInput {
public:
    static cFEngJoyInput* mInstance;
    void HandleJoy();
    // Clears a controller port's controller-error flag (ports 0 to 15).
    void ClearControllerError(int port);
    int mHandled = 0;
    unsigned int mControllerErrors = 0;  // bit n: port n has a controller error
};

class FEObject;
enum FE_PACKAGE_PRIORITY : int {};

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
    void PushNoControlPackage(const char* name, FE_PACKAGE_PRIORITY priority) { PushNoControlPackage(name, static_cast<int>(priority)); }
    // Interim: a queued push takes effect at once.
    void QueuePackagePush(const char* name, int priority) { PushNoControlPackage(name, priority); }
    // Interim: keeps the last message, as QueueGameMessage does.
    void QueuePackageMessage(unsigned int message, const char* package, FEObject* object);
    // The per-frame packaged-screen update.
    void Service() {}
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

// One step of the front end's flow; a manager may run one child manager.
// Interim: only the child hand-over the game and its events use.
class FEStateManager {
public:
    explicit FEStateManager(FEStateManager* parent) : mParent(parent) {}
    virtual ~FEStateManager() {}
    virtual void Start() { mStarted = true; }
    // A child's flow ended.
    virtual void HandleChildFlowDone(int state) { (void)state; mChild = nullptr; }
    // Hands the children to an EDeleteChildManager event of queue 0, which deletes them.
    void DeleteChildManagers();

    FEStateManager* mParent;
    FEStateManager* mChild = nullptr;
    bool mStarted = false;
};

// Loads a bundle, then hands over to the next manager.
class FEBundleStateManager : public FEStateManager {
public:
    FEBundleStateManager(FEStateManager* parent, const char* bundle, int size)
        : FEStateManager(parent), mBundle(bundle), mSize(size) {}
    const char* mBundle;
    int mSize;
    FEStateManager* mpNextStateManager = nullptr;
};

// The screens after a race.
class FEPostRaceStateManager : public FEStateManager {
public:
    explicit FEPostRaceStateManager(FEStateManager* parent) : FEStateManager(parent) {}
};

// The pause menu.
class FEPauseStateManager : public FEStateManager {
public:
    explicit FEPauseStateManager(FEStateManager* parent) : FEStateManager(parent) {}
};

// The front-end manager.
// Interim: the entry point, the game mode and the chyron switch, and whether
// the front end runs.
class GlobalProfile;
class UserProfile;

// The kind of controller on a port, as the front end records it.
enum eControllerType : int {  // the kinds 0 to 11 a port can record
    eFE_CC_RIZORIRERA_WIIMOTE = 0,
    eFE_CC_RIZORIRERA_WIIMOTE_WHEEL = 1,
    eFE_CC_RIZORIRERA_NUNCHUCK = 2,
    eFE_CC_RIZORIRERA_CLASSIC = 3,
    eFE_CC_RIZORIRERA_WHEEL = 4,
    eFE_CC_GAMECUBE = 5,
};

class FEManager {
public:
    static constexpr int kNumControllerPorts = 12;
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

    // The in-game requests of the front end.
    // Interim: each keeps what it was asked.
    void OnPauseRequest(int reason, bool force, int player) { (void)reason; mPaused = true; mPauseForced = force; mPausePlayer = player; }
    void OnUnpauseRequest() { mPaused = false; }
    void OnQuitToFE(int entryPoint) { if (entryPoint != 0) mEntryPoint = entryPoint; mQuitRequested = true; }
    void OnMapRequest(int player, unsigned long item, unsigned long mode, bool force);
    void OnUnMapRequest() { mMapShown = false; }
    void OnSignInComplete() {}
    // The post-race bundle needs no memory of its own: always 0.
    int GetPostRaceBundleSize() const { return 0; }
    // The controller port of a front-end player; -1 when none.
    signed char GetPlayersJoystickPort(int player) const;
    // The controller kind recorded for a port (0 to 11); the remote alone for any other.
    eControllerType GetPlayerControllerConfig(int port) const
    {
        return port >= 0 && port < kNumControllerPorts ? mControllerConfig[port] : eFE_CC_RIZORIRERA_WIIMOTE;
    }
    // Players 0 to 3; others are ignored. Interim: kept as asked.
    void SetPlayersJoystickPort(int player, signed char port);
    void SetWiiMoteScheme(int player, bool on);
    void PushChildManager(FEStateManager* child, int state);
    // The user profile of a front-end player (slots 0 to 5); null before InitUserProfiles.
    UserProfile* GetUserProfile(int index);
    // The global profile with the car stable; null before InitUserProfiles.
    GlobalProfile* GetGlobalProfile();
    // Set while the front end shows the world (the world service then updates it).
    // Interim: kept as its owner (or a test) sets it.
    bool mRequireWorld = false;
    int mEntryPoint = FEENTRY_NONE;
    int mGameMode = 0;
    bool mChyronEnabled = false;
    bool mStarted = false;
    int mCurrControllingPlayer = 0;
    signed char mJoystickPorts[4] = {0, -1, -1, -1};
    // Indexed by port: the wheels on 1 and 2, remotes in the wheel on 4 to 7, pads on 8 to 11.
    eControllerType mControllerConfig[kNumControllerPorts] = {
        eFE_CC_RIZORIRERA_WIIMOTE,       eFE_CC_RIZORIRERA_WHEEL,         eFE_CC_RIZORIRERA_WHEEL,
        eFE_CC_RIZORIRERA_WIIMOTE,       eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, eFE_CC_RIZORIRERA_WIIMOTE_WHEEL,
        eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, eFE_CC_GAMECUBE,
        eFE_CC_GAMECUBE,                 eFE_CC_GAMECUBE,                 eFE_CC_GAMECUBE,
    };
    bool mWiiMoteScheme[4] = {true, true, true, true};
    FEStateManager* mChildManager = nullptr;
    int mChildState = 0;
    bool mPaused = false;
    bool mPauseForced = false;
    int mPausePlayer = -1;
    bool mQuitRequested = false;
    bool mMapShown = false;
};

// The camera a player's settings record for a point-of-view type.
// Interim: the type's number stands for the camera until the camera table exists.
int GetPlayerCameraFromPOVType(int povType);

// Checksum of the active screens.
// Interim: the packaged-screen stack's names hashed together (0 with none).
unsigned int FEngGetActiveScreensChecksum();

// The garage's car loader.
class GarageCarLoader {
public:
    static GarageCarLoader* GetInstance();
    // Frees the garage's cars as the front end unloads.
    // Interim: no garage car is loaded; the call enters the call log.
    void Destroy();
};
