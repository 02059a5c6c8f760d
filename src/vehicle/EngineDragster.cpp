// The drag engine: shift windows and advice, judged up-shifts, the shift
// boost, heat and the blown-engine countdown.
#include "vehicle/EngineDragster.h"

#include <algorithm>
#include <cmath>

#include "attrib/gen/AttribGen.h"

#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "devlink/ScreenPrintf.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/DamageVehicle.h"

namespace {

// Adds the drag rules on top of the racing engine: shift windows, a fading boost after a good
// shift, and heat that can blow the engine. In each step the base class simulates first, then the
// blown countdown, heat, boost timer and over-rev are brought up to date in that order.
// UpdateShiftPotential leaves its verdict in mPotentialBonus, and OnGearChange turns that into
// boost, nitrous and an event. GetEngineTorque then applies boost and heat to whatever torque the
// base engine gives.
const EventSys::Hash32 kGameplayPort("Gameplay");

}  // namespace

Behavior* EngineDragster::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "EngineDragster", 0) EngineDragster(bp);
}

Behavior::Prototype gEngineDragsterPrototype VEHICLE_BEHAVIOR_ROW(22)(UCrc32("EngineDragster"), EngineDragster::Construct);

EngineDragster::EngineDragster(const BehaviorParams& bp)
    : EngineRacer(bp),
      IDragEngine(InterfaceHost(bp, this)),
      IDragTransmission(InterfaceHost(bp, this)),
      mHasChangedIntoGear{},
      mPotentialBonus(0.0f),
      mPerfectShiftTime(0.0f),
      mBoost(0.0f),
      mOverrev(0.0f),
      mShortShift(false),
      mHeat(0.0f),
      mBlownEngineDeathTimer(0.0f),
      mSuspension(nullptr)
{
    if (ISimable* owner = GetIOwner()) owner->QueryInterface(&mSuspension);
}

// Clearing mHasChangedIntoGear makes the nitrous reward or penalty of each gear payable again, so
// a restarted race is judged afresh.
void EngineDragster::Reset()
{
    EngineRacer::Reset();
    mPotentialBonus = mPerfectShiftTime = mBoost = mOverrev = mHeat = 0.0f;
    std::fill(std::begin(mHasChangedIntoGear), std::end(mHasChangedIntoGear), false);
}

void EngineDragster::OnBehaviorChange(const UCrc32& mechanic)
{
    EngineRacer::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mSuspension);
}

// Heat must go too: an engine repaired at heat 1 would be ready to blow again at the next
// over-rev.
void EngineDragster::Repair()
{
    EngineRacer::Repair();
    mHeat = 0.0f;
}

bool EngineDragster::BlowEngine()
{
    if (IsBlown()) return false;
    // The qualified call is needed. Blow() is overridden here to call BlowEngine, so an
    // unqualified call would recurse without end.
    EngineRacer::Blow();
    if (!IsBlown()) return false;
    mHeat = 1.0f;
    mBlownEngineDeathTimer = DeathCountDownTime;
    return true;
}

// Limits the revs only on the start line. In the race the rpm may pass the red line, which is what
// builds mOverrev and with it the heat.
bool EngineDragster::UseRevLimiter() const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->IsStaging();
}

float EngineDragster::GetHeat() const { return std::clamp(mHeat, 0.0f, 1.0f); }

float EngineDragster::GetShiftBoost() const
{
    // No boost is given while the gearbox is between gears. Otherwise it fades in a straight line:
    // mBoost 0.75 gives 1.75 with 3 seconds left, 1.375 with 1.5 seconds left and 1 at the end.
    if (IsGearChanging() || mBoost <= 0.0f) return 1.0f;
    return 1.0f + mBoost * mPerfectShiftTime / kBoostTime;
}

float EngineDragster::GetOptimalShiftRange(GearID gear) const
{
    if (gear == G_NEUTRAL || mGear <= G_NEUTRAL) return 0.0f;
    const int top = GetTopGear();
    // Guards the division below when the top gear's value is 1.
    if (top - 1 == 0) return 0.0f;
    const float t = static_cast<float>(gear - 1) / static_cast<float>(top - 1);
    const float low = mTranyInfo.OPTIMAL_SHIFT_RANGE_LOW();
    // The spread loses its fraction before it is scaled. With low 200, high 600.7, a gear value of
    // 3 and a top value of 5, t is 0.5 and the window is 200 + 0.5 * 400 = 400 rpm.
    const float spread = std::trunc(mTranyInfo.OPTIMAL_SHIFT_RANGE_HIGH() - low);
    return low + t * spread;
}

float EngineDragster::GetPerfectShiftRange() const
{
    // Reverse, neutral and the top gear have no judged up-shift, so their window is 0. For other
    // gears the window belongs to the gear above, not the present one.
    if (mGear == G_REVERSE || mGear == G_NEUTRAL || mGear >= GetTopGear()) return 0.0f;
    return GetOptimalShiftRange(static_cast<GearID>(mGear + 1));
}

float EngineDragster::CalcPotentialShiftBonus(float rpm, GearID gear, GearID next) const
{
    if (!IsPlayerCar()) return 0.0f;
    if (!(gear < next && gear > G_NEUTRAL && next > G_NEUTRAL && next <= GetTopGear())) return 0.0f;
    const float up = mShiftUpRPM[gear];
    if (rpm >= up) return -1.0f;
    const float range = GetOptimalShiftRange(next);
    // With an up-shift point of 7000 and a window of 400, 6600 rpm earns 1, 6900 earns 0.25, and
    // 7000 has already returned -1 above.
    if (rpm >= up - range) return 1.0f - UMath::Ramp(rpm, up - range, up);
    return 0.0f;
}

ShiftPotential EngineDragster::UpdateShiftPotential(GearID gear, float rpm)
{
    if (!IsPlayerCar()) return FindShiftPotential(gear, rpm);
    rpm = GetRPM();
    // Advice to shift down comes before everything else, even staging. This return and the staging
    // one leave mPotentialBonus as the step set it, at 0.
    if (FindShiftPotential(gear, rpm) == SHIFT_POTENTIAL_DOWN) return SHIFT_POTENTIAL_DOWN;
    const IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->IsStaging()) return SHIFT_POTENTIAL_NONE;
    if (gear > G_NEUTRAL && gear < GetTopGear()) {
        const GearID next = static_cast<GearID>(gear + 1);
        mPotentialBonus = CalcPotentialShiftBonus(rpm, gear, next);
        if (mPotentialBonus > 0.0f) return SHIFT_POTENTIAL_PERFECT;
        if (mPotentialBonus < 0.0f) {
            mShortShift = GetRPM() <= mShiftUpRPM[gear];
            return SHIFT_POTENTIAL_MISS;
        }
        // The good zone reaches half a window below the perfect one. With an up-shift point of
        // 7000 and a window of 400, it runs from just above 6400 up to 6600.
        if (rpm > mShiftUpRPM[gear] - 1.5f * GetOptimalShiftRange(next)) return SHIFT_POTENTIAL_GOOD;
    }
    return SHIFT_POTENTIAL_NONE;
}

ShiftStatus EngineDragster::OnGearChange(GearID gear)
{
    const IVehicle* vehicle = GetVehicle();
    // Before the start only neutral and first are accepted, and nothing is judged, paid or
    // boosted.
    if (vehicle != nullptr && vehicle->IsStaging())
        return gear == G_NEUTRAL || gear == G_FIRST ? EngineRacer::OnGearChange(gear) : SHIFT_STATUS_NONE;

    // A race's worth of judged shifts: one for each up-shift from second gear
    // on. A gearbox with no such shift judges nothing.
    const float denom = static_cast<float>((GetTopGear() - 2) * 100);
    // A top gear value of 2 or less would make the divisor zero or negative, so nitrous is then
    // neither paid nor taken. With a top value of 6 the divisor is 400, and a tuning value of 40
    // pays 0.1 a shift.
    const bool judged = denom > 0.0f;
    const Attrib::Gen::pvehicle& tuning = VehicleAttributes();
    const float reward = judged ? tuning.DRAG_PERFECT_SHIFT_NOS() / denom : 0.0f;
    const float penalty = judged ? tuning.DRAG_MISSED_SHIFT_NOS() / denom : 0.0f;

    // AI drivers are not judged by rpm: their boost follows their gear-changing skill, so a skill
    // of 1 gives 0.375, half of a player's best.
    if (!IsPlayerCar()) {
        if (judged) ChargePowerslideNOS(reward);
        ISimable* owner = GetIOwner();
        IVehicleAI* ai = nullptr;
        if (owner != nullptr && owner->QueryInterface(&ai)) {
            mPerfectShiftTime = kBoostTime;
            mBoost = kAIBoostScale * ai->GetSkill(kAISkill_GearChangingSkill, true);
        }
        return EngineRacer::OnGearChange(gear);
    }

    // The old gear and the advice must be read before the base class takes the change, or the
    // shift would be judged against the new gear. The old boost is dropped even if the change is
    // then refused.
    const GearID previous = GetGear();
    const ShiftPotential potential = GetShiftPotential();
    mPerfectShiftTime = mBoost = 0.0f;
    ShiftStatus status = EngineRacer::OnGearChange(gear);
    if (status == SHIFT_STATUS_NONE) return status;
    if (!(gear > previous && previous > G_NEUTRAL)) return status;

    // Nitrous moves only on the first up-shift into a gear since Reset, so shifting down and up
    // again earns nothing more. Boost and events still follow each judged up-shift.
    const bool first = !mHasChangedIntoGear[gear];
    mHasChangedIntoGear[gear] = true;
    const bool charge = first && judged;
    const HSIMABLE handle = GetOwner()->GetInstanceHandle();
    switch (potential) {
    case SHIFT_POTENTIAL_PERFECT:
        mPerfectShiftTime = kBoostTime;
        mBoost = kPerfectBoostScale * mPotentialBonus;
        new (EventSys::Event::Allocate(sizeof(EPerfectShift), 0)) EPerfectShift(handle, mPotentialBonus);
        if (charge) ChargePowerslideNOS(reward);
        status = SHIFT_STATUS_PERFECT;
        break;
    case SHIFT_POTENTIAL_NONE:
    case SHIFT_POTENTIAL_MISS:
    case SHIFT_POTENTIAL_GOOD: {
        if (charge) ChargePowerslideNOS(-penalty);
        const bool overRev = potential == SHIFT_POTENTIAL_MISS;
        new (EventSys::Event::Allocate(sizeof(EMissShift), 0)) EMissShift(handle, mPotentialBonus, overRev);
        status = potential == SHIFT_POTENTIAL_MISS   ? SHIFT_STATUS_MISSED
                 : potential == SHIFT_POTENTIAL_GOOD ? SHIFT_STATUS_GOOD
                                                     : SHIFT_STATUS_NORMAL;
        break;
    }
    // Advice to shift down lands here: the base status stands, with no event and no nitrous.
    default:
        break;
    }
    return status;
}

float EngineDragster::GetEngineTorque(float rpm) const
{
    float torque = EngineRacer::GetEngineTorque(rpm) * GetShiftBoost();
    // Only positive torque is cut, so a hot engine brakes as before, and first gear is spared.
    // Heat 0.3 leaves 1 - 0.75 * 0.5 = 0.625 of the torque; from 0.6 on it stays at 0.25.
    if (mHeat > 0.0f && torque > 0.0f && mGear > G_FIRST)
        torque *= 1.0f - kHeatTorqueLoss * UMath::Ramp(mHeat, 0.0f, kHeatFullLoss);
    return torque;
}

void EngineDragster::OnTaskSimulate(float dt)
{
    // Cleared before the base step because UpdateShiftPotential sets it only on some paths; a
    // bonus from an earlier step must not linger.
    mPotentialBonus = 0.0f;
    EngineRacer::OnTaskSimulate(dt);

    if (IsBlown()) {
        mBlownEngineDeathTimer -= dt;
        if (mBlownEngineDeathTimer < 0.0f) {
            const HSIMABLE handle = GetOwner()->GetInstanceHandle();
            MNotifyEngineBlown(handle).Enqueue(kGameplayPort, 0);
            const GRaceStatus* race = GRaceStatus::fObj;
            const GRaceParameters* parms = race != nullptr ? race->mRaceParms : nullptr;
            if (parms != nullptr && parms->GetActivity() != nullptr)
                MNotifyRacePlacement(GCollectionKey(parms->GetActivity()), handle, 1).Enqueue(kGameplayPort, 0);
            // Ends the countdown so the notices are not sent again next step. Setting the flag
            // directly, not through Repair, leaves mHeat as it is.
            mBlown = false;
            mBlownEngineDeathTimer = DeathCountDownTime;
        }
    }

    ComputeEngineHeat(dt);

    // The timer stands still during a gear change, matching GetShiftBoost, so the shift itself
    // uses up none of the 3 seconds.
    if (mBoost > 0.0f && !IsGearChanging()) {
        mPerfectShiftTime -= dt;
        if (mPerfectShiftTime <= 0.0f) mPerfectShiftTime = mBoost = 0.0f;
    }

    const float red = GetRedline(), top = GetMaxRPM();
    if (GetRPM() > red) {
        if (top > red) mOverrev = std::clamp((GetRPM() - red) / (top - red), 0.0f, 1.0f);
    } else {
        mOverrev = 0.0f;
    }
}

void EngineDragster::ComputeEngineHeat(float dt)
{
    const IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || vehicle->IsStaging() || vehicle->GetDriverClass() != DRIVER_HUMAN || IsBlown()) return;
    const ISimable* owner = GetIOwner();
    const IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    if (player != nullptr && player->InChronovel()) return;
    // A boosted launch in first gear neither heats nor cools the engine.
    if (mGear == G_FIRST && mBoost > 0.0f) return;
    // There is no higher gear to escape to, so top gear only cools.
    if (mGear == GetTopGear()) mOverrev = 0.0f;
    // The rate depends on whether the engine over-revs, not by how much: a cold engine reaches 1
    // in about 2.2 seconds and needs 10 to cool again.
    mHeat = std::max(0.0f, mHeat + (mOverrev > 0.0f ? kHeatRate : -kCoolRate) * dt);
    if (mHeat >= 1.0f && BlowEngine()) mHeat = 1.0f;
    ScreenPrintf(10, 40, "EngineHeat:%f", mHeat);
}
