// The AI power-slide: triggered in a power-slide zone, with the power-slide
// NOS fired in the boost zones it passes.
#include "ai/AIRacerActions.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "core/umath/UMath.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "vehicle/SuspensionRacer.h"

AIActionPowerslide::AIActionPowerslide(AIActionParams* params) : AIAction(params, 0.6f)
{
    mIVehicleAI = mAI;
    QueryInterfaces();
}

AIAction* AIActionPowerslide::Construct(AIActionParams* params)
{
    return new (kMemCategory_Gameplay, "AIActionPowerslide", 1) AIActionPowerslide(params);
}

// Shared by the constructor and OnBehaviorChange. A null owner leaves the pointers as they were,
// and a query can come back null, which is why the other methods test each pointer before use.
void AIActionPowerslide::QueryInterfaces()
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mIRigidBody = UCOM::QueryInterface<IRigidBody>(owner);
    mISuspension = UCOM::QueryInterface<ISuspension>(owner);
    mIInput = UCOM::QueryInterface<IInput>(owner);
    mPerpetrator = UCOM::QueryInterface<IPerpetrator>(owner);
    mIEngine = UCOM::QueryInterface<IEngine>(owner);
}

// Which mechanic changed is ignored: all five interfaces are fetched again.
void AIActionPowerslide::OnBehaviorChange(const UCrc32&) { QueryInterfaces(); }

// Without a rigid body the suspension is asked about a speed of 0 and not skipped.
bool AIActionPowerslide::ShouldDoIt()
{
    if (Tweak_DisablePowerslide || mISuspension == nullptr) return false;
    return mISuspension->CanAIPowerslide(mIRigidBody != nullptr ? mIRigidBody->GetSpeed() : 0.0f);
}

bool AIActionPowerslide::CanBeAttempted(float)
{
    return mIVehicleAI != nullptr && mISuspension != nullptr && ShouldDoIt();
}

// Both conditions must hold for the slide to go on: it ends as soon as the car stops sliding or
// leaves the zone, whichever comes first.
bool AIActionPowerslide::IsFinished()
{
    return mISuspension == nullptr || !(mISuspension->IsPowersliding() && mISuspension->IsInPowerSlideZone());
}

// Clearing the count first drops any NOS presses still pending from an earlier slide, even if the
// interfaces turn out to be missing.
void AIActionPowerslide::BeginAction(float)
{
    mNOSTriggerTimes = 0;
    if (mISuspension == nullptr || mIVehicleAI == nullptr) return;
    mISuspension->TriggerAIPowerslide(mIVehicleAI->GetSkill(kAISkill_DriftSkill, false),
                                      mIVehicleAI->GetSkill(kAISkill_AIBoostBonusForDrifting, false));
}

void AIActionPowerslide::Update(float)
{
    UpdateNOS();
    UpdateNavPos(70);
}

// Works on edges: entering a boost zone decides once how many presses to make, leaving it cancels
// them, and the countdown at the end makes one press per call. The zone record is a member because
// wasInZone has to survive between calls.
void AIActionPowerslide::UpdateNOS()
{
    if (mPerpetrator == nullptr || mIVehicleAI == nullptr || mIEngine == nullptr || mIInput == nullptr) return;
    ISimable* owner = mActionParams.mOwner;
    if (GCurveTagManager::fObj != nullptr && owner != nullptr)
        GCurveTagManager::fObj->IsInZone(owner->GetPosition(), eCurveTagKind_Boost, mIVehicleAI->IsFacingWrongWay(),
                                         &boostCurveTagInfo);
    GCurveTagManager::GCurveTagInfoBoost& zone = boostCurveTagInfo;

    if (zone.isInZone && !zone.wasInZone && !mIEngine->IsPowerslideNOSEngaged()) {
        const float boostSkill = mIVehicleAI->GetSkill(kAISkill_BoostSkill, false);
        // The boost skill blends the zone's two chances. With a low of 0.2, a high of 0.8 and a
        // skill of 0.5, the NOS is wanted on about half of the entries.
        bool want = bRandom(1.0f) <= UMath::Lerp(zone.AIPowerslideLowBoostSkill, zone.AIPowerslideHighBoostSkill, boostSkill);
        // Too little capacity overrides a successful roll.
        if (mIEngine->GetPowerslideNOSCapacity() < mIVehicleAI->GetSkill(kAISkill_MinimumCapacityToBoost, false))
            want = false;
        if (want) {
            // A second roll against the same skill allows several presses. The cast truncates: a
            // share of 0.5 with 3 bottles gives 1.5 and so 1 press, and a product below 1 gives
            // none. A failed roll still gives one.
            mNOSTriggerTimes =
                bRandom(1.0f) <= boostSkill
                    ? static_cast<int>(mIVehicleAI->GetSkill(kAISkill_SimultaneousBoosts, false) * mIEngine->GetMaxNOSBottle())
                    : 1;
        }
    }
    // Leaving the zone ends the boost unless the zone asks for all of it.
    if (zone.wasInZone && !zone.isInZone && mIEngine->IsPowerslideNOSEngaged() && !zone.AIUseAllBoost) {
        // The pending presses must go too, or the block below would request NOS in the same call
        // that disengages it.
        mNOSTriggerTimes = 0;
        mIInput->SetControlPowerslideDisengageNOS(true);
    }
    if (mNOSTriggerTimes > 0) {
        --mNOSTriggerTimes;
        mIInput->SetControlPowerslideNOS(true);
    }
}
