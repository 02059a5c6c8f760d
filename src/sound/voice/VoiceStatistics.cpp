/*
 * Counts live, released, dropped and peak voices per subsystem, per type and for streams, and
 * separately counts cop-speech voices. Voices are added from their constructor and released from
 * their destructor, and both calls pick counters from the voice's fields, so those fields must not
 * change in between. Each tracker guards its counters with its own futex.
 */
#include "sound/voice/VoiceStatistics.h"

#include "core/Korb.hpp"

namespace zyl { namespace Audio {

namespace {

void Count(VoiceStatistics::Stats& s)
{
    ++s.currentVoiceCount;
    // The peak only rises: two adds, a release and another add leave it at 2.
    if (s.voicePeakCount < s.currentVoiceCount) s.voicePeakCount = s.currentVoiceCount;
}

void Uncount(VoiceStatistics::Stats& s, bool dropped)
{
    --s.currentVoiceCount;
    ++s.voiceReleaseCount;
    if (dropped) ++s.voiceDropCount;
}

// Holds the futex for a scope, so getters finish copying their result before it is unlocked.
class Hold {
public:
    explicit Hold(Qx::Thread::Futex& f) : mF(f) { mF.Lock(); }
    ~Hold() { mF.Unlock(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Qx::Thread::Futex& mF;
};

}  // namespace

void VoiceStatistics::AddVoice(const WiiVoice* v)
{
    Hold hold(mStatsFutex);
    Count(mStatsPerSystem[v->mSubsystem]);
    Count(mStatsPerType[v->mVoiceType]);
    if (v->mbHasStream) Count(mStreamStats);
}

void VoiceStatistics::ReleaseVoice(const WiiVoice* v)
{
    // Needs the expel reason already recorded, since IsDropped asserts on it.
    const bool dropped = v->IsDropped();
    Hold hold(mStatsFutex);
    Uncount(mStatsPerSystem[v->mSubsystem], dropped);
    Uncount(mStatsPerType[v->mVoiceType], dropped);
    if (v->mbHasStream) Uncount(mStreamStats, dropped);
}

VoiceStatistics::Stats VoiceStatistics::GetStatsForSubsystem(eSubSystem s)
{
    Hold hold(mStatsFutex);
    return mStatsPerSystem[s];
}

VoiceStatistics::Stats VoiceStatistics::GetStatsForType(eVoiceType t)
{
    Hold hold(mStatsFutex);
    return mStatsPerType[t];
}

VoiceStatistics::Stats VoiceStatistics::GetStreamStats()
{
    Hold hold(mStatsFutex);
    return mStreamStats;
}

bool QumsVoiceTrackingLoopback::IsCopVoice(const WiiVoice* v) const
{
    return v->mSubsystem == eSubSystem_QUMS && v->mVoiceType == eVoiceType_Sw && v->mCustomPlayerId == 2;
}

void QumsVoiceTrackingLoopback::AddVoice(const WiiVoice* v)
{
    if (!IsCopVoice(v)) return;
    Hold hold(mTrackFutex);
    ++mCopSpeechPlayerInstCount;
}

void QumsVoiceTrackingLoopback::ReleaseVoice(const WiiVoice* v)
{
    if (!IsCopVoice(v)) return;
    Hold hold(mTrackFutex);
    // Below zero would mean a release without a matching add.
    const int debugCount = --mCopSpeechPlayerInstCount;
    bAssert(debugCount >= 0);
}

bool QumsVoiceTrackingLoopback::IsCopSpeechPlaying() const
{
    Hold hold(mTrackFutex);
    return mCopSpeechPlayerInstCount > 0;
}

}}  // namespace zyl::Audio
