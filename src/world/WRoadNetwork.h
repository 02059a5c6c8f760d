// The road network of the loaded track: nodes joined by curved segments with
// lane profiles at their ends, grouped into roads. The records stay in the
// world map; the network derives the race route, shortcut and barrier flags
// for the race being set up and caches one spline per segment.
#pragma once

#include "core/containers/UTLVector.h"
#include "world/WGrid.h"
#include "world/WRoadRecords.h"

class UGroup;
class WRoadNav;
class USpline;
class WRoadSpline;
struct TrackPathBarrier;

class WRoadNetwork {
public:
    static inline WRoadNetwork* fgRoadNetwork = nullptr;

    static inline WRoadProfile* fProfiles = nullptr;
    static inline WRoadNode* fNodes = nullptr;
    static inline WRoadSegment* fSegments = nullptr;
    static inline WRoad* fRoads = nullptr;
    static inline WRoadSpline* fSplines = nullptr;
    static inline unsigned int fNumProfiles = 0;
    static inline unsigned int fNumNodes = 0;
    static inline unsigned int fNumSegments = 0;
    static inline unsigned int fNumIntersections = 0;
    static inline unsigned int fNumRoads = 0;
    static inline unsigned int fNumRoadNavSplines = 0;
    static inline bool fValid = false;
    static inline bool fValidRaceFilter = false;
    static inline bool fValidTrafficRoads = false;
    static inline unsigned int fSegmentStamp = 0;
    static inline unsigned int nRoadMemoryUsage = 0;
    static inline unsigned int nNodeMemoryUsage = 0;
    static inline unsigned int nProfileMemoryUsage = 0;
    static inline unsigned int nSegmentMemoryUsage = 0;
    static inline unsigned int nIntersectionMemoryUsage = 0;
    static inline unsigned int nTotalMemoryUsage = 0;
    static const WRoadProfile fInvalidProfile;  // no zones

    static constexpr int kMaxShortcuts = 64;

    // The subsystem's start and stop: loads the network from the world map once.
    static void Init();
    static void Shutdown();

    WRoadNetwork();
    ~WRoadNetwork();
    WRoadNetwork(const WRoadNetwork&) = delete;
    WRoadNetwork& operator=(const WRoadNetwork&) = delete;

    // Race route flags.
    static void ResetRaceSegments();
    // Marks a path navigator's segments as the race route, with their directions.
    static void AddRaceSegments(const WRoadNav* nav);
    static void FlagSegmentRaceDirection(int first, int second);
    static void AddMissingDecisionSegmentsToRace();
    static bool WithTheRace(const WRoadSegment& segment, int node);

    // Shortcut flags.
    static void ResetShortcuts();
    static void ResolveShortcuts();
    static void MarkShortcuts();
    static int FindNonRaceShortcutSegment();

    // Barrier flags.
    static void ResetBarriers();
    static void ResolveBarriers();
    static bool SegmentCrossesBarrier(const WRoadSegment* segment, const TrackPathBarrier* barrier);

    static void ResolveRoadNavSplines();

    // Segment geometry.
    static void BuildSegmentSpline(const WRoadSegment& segment, USpline& spline);
    // t is clamped to [0, 1]; straight segments interpolate between their nodes.
    static void GetPointOnSegment(const WRoadSegment& segment, float t, UMath::Vector3& out);
    // The parameter of p's projection on a -> b, and the projected point;
    // with clamp, held to the piece.
    static float GetLinePointIntersect(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p,
                                       UMath::Vector3& out, bool clamp);
    static void Normalise(UMath::Vector3& v);
    static void GetSegmentEndPoints(const WRoadSegment& segment, UMath::Vector3& start, UMath::Vector3& end);
    // The segment's other node.
    static int GetSegmentOppNode(const WRoadSegment& segment, int node);
    static int GetSegmentOppNode(int segment, int node) { return GetSegmentOppNode(fSegments[segment], node); }
    // The unit chord from the start node to the end node.
    static void GetSegmentForwardVector(const WRoadSegment& segment, UMath::Vector3& out);
    static void GetSegmentForwardVector(int segment, UMath::Vector3& out)
    {
        GetSegmentForwardVector(fSegments[segment], out);
    }
    // From given end points, t not clamped.
    static void GetPointOnSegment(const UMath::Vector3& start, const UMath::Vector3& end, const WRoadSegment& segment,
                                  float t, UMath::Vector3& out);
    static void GetSegmentCurveStep(const UMath::Vector3& start, const UMath::Vector3& end,
                                    const WRoadSegment& segment, float t, UMath::Vector3& out);
    // The point at t (clamped) and the curve's derivative there; straight
    // segments give their unit chord.
    static void GetPointAndVecOnSegment(const WRoadSegment& segment, float t, UMath::Vector3& point,
                                        UMath::Vector3& vector);
    static float GetSegmentPointIntersect(const WRoadSegment& segment, const UMath::Vector3& p, UMath::Vector3& out,
                                          bool clamp);
    // Signed distance of p from the segment, positive on the right of its direction.
    static float GetPointNearSegmentDist(const UMath::Vector3& p, int segment);

    // Next segments at a node.
    static int GetNextSegments(const WRoadNode& node, int exclude, const WRoadSegment* out[kRoadNodeMaxSegments]);
    static const WRoadSegment* GetNextRaceRouteSegment(const WRoadSegment& segment);
    static int GetSegmentShortcutNumber(const WRoadSegment& segment);
    // Traffic lanes.
    static int GetSegmentTrafficLaneInd(const WRoadSegment& segment, int n);
    static int GetSegmentNumTrafficLanes(const WRoadSegment& segment);
    // The right-most segment on which traffic enters the intersection, seen from `from`; -1 for none.
    static int GetRightMostTrafficEntrance(int node, int from);

    static unsigned int GetNumSegments() { return fNumSegments; }
    static unsigned int GetNumNodes() { return fNumNodes; }
    static WRoadSegment& GetSegment(int index) { return fSegments[index]; }
    static WRoadNode& GetNode(int index) { return fNodes[index]; }
    static void GetSegmentNodes(const WRoadSegment& segment, const WRoadNode* nodes[2]);
    static const WRoadProfile& GetSegmentProfile(const WRoadSegment& segment, int end);
    // False (and the invalid profile twice) when either end has no profile.
    static bool GetSegmentProfiles(const WRoadSegment& segment, const WRoadProfile* profiles[2]);
    // The first attached segment other than `exclude` that is not a decision segment.
    static const WRoadSegment* GetNextDriveSegment(const WRoadNode& node, int exclude);

    UTL::FixedVector<unsigned int, 64, 16> fGridNodes;  // scratch of the barrier pass

private:
    // Points the tables at the "RNgp" records and checks every index in
    // them; false (with a message) for a network that would read outside.
    static bool Load(const UGroup* root);
    static bool CheckRecords();
};
