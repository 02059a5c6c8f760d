// The sound-pause stack and the sound system's update and close calls.
// Interim: the pause stack of reasons and a sound system that counts its
// updates, until game audio is built.
#pragma once

enum eSNDPAUSE_REASON { ePAUSE_ERROR = -1 };

enum eMenuSoundTriggers { UISND_COMMON_TEXTDRAW_STOP = 42 };

namespace zyl { namespace Audio {

class SoundPause {
public:
    static SoundPause& Instance();
    bool IsPaused(eSNDPAUSE_REASON reason) const;
    void Pause(eSNDPAUSE_REASON reason, const char* tag);
    void Resume(eSNDPAUSE_REASON reason, const char* tag);
    bool IsAnyPaused() const { return mCount > 0; }
    // The tag of the most recent pause or resume.
    const char* mLastTag = nullptr;

private:
    static constexpr int kMaxReasons = 16;
    int mReasons[kMaxReasons] = {};
    int mCount = 0;
};

class AudioUi {
public:
    void PlayUISoundFX(eMenuSoundTriggers trigger);
    int mLastTrigger = 0;
};

}}  // namespace zyl::Audio

class ZubSound {
public:
    // Sound-bank loads of the game flow.
    // Interim: nothing is loaded; a load calls its completion callback at once.
    static void LoadQumsFrontEnd(void (*callback)(void*), void* param);
    static void LoadQumsInGame(void (*callback)(void*), void* param);
    static void UnloadQumsFrontEnd();
    static void UnloadQumsInGame();
    static void HandlePendingAssetLoading() {}
    // Which banks the interim holds.
    static inline bool sFrontEndQumsLoaded = false;
    static inline bool sInGameQumsLoaded = false;

    // Interim: makes g_pZubSound point at the one sound system.
    static void Create();
    void Update(float dt);
    void CloseSound();
    zyl::Audio::AudioUi mAudioUi;
    int mUpdates = 0;
    bool mClosed = false;
};

extern ZubSound* g_pZubSound;
