/*
 * Runs one music voice on top of a "Music" patch that it creates, drives and releases. Initialize
 * must come first, since the control methods reach the patch through Patch(), which asserts that
 * it exists. Most controls then go through SetFloat, which sets one parameter and updates the
 * patch, while Play and StopPlaying talk to the sample player plug-in directly. Release hands the
 * voice back to ZylPathVoiceFactory, and ReleaseInternal does the actual shutdown of the patch.
 */
#include "sound/voice/MusicPathVoice.h"

#include "audio/controller/Patch.h"
#include "audio/core/PlugIn.h"
#include "audio/core/Voice.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceBuilderPatches.h"
#include "sound/voice/ZylPathVoiceFactory.h"

namespace zyl { namespace Audio {

using VoiceBuilder::Music_Patch;
using qv::audio::controller::ParameterHandle;

MusicPathVoice::MusicPathVoice(Path::PathVoice::eVoiceType type)
    : WiiVoice(eSubSystem_Path, eVoiceType_Sw, type == Path::PathVoice::eStream, -1), mType(type)
{
}

MusicPathVoice::~MusicPathVoice() { ReleaseInternal(); }

Music_Patch* MusicPathVoice::Patch()
{
    ZYL_AUDIO_ASSERT(mpPatch != nullptr, "mpPatch", "MusicPathVoice");
    return mpPatch;
}

// Update follows the set at once, so each control change is passed on by its own call and not
// gathered with later ones.
void MusicPathVoice::SetFloat(const ParameterHandle& h, float v)
{
    Patch()->getQvPatch()->SetParameter(h, v);
    mpPatch->Update();
}

// Takes the channel count from the sample header, so data must point at a valid header even when
// the sound itself is streamed.
bool MusicPathVoice::Initialize(void* data, int requests)
{
    mRefCount = 1;
    qv::audio::core::SndPlayer1::FileInfo info{};
    qv::audio::core::SndPlayer1::GetFileInfo(data, &info);
    ZYL_AUDIO_ASSERT(GetSoundAudioCore() != nullptr, "AudioCore", "MusicPathVoice");
    QvPatchManager* manager = GetSoundAudioCore()->GetPatchMan();
    mpPatch = QvPatchManager::Create<Music_Patch>();
    ZYL_AUDIO_ASSERT(mpPatch != nullptr, "mpPatch", "MusicPathVoice");
    manager->InitializePatch(mpPatch);
    qv::audio::controller::Patch* p = mpPatch->getQvPatch();
    // Channel count and queue size shape the voice, so they are set after InitializePatch and
    // before ConstructPatch.
    p->SetParameter(mpPatch->Output_Channels_040B30B0_Handle, int(info.numChannels));
    p->SetParameter(mpPatch->Max_queue_requests_0BB9962B_Handle, float(requests));
    manager->ConstructPatch(mpPatch);
    mpPatch->Update();
    return true;
}

void MusicPathVoice::ReleaseInternal()
{
    // Makes a second call harmless: the destructor comes here too, perhaps after an explicit
    // shutdown.
    if (!mpPatch) return;
    // Has to precede the patch's Release, because the core voice pointer is read out of the patch.
    UpdateExpellReason(mpPatch->mMusicVoice.mQvVoice);
    mpPatch->Release();
    mpPatch = nullptr;
}

void MusicPathVoice::Release() { ZylPathVoiceFactory::Instance().ReleaseVoice(this); }

void MusicPathVoice::GetPlayStatus(float& currentrequest, double& position, double& length)
{
    // Updates first so that the three values read below are current.
    Patch()->Update();
    const qv::audio::controller::Patch* p = mpPatch->getQvPatch();
    p->GetParameter(mpPatch->Current_request_9476A6F2_Handle, currentrequest);
    p->GetParameter(mpPatch->Sample_position_75C1E593_Handle, position);
    p->GetParameter(mpPatch->Sample_length_47A284B4_Handle, length);
}

bool MusicPathVoice::IsExpelled()
{
    const qv::audio::core::Voice* v = Patch()->mMusicVoice.mQvVoice;
    ZYL_AUDIO_ASSERT(v != nullptr, "pQvVoice", "MusicPathVoice");
    return v->mCurrentHomeList == qv::audio::core::VOICEHOME_EXPELLED;
}

// Volume and path gain share one patch parameter, so each setter stores its own factor and writes
// the product: gain 0.5 and volume 0.8 give 0.4. Both start at 0, so the voice stays silent until
// both have been set.
void MusicPathVoice::SetVolume(float volume)
{
    mVolume = volume;
    SetFloat(Patch()->Gain_3516C2F4_Handle, mPathGain * mVolume);
}

void MusicPathVoice::SetGain(float gain)
{
    mPathGain = gain;
    SetFloat(Patch()->Gain_3516C2F4_Handle, mPathGain * mVolume);
}

void MusicPathVoice::SetPitch(float pitch) { SetFloat(Patch()->Pitch_AD85BD6A_Handle, pitch); }

void MusicPathVoice::SetLowPass(int hz) { SetFloat(Patch()->Frequency_FDF2EE40_Handle, float(hz)); }

// The two levels are not used: the send stays at full level.
void MusicPathVoice::SetDryWetVolumes(float, float) { SetFloat(Patch()->Gain_BBC8AB9B_Handle, 1.0f); }

void MusicPathVoice::Pause() { SetFloat(Patch()->Pause_control_591B02C5_Handle, 1.0f); }

void MusicPathVoice::Resume() { SetFloat(Patch()->Pause_control_591B02C5_Handle, 0.0f); }

float MusicPathVoice::Play(double starttime, double streamoffset, void* ramdata, const char* streampath,
                           unsigned streamguid, float expelmode)
{
    AudiocoreUtility::SndPlayer1PlayParams params;
    params.pRamData = ramdata;
    params.startTime = starttime;
    params.expelMode = expelmode;
    params.streamFilePath = streampath;
    params.streamFileOffset = streamoffset;
    params.streamGuid = streamguid;
    return GetSoundAudioCore()->SndPlayer1Play(Patch()->mMusicVoice.GetSndPlayer1Plugin(), params, false);
}

void MusicPathVoice::StopPlaying()
{
    // Stops the player plug-in only; the patch stays alive until ReleaseInternal.
    Patch()->mMusicVoice.GetSndPlayer1Plugin()->Event1(qv::audio::core::SndPlayer1::EVENT_STOP, nullptr);
}

}}  // namespace zyl::Audio
