// The siren's closing-speed controller.
#include "sound/sfxctl/SFXCTL_Siren.h"

#include "attrib/gen/AttribGen.h"
#include "sound/STATE_Base.h"
#include "sound/ZubCarStates.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"

namespace zyl { namespace Audio {

// Turns the relative speed of the siren's car and the first player's car into mixer input 0.
// InitSFX starts the smoothing line at zero, and UpdateParams feeds it the new speed and scales
// the result to the mixer's range. The base descriptor has no create function; the cop and player
// variants supply theirs.
SndBase::TypeInfo SFXCTL_Siren::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 23), "SFXCTL_Siren", &SFXCTL::s_TypeInfo,
                                              nullptr};
SndBase::TypeInfo SFXCTL_CopSiren::s_TypeInfo = {SndTypeId(eMM_COPCAR, 23), "SFXCTL_CopSiren",
                                                 &SFXCTL_Siren::s_TypeInfo, SFXCTL_CopSiren::CreateObject};
SndBase::TypeInfo SFXCTL_PlayerSiren::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 23), "SFXCTL_PlayerSiren",
                                                    &SFXCTL_Siren::s_TypeInfo, SFXCTL_PlayerSiren::CreateObject};

namespace {

constexpr int kSirenInputFull = 32767;

const Attrib::Gen::camera SirenTuning() { return Attrib::Gen::camera(Attrib::StringHash32("audio"), 0); }

const Zub_CarState* SirenListenerCar()
{
    const ZubTunerCar* state = g_pZubSound != nullptr ? g_pZubSound->GetPlayerTunerCar(0) : nullptr;
    return state != nullptr ? state->m_pCar : nullptr;
}

}  // namespace

void SFXCTL_Siren::InitSFX()
{
    mRelativeSpeedInterpolated.Initialize(0.0f, 0.0f, static_cast<float>(SirenTuning().SirenSpeedSmoothing()), LINEAR);
}

void SFXCTL_Siren::UpdateParams(float dt)
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    if (car == nullptr) return;
    bVector3 relative = car->mVel0;
    // Without a listener car, the siren car's own velocity stands in for the difference.
    if (const Zub_CarState* player = SirenListenerCar()) bSub(&relative, &car->mVel0, &player->mVel0);
    // The length drops the direction, so cars parting at 30 m/s read the same as cars closing at
    // 30.
    const float mph = bLength(&relative) * kMphPerMetrePerSecond;
    const Attrib::Gen::camera tuning = SirenTuning();
    cInterpLine& line = mRelativeSpeedInterpolated;
    // The line keeps chasing the speed, one smoothing span at a time.
    if (line.bComplete)
        line.Initialize(line.CurValue, mph, static_cast<float>(tuning.SirenSpeedSmoothing()), LINEAR);
    line.Update(dt, mph);
    const float full = tuning.SirenFullScaleSpeed();
    // Guards the division below: a full-scale speed of zero silences the input.
    if (full <= 0.0f) {
        SetInput(0, 0);
        return;
    }
    const float v = line.CurValue < 0.0f ? 0.0f : (line.CurValue > full ? full : line.CurValue);
    // With a full scale of 100 mph, a smoothed 40 gives 13106 of 32767.
    SetInput(0, static_cast<int>(kSirenInputFull * v / full));
}

}}  // namespace zyl::Audio
