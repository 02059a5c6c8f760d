// Traffic and truck horns: when to honk, the honk's fade and its mixer levels.
#include "sound/carsfx/CARSFX_TrafficHorn.h"

#include <cmath>

#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "sound/carsfx/CheapCarSfx.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"

// Decides when a car sounds its horn at a local player, plays that horn and ties it to the mixer.
// UpdateParams starts a honk through TREL_BeginHonk, lets it run for a drawn length, fades it and
// frees it through TREL_EndHonk; ProcessUpdate pushes the mixer levels and the fade into the sound
// while it exists. A non-null m_HornSound is what marks a horn as sounding, the fade included. The
// horns share g_LastTrafficHonkTime, so one car's honk makes the others less likely to join in.
SndBase::TypeInfo CARSFX_TrafficHorn::s_TypeInfo = {SndTypeId(eMM_TRAFFIC, 2), "CARSFX_TrafficHorn",
                                                    &SndBase::s_TypeInfo, CARSFX_TrafficHorn::CreateObject};
SndBase::TypeInfo CARSFX_TruckHorn::s_TypeInfo = {SndTypeId(eMM_TRUCK, 17), "CARSFX_TruckHorn",
                                                  &CARSFX_TrafficHorn::s_TypeInfo, CARSFX_TruckHorn::CreateObject};

namespace {

using Morvex::DMixIO;

constexpr int kHornAzimuthOutput = 0;
constexpr int kHornDryOutput = 2;
constexpr int kHornPitchOutput = 5;
constexpr int kHornSoundingInput = 2;
constexpr int kHornRelativeSpeedInput = 4;
constexpr float kTopRelativeMph = 50.0f;
constexpr int kHornFull = 32767;
// Honk at a player this close whatever the angle, never beyond the far limit,
// and from behind only inside the near one.
constexpr float kHornAnyAngle = 3.0f;
constexpr float kHornFarthest = 20.0f;
constexpr float kHornBehind = 10.0f;
// sin 130°: the player within about 40° of straight ahead (or behind).
constexpr float kHornCone = 0.76604444f;

// Marks the line complete as well as level, so bComplete alone cannot tell a held line from a
// finished fade; UpdateParams therefore tests IsEndingHonk with it.
void HoldLine(cInterpLine& line, float value)
{
    line.Start = line.Finish = line.CurValue = value;
    line.ElapsedTime = 0.0f;
    line.bComplete = true;
}

// The flat unit vector of (x, y); zero for a zero vector.
bVector2 FlatUnit(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    return length > 0.0f ? bVector2(x / length, y / length) : bVector2(0.0f, 0.0f);
}

const Zub_CarState* LocalPlayerCar(int player)
{
    if (player < 0 || player >= SndCamera::kMaxPlayers) return nullptr;
    const ZubTunerCar* state = SndCamera::m_PLayerCars[player];
    return state != nullptr ? state->m_pCar : nullptr;
}

}  // namespace

CARSFX_TrafficHorn::CARSFX_TrafficHorn()
{
    HoldLine(HonkFadeOut, 1.0f);
    g_LastTrafficHonkTime = 0.0f;
}

CARSFX_TrafficHorn::~CARSFX_TrafficHorn()
{
    delete m_HornSound;
    m_HornSound = nullptr;
}

void CARSFX_TrafficHorn::AttachController(SFXCTL* controller)
{
    if (SFXCTL::ClassNumber(controller) == 0) m_p3DCarPosCtl = ControllerAs<SFXCTL_3DObjPos>(controller);
}

// Distance is taken in three dimensions but the angle on the flat, where p is the cosine between
// the car's forward row and the direction to the player. A player 15 away and 30° off the nose
// gives p = 0.87 and counts; at 50° it is 0.64 and does not. One 15 straight behind fails too,
// since p = -1 needs a distance under 10.
bool CARSFX_TrafficHorn::IsPlayerCarInRange(int player) const
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    const Zub_CarState* other = LocalPlayerCar(player);
    if (car == nullptr || other == nullptr) return false;
    const bVector4& a = car->mMatrix.v3;
    const bVector4& b = other->mMatrix.v3;
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d > kHornFarthest) return false;
    if (d < kHornAnyAngle) return true;
    const bVector2 toPlayer = FlatUnit(dx, dy);
    const bVector2 forward = FlatUnit(car->mMatrix.v0.x, car->mMatrix.v0.y);
    const float p = toPlayer.x * forward.x + toPlayer.y * forward.y;
    return p > kHornCone || (p < -kHornCone && d < kHornBehind);
}

void CARSFX_TrafficHorn::UpdateParams(float dt)
{
    const Zub_CarState* car = cheapsfx::AttachedCar(*this);
    if (car == nullptr) return;
    HonkFadeOut.Update(dt);
    const float time = cheapsfx::StateTime(*this);
    if (m_HornSound == nullptr) {
        // Both fields hold the state time of the last event, not an elapsed time. The test is made
        // once before the loop, so a refusal for one player does not keep the next from being
        // tried in the same update.
        const bool rested = tSinceLastHorn + kHonkRest < time && tSinceLastAttemptedToHonk + kHonkRest < time;
        for (int i = 0; car->mSimUpdating && rested && ShouldHonk && i < SndCamera::NumPlayers; ++i) {
            const Zub_CarState* player = LocalPlayerCar(i);
            if (player == nullptr || !(player->mFWSpeed > kLeastPlayerSpeed) || !IsPlayerCarInRange(i)) continue;
            // When the last honk began more than 5 seconds ago, the honk goes ahead whatever the
            // draw; otherwise the draw must fall below 0.3.
            if (cheapsfx::Random(1.0f) < kHonkChance || g_LastTrafficHonkTime + kOtherHornRest < time) {
                // TREL_BeginHonk sets neither the flag nor the length, so both are set here. With
                // SND_PlayingHonk left false, the next update would already start the fade.
                SND_PlayingHonk = true;
                HornDuration = kShortestHonk + cheapsfx::Random(kHonkSpread);
                TREL_BeginHonk(cheapsfx::HornSoundId(*car));
                break;
            }
            tSinceLastAttemptedToHonk = time;
        }
    } else if ((tHornBegin + HornDuration <= time || !SND_PlayingHonk) && !IsEndingHonk) {
        IsEndingHonk = true;
        HonkFadeOut.Initialize(1.0f, 0.0f, kFadeOutMs, LINEAR);
    }
    if (IsEndingHonk && HonkFadeOut.bComplete) TREL_EndHonk();
}

void CARSFX_TrafficHorn::TREL_BeginHonk(int id)
{
    delete m_HornSound;
    m_HornSound = new Trel::ENV_STATIC(id, 0, 0, 0, 0, 25000, 0, 32767, 0);
    g_LastTrafficHonkTime = tHornBegin = cheapsfx::StateTime(*this);
    HoldLine(HonkFadeOut, 1.0f);
    IsEndingHonk = false;
}

// Detach and Destroy come here too, with or without a horn sounding; either way the rest period
// starts again from now.
void CARSFX_TrafficHorn::TREL_EndHonk()
{
    delete m_HornSound;
    m_HornSound = nullptr;
    SND_PlayingHonk = false;
    tSinceLastHorn = cheapsfx::StateTime(*this);
    IsEndingHonk = false;
}

void CARSFX_TrafficHorn::TREL_UpdateHOnk()
{
    Trel::ENV_STATIC* horn = m_HornSound;
    if (horn == nullptr) return;
    horn->SetPITCH(GetDMixOutput(kHornPitchOutput, DMixIO::DMX_PITCH));
    horn->SetVOLUME(kHornFull);
    // The fade scales the dry level while the volume stays full: an output of 20000 at a fade of
    // 0.5 is sent as 10000.
    horn->SetFX_Dry(static_cast<int>(static_cast<float>(GetDMixOutput(kHornDryOutput, DMixIO::DMX_VOL)) *
                                     HonkFadeOut.CurValue));
    horn->SetAZIMUTH(GetDMixOutput(kHornAzimuthOutput, DMixIO::DMX_AZIM));
    cheapsfx::Commit(*horn);
}

void CARSFX_TrafficHorn::ProcessUpdate() { TREL_UpdateHOnk(); }

void CARSFX_TrafficHorn::UpdateMixerOutputs()
{
    if (m_pDMixIO == nullptr) return;
    // Written before the car is checked, so the input returns to 0 after the horn ends even when
    // the state has no car.
    m_pDMixIO->SetDMixInput(kHornSoundingInput, m_HornSound != nullptr ? kHornFull : 0);
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    if (car == nullptr) return;
    // Against the camera the car is heard from.
    int camera = 0;
    GetClosestPlayerCar(reinterpret_cast<const bVector3*>(&car->mMatrix.v3), true, camera);
    const bVector3& c = SndCamera::m_v3WorldCamVel[camera];
    const bVector3 d(car->mVel0.x - c.x, car->mVel0.y - c.y, car->mVel0.z - c.z);
    float mph = cheapsfx::Mph(d);
    mph = mph < 0.0f ? 0.0f : (mph > kTopRelativeMph ? kTopRelativeMph : mph);
    // The clamp keeps this input within 0 to 32767: a difference of 25 mph gives 16383.
    m_pDMixIO->SetDMixInput(kHornRelativeSpeedInput, static_cast<int>(static_cast<float>(kHornFull) * mph / kTopRelativeMph));
}
