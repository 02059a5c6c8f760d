/*
 * Plays a movie's sound by wrapping one StreamFilePlayer. The factory creates the player,
 * QueueStream opens the file, WaitForPlayRequestQueued lets it buffer, and Play starts it. Without
 * a working stream the controls do nothing, so a movie can run silently. Release destroys the
 * player and clears the factory's pointer, which must be null before another player is created.
 */
#include "sound/voice/RcmpAudioPlayer.h"

#include <new>

#include "audio/product/AudioAllocator.h"
#include "audio/product/AudioAssert.h"
#include "main/BlockingTask.h"
#include "platform/gamefile/bFile.h"
#include "sound/ZubSound.h"
#include "sound/voice/StreamFilePlayer.h"

namespace zyl { namespace Audio {

namespace {

// Counterpart of the placement new used here: runs the destructor, then returns the memory to the
// permanent allocator it came from.
template <typename T>
void Destroy(T* p)
{
    p->~T();
    GetPermMemAllocator()->Free(p, 0);
}

}  // namespace

RcmpAudioPlayer::~RcmpAudioPlayer()
{
    if (mpStreamPlayer) {
        mpStreamPlayer->Stop();
        Destroy(mpStreamPlayer);
        mpStreamPlayer = nullptr;
    }
}

void RcmpAudioPlayer::Release()
{
    RcmpPlayerFactory& factory = RcmpPlayerFactory::Instance();
    if (factory.mpAudioPlayer == this) factory.mpAudioPlayer = nullptr;
    // Must stay the last statement, since the object no longer exists afterwards.
    Destroy(this);
}

void RcmpAudioPlayer::QueueStream(const char* path)
{
    if (!bFileExists(path)) return;
    // One stream per player: the pointer is cleared only in the destructor, so a second queue call
    // trips this assert.
    ZYL_AUDIO_ASSERT(mpStreamPlayer == nullptr, "mpStreamPlayer == NULL", "RcmpAudioPlayer");
    void* m = GetPermMemAllocator()->Alloc(sizeof(StreamFilePlayer), "StreamFilePlayer", 0);
    if (!m) return;
    mpStreamPlayer = new (m) StreamFilePlayer();
    mpStreamPlayer->QueueStream(path, eSubSystem_RCMP);
}

void RcmpAudioPlayer::WaitForPlayRequestQueued()
{
    if (!IsAudioOn()) return;
    while (!mpStreamPlayer->IsBuffered()) UpdateCoreLoopFromBlockingTask();
}

void RcmpAudioPlayer::Play()
{
    if (IsAudioOn()) mpStreamPlayer->Play();
}

bool RcmpAudioPlayer::IsAudioOn() const { return mpStreamPlayer && mpStreamPlayer->IsAudioOn(); }

// No stream, or one whose voice is gone, counts as finished, so a caller polling for the end does
// not wait forever.
bool RcmpAudioPlayer::IsAudioFinished() const { return !IsAudioOn() || mpStreamPlayer->IsAudioFinished(); }

void RcmpAudioPlayer::SetPlaybackSpeed(float speed)
{
    if (IsAudioOn()) mpStreamPlayer->SetPitch(speed);
}

void RcmpAudioPlayer::SetVolume(float volume)
{
    if (IsAudioOn()) mpStreamPlayer->SetVolume(volume);
}

int RcmpAudioPlayer::GetPlayTime() const { return mpStreamPlayer ? mpStreamPlayer->GetPlayTime() : -1; }

RcmpPlayerFactory& RcmpPlayerFactory::Instance()
{
    static RcmpPlayerFactory factory;
    return factory;
}

bool RcmpPlayerFactory::IsAudioInitialized() { return g_pZubSound != nullptr && g_pZubSound->mbDriverInitialized; }

AudioPlayer* RcmpPlayerFactory::CreateAudioPlayer()
{
    // The factory tracks a single player, so the previous one has to be released first.
    ZYL_AUDIO_ASSERT(mpAudioPlayer == nullptr, "mpAudioPlayer == NULL", "RcmpPlayerFactory");
    void* m = GetPermMemAllocator()->Alloc(sizeof(RcmpAudioPlayer), "RcmpAudioPlayer", 0);
    if (!m) return nullptr;
    mpAudioPlayer = new (m) RcmpAudioPlayer();
    return mpAudioPlayer;
}

void RcmpPlayerFactory::Release()
{
    ZYL_AUDIO_ASSERT(mpAudioPlayer == nullptr, "mpAudioPlayer == NULL", "RcmpPlayerFactory");
}

}}  // namespace zyl::Audio
