/*
 * Streams one file through a patch of its own. QueueStream builds the patch, wraps it in a
 * StreamVoice and lets QueueFile place a play request far in the future, so that data buffers
 * without sounding. Play then moves the start time of that request, found by mRequestHandle. Most
 * other calls check IsAudioOn first, because the core voice can be expelled while the stream is in
 * use, and Stop destroys the voice and with it the patch.
 */
#include "sound/voice/StreamFilePlayer.h"

#include <new>

#include "audio/controller/Patch.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/product/AudioAllocator.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "platform/gamefile/bFile.h"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio {

using VoiceBuilder::StreamPlayer_Patch;

namespace {

// Far enough ahead that a queued stream only buffers until it is started.
constexpr double kQueuedStartDelay = 1000000.0;

AudioCore* Core()
{
    ZYL_AUDIO_ASSERT(GetSoundAudioCore() != nullptr, "AudioCore", "StreamFilePlayer");
    return GetSoundAudioCore();
}

}  // namespace

// Takes over the patch: from here on the destructor is what releases it.
StreamVoice::StreamVoice(StreamPlayer_Patch* patch, eSubSystem subsystem)
    : WiiVoice(subsystem, eVoiceType_Sw, true, -1), mpPatch(patch)
{
}

StreamVoice::~StreamVoice()
{
    // Records the reason while the patch still holds the voice pointer; after Release it could not
    // be read.
    UpdateExpellReason(mpPatch->mStreamPlayerVoice.mQvVoice);
    mpPatch->Release();
    mpPatch = nullptr;
}

void StreamFilePlayer::QueueStream(const char* fileName, eSubSystem subsystem)
{
    ZYL_AUDIO_ASSERT(bFileExists(fileName), "bFileExists(StreamFileName)", "StreamFilePlayer");
    ZYL_AUDIO_ASSERT(!IsAudioOn(), "!IsAudioOn()", "StreamFilePlayer");
    QvPatchManager* manager = Core()->GetPatchMan();
    StreamPlayer_Patch* patch = QvPatchManager::Create<StreamPlayer_Patch>();
    ZYL_AUDIO_ASSERT(patch != nullptr, "pPatch", "StreamFilePlayer");
    manager->InitializePatch(patch);
    // The channel count has to be known before ConstructPatch builds the voice.
    patch->getQvPatch()->SetParameter(patch->Output_Channels_A6BF683E_Handle, 2);  // streams are stereo
    manager->ConstructPatch(patch);
    patch->Update();
    void* m = GetTempMemAllocator()->Alloc(sizeof(StreamVoice), "StreamVoice", 0);
    if (!m) {
        // No StreamVoice exists to own the patch, so it is released here, and no request is
        // queued.
        patch->Release();
        return;
    }
    mpVoice = new (m) StreamVoice(patch, subsystem);
    QueueFile(fileName);
}

void StreamFilePlayer::QueueFile(const char* fileName)
{
    AudioCore* core = Core();
    // The lock is held from reading the system time until the request is placed, so the start time
    // is computed from the clock the request is queued against.
    core->AudioSysLock();
    AudiocoreUtility::SndPlayer1PlayParams params;
    // At a system time of 12.5 the start becomes 1000012.5, which leaves the request waiting until
    // Play.
    params.startTime = core->mpQVAudioCore->mSystemTime + kQueuedStartDelay;
    params.streamFilePath = fileName;
    params.streamGuid = core->mQumsPoolGuid;
    mRequestHandle = core->SndPlayer1Play(mpVoice->mpPatch->mStreamPlayerVoice.GetSndPlayer1Plugin(), params, false);
    core->AudioSysUnlock();
}

bool StreamFilePlayer::IsBuffered() const
{
    ZYL_AUDIO_ASSERT(IsAudioOn(), "IsAudioOn()", "StreamFilePlayer");
    return Core()->SndPlayer1IsRequestBuffered(mpVoice->mpPatch->mStreamPlayerVoice.GetSndPlayer1Plugin(),
                                               mRequestHandle, true);
}

void StreamFilePlayer::Play()
{
    if (!IsAudioOn()) return;
    // Replaces the far-off start time with 0.0, which ends the wait.
    Core()->SndPlayer1ModifyStartTime(mpVoice->mpPatch->mStreamPlayerVoice.GetSndPlayer1Plugin(), mRequestHandle,
                                      0.0, true);
}

bool StreamFilePlayer::IsAudioOn() const
{
    // Covers a player with nothing queued and a request that failed, since a valid handle is above
    // zero. After Stop the null mpVoice decides, as the old handle is kept.
    if (!mpVoice || mRequestHandle <= 0.0f) return false;
    AudioCore* core = Core();
    core->AudioSysLock();
    // The home list is read under the audio lock, and the result is copied to a local so that the
    // lock can be dropped before returning.
    const qv::audio::core::Voice* v = mpVoice->mpPatch->mStreamPlayerVoice.mQvVoice;
    const bool expelled = !v || v->mCurrentHomeList == qv::audio::core::VOICEHOME_EXPELLED;
    core->AudioSysUnlock();
    return !expelled;
}

bool StreamFilePlayer::IsAudioFinished() const
{
    // Also protects the call below, which needs mpVoice; an expelled voice therefore reports
    // finished.
    if (!IsAudioOn()) return true;
    return Core()->SndPlayer1IsRequestDone(mpVoice->mpPatch->mStreamPlayerVoice.GetSndPlayer1Plugin(),
                                           mRequestHandle, true);
}

void StreamFilePlayer::SetPitch(float pitch)
{
    if (!IsAudioOn()) return;
    StreamPlayer_Patch* p = mpVoice->mpPatch;
    p->getQvPatch()->SetParameter(p->Pitch_D094A16B_Handle, pitch);
    p->Update();
}

void StreamFilePlayer::SetVolume(float volume)
{
    if (!IsAudioOn()) return;
    StreamPlayer_Patch* p = mpVoice->mpPatch;
    p->getQvPatch()->SetParameter(p->Gain_3FE4F692_Handle, volume);
    p->Update();
}

int StreamFilePlayer::GetPlayTime() const
{
    if (IsAudioFinished()) return -1;
    StreamPlayer_Patch* p = mpVoice->mpPatch;
    // Refreshes the position before it is read.
    p->Update();
    double seconds = 0.0;
    p->getQvPatch()->GetParameter(p->Sample_position_0A680858_Handle, seconds);
    // Seconds become whole milliseconds with the fraction cut off: 2.5 gives 2500.
    return int(seconds * 1000.0);
}

void StreamFilePlayer::Stop()
{
    if (!mpVoice) return;
    // The voice was built by placement new in temporary memory, so it is destroyed by hand and
    // freed to the same allocator. Clearing the pointer lets the destructor call Stop again.
    mpVoice->~StreamVoice();
    GetTempMemAllocator()->Free(mpVoice, 0);
    mpVoice = nullptr;
}

}}  // namespace zyl::Audio
