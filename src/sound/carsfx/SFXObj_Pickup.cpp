// The pick-up sound object: the event's motion for the positioner, the
// effect played or kept up each frame, and the pick-up master volume.
#include "sound/carsfx/SFXObj_Pickup.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "sound/PickupEvent.h"
#include "sound/SoundStates.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"

namespace zyl { namespace Audio {

SndBase::TypeInfo SFXObj_Pickup::s_TypeInfo = {SndTypeId(eMM_PICKUP, 0), "SFXObj_Pickup", &SndBase::s_TypeInfo,
                                               SFXObj_Pickup::CreateObject};

namespace {

using Attrib::Gen::audio_pickup;

constexpr int kInputOn = 32767;
constexpr int kPositionalPitch = 4096;
// Mixer outputs of the pick-up state.
constexpr int kOutAzimuth = 0, kOutPositionalVolume = 1, kOutPitch = 2, kOutVolume = 3;

audio_pickup Defaults() { return audio_pickup(Attrib::StringHash32("default"), 0); }

// Truncates and does not clamp: 0.5 gives 50, 0.999 gives 99, and 1.5 gives 150.
int Percent(float magnitude) { return static_cast<int>(100.0f * magnitude); }

}  // namespace

SFXObj_Pickup::SFXObj_Pickup()
    : mPickupPos(0.0f, 0.0f, 0.0f), mPickupVel(0.0f, 0.0f, 0.0f), m_pPickupState(nullptr), m_p3DPickupPos(nullptr),
      mpEvent(nullptr), mpPersistentEvt(nullptr), mpPosPersistentEvt(nullptr)
{
}

// Destroy may already have run by now; it nulls what it deletes, so the second pass does nothing.
SFXObj_Pickup::~SFXObj_Pickup() { Destroy(); }

// Must run before InitSFX, which takes the event from the state stored here. The cast is
// unchecked, so the state has to be a CSTATE_Pickup.
void SFXObj_Pickup::SetupSFX(CSTATE_Base* state)
{
    SndBase::SetupSFX(state);
    m_pPickupState = static_cast<CSTATE_Pickup*>(state);
    UpdateMasterVolume();
}

// Keeps only a controller of type class 0, which the unchecked cast takes to be the 3D position
// controller; others are ignored.
void SFXObj_Pickup::AttachController(SFXCTL* controller)
{
    if (controller == nullptr) return;
    if (SndTypeClass(controller->GetTypeInfo()->ObjectID) == 0)
        m_p3DPickupPos = static_cast<SFXCTL_3DPickupPos*>(static_cast<SndBase*>(controller));
}

bool SFXObj_Pickup::Attached() const { return m_pPickupState != nullptr && m_pPickupState->bIsAttached; }

// Reads mpEvent without a test, so callers check it first.
void SFXObj_Pickup::TakeEventMotion()
{
    bConvertFromVesk(mPickupPos, mpEvent->mParams.position);
    bConvertFromVesk(mPickupVel, mpEvent->mParams.velocity);
}

void SFXObj_Pickup::InitSFX()
{
    SndBase::InitSFX();
    // With no state or no event the object stays idle: no effect is made, and ProcessUpdate
    // returns early.
    mpEvent = m_pPickupState != nullptr ? m_pPickupState->mpEvent : nullptr;
    if (mpEvent == nullptr) return;
    TakeEventMotion();
    if (m_p3DPickupPos != nullptr) {
        // The addresses passed are those of the members that UpdateParams refills from the event
        // while the state is attached.
        m_p3DPickupPos->AssignPositionVector(&mPickupPos);
        m_p3DPickupPos->AssignVelocityVector(&mPickupVel);
    }
    // Only the persistent types get an effect here, kept until Destroy. The single-shot types make
    // theirs in ProcessUpdate.
    if (mpEvent->mType == eAudioPickupEventType_Persistent)
        mpPersistentEvt = new Trel::FXP_pers(mpEvent->mQumsId, 0, 0, 0, mpEvent->mPlayerId);
    else if (mpEvent->mType == eAudioPickupEventType_PositionalPersistent)
        mpPosPersistentEvt = new Trel::FX_POS_pers(mpEvent->mQumsId, 0, 0, 0, 0, mpEvent->mPlayerId, kPositionalPitch);
}

void SFXObj_Pickup::UpdateParams(float)
{
    const bool attached = Attached();
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(0, attached ? kInputOn : 0);
    // The attached test matters as well as the null test: ProcessUpdate leaves mpEvent set after
    // detaching the state, when the event may already be deleted.
    if (attached && mpEvent != nullptr) TakeEventMotion();
}

// Mixer level times the tuned scale times the event's own volume, truncated: 20000 with a scale of
// 0.5 and an event volume of 0.5 gives 5000. Needs a non-null mpEvent.
int SFXObj_Pickup::PositionalVolume() const
{
    const float scale = Defaults().PositionalVolumeScale();
    return static_cast<int>(static_cast<float>(GetDMixOutput(kOutPositionalVolume, Morvex::DMixIO::DMX_VOL)) * scale *
                            mpEvent->mfVolume);
}

int SFXObj_Pickup::NonPositionalVolume() const
{
    const float scale = Defaults().NonPositionalVolumeScale();
    return static_cast<int>(static_cast<float>(GetDMixOutput(kOutVolume, Morvex::DMixIO::DMX_VOL)) * scale *
                            mpEvent->mfVolume);
}

void SFXObj_Pickup::ProcessUpdate()
{
    if (!Attached() || mpEvent == nullptr) return;
    PickupEvent& e = *mpEvent;
    // The type must still be the one InitSFX saw, since the persistent cases rely on the effect
    // made there. Those cases never set mbStopped themselves, so they run each frame until it is
    // set elsewhere.
    switch (e.mType) {
    case eAudioPickupEventType_SingleShot:
        // The constructor receives all the settings, so the object can be deleted at once. Setting
        // mbStopped leads to the detach below, which ends the event after this one play.
        delete new Trel::FXP_single(e.mQumsId, NonPositionalVolume(), 0, e.mPlayerId);
        e.mbStopped = true;
        break;
    case eAudioPickupEventType_PositionalSingleShot:
        delete new Trel::FX_POS_single(e.mQumsId, PositionalVolume(),
                                       GetDMixOutput(kOutAzimuth, Morvex::DMixIO::DMX_AZIM), 0, e.mPlayerId,
                                       GetDMixOutput(kOutPitch, Morvex::DMixIO::DMX_PITCH));
        e.mbStopped = true;
        break;
    case eAudioPickupEventType_Persistent: {
        bAssertMsg(mpPersistentEvt != nullptr, "%s", "mpPersistentEvt");
        Trel::FXP_pers& fx = *mpPersistentEvt;
        fx.SetPerc(Percent(e.mParams.magnitude));
        fx.SetVolume(NonPositionalVolume());
        // Comes after the setters so that the data handed over carries this frame's values;
        // skipped while the effect has no class.
        if (fx.mpClass != nullptr) fx.mpClass->SetMemberData(&fx.mData);
        break;
    }
    case eAudioPickupEventType_PositionalPersistent: {
        bAssertMsg(mpPosPersistentEvt != nullptr, "%s", "mpPosPersistentEvt");
        Trel::FX_POS_pers& fx = *mpPosPersistentEvt;
        fx.SetAzimuth(GetDMixOutput(kOutAzimuth, Morvex::DMixIO::DMX_AZIM));
        fx.SetPitch(GetDMixOutput(kOutPitch, Morvex::DMixIO::DMX_PITCH));
        fx.SetVolume(PositionalVolume());
        fx.SetPerc(Percent(e.mParams.magnitude));
        if (fx.mpClass != nullptr) fx.mpClass->SetMemberData(&fx.mData);
        break;
    }
    default: bAssertMsg(false, "%s", "false"); break;
    }
    // The state's detach releases its reference, which may delete the event.
    if (e.mbStopped) m_pPickupState->Detach();
}

void SFXObj_Pickup::Destroy()
{
    // The event is only forgotten, not deleted, because the state holds the reference to it. The
    // two persistent effects belong to this object and are deleted here.
    mpEvent = nullptr;
    delete mpPersistentEvt;
    mpPersistentEvt = nullptr;
    delete mpPosPersistentEvt;
    mpPosPersistentEvt = nullptr;
}

void SFXObj_Pickup::UpdateMasterVolume()
{
    // Scales the tuned fraction to an integer level, truncating: 0.5 gives 16383.
    Trel::SetVolume_pick_ups(static_cast<int>(32767.0f * Defaults().PickupsMasterVolume()));
}

void SFXObj_Pickup::Pause()
{
    if (g_pZubSound == nullptr || !g_pZubSound->mbIsInGame) return;
    // Mutes through the pick-up master volume, not this object's own effect. Nothing is saved
    // first, because Resume reads the level again from the attributes.
    Trel::SetVolume_pick_ups(0);
}

void SFXObj_Pickup::Resume()
{
    if (g_pZubSound == nullptr || !g_pZubSound->mbIsInGame) return;
    UpdateMasterVolume();
}

}}  // namespace zyl::Audio
