// Traffic whooshes: when a pass is heard, which splice and how it follows the mixer.
#include "sound/carsfx/CARSFX_TrafficWoosh.h"

#include <cmath>

#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "sound/ZylSpliceManager.h"
#include "sound/carsfx/CheapCarSfx.h"
#include "sound/carsfx/WooshBlocks.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Plays a one-shot splice when a car passes close to a player's car at enough relative speed.
// UpdateParams makes the tests and starts the splice, then ProcessUpdate feeds it mixer levels and
// frees it when it is over. m_DriveByWoosh allows one splice at a time. The virtual
// GetPlayerCarInRadius and GetWooshType let a derived class change where the pass is measured and
// which type is heard.
SndBase::TypeInfo CARSFX_TrafficWoosh::s_TypeInfo = {SndTypeId(eMM_TRAFFIC, 1), "CARSFX_TrafficWoosh",
                                                     &SndBase::s_TypeInfo, CARSFX_TrafficWoosh::CreateObject};

namespace {

using Morvex::DMixIO;
using zyl::Audio::Splicer::SpliceUpdateParams;

constexpr int kWooshAzimuthOutput = 0;
constexpr int kWooshVolumeOutput = 3;
constexpr int kWooshPitchOutput = 5;
constexpr int kWooshStartedInput = 3;
constexpr int kWooshOn = 32767;
constexpr float kTopWooshFraction = 0.99f;

}  // namespace

// A derived part is already gone here, so the call reaches this class's Destroy and not an
// override; a derived class must release its own things in its own destructor.
CARSFX_TrafficWoosh::~CARSFX_TrafficWoosh() { Destroy(); }

// A relative speed of 30 gives f = 0.4 and an intensity of 50.8. The cap of 0.99 on f keeps the
// result below 127.
float CARSFX_TrafficWoosh::GetWooshIntensity(float relativeSpeed)
{
    float f = (relativeSpeed - kLeastWooshSpeed) / kWooshSpeedSpan;
    f = f < 0.0f ? 0.0f : (f > kTopWooshFraction ? kTopWooshFraction : f);
    const float i = 127.0f * f;
    return i < 0.0f ? 0.0f : (i > 127.0f ? 127.0f : i);
}

// The 0 returned without a car or player fails the least-speed test, which prevents a start in
// UpdateParams and ends a playing splice in ProcessUpdate.
float CARSFX_TrafficWoosh::GetRelativeSpeed() const
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    if (car == nullptr) return 0.0f;
    const Zub_CarState* player = GetClosestPlayerCar(reinterpret_cast<const bVector3*>(&car->mMatrix.v3));
    if (player == nullptr) return 0.0f;
    const float dx = car->mVel0.x - player->mVel0.x, dy = car->mVel0.y - player->mVel0.y;
    return std::sqrt(dx * dx + dy * dy);
}

ZubTunerCar* CARSFX_TrafficWoosh::GetPlayerCarInRadius()
{
    Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    return car != nullptr ? ::GetPlayerCarInRadius(*cheapsfx::CarPosition(*car), kWooshRadius) : nullptr;
}

eDRIVE_BY_TYPE CARSFX_TrafficWoosh::GetWooshType()
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    return car != nullptr ? cheapsfx::DriveByType(*car) : DRIVE_BY_UNKNOWN;
}

void CARSFX_TrafficWoosh::UpdateParams(float)
{
    const Zub_CarState* car = cheapsfx::AttachedCar(*this);
    if (car == nullptr || m_DriveByWoosh != nullptr || !car->mSimUpdating) return;
    if (GetPlayerCarInRadius() == nullptr) return;
    const float r = GetRelativeSpeed();
    const float time = cheapsfx::StateTime(*this);
    // tSinceLastWoosh is the state time of the last start. Its initial -10 lets a new object
    // whoosh at time 0, without waiting out the rest.
    if (!(r > kLeastWooshSpeed) || tSinceLastWoosh + kWooshRest > time) return;
    const float intensity = GetWooshIntensity(r);
    const int index = GetWooshSpliceIndex(GetWooshType(), intensity, s_WooshVariation);
    zyl::Audio::Splicer::ZylSpliceManager* splicer = g_pZubSound != nullptr ? g_pZubSound->mpSpliceManager : nullptr;
    m_DriveByWoosh = splicer != nullptr ? splicer->StartSplicePlayback(kWooshBank, index) : nullptr;
    // Set even when no splice was obtained, so a failed start also waits out the rest before the
    // next try.
    tSinceLastWoosh = time;
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(kWooshStartedInput, kWooshOn);
}

void CARSFX_TrafficWoosh::ProcessUpdate()
{
    // Makes the started input a pulse: raised by UpdateParams, it lasts only until the next call
    // here.
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(kWooshStartedInput, 0);
    if (m_DriveByWoosh == nullptr) return;
    // Volume and pitch both come through the level preset.
    m_DriveByWoosh->Update(SpliceUpdateParams(GetDMixOutput(kWooshVolumeOutput, DMixIO::DMX_VOL),
                                              GetDMixOutput(kWooshPitchOutput, DMixIO::DMX_VOL),
                                              GetDMixOutput(kWooshAzimuthOutput, DMixIO::DMX_AZIM), 0,
                                              SndBase::m_fDeltaTime));
    // Slowing to the least speed cuts the splice off before its end, as does a pause.
    if (!(GetRelativeSpeed() > kLeastWooshSpeed) || !m_DriveByWoosh->IsPlaying() ||
        zyl::Audio::SoundPause::Instance().IsPaused())
        Destroy();
}

void CARSFX_TrafficWoosh::Destroy()
{
    delete m_DriveByWoosh;
    m_DriveByWoosh = nullptr;
}
