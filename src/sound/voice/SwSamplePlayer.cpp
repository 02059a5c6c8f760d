/*
 * Plays a sample or stream on a software voice and turns integer player inputs into plug-in
 * attributes. CreateDefaultPlayer builds the patch, creates the player and passes the voice's
 * plug-ins to Initialize, which has to run before any other call on the player. Volume, dry level,
 * wet level and pitch are kept as members, because the send gains are products of them and Unpause
 * restores the sound from them. Inputs are accepted only while the player is not paused.
 */
#include "sound/voice/SwSamplePlayer.h"

#include <new>

#include "audio/controller/Patch.h"
#include "audio/core/PlugIn.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/Iir2FilterPlugIns.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/Send.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio {

using namespace qv::audio::core;
using VoiceBuilder::DefaultQumsSwSamplePlayer_Patch;

// The patch is built before the player, because Initialize needs the finished voice and its
// plug-ins.
SwSamplePlayer* SwSamplePlayer::CreateDefaultPlayer(const PlayerCreateParams& params)
{
    QvPatchManager* manager = GetSoundAudioCore()->GetPatchMan();
    auto* patch = QvPatchManager::Create<DefaultQumsSwSamplePlayer_Patch>();
    ZYL_AUDIO_ASSERT(patch != nullptr, "pPatch", "SwSamplePlayer");
    manager->InitializePatch(patch);
    // Set before ConstructPatch, which builds the voice for this number of channels.
    patch->getQvPatch()->SetParameter(patch->Output_Channels_3D5B584D_Handle, params.numChannels);
    manager->ConstructPatch(patch);
    patch->Set_DefaultQumsSwSamplePlayer_Voice_Priority(params.fPriority);
    patch->Update();
    SwSamplePlayer* player = Create(params.hasStream, params.customPlayerId);
    if (!player) {
        // No player took the patch over, so it is released here.
        patch->Release();
        return nullptr;
    }
    const auto& voice = patch->mDefaultQumsSwSamplePlayerVoice;
    // The last argument is the wet send, which this voice lacks: wet levels are stored but reach
    // no plug-in.
    player->Initialize(patch, voice.mQvVoice, params.sampleLength, voice.GetSndPlayer1Plugin(),
                       voice.GetResamplePlugin(), voice.GetSendMasterPlugin(), voice.GetPan2D1Plugin(),
                       voice.GetHighPassIir2Plugin(), voice.GetLowPassIir2Plugin(), nullptr);
    return player;
}

// Builds the object in memory from the audio system's allocator and returns null when none is
// left. The result is unusable until Initialize has run.
SwSamplePlayer* SwSamplePlayer::Create(bool hasStream, int customPlayerId)
{
    void* m = System::spInstance->New2Alloc("SwSamplePlayer", sizeof(SwSamplePlayer), 16, nullptr, 0);
    return m ? new (m) SwSamplePlayer(hasStream, customPlayerId) : nullptr;
}

// Sample player, resampler, dry send and voice are required. Both filters and the wet send may be
// null and are tested before each use.
void SwSamplePlayer::Initialize(BasePatch* patch, Voice* voice, double sampleLength, PlugIn* sndPlayer,
                                PlugIn* resample, PlugIn* sendDry, PlugIn* pan, PlugIn* highPass, PlugIn* lowPass,
                                PlugIn* sendWet)
{
    mpSndPlayer = sndPlayer;
    mpResample = resample;
    mpSendDry = sendDry;
    mpPan = pan;
    mpHighPass = highPass;
    mpLowPass = lowPass;
    mpSendWet = sendWet;
    mpVoice = voice;
    ZYL_AUDIO_ASSERT(mpSndPlayer != nullptr, "mpSndPlayer", "SwSamplePlayer");
    ZYL_AUDIO_ASSERT(mpResample != nullptr, "mpResample", "SwSamplePlayer");
    ZYL_AUDIO_ASSERT(mpSendDry != nullptr, "mpSendDry", "SwSamplePlayer");
    ZYL_AUDIO_ASSERT(mpVoice != nullptr, "mpVoice", "SwSamplePlayer");
    mpVoice->mpName = "QUMS software voice";
    InitializeCommon(patch, sampleLength);
}

float SwSamplePlayer::PlayImp(const void* sample, const char* streamPath, int streamOffset)
{
    AudiocoreUtility::SndPlayer1PlayParams params;
    params.pRamData = sample;
    params.streamFilePath = streamPath;
    params.streamFileOffset = double(streamOffset);
    params.streamGuid = GetSoundAudioCore()->mQumsPoolGuid;
    return GetSoundAudioCore()->SndPlayer1Play(mpSndPlayer, params, false);
}

// Stops the sound first, then records why the voice went while mpVoice is still held, and leaves
// the shared cleanup to last.
void SwSamplePlayer::Release()
{
    mpSndPlayer->Event1(SndPlayer1::EVENT_STOP, nullptr);
    UpdateExpellReason(mpVoice);
    ReleaseCommon();
}

// The send gain is the product of volume and dry level: 0.5 and 0.5 give 0.25. A change to either
// factor must come through here.
void SwSamplePlayer::SetDry() { mpSendDry->SetAttribute(Send::ATTRIBUTE_SETGAIN, mVol * mDryLevel); }

void SwSamplePlayer::SetWet()
{
    if (mpSendWet) mpSendWet->SetAttribute(Send::ATTRIBUTE_SETGAIN, mVol * mWetLevel);
}

// Silences the sends and sets the pitch to 0 on the plug-ins only. The stored levels and mPitch
// stay as they were, which is what lets Unpause bring them back.
void SwSamplePlayer::Pause()
{
    ZYL_AUDIO_ASSERT(!mbIsPaused, "!mbIsPaused", "SwSamplePlayer");
    mpSendDry->SetAttribute(Send::ATTRIBUTE_SETGAIN, 0.0f);
    if (mpSendWet) mpSendWet->SetAttribute(Send::ATTRIBUTE_SETGAIN, 0.0f);
    mpResample->SetAttribute(Resample::ATTRIBUTE_SETPITCH, 0.0f);
    mbIsPaused = true;
}

void SwSamplePlayer::Unpause()
{
    ZYL_AUDIO_ASSERT(mbIsPaused, "mbIsPaused", "SwSamplePlayer");
    SetDry();
    SetWet();
    mpResample->SetAttribute(Resample::ATTRIBUTE_SETPITCH, mPitch);
    mbIsPaused = false;
}

void SwSamplePlayer::SetInput(InputSelector selector, int32_t value)
{
    // An input during a pause would write a gain or pitch straight to the plug-ins and undo part
    // of the pause.
    ZYL_AUDIO_ASSERT(!mbIsPaused, "!mbIsPaused", "SwSamplePlayer");
    switch (selector) {
        case PLAYER_INPUT_PITCHMULT:
            // Fixed point with 4096 as normal pitch: 8192 gives 2.0 and 2048 gives 0.5.
            mPitch = float(value) / 4096.0f;
            mpResample->SetAttribute(Resample::ATTRIBUTE_SETPITCH, mPitch);
            break;
        case PLAYER_INPUT_VOL:
            // Full scale is 32767, which gives 1.0. Volume is a factor of both sends, so both are
            // rewritten.
            mVol = float(value) / 32767.0f;
            SetDry();
            SetWet();
            break;
        // Azimuth has its own entry point, SetAzimuth, and is rejected here.
        case PLAYER_INPUT_AZIMUTH: ZYL_AUDIO_ASSERT(false, "false", "SwSamplePlayer"); break;
        case PLAYER_INPUT_FXWET0:
            mWetLevel = float(value) / 32767.0f;
            SetWet();
            break;
        case PLAYER_INPUT_LOWPASS:
            // The value is used as the frequency without scaling: 8000 is passed as 8000.0.
            if (mpLowPass) mpLowPass->SetAttribute(LowPassIir2::ATTRIBUTE_SETFREQUENCY, float(value));
            break;
        case PLAYER_INPUT_HIGHPASS:
            if (mpHighPass) mpHighPass->SetAttribute(HighPassIir2::ATTRIBUTE_SETFREQUENCY, float(value));
            break;
        case PLAYER_INPUT_DRYLEVEL:
            mDryLevel = float(value) / 32767.0f;
            SetDry();
            break;
        default: break;
    }
}

void SwSamplePlayer::SetAzimuth(int32_t azimuth, const void* table)
{
    // Only a null table is accepted; the angle comes from the azimuth value alone.
    ZYL_AUDIO_ASSERT(table == nullptr, "pLegacyAzimuths == NULL", "SwSamplePlayer");
    // Runs while the static flag is set and then clears it, so later calls only turn the pan
    // angle.
    if (mbStaticAzimuth) {
        // The first pan gathers the spread channels back to the panner's defaults.
        Param defaults[Pan2D1::NUM_CONSTRUCTORPARAMS];
        // Asks the plug-in's own descriptor for its defaults, so the front and rear angles need
        // not be repeated here as constants.
        InitConstructorParams(System::spInstance, mpPan->mpPlugInDescRunTime, defaults);
        SetFrontAngle(defaults[Pan2D1::CONSTRUCTORPARAM_FRONTANGLE].mSafeFloat.value);
        SetRearAngle(defaults[Pan2D1::CONSTRUCTORPARAM_REARANGLE].mSafeFloat.value);
        mbStaticAzimuth = false;
    }
    SetPanAngle(float(azimuth) * kAzimuthToDegrees);
}

void SwSamplePlayer::GetOutputs(int32_t count, int32_t* outputs)
{
    // Passes the attribute ids for the current request and sample position, so that Progress can
    // read them from this type of player plug-in.
    Progress(mpVoice, mpSndPlayer, SndPlayer1::ATTRIBUTE_GETCURRENTREQUEST, SndPlayer1::ATTRIBUTE_GETSAMPLEPOSITION,
             count, outputs);
}

// The four pan setters write straight to the panner and need a non-null mpPan. They store nothing
// and are independent of the pause state.
void SwSamplePlayer::SetPanDistance(float distance) { mpPan->SetAttribute(Pan2D1::ATTRIBUTE_SETPANDISTANCE, distance); }
void SwSamplePlayer::SetPanAngle(float degrees) { mpPan->SetAttribute(Pan2D1::ATTRIBUTE_SETPANANGLE, degrees); }
void SwSamplePlayer::SetFrontAngle(float degrees) { mpPan->SetAttribute(Pan2D1::ATTRIBUTE_SETSOURCEFRONTANGLE, degrees); }
void SwSamplePlayer::SetRearAngle(float degrees) { mpPan->SetAttribute(Pan2D1::ATTRIBUTE_SETSOURCEREARANGLE, degrees); }

}}  // namespace zyl::Audio
