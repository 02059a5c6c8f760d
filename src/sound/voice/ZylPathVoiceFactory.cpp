/*
 * Builds music voices in allocator memory, keeps them in a small list and passes the game's
 * volume, low-pass and pause changes on to them. Volume and pause are also remembered, so a voice
 * made later starts with them, while the low-pass is only forwarded to voices already listed. A
 * change pins the listed voices under the futex, calls them with it unlocked and then drops the
 * pins.
 */
#include "sound/voice/ZylPathVoiceFactory.h"

#include <new>

#include "audio/product/AudioAllocator.h"
#include "audio/product/AudioAssert.h"
#include "sound/voice/MusicPathVoice.h"

namespace zyl { namespace Audio {

ZylPathVoiceFactory& ZylPathVoiceFactory::Instance()
{
    static ZylPathVoiceFactory factory;
    return factory;
}

Path::PathVoice* ZylPathVoiceFactory::CreateVoice(void* data, int requests, Path::PathVoice::eVoiceType type)
{
    void* m = GetTempMemAllocator()->Alloc(sizeof(MusicPathVoice), "MusicPathVoice", 0);
    if (!m) return nullptr;
    MusicPathVoice* voice = new (m) MusicPathVoice(type);
    // Teardown for a voice that never entered the list. ReleaseVoice cannot serve here, because it
    // frees only a voice it finds listed.
    const auto discard = [&] {
        voice->ReleaseInternal();
        voice->~MusicPathVoice();
        GetTempMemAllocator()->Free(m, 0);
    };
    if (!voice->Initialize(data, requests)) {
        discard();
        return nullptr;
    }
    // The current settings go in before the voice is listed, while ForEachVoice cannot reach it
    // yet.
    voice->SetGain(0.0f);
    voice->SetVolume(mVolume);
    voice->SetDryWetVolumes(mDryVolume, mWetVolume);
    if (mbPaused) voice->Pause();
    mVoiceListFutex.Lock();
    const bool room = mNumVoices < kMaxVoices;
    if (room) {
        // Shifts from the tail so no entry is overwritten before it is copied: with A listed, A
        // moves to slot 1 and the new voice takes slot 0.
        for (int i = mNumVoices; i > 0; --i) mVoicesList[i] = mVoicesList[i - 1];
        mVoicesList[0] = voice;
        ++mNumVoices;
    }
    mVoiceListFutex.Unlock();
    // A voice the list cannot hold could never be reached by the volume and
    // pause changes: refuse it rather than let it play unmanaged.
    if (!room) {
        discard();
        return nullptr;
    }
    return voice;
}

void ZylPathVoiceFactory::ReleaseVoice(MusicPathVoice* voice)
{
    bool removed = false;
    mVoiceListFutex.Lock();
    // The count drops under the same lock that GetVoicesList holds while raising it, so a voice
    // losing its last reference cannot be pinned in between.
    if (--voice->mRefCount == 0) {
        for (int i = 0; i < mNumVoices; ++i) {
            if (mVoicesList[i] != voice) continue;
            for (int j = i; j + 1 < mNumVoices; ++j) mVoicesList[j] = mVoicesList[j + 1];
            mVoicesList[--mNumVoices] = nullptr;
            removed = true;
            break;
        }
    }
    mVoiceListFutex.Unlock();
    // Destruction waits until the futex is free and the voice is out of the list, where no new pin
    // can find it.
    if (!removed) return;
    voice->ReleaseInternal();
    voice->~MusicPathVoice();
    GetTempMemAllocator()->Free(voice, 0);
}

int ZylPathVoiceFactory::GetVoicesList(MusicPathVoice** pinned)
{
    mVoiceListFutex.Lock();
    const int n = mNumVoices;
    for (int i = 0; i < n; ++i) {
        pinned[i] = mVoicesList[i];
        ++pinned[i]->mRefCount;
    }
    mVoiceListFutex.Unlock();
    return n;
}

void ZylPathVoiceFactory::ReleaseVoicesList(MusicPathVoice** pinned, int n)
{
    for (int i = 0; i < n; ++i) pinned[i]->Release();
}

// Works on the pinned copy: a voice the back end makes meanwhile changes the
// list, never the copy.
template <typename F>
void ZylPathVoiceFactory::ForEachVoice(F f)
{
    MusicPathVoice* pinned[kMaxVoices];
    const int n = GetVoicesList(pinned);
    for (int i = 0; i < n; ++i) f(pinned[i]);
    ReleaseVoicesList(pinned, n);
}

void ZylPathVoiceFactory::SetVolume(float volume)
{
    mVolume = volume;
    ForEachVoice([&](MusicPathVoice* v) { v->SetVolume(volume); });
}

void ZylPathVoiceFactory::SetLowPass(int hz)
{
    ForEachVoice([&](MusicPathVoice* v) { v->SetLowPass(hz); });
}

void ZylPathVoiceFactory::Pause()
{
    mbPaused = true;
    ForEachVoice([](MusicPathVoice* v) { v->Pause(); });
}

void ZylPathVoiceFactory::Resume()
{
    ForEachVoice([](MusicPathVoice* v) { v->Resume(); });
    mbPaused = false;
}

void ZylPathVoiceFactory::Release()
{
    ZYL_AUDIO_ASSERT(mNumVoices == 0, "mVoicesList.empty()", "ZylPathVoiceFactory");
}

}}  // namespace zyl::Audio
