// The game's maker of music voices for the music engine, which also applies
// the game's music volume, low-pass and pause to every live music voice.
#pragma once

#include "audio/path/PathVoice.h"
#include "core/thread/Futex.h"

namespace zyl { namespace Audio {

class MusicPathVoice;

class ZylPathVoiceFactory : public Path::PathVoiceFactory {
public:
    static constexpr int kMaxVoices = 2;

    static ZylPathVoiceFactory& Instance();

    // Null when the voice cannot be built or the list has no room.
    Path::PathVoice* CreateVoice(void* data, int requests, Path::PathVoice::eVoiceType type) override;
    void Release() override;

    // Drops one reference; the last one deletes the voice.
    void ReleaseVoice(MusicPathVoice* voice);
    void SetVolume(float volume);
    void SetLowPass(int hz);
    void Pause();
    void Resume();
    // Pins every listed voice, copied to `pinned`, so that none is deleted
    // while it is changed; answers how many. The unpin may delete them.
    int GetVoicesList(MusicPathVoice** pinned);
    void ReleaseVoicesList(MusicPathVoice** pinned, int n);

    ZylPathVoiceFactory() = default;
    ~ZylPathVoiceFactory() override {}

    Qx::Thread::Futex mVoiceListFutex;
    float mVolume = 0.0f;
    float mWetVolume = 1.0f;
    float mDryVolume = 1.0f;
    bool mbPaused = false;
    // Most recent first.
    MusicPathVoice* mVoicesList[kMaxVoices] = {};
    int mNumVoices = 0;

private:
    template <typename F>
    void ForEachVoice(F f);
};

}}  // namespace zyl::Audio
