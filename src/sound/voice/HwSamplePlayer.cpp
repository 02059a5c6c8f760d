/*
 * Plays a RAM sample on a hardware voice and translates the sound module's integer inputs into
 * float attributes of the player and panner plug-ins. CreateDefaultPlayer builds the patch,
 * creates the player object and has Initialize bind the voice and both plug-ins, which the other
 * methods rely on. Most inputs reach the player at once, but the two filter cut-offs are only
 * stored by SetInput and turned into a single filter by PostUpdate. Pausing is a strict on/off
 * state, and inputs, panning and progress queries are not accepted while it is on.
 */
#include "sound/voice/HwSamplePlayer.h"

#include <cmath>
#include <new>

#include "audio/controller/Patch.h"
#include "audio/core/PlugIn.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "audio/product/AudioAssert.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "sound/ZubSound.h"
#include "sound/voice/VoiceBuilderPatches.h"

namespace zyl { namespace Audio {

using namespace qv::audio::core;
using VoiceBuilder::DefaultQumsHwSamplePlayer_Patch;

HwSamplePlayer* HwSamplePlayer::CreateDefaultPlayer(const PlayerCreateParams& params)
{
    QvPatchManager* manager = GetSoundAudioCore()->GetPatchMan();
    auto* patch = QvPatchManager::Create<DefaultQumsHwSamplePlayer_Patch>();
    ZYL_AUDIO_ASSERT(patch != nullptr, "pPatch", "HwSamplePlayer");
    manager->InitializePatch(patch);
    // Set before ConstructPatch so that the channel count is in place when the chain is built. The
    // priority below is set on the finished patch instead.
    patch->getQvPatch()->SetParameter(patch->Output_Channels_63F1C3A1_Handle, params.numChannels);
    manager->ConstructPatch(patch);
    patch->Set_DefaultQumsHwSamplePlayer_Voice_Priority(params.fPriority);
    patch->Update();
    HwSamplePlayer* player = Create(params.customPlayerId);
    // Nothing owns the patch until Initialize hands it to the player, so a failed allocation has
    // to release it here.
    if (!player) {
        patch->Release();
        return nullptr;
    }
    const auto& voice = patch->mDefaultQumsHwSamplePlayerVoice;
    player->Initialize(patch, voice.mQvVoice, params.sampleLength, voice.GetHwPlayerPlugin(),
                       voice.GetHwPan2DPlugin());
    return player;
}

// The memory comes from the audio system's allocator and the object is placed into it, so the
// global delete does not match it. Returns null when the allocation fails.
HwSamplePlayer* HwSamplePlayer::Create(int customPlayerId)
{
    void* m = System::spInstance->New2Alloc("HwSamplePlayer", sizeof(HwSamplePlayer), 16, nullptr, 0);
    return m ? new (m) HwSamplePlayer(customPlayerId) : nullptr;
}

// Must run before any other use of the player, since the plug-in and voice pointers are null until
// then. The asserts come before the voice is named, and InitializeCommon passes the patch and
// length to the base class.
void HwSamplePlayer::Initialize(BasePatch* patch, Voice* voice, double sampleLength, PlugIn* hwPlayer, PlugIn* hwPan)
{
    mpHwPlayer = hwPlayer;
    mpHwPan = hwPan;
    mpVoice = voice;
    ZYL_AUDIO_ASSERT(mpHwPlayer != nullptr, "mpHwPlayer", "HwSamplePlayer");
    ZYL_AUDIO_ASSERT(mpHwPan != nullptr, "mpHwPan", "HwSamplePlayer");
    ZYL_AUDIO_ASSERT(mpVoice != nullptr, "mpVoice", "HwSamplePlayer");
    mpVoice->mpName = "QUMS hardware voice";
    InitializeCommon(patch, sampleLength);
}

float HwSamplePlayer::PlayImp(const void* sample, const char* streamPath, int streamOffset)
{
    // Hardware voices play RAM samples only.
    ZYL_AUDIO_ASSERT(streamPath == nullptr, "pStreamFilePath == NULL", "HwSamplePlayer");
    ZYL_AUDIO_ASSERT(streamOffset == 0, "streamFileOffset == 0", "HwSamplePlayer");
    return GetSoundAudioCore()->HwPlayerPlay(mpHwPlayer, sample, false);
}

// ReleaseCommon comes last because the two steps before it still use the player plug-in and the
// core voice, which belong to the patch's chain.
void HwSamplePlayer::Release()
{
    GetSoundAudioCore()->HwPlayerStop(mpHwPlayer, false);
    UpdateExpellReason(mpVoice);
    ReleaseCommon();
}

// Pause and Unpause must alternate: a second Pause in a row asserts, as does an Unpause without a
// Pause.
void HwSamplePlayer::Pause()
{
    ZYL_AUDIO_ASSERT(!mbIsPaused, "!mbIsPaused", "HwSamplePlayer");
    mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETPAUSECONTROL, 1.0f);
    mbIsPaused = true;
}

void HwSamplePlayer::Unpause()
{
    ZYL_AUDIO_ASSERT(mbIsPaused, "mbIsPaused", "HwSamplePlayer");
    mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETPAUSECONTROL, 0.0f);
    mbIsPaused = false;
}

// Values are scaled but not clamped, so an input above full scale gives a level above 1.0.
// Selectors without a case are ignored.
void HwSamplePlayer::SetInput(InputSelector selector, int32_t value)
{
    ZYL_AUDIO_ASSERT(!mbIsPaused, "!mbIsPaused", "HwSamplePlayer");
    switch (selector) {
        case PLAYER_INPUT_PITCHMULT:
            // Pitch is a ratio in which 4096 means unchanged: 8192 gives 2.0 and 2048 gives 0.5.
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETPITCH, float(value) / 4096.0f);
            break;
        case PLAYER_INPUT_VOL:
            // Levels count 32767 as 1.0, so 16384 gives about 0.5. Wet and dry levels below use
            // the same scale.
            mVol = float(value) / 32767.0f;
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETGAIN, mVol);
            break;
        // Panning has its own entry point, SetAzimuth; an azimuth sent as a plain input is a
        // caller's mistake.
        case PLAYER_INPUT_AZIMUTH: ZYL_AUDIO_ASSERT(false, "false", "HwSamplePlayer"); break;
        case PLAYER_INPUT_FXWET0:
            mWetLevel = float(value) / 32767.0f;
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETWETMONO0, mWetLevel);
            break;
        case PLAYER_INPUT_LOWPASS:
            // Only remembered here. The filter depends on both cut-offs, so PostUpdate works it
            // out once after both may have changed, whatever order they arrived in.
            mLowPassFrequency = value;
            mbSetFilter = true;
            break;
        case PLAYER_INPUT_HIGHPASS:
            mHighPassFrequency = value;
            mbSetFilter = true;
            break;
        case PLAYER_INPUT_DRYLEVEL:
            mDryLevel = float(value) / 32767.0f;
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETDRY, mDryLevel);
            break;
        default: break;
    }
}

// Reduces two cut-offs to one filter. With 8000 and 0 it is a low-pass at 8000; with 65535 and 300
// a high-pass at 300; with 65535 and 0 there is none. With 8000 and 2000 both are active: the
// band-pass is centred on their geometric mean, sqrt(16000000) = 4000, and is 8000 - 2000 = 6000
// wide.
HwSamplePlayer::Filter HwSamplePlayer::FilterFor(int lowPass, int highPass)
{
    if (lowPass < 65535 && highPass == 0) return {HwPlayer::FILTERTYPE_LOWPASS, float(lowPass), 0.0f};
    if (lowPass == 65535 && highPass > 0) return {HwPlayer::FILTERTYPE_HIGHPASS, float(highPass), 0.0f};
    if (lowPass == 65535 && highPass == 0) return {HwPlayer::FILTERTYPE_NONE, 0.0f, 0.0f};
    // Centred between the two edges; the product is widened so that two high
    // cut-offs cannot overflow it.
    const long long product = static_cast<long long>(lowPass) * highPass;
    return {HwPlayer::FILTERTYPE_BANDPASS, std::sqrt(float(product)), float(lowPass - highPass)};
}

// Does nothing unless a cut-off arrived since the last call. The type is sent after the values it
// uses, and switching the filter off sends the type alone.
void HwSamplePlayer::PostUpdate()
{
    if (!mbSetFilter) return;
    mbSetFilter = false;
    const Filter f = FilterFor(mLowPassFrequency, mHighPassFrequency);
    if (f.type != HwPlayer::FILTERTYPE_NONE) mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERFREQUENCY, f.frequency);
    if (f.type == HwPlayer::FILTERTYPE_BANDPASS)
        mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERBANDWIDTH, f.bandwidth);
    mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERTYPE, float(f.type));
}

// The table argument is not used; the angle is a plain scaling of the azimuth.
void HwSamplePlayer::SetAzimuth(int32_t azimuth, const void*)
{
    ZYL_AUDIO_ASSERT(!mbIsPaused, "!mbIsPaused", "HwSamplePlayer");
    if (mbStaticAzimuth) {
        // The first pan gathers the spread channels back to the panner's defaults.
        Param defaults[HwPan2D::NUM_CONSTRUCTORPARAMS];
        // The default angles are read from the panner's own run-time description, so they are not
        // repeated as constants here. Clearing mbStaticAzimuth afterwards keeps later calls from
        // resetting the angles.
        InitConstructorParams(System::spInstance, mpHwPan->mpPlugInDescRunTime, defaults);
        SetFrontAngle(defaults[HwPan2D::CONSTRUCTORPARAM_FRONTANGLE].mSafeFloat.value);
        SetRearAngle(defaults[HwPan2D::CONSTRUCTORPARAM_REARANGLE].mSafeFloat.value);
        mbStaticAzimuth = false;
    }
    SetPanAngle(float(azimuth) * kAzimuthToDegrees);
}

// Progress does the work in the base class; this player only supplies its voice, its plug-in and
// the two attributes that hold the current request and the sample position.
void HwSamplePlayer::GetOutputs(int32_t count, int32_t* outputs)
{
    ZYL_AUDIO_ASSERT(!mbIsPaused, "!mbIsPaused", "HwSamplePlayer");
    Progress(mpVoice, mpHwPlayer, HwPlayer::ATTRIBUTE_GETCURRENTREQUEST, HwPlayer::ATTRIBUTE_GETSAMPLEPOSITION, count,
             outputs);
}

void HwSamplePlayer::SetPanDistance(float distance) { mpHwPan->SetAttribute(HwPan2D::ATTRIBUTE_SETPANDISTANCE, distance); }
// Expects degrees. Sound-module azimuth units must go through SetAzimuth, which converts them.
void HwSamplePlayer::SetPanAngle(float degrees) { mpHwPan->SetAttribute(HwPan2D::ATTRIBUTE_SETPANANGLE, degrees); }
void HwSamplePlayer::SetFrontAngle(float degrees)
{
    mpHwPan->SetAttribute(HwPan2D::ATTRIBUTE_SETSOURCEFRONTANGLE, degrees);
}
void HwSamplePlayer::SetRearAngle(float degrees) { mpHwPan->SetAttribute(HwPan2D::ATTRIBUTE_SETSOURCEREARANGLE, degrees); }

}}  // namespace zyl::Audio
