// The siren of a cop car or of a player's car that carries one.
#include "sound/carsfx/CARSFX_Siren.h"

#include "main/Startup.h"
#include "main/TimeManager.h"
#include "sound/CollisionEvent.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Feeds one car's siren sound each frame. UpdateParams enables the object while the car state asks
// for a siren. ProcessUpdate acts on that flag: it makes or deletes the sound instance, fills it
// from the mixer outputs, distance and speed, and takes the pattern from UpdateSirenState. The
// base type has no factory, so objects are made as the cop or the player variant, which add only
// their own type information.
SndBase::TypeInfo CARSFX_Siren::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 14), "CARSFX_Siren", &SndBase::s_TypeInfo,
                                              nullptr};
SndBase::TypeInfo CARSFX_CopSiren::s_TypeInfo = {SndTypeId(eMM_COPCAR, 14), "CARSFX_CopSiren",
                                                 &CARSFX_Siren::s_TypeInfo, CARSFX_CopSiren::CreateObject};
SndBase::TypeInfo CARSFX_PlayerSiren::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 14), "CARSFX_PlayerSiren",
                                                    &CARSFX_Siren::s_TypeInfo, CARSFX_PlayerSiren::CreateObject};

namespace {

constexpr int kSirenOn = 32767;
constexpr int kSirenInput = 5;
// Beyond this distance from the nearest camera (metres) the siren is as far as it gets.
constexpr float kSirenFarDistance = 48.0f;
constexpr int kSirenDistanceFull = 1024;
// The first pattern change waits 6 to 8 s; every later one 0 to 3 s.
constexpr float kFirstHold = 6.0f, kFirstHoldRange = 2.0f, kHoldRange = 3.0f;

// Without a sound system the draw is 0, so the first hold is exactly 6 s and the later ones 0 s.
float SirenRandom(float x) { return g_pZubSound != nullptr ? g_pZubSound->Random(x) : 0.0f; }

SirenState RequestedSirenState(const CSTATE_Base* state)
{
    return state != nullptr && state->m_pCar != nullptr ? state->m_pCar->mSirenState : SIREN_OFF;
}

// Scales the distance to 0..1024 and clamps it: 12 m gives 1024 * 12 / 48 = 256, and 48 m or more
// gives 1024.
int SirenDistanceValue(const Zub_CarState& car)
{
    const bVector3 position(car.mMatrix.v3.x, car.mMatrix.v3.y, car.mMatrix.v3.z);
    const int d = static_cast<int>(kSirenDistanceFull * Sound::DistanceToView(&position) / kSirenFarDistance);
    return d < 0 ? 0 : (d > kSirenDistanceFull ? kSirenDistanceFull : d);
}

}  // namespace

void CARSFX_Siren::InitSFX()
{
    if (!IsSoundEnabled) return;
    SndBase::InitSFX();
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    bIgnoreHealth = car != nullptr && car->mHealth < 0.01f;
    m_SirenState = SIREN_OFF;
    m_PrevSirenState = SIREN_OFF;
    // Only UpdateSirenState runs this down, so the hold stands still while the siren is disabled.
    tSirenState = kFirstHold + SirenRandom(kFirstHoldRange);
}

void CARSFX_Siren::Destroy()
{
    delete mSiren;
    mSiren = nullptr;
}

void CARSFX_Siren::UpdateParams(float)
{
    if (m_pStateBase == nullptr || m_pStateBase->m_pCar == nullptr) return;
    m_bIsEnabled = RequestedSirenState(m_pStateBase) != SIREN_OFF;
}

// Keeps the held pattern until the timer drops below zero, then takes the requested one and draws
// a new hold. With 1 s left, a wail whose car now asks for a yelp goes on wailing for that second.
// A requested scream skips the wait and redraws the hold every frame.
SirenState CARSFX_Siren::UpdateSirenState(float dt)
{
    tSirenState -= dt;
    const SirenState requested = RequestedSirenState(m_pStateBase);
    if (tSirenState < 0.0f || requested == SIREN_SCREAM) {
        tSirenState = SirenRandom(kHoldRange);
        return requested;
    }
    return m_SirenState;
}

void CARSFX_Siren::ProcessUpdate()
{
    if (!m_bIsEnabled) {
        if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(kSirenInput, 0);
        // Destroy clears the pointer, so repeating this on every disabled frame is harmless, and
        // the next enabled frame makes a new instance.
        Destroy();
        return;
    }
    if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(kSirenInput, kSirenOn);
    if (mSiren == nullptr) mSiren = new Trel::SIREN(0, 0, 0, 0, 0, 25000, 0, 32767, 0, 0, 0);
    if (mSiren == nullptr) return;
    using Morvex::DMixIO;
    mSiren->SetVOL(GetDMixOutput(1, DMixIO::DMX_VOL));
    mSiren->SetVelocity_Delta(GetDMixOutput(2, DMixIO::DMX_VOL));
    mSiren->SetPAN(GetDMixOutput(0, DMixIO::DMX_AZIM));
    mSiren->SetPITCH_OFFS(GetDMixOutput(3, DMixIO::DMX_PITCH));
    mSiren->SetWet_FX(GetDMixOutput(4, DMixIO::DMX_VOL));
    if (const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr) {
        mSiren->SetDISTANCE(SirenDistanceValue(*car));
        mSiren->SetCopSpeed(static_cast<int>(bLength(&car->mVel0) * kMphPerMetrePerSecond));
    }

    // Saved before the update overwrites it; the SIREN_DIE case compares the two to find its first
    // frame.
    m_PrevSirenState = m_SirenState;
    m_SirenState = UpdateSirenState(m_pStateBase != nullptr ? m_pStateBase->t_DeltaTime : 0.0f);
    int type = SIREN_YELP;
    switch (m_SirenState) {
    case SIREN_WAIL:
    case SIREN_YELP:
    case SIREN_SCREAM:
        type = m_SirenState;
        mT_death = TimeManager::WorldTimer;
        break;
    case SIREN_DIE:
        type = SIREN_DIE;
        // Stamped on the first dying frame only, so mT_death keeps the moment the siren began to
        // die. The sounding patterns restamp it every frame.
        if (m_PrevSirenState != SIREN_DIE) mT_death = TimeManager::WorldTimer;
        break;
    // The type stays at its yelp default, and the cleared flag lasts only until the next
    // UpdateParams reads the car's request again.
    case SIREN_OFF: m_bIsEnabled = false; break;
    }
    mSiren->SetTYPE(type);
    if (mSiren->mpClass != nullptr) mSiren->mpClass->SetMemberData(&mSiren->mData);
}
