// The pursued racer: construction, skill and catch-up, racing and pursuit
// state, hiding and the police-car count of the current heat.
#include "ai/AIPerpVehicle.h"

#include <algorithm>

#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "ai/AITuningCurves.h"
#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "core/tune/PidError.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"

// Gives a racing car its heat, skill and race state on top of the PID driver. The constructor
// creates the escalation record before it calls SetPursuitLevel, which looks up its threat and
// support records there; the destructor frees it. Update runs the heat step, then the base driver,
// and then refreshes the navigator's race filter and the base skill. GetSkill and GetCatchupCheat
// both work from fBaseSkill and fGlueSkill: the first gives a skill of at most 1, the second turns
// what exceeds 1 into a cheat.
AIPerpVehicle::AIPerpVehicle(const BehaviorParams& bp)
    : AIVehiclePid(bp, 0.5f, mStagger, Sim::TASK_FRAME_VARIABLE),
      IPerpetrator(InterfaceHost(bp, this)),
      ICause(InterfaceHost(bp, this)),
      ICheater(InterfaceHost(bp, this)),
      mDebugAttrib(Attrib::StringToKey("default"), 0)
{
    mStagger += kStaggerStep;
    if (mStagger > 1.0f) mStagger = 0.0f;
    mPursuitEscalationAttrib = new (kMemCategory_AI, "pursuitescalation", 0)
        Attrib::Gen::pursuitescalation(Attrib::StringToKey("default"), 0);
    SetHeat(0.0f);
    SetPursuitLevel(0);
    // The car is its own cause: whatever it hits is marked as its doing.
    if (ISimable* owner = GetIOwner()) owner->SetCausality(GetCause(), 0.0f);
    pGlueError = new (kMemCategory_AI, "PidError", 0) PidError(10, 5, 1.0f);
    fGlueTimer = bRandom(1.0f);
}

AIPerpVehicle::~AIPerpVehicle()
{
    delete mPursuitEscalationAttrib;
    delete pGlueError;
}

void AIPerpVehicle::Update(float dt)
{
    UpdateHeat(dt);
    AIVehiclePid::Update(dt);
    mDriveToNav->bRaceFilter = IsRacing();
    fBaseSkill = GetSkill(kAISkill_SpeedSkill, false);
    // The hidden flags are dropped after the base driver has run, so a car stays hidden only if
    // they are set again before the next update's driver step.
    mHiddenFromCars = false;
    mHiddenFromHelicopters = false;
}

// Leaves mCurrentPursuitLevel alone. UpdateHeat compares the heat's level with that field, so a
// level set here directly stays until the heat next calls for a different one.
void AIPerpVehicle::SetPursuitLevel(int level)
{
    mThreatLevel = level;
    const Attrib::Gen::pursuitescalation& escalation = *mPursuitEscalationAttrib;
    mPursuitLevelAttrib = Attrib::Gen::pursuitlevels(escalation.threattable(level).GetCollection(), 0);
    bAssertMsg(mPursuitLevelAttrib.IsValid(), "mPursuitLevelAttrib != 0");
    mPursuitSupportAttrib = Attrib::Gen::pursuitsupport(escalation.supporttable(level).GetCollection(), 0);
    bAssertMsg(mPursuitSupportAttrib.IsValid(), "mPursuitSupportAttrib != 0");
}

void AIPerpVehicle::SetRacerInfo(GRacerInfo* info)
{
    pRacerInfo = info;
    ComputeSkill();
}

void AIPerpVehicle::ComputeSkill()
{
    fBaseSkill = 0.0f;
    ISimable* owner = GetIOwner();
    // These cars leave with the 0 set above.
    if (!GRaceStatus::Exists() || owner == nullptr || owner->IsPlayer()) return;
    IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(owner);
    bAssertMsg(ai != nullptr, "false");
    if (ai != nullptr) fBaseSkill = ai->GetSkill(kAISkill_SpeedSkill, false);
}

float AIPerpVehicle::GetSkill() const
{
    // The glue may take off up to 0.3 but add only 0.15: base 0.8 with glue 0.4 gives 0.95, not 1.
    return std::clamp(fBaseSkill + std::clamp(fGlueSkill, -0.3f, 0.15f), 0.0f, 1.0f);
}

float AIPerpVehicle::GetCatchupCheat() const
{
    if (mCheatOverride >= 0.0f) return mCheatOverride;
    // The glue isn't limited first, as it is in GetSkill: base 0.8 with glue 0.4 is 0.2 over full
    // skill, and that is scaled by the table's value at 0.8. A sum of 1 or less gives no cheat.
    return std::clamp(fBaseSkill + fGlueSkill - 1.0f, 0.0f, 1.0f) * CatchupCheatTable.GetValue(fBaseSkill);
}

float AIPerpVehicle::GetPercentRaceComplete() const
{
    return pRacerInfo != nullptr ? pRacerInfo->mPctRaceComplete : 0.0f;
}

bool AIPerpVehicle::IsPartiallyHidden(float& amount) const
{
    if (mHiddenZoneTimer > 0.07f) {
        amount = std::min(mHiddenZoneTimer / mHiddenZoneLatchTime, 1.0f);
        return true;
    }
    amount = 0.0f;
    return false;
}

bool AIPerpVehicle::IsBeingPursued() const
{
    for (const AIPursuit* pursuit : AIPursuit::_mTable)
        if (pursuit->GetTargetSimable() == GetIOwner()) return true;
    return false;
}

bool AIPerpVehicle::IsRacing() const
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->mCopsActLikeFreeRoam || pRacerInfo == nullptr) return false;
    const AITarget* target = GetTarget();
    return race->GetPlayMode() == kPlayMode_Racing && target != nullptr && target->mValid;
}

int AIPerpVehicle::GetNumCops()
{
    // The cast drops the fraction, so heat 0.9 reads band 0 and 1.0 reads band 1.
    const int band = std::clamp(static_cast<int>(mHeat), 0, kMaxHeatBand);
    const Attrib::Gen::heatlevels record(mPursuitEscalationAttrib->heattable(band).GetCollection(), 0);
    return record.NumCops();
}
