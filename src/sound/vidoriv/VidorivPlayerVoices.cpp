/*
 * Drives one source patch per voice object: setters write patch parameters, Update is passed to
 * the patch, and Play starts the player plug-in in the patch's chain. The patch arrives fully
 * built through the constructor and belongs to the voice, whose destructor releases it.
 */
#include "sound/vidoriv/VidorivPlayerVoices.h"

#include "audio/controller/Patch.h"
#include "audio/core/PlugIn.h"
#include "audio/product/AudioCore.h"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio { namespace VidoRiv {

namespace {

template <typename Patch>
void SetFloatParameter(Patch* patch, const qv::audio::controller::ParameterHandle& h, float value)
{
    patch->getQvPatch()->SetParameter(h, value);
}

}  // namespace

// The reason is recorded first, because the core voice is reached through the patch and the patch
// is given up on the next line.
VidorivSndPlayerVoice::~VidorivSndPlayerVoice()
{
    UpdateExpellReason(mpPatch->mVidorivSndPlayerVoice.mQvVoice);
    mpPatch->Release();
    mpPatch = nullptr;
}

void VidorivSndPlayerVoice::SetGain(float gain) { SetFloatParameter(mpPatch, mpPatch->Gain_AC76FA90_Handle, gain); }
void VidorivSndPlayerVoice::SetPitch(float pitch) { SetFloatParameter(mpPatch, mpPatch->Pitch_9A39597F_Handle, pitch); }
void VidorivSndPlayerVoice::Update() { mpPatch->Update(); }

// The sample is named only here, so the same patch serves whichever RAM sample the caller passes.
void VidorivSndPlayerVoice::Play(void* data)
{
    AudiocoreUtility::SndPlayer1PlayParams params;
    params.pRamData = data;
    GetSoundAudioCore()->SndPlayer1Play(mpPatch->mVidorivSndPlayerVoice.GetSndPlayer1Plugin(), params, false);
}

VidorivSlickoPlayerVoice::~VidorivSlickoPlayerVoice()
{
    UpdateExpellReason(mpPatch->mVidorivSlickoPlayerVoice.mQvVoice);
    mpPatch->Release();
    mpPatch = nullptr;
}

void VidorivSlickoPlayerVoice::SetGain(float gain) { SetFloatParameter(mpPatch, mpPatch->Gain_0CFE17A4_Handle, gain); }
void VidorivSlickoPlayerVoice::SetPitch(float pitch) { SetFloatParameter(mpPatch, mpPatch->Pitch_048E6D0A_Handle, pitch); }
void VidorivSlickoPlayerVoice::Update() { mpPatch->Update(); }

// Event 0 carries no parameters: the engine data was put into the patch before it was constructed.
void VidorivSlickoPlayerVoice::Play() { mpPatch->mVidorivSlickoPlayerVoice.GetSlickoPlayerPlugin()->Event1(0, nullptr); }

// The rpm value is written to the frequency parameter as it is, without conversion to hertz.
void VidorivSlickoPlayerVoice::SetSlickoFrequency(float rpm)
{
    SetFloatParameter(mpPatch, mpPatch->Frequency_A4D341C5_Handle, rpm);
}

void VidorivSlickoPlayerVoice::SetShuffleWidth(float width)
{
    SetFloatParameter(mpPatch, mpPatch->Shuffle_width_7488687F_Handle, width);
}

}}}  // namespace zyl::Audio::VidoRiv
