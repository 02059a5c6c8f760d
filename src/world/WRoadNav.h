// The road navigator: holds a place on one road segment (segment, heading
// node, parameter along the lane line, lateral lane offset) and moves along
// the network by distance, choosing the next segment at every node by its
// navigation type.
// A navigator with a cookie trail lays a sample of the corridor ahead every 3 m;
// an AI driver's navigator cuts it round the cars to avoid, improves its best
// line through it and finds where the road ahead is hidden from the car.
#pragma once

#include "core/containers/UTLVector.h"
#include "core/spline/USpline.h"
#include "core/umath/UMathTypes.h"
#include "world/NavCookie.h"
#include "world/WRoadRecords.h"

class IBody;
class IRigidBody;
class IVehicleAI;

// A region of road one AI driver reserves for another (traffic making room).
class WRoadNavInfluence {
public:
    void Clear()
    {
        m_IsLatched = m_IsValid;
        m_IsInfluencer = false;
        m_IsValid = false;
    }
    // False (and no change) over a valid influencer; otherwise stores the
    // band, or widens the one already set by another influencer.
    bool SetInfluence(float left, float right, float distance, bool isInfluencer);

    bool m_IsValid = false;
    bool m_IsLatched = false;
    bool m_IsInfluencer = false;
    float m_Distance = 0.0f;
    float m_LeftOffset = 0.0f;
    float m_RightOffset = 0.0f;
};

// Seconds until two movers are closest (3 s when they keep their distance);
// closing: how fast they approach.
float TimeToClosestApproach(const UMath::Vector3& posA, const UMath::Vector3& velA, const UMath::Vector3& posB,
                            const UMath::Vector3& velB, float* closing);
float CrossXZ(const UMath::Vector3& a, const UMath::Vector3& b);

class WRoadNav {
public:
    enum ENavType { kTypeNone = 0, kTypeTraffic = 1, kTypeDirection = 2, kTypePath = 3, kTypeDrag = 4 };
    enum EPathType {
        kPathCop = 0,
        kPathNone = 1,
        kPathRacer = 2,
        kPathGPS = 3,
        kPathPlayer = 4,
        kPathPathy = 5,
        kPathChopper = 6,
        kPathRaceRoute = 7,
    };
    enum ELaneType {
        kLaneRacing = 0,
        kLaneTraffic = 1,
        kLaneDrag = 2,
        kLaneCop = 3,
        kLaneCopReckless = 4,
        kLaneReset = 5,
        kLaneStartingGrid = 6,
        kLaneAny = 7,
        kLaneMax = 8,
    };
    static const unsigned int drivable_lanes[kLaneMax];
    static const unsigned int selectable_lanes[kLaneMax];
    static constexpr float Tweak_ClosestSegmentHeuristic1ScoreMult = 5.0f;
    static constexpr float Tweak_ClosestSegmentHeuristic2ScoreMult = 10.0f;
    static constexpr int kMaxPathSegments = 510;
    static constexpr int MaxCookies = 68;
    typedef CookieTrail<NavCookie, MaxCookies> Trail;

    WRoadNav();
    virtual ~WRoadNav();
    WRoadNav(const WRoadNav&) = delete;
    WRoadNav& operator=(const WRoadNav&) = delete;

    void Reset();
    // The driver owning the navigator (null: none); the lane lines keep its half width.
    void SetVehicle(IVehicleAI* vehicle);
    // Takes the owner's half width again (after its body changed).
    void DetermineVehicleHalfWidth() { UpdateVehicleHalfWidth(); }
    IVehicleAI* GetVehicle() const { return pAIVehicle; }
    bool IsValid() const { return fValid; }
    bool IsDrivable(int laneType) const { return (drivable_lanes[fLaneType] >> laneType) & 1u; }
    bool IsSelectable(int laneType) const { return (selectable_lanes[fLaneType] >> laneType) & 1u; }
    // False when it was n already.
    bool SetBoundPosWidth(int n);
    void SetNavType(ENavType type) { fNavType = type; }
    void SetPathType(EPathType type) { fPathType = type; }
    void SetLaneType(ELaneType type) { fLaneType = type; }
    void SetLaneOffset(float offset) { fLaneOffset = fFromLaneOffset = fToLaneOffset = offset; }
    // On: keeps a trail, allocating one when none is attached.
    void SetCookieTrail(bool on);
    // Attaches a trail owned elsewhere (null: none).
    void SetCookieTrail(Trail* trail);
    void ClearCookieTrail();
    void ResetCookieTrail();
    // Lays a cookie when the navigator is `spacing` metres past the newest.
    void UpdateCookieTrail(float spacing);
    // The cookie the point lies just behind (null `cookies`: the trail), or -1.
    int ClosestCookieAhead(const UMath::Vector3& pos, const NavCookie* cookies, int count,
                           const NavCookie* ignored) const;
    bool IsPointInCookieTrail(const UMath::Vector3& pos, float margin) const;
    // The segments a path navigator follows, in order (at most 510).
    void SetPath(const unsigned short* segments, int count);
    void AllocatePathBuffer();
    // Path navigators only: whether the path runs over the segment.
    bool IsSegmentInPath(int segment) const;
    // Asks the path finder for a way to the goal; false without a path finder or a free slot.
    bool FindPath(const UMath::Vector3* goalPos, const UMath::Vector3* goalDir, const char* shortcutAllowed);
    // The same, searched at once; true when a path was found.
    bool FindPathNow(const UMath::Vector3* goalPos, const UMath::Vector3* goalDir, const char* shortcutAllowed);
    bool FindingPath() const;
    void CancelPathFinding();
    void SetPathGoal(int segment, float t)
    {
        nPathGoalSegment = static_cast<short>(segment);
        fPathGoalParam = t;
        bCrossedPathGoal = false;
    }
    int GetPathSegment(int i) const;
    // The shortcut of the first shortcut segment on the path, 0xFF for none.
    int FirstShortcutInPath() const;
    // Whether a cookie of the trail (all of it, or from the navigator's own on) lies on the segment.
    bool IsSegmentInCookieTrail(int segment, bool fromOldest) const;
    // Metres left to the path goal, shortcuts scaled by their road's scale when asked.
    float GetPathDistanceRemaining(bool scale) const;

    // Avoidance: the working cookies narrowed round the bodies to avoid.
    static bool Tweak_TrafficInfluenceByLane;
    static bool Tweak_TrafficInfluenceByRegion;
    bool CookieCutter(NavCookie& cookie, const UMath::Vector3& point, float radius, bool passLeft,
                      unsigned int flags) const;
    static void ClampCookieCentres(NavCookie* cookies, int count);
    int FetchAvoidables(IBody** list, int listsize) const;
    void CheckInfluences(IVehicleAI* influencer, IVehicleAI* influenced, float distanceAhead) const;
    void HolePunchInfluences(IVehicleAI* ai, NavCookie* cookies, int count) const;
    void HolePunchAvoidables(NavCookie* cookies, int count, float currentOffset, float deltaOffset, bool linepass);

    // Places the navigator on the best segment near pos; false when none.
    bool InitAtPoint(const UMath::Vector3& pos, const UMath::Vector3& dir, bool forceCenterLane, float dirWeight,
                     unsigned int mustIncludeFlags = 0, unsigned int excludeFlags = 0, float searchRadius = 32.0f);
    void InitAtSegment(int segment, const UMath::Vector3& pos, const UMath::Vector3& dir, bool forceCenterLane);
    void InitAtSegment(int segment, float t, const UMath::Vector3& pos, const UMath::Vector3& dir,
                       bool forceCenterLane);
    void InitAtSegment(int segment, int lane, float t);
    void InitFromOtherNav(const WRoadNav& other, bool reverse);
    // Takes the signed distance of pos right of the heading as the lane offset.
    void InitLaneOffset(const UMath::Vector3& pos);

    // Advances by distance (metres) toward the target.
    void IncNavPosition(float distance, const UMath::Vector3& target, float ignored, bool avoidShortcuts);
    // Relates the trail to the car (null: the owner's own body): its cookie,
    // out-of-bounds measure, avoidance, then the best line or the sight line.
    void UpdateOccludedPosition(bool occlude_avoidables, bool updatebestline, IRigidBody* car);
    // Signed curvatures (1/m) of the best line ahead, and toward the occluded
    // point bounded by the road's.
    float BestLineCurvature(const UMath::Vector3& car_position, const UMath::Vector3& car_velocity) const;
    float CookieTrailCurvature(const UMath::Vector3& car_position, const UMath::Vector3& car_velocity);
    bool IsOccluded() const { return bCookieTrail && (nRoadOcclusion != 0 || nAvoidableOcclusion != 0); }
    const UMath::Vector3& GetApexPosition() const { return fApexPosition; }
    const UMath::Vector3& GetLeftPosition() const
    {
        bAssertMsg(bCookieTrail, "bCookieTrail");
        return fLeftPosition;
    }
    const UMath::Vector3& GetRightPosition() const
    {
        bAssertMsg(bCookieTrail, "bCookieTrail");
        return fRightPosition;
    }

    // Lanes: the best usable lane's offset at a segment end (none: 0.0).
    float SnapToLaneWithTest(float offset, int segment, int nodeInd, bool (WRoadNav::*test)(int) const) const;
    float SnapToSelectableLane(float offset, int segment, int nodeInd) const;
    float SnapToDrivableLane(float offset, int segment, int nodeInd) const;
    float SnapToSelectableLane(float offset) const;
    float SnapToDrivableLane(float offset) const;
    void SnapToSelectableLane();
    // Moves to the offset over `distance` metres of travel (at once when 0).
    void ChangeLanes(float offset, float distance);
    // True while a lane change runs.
    bool UpdateLaneChange(float distance);
    // To the next lane of the type, right (direction >= 1) or left; false when none other.
    bool IncLane(int direction, int type);
    bool CanTrafficSpawn();
    // Onto the closest lane centre line, blended between the segment's ends.
    void SnapToClosestLane();
    // The position of the heading end's zone within 0.25 m of the lane offset (0 for none).
    int CalculateLaneNumberFromLaneOffset(bool reversed) const;
    // The next segment of a traffic navigator at the node reached, keeping
    // its place among the traffic lanes; the current one to stay.
    int GetNextTraffic(const UMath::Vector3& target, float& offset, signed char& nodeInd, bool& ok);
    // The next segment of a drag navigator at the end `nodeInd` of `segment`,
    // keeping its lane number; the current one to stay.
    int GetNextDrag(const UMath::Vector3& target, int segment, int lane, int nodeInd, float& offset,
                    signed char& nodeIndOut, int& laneOut, bool& ok);
    // At a fork: the exit the lane number falls on, the exits' lanes counted from the left.
    void CalculateNextDragSegmentAndLane(int segment, int nodeInd, int& next, int& lane) const;
    // To the neighbouring branch of a fork on the side (-1 left, +1 right); false when none.
    bool ChangeDragDecision(int side);
    // The lane position wanted one lane over in `direction` (0: the current
    // one, re-seated at `position`); -1 when the navigator switched branch.
    int GetDesiredDragLane(int direction, const UMath::Vector3& position);
    void ChangeDragLanes(int direction);
    // Turns round on the segment, in place.
    void Reverse();
    // Moves the position sideways by `offset`, dropping the trail.
    void PullOver(const UMath::Vector3& offset);

    bool IsWrongWay() const;
    bool RespectDriveThroughBarriers() const;
    bool AreWeGoingBackwardOrIsOurProfileInverted() const;
    static bool AreWeAtADeadEnd(const WRoadSegment& segment, int nodeInd);
    int GetShortcutNumber() const;
    int GetSideRouteShortcutNumber() const { return 0xFF; }
    // Whether a racer may take the shortcut; a null mask allows any.
    bool MakeShortcutDecision(int shortcut, const WRoadSegment& segment, const unsigned long long* allowedMask) const;

    // The best segment near pos and its nearest point and parameter; -1 for none.
    int FindClosestSegmentInd(const UMath::Vector3& pos, const UMath::Vector3& dir, float dirWeight,
                              UMath::Vector3& point, float& t, float radius);
    const WRoadSegment& GetSegment() const;

    int nBestLineIndex = 0;
    int nCookieIndex = 0;
    Trail* pCookieTrail = nullptr;
    NavCookie mCurrentCookie{};
    int mBestLineCounter = 0;
    float mOutOfBounds = 0.0f;
    bool fValid = false;
    bool bRaceFilter = false;
    bool bTrafficFilter = false;
    bool bCopFilter = false;
    bool bDecisionFilter = false;
    bool bCookieTrail = false;
    bool bWasReversed = false;
    int nRoadOcclusion = 0;
    int nAvoidableOcclusion = 0;
    bool bOccludedFromBehind = false;
    bool bAvoidableAhead = false;
    bool bAvoidableAheadCrashed = false;
    float fOccludingTrailSpeed = 0.0f;
    float fAvoidableAheadExtent = 0.0f;
    UMath::Vector3 fOccludedPosition{};
    UMath::Vector3 fAvoidableAheadPosition{};
    UMath::Vector3 fAvoidableAheadVelocity{};
    bool UTurnAtEndOfRace = true;
    bool bAiRandomTurns = false;
    short fRestrictNavToSegmentId = -2;
    ENavType fNavType = kTypeNone;
    EPathType fPathType = kPathNone;
    ELaneType fLaneType = kLaneRacing;
    float fVehicleHalfWidth = 1.0f;
    signed char fNodeInd = 0;
    signed char fBoundPosWidth = 0;
    short fSegmentInd = 0;
    float fSegTime = 0.0f;
    float fCurvature = 0.0f;
    unsigned int nExcludeFlags = 0;
    unsigned int nMustIncludeFlags = 0;
    UMath::Vector3 fPosition{}, fLeftPosition{}, fRightPosition{};
    UMath::Vector3 fForwardVector{};
    UMath::Vector3 fEndPos{}, fStartPos{}, fEndControl{}, fStartControl{};
    UMath::Vector3 fLeftEndPos{}, fLeftStartPos{}, fLeftEndControl{}, fLeftStartControl{};
    UMath::Vector3 fRightEndPos{}, fRightStartPos{}, fRightEndControl{}, fRightStartControl{};
    UMath::Vector3 fApexPosition{};
    USpline fRoadSpline, fLeftSpline, fRightSpline;
    bool fSlowInitAtPointUpdate = false;
    signed char fDeadEnd = 0;
    signed char fLaneInd = 0, fFromLaneInd = 0, fToLaneInd = 0;
    float fLaneOffset = 0.0f, fFromLaneOffset = 0.0f, fToLaneOffset = 0.0f;
    float fLaneChangeDist = 0.0f, fLaneChangeInc = 0.0f;
    bool bCrossedPathGoal = false;
    bool bOnlyPathfindForward = false;
    short nPathGoalSegment = -1;
    float fPathGoalParam = 0.0f;
    int nPathSegments = 0;
    unsigned short* pPathSegments = nullptr;  // owned
    UTL::FixedVector<unsigned int, 64, 16> node_indices2;

private:
    // The lane lines again at the current lane offset.
    void ReplaceLaneLine();
    void PrivateIncNavPosition(float distance, const UMath::Vector3& target, bool avoidShortcuts);
    // The next segment at the node reached: returns it (the current one to stay or turn).
    int GetNextOffset(const UMath::Vector3& target, float& offset, signed char& nodeInd, bool& ok,
                      bool avoidShortcuts);
    int ChooseNextSegment(const UMath::Vector3& target, signed char& nodeInd, bool& ok, bool avoidShortcuts);
    int ChooseAtIntersection(int node, const UMath::Vector3& dir, bool firstOnly, bool avoidShortcuts,
                             signed char& nodeInd);
    void SetBoundPos(const WRoadSegment& segment, float offset, bool isStart);
    void SetStartEndPos(const WRoadSegment& segment, float startOffset, float endOffset);
    void SetControlPos(const WRoadSegment& segment, bool isStart);
    void SetStartEndControls(const WRoadSegment& segment);
    void RebuildSplines();
    void EvaluateSplines();
    float FindClosestOnSpline(const UMath::Vector3& pos, UMath::Vector3& point, float& t, float step,
                              const WRoadSegment& segment) const;
    int ComingFromNode() const;
    // Half the width of the owner's body, 1 m without one.
    void UpdateVehicleHalfWidth();
    IVehicleAI* pAIVehicle = nullptr;
    bool mOwnsCookieTrail = false;
    int HeadingNode() const;
};

// A navigator with its own trail inside.
class WRoadNavWithCookies : public WRoadNav {
public:
    WRoadNavWithCookies() { SetCookieTrail(&mCookieTrail); }
    ~WRoadNavWithCookies() override { SetCookieTrail(static_cast<Trail*>(nullptr)); }

private:
    Trail mCookieTrail;
};
