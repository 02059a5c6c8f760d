// The jitter and world-takeover controllers.
#include "sound/sfxctl/SFXCTL_Jitter.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/ISimable.h"
#include "sound/STATE_Base.h"
#include "sound/Zub_CarState.h"
#include "world/CustomWorld.h"

namespace zyl { namespace Audio {

// Puts bounded random walks on mixer inputs and decides whether the player counts as taking over
// the world. The jitter controller copies its walk settings from tuning data in InitSFX;
// UpdateParams then steps each configured walk and writes it to the input of the same index. The
// takeover controller writes no input: its UpdateParams combines the race type, the car's lead and
// the painting state into mbIsImposing, which outlasts the condition by a tuned delay.
SndBase::TypeInfo SFXCTL_Jitter::s_TypeInfo = {SndTypeId(eMM_MAIN, 4), "SFXCTL_Jitter", &SFXCTL::s_TypeInfo,
                                               SFXCTL_Jitter::CreateObject};
SndBase::TypeInfo SFXCTL_Colortake::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 24), "SFXCTL_Colortake",
                                                  &SFXCTL::s_TypeInfo, SFXCTL_Colortake::CreateObject};

SFXCTL_Jitter::SFXCTL_Jitter()
{
    for (Jitterer& j : mJitterer) j.Reset(0.0f, 1.0f, 0.1f);
}

void SFXCTL_Jitter::AttachController(SFXCTL*) { bAssertFail("false", "SFXCTL_Jitter", 73); }

void SFXCTL_Jitter::InitSFX()
{
    const Attrib::Gen::audiosystem attrib(
        Attrib::FindCollection(Attrib::Gen::audiosystem::ClassKey(), Attrib::StringHash32("jitterer")), 0);
    // Leaving here keeps mNumJitterers as it was, 0 after construction, so UpdateParams then
    // writes no input.
    if (!attrib.IsValid()) {
        bAssertFail("attrib.IsValid()", "SFXCTL_Jitter", 42);
        return;
    }
    const unsigned int n = attrib.Num_JitterParams();
    // The cap keeps the index inside mJitterer: 4 records give 4 walks, while 12 give 10 and the
    // last two are ignored.
    mNumJitterers = n < MAX_NUM_JITTERERS ? static_cast<int>(n) : MAX_NUM_JITTERERS;
    for (int i = 0; i < mNumJitterers; ++i) {
        const JittererParams& p = attrib.JitterParams(static_cast<unsigned int>(i));
        mJitterer[i].Reset(p.MidPoint, p.Range, p.MaxDelta);
        // Reset does not take the multiplier, so it is copied separately, and afterwards so that
        // Reset cannot overwrite it.
        mJitterer[i].mMultiplier = p.Multiplier;
    }
}

void SFXCTL_Jitter::UpdateJitterer(int index, float)
{
    // The bound is the array's size, not mNumJitterers, so a direct caller may also step a walk
    // that has no tuning.
    if (index < 0 || index >= MAX_NUM_JITTERERS) {
        bAssertFail("index < MAX_NUM_JITTERERS", "SFXCTL_Jitter", 105);
        return;
    }
    mJitterer[index].Update();  // once a frame, whatever the frame's length
}

void SFXCTL_Jitter::UpdateParams(float dt)
{
    for (int i = 0; i < mNumJitterers; ++i) {
        UpdateJitterer(i, dt);
        const float v = mJitterer[i].GetValue();
        // Only the written value is clamped: -50 goes out as 0 and 40000 as 32767.
        SetInput(i, static_cast<int>(v < 0.0f ? 0.0f : (v > 32767.0f ? 32767.0f : v)));
    }
}

void SFXCTL_Colortake::InitSFX()
{
    SFXCTL::InitSFX();
    Reset();
}

void SFXCTL_Colortake::Reset()
{
    mbIsImposing = false;
    mbPrevIsImposing = false;
    mfTimeForKeepOn = 0.0f;
}

bool SFXCTL_Colortake::IsCTKAllowed() const
{
    if (!GRaceStatus::Exists()) return false;
    const GRaceParameters* race = GRaceStatus::Get().GetRaceParameters();
    // A race status without parameters counts as allowed.
    if (race == nullptr) return true;
    const GRace::Type type = race->GetRaceType();
    return type != GRace::kRaceType_Drag && type != GRace::kRaceType_DriftChallenge;
}

bool SFXCTL_Colortake::IsRacing() const
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    ISimable* simable = car != nullptr ? ISimable::FindInstance(car->mHandle) : nullptr;
    if (simable == nullptr || !simable->IsPlayer()) return false;
    const GRacerInfo* info = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfo(simable) : nullptr;
    // A racer without an info record counts as still racing. Otherwise the lowest bit of the
    // finish reason decides: 0 or 2 is still racing, 1 or 3 is not.
    return info == nullptr || (info->GetFinishReason() & 1) == 0;
}

bool SFXCTL_Colortake::IsLeading() const
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    return car != nullptr && car->mSmoothedRanking == 1 && IsRacing();
}

void SFXCTL_Colortake::UpdateParams(float dt)
{
    if (!IsCTKAllowed()) {
        mbIsImposing = false;
        return;
    }
    const bool car = m_pStateBase != nullptr && m_pStateBase->m_pCar != nullptr;
    const bool imposing = car && IsLeading() && CustomWorld::Instance()->mIsPainting;
    if (imposing) {
        mbIsImposing = true;
    } else {
        // The delay is loaded just on the frame the condition ends, and that frame already
        // subtracts its dt. With a delay of 1.0 and a dt of 0.25 the flag drops on the fourth
        // frame; without a tuning record it drops at once.
        if (mbPrevIsImposing) {
            const Attrib::Gen::audio_colortake tuning(
                Attrib::FindCollection(Attrib::Gen::audio_colortake::ClassKey(), Attrib::StringHash32("default")), 0);
            mfTimeForKeepOn = tuning.IsValid() ? tuning.ImposeOffDelay() : 0.0f;
        }
        mfTimeForKeepOn -= dt;
        if (mfTimeForKeepOn <= 0.0f) mbIsImposing = false;
    }
    // This stores the raw condition, not the held flag. Storing mbIsImposing would reload the
    // delay on each held frame, and a delay longer than a frame would not run out.
    mbPrevIsImposing = imposing;
}

}}  // namespace zyl::Audio
