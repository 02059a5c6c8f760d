// Scores the drag lanes ahead of an AI racer: every lane costs more the
// farther it is from the AI's own, and a car ahead in a lane (the closer,
// and the faster the AI closes on it, the worse) makes that lane worse.
// The lanes are followed along the road from the AI's segment over the next
// four segments, so cars a few segments on are seen in their lanes too.
#pragma once

#include "sim/interfaces/IVehicle.h"

class ICollisionBody;
class IVehicleAI;
class WRoadNav;
struct WRoadProfile;
struct WRoadSegment;

class AIDragLaneScorer {
public:
    static constexpr unsigned int MaxLanes = 16;
    // The AI's segment (or the one before it) and the next four along each lane.
    static constexpr int kRows = 5;
    // The rows in which the AI's own segment is looked for.
    static constexpr int kOwnRows = 3;
    // A lane no lane of the segment's other end maps onto.
    static constexpr float kNoInverseOffset = 3.4028235e38f;
    // A car farther than this from every lane centre (m) is in no lane.
    static constexpr float kLaneMatchDistance = 0.5f;
    // Cars ahead farther than this (m) do not count.
    static constexpr float kScoreRange = 200.0f;
    // The cost of each lane between a lane and the AI's own.
    static constexpr float kLaneChangeCost = 5.0f;
    // A lane between the AI and another lane that scores above this (and
    // above the AI's own lane) blocks the way to it.
    static constexpr float kBlockingScore = 200.0f;

    AIDragLaneScorer();

    // Rebuilds the lanes ahead of the AI and scores them; flags bit 0 adds
    // the cost of changing lanes. Cars of `list` in a lane ahead count.
    void ScoreLanes(IVehicleAI* ai, ICollisionBody* body, unsigned int flags, eVehicleList list);

    void InitializeLaneOffsets(WRoadNav& nav);
    void UpdateSegmentHistory(const WRoadNav& nav);
    void InitializeLaneMapping(WRoadNav& nav, const WRoadSegment* segment, int node);
    unsigned int DetermineOurCurrentDragLaneAndSegment(const WRoadNav& nav);
    // The first row whose lanes run over the navigator's segment; -1 for none.
    int OwnSegmentRow(const WRoadNav& nav) const;
    // The row and lane of the other car's navigator; false when it is in none.
    bool FindOurClosestSegmentAndDragLane(IVehicleAI* other, unsigned int& row, unsigned int& lane) const;
    void CalculateDistanceBasedScores(IVehicleAI* ai, ICollisionBody* body, IVehicle* other, unsigned int lane);
    void CalculateVelocityBasedScores(IVehicleAI* ai, ICollisionBody* body, IVehicle* other, unsigned int lane);
    void CalculateBaseScores();
    void BlendLaneScoresAcrossLanes();

    unsigned int NumberOfLanes = 0;
    unsigned int CurrentLane = 0;
    unsigned int RoadNavSegment = 0;
    const WRoadSegment* pSegmentHistory[2] = {nullptr, nullptr};
    char NodeHistory[2] = {0, 0};
    const WRoadSegment* pSegments[kRows][MaxLanes];
    const WRoadProfile* pProfile[kRows][MaxLanes];
    char NodeIndicies[kRows][MaxLanes];
    unsigned int LaneIndicies[kRows][MaxLanes];
    float LaneOffsets[kRows][MaxLanes];
    float InverseLaneOffsets[kRows][MaxLanes];
    float LaneScoresDistance[MaxLanes];
    float LaneScoresVelocity[MaxLanes];
    float LaneScores[MaxLanes];
};
