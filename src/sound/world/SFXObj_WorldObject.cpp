// World objects: which sound-module effect each plays and how it follows the mixer.
#include "sound/world/SFXObj_WorldObject.h"

#include "devlink/ScreenPrintf.h"
#include "sound/AudioDebug.h"
#include "sound/SndCamera.h"
#include "sound/SoundStates.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"

// Gives a world object its sound and steers it from the mixer. InitSFX reads the state and makes
// either a fixed emitter's effect or an animated object's effect, and ProcessUpdate then copies
// the mixer outputs into the effect that exists and commits them. InitSFX uses both the state and
// the positioner from AttachController, so they have to be in place before it runs. Detach takes
// the pointers back from the positioner and frees the effects.
SndBase::TypeInfo SFXObj_WorldObject::s_TypeInfo = {SndTypeId(eMM_ENVIRONMENT, 0), "SFXObj_WorldObject",
                                                    &SndBase::s_TypeInfo, SFXObj_WorldObject::CreateObject};

namespace {

using Morvex::DMixIO;

// The mixer outputs of a fixed emitter and of an animated object.
constexpr int kFixedAzimuthOutput = 0;
constexpr int kFixedVolumeOutput = 1;
constexpr int kFixedPitchOutput = 2;
constexpr int kFixedLowPassOutput = 3;
// The animated outputs follow on from the fixed ones, 4 to 6 after 0 to 3, so the two kinds share
// one mixer without overlapping. An animated object has no low-pass output.
constexpr int kAnimatedAzimuthOutput = 4;
constexpr int kAnimatedVolumeOutput = 5;
constexpr int kAnimatedPitchOutput = 6;

// Hands the effect's whole mData block over in one call, after the setters have run. Nothing is
// sent while the effect has no mpClass.
template <typename Fx>
void Commit(Fx& fx)
{
    if (fx.mpClass != nullptr) fx.mpClass->SetMemberData(&fx.mData);
}

}  // namespace

SFXObj_WorldObject::~SFXObj_WorldObject() { Destroy(); }

// The cast is unchecked: m_pStateBase must be null or a CSTATE_WorldObject.
CSTATE_WorldObject* SFXObj_WorldObject::State() const { return static_cast<CSTATE_WorldObject*>(m_pStateBase); }

void SFXObj_WorldObject::AttachController(SFXCTL* controller)
{
    // Keeps only a controller of the positioner's type; for another type m_p3DObjPos stays as it
    // was.
    if (auto* position = ControllerAs<SFXCTL_3DFountainPos>(controller)) m_p3DObjPos = position;
}

void SFXObj_WorldObject::InitSFX()
{
    SndBase::InitSFX();
    delete m_ptrelSFX;
    m_ptrelSFX = nullptr;
    CSTATE_WorldObject* state = State();
    if (state == nullptr) return;
    if (m_p3DObjPos != nullptr) {
        // The positioner is given the state's own pointer, which is why Detach must null it again.
        m_p3DObjPos->AssignPositionVector(state->mSndAttachment);
        m_p3DObjPos->AssignVelocityVector(nullptr);
    }
    // The null test lets a repeated InitSFX keep the animated sound, whereas the fixed effect
    // above is deleted and made anew each time.
    if (state->mIsAnimated && state->mSndAnimatedType != eAnimatedObject_None && mWorldAnimSound == nullptr)
        mWorldAnimSound = new Trel::FX_animated_objects(state->mSndAnimatedType, 4096, 0, 0, 32769, 0, 1000, 25000,
                                                        0, 32767, 0, 0, 0);
    else if (!state->mIsAnimated)
        // An animated object keeps the effect it has: its state's emitter id is not its own.
        m_ptrelSFX = new Trel::ENV_STATIC(state->mSndType, 0, 0, 0, 0, 25000, 0, 32767, 0);
}

void SFXObj_WorldObject::ProcessUpdate()
{
    UpdateFixedEmitter();
    UpdateAnimatedObject();
}

void SFXObj_WorldObject::UpdateFixedEmitter()
{
    if (m_ptrelSFX == nullptr) return;
    m_ptrelSFX->SetVOLUME(GetDMixOutput(kFixedVolumeOutput, DMixIO::DMX_VOL));
    m_ptrelSFX->SetPITCH(GetDMixOutput(kFixedPitchOutput, DMixIO::DMX_PITCH));
    m_ptrelSFX->SetAZIMUTH(GetDMixOutput(kFixedAzimuthOutput, DMixIO::DMX_AZIM));
    m_ptrelSFX->SetLoPass(GetDMixOutput(kFixedLowPassOutput, DMixIO::DMX_FREQ));
    Commit(*m_ptrelSFX);
}

void SFXObj_WorldObject::UpdateAnimatedObject()
{
    if (mWorldAnimSound == nullptr) return;
    const int azimuth = GetDMixOutput(kAnimatedAzimuthOutput, DMixIO::DMX_AZIM);
    const int volume = GetDMixOutput(kAnimatedVolumeOutput, DMixIO::DMX_VOL);
    mWorldAnimSound->SetObj_Azmuth(azimuth);
    mWorldAnimSound->SetObj_Volume(volume);
    mWorldAnimSound->SetOBj_Pitch_Offset(GetDMixOutput(kAnimatedPitchOutput, DMixIO::DMX_PITCH));
    const CSTATE_WorldObject* state = State();
    // Distance is measured from the first player's car only and cut to a whole number, so 12.9
    // becomes 12. Without an attachment the last distance stands.
    if (state != nullptr && state->mSndAttachment != nullptr)
        mWorldAnimSound->SetOBJ_Distance(
            static_cast<int>(bDistBetween(&SndCamera::m_v3WorldCarPos[0], state->mSndAttachment)));
    Commit(*mWorldAnimSound);
    if (!zyl::Audio::AudioDebug::PrintWorldObjectInfo()) return;
    const auto& d = mWorldAnimSound->mData;
    ScreenPrintf(-300, -150, "AudioObj : id=%i dist=%i, volume=%i, azimuth=%i, pitch=%i", d.obj_ID, d.oBJ_Distance,
                 d.obj_Volume, d.obj_Azmuth, d.oBj_Pitch_Offset);
    ScreenPrintf(-300, -130, "Morvex : Vol=%i, Azi=%i", volume, azimuth);
}

void SFXObj_WorldObject::Detach()
{
    if (m_p3DObjPos != nullptr) {
        m_p3DObjPos->AssignPositionVector(nullptr);
        m_p3DObjPos->AssignVelocityVector(nullptr);
    }
    Destroy();
}

// Nulling both pointers makes a second call harmless, as happens when the destructor runs after
// Detach.
void SFXObj_WorldObject::Destroy()
{
    delete m_ptrelSFX;
    m_ptrelSFX = nullptr;
    delete mWorldAnimSound;
    mWorldAnimSound = nullptr;
}
