// The voice operations the system's lists and the balancer call (interim;
// see Voice.h).
#include "audio/core/Voice.h"

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
ListDStack* ListOfHome(System* s, uint8_t home)
{
    switch (home) {
    case VOICEHOME_EXPELLING: return &s->mExpellingVoiceList;
    case VOICEHOME_EXPELLED: return &s->mExpelledVoiceList;
    case VOICEHOME_PAUSING: return &s->mPausingVoiceList;
    case VOICEHOME_PAUSED: return &s->mPausedVoiceList;
    case VOICEHOME_UNPAUSING: return &s->mUnpausingVoiceList;
    default: return nullptr;
    }
}
}  // namespace

int Voice::AddActiveVoice()
{
    System* s = mpSystem;
    if (s->mNumActiveVoices == s->mMaxActiveVoices) return 0;
    s->mpVoiceListNodes[s->mNumActiveVoices++] = VoiceListNode{this, mSize};
    if (s->mNumActiveVoices > s->mVoiceHighWater) s->mVoiceHighWater = s->mNumActiveVoices;
    return 1;
}

int Voice::RemoveActiveVoice()
{
    System* s = mpSystem;
    for (uint32_t i = 0; i < s->mNumActiveVoices; ++i) {
        if (s->mpVoiceListNodes[i].pVoice != this) continue;
        for (uint32_t j = i + 1; j < s->mNumActiveVoices; ++j) s->mpVoiceListNodes[j - 1] = s->mpVoiceListNodes[j];
        --s->mNumActiveVoices;
        return 1;
    }
    return 0;
}

void Voice::ExpelImmediate(ExpelReason reason)
{
    if (mHome == VOICEHOME_EXPELLED) return;
    if (ListDStack* list = ListOfHome(mpSystem, mHome)) list->Remove(&mVoiceNode);
    mHome = VOICEHOME_EXPELLED;
    mExpelReason = reason;
    mCpuCycleAverager.OverRide(0.0f);
    mCpuTicks = 0;
    RemoveActiveVoice();
    mpSystem->mExpelledVoiceList.Push(&mVoiceNode);
}

void Voice::PauseActiveVoice()
{
    mpSystem->mPausingVoiceList.Remove(&mVoiceNode);
    mHome = VOICEHOME_ACTIVE;
    if (!RemoveActiveVoice()) return;
    mpSystem->mPausedVoiceList.Push(&mVoiceNode);
    mHome = VOICEHOME_PAUSED;
    mCpuCycleAverager.OverRide(0.0f);
    mCpuTicks = 0;
}

void Voice::UnpauseActiveVoice()
{
    mpSystem->mUnpausingVoiceList.Remove(&mVoiceNode);
    mHome = VOICEHOME_ACTIVE;
    AddActiveVoice();
}

void Voice::SetPlugInTimersPaused(bool) {}

}}}  // namespace qv::audio::core
