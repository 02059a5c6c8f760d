// A player's in-race HUD and the HUD-wide calls the game flow and the race make.
// Interim: the HUD does not yet push its package or own its other elements
// and input; each frame it works out its feature mask and switches and updates
// the ready and countdown elements of its player number. It remembers the fade
// and input switches the game sets on it and the last generic and quick
// message it was asked to show.
#pragma once

#include "core/com/UCOM.h"
#include "menus/hud/FeHudResourceManager.h"
#include "menus/hud/HudTypes.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IHud.h"

class Countdown;
class FeHudReady;

class FEngHud : public UCOM::Object, public IHud, public IGenericMessage {
public:
    // Made in the FE memory category by the player that owns it.
    FEngHud(ePlayerHudType type, const char* packageName, IPlayer* player, int settingsIndex);
    ~FEngHud() override;

    // Deletes the ready and countdown elements of every player's HUD.
    static void ClearHudElements();
    // Brings every player's HUD elements back to their race-start state.
    static void ResetHudElements();
    // Brings every player's countdown back to its start.
    static void ResetCountdowns();
    // The countdown element of each player number, kept across HUDs.
    static inline Countdown* p321Go[4] = {};
    // The script the single-race HUD's fade-to-black object plays ("SHOW",
    // "APPEAR"), null for none.
    // Interim: set by whoever fades the HUD (or a test) until HUD scripts run.
    static inline const char* sFadeToBlackScript = nullptr;
    // The ready element of each player number, kept across HUDs.
    static inline FeHudReady* pReady[4] = {};

    void Update(IPlayer* player, float dt) override;
    void Release() override;
    void HideAll() override { mVisible = false; }
    void FadeAllForSlowvane(bool fade) override { mFadedForSlowvane = fade; }
    void FadeAll(bool fade) override { mFaded = fade; }
    void BeginFadeToBlack() override { mFadingToBlack = true; }
    void EndFadeToBlack() override { mFadingToBlack = false; }
    bool AreResourcesLoaded() override { return true; }
    bool IsHudVisible() override { return mVisible; }
    bool IsRvmVisible() override { return false; }
    void JoyEnable() override { mJoyEnabled = true; }
    void JoyDisable() override { mJoyEnabled = false; }
    void RefreshMiniMapItems() override {}
    void StartNewMode(IPlayer* player) override { mPlayer = player; }
    bool ShouldDeleteHUD() override { return mShouldDelete; }
    void SetShouldDeleteHUD(bool shouldDelete) override { mShouldDelete = shouldDelete; }
    float GetRearViewMirrorAlpha() override { return 0.0f; }
    unsigned int GetColour() override { return mColour; }
    void SetColour(IPlayer*) override {}

    bool RequestGenericMessage(const char* text, unsigned int iconHash, unsigned int scriptHash, MESSAGE_MODE mode,
                               MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority) override;
    void HideLoopingGenericMessage(MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority) override;
    bool AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT) override { return mGenericMessages > 0; }
    bool IsGenericMessageVisible(MESSAGE_PLACEMENT, const char*) override { return false; }
    bool ShowQuickMessage(const char* text, MESSAGE_MODE mode, MESSAGE_PRIORITY priority) override;
    void HideQuickMessage(MESSAGE_PRIORITY) override {}
    void FlushGenericMessages(MESSAGE_PLACEMENT) override { mGenericMessages = 0; }

    // The wanted elements of this frame: what the game state allows, then
    // what a fade, a bust or a finish leaves of it.
    unsigned long long DetermineHudFeatures(IPlayer* player);
    unsigned long long SelectGameModeHudFeatures(IPlayer* player, unsigned long long features);
    // Switches the elements whose bit changed (low 32 bits) and keeps the mask.
    void SetHudFeatures(unsigned long long features);

    // Set while the race start waits for every local player to confirm.
    static inline bool mIsWaitingForPlayers = false;

    ePlayerHudType mPlayerHudType;
    const char* mPackageName;
    IPlayer* mPlayer;
    int PlayerNumber;
    unsigned long long CurrentHudFeatures = 0;
    bool mCurrentWidescreenSetting = false;
    float mTime = 0.0f;
    unsigned int mColour = 0xFFFFFFFFu;
    bool mVisible = true;
    bool mFaded = false;
    bool mFadedForSlowvane = false;
    bool mFadingToBlack = false;
    bool mJoyEnabled = false;
    bool mShouldDelete = false;
    bool mHasReadyElement = true;
    bool mHasCountdown = true;
    int mCountdownResets = 0;
    // The messages asked for: how many, and the last one's text and settings.
    int mGenericMessages = 0;
    int mQuickMessages = 0;
    int mHiddenLoopingMessages = 0;
    char mLastMessage[64] = {};
    unsigned int mLastMessageIcon = 0;
    unsigned int mLastMessageScript = 0;
    int mLastMessageMode = 0;
    int mLastMessagePlacement = 0;
    int mLastMessagePriority = 0;
};

// Hides every in-race HUD (a cut-away wants the whole screen).
void HideEverySingleHud();
