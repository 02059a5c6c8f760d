// The formations' slot tables, and the pursuit making the one it flies.
#include "ai/AIPursuitFormation.h"

#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"

namespace {

// Fills each formation's slot table in its constructor and builds the formation that a pursuit
// flies. A slot is an offset with a goal and a minimum number of targets, and AddSlots enters the
// sets for one and for two cops one after the other. Follow formations also set a pursuit
// distance, which marks them as such for the pursuit, while the others set the finisher flag.
// InitFormation turns the pursuit's active type into one of these objects, which the pursuit owns.
constexpr float kLane = 3.5f;
const UMath::Vector3 kNoOffset = {0.0f, 0.0f, 0.0f};

// Both bounds are included, and a NaN fails the comparisons, so it is rejected too.
bool Within(float v) { return v >= -1000.0f && v <= 1000.0f; }

}  // namespace

void PursuitFormation::AddTargetOffset(const UMath::Vector3& offset, int minTargets, const UCrc32& goal,
                                       const UMath::Vector3& inPositionOffset)
{
    bAssertMsg(Within(offset.x), "targetOffset.x >= -1000 && targetOffset.x <= 1000");
    bAssertMsg(Within(offset.y), "targetOffset.y >= -1000 && targetOffset.y <= 1000");
    bAssertMsg(Within(offset.z), "targetOffset.z >= -1000 && targetOffset.z <= 1000");
    // A full table drops further slots silently. The block formations enter the most, 12 in all,
    // so kMaxOffsets must not fall below that.
    if (mTargetOffsets.size() >= kMaxOffsets) return;
    mTargetOffsets.push_back({offset, inPositionOffset, minTargets, goal});
}

void PursuitFormation::AddSlots(const UMath::Vector3* slots, int count, int minTargets, const UCrc32& goal)
{
    // Slots keep the order of the array, and all of them get a zero in-position offset.
    for (int i = 0; i < count; ++i) AddTargetOffset(slots[i], minTargets, goal, kNoOffset);
}

// Every formation places two cops; the second set of slots is for a slot's second cop.
PitFormation::PitFormation(int)
{
    // One slot on each side, a lane's width out and slightly forward.
    const UMath::Vector3 slots[] = {{-kLane, 0.0f, 2.0f}, {kLane, 0.0f, 2.0f}};
    const UCrc32 goal("AIGoalPursuitAndPit");
    AddSlots(slots, 2, 1, goal);
    AddSlots(slots, 2, 2, goal);
    mMaxCops = 2;
    mHasFinisher = true;
}

// Hands over to the constructor below, which takes the goal name, so that the no-follow variant
// can share the same slots under another goal.
BlockFormation::BlockFormation(int numCops) : BlockFormation(numCops, "AIGoalPursuitAndBlock") {}

BlockFormation::BlockFormation(int, const char* goalName)
{
    // Two rows of three, at 13 and 17, with the middle slot of each row first. Entered once per
    // cop count, they make 12 entries.
    const UMath::Vector3 slots[] = {{0.0f, 0.0f, 13.0f}, {kLane, 0.0f, 13.0f}, {-kLane, 0.0f, 13.0f},
                                    {0.0f, 0.0f, 17.0f}, {kLane, 0.0f, 17.0f}, {-kLane, 0.0f, 17.0f}};
    const UCrc32 goal(goalName);
    AddSlots(slots, 6, 1, goal);
    AddSlots(slots, 6, 2, goal);
    mMaxCops = 2;
    mHasFinisher = true;
}

BlockNoFollowFormation::BlockNoFollowFormation(int numCops) : BlockFormation(numCops, "AIGoalPursuitAndBlockNoFollow")
{
}

FollowFarFormation::FollowFarFormation(int)
{
    // The slots lie at -40 while the pursuit distance below is -20; the two are separate values
    // and neither is derived from the other.
    const UMath::Vector3 slots[] = {{kLane, 0.0f, -40.0f}, {-kLane, 0.0f, -40.0f}, {0.0f, 0.0f, -40.0f}};
    AddSlots(slots, 3, 1, UCrc32::kNull);
    AddSlots(slots, 3, 2, UCrc32::kNull);
    mMaxCops = 2;
    mPursuitDistance = -20.0f;
}

FollowNearFormation::FollowNearFormation(int)
{
    // Negative zero equals zero, so this single slot has no offset at all; the spacing comes from
    // the pursuit distance alone.
    const UMath::Vector3 slot = {0.0f, 0.0f, -0.0f};
    AddSlots(&slot, 1, 1, UCrc32::kNull);
    AddSlots(&slot, 1, 2, UCrc32::kNull);
    mMaxCops = 2;
    mPursuitDistance = -10.0f;
}

FollowCloseFormation::FollowCloseFormation(int)
{
    // The third slot has a positive z, unlike the two beside it, though this is still a follow
    // formation.
    const UMath::Vector3 slots[] = {{kLane, 0.0f, -1.0f}, {-kLane, 0.0f, -1.0f}, {0.0f, 0.0f, 4.0f}};
    AddSlots(slots, 3, 1, UCrc32::kNull);
    AddSlots(slots, 3, 2, UCrc32::kNull);
    mMaxCops = 2;
    mPursuitDistance = -1.5f;
}

// One distance for each tenth of heat from 0 to 1, closing in as heat rises. Every entry must be
// non-zero: a missing one would be filled with 0, and IsFollowFormation would then answer false at
// that heat.
const float FollowHeatFormation::FollowDistance[kNumFollowDistances] = {-20.0f, -18.0f, -16.0f, -14.0f, -12.0f, -10.0f,
                                                                        -8.0f,  -6.0f,  -4.0f,  -2.0f,  -1.0f};

FollowHeatFormation::FollowHeatFormation(int)
{
    // The slots stay at -20 for good; only the pursuit distance follows the heat. Its starting
    // value matches the table's entry for zero heat.
    const UMath::Vector3 first = {0.0f, 0.0f, -20.0f};
    const UMath::Vector3 second[] = {{kLane, 0.0f, -20.0f}, {-kLane, 0.0f, -20.0f}, {0.0f, 0.0f, -20.0f}};
    AddSlots(&first, 1, 1, UCrc32::kNull);
    AddSlots(second, 3, 2, UCrc32::kNull);
    mMaxCops = 2;
    mPursuitDistance = -20.0f;
}

// Scales heat to a table index and drops the fraction: 0.25 becomes 2.5, then index 2, which is
// -16. A heat of 1.2 becomes 12 and is held at index 10, which is -1. Zero, negative or NaN heat
// stays at index 0. The limits are applied before the cast, because converting an out-of-range
// float to int is undefined.
float FollowHeatFormation::DistanceForHeat(float heat)
{
    // Scripts may push heat past 1: the table's last entry holds from there on.
    const float scaled = heat * 10.0f;
    int index = 0;
    if (scaled >= static_cast<float>(kNumFollowDistances - 1)) {
        index = kNumFollowDistances - 1;
    } else if (scaled > 0.0f) {
        index = static_cast<int>(scaled);
    }
    return FollowDistance[index];
}

void FollowHeatFormation::Update(float, AIPursuit* pursuit)
{
    const IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(pursuit->GetTargetSimable());
    // If the target is gone or is no perpetrator, the last distance is kept.
    if (perp != nullptr) mPursuitDistance = DistanceForHeat(perp->GetHeat());
}

SideRamFormation::SideRamFormation(int)
{
    // Level with the reference point, where the pit slots sit 2 further forward.
    const UMath::Vector3 slots[] = {{-kLane, 0.0f, 0.0f}, {kLane, 0.0f, 0.0f}};
    const UCrc32 goal("AIGoalPursuitAndSideRam");
    AddSlots(slots, 2, 1, goal);
    AddSlots(slots, 2, 2, goal);
    mMaxCops = 2;
    mHasFinisher = true;
}

NosRamFormation::NosRamFormation(int)
{
    // The two cop counts use different slots here: the set for the second cop lies 2 further back
    // than the first.
    const UMath::Vector3 first[] = {{-kLane, 0.0f, 2.0f}, {kLane, 0.0f, 2.0f}};
    const UMath::Vector3 second[] = {{-kLane, 0.0f, 0.0f}, {kLane, 0.0f, 0.0f}};
    const UCrc32 goal("AIGoalPursuitAndNosRam");
    AddSlots(first, 2, 1, goal);
    AddSlots(second, 2, 2, goal);
    mMaxCops = 2;
    mHasFinisher = true;
}

BlockHandbrakeFormation::BlockHandbrakeFormation(int)
{
    // A single row, further forward than either row of the block formation.
    const UMath::Vector3 slots[] = {{0.0f, 0.0f, 20.0f}, {kLane, 0.0f, 20.0f}, {-kLane, 0.0f, 20.0f}};
    const UCrc32 goal("AIGoalPursuitAndBlockHandbrake");
    AddSlots(slots, 3, 1, goal);
    AddSlots(slots, 3, 2, goal);
    mMaxCops = 2;
    mHasFinisher = true;
}

void AIPursuit::InitFormation(int numCops)
{
    // The caller sets mActiveFormation first, as the switch reads it. Any pointer obtained earlier
    // from GetFormation is invalid after this delete.
    delete mFormation;
    // Cleared at once so that the default branch, which builds nothing, leaves null and not a
    // dangling pointer; IsFollowFormation tests for that null.
    mFormation = nullptr;
    switch (mActiveFormation) {
    case FORMATION_RAMPIT:
        // The number of cops is passed along in every case, but the constructors above do not use
        // it: their tables are fixed.
        mFormation = new (kMemCategory_AI, "FORMATION_RAMPIT", 0) PitFormation(numCops);
        break;
    case FORMATION_BLOCK:
        mFormation = new (kMemCategory_AI, "FORMATION_BLOCK", 0) BlockFormation(numCops);
        break;
    case FORMATION_FOLLOWFAR:
        mFormation = new (kMemCategory_AI, "FORMATION_FOLLOWFAR", 0) FollowFarFormation(numCops);
        break;
    case FORMATION_FOLLOWNEAR:
        mFormation = new (kMemCategory_AI, "FORMATION_FOLLOWNEAR", 0) FollowNearFormation(numCops);
        break;
    case FORMATION_FOLLOWCLOSE:
        mFormation = new (kMemCategory_AI, "FORMATION_FOLLOWCLOSE", 0) FollowCloseFormation(numCops);
        break;
    case FORMATION_FOLLOWHEAT:
        mFormation = new (kMemCategory_AI, "FORMATION_FOLLOWHEAT", 0) FollowHeatFormation(numCops);
        break;
    case FORMATION_SIDERAM:
        mFormation = new (kMemCategory_AI, "FORMATION_SIDERAM", 0) SideRamFormation(numCops);
        break;
    case FORMATION_NOSRAM:
        mFormation = new (kMemCategory_AI, "FORMATION_NOSRAM", 0) NosRamFormation(numCops);
        break;
    case FORMATION_BLOCK_NOFOLLOW:
        mFormation = new (kMemCategory_AI, "FORMATION_BLOCK_NOFOLLOW", 0) BlockNoFollowFormation(numCops);
        break;
    case FORMATION_BLOCK_HANDBRAKE:
        mFormation = new (kMemCategory_AI, "FORMATION_BLOCK_HANDBRAKE", 0) BlockHandbrakeFormation(numCops);
        break;
    default:
        bAssertMsg(false, "0");
        break;
    }
}
