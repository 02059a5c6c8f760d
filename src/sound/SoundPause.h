// Why sound is paused or reshaped: pause reasons and control states pushed by
// the rest of the game, combined into the active control states and the sound
// groups that stay audible. Usable before the sound system exists.
#pragma once

enum eSNDPAUSE_REASON {
    ePAUSE_ERROR = -1,
    eSNDPAUSE_PAUSEMENU = 0,
    eSNDPAUSE_MOVIE = 1,
    eSNDPAUSE_QUITTOFE = 2,
    eSNDPAUSE_NIS_ON = 3,
    eSNDPAUSE_PHOTOFINISH = 4,
    eSNDPAUSE_FMV = 5,
    eSNDPAUSE_FE_UPDATE_SCREEN = 6,
    eSNDPAUSE_FE = 7,
    eSNDPAUSE_GENERIC_DIALOG = 8,
    eSNDPAUSE_POST_RACE = 9,
    eSNDPAUSE_CAMERA_SCREEN = 10,
    eSNDPAUSE_LOADTRANSITION = 11,
    eSNDPAUSE_MINILOAD = 12,
};

enum eSNDCTLSTATE : int {
    SNDSTATE_OFF = 0,
    SNDSTATE_PAUSE = 1,
    SNDSTATE_INGAME = 2,
    SNDSTATE_FE = 3,
    SNDSTATE_FE_UPSCREEN = 4,
    SNDSTATE_FE_SMS_MESSAGE = 5,
    SNDSTATE_NIS_STORY = 6,
    SNDSTATE_NIS_INTRO = 7,
    SNDSTATE_NIS_321 = 8,
    SNDSTATE_NIS_BLK = 9,
    SNDSTATE_NIS_ARREST = 10,
    SNDSTATE_FMV = 11,
    SNDSTATE_STOP_MUSIC = 12,
    SNDSTATE_GAMESTARTRACE = 13,
    SNDSTATE_MINILOAD = 14,
    SNDSTATE_ERROR = 15,
    SNDSTATE_SYSTEM_HUD = 16,
    SNDSTATE_NIS_CAM = 17,
    SNDSTATE_POSTRACESCREEN = 18,
    SNDSTATE_LOADTRANSITION = 19,
    SNDSTATE_GENERICDIALOG = 20,
    SNDSTATE_NISLOADING = 21,
    MAX_SNDCTL_STATES = 22,
};

enum eSndState : int { eSndState_On = 0, eSndState_Off = 1 };

namespace zyl { namespace Audio {

// Sound groups: bits of the active-group mask, and the game-state
// controller's mixer inputs.
enum eSFX_STATE {
    MUSIC = 0,
    NIS = 1,
    PLAYER_CAR = 2,
    AI_CAR = 3,
    SFX = 4,
    FE_SFX = 5,
    FE_UPDATE_SCREEN = 6,
    NIS_INTRO = 7,
    NIS_321 = 8,
    NIS_STORY = 9,
    NIS_ARREST = 10,
    NIS_CAM = 11,
    POSTRACE = 12,
    LOADTRANSITION = 13,
    GENERICDIALOG = 14,
};

class SoundPause {
public:
    static constexpr int kMaxEntries = 50;

    SoundPause() = default;
    static SoundPause& Instance();

    void Pause(eSNDPAUSE_REASON reason, const char* tag);
    void Resume(eSNDPAUSE_REASON reason, const char* tag);
    // Dropped while the sound system does not exist.
    void SetSoundControlState(eSndState onOff, eSNDCTLSTATE state, const char* tag);
    bool IsPaused() const;
    bool IsPaused(eSNDPAUSE_REASON reason) const;
    bool IsCtlStateOn(eSNDCTLSTATE state) const;
    // Both masks to 0; the lists stay, so the next change restores them.
    void ClearStates();
    void FESoundControl(bool, const char*) {}
    static eSNDCTLSTATE GetCtlState(eSNDPAUSE_REASON reason);

    static const char* GetDebugControlStateName(int state, bool full);
    static const char* GetDebugSFXStateName(int group);
    static const char* GetPauseReasonName(int reason);
    void ShowPauseState() const {}
    void ShowSndCtlState() const {}

    unsigned int mActiveCtlStates = 0;
    unsigned int mActiveSfxStates = 0;
    // Newest first.
    eSNDPAUSE_REASON mPauseStack[kMaxEntries];
    int mNumPauses = 0;
    eSNDCTLSTATE mStateStack[kMaxEntries];
    int mNumStates = 0;
    eSNDCTLSTATE mPauseStateStack[kMaxEntries];
    int mNumPauseStates = 0;
    // The tag of the newest request, for debugging.
    const char* mLastTag = nullptr;

    // The sound groups each control state suppresses.
    static const unsigned int mCtlStateActions[MAX_SNDCTL_STATES];

private:
    void UpdatePauseStatesStack();
    void ApplyCombinedState();
};

}}  // namespace zyl::Audio
