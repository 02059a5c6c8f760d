// One local player's in-race HUD: its packaged screen and the elements that
// show and hide groups of it. Every frame the HUD works out which elements
// the game state wants (a feature mask), switches those whose bit changed,
// updates the active ones in a fixed order and turns the player's HUD
// actions (pause, skip the cinematic, world map, messages) into events.
#pragma once

#include "core/com/UCOM.h"
#include "core/math/bVector.h"
#include "menus/hud/FeHudResourceManager.h"
#include "menus/hud/HudTypes.h"
#include "platform/input/ActionQueue.h"
#include "sim/interfaces/ICountdown.h"
#include "sim/interfaces/IHud.h"
#include "sim/interfaces/IHudPlayerReady.h"

class Countdown;
class FEObject;
class FeCTKzones;
class FeCountdownTimer;
class FeHeatMeter;
class FeHudMetrics;
class FeHudPickupHelp;
class FeHudReady;
class FEPickUp;
class FeSpeedTrapInfo;
class FeStylePoints;
class GenericMessage;
class Minimap;
class NitrousGauge;
class RaceInformation;
class RaceOverMessage;
class Tachometer;
class TargetedIndi;
class WrongWIndi;

class FEngHud : public UCOM::Object, public IHud, public ICountdown, public IHudPlayerReady {
public:
    // Made in the FE memory category by the player that owns it; pushes the
    // package, which takes no input control.
    FEngHud(ePlayerHudType type, const char* package, IPlayer* player, int playerNumber);
    ~FEngHud() override;
    FEngHud(const FEngHud&) = delete;
    FEngHud& operator=(const FEngHud&) = delete;

    // Deletes the ready and countdown elements of every player number.
    static void ClearHudElements();
    // Brings every player number's countdown back to idle.
    static void ResetHudElements();
    static void ResetCountdowns();

    // IHud.
    void Update(IPlayer* player, float dt) override;
    void Release() override;
    void HideAll() override { SetHudFeatures(0); }
    void FadeAllForSlowvane(bool) override {}
    void FadeAll(bool fadeIn) override;
    void BeginFadeToBlack() override;
    void EndFadeToBlack() override;
    bool AreResourcesLoaded() override { return TheHudResourceManager.AreResourcesLoaded(mPlayerHudType); }
    bool IsHudVisible() override { return CurrentHudFeatures != 0; }
    bool IsRvmVisible() override { return false; }
    void JoyEnable() override;
    void JoyDisable() override;
    void RefreshMiniMapItems() override;
    void StartNewMode(IPlayer* player) override;
    bool ShouldDeleteHUD() override { return mShouldDeleteHUD; }
    void SetShouldDeleteHUD(bool shouldDelete) override { mShouldDeleteHUD = shouldDelete; }
    float GetRearViewMirrorAlpha() override { return 0.0f; }
    bVector4 GetColour() override { return mColour; }
    void SetColour(IPlayer* player) override;

    // ICountdown: this player number's countdown.
    void BeginCountdown(int isHidden) override;
    bool IsActive() override;
    float GetSecondsBeforeRaceStart() override;

    // IHudPlayerReady: holds the race start until every local player presses.
    void WaitForPlayers() override;

    // The wanted elements of this frame: what the game state allows, then
    // what a fade, a bust or a finish leaves of it.
    unsigned long long DetermineHudFeatures(IPlayer* player);
    unsigned long long SelectGameModeHudFeatures(IPlayer* player, unsigned long long features);
    // Switches the elements whose bit changed (low 32 bits only) and keeps the mask.
    void SetHudFeatures(unsigned long long features);
    // Updates every active element in the frame's order (absent ones skipped).
    void UpdateElements(IPlayer* player, float dt);
    // Acts on the front HUD action of the frame and drops the rest.
    void JoyHandle(IPlayer* player);
    void JoyFlush();
    // Tells the package the screen's shape; the HUD stays empty while the
    // option and the shape last sent differ.
    void SetWideScreenMode();

    // The ready and countdown elements of each player number, kept across HUDs.
    static inline FeHudReady* pReady[4] = {};
    static inline Countdown* p321Go[4] = {};
    // Set while the race start waits for every local player to confirm.
    static inline bool mIsWaitingForPlayers = false;

    unsigned long long CurrentHudFeatures = 0;
    ePlayerHudType mPlayerHudType;
    const char* pPackageName;
    IPlayer* pPlayer;
    int PlayerNumber;
    ActionQueue mActionQ;
    bool mShouldDeleteHUD = false;
    FEObject* pMainGroup = nullptr;

    Tachometer* pTachometer = nullptr;
    NitrousGauge* pNitrous = nullptr;
    RaceOverMessage* pRaceOverMessage = nullptr;
    GenericMessage* pGenericMessage = nullptr;
    RaceInformation* pRaceInformation = nullptr;
    WrongWIndi* pWrongWIndi = nullptr;
    TargetedIndi* pTargetedIndi = nullptr;
    Minimap* pMinimap = nullptr;
    FEPickUp* pPickUp = nullptr;
    FeHudMetrics* pHudMetrics = nullptr;
    FeCTKzones* pCTKzones = nullptr;
    FeStylePoints* pStylePoints = nullptr;
    FeSpeedTrapInfo* pSpeedTraps = nullptr;
    FeCountdownTimer* pCountdownTimer = nullptr;
    FeHeatMeter* pHeatMeter = nullptr;
    FeHudPickupHelp* pPickupHelp = nullptr;

    bool mCurrentWidescreenSetting = false;
    bVector4 mColour{0.0f, 0.0f, 0.0f, 0.0f};
    bool bColourSet = false;

private:
    FeHudReady* Ready() const { return pReady[PlayerNumber & 3]; }
    Countdown* TheCountdown() const { return p321Go[PlayerNumber & 3]; }
    void DeleteElements();
    void ActOn(int action, IPlayer* player);
};

// Hides every in-race HUD (a cut-away or a screen pushed over the race wants
// the whole picture).
void HideEverySingleHud();
