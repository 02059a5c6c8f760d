// One formation step of a pursuit: which cops fly the formation, which slot
// each one takes, who is in position, and the finisher's timing.
#include <cmath>

#include "ai/AIPursuit.h"
#include "ai/AIPursuitFormation.h"
#include "ai/AITarget.h"
#include "ai/AIVehicle.h"
#include "core/Korb.hpp"
#include "physics/dynamics/DynamicsVector.h"
#include "physics/VehicleClass.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"

using Dynamics::Vec::Length;

namespace {

// The end of a finisher compares goal names with this one, so that cops pulling over are put back
// into the chase as well.
const UCrc32 kPullOverGoal("AIGoalPullOver");

UMath::Vector3 Minus(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Height is left out, so a cop on a slope above or below its slot still counts as being in it.
float DistanceXZ(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool IsChopper(const IVehicle* vehicle) { return vehicle->GetVehicleClass() == VehicleClass::CHOPPER; }

// A cop's position in the pursued car's frame; false when it has no body.
bool RelativePosition(IVehicle* cop, const IRigidBody& target, UMath::Vector3& out)
{
    const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(cop);
    if (body == nullptr) return false;
    // The difference still lies along the world axes; both callers turn it with
    // ConvertWorldToLocal before comparing it with slots.
    out = Minus(body->GetPosition(), target.GetPosition());
    return true;
}

}  // namespace

// The stages depend on their order: slots are picked and handed out, positions are measured
// against the offsets just assigned, and the finisher's timing reads the resulting count and
// average error.
void AIPursuit::UpdateFormation(float dt)
{
    ISimable* target = GetTargetSimable();
    IVehicleAI* targetAI = UCOM::QueryInterface<IVehicleAI>(target);
    const IRigidBody* targetBody = UCOM::QueryInterface<IRigidBody>(target);
    if (targetAI == nullptr || targetBody == nullptr || mFormation == nullptr) return;

    // Runs before the slots are read, so an override that changes them takes effect in this step.
    mFormation->Update(dt, this);
    // The reach grows with the pursued car's distance from its road: 50 m off it, cops up to 650 m
    // away still qualify.
    const float reach = 600.0f + AIVehicle::DistanceToCurrentRoad(targetAI, targetBody->GetPosition());
    const bool forced = mForcedFormation != FORMATION_INVALID;

    // The two lists run in parallel: entry k of both belongs to the same cop, and the assignment
    // and the position check rely on it.
    OffsetList copOffsets;
    VehicleList cops;
    for (IVehicle* vehicle : mIVehicleList) {
        IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle);
        UMath::Vector3 relative;
        if (cop == nullptr || IsSupportVehicle(vehicle) || !RelativePosition(vehicle, *targetBody, relative)) continue;
        if (forced) {
            cop->SetInFormation(true);
        } else {
            // Cleared before the tests, so a cop that fails them, or passes but gets no slot, is
            // picked up by UpdateOutOfFormationOffsets.
            cop->SetInFormation(false);
            const IVehicleAI* ai = vehicle->GetAIVehiclePtr();
            if (IsChopper(vehicle) || ai == nullptr || !ai->GetDrivableToTargetPos() || Length(relative) > reach)
                continue;
        }
        targetBody->ConvertWorldToLocal(relative, false);
        copOffsets.push_back(relative);
        cops.push_back(vehicle);
    }

    TargetList targets;
    EvenOutOffsets(copOffsets, targets);
    if (cops.size() != 0 && targets.size() != 0) AssignClosestOffsets(copOffsets, cops, targets, true);
    // Must follow the assignment, because it chooses its cops by the formation flag set there.
    if (!forced) UpdateOutOfFormationOffsets();

    float offBy = 0.0f;
    unsigned int inPosition = 0;
    // The default tolerance of 1 accepts a cop within 4 m of its slot; the side ram's 4 accepts 16
    // m.
    const float tolerance = 4.0f * mFormation->GetOffsetTolerance();
    for (unsigned int k = 0; k < cops.size(); ++k) {
        IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(cops[k]);
        const float d = DistanceXZ(cops[k]->GetAIVehiclePtr()->GetPursuitOffset(), copOffsets[k]);
        if ((cop->GetInFormation() && d < tolerance) || forced) {
            cop->SetInPosition(true);
            // Forced cops add no error, so their average is 0 and the finisher's timer runs at
            // full rate.
            if (!forced) offBy += d;
            ++inPosition;
        } else {
            cop->SetInPosition(false);
        }
    }

    if (UCOM::QueryInterface<IPerpetrator>(target) == nullptr || GetPursuitLevelAttrib() == nullptr) return;
    // A negative mBreakerTimer means no finisher is running; from 0 up it holds the seconds since
    // one fired. A forced formation enters neither this branch nor the next.
    if (mBreakerTimer >= 0.0f && !forced && mBreakerTimer < mFormation->GetFinisherTime()) {
        mBreakerTimer += dt;
    } else if (mBreakerTimer >= 0.0f && !forced) {
        // The finisher is over: everyone back to the plain chase.
        mBreakerTimer = -1.0f;
        mInFormationTimer = 0.0f;
        for (IVehicle* vehicle : cops) {
            IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle);
            cop->SetInPositionGoal(UCrc32::kNull);
            cop->StartPursuit(mTarget, nullptr, FORMATION_INVALID);
        }
        // Catches cops that were not candidates this step but still pursue a finisher goal or pull
        // over. Those restarted above now hold a null in-position goal.
        for (IVehicle* vehicle : mIVehicleList) {
            IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle);
            IVehicleAI* ai = vehicle->GetAIVehiclePtr();
            if (cop == nullptr || ai == nullptr) continue;
            const UCrc32& goal = ai->GetGoalName();
            if (goal != cop->GetInPositionGoal() && goal != kPullOverGoal) continue;
            cop->SetInPositionGoal(UCrc32::kNull);
            cop->StartPursuit(mTarget, nullptr, FORMATION_INVALID);
            bAssertMsg(ai->GetGoalName() != kPullOverGoal,
                       "ivehicle->GetAIVehiclePtr()->GetGoalName() != kPullOverGoal");
        }
    } else if (mFormation->mHasFinisher && inPosition > 0) {
        const float average = offBy / static_cast<float>(inPosition);
        // With a finisher tolerance of 1, an average error up to 4 m runs the timer at full rate,
        // 6 m at half, 8 m stops it, and 12 m or more runs it backwards at full rate.
        float rate = 2.0f - average / (4.0f * mFormation->GetFinisherTolerance());
        rate = rate < -1.0f ? -1.0f : (rate > 1.0f ? 1.0f : rate);
        // Lifting the timer before adding the step keeps time spent out of place from building up
        // a debt longer than one step.
        if (mInFormationTimer < 0.0f) mInFormationTimer = 0.0f;
        mInFormationTimer += rate * dt;
        if (mInFormationTimer >= mFormation->GetTimeToFinisher()) {
            if (inPosition >= mFormation->mMinFinisherCops) {
                mBreakerTimer = 0.0f;
                for (IVehicle* vehicle : cops) {
                    IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle);
                    // Cops whose slot carries no goal go on chasing while the others carry out the
                    // finisher.
                    if (cop->GetInFormation() && cop->GetInPositionGoal() != UCrc32::kNull) cop->DoInPositionGoal();
                }
            } else {
                // Too few cops are in place, so the timer waits just short of the mark, at 3.99
                // for a time of 4, and the finisher can fire soon after enough arrive.
                mInFormationTimer = mFormation->GetTimeToFinisher() - 0.01f;
            }
        }
    } else {
        mInFormationTimer = 0.0f;
    }
}

// Each pass takes one slot for one more cop. A slot listed for m cops comes
// into play from the m-th pass on, and a slot once taken is not offered
// again, so the cops spread over the formation's places.
void AIPursuit::EvenOutOffsets(const OffsetList& copOffsets, TargetList& targets) const
{
    if (mFormation == nullptr) return;
    const PursuitFormation::TargetOffsetList& slots = mFormation->mTargetOffsets;
    bool taken[PursuitFormation::kMaxOffsets] = {};
    while (targets.size() < copOffsets.size() && targets.size() < mFormation->mMaxCops) {
        const int pass = static_cast<int>(targets.size()) + 1;
        int pick = -1;
        float pickDistance = 0.0f;
        for (unsigned int s = 0; s < slots.size(); ++s) {
            const PursuitFormation::TargetOffset& slot = slots[s];
            if (taken[s] || slot.mMinTargets > pass) continue;
            // A slot meant for more cops than the current pick never replaces it, however close it
            // is.
            if (pick >= 0 && slot.mMinTargets > slots[pick].mMinTargets) continue;
            float distance = 0.0f;
            // The distance is summed over all the cops, so the choice favours the place nearest
            // the group as a whole. On a tie the later slot wins.
            for (const UMath::Vector3& cop : copOffsets) distance += Length(Minus(cop, slot.mOffset));
            if (pick < 0 || distance <= pickDistance) {
                pick = static_cast<int>(s);
                pickDistance = distance;
            }
        }
        // No eligible slot is left, so the list stays shorter than the number of cops.
        if (pick < 0) break;
        taken[pick] = true;
        const PursuitFormation::TargetOffset& slot = slots[pick];
        targets.push_back({slot.mOffset, slot.mInPositionOffset, slot.mInPositionGoal});
    }
}

// The hardest-to-reach place is filled first, by the cop nearest to it.
void AIPursuit::AssignClosestOffsets(const OffsetList& copOffsets, const VehicleList& cops, const TargetList& targets,
                                     bool inFormation)
{
    const unsigned int n = copOffsets.size();
    const unsigned int m = targets.size();
    // Rows are cops and columns are places, so neither list may exceed kMaxCops. Both callers pass
    // no more places than cops, which leaves a free cop for every pass.
    float distance[kMaxCops][kMaxCops];
    for (unsigned int i = 0; i < n; ++i) {
        for (unsigned int j = 0; j < m; ++j) {
            const float dx = copOffsets[i].x - targets[j].Offset.x;
            // Distance along the heading counts a quarter: 20 m of lag weighs as much as 5 m
            // sideways, so cops tend to keep their side of the car.
            const float dz = 0.25f * (copOffsets[i].z - targets[j].Offset.z);
            distance[i][j] = std::sqrt(dx * dx + dz * dz);
        }
    }
    bool served[kMaxCops] = {};
    bool filled[kMaxCops] = {};
    float worst[kMaxCops];
    for (unsigned int pass = 0; pass < m; ++pass) {
        for (unsigned int i = 0; i < n; ++i) {
            worst[i] = -1.0f;
            for (unsigned int j = 0; j < m; ++j)
                if (!filled[j] && distance[i][j] > worst[i]) worst[i] = distance[i][j];
        }
        // Say cop A is 2 from place P and 9 from Q, and cop B is 4 from P and 6 from Q. A's 9 is
        // the largest, so Q is filled first, by B, which is nearer to it; A then takes P.
        int worstCop = -1;
        for (unsigned int i = 0; i < n; ++i)
            if (!served[i] && (worstCop < 0 || worst[i] > worst[worstCop])) worstCop = static_cast<int>(i);
        int place = -1;
        for (unsigned int j = 0; worstCop >= 0 && j < m && place < 0; ++j)
            if (!filled[j] && distance[worstCop][j] == worst[worstCop]) place = static_cast<int>(j);
        int nearest = -1;
        // A cop at this distance or beyond is not chosen. If no free cop is nearer, the assignment
        // ends and the places already given stand.
        float nearestDistance = 100000.0f;
        for (unsigned int i = 0; place >= 0 && i < n; ++i) {
            if (!served[i] && distance[i][place] < nearestDistance) {
                nearest = static_cast<int>(i);
                nearestDistance = distance[i][place];
            }
        }
        bAssertMsg(nearest >= 0, "false");
        if (nearest < 0) return;
        const FormationTarget& t = targets[place];
        AssignCopOffset(static_cast<unsigned int>(nearest), cops, t.Offset, t.InPositionOffset, t.Goal, inFormation);
        served[nearest] = true;
        filled[place] = true;
    }
}

void AIPursuit::AssignCopOffset(unsigned int index, const VehicleList& cops, const UMath::Vector3& offset,
                                const UMath::Vector3& inPositionOffset, const UCrc32& goal, bool inFormation)
{
    if (index >= cops.size()) return;
    IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(cops[index]);
    IVehicleAI* ai = cops[index]->GetAIVehiclePtr();
    if (cop == nullptr || ai == nullptr) return;
    cop->SetInPositionOffset(inPositionOffset);
    // GetPursuitOffset returns a reference, so this writes the cop's goal place directly;
    // UpdateFormation reads it back to measure the error.
    ai->GetPursuitOffset() = offset;
    cop->SetInFormation(inFormation);
    cop->SetInPositionGoal(goal);
}

// Cops outside the formation keep spread-out places 25 m ahead and behind in
// the three lanes, 5 m further for every six of them.
void AIPursuit::UpdateOutOfFormationOffsets()
{
    const IRigidBody* targetBody = UCOM::QueryInterface<IRigidBody>(GetTargetSimable());
    if (targetBody == nullptr) return;
    OffsetList copOffsets;
    VehicleList cops;
    TargetList slots;
    for (IVehicle* vehicle : mIVehicleList) {
        IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle);
        if (cop == nullptr || IsChopper(vehicle) || cop->GetInFormation() || IsSupportVehicle(vehicle)) continue;
        cop->SetInPosition(false);
        UMath::Vector3 relative;
        if (!RelativePosition(vehicle, *targetBody, relative)) continue;
        targetBody->ConvertWorldToLocal(relative, false);
        // Both comparisons are false for NaN, so it is rejected along with huge values and never
        // reaches the distance table.
        auto within = [](float v) { return v > -1e10f && v < 1e10f; };
        bAssertMsg(within(relative.x), "targetRelativePos.x > -1e10f && targetRelativePos.x < 1e10f");
        bAssertMsg(within(relative.y), "targetRelativePos.y > -1e10f && targetRelativePos.y < 1e10f");
        bAssertMsg(within(relative.z), "targetRelativePos.z > -1e10f && targetRelativePos.z < 1e10f");
        const bool sane = within(relative.x) && within(relative.y) && within(relative.z);
        if (!sane) continue;
        // Counts accepted cops, so a skipped one leaves no gap in the pattern.
        const int i = static_cast<int>(cops.size());
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        // Cops 0 and 1 give the middle lane at 25 and -25, 2 and 3 give x = 3.5, 4 and 5 give x =
        // -3.5, and cop 6 starts again in the middle at 30.
        const UMath::Vector3 slot = {3.5f * static_cast<float>(((i / 2) + 1) % 3 - 1), 0.0f,
                                     side * (25.0f + 5.0f * static_cast<float>(i / 6))};
        copOffsets.push_back(relative);
        cops.push_back(vehicle);
        slots.push_back({slot, {0.0f, 0.0f, 0.0f}, UCrc32::kNull});
    }
    // There are as many slots as cops, but a cop may receive one generated for another, since the
    // assignment goes by distance.
    if (cops.size() != 0) AssignClosestOffsets(copOffsets, cops, slots, false);
}
