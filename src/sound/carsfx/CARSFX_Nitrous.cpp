// Nitrous injection and purge.
#include "sound/carsfx/CARSFX_Nitrous.h"

#include "sound/AssetManager.h"
#include "sound/STATE_Base.h"
#include "sound/Zub_CarState.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"

using Morvex::DMixIO;

// Starts and stops the nitrous sound on the edges of the car's nitrous flag, and plays a purge
// when the car reports an empty tank. UpdateParams reads the car state and creates or stops the
// effects; ProcessUpdate feeds the live ones from the mixer outputs and releases those that have
// ended. An effect counts as ended when this object holds the last reference to it. UpdateParams
// does nothing until InitSFX has set the enabled flag.
SndBase::TypeInfo CARSFX_Nitrous::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 3), "CARSFX_Nitrous", &SndBase::s_TypeInfo,
                                                CARSFX_Nitrous::CreateObject};

namespace {
constexpr int kNitrousBankType = 6;
constexpr long kNitrousAssetType = 1;
constexpr int kNitrousOn = 32767;
}  // namespace

CARSFX_Nitrous::~CARSFX_Nitrous() { Destroy(); }

// Index 0 asks for controller class 7 and index 1 for class 2; other indexes give -1. The numbers
// must match the cases in AttachController.
int CARSFX_Nitrous::GetController(int i) { return i == 0 ? 7 : (i == 1 ? 2 : -1); }

void CARSFX_Nitrous::AttachController(SFXCTL* controller)
{
    switch (SFXCTL::ClassNumber(controller)) {
    case 7: m_p3DCarPosCtl = static_cast<SFXCTL_3DCarPos*>(controller); break;
    case 2: m_pShiftCtl = ControllerAs<SFXCTL_Shifting>(controller); break;
    default: break;
    }
}

void CARSFX_Nitrous::SetupLoadData()
{
    const Attrib::StringKey bank = carsfx::LoadAttributeKey(kNitrousBankKey);
    // The asset manager starts the object once the bank is in; without one it starts now.
    if (bank.IsNotEmpty())
        LoadAsset(bank, zyl::Audio::AssetManagement::eAssetDataPath_NOS, kNitrousBankType, kNitrousAssetType);
    else
        InitSFX();
}

void CARSFX_Nitrous::InitSFX()
{
    CARSFX::InitSFX();
    m_bIsEnabled = true;
}

void CARSFX_Nitrous::UpdateParams(float)
{
    if (!m_bIsEnabled || m_pStateBase == nullptr || m_pStateBase->m_eStateType != eMM_PLAYERCAR) return;
    Zub_CarState* car = carsfx::CarOf(*this);
    if (car == nullptr) return;
    const bool on = car->mEngine.mNOSFlag != 0;
    // Only a change of the flag acts: while it stays set, the state already reads on and Play is
    // not called again.
    if (eNitrousState == SFX_NITROUS_NONE && on) {
        eNitrousState = SFX_NITROUS_ON;
        Play(0);
        m_NitrousPitchBoost.Initialize(0.0f, 1.0f, 400.0f, LINEAR);
    } else if (eNitrousState == SFX_NITROUS_ON && !on) {
        // Stop keeps the effect object, so its ending can still sound; ProcessUpdate releases it
        // later.
        if (m_NitrousControl != nullptr) Stop();
        m_NitrousPitchBoost.Initialize(m_NitrousPitchBoost.CurValue, 0.0f, 1000.0f, LINEAR);
        eNitrousState = SFX_NITROUS_NONE;
    }
    // While an earlier purge is still held the flag is left set, so the next purge waits for
    // ProcessUpdate to release the old one.
    if (car->mNosEmptyFlag && m_NitrousPurge == nullptr) PlayPurge();
}

void CARSFX_Nitrous::Play(int id)
{
    if (!m_bIsEnabled || !carsfx::SoundOn()) return;
    carsfx::Release(m_NitrousControl);
    m_NitrousControl = new Trel::FX_NITROUS(id, GetDMixOutput(1, DMixIO::DMX_VOL), GetDMixOutput(0, DMixIO::DMX_AZIM),
                                            0, 0, 25000, 0, 32767, 0);
    SetInput(1, carsfx::CinematicExists() ? 0 : kNitrousOn);
}

void CARSFX_Nitrous::Stop()
{
    SetInput(1, 0);
    if (m_NitrousControl == nullptr) return;
    m_NitrousControl->SetNIT_STOP(1);
    carsfx::Commit(m_NitrousControl);
}

void CARSFX_Nitrous::PlayPurge()
{
    // Clearing the car's flag here makes one empty report give one purge.
    if (Zub_CarState* car = carsfx::CarOf(*this)) car->mNosEmptyFlag = false;
    carsfx::Release(m_NitrousPurge);
    // The mixer's volume and azimuth reach the purge in ProcessUpdate, not here.
    m_NitrousPurge = new Trel::FX_PURGE(0, 0, 0, 0, 25000, 0, 32767, 0);
    SetInput(2, carsfx::CinematicExists() ? 0 : kNitrousOn);
}

void CARSFX_Nitrous::ProcessUpdate()
{
    // Play and PlayPurge test for a cinematic only as they start a sound; this covers one that
    // begins while a sound is live.
    if (carsfx::CinematicExists()) {
        SetInput(1, 0);
        SetInput(2, 0);
    }
    if (m_NitrousControl != nullptr) {
        // A count of 1 is this object's own reference, so the sound is over and gets released
        // rather than updated.
        if (m_NitrousControl->GetRefCount() < 2) {
            carsfx::Release(m_NitrousControl);
        } else {
            m_NitrousControl->SetNIT_volume(GetDMixOutput(1, DMixIO::DMX_VOL));
            m_NitrousControl->SetNIT_azimuth(GetDMixOutput(0, DMixIO::DMX_AZIM));
            m_NitrousControl->SetPitch(GetDMixOutput(3, DMixIO::DMX_PITCH));
            m_NitrousControl->SetFilter_Effects_LoPass(GetDMixOutput(4, DMixIO::DMX_FREQ));
            carsfx::Commit(m_NitrousControl);
        }
    }
    if (m_NitrousPurge != nullptr) {
        if (m_NitrousPurge->GetRefCount() <= 1) {
            carsfx::Release(m_NitrousPurge);
        } else {
            m_NitrousPurge->SetPURGE_volume(GetDMixOutput(2, DMixIO::DMX_VOL));
            m_NitrousPurge->SetPURGE_azimuth(GetDMixOutput(0, DMixIO::DMX_AZIM));
            m_NitrousPurge->SetPURGE_pitch(4096);
            carsfx::Commit(m_NitrousPurge);
        }
    }
}

void CARSFX_Nitrous::Destroy()
{
    carsfx::Release(m_NitrousControl);
    carsfx::Release(m_NitrousPurge);
}
