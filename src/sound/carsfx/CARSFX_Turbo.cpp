// Turbo spool and blow-off.
#include "sound/carsfx/CARSFX_Turbo.h"

#include "sound/AssetManager.h"
#include "sound/ZubCar.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"

using Morvex::DMixIO;

// Plays a turbo's continuous spool sound and the blow-off heard when engine torque drops.
// UpdateParams turns torque into a spool charge and steps eTurboState from none to spooling to
// blow-off and back; ProcessUpdate then sends the resulting volumes, pressure and revs to the two
// sounds. SpoolPercent links the halves: it drives the spool and sets the strength of the
// blow-off. InitSFX must have found turbo data before UpdateParams does anything.
SndBase::TypeInfo CARSFX_Turbo::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 2), "CARSFX_Turbo", &SndBase::s_TypeInfo,
                                              CARSFX_Turbo::CreateObject};

namespace {
constexpr int kTurboBankType = 11;
constexpr long kTurboAssetType = 1;
constexpr float kBlowoffCutMs = 150.0f;
// The peak duck: a flat second, then two seconds down to table entry 307 (about 59 %).
constexpr int kDuckHoldMs = 1000, kDuckFallMs = 2000;
constexpr float kDuckDepth = 307.2f;
}  // namespace

CARSFX_Turbo::~CARSFX_Turbo() { Destroy(); }

// The indices run from 0 to 2 and yield the class numbers that AttachController switches on, so
// the two lists must stay in step.
int CARSFX_Turbo::GetController(int i)
{
    static constexpr int kWanted[] = {2, 7, 4};
    return i >= 0 && i < 3 ? kWanted[i] : -1;
}

void CARSFX_Turbo::AttachController(SFXCTL* controller)
{
    switch (SFXCTL::ClassNumber(controller)) {
    case 2: m_pShiftingCtl = ControllerAs<SFXCTL_Shifting>(controller); break;
    case 7: m_p3DCarPosCtl = static_cast<SFXCTL_3DCarPos*>(controller); break;
    case 4: m_pEngineCtl = ControllerAs<SFXCTL_Engine_CG>(controller); break;
    default: break;
    }
}

void CARSFX_Turbo::SetupSFX(CSTATE_Base* state)
{
    CARSFX::SetupSFX(state);
    eTurboState = SFXTURBO_NONE;
    // Points into the car's own data and is not owned, so it must not be used after the car is
    // gone.
    m_pTurboData = m_pZubCar != nullptr ? &m_pZubCar->mTurboInfo : nullptr;
}

void CARSFX_Turbo::SetupLoadData()
{
    // A set g_TurboInfo chooses only the bank to load; charge, decay and volumes still come from
    // m_pTurboData. If it is set but invalid, the car's own bank is not tried instead.
    const Attrib::Gen::turbosfx* turbo = ZubCar::g_TurboInfo != nullptr ? ZubCar::g_TurboInfo : m_pTurboData;
    // The asset manager starts the object once the bank is in; without one it starts now.
    if (turbo != nullptr && turbo->IsValid() && turbo->TurboBank().IsNotEmpty())
        LoadAsset(turbo->TurboBank(), zyl::Audio::AssetManagement::eAssetDataPath_Turbo, kTurboBankType, kTurboAssetType);
    else
        InitSFX();
}

void CARSFX_Turbo::InitSFX()
{
    CARSFX::InitSFX();
    m_HasTurbo = m_pTurboData != nullptr && m_pTurboData->IsValid() && m_pTurboData->GetCollection() != kNoTurboKey;
    m_bIsEnabled = m_HasTurbo;
    if (!m_bIsEnabled) return;
    m_fDeltaTurbo.Flush(0.0f);
    // PlaySpl overwrites the pointer without releasing what it held, so any earlier spool sound
    // has to go first.
    carsfx::Release(m_pTurboSplControl);
    // Starts the spool at volume 0; ProcessUpdate raises it once there is a charge to hear.
    PlaySpl(0, 0, 0, 0);
    bStopBlowoff = false;
    bReachedPeak = false;
    tLastBlowoffTime = 0.0f;
    m_fTurbo = 0.0f;
}

float CARSFX_Turbo::PhysRPM() const { return m_pZubCar != nullptr ? m_pZubCar->PhysRPM : 0.0f; }

float CARSFX_Turbo::MaxCharge() const { return m_pTurboData != nullptr ? m_pTurboData->MaxSpoolCharge() : 0.0f; }

void CARSFX_Turbo::UpdateParams(float dt)
{
    if (!m_bIsEnabled) return;
    const float torque = m_pEngineCtl != nullptr ? m_pEngineCtl->m_fEng_Trq : 0.0f;
    m_fTurbo = torque > MIN_TORQUE_FOR_BLOWOFF ? torque / 100.0f : 0.0f;
    // Runs before the state switch so that a finished blow-off is released first, and the BLOWOFF
    // case can return to NONE in the same update.
    UpdateBlowOff(dt);
    UpdateSpool(dt);
    switch (eTurboState) {
    case SFXTURBO_NONE:
        if (torque > MIN_TORQUE_FOR_BLOWOFF) eTurboState = SFXTURBO_SPOOLING;
        break;
    case SFXTURBO_SPOOLING:
        if (torque < MIN_TORQUE_FOR_BLOWOFF) {
            eTurboState = SFXTURBO_BLOWOFF;
            // Must come before ResetSpool, because the blow-off takes its ID, volume and pressure
            // from the SpoolPercent built up so far. The second UpdateSpool then brings
            // SpoolPercent into line with the reset. If no sound could be started, IsBlowOffDone
            // is true at once and the next update leaves this state.
            PlayBlowoff(m_pZubCar != nullptr ? m_pZubCar->m_Rotation : 0);
            ResetSpool();
            UpdateSpool(dt);
        }
        break;
    case SFXTURBO_BLOWOFF:
        if (IsBlowOffDone()) eTurboState = SFXTURBO_NONE;
        break;
    }
}

void CARSFX_Turbo::UpdateSpool(float dt)
{
    if (m_pTurboData == nullptr) return;
    const float max = MaxCharge();
    // A torque of 50 gives m_fTurbo = 0.5, which is added once per update; without torque the
    // decay is taken off instead. While sound is paused the charge does not move, though the
    // limits below still apply.
    if (!carsfx::SoundPaused()) SpoolCharge += m_fTurbo > 0.01f ? m_fTurbo : -m_pTurboData->SpoolDecay();
    SpoolCharge = SpoolCharge < 0.0f ? 0.0f : (SpoolCharge > max ? max : SpoolCharge);
    // Low revs cap the charge: 40 % at 1000 RPM or less, all of it from 1100.
    float ramp = (static_cast<int>(PhysRPM()) - 1000) / 100.0f;
    ramp = ramp < 0.0f ? 0.0f : (ramp > 1.0f ? 1.0f : ramp);
    // At 1050 RPM the ramp is 0.5, so the cap is 70 % of the maximum.
    const float cap = (0.4f + 0.6f * ramp) * max;
    if (SpoolCharge > cap) SpoolCharge = cap;
    // The exact comparison works because a charge above the cap has just been set to that same
    // value.
    if (SpoolCharge == cap && !bReachedPeak) {
        bReachedPeak = true;
        m_SpoolDuck.ClearStages();
        m_SpoolDuck.AddStage(0.0f, 0.0f, kDuckHoldMs, LINEAR);
        m_SpoolDuck.AddStage(0.0f, kDuckDepth, kDuckFallMs, LINEAR);
    } else if (SpoolCharge != max && bReachedPeak) {
        bReachedPeak = false;
    }
    SpoolPercent = max > 0.0f ? SpoolCharge / max : 0.0f;
    vol_Spool = m_pTurboData->SpoolVolume();
    if (bReachedPeak) {
        // The duck advances only while the peak flag is set. Two seconds after the peak it is
        // halfway through the fall, at 153.6, and table entry 153 is used.
        m_SpoolDuck.Update(dt);
        vol_Spool = carsfx::Mul15(vol_Spool, carsfx::CosTableAt(static_cast<int>(m_SpoolDuck.CurValue)));
    }
}

void CARSFX_Turbo::PlaySpl(int id, int volume, int psi, int rotation)
{
    if (!carsfx::SoundOn()) return;
    m_pTurboSplControl = new Trel::FX_TURBO_01(id, carsfx::Mul15(volume, GetDMixOutput(1, DMixIO::DMX_VOL)), psi,
                                               GetDMixOutput(0, DMixIO::DMX_AZIM), rotation,
                                               static_cast<int>(PhysRPM()));
}

// Does nothing while an earlier blow-off still exists, so sounds never overlap and the pointer is
// not overwritten. A SpoolPercent of 0.5 gives half the data's volume and a pressure of 512. The
// sound itself starts at volume 0, and ProcessUpdate applies BlowoffVol.
void CARSFX_Turbo::PlayBlowoff(int rotation)
{
    if (!m_bIsEnabled || !carsfx::SoundOn() || m_pTurboBlowoffControl != nullptr || m_pTurboData == nullptr) return;
    BlowoffID = 1;
    if (SpoolPercent > SPOOL_PERCENT_BIAS) BlowoffID = 2 + (g_pZubSound != nullptr ? g_pZubSound->Random(2) : 0);
    BlowoffVol = static_cast<int>(SpoolPercent * (BlowoffID == 1 ? m_pTurboData->SmallBlowoffVolume()
                                                                 : m_pTurboData->LargeBlowoffVolume()));
    m_pTurboBlowoffControl = new Trel::FX_TURBO_01(BlowoffID, 0, static_cast<int>(1024.0f * SpoolPercent), 0, rotation,
                                                   static_cast<int>(PhysRPM()));
    tLastBlowoffTime = m_pStateBase != nullptr ? m_pStateBase->t_CurTime : 0.0f;
    m_BlowoffRampDown = cInterpLine();
    // Held at 1 because an earlier cut leaves the line at 0, which IsBlowOffDone would take as the
    // end of the new sound.
    m_BlowoffRampDown.Start = m_BlowoffRampDown.Finish = m_BlowoffRampDown.CurValue = 1.0f;
}

void CARSFX_Turbo::UpdateBlowOff(float dt)
{
    m_BlowoffRampDown.Update(dt);
    // Back on the throttle: the blow-off is cut short, except while the gear changes.
    const float throttle = m_pZubCar != nullptr ? m_pZubCar->fTrottle : 0.0f;
    const bool shifting = m_pShiftingCtl != nullptr && m_pShiftingCtl->IsActive();
    // Requiring a complete line still at 1 keeps a cut already under way from being restarted on
    // each update.
    if (m_pTurboBlowoffControl != nullptr && throttle > MIN_TORQUE_FOR_BLOWOFF && m_BlowoffRampDown.bComplete &&
        m_BlowoffRampDown.CurValue == 1.0f && !shifting)
        m_BlowoffRampDown.Initialize(1.0f, 0.0f, kBlowoffCutMs, LINEAR);
    if (IsBlowOffDone()) StopBlowOff();
}

// A reference count of 1 means that this object holds the last reference, so the sound has ended
// by itself.
bool CARSFX_Turbo::IsBlowOffDone() const
{
    return m_pTurboBlowoffControl == nullptr || m_pTurboBlowoffControl->GetRefCount() <= 1 ||
           m_BlowoffRampDown.CurValue <= 0.0f;
}

void CARSFX_Turbo::StopBlowOff() { carsfx::Release(m_pTurboBlowoffControl); }

void CARSFX_Turbo::ProcessUpdate()
{
    if (Trel::FX_TURBO_01* b = m_pTurboBlowoffControl) {
        // The small blow-off, ID 1, has its own mixer output; the other IDs share output 3.
        const int out = GetDMixOutput(BlowoffID == 1 ? 2 : 3, DMixIO::DMX_VOL);
        b->SetVolume(static_cast<int>(carsfx::Mul15(BlowoffVol, out) * m_BlowoffRampDown.CurValue));
        b->SetAzimuth(GetDMixOutput(0, DMixIO::DMX_AZIM));
        carsfx::Commit(b);
    }
    if (Trel::FX_TURBO_01* s = m_pTurboSplControl) {
        s->SetVolume(carsfx::Mul15(vol_Spool, GetDMixOutput(1, DMixIO::DMX_VOL)));
        s->SetPSI(static_cast<int>(1024.0f * SpoolPercent));
        s->SetAzimuth(0);
        // Torque is scaled so that 100 becomes 1024; a PhysTRQ of 50 is sent as 512.
        s->SetRotation(static_cast<int>(0.01f * 1024.0f * (m_pZubCar != nullptr ? m_pZubCar->PhysTRQ : 0.0f)));
        s->SetRPM(static_cast<int>(PhysRPM()));
        carsfx::Commit(s);
    }
}

void CARSFX_Turbo::Destroy()
{
    carsfx::Release(m_pTurboSplControl);
    carsfx::Release(m_pTurboBlowoffControl);
}

void CARSFX_Turbo::Detach()
{
    Destroy();
    // Keeps UpdateParams idle until InitSFX enables the object again; ProcessUpdate relies on the
    // sound pointers instead of this flag.
    m_bIsEnabled = false;
}
