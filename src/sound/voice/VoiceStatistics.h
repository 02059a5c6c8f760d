// Voice counts per audio subsystem, per voice type and for streams, and the
// loopback that bundles them with the cop-speech tracking.
#pragma once

#include "core/thread/Futex.h"
#include "sound/voice/WiiVoice.h"

namespace zyl { namespace Audio {

class LoopbackModule {
public:
    virtual void AddVoice(const WiiVoice* voice) = 0;
    virtual void ReleaseVoice(const WiiVoice* voice) = 0;
    virtual ~LoopbackModule() {}
};

class VoiceStatistics : public LoopbackModule {
public:
    struct Stats {
        int currentVoiceCount = 0;
        int voiceReleaseCount = 0;
        int voiceDropCount = 0;
        int voicePeakCount = 0;
        void Reset() { *this = Stats(); }
    };

    void AddVoice(const WiiVoice* voice) override;
    void ReleaseVoice(const WiiVoice* voice) override;
    Stats GetStatsForSubsystem(eSubSystem s);
    Stats GetStatsForType(eVoiceType t);
    Stats GetStreamStats();

private:
    Qx::Thread::Futex mStatsFutex;
    Stats mStatsPerSystem[eSubSystem_Max];
    Stats mStatsPerType[eVoiceType_Max];
    Stats mStreamStats;
};

// Counts the cop-speech voices: software sound-module voices of custom
// player id 2.
class QumsVoiceTrackingLoopback : public LoopbackModule {
public:
    void AddVoice(const WiiVoice* voice) override;
    void ReleaseVoice(const WiiVoice* voice) override;
    bool IsCopSpeechPlaying() const;
    bool IsCopVoice(const WiiVoice* voice) const;

private:
    mutable Qx::Thread::Futex mTrackFutex;
    int mCopSpeechPlayerInstCount = 0;
};

class VoiceLoopback {
public:
    VoiceStatistics mVoiceStats;
    QumsVoiceTrackingLoopback mQumsVoiceTrackLoopback;
};

}}  // namespace zyl::Audio
