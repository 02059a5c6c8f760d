// Interim sound-pause stack and sound system.
#include "sound/SoundPause.h"

ZubSound* g_pZubSound = nullptr;

namespace zyl { namespace Audio {

SoundPause& SoundPause::Instance() {
    static SoundPause sInstance;
    return sInstance;
}

bool SoundPause::IsPaused(eSNDPAUSE_REASON reason) const {
    for (int i = 0; i < mCount; ++i)
        if (mReasons[i] == reason) return true;
    return false;
}

void SoundPause::Pause(eSNDPAUSE_REASON reason, const char* tag) {
    mLastTag = tag;
    if (mCount < kMaxReasons) mReasons[mCount++] = reason;
}

void SoundPause::Resume(eSNDPAUSE_REASON reason, const char* tag) {
    mLastTag = tag;
    for (int i = mCount - 1; i >= 0; --i)
        if (mReasons[i] == reason) {
            for (int j = i; j + 1 < mCount; ++j) mReasons[j] = mReasons[j + 1];
            --mCount;
            return;
        }
}

void AudioUi::PlayUISoundFX(eMenuSoundTriggers trigger) { mLastTrigger = trigger; }
void AudioUi::PlayUISoundFX(const FeSoundInfo& info)
{
    mLastSoundInfo = info;
    ++mNumSoundInfos;
}

}}  // namespace zyl::Audio

// Interim: an update only counts itself; closing marks the system closed.
void ZubSound::Update(float) { ++mUpdates; }
void ZubSound::CloseSound() { mClosed = true; }

void zyl::Audio::SoundPause::SetSoundControlState(const eSndState on, const eSNDCTLSTATE state, const char* tag)
{
    mLastTag = tag;
    const int bit = static_cast<int>(state);
    if (bit < 0 || bit >= 32) return;
    if (on == eSndState_On) {
        mActiveCtlStates |= 1u << bit;
    } else {
        mActiveCtlStates &= ~(1u << bit);
    }
}

bool zyl::Audio::SoundPause::IsCtlStateOn(eSNDCTLSTATE state) const
{
    const int bit = static_cast<int>(state);
    return bit >= 0 && bit < 32 && (mActiveCtlStates & (1u << bit)) != 0;
}
