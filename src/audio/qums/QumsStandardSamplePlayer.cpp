// The standard sample-player factory: registers the plug-ins its voices
// use, reads the sample's format and builds a hardware voice for DSP-ADPCM
// or a software voice for every other codec.
#include "audio/qums/QumsStandardSamplePlayer.h"

#include <cmath>

#include "audio/codec/DecoderRegistry.h"
#include "audio/codec/Xas1Dec.h"
#include "audio/core/Guid.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/HwVoicePlugIns.h"
#include "audio/plugins/Iir2FilterPlugIns.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Rechannel.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/Send.h"
#include "audio/plugins/SendConnect.h"
#include "audio/plugins/SimpleEffects.h"
#include "audio/qums/Qums.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace Snd9 {

using namespace qv::audio::core;
// Short name through which the players reach the factory's static handles.
typedef QumsStandardSamplePlayerFactory F;

namespace {

// One array serves the play events of both player plug-ins, so it must hold the longer of their
// parameter lists.
constexpr uint32_t kMaxEventParams = 16;

// A full turn is 65536, so 16384 gives 90 degrees.
float Degrees(int32_t azimuth) { return float(azimuth) * 360.0f / 65536.0f; }

// Pan, front and rear azimuth indices by channel count.
void AzimuthIndices(uint32_t channels, int* pan, int* front, int* rear)
{
    // Any count other than 1, 2 and 4 takes the last case, so a 6-channel sample uses entries 1, 2
    // and 4. Index 4 is the last of the entry's five azimuths.
    if (channels == 1) *pan = 0, *front = 0, *rear = 0;
    else if (channels == 2) *pan = 0, *front = 1, *rear = 0;
    else if (channels == 4) *pan = 0, *front = 1, *rear = 3;
    else *pan = 1, *front = 2, *rear = 4;
}

void SetPointer(Param& p, const void* v)
{
    // The tag tells the reader of the parameter what the value holds, so both are set together.
    p.mSafePointer.paramType = Param::TAG_POINTER;
    p.mSafePointer.value = const_cast<void*>(v);
}

// Places the panner's sources from the entry's azimuths.
void PlaceSources(PlugIn* pan, int32_t panAttr, int32_t distAttr, int32_t frontAttr, int32_t rearAttr, uint32_t channels,
                  const int32_t* azimuth, bool* staticAzimuth)
{
    int pi, fi, ri;
    AzimuthIndices(channels, &pi, &fi, &ri);
    // With several channels the sample sets the source angles, and staticAzimuth stays true so
    // that the first SetAzimuth knows to undo them. A stereo sample with azimuth[1] = 8192 gets a
    // front angle of 45 degrees.
    if (channels > 1) {
        pan->SetAttribute(distAttr, 0.0f);
        pan->SetAttribute(frontAttr, Degrees(azimuth[fi]));
        // A stereo sample has no rear pair, so its rear index is never used.
        if (channels > 2) pan->SetAttribute(rearAttr, Degrees(azimuth[ri]));
    } else {
        // A mono sample sets just the pan angle, the same attribute that SetAzimuth writes, so
        // there is nothing to undo later.
        pan->SetAttribute(panAttr, Degrees(azimuth[pi]));
        *staticAzimuth = false;
    }
}

// Progress from the player plug-in's current request and position.
void Progress(const Voice* voice, const PlugIn* player, int32_t currentAttr, int32_t positionAttr, float handle,
              double length, int32_t count, int32_t* out)
{
    // All outputs start at 0, which is also the answer for an expelled voice or for fewer than
    // three outputs. The user outputs from 3 on stay 0.
    for (int32_t i = 0; i < count; ++i) out[i] = 0;
    if (count < 3 || voice->mExpelReason != EXPELREASON_NOTEXPELLED) return;
    out[0] = 1;
    float current;
    player->GetAttribute(currentAttr, &current);
    // The plug-in has not reached this player's request yet, so its position would not belong to
    // this sample. The whole length is reported as left.
    if (current < handle) {
        out[2] = 0;
        out[1] = int32_t(1000.0 * length);
        return;
    }
    double position;
    player->GetAttribute(positionAttr, &position);
    // Positions are in seconds and outputs in whole milliseconds: 0.75 s into a 2.5 s sample gives
    // 750 played and 1750 left.
    out[2] = int32_t(1000.0 * position);
    out[1] = int32_t(1000.0 * (length - position));
}

template <typename T>
T* NewPlayer()
{
    // Starts as null so that a failed allocation can be told from the result; CreateInstance tests
    // it.
    T* p = nullptr;
    System::spInstance->New2(&p, "Qums Player", sizeof(T), 16, nullptr, 0);
    return p;
}

template <typename T>
void FreePlayer(T* p)
{
    // Memory from New2 has to go back through the same system, so the players call this on
    // themselves instead of using delete.
    System::spInstance->Delete(p, nullptr);
}

}  // namespace

// Fills the static handles that CreateInstance builds its voices from. It runs on the first player
// and again after the factory has been released.
void QumsStandardSamplePlayerFactory::RegisterQumsPlugIns()
{
    System* system = System::spInstance;
    gpPlugInRegistry = system->GetPlugInRegistry();
    // A submix the product has already set is kept.
    if (!gpMasteringSubMix) gpMasteringSubMix = system->GetMasteringSubMix();
    PlugInRegistry* r = gpPlugInRegistry;
    gGainHandle = r->RegisterPlugInRunTime(Gain::GetPlugInDescRunTime());
    gHighPassIir2Handle = r->RegisterPlugInRunTime(HighPassIir2::GetPlugInDescRunTime());
    gLowPassIir2Handle = r->RegisterPlugInRunTime(LowPassIir2::GetPlugInDescRunTime());
    gPan2DHandle = r->RegisterPlugInRunTime(Pan2D1::GetPlugInDescRunTime());
    gSndPlayer1Handle = r->RegisterPlugInRunTime(SndPlayer1::GetPlugInDescRunTime());
    gRechannelHandle = r->RegisterPlugInRunTime(Rechannel::GetPlugInDescRunTime());
    gResampleHandle = r->RegisterPlugInRunTime(Resample::GetPlugInDescRunTime());
    // The send and submix plug-ins are looked up by their ids, while the others are registered
    // from their descriptions.
    gSendHandle = r->GetPlugInHandle(MakeGuid("Sen0"));
    gSubMixHandle = r->GetPlugInHandle(MakeGuid("Sub0"));
    system->GetDecoderRegistry()->RegisterDecoder(Xas1Dec::GetDecoderDesc());
    gHwPlayerHandle = r->RegisterPlugInRunTime(HwPlayer::GetPlugInDescRunTime());
    gHwPan2DHandle = r->RegisterPlugInRunTime(HwPan2D::GetPlugInDescRunTime());
    // Set last, once the handles are filled, because CreateInstance skips registration when it is
    // true.
    gQumsPlugInsRegistered = true;
}

// The factory object itself is not destroyed. Its handles keep their old values until the next
// registration overwrites them.
void QumsStandardSamplePlayerFactory::Release() { gQumsPlugInsRegistered = false; }

// Both branches follow one order: allocate the player, create the voice under the lock, fetch its
// plug-ins, start the sample, then place the sources. Null is returned if the player or the voice
// cannot be created. The input accessor is not used.
IQumsSamplePlayer* QumsStandardSamplePlayerFactory::CreateInstance(const void* sample, int32_t priority,
                                                                   const int32_t* azimuth, const char* path,
                                                                   int32_t offset, const QumsPlayerInputAccessor&)
{
    System* system = System::spInstance;
    // Has to come before the voice is built, as it supplies the plug-in handles and may also fill
    // in gpMasteringSubMix.
    if (!gQumsPlugInsRegistered) RegisterQumsPlugIns();
    SndPlayer1::FileInfo info{};
    SndPlayer1::GetFileInfo(sample, &info);
    const uint8_t channels = info.numChannels;
    // 96000 samples at 48000 Hz give 2.0 seconds; a rate of 0 gives length 0 instead of a division
    // by zero.
    const double length = info.sampleRate > 0 ? double(info.numSamples) / info.sampleRate : 0.0;
    Param params[kMaxEventParams];

    if (info.codec == SNDPLAYER_CODEC_GCADPCM) {
        // This branch plays from the RAM sample and ignores the stream path and offset.
        auto* p = NewPlayer<QumsStandardHwSamplePlayer>();
        if (!p) return nullptr;
        p->mNumChannels = channels;
        p->mSampleLength = length;
        Param pan[HwPan2D::NUM_CONSTRUCTORPARAMS];
        // Fills in the defaults first, so just the values that differ need setting afterwards.
        InitConstructorParams(system, gHwPan2DHandle, pan);
        pan[HwPan2D::CONSTRUCTORPARAM_FRONTANGLE].SetFloat(45.0f);
        pan[HwPan2D::CONSTRUCTORPARAM_REARANGLE].SetFloat(135.0f);
        pan[HwPan2D::CONSTRUCTORPARAM_NORMALIZATIONMODE].SetFloat(0.0f);
        // The order fixes the indices passed to GetPlugIn below: player 0, panner 1. A null first
        // field supplies no constructor parameters.
        const PlugInConfig1 configs[2] = {{nullptr, gHwPlayerHandle, channels}, {pan, gHwPan2DHandle, 4}};
        // Held until the voice is started and placed, so both failure and success must unlock
        // before returning.
        system->Lock();
        p->mpVoice = Voice::CreateInstance(system, 0, 2, configs);
        if (!p->mpVoice) {
            system->Unlock();
            // No voice exists at this point, so the memory is freed directly; Release would use
            // the null mpVoice.
            FreePlayer(p);
            return nullptr;
        }
        p->mpVoice->mpName = "Qums Player";
        p->mpHwPlayer = p->mpVoice->GetPlugIn(0);
        p->mpPan2D = p->mpVoice->GetPlugIn(1);
        // Bank priorities are hundredths: 50 becomes 0.5.
        p->mpVoice->SetPriority(float(priority) * 0.01f);
        InitEventParams(system, gHwPlayerHandle, HwPlayer::EVENT_PLAY, params);
        SetPointer(params[HwPlayer::PLAYPARAM_RAMDATA], sample);
        params[HwPlayer::PLAYPARAM_EXPELMODE].SetFloat(float(HwPlayer::EXPELMODE_DIE));
        p->mpHwPlayer->Event1(HwPlayer::EVENT_PLAY, params);
        // The event writes its handle back into the parameters, so it can be read only after
        // Event1. Progress compares it with the plug-in's current request.
        p->mRequestHandle = params[HwPlayer::PLAYPARAM_REQUESTHANDLE].mSafeFloat.value;
        PlaceSources(p->mpPan2D, HwPan2D::ATTRIBUTE_SETPANANGLE, HwPan2D::ATTRIBUTE_SETPANDISTANCE,
                     HwPan2D::ATTRIBUTE_SETSOURCEFRONTANGLE, HwPan2D::ATTRIBUTE_SETSOURCEREARANGLE, channels, azimuth,
                     &p->mStaticAzimuth);
        system->Unlock();
        return p;
    }

    auto* p = NewPlayer<QumsStandardSamplePlayer>();
    if (!p) return nullptr;
    p->mNumChannels = channels;
    p->mSampleLength = length;
    Param pan[Pan2D1::NUM_CONSTRUCTORPARAMS];
    InitConstructorParams(system, gPan2DHandle, pan);
    pan[Pan2D1::CONSTRUCTORPARAM_NORMALIZATIONMODE].SetFloat(0.0f);
    // Nine is the longest chain, with the effect send; without it eight entries are used.
    PlugInConfig1 configs[9];
    uint32_t n = 0;
    configs[n++] = {nullptr, gSndPlayer1Handle, channels};
    configs[n++] = {nullptr, gRechannelHandle, channels};
    configs[n++] = {nullptr, gResampleHandle, channels};
    configs[n++] = {nullptr, gHighPassIir2Handle, channels};
    configs[n++] = {nullptr, gLowPassIir2Handle, channels};
    // Decided once per voice: a player created without an effect submix never gets a wet send.
    const bool wet = gpQumsFxBusSubMix != nullptr;
    // Sits ahead of the gain stage, so the gain does not act on the wet signal. That is why the
    // player multiplies the volume into the send's own level.
    if (wet) configs[n++] = {nullptr, gSendHandle, channels};
    configs[n++] = {nullptr, gGainHandle, channels};
    configs[n++] = {pan, gPan2DHandle, 6};
    configs[n++] = {nullptr, gSendHandle, 6};
    system->Lock();
    p->mpVoice = Voice::CreateInstance(system, 0, n, configs);
    if (!p->mpVoice) {
        system->Unlock();
        FreePlayer(p);
        return nullptr;
    }
    Voice* v = p->mpVoice;
    v->mpName = "Qums Player";
    // The first five stages have fixed positions. The rechannel stage at 1 needs no pointer, as
    // nothing changes it later.
    p->mpSndPlayer = v->GetPlugIn(0);
    p->mpResample = v->GetPlugIn(2);
    p->mpHighPass = v->GetPlugIn(3);
    p->mpLowPass = v->GetPlugIn(4);
    // Counted from the end because the optional send shifts these stages: the gain is at 6 of 9
    // with the send and at 5 of 8 without it.
    p->mpGain = v->GetPlugIn(n - 3);
    p->mpPan2D = v->GetPlugIn(n - 2);
    v->SetPriority(float(priority) * 0.01f);
    InitEventParams(system, gSndPlayer1Handle, SndPlayer1::EVENT_PLAY1, params);
    // A negative stream offset is treated as 0.
    params[SndPlayer1::PLAY1PARAM_STREAMFILEOFFSET].mDouble = offset > 0 ? double(offset) : 0.0;
    params[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString.paramType = Param::TAG_PSTRING;
    // The pointer is passed on as received; this function makes no copy of the path.
    params[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString.value = path;
    SetPointer(params[SndPlayer1::PLAY1PARAM_RAMDATA], sample);
    params[SndPlayer1::PLAY1PARAM_STREAMPOOLGUID].mSafeGuid.paramType = Param::TAG_GUID;
    params[SndPlayer1::PLAY1PARAM_STREAMPOOLGUID].mSafeGuid.value = MakeGuid("QUMS");
    params[SndPlayer1::PLAY1PARAM_EXPELMODE].SetFloat(float(SndPlayer1::EXPELMODE_DIE));
    p->mpSndPlayer->Event1(SndPlayer1::EVENT_PLAY1, params);
    p->mRequestHandle = params[SndPlayer1::PLAY1PARAM_REQUESTHANDLE].mSafeFloat.value;
    if (wet) {
        // Slot 5 holds the wet send only when wet is true; otherwise it is the gain.
        p->mpSendWet = v->GetPlugIn(5);
        ConnectSendToSubMix(p->mpSendWet, gpQumsFxBusSubMix, false);
        // Starts silent to match mWetLevel, which is 0 until an input sets it.
        p->mpSendWet->SetAttribute(Send::ATTRIBUTE_SETGAIN, 0.0f);
    }
    PlaceSources(p->mpPan2D, Pan2D1::ATTRIBUTE_SETPANANGLE, Pan2D1::ATTRIBUTE_SETPANDISTANCE,
                 Pan2D1::ATTRIBUTE_SETSOURCEFRONTANGLE, Pan2D1::ATTRIBUTE_SETSOURCEREARANGLE, channels, azimuth,
                 &p->mStaticAzimuth);
    // The last stage is the dry send; it is left unconnected if there is still no mastering
    // submix.
    if (gpMasteringSubMix) ConnectSendToSubMix(v->GetPlugIn(n - 1), gpMasteringSubMix, false);
    system->Unlock();
    return p;
}

// Hardware player.

void QumsStandardHwSamplePlayer::Release()
{
    System* system = System::spInstance;
    system->Lock();
    mpVoice->Release();
    system->Unlock();
    // Must be the last step, since the object is gone afterwards. The voice is released before it
    // because mpVoice is a member.
    FreePlayer(this);
}

void QumsStandardHwSamplePlayer::Pause()
{
    // The hardware player has its own pause control, so gain and pitch keep their values.
    mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETPAUSECONTROL, 1.0f);
    mPauseState = PAUSESTATE_PAUSED;
}

void QumsStandardHwSamplePlayer::Unpause()
{
    mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETPAUSECONTROL, 0.0f);
    mPauseState = PAUSESTATE_UNPAUSED;
}

// Pitch and levels take effect at once, while filter changes wait for PostUpdate. Selectors not
// listed here are ignored.
void QumsStandardHwSamplePlayer::SetInput(InputSelector selector, int32_t value)
{
    switch (selector) {
        case PLAYER_INPUT_PITCHMULT:
            // 8192 gives 2.0, double speed.
            mPitch = float(value) / 4096.0f;
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETPITCH, mPitch);
            break;
        case PLAYER_INPUT_VOL:
            mVol = float(value) / 32767.0f;
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETGAIN, mVol);
            break;
        case PLAYER_INPUT_FXWET0:
            mWetLevel = float(value) / 32767.0f;
            // Gain, dry and wet levels are separate attributes here, so the volume is not
            // multiplied in as it is in the software player.
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETWETMONO0, mWetLevel);
            break;
        case PLAYER_INPUT_DRYLEVEL:
            mDryLevel = float(value) / 32767.0f;
            mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETDRY, mDryLevel);
            break;
        case PLAYER_INPUT_LOWPASS:
            // Stored only: the voice has one filter, and its type depends on both cut-off values,
            // which may change in the same update.
            mLowPassFrequency = value;
            mSetFilter = true;
            break;
        case PLAYER_INPUT_HIGHPASS:
            mHighPassFrequency = value;
            mSetFilter = true;
            break;
        default: break;
    }
}

// Turns the two cut-offs into one filter setting. It must be called after the inputs are set, or a
// filter change is never heard.
void QumsStandardHwSamplePlayer::PostUpdate()
{
    if (!mSetFilter) return;
    // 65535 and 0 mean off, so with both at those values the type stays NONE.
    const bool low = mLowPassFrequency < 65535, high = mHighPassFrequency > 0;
    float type = HwPlayer::FILTERTYPE_NONE;
    if (low && !high) {
        type = HwPlayer::FILTERTYPE_LOWPASS;
        mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERFREQUENCY, float(mLowPassFrequency));
    } else if (!low && high) {
        type = HwPlayer::FILTERTYPE_HIGHPASS;
        mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERFREQUENCY, float(mHighPassFrequency));
    } else if (low && high) {
        // The band is centred on the geometric mean: low-pass 4000 Hz and high-pass 1000 Hz give a
        // centre of 2000 Hz and a bandwidth of 3000 Hz.
        type = HwPlayer::FILTERTYPE_BANDPASS;
        mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERFREQUENCY,
                                 std::sqrt(float(mLowPassFrequency) * float(mHighPassFrequency)));
        mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERBANDWIDTH, float(mLowPassFrequency - mHighPassFrequency));
    }
    mpHwPlayer->SetAttribute(HwPlayer::ATTRIBUTE_SETFILTERTYPE, type);
    mSetFilter = false;
}

void QumsStandardHwSamplePlayer::SetAzimuth(int32_t azimuth, const void*)
{
    // The first call on a multi-channel sample replaces the angles taken from the bank with the 45
    // and 135 degrees the panner was built with. From then on the whole image turns with the pan
    // angle.
    if (mStaticAzimuth) {
        mpPan2D->SetAttribute(HwPan2D::ATTRIBUTE_SETSOURCEFRONTANGLE, 45.0f);
        mpPan2D->SetAttribute(HwPan2D::ATTRIBUTE_SETSOURCEREARANGLE, 135.0f);
        mStaticAzimuth = false;
    }
    mpPan2D->SetAttribute(HwPan2D::ATTRIBUTE_SETPANANGLE, Degrees(azimuth));
}

void QumsStandardHwSamplePlayer::GetOutputs(int32_t count, int32_t* out)
{
    Progress(mpVoice, mpHwPlayer, HwPlayer::ATTRIBUTE_GETCURRENTREQUEST, HwPlayer::ATTRIBUTE_GETSAMPLEPOSITION,
             mRequestHandle, mSampleLength, count, out);
}

// Software player.

void QumsStandardSamplePlayer::Release()
{
    System* system = System::spInstance;
    system->Lock();
    mpVoice->Release();
    system->Unlock();
    FreePlayer(this);
}

void QumsStandardSamplePlayer::Pause()
{
    // This voice is paused by silencing both sends and setting the pitch to 0. The member values
    // are left alone, as Unpause rebuilds the attributes from them.
    mpGain->SetAttribute(Gain::ATTRIBUTE_SETGAIN, 0.0f);
    if (mpSendWet) mpSendWet->SetAttribute(Send::ATTRIBUTE_SETGAIN, 0.0f);
    mpResample->SetAttribute(Resample::ATTRIBUTE_SETPITCH, 0.0f);
    mPauseState = PAUSESTATE_PAUSED;
}

void QumsStandardSamplePlayer::Unpause()
{
    // Rebuilds the products instead of restoring saved gains: volume 0.5 and dry level 0.8 give
    // 0.4.
    mpGain->SetAttribute(Gain::ATTRIBUTE_SETGAIN, mVol * mDryLevel);
    if (mpSendWet) mpSendWet->SetAttribute(Send::ATTRIBUTE_SETGAIN, mVol * mWetLevel);
    mpResample->SetAttribute(Resample::ATTRIBUTE_SETPITCH, mPitch);
    mPauseState = PAUSESTATE_UNPAUSED;
}

void QumsStandardSamplePlayer::SetInput(InputSelector selector, int32_t value)
{
    switch (selector) {
        case PLAYER_INPUT_PITCHMULT:
            mPitch = float(value) / 4096.0f;
            mpResample->SetAttribute(Resample::ATTRIBUTE_SETPITCH, mPitch);
            break;
        case PLAYER_INPUT_VOL:
            // Volume is a factor of both paths, so the dry gain and the wet send must both be
            // updated.
            mVol = float(value) / 32767.0f;
            mpGain->SetAttribute(Gain::ATTRIBUTE_SETGAIN, mVol * mDryLevel);
            if (mpSendWet) mpSendWet->SetAttribute(Send::ATTRIBUTE_SETGAIN, mVol * mWetLevel);
            break;
        case PLAYER_INPUT_FXWET0:
            mWetLevel = float(value) / 32767.0f;
            // Without an effect submix the level is stored and has no effect.
            if (mpSendWet) mpSendWet->SetAttribute(Send::ATTRIBUTE_SETGAIN, mVol * mWetLevel);
            break;
        case PLAYER_INPUT_DRYLEVEL:
            mDryLevel = float(value) / 32767.0f;
            mpGain->SetAttribute(Gain::ATTRIBUTE_SETGAIN, mVol * mDryLevel);
            break;
        // High-pass and low-pass are separate plug-ins here, so each can be set at once and no
        // PostUpdate is needed.
        case PLAYER_INPUT_LOWPASS: mpLowPass->SetAttribute(LowPassIir2::ATTRIBUTE_SETFREQUENCY, float(value)); break;
        case PLAYER_INPUT_HIGHPASS: mpHighPass->SetAttribute(HighPassIir2::ATTRIBUTE_SETFREQUENCY, float(value)); break;
        default: break;
    }
}

void QumsStandardSamplePlayer::SetAzimuth(int32_t azimuth, const void*)
{
    if (mStaticAzimuth) {
        Param defaults[Pan2D1::NUM_CONSTRUCTORPARAMS];
        // Asks the panner for its default source angles, since the constructor parameters for this
        // voice did not change them.
        InitConstructorParams(System::spInstance, F::gPan2DHandle, defaults);
        mpPan2D->SetAttribute(Pan2D1::ATTRIBUTE_SETSOURCEFRONTANGLE,
                              defaults[Pan2D1::CONSTRUCTORPARAM_FRONTANGLE].mSafeFloat.value);
        mpPan2D->SetAttribute(Pan2D1::ATTRIBUTE_SETSOURCEREARANGLE,
                              defaults[Pan2D1::CONSTRUCTORPARAM_REARANGLE].mSafeFloat.value);
        mStaticAzimuth = false;
    }
    mpPan2D->SetAttribute(Pan2D1::ATTRIBUTE_SETPANANGLE, Degrees(azimuth));
}

void QumsStandardSamplePlayer::GetOutputs(int32_t count, int32_t* out)
{
    Progress(mpVoice, mpSndPlayer, SndPlayer1::ATTRIBUTE_GETCURRENTREQUEST, SndPlayer1::ATTRIBUTE_GETSAMPLEPOSITION,
             mRequestHandle, mSampleLength, count, out);
}

}  // namespace Snd9
