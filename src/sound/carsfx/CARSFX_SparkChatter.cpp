// The exhaust's sputter and its backfire crackle.
#include "sound/carsfx/CARSFX_SparkChatter.h"

#include "attrib/gen/AttribGen.h"
#include "sound/STATE_Base.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"

// Drives one sputter effect for a car's exhaust. SetupSFX and SetupLoadData find the engine data,
// and InitSFX makes the effect, directly when there is no bank to load. UpdateParams handles the
// backfire trigger and ProcessUpdate the continuous values. Both write to the same effect data and
// each commits it, so a trigger is sent on its own before ProcessUpdate resets it.
SndBase::TypeInfo CARSFX_SparkChatter::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 4), "CARSFX_SparkChatter",
                                                     &SndBase::s_TypeInfo, CARSFX_SparkChatter::CreateObject};

namespace {

constexpr int kSputterShiftingCtl = 2;
constexpr int kSputterCarPosCtl = 7;
constexpr int kSparkBank = 10;
constexpr long kSparkAssetType = 1;
constexpr int kSputterFullTorque = 1024;

void CommitSputter(Trel::CAR_Sputter& fx)
{
    if (fx.mpClass != nullptr) fx.mpClass->SetMemberData(&fx.mData);
}

}  // namespace

int CARSFX_SparkChatter::GetController(int i)
{
    return i == 0 ? kSputterShiftingCtl : (i == 1 ? kSputterCarPosCtl : -1);
}

// Tries the controller as both types; a slot keeps its old value when the type does not match.
void CARSFX_SparkChatter::AttachController(SFXCTL* controller)
{
    if (auto* shifting = ControllerAs<SFXCTL_Shifting>(controller)) m_pShiftingCTL = shifting;
    if (auto* position = ControllerAs<SFXCTL_3DCarPos>(controller)) m_p3DCarPosCtl = position;
}

void CARSFX_SparkChatter::SetupSFX(CSTATE_Base* state)
{
    SndBase::SetupSFX(state);
    const Zub_CarState* car = state != nullptr ? state->m_pCar : nullptr;
    // Points into the car state and is not owned, so it must not be used once that state is gone.
    m_pSweetnersData = car != nullptr ? &car->mEngineInfo : nullptr;
}

void CARSFX_SparkChatter::SetupLoadData()
{
    // The car is bound by now; its engine audio is the one it drives with.
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    if (car != nullptr) m_pSweetnersData = &car->mEngineInfo;
    // The count is tested before the first entry is read, so an empty bank list is never indexed.
    const bool bank = m_pSweetnersData != nullptr && m_pSweetnersData->Num_SweetBank() > 0 &&
                      !m_pSweetnersData->SweetBank(0).IsEmpty();
    if (!bank) {
        InitSFX();  // nothing to wait for
        return;
    }
    LoadAsset(m_pSweetnersData->SweetBank(0), zyl::Audio::AssetManagement::eAssetDataPath_Engine, kSparkBank,
              kSparkAssetType);
}

void CARSFX_SparkChatter::InitSFX()
{
    SndBase::InitSFX();
    // Running InitSFX again replaces the old effect instead of leaking it.
    delete m_pSparkChatterControl;
    // Without engine data the effect is made for class 0.
    const int carClass = m_pSweetnersData != nullptr ? m_pSweetnersData->TrannyCarClass() : 0;
    // The object's id is unique among the live sound objects.
    m_pSparkChatterControl = new Trel::CAR_Sputter(carClass, objectID, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    m_bIsEnabled = m_pSparkChatterControl != nullptr;
}

void CARSFX_SparkChatter::Destroy()
{
    delete m_pSparkChatterControl;
    m_pSparkChatterControl = nullptr;
    // After this the shifting input reads as 0 until a controller is attached again.
    m_pShiftingCTL = nullptr;
    m_bIsEnabled = false;
}

void CARSFX_SparkChatter::UpdateParams(float)
{
    if (!m_bIsEnabled || m_pSparkChatterControl == nullptr || m_pStateBase == nullptr || m_pZubCar == nullptr) return;
    const Zub_CarState* car = m_pStateBase->m_pCar;
    if (car == nullptr || car->mContext != Sound::CONTEXT_PLAYER) return;
    // The cast below is valid only for a tuner state, and PlayBackFire is read through it.
    if (!m_pStateBase->GetStateInfo()->DerivesFrom(&ZubTunerCar::s_StateInfo)) return;
    auto* tuner = static_cast<ZubTunerCar*>(m_pStateBase);
    const Gear gear = m_pZubCar->CurGear;
    // A backfire asked for in another gear is not cleared here, so it can still sound once the car
    // is in neutral or first.
    if (!tuner->PlayBackFire || (gear != NEUTRAL && gear != FIRST_GEAR)) return;
    Trel::CAR_Sputter& fx = *m_pSparkChatterControl;
    // The trigger is a one-frame pulse.
    if (fx.mData.force_Trigger == 1) {
        // A trigger still raised is lowered first and the request left pending, so the next call
        // can send a new rising edge.
        fx.SetForce_Trigger(0);
    } else {
        // The request is used up as the trigger goes out, so one request gives one crackle.
        tuner->PlayBackFire = false;
        fx.SetForce_Trigger(1);
    }
    CommitSputter(fx);
}

void CARSFX_SparkChatter::ProcessUpdate()
{
    if (!m_bIsEnabled || m_pSparkChatterControl == nullptr || m_pZubCar == nullptr) return;
    const ZubCar& engine = *m_pZubCar;
    // On the throttle the torque is pinned at 1024. Otherwise PhysTRQ is taken as a percentage of
    // it: 30 gives 307.
    const int torque = engine.bIsAccelerating ? kSputterFullTorque : static_cast<int>(0.01f * kSputterFullTorque * engine.PhysTRQ);
    const int sparkVolume = m_pSweetnersData != nullptr ? m_pSweetnersData->SparkVolume() : 0;
    Trel::CAR_Sputter& fx = *m_pSparkChatterControl;
    // The product is formed first and then divided by 32768: an output of 16384 with a spark
    // volume of 20000 gives 10000. Missing engine data makes the volume 0.
    fx.SetVOL(GetDMixOutput(1, Morvex::DMixIO::DMX_VOL) * sparkVolume >> 15);
    fx.SetCOMMON_PARAMETERS_AZIMUTH(GetDMixOutput(0, Morvex::DMixIO::DMX_AZIM));
    fx.SetCOMMON_PARAMETERS_PITCH_OFFSET(0);
    fx.SetCOMMON_PARAMETERS_ROTATION(0);
    // Ends any pulse raised by UpdateParams, which has already committed it.
    fx.SetForce_Trigger(0);
    fx.SetRPM(static_cast<int>(engine.PhysRPM));
    fx.SetTORQUE(torque);
    fx.SetAccel_true(engine.bIsAccelerating ? 1 : 0);
    fx.SetShifting_true(m_pShiftingCTL != nullptr && m_pShiftingCTL->IsActive() ? 1 : 0);
    CommitSputter(fx);
}
