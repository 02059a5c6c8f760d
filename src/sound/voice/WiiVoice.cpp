/*
 * Reports a voice to the shared trackers when it is built and again when it is destroyed. In
 * between, UpdateExpellReason must record how playback ended, because the release path calls
 * IsDropped, which asserts on a missing reason. A voice built without a loopback is not counted.
 */
#include "sound/voice/WiiVoice.h"

#include "audio/core/Voice.h"
#include "core/Korb.hpp"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceStatistics.h"

namespace zyl { namespace Audio {

WiiVoice::WiiVoice(eSubSystem subsystem, eVoiceType type, bool hasStream, int customPlayerId)
    : mbHasStream(hasStream),
      mSubsystem(subsystem),
      mVoiceType(type),
      mCustomPlayerId(customPlayerId),
      mpLoopback(g_pZubSound != nullptr ? g_pZubSound->mpVoiceLoopback : nullptr)
{
    if (mpLoopback) {
        mpLoopback->mVoiceStats.AddVoice(this);
        mpLoopback->mQumsVoiceTrackLoopback.AddVoice(this);
    }
}

WiiVoice::~WiiVoice()
{
    // Uses the pointer saved at construction, so the release reaches the loopback that counted the
    // voice.
    if (mpLoopback) {
        mpLoopback->mQumsVoiceTrackLoopback.ReleaseVoice(this);
        mpLoopback->mVoiceStats.ReleaseVoice(this);
    }
}

void WiiVoice::UpdateExpellReason(const qv::audio::core::Voice* voice)
{
    using namespace qv::audio::core;
    // A null voice is treated as not expelled and so ends as normal.
    const ExpelReason r = voice ? voice->mExpelReason : EXPELREASON_NOTEXPELLED;
    mExpelReason = r == EXPELREASON_NOTEXPELLED || r == EXPELREASON_PLAYBACKOVER ? eExpelReason_Normal
                                                                                 : eExpelReason_Abnormal;
}

bool WiiVoice::IsDropped() const
{
    bAssert(mExpelReason != eExpelReason_NotSet);
    return mExpelReason == eExpelReason_Abnormal;
}

}}  // namespace zyl::Audio
