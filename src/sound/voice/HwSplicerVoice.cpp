/*
 * Plays splice samples through a hardware player patch that is built in the constructor and kept
 * for the voice's whole life. Play checks the sample's format and starts it, the setters write
 * patch parameters, and IsPlaying asks the core voice for its state. A voice ends through Release,
 * which gives up the patch and deletes the object, so the pointer is dead afterwards. The factory
 * at the end hands out such voices to the splicer.
 */
#include "sound/voice/HwSplicerVoice.h"

#include <new>

#include "audio/core/Voice.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "core/memory/MemoryOperators.h"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio {

using VoiceBuilder::SplicerHw_Patch;

// Keeps the module tag the same in all asserts of this voice.
#define SPLICER_VOICE_ASSERT(cond, text) ZYL_AUDIO_ASSERT(cond, text, "HwSplicerVoice")

HwSplicerVoice::HwSplicerVoice() : WiiVoice(eSubSystem_Splicer, eVoiceType_Hw, false, -1), mpPatch(nullptr)
{
    QvPatchManager* manager = GetSoundAudioCore()->GetPatchMan();
    mpPatch = QvPatchManager::Create<SplicerHw_Patch>();
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    manager->InitializePatch(mpPatch);
    manager->ConstructPatch(mpPatch);
    mpPatch->Update();
}

// Empty because Release has already given up the patch. A direct delete would skip that step and
// leave the patch held.
HwSplicerVoice::~HwSplicerVoice() {}

// The seek time is unnamed and ignored, which fits the rule that no seek table may be given.
void HwSplicerVoice::Play(void* sample, const float, void* seekTable)
{
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    // Samples play from their start only.
    SPLICER_VOICE_ASSERT(seekTable == nullptr, "pSeekTable == NULL");
    qv::audio::core::SndPlayer1::FileInfo fileInfo;
    // The format is read from the sample itself, so a stereo sample or one in another codec
    // asserts before it reaches the hardware player.
    qv::audio::core::SndPlayer1::GetFileInfo(sample, &fileInfo);
    const int nNumChannels = fileInfo.numChannels;
    SPLICER_VOICE_ASSERT(nNumChannels == 1, "nNumChannels == 1");
    SPLICER_VOICE_ASSERT(fileInfo.codec == qv::audio::core::SNDPLAYER_CODEC_GCADPCM,
                         "fileInfo.codec == qv::audio::core::SNDPLAYER_CODEC_GCADPCM");
    GetSoundAudioCore()->HwPlayerPlay(mpPatch->mSplicerHwVoice.GetHwPlayerPlugin(), sample, true);
}

// Stops the player but keeps the patch; only Release gives that up.
void HwSplicerVoice::Stop()
{
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    GetSoundAudioCore()->HwPlayerStop(mpPatch->mSplicerHwVoice.GetHwPlayerPlugin(), true);
}

// Looks at the core voice's list and not at the player, so the result is true whenever the voice
// has not been expelled, even if Play was never called.
bool HwSplicerVoice::IsPlaying() const
{
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    const qv::audio::core::Voice* pQvVoice = mpPatch->mSplicerHwVoice.mQvVoice;
    SPLICER_VOICE_ASSERT(pQvVoice != nullptr, "pQvVoice");
    // Home list 2: the audio core has expelled the voice.
    return pQvVoice->mCurrentHomeList != 2;
}

void HwSplicerVoice::Update()
{
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    mpPatch->Update();
}

void HwSplicerVoice::SetPitch(const float f)
{
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    VoiceBuilder::SetPatchFloat(mpPatch, mpPatch->Pitch_1DD7E440_Handle, f);
}

void HwSplicerVoice::SetGain(const float f)
{
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    VoiceBuilder::SetPatchFloat(mpPatch, mpPatch->Gain_8B96BE6A_Handle, f);
}

void HwSplicerVoice::SetAzimuth(const float f)
{
    SPLICER_VOICE_ASSERT(mpPatch != nullptr, "mpPatch");
    VoiceBuilder::SetPatchFloat(mpPatch, mpPatch->Pan_angle_25F3A150_Handle, f);
}

// The order matters: the reason is read from the core voice while the patch still exists, then the
// patch is shut down and released. Deleting the object comes last, and nothing may touch a member
// after it.
void HwSplicerVoice::Release()
{
    if (mpPatch) {
        UpdateExpellReason(mpPatch->mSplicerHwVoice.mQvVoice);
        mpPatch->Shutdown();
        mpPatch->Release();
        mpPatch = nullptr;
    }
    delete this;
}

// One shared factory, created on the first call. It is a static object, which is why its own
// Release does nothing.
ZylSpliceVoiceFactory* ZylSpliceVoiceFactory::Instance()
{
    static ZylSpliceVoiceFactory sInstance;
    return &sInstance;
}

// Makes a new voice with its own patch on each call. The caller ends it with Release.
Splicer::SpliceVoice* ZylSpliceVoiceFactory::CreateVoice()
{
    return new (kMemCategory_AudioTemp, "HwSplicerVoice", 0) HwSplicerVoice();
}

}}  // namespace zyl::Audio
