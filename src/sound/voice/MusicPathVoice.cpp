#include "sound/voice/MusicPathVoice.h"

#include "audio/controller/Patch.h"
#include "audio/core/PlugIn.h"
#include "audio/core/Voice.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "sound/voice/MusicPatch.h"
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

void MusicPathVoice::SetFloat(const ParameterHandle& h, float v)
{
    Patch()->getQvPatch()->SetParameter(h, v);
    mpPatch->Update();
}

bool MusicPathVoice::Initialize(void* data, int requests)
{
    mRefCount = 1;
    qv::audio::core::SndPlayer1::FileInfo info{};
    qv::audio::core::SndPlayer1::GetFileInfo(data, &info);
    ZYL_AUDIO_ASSERT(spAudioCoreInterim != nullptr, "AudioCore", "MusicPathVoice");
    QvPatchManager* manager = spAudioCoreInterim->GetPatchMan();
    mpPatch = QvPatchManager::Create<Music_Patch>();
    ZYL_AUDIO_ASSERT(mpPatch != nullptr, "mpPatch", "MusicPathVoice");
    manager->InitializePatch(mpPatch);
    qv::audio::controller::Patch* p = mpPatch->getQvPatch();
    p->SetParameter(mpPatch->mSndPlayerOutputChannels, int(info.numChannels));
    p->SetParameter(mpPatch->mMaxQueueRequests, float(requests));
    manager->ConstructPatch(mpPatch);
    mpPatch->Update();
    return true;
}

void MusicPathVoice::ReleaseInternal()
{
    if (!mpPatch) return;
    UpdateExpellReason(mpPatch->mVoices.mQvVoice);
    mpPatch->Release();
    mpPatch = nullptr;
}

void MusicPathVoice::Release() { ZylPathVoiceFactory::Instance().ReleaseVoice(this); }

void MusicPathVoice::GetPlayStatus(float& currentrequest, double& position, double& length)
{
    Patch()->Update();
    const qv::audio::controller::Patch* p = mpPatch->getQvPatch();
    p->GetParameter(mpPatch->mCurrentRequest, currentrequest);
    p->GetParameter(mpPatch->mSamplePosition, position);
    p->GetParameter(mpPatch->mSampleLength, length);
}

bool MusicPathVoice::IsExpelled()
{
    const qv::audio::core::Voice* v = Patch()->mVoices.mQvVoice;
    ZYL_AUDIO_ASSERT(v != nullptr, "pQvVoice", "MusicPathVoice");
    return v->mCurrentHomeList == qv::audio::core::VOICEHOME_EXPELLED;
}

void MusicPathVoice::SetVolume(float volume)
{
    mVolume = volume;
    SetFloat(Patch()->mGain, mPathGain * mVolume);
}

void MusicPathVoice::SetGain(float gain)
{
    mPathGain = gain;
    SetFloat(Patch()->mGain, mPathGain * mVolume);
}

void MusicPathVoice::SetPitch(float pitch) { SetFloat(Patch()->mPitch, pitch); }

void MusicPathVoice::SetLowPass(int hz) { SetFloat(Patch()->mFrequency, float(hz)); }

// The two levels are not used: the send stays at full level.
void MusicPathVoice::SetDryWetVolumes(float, float) { SetFloat(Patch()->mSendGain, 1.0f); }

void MusicPathVoice::Pause() { SetFloat(Patch()->mPauseControl, 1.0f); }

void MusicPathVoice::Resume() { SetFloat(Patch()->mPauseControl, 0.0f); }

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
    return spAudioCoreInterim->SndPlayer1Play(Patch()->mVoices.GetSndPlayer1Plugin(), params, false);
}

void MusicPathVoice::StopPlaying()
{
    Patch()->mVoices.GetSndPlayer1Plugin()->Event1(qv::audio::core::SndPlayer1::EVENT_STOP, nullptr);
}

}}  // namespace zyl::Audio
