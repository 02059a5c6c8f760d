// The drag lane scorer: the lanes followed along the road, where the AI and
// the other cars are among them, and what each car ahead costs its lane.
#include "ai/AIDragLaneScorer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/AIDragLanes.h"
#include "core/Korb.hpp"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"
#include "world/WRoadNavLaneMath.h"
#include "world/WRoadNetwork.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::Sub;

namespace {

// A car in the AI's own lane counts once it is this many car lengths ahead,
// a car in another lane from this many lengths behind; the closing speed
// counts from the first.
constexpr float kOwnLaneLengths = 1.3f;
constexpr float kOtherLaneLengths = -2.0f;
// The closing speed is clamped to this (m/s) and scaled to this score.
constexpr float kClosingClamp = 200.0f;
constexpr float kClosingScore = 400.0f;

// Whether a navigator heading for end `node` of the segment reads its profile backward.
bool ReadsBackward(const WRoadSegment& segment, int node)
{
    // The two tests cancel out: heading for end 0 reads an upright profile backward, but an
    // inverted one forward. Heading for end 1 gives the opposite answers.
    return (node == 0) != WRoadLaneMath::InvertedAt(segment, node);
}

// How far the other car is ahead of the AI along the AI's heading (m), and the AI's length.
float AheadOf(const ICollisionBody* body, const IVehicle* other, float& length)
{
    // Only distance along the forward vector counts, so a car straight beside the AI gives about 0
    // and one behind gives a negative value.
    length = body->GetDimension().z;
    return Dot(Sub(other->GetPosition(), body->GetPosition()), body->GetForwardVector());
}

}  // namespace

AIDragLaneScorer::AIDragLaneScorer()
{
    // These tables have no initialisers in the class, so every cell gets a value here, before the
    // first mapping fills the columns in use.
    for (int row = 0; row < kRows; ++row) {
        for (unsigned int i = 0; i < MaxLanes; ++i) {
            pSegments[row][i] = nullptr;
            pProfile[row][i] = nullptr;
            NodeIndicies[row][i] = 0;
            LaneIndicies[row][i] = 0;
            LaneOffsets[row][i] = 0.0f;
            InverseLaneOffsets[row][i] = kNoInverseOffset;
        }
    }
    for (unsigned int i = 0; i < MaxLanes; ++i) LaneScoresDistance[i] = LaneScoresVelocity[i] = LaneScores[i] = 0.0f;
}

// The order matters: the mapping clears the old scores and fills the tables, the current lane is
// then looked up in them, and the cars are scored against that lane. Totals are formed once all
// cars are in, and blocking is judged on those totals.
void AIDragLaneScorer::ScoreLanes(IVehicleAI* ai, ICollisionBody* body, unsigned int flags, eVehicleList list)
{
    WRoadNav* nav = ai != nullptr ? ai->GetDriveToNav() : nullptr;
    if (nav == nullptr || !nav->IsValid() || body == nullptr) {
        // Zero lanes marks the result as empty; the score arrays keep their old contents, so a
        // reader must go by NumberOfLanes.
        NumberOfLanes = 0;
        return;
    }
    InitializeLaneOffsets(*nav);
    if (NumberOfLanes == 0) return;
    CurrentLane = DetermineOurCurrentDragLaneAndSegment(*nav);
    for (unsigned int i = 0; i < NumberOfLanes; ++i) {
        // Both indices are cast to signed because an unsigned subtraction would wrap for lanes
        // above the current one. From lane 1, lane 3 is 2 apart and starts at 2 * 5 = 10.
        const int apart = std::abs(static_cast<int>(CurrentLane) - static_cast<int>(i));
        LaneScores[i] = (flags & 1u) != 0 ? kLaneChangeCost * static_cast<float>(apart) : 0.0f;
    }
    for (IVehicle* vehicle : IVehicle::GetList(list)) {
        if (!vehicle->IsActive()) continue;
        IVehicleAI* other = vehicle->GetAIVehiclePtr();
        if (other == nullptr || other == ai) continue;
        unsigned int row = 0, lane = 0;
        // A car whose navigator matches no mapped lane adds nothing to any score.
        if (!FindOurClosestSegmentAndDragLane(other, row, lane)) continue;
        CalculateDistanceBasedScores(ai, body, vehicle, lane);
        CalculateVelocityBasedScores(ai, body, vehicle, lane);
    }
    // This stays outside the car loop because it adds the collected terms to LaneScores; running
    // it per car would count earlier cars again.
    CalculateBaseScores();
    BlendLaneScoresAcrossLanes();
}

// Mapping normally starts at the segment the AI has just left, so its own segment is found a row
// or more further on and cars just behind still fall in a mapped lane. With no earlier segment,
// row 0 is the AI's own.
void AIDragLaneScorer::InitializeLaneOffsets(WRoadNav& nav)
{
    UpdateSegmentHistory(nav);
    if (pSegmentHistory[1] != nullptr) {
        InitializeLaneMapping(nav, pSegmentHistory[1], NodeHistory[1]);
        // A navigator put elsewhere (a reset, a jump onto another road) is not
        // on the road on from the segment it left: its lanes are read from its
        // own segment instead, not from a road it is no longer on.
        if (OwnSegmentRow(nav) >= 0) return;
    }
    InitializeLaneMapping(nav, pSegmentHistory[0], NodeHistory[0]);
}

int AIDragLaneScorer::OwnSegmentRow(const WRoadNav& nav) const
{
    const WRoadSegment* own = &nav.GetSegment();
    for (int row = 0; row < kOwnRows; ++row)
        for (unsigned int i = 0; i < NumberOfLanes; ++i)
            if (pSegments[row][i] == own) return row;
    return -1;
}

void AIDragLaneScorer::UpdateSegmentHistory(const WRoadNav& nav)
{
    const WRoadSegment* segment = &nav.GetSegment();
    // Without this return, a second call on the same segment would push it into both history
    // entries and lose the one before it.
    if (segment == pSegmentHistory[0]) return;
    pSegmentHistory[1] = pSegmentHistory[0];
    NodeHistory[1] = NodeHistory[0];
    pSegmentHistory[0] = segment;
    NodeHistory[0] = nav.fNodeInd;
}

void AIDragLaneScorer::InitializeLaneMapping(WRoadNav& nav, const WRoadSegment* segment, int node)
{
    for (unsigned int i = 0; i < MaxLanes; ++i) LaneScoresDistance[i] = LaneScoresVelocity[i] = LaneScores[i] = 0.0f;
    NumberOfLanes = 0;
    if (segment == nullptr) return;
    const WRoadProfile& profile = WRoadNetwork::GetSegmentProfile(*segment, node);
    const int otherEnd = node == 0 ? 1 : 0;
    const WRoadProfile& other = WRoadNetwork::GetSegmentProfile(*segment, otherEnd);
    NumberOfLanes = profile.fNumZones;
    // The road network refuses such profiles on loading, so this is a broken record.
    bAssert(NumberOfLanes < AIDragLaneScorer::MaxLanes);
    // The cap keeps the index j below within kRoadProfileMaxZones when it reads the segment's lane
    // mappings.
    const int otherLanes = std::min(static_cast<int>(other.fNumZones), kRoadProfileMaxZones);

    const bool backward = ReadsBackward(*segment, node);
    const bool otherBackward = ReadsBackward(*segment, otherEnd);
    for (unsigned int i = 0; i < NumberOfLanes; ++i) {
        pSegments[0][i] = segment;
        NodeIndicies[0][i] = static_cast<char>(node);
        pProfile[0][i] = &profile;
        LaneIndicies[0][i] = i;
        LaneOffsets[0][i] = AIDrag::LaneOffset(profile, static_cast<int>(i), backward);
        // The marker stays when no lane of the other end maps here. If several do, the last one
        // wins: mappings 0, 1, 1 give lane 1 the offset of the other end's lane 2.
        InverseLaneOffsets[0][i] = kNoInverseOffset;
        for (int j = 0; j < otherLanes; ++j)
            if (segment->mLaneMappings[j] == static_cast<int>(i))
                InverseLaneOffsets[0][i] = AIDrag::LaneOffset(other, j, otherBackward);
    }
    // Each column follows one lane, and every row steps on from the segment, node and lane in the
    // row before, so rows must be filled in ascending order.
    for (int row = 1; row < kRows; ++row) {
        for (unsigned int i = 0; i < NumberOfLanes; ++i) {
            float offset = 0.0f;
            signed char nextNode = 0;
            int nextLane = 0;
            bool ok = false;
            const int next = nav.GetNextDrag(nav.fPosition, pSegments[row - 1][i]->fIndex,
                                             static_cast<int>(LaneIndicies[row - 1][i]), NodeIndicies[row - 1][i],
                                             offset, nextNode, nextLane, ok);
            const WRoadSegment& s = WRoadNetwork::GetSegment(next);
            pSegments[row][i] = &s;
            NodeIndicies[row][i] = static_cast<char>(nextNode);
            pProfile[row][i] = &WRoadNetwork::GetSegmentProfile(s, nextNode);
            LaneIndicies[row][i] = static_cast<unsigned int>(nextLane);
            LaneOffsets[row][i] = offset;
            // An oncoming car heads for the end where this lane enters the segment, so its offset
            // is compared with the one the lane had at the end of the row before.
            InverseLaneOffsets[row][i] = LaneOffsets[row - 1][i];
        }
    }
}

unsigned int AIDragLaneScorer::DetermineOurCurrentDragLaneAndSegment(const WRoadNav& nav)
{
    // This lane, worked out from the navigator alone, stands only if none of the first kOwnRows
    // rows holds its segment.
    int lane = nav.CalculateLaneNumberFromLaneOffset(nav.AreWeGoingBackwardOrIsOurProfileInverted());
    RoadNavSegment = 0;
    const WRoadSegment* own = &nav.GetSegment();
    float best = kNoInverseOffset;
    for (int row = 0; row < kOwnRows; ++row) {
        for (unsigned int i = 0; i < NumberOfLanes; ++i) {
            if (pSegments[row][i] != own) continue;
            // Columns can share a segment, so the nearest centre decides. With centres at -2 and 2
            // and the navigator at 1.5, the distances are 3.5 and 0.5 and the second lane is
            // taken; a tie keeps the earlier find.
            const float d = std::fabs(LaneOffsets[row][i] - nav.fLaneOffset);
            if (d < best) {
                best = d;
                lane = static_cast<int>(i);
                RoadNavSegment = static_cast<unsigned int>(row);
            }
        }
    }
    // The navigator's own profile may have more lanes than the row's.
    return NumberOfLanes == 0 ? 0u : std::min(static_cast<unsigned int>(std::max(lane, 0)), NumberOfLanes - 1);
}

bool AIDragLaneScorer::FindOurClosestSegmentAndDragLane(IVehicleAI* other, unsigned int& row,
                                                        unsigned int& lane) const
{
    const WRoadNav* nav = other != nullptr ? other->GetDriveToNav() : nullptr;
    if (nav == nullptr || !nav->IsValid()) return false;
    const WRoadSegment* segment = &nav->GetSegment();
    // Starting from the largest float means a lane marked kNoInverseOffset can't become the best
    // match, and finding nothing fails the range test at the end.
    float best = kNoInverseOffset;
    for (int r = 0; r < kRows; ++r) {
        for (unsigned int i = 0; i < NumberOfLanes; ++i) {
            if (pSegments[r][i] != segment) continue;
            // A car heading the other way along the segment is measured from that end.
            const float centre = nav->fNodeInd != NodeIndicies[r][i] ? InverseLaneOffsets[r][i] : LaneOffsets[r][i];
            const float d = std::fabs(centre - nav->fLaneOffset);
            if (d < best) {
                best = d;
                row = static_cast<unsigned int>(r);
                lane = i;
            }
        }
    }
    // The row and lane may have been written even when this is false, so callers must test the
    // result before using them.
    return best <= kLaneMatchDistance;
}

void AIDragLaneScorer::CalculateDistanceBasedScores(IVehicleAI*, ICollisionBody* body, IVehicle* other,
                                                    unsigned int lane)
{
    float length = 0.0f;
    const float ahead = AheadOf(body, other, length);
    // For a length of 5 m, a car in the AI's lane counts from 6.5 m ahead, while one in another
    // lane counts from 10 m behind, since moving over could hit it.
    const float from = (lane == CurrentLane ? kOwnLaneLengths : kOtherLaneLengths) * length;
    if (ahead >= kScoreRange || ahead <= from) return;
    // The maximum keeps the nearest car's score rather than a sum. A car 50 m ahead gives 200 * (1
    // - 0.25) = 150, and one 50 m further on can't lower that.
    LaneScoresDistance[lane] =
        std::max(LaneScoresDistance[lane], kScoreRange * (1.0f - std::fabs(ahead) / kScoreRange));
}

void AIDragLaneScorer::CalculateVelocityBasedScores(IVehicleAI*, ICollisionBody* body, IVehicle* other,
                                                    unsigned int lane)
{
    float length = 0.0f;
    const float ahead = AheadOf(body, other, length);
    // Every lane uses the own-lane start here, so a car alongside or behind adds a distance score
    // but no closing score.
    if (ahead <= kOwnLaneLengths * length || ahead >= kScoreRange) return;
    const ISimable* simable = other->GetSimable();
    const IRigidBody* otherBody = simable != nullptr ? simable->GetRigidBody() : nullptr;
    if (otherBody == nullptr) return;
    // Positive means the AI is catching up. At 20 m/s the score is 400 * 20 / 200 = 40; a car
    // pulling away at 50 m/s gives -100 and makes its lane cheaper.
    const float closing = Dot(Sub(body->GetLinearVelocity(), otherBody->GetLinearVelocity()), body->GetForwardVector());
    // The score is assigned, not summed, so the last car in the list with a nonzero closing speed
    // sets it for the lane.
    if (closing != 0.0f)
        LaneScoresVelocity[lane] = kClosingScore * std::clamp(closing, -kClosingClamp, kClosingClamp) / kClosingClamp;
}

void AIDragLaneScorer::CalculateBaseScores()
{
    // Adds to the lane change cost already in LaneScores: 10 for the change, 150 for distance and
    // 40 for closing make 200.
    for (unsigned int i = 0; i < NumberOfLanes; ++i) LaneScores[i] += LaneScoresDistance[i] + LaneScoresVelocity[i];
}

void AIDragLaneScorer::BlendLaneScoresAcrossLanes()
{
    const float own = LaneScores[CurrentLane];
    for (unsigned int i = 0; i < NumberOfLanes; ++i) {
        // Both ends are left out, so the AI's lane and its direct neighbours gain nothing. From
        // lane 0 with scores 0, 250 and 10, lane 1 blocks and lane 2 rises to 260.
        const unsigned int lo = std::min(i, CurrentLane), hi = std::max(i, CurrentLane);
        for (unsigned int j = lo + 1; j < hi; ++j)
            if (LaneScores[j] > own && LaneScores[j] > kBlockingScore) LaneScores[i] += LaneScores[j];
    }
}
