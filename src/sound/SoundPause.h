// The sound-pause stack and the sound system's update and close calls.
// Interim: the pause stack of reasons and a sound system that counts its
// updates, until game audio is built.
#pragma once

#include "sound/SpeechManager.h"

enum eSNDPAUSE_REASON {
    ePAUSE_ERROR = -1,
    eSNDPAUSE_PAUSEMENU = 0,
    eSNDPAUSE_NIS_ON = 3,
    eSNDPAUSE_PHOTOFINISH = 4,
    eSNDPAUSE_FMV = 5,
    eSNDPAUSE_FE_UPDATE_SCREEN = 6,
    eSNDPAUSE_FE = 7,
    eSNDPAUSE_CAMERA_SCREEN = 10,
    eSNDPAUSE_LOADTRANSITION = 11,
    eSNDPAUSE_MINILOAD = 12,
};

enum eMenuSoundTriggers {
    UISND_NONE = -1,
    UISND_COMMON_SELECT = 4,
    UISND_COMMON_TEXTDRAW_STOP = 42,
    UISND_COMMON_PERFECT_LAUNCH = 53,
    UISND_COMMON_RACE_COUNT = 55,
    UISND_COMMON_RACE_GO = 56,
    UISND_HWY_TAKE_LEAD = 64,
};

enum eSndGameMode {
    SND_MODE_NONE = 0,
    SND_FRONTEND = 1,
    SND_DRAGRACE = 2,
    SND_DRIFTRACE = 3,
    SND_SMOKESHOW = 4,
    SND_STREETRACE = 5,
    SND_CHALLENGERACE = 6,
    SND_FREEROAM = 7,
    SND_CARSHOW = 8,
    SND_LOADING_SCREEN = 9,
    SND_PURSUITBREAKER = 10,
};

enum eSndState : int { eSndState_On = 0, eSndState_Off = 1 };
enum eSNDCTLSTATE : int {
    SNDSTATE_OFF = 0,
    SNDSTATE_FE_SMS_MESSAGE = 5,
    SNDSTATE_NIS_INTRO = 7,
    SNDSTATE_NIS_321 = 8,
    SNDSTATE_NIS_CAM = 17,
    SNDSTATE_NISLOADING = 21,
};

class NIS_RevManager;

namespace zyl { namespace Audio {

class SoundPause {
public:
    static SoundPause& Instance();
    bool IsPaused(eSNDPAUSE_REASON reason) const;
    void Pause(eSNDPAUSE_REASON reason, const char* tag);
    void Resume(eSNDPAUSE_REASON reason, const char* tag);
    bool IsAnyPaused() const { return mCount > 0; }
    // Sets or clears a control state (bit state of the active set; 32 and above are ignored).
    void SetSoundControlState(const eSndState on, const eSNDCTLSTATE state, const char* tag);
    bool IsCtlStateOn(eSNDCTLSTATE state) const;
    // The front-end sound control; it has no effect in this game.
    void FESoundControl(bool, const char*) {}
    unsigned int mActiveCtlStates = 0;
    // The tag of the most recent pause or resume.
    const char* mLastTag = nullptr;

private:
    static constexpr int kMaxReasons = 16;
    int mReasons[kMaxReasons] = {};
    int mCount = 0;
};

// A menu sound as the front end's sound mapping gives it; soundId -1 is none.
struct FeSoundInfo {
    float volume;
    int soundId;
};

class AudioUi {
public:
    void PlayUISoundFX(eMenuSoundTriggers trigger);
    // Interim: records the menu sounds the screens ask for, until the menu-sound front is built.
    void PlayUISoundFX(const FeSoundInfo& info);
    // The front-end sound mapped to a name ("P_01_INTRO").
    // Interim: records the name, until the menu-sound front is built.
    void PlayFengSoundFromString(const char* name)
    {
        mLastFengSound = name;
        ++mNumFengSounds;
    }
    const char* mLastFengSound = nullptr;
    int mNumFengSounds = 0;
    int mLastTrigger = 0;
    FeSoundInfo mLastSoundInfo = {0.0f, -1};
    int mNumSoundInfos = 0;
};

}}  // namespace zyl::Audio

enum eSndAudioMode { AUDIO_MODE_MONO = 0, AUDIO_MODE_STEREO = 1, AUDIO_MODE_PROLOGIC = 2 };

class ZubSound {
public:
    // The platform's audio mode, and the one used after a load whatever was saved.
    static int GetDefaultPlatformAudioMode() { return AUDIO_MODE_PROLOGIC; }
    static int SetAudioModeFromMemoryCard(int) { return AUDIO_MODE_PROLOGIC; }
    // Sound-bank loads of the game flow.
    // Interim: nothing is loaded; a load calls its completion callback at once.
    static void LoadQumsFrontEnd(void (*callback)(void*), void* param);
    static void LoadQumsInGame(void (*callback)(void*), void* param);
    static void UnloadQumsFrontEnd();
    static void UnloadQumsInGame();
    static void HandlePendingAssetLoading() {}
    // The front end's music. Interim: keeps the track asked for (-1: the playlist's next).
    static void PlayFEMusic(int track) { sFEMusicTrack = track; ++sFEMusicPlays; }
    static inline int sFEMusicTrack = 0;
    static inline int sFEMusicPlays = 0;
    // Which banks the interim holds.
    static inline bool sFrontEndQumsLoaded = false;
    static inline bool sInGameQumsLoaded = false;

    // Interim: makes g_pZubSound point at the one sound system.
    static void Create();
    void Update(float dt);
    void CloseSound();
    // Interim: the calls are recorded until game audio is built.
    void CommitAssets() { ++mCommits; }
    // Puts the sound driver back before a remote restart. Interim: counted.
    void RestoreDriver() { ++mDriverRestores; }
    void ReStartRace(bool full) { mRestartFull = full; ++mRestarts; }
    void SetSndGameMode(eSndGameMode mode) { mPrevMode = mMode; mMode = mode; }
    eSndGameMode GetSndGameMode() const { return mMode; }
    NIS_RevManager* GetNISRevMan();
    // Interim: the race's game play and the music transition are recorded;
    // a test sets whether resource loads are pending and interactive music runs.
    void StartNewGamePlay() { ++mNewGamePlays; }
    void RefreshGamePlay() { ++mGamePlayRefreshes; }
    bool AreResourceLoadsPending() const { return mResourceLoadsPending; }
    bool HasInteractiveMusic() const { return mInteractiveMusic; }
    int mNewGamePlays = 0;
    int mGamePlayRefreshes = 0;
    bool mResourceLoadsPending = false;
    bool mInteractiveMusic = false;
    zyl::Audio::AudioUi mAudioUi;
    zyl::Audio::SpeechManager mSpeechManager;
    zyl::Audio::SpeechManager* GetSpeechManager() { return &mSpeechManager; }
    eSndGameMode mMode = SND_MODE_NONE;
    eSndGameMode mPrevMode = SND_MODE_NONE;
    int mCommits = 0;
    int mDriverRestores = 0;
    int mRestarts = 0;
    bool mRestartFull = false;
    int mUpdates = 0;
    bool mClosed = false;
};

extern ZubSound* g_pZubSound;
