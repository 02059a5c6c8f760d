// The front end's root: runs the front-end services once a frame, draws the
// front end, starts and stops it with the game flow, turns the game's pause,
// results, map, movie and quit requests into flows, and holds the profiles
// and the controller bookkeeping every menu reads.
#pragma once

#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "frontend/flows/FEStateManager.h"

struct bVector2;
class FEBundleStateManager;

enum eFEEntryPoints : int {
    FEENTRY_NONE = 0,
    FEENTRY_BOOTFLOW = 1,
    FEENTRY_DEBUG_CAR_CUSTOMIZE = 2,
    FEENTRY_MAIN_MENU = 3,
    FEENTRY_CAR_CLASS_SELECT = 4,
    FEENTRY_QUICKRACE = 5,
    FEENTRY_QUICKRACE_TRACK = 6,
    FEENTRY_CAREER_MAIN = 7,
    FEENTRY_WORLD_MAP = 8,
    FEENTRY_GAME_WON = 9,
    FEENTRY_GAME_OVER = 10,
    FEENTRY_MULTIPLAYER = 11,
    FEENTRY_BIN_UNLOCKED = 12,
};

enum eGarageType : int {
    GARAGETYPE_NONE = 0,
    GARAGETYPE_MAIN_FE = 1,
    GARAGETYPE_CAREER_SAFEHOUSE = 2,
    GARAGETYPE_CUSTOMIZATION_SHOP = 3,
    GARAGETYPE_CUSTOMIZATION_SHOP_BACKROOM = 4,
    GARAGETYPE_CAR_LOT = 5,
};

// The kind of controller on a port, as the front end records it.
enum eControllerType : int {
    eFE_CC_RIZORIRERA_WIIMOTE = 0,
    eFE_CC_RIZORIRERA_WIIMOTE_WHEEL = 1,
    eFE_CC_RIZORIRERA_NUNCHUCK = 2,
    eFE_CC_RIZORIRERA_CLASSIC = 3,
    eFE_CC_RIZORIRERA_WHEEL = 4,
    eFE_CC_GAMECUBE = 5,
};

enum eFEManagerState : int {
    FEM_STATE_NONE = 0,
    FEM_STATE_BOOT_FLOW = 1,
    FEM_STATE_MAIN_MENU = 4,
    FEM_STATE_PAUSE = 5,
    FEM_STATE_POST_RACE = 6,
    FEM_STATE_MOVIE = 7,
    FEM_STATE_WORLD_MAP = 8,
    FEM_STATE_PROFILE_LOAD = 15,
};

struct UnlockInfo {
    bool bIsUnlock = false;
    bool bIsNewlyUnlock = false;
};

// Whether the profiles' save list names this global profile (its manager's
// profiles are the registered ones).
bool FEProfilesRegistered(const GlobalProfile* global);

class FEManager : public FEStateManager {
public:
    static constexpr int kNumControllerPorts = 12;
    static constexpr int kNumPlayers = 4;
    static constexpr unsigned int kAllProfiles = 0xFC000000u;
    static constexpr int kPauseBundleSize = 0x37000;
    static constexpr int kWorldBundleSize = 0x2A000;
    static constexpr int kFEPriorityGarage = 100;
    static constexpr unsigned int CONFIG_CHANGE = 0x52FC4C7Au;
    static constexpr unsigned int SOUND_BUTTON0 = 0x610FB233u;

    static FEManager* mInstance;
    static void Init();
    // Init in reverse: the engine and its renderer, the minimap manager, the
    // screens' reserved blocks and the manager (the game's shutdown).
    static void Shutdown();

    FEManager();
    ~FEManager() override;

    void InitUserProfiles();
    void StartFE() { Start(); }
    void StopFE();
    // The flows running now (a race's pause and results among them) deleted
    // at once, their bundles unloaded with them (the game's shutdown, before
    // the resource files go).
    void EndFlows() { DeleteChildManagers(false); }
    void Update();
    void Render();
    void UpdateVisualEffects();

    void OnPauseRequest(int kind, bool force, int player);
    void OnUnpauseRequest();
    void OnMapRequest(int mode, unsigned long key1, unsigned long key2, bool force);
    void OnUnMapRequest() { OnUnpauseRequest(); }
    virtual void OnQuitToFE(int entryPoint);
    // The post-race flow pushed without a pause (results of races other than drag races).
    void PushPostRace();
    void GotoMainMenu(int entryPoint);

    eMenuSoundTriggers OnNotifySound(unsigned int msg, eMenuSoundTriggers sound) override;
    void Start() override;
    void HandleAutosave() override;
    void HandleChildFlowDone(int exitPoint) override;
    void HandleExitAll() override { OnChildFlowDone(-1); }

    // Profiles.
    GlobalProfile* GetGlobalProfile() const { return mGlobalProfile; }
    UserProfile* GetProfile(const int slot) const;
    UserProfile* GetUserProfile(const int player) const;
    int GetPlayerProfileIndex(const int player) const;
    void SetPlayerProfileIndex(const int player, const int slot);
    void ResetProfile(const int slot);
    bool IsUniqueName(const char* name) const;
    unsigned int GetSizeOfSaveData() const;
    void InitAdvProfiles() { mGlobalProfile->InitAdvData(); }
    void DestroyAdvProfiles() { mGlobalProfile->DestroyAdvData(); }
    UnlockInfo GetUnlockCarInfo(unsigned int profile, unsigned int car) const;
    UnlockInfo GetUnlockStickerOrBrushInfo(unsigned int profile, unsigned int key) const;
    UnlockInfo GetUnlockCarPartInfo(unsigned int profile, unsigned int partType, unsigned int tier,
                                    unsigned char level) const;

    // Controller ports.
    signed char GetPlayersJoystickPort(int player) const;
    void SetPlayersJoystickPort(int player, signed char port);
    int GetJoystickPortsPlayer(int port) const;
    eControllerType GetPlayerControllerConfig(int port) const;
    int UpdatePlayerControllerConfig(int player);
    void NotifyControllerChange();
    void SetWiiMoteScheme(int player, bool scheme);
    signed char GetLastUsedFeJoyport() const;
    void SetLastUsedFeJoyport(signed char port);
    unsigned char GetLastInputPort() const { return mLastInputPort; }
    void SetLastInputPort(unsigned char port);
    signed char GetCurrControllingPlayerJoyPort() const;
    void SetWheelControllerConfigValidity();
    void DisconnectUnusedControllers();

    eGarageType GetGarageType() const { return mGarageType; }
    void SetGarageType(eGarageType type);
    void SetQxTraxSecondButton();
    const char* GetPauseBundleName() const { return "GLOBAL\\InGamePause.bun"; }
    const char* GetPostRaceBundleName() const { return "GLOBAL\\POSTRACE.bun"; }
    const char* GetWorldBundleName() const { return "GLOBAL\\FE_WORLDMAP.bun"; }
    int GetWorldBundleSize() const;
    int GetPostRaceBundleSize() const { return 0; }

    int mCurrControllingPlayer = 0;
    int mCurrErroringPlayer = -1;
    eControllerType mControllerConfig[kNumControllerPorts];
    signed char* mPlayerJoyports;
    signed char* mLastUsedFeJoyport;
    int* mPlayerProfile;
    UserProfile** mProfiles;
    GlobalProfile* mGlobalProfile;
    eGarageType mGarageType = GARAGETYPE_NONE;
    eGarageType mPreviousGarageType = GARAGETYPE_NONE;
    bool mQxTraxFirstButton = false;
    unsigned char mLastInputPort = 0;
    bool mChyronEnabled = false;
    bool mRequireWorld = false;

private:
    void PushBundleFlow(const char* bundle, int size, FEStateManager* next, int state);
    FEBundleStateManager* MakeBundleLoader(const char* bundle, int size, FEStateManager* next);
    void EnablePointers(int only);
    void StartGarage();
};

// The kind of a remote from its extension's type mask and its wheel style.
eControllerType FEControllerTypeFromMask(int mask, bool wheelStyle);

// World-map coordinates of the current race's track.
void ConvertWorldSpaceToNormalizedSpace(float& x, float& y);
void ConvertNormalizedSpaceToMapSpace(float& x, float& y, const bVector2& origin, const bVector2& size);
// The normalised form of a point on a map of upper-left corner (ux, uy) and width w metres.
void ConvertWorldSpaceToNormalizedSpace(float& x, float& y, float ux, float uy, float w);

