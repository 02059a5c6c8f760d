// The plain race action: racing on the line, with NOS fired in the track's
// boost zones and all of it near the finish.
#include "ai/AIActionRace.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "core/umath/UMath.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

AIActionRace::AIActionRace(AIActionParams* params) : AIActionRaceBase(params, 0.0f) {}

AIAction* AIActionRace::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionRace", 0) AIActionRace(params);
}

// Decides through mNOSTriggerTimes, the number of triggers still to fire. Entering a boost zone
// may load it, leaving one may clear it, nearing the finish reloads it, and each true result uses
// one up. Calling this twice in a step would therefore spend two triggers.
bool AIActionRace::WantNOS(float, float)
{
    if (mVehicle == nullptr || mAI == nullptr || mIEngine == nullptr) return false;
    const DriverClass driver = mVehicle->GetDriverClass();
    const bool racer = driver == DRIVER_RACER;
    if (!racer && driver != DRIVER_COP) return false;

    if (const GCurveTagManager* tags = GCurveTagManager::fObj)
        tags->IsInZone(mVehicle->GetPosition(), eCurveTagKind_Boost, racer && mAI->IsFacingWrongWay(),
                       &boostCurveTagInfo);
    const bool engaged = mIEngine->IsPowerslideNOSEngaged();
    // The cast rounds down: a skill of 0.5 with 3 bottles gives 1, and a product below 1 gives
    // none.
    const int allBottles = static_cast<int>(mAI->GetSkill(kAISkill_SimultaneousBoosts, false) *
                                            mIEngine->GetMaxNOSBottle());

    // True only on the step that enters the zone, so the dice are rolled once per zone and not on
    // every step inside it.
    if (boostCurveTagInfo.isInZone && !boostCurveTagInfo.wasInZone && !engaged) {
        const float boostSkill = mAI->GetSkill(kAISkill_BoostSkill, false);
        bool want = bRandom(1.0f) <=
                    UMath::Lerp(boostCurveTagInfo.AILowBoostSkill, boostCurveTagInfo.AIHighBoostSkill, boostSkill);
        if (mIEngine->GetPowerslideNOSCapacity() < mAI->GetSkill(kAISkill_MinimumCapacityToBoost, false)) want = false;
        // Right after a draft the car keeps its slipstream a while before it boosts.
        const Attrib::Gen::pvehicle& tuning = mVehicle->GetVehicleAttributes();
        const float since = mVehicle->GetTimeSinceDrafted();
        const float drafted = mVehicle->GetTimeWeHaveBeenDrafted();
        // The draft lasted longer than the time since it ended, so its length decides: after a 2 s
        // draft that ended 1 s ago, a minimum of 3 s forbids the boost. Otherwise the delay since
        // the draft decides.
        if (since < drafted) {
            if (drafted < tuning.AIDraftBoostMinTime()) want = false;
        } else if (since < tuning.AIDraftBoostDelay()) {
            want = false;
        }
        if (want) mNOSTriggerTimes = bRandom(1.0f) <= boostSkill ? allBottles : 1;
    }
    // Leaving the zone drops the triggers left over and stops a burning boost, unless the zone
    // allows all of it to be used.
    if (boostCurveTagInfo.wasInZone && !boostCurveTagInfo.isInZone && engaged && !boostCurveTagInfo.AIUseAllBoost) {
        mNOSTriggerTimes = 0;
        if (mIInput != nullptr) mIInput->SetControlPowerslideDisengageNOS(true);
    }

    if (racer && GRaceStatus::fObj != nullptr) {
        const GRacerInfo* info = GRaceStatus::fObj->GetRacerInfo(mVehicle->GetSimable());
        const float length = GRaceStatus::fObj->fRaceLength;
        // A race whose length is not known yet has no end to boost for.
        const float left = info != nullptr ? length - info->mRaceDistanceCompleted : 0.0f;
        // The two skills multiply to the boost distance: 400 and 0.5 give the last 200 of the
        // race. Standing after the zone checks, this overrides their clearing and reloads the
        // count on each call.
        if (info != nullptr && length > 0.0f && left < mAI->GetSkill(kAISkill_FinalBoostDistance, false) *
                                          mAI->GetSkill(kAISkill_EndOfRaceBoostDistance, false))
            mNOSTriggerTimes = allBottles;
    }

    if (mNOSTriggerTimes <= 0) return false;
    --mNOSTriggerTimes;
    return true;
}
