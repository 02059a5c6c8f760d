// Truck hisses: gear changes and stops under braking.
#include "sound/carsfx/SFXObj_TruckFX.h"

#include "main/Startup.h"
#include "sound/carsfx/CheapCarSfx.h"
#include "sound/gen/ControlInterfaces.h"

SndBase::TypeInfo SFXObj_TruckFX::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 16), "SFXObj_TruckFX", &SndBase::s_TypeInfo,
                                                SFXObj_TruckFX::CreateObject};

namespace {

using Morvex::DMixIO;

constexpr int kHissAzimuthOutput = 0;
constexpr int kHissVolumeOutput = 1;
constexpr int kHissPitchOutput = 2;
constexpr int kHissPitchCentre = 4096;
// The effect ids: two stop hisses, then four gear-change hisses.
constexpr int kStopHisses = 2;
constexpr int kFirstShiftHiss = 2;
constexpr int kShiftHisses = 4;
// Held by this object alone, or by it and a finished player.
constexpr int kTakenRefCount = 3;
// A fresh hiss needs a count of 3 to be kept, but a running one is dropped only at 1 or less, so a
// count of 2 lets it play on.
constexpr int kFinishedRefCount = 1;
constexpr float kBrakeOn = 0.5f;

}  // namespace

SFXObj_TruckFX::~SFXObj_TruckFX() { Destroy(); }

void SFXObj_TruckFX::InitSFX()
{
    if (IsSoundEnabled) SndBase::InitSFX();
}

bool SFXObj_TruckFX::StartHiss(int id)
{
    m_pTruckFX = new Trel::FX_TRUCK_FX(id, 0, 0, GetDMixOutput(kHissAzimuthOutput, DMixIO::DMX_AZIM), 25000, 0, 32767, 0);
    // The wrapper's operator new can return null, and GetRefCount gives 0 when there is no
    // instance. Both cases end in Destroy, which leaves m_pTruckFX null.
    if (m_pTruckFX != nullptr && m_pTruckFX->GetRefCount() >= kTakenRefCount) return true;
    Destroy();
    return false;
}

void SFXObj_TruckFX::UpdateParams(float)
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    // One hiss at a time: while one is held, m_fSpeed and m_bStopped keep their values too.
    if (car == nullptr || m_pTruckFX != nullptr) return;
    const float speed = cheapsfx::Mph(car->mVel0);
    if (car->mDriveline.mGearShiftFlag != 0) {
        if (!StartHiss(kFirstShiftHiss + cheapsfx::Random(kShiftHisses))) return;
    } else if (car->mBrake > kBrakeOn || car->mEBrake > 0.0f) {
        // A stop is the step from kStoppedMph or more to below it, such as 1.4 to 0.6. If the
        // start fails, the early return leaves m_fSpeed at 1.4, so the next update can try again.
        if (speed < kStoppedMph && m_fSpeed >= kStoppedMph && !m_bStopped) {
            if (!StartHiss(cheapsfx::Random(kStopHisses))) return;
            m_bStopped = true;
        }
    }
    // Any speed above the last stored one arms the next stop hiss.
    if (m_bStopped && speed > m_fSpeed) m_bStopped = false;
    m_fSpeed = speed;
}

void SFXObj_TruckFX::ProcessUpdate()
{
    Trel::FX_TRUCK_FX* fx = m_pTruckFX;
    if (fx == nullptr) return;
    if (fx->GetRefCount() <= kFinishedRefCount) {
        Destroy();
        return;
    }
    fx->SetVolume(GetDMixOutput(kHissVolumeOutput, DMixIO::DMX_VOL));
    fx->SetAzimuth(GetDMixOutput(kHissAzimuthOutput, DMixIO::DMX_AZIM));
    // The mixer output is centred on 4096 while the effect takes an offset from that centre: 5120
    // gives 1024.
    fx->SetPitch_OFFSET(GetDMixOutput(kHissPitchOutput, DMixIO::DMX_PITCH) - kHissPitchCentre);
    cheapsfx::Commit(*fx);
}

void SFXObj_TruckFX::Destroy()
{
    // The null pointer lets Detach and the destructor both come here, and lets UpdateParams start
    // another hiss.
    delete m_pTruckFX;
    m_pTruckFX = nullptr;
}
