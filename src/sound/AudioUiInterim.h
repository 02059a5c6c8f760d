// The menu and HUD sound front, a part of the sound system.
// Interim: menu and HUD sounds are not built yet; a sound asked for is
// recorded, nothing plays, and the players' set-up and release do nothing.
#pragma once

class SFX_Base;

enum eMenuSoundTriggers {
    UISND_NONE = -1,
    UISND_COMMON_LEFT_AND_RIGHT = 1,
    UISND_COMMON_SELECT = 4,
    UISND_COMMON_WRONG = 7,
    UISND_COMMON_TEXTDRAW_STOP = 42,
    UISND_COMMON_PERFECT_LAUNCH = 53,
    UISND_COMMON_RACE_COUNT = 55,
    UISND_COMMON_RACE_GO = 56,
    UISND_HWY_TAKE_LEAD = 64,
};

namespace zyl { namespace Audio {

// A menu sound as the front end's sound mapping gives it; soundId -1 is none.
struct FeSoundInfo {
    float volume;
    int soundId;
};

class AudioUi {
public:
    void Init() {}
    void Destroy() {}
    void DestroyFeCommonSfx() {}
    void Update() {}
    void AttachFeHud(SFX_Base*) {}
    void PlayUISoundFX(eMenuSoundTriggers trigger) { mLastTrigger = trigger; }
    void PlayUISoundFX(const FeSoundInfo& info)
    {
        mLastSoundInfo = info;
        ++mNumSoundInfos;
    }

    // The vector menus' sounds: once, or persistent until stopped.
    void PlayFESoundFX(const FeSoundInfo& info)
    {
        mLastSoundInfo = info;
        ++mNumFESounds;
    }
    void StartFEPersistentSoundFX(const FeSoundInfo& info)
    {
        mLastSoundInfo = info;
        ++mNumPersistentStarts;
    }
    void StopFEPersistentSoundFX(const FeSoundInfo& info)
    {
        mLastSoundInfo = info;
        ++mNumPersistentStops;
    }

    // The front-end sound mapped to a name ("P_01_INTRO").
    void PlayFengSoundFromString(const char* name)
    {
        mLastFengSound = name;
        ++mNumFengSounds;
    }

    int mLastTrigger = 0;
    FeSoundInfo mLastSoundInfo = {0.0f, -1};
    int mNumSoundInfos = 0;
    const char* mLastFengSound = nullptr;
    int mNumFengSounds = 0;
    int mNumFESounds = 0;
    int mNumPersistentStarts = 0;
    int mNumPersistentStops = 0;
};

}}  // namespace zyl::Audio
