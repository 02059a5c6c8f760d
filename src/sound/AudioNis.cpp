/*
 * Forwards the scene code's audio requests to one stream object, which is looked up again on every
 * call, so no pointer is kept here. Both enable switches are tested first. PlayNIS starts the
 * stream and then raises a pause and a control state; NISFinished must follow to lower them again.
 * Queries answer with a neutral value when the stream is absent.
 */
#include "sound/AudioNis.h"

#include "main/Startup.h"
#include "sound/SFXObj_NISStream.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

namespace zyl { namespace Audio {

namespace {

bool Enabled() { return IsSoundEnabled != 0 && IsNISAudioEnabled != 0; }

}  // namespace

SFXObj_NISStream* AudioNis::GetNisStream_Object()
{
    if (g_pZubSound == nullptr) return nullptr;
    CSTATEMGR_Base* manager = g_pZubSound->m_pStateMgr[eMM_MAIN];
    CSTATE_Base* state = manager != nullptr ? manager->GetStateObj(0) : nullptr;
    // The cast is unchecked: it relies on slot 4 of this state holding the stream object.
    return state != nullptr ? static_cast<SFXObj_NISStream*>(state->GetSFXObject(4)) : nullptr;
}

void AudioNis::START_321Countdown()
{
    if (!Enabled()) return;
    if (SFXObj_NISStream* stream = GetNisStream_Object()) stream->StartNIS();
}

void AudioNis::QueueNISButtonThrough(unsigned long, int)
{
    if (!Enabled()) return;
    if (SFXObj_NISStream* stream = GetNisStream_Object()) stream->PlayButtonThrough();
}

void AudioNis::QueueNISStream(unsigned long nisKey, int n)
{
    if (!Enabled()) return;
    if (SFXObj_NISStream* stream = GetNisStream_Object()) stream->QueueNISStream(nisKey, n);
}

bool AudioNis::IsNISStreamQueued()
{
    if (!Enabled()) return true;
    SFXObj_NISStream* stream = GetNisStream_Object();
    // A missing stream counts as ready, so a scene polling this does not wait for audio that
    // cannot arrive.
    return stream == nullptr || stream->IsNISStreamReady();
}

void AudioNis::PlayNIS()
{
    if (!Enabled()) return;
    if (SFXObj_NISStream* stream = GetNisStream_Object()) stream->StartNIS();
    // Pause and control state are set even when no stream was found; NISFinished likewise undoes
    // them outside its stream test.
    SoundPause::Instance().Pause(eSNDPAUSE_NIS_ON, "AudioNis::PlayNIS");
    SoundPause::Instance().SetSoundControlState(eSndState_On, SNDSTATE_NIS_INTRO, "NIS:Type?");
}

// Whatever kind the scene was, every scene control state goes with the intro's.
void AudioNis::NISFinished()
{
    if (!Enabled()) return;
    if (SFXObj_NISStream* stream = GetNisStream_Object()) {
        stream->NISActivityDone();
        stream->PlayButtonThrough();
    }
    SoundPause& pause = SoundPause::Instance();
    // Must name the same pause reason that PlayNIS used.
    pause.Resume(eSNDPAUSE_NIS_ON, "AudioNis::NISFinished");
    for (eSNDCTLSTATE s : {SNDSTATE_NIS_STORY, SNDSTATE_NIS_INTRO, SNDSTATE_NIS_BLK, SNDSTATE_NIS_ARREST})
        pause.SetSoundControlState(eSndState_Off, s, "ZubSound::NISFinished");
}

int AudioNis::GetNisPlaybackTime()
{
    if (!Enabled()) return -1;
    SFXObj_NISStream* stream = GetNisStream_Object();
    return stream != nullptr ? stream->GetNisPlaybackTime() : -1;
}

}}  // namespace zyl::Audio
