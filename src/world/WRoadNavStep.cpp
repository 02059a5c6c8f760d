// The road navigator moving: stepping along lane lines, the next segment at
// a node for direction and path navigation, shortcuts and race direction.
#include <cmath>

#include "core/Korb.hpp"
#include "core/random/bRandom.h"
#include "ai/AITarget.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

using V3 = UMath::Vector3;
V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Len(const V3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// A trail navigator steps in pieces of at most 1.1 x the cookie spacing.
constexpr float kCookieSpacing = 3.0f;
constexpr float kTrailStep = 1.1f * kCookieSpacing;

}  // namespace

// With a trail, the move is cut up so that UpdateCookieTrail runs after each piece: 8 m becomes
// 3.3, 3.3 and 1.4. Without a trail it is made in one go, which also lets a negative distance
// through; the trail loop ignores one.
void WRoadNav::IncNavPosition(float distance, const V3& target, float, bool avoidShortcuts)
{
    if (!fValid) return;
    if (!bCookieTrail) {
        PrivateIncNavPosition(distance, target, avoidShortcuts);
        return;
    }
    while (distance > 0.0f) {
        const float step = distance <= kTrailStep ? distance : kTrailStep;
        PrivateIncNavPosition(step, target, avoidShortcuts);
        UpdateCookieTrail(kCookieSpacing);
        distance -= step;
    }
}

// Each pass either ends inside the current segment or crosses one node and carries the remaining
// distance into the next, so one call can cross several short segments. fSegTime is the fraction
// of the lane line covered in the direction of travel, hence the division by its length.
void WRoadNav::PrivateIncNavPosition(float distance, const V3& target, bool avoidShortcuts)
{
    for (;;) {
        const float length = std::fmax(0.01f, Len(Sub(fStartPos, fEndPos)));
        bAssertMsg(length > 0.0f, "segmentLength > 0.0f");
        const float dt = distance / length;
        // Landing exactly on the node still counts as this segment, so a pass that goes on to the
        // next has some distance left over. Backward moves stop at the segment's start.
        if (fSegTime + dt <= 1.0f) {
            fSegTime = fSegTime + dt < 0.0f ? 0.0f : fSegTime + dt;
            if (UpdateLaneChange(distance)) ReplaceLaneLine();
            EvaluateSplines();
            return;
        }
        // The lane change is advanced by just the stretch up to the node, before fLaneOffset is
        // read for the choice of the next segment.
        if (UpdateLaneChange((1.0f - fSegTime) * length)) ReplaceLaneLine();
        float offset = fLaneOffset;
        signed char nodeInd = fNodeInd;
        bool ok = false;
        int next = fSegmentInd;
        if (fNavType == kTypeDirection || fNavType == kTypePath) {
            V3 towards = target;
            // A zero target stands for no preference and is replaced by straight on. Heading for
            // node 0 means travelling against the segment, so its start direction is negated.
            if (fNavType == kTypeDirection && target.x == 0.0f && target.y == 0.0f && target.z == 0.0f) {
                // The heading at the node.
                const V3 back = GetSegment().GetStartForwardVec();
                towards = fNodeInd == 1 ? GetSegment().GetEndForwardVec() : V3{-back.x, -back.y, -back.z};
            }
            next = GetNextOffset(towards, offset, nodeInd, ok, avoidShortcuts);
        } else if (fNavType == kTypeTraffic) {
            next = GetNextTraffic(target, offset, nodeInd, ok);
        } else if (fNavType == kTypeDrag) {
            int lane = fLaneInd;
            next = GetNextDrag(target, fSegmentInd, fLaneInd, fNodeInd, offset, nodeInd, lane, ok);
            fLaneInd = static_cast<signed char>(lane);
        }
        // Both have to be unchanged. The same segment with the other node is a turn round, which
        // goes on below.
        if (next == fSegmentInd && nodeInd == fNodeInd) {
            // Nowhere to go: the navigator stays at the node.
            fDeadEnd = 1;
            fSegTime = 1.0f;
            EvaluateSplines();
            return;
        }
        const float oldTime = fSegTime;
        const V3 oldEnd = fEndPos, oldLeftEnd = fLeftEndPos, oldRightEnd = fRightEndPos;
        fSegmentInd = static_cast<short>(next);
        fNodeInd = nodeInd;
        const WRoadSegment& s = GetSegment();
        // ok means that the new line continues from where the old one ended, so those points are
        // carried over and the path has no jump. After a turn round, both ends are laid out afresh
        // from the current lane offset.
        if (ok) {
            fStartPos = oldEnd;
            fLeftStartPos = oldLeftEnd;
            fRightStartPos = oldRightEnd;
            SetBoundPos(s, offset, false);
            SetLaneOffset(offset);
        } else {
            SetStartEndPos(s, fLaneOffset, fLaneOffset);
        }
        SetStartEndControls(s);
        RebuildSplines();
        fPosition = fStartPos;
        // The overshoot is converted back to metres with the old line's length: 5 m from 0.9 along
        // a 20 m line gives dt = 0.25, 0.15 too far, so 3 m are left.
        distance = length * (dt - (1.0f - oldTime));
        fSegTime = 0.0f;
        bAssertMsg(distance > 0.0f, "distRemaining > 0");
    }
}

// Lays the line out again on the current segment after its lane or direction changed. The ends
// come first, then the controls, then the splines; EvaluateSplines follows in the callers that
// stay on the segment.
void WRoadNav::ReplaceLaneLine()
{
    const WRoadSegment& s = GetSegment();
    SetStartEndPos(s, fLaneOffset, fLaneOffset);
    SetStartEndControls(s);
    RebuildSplines();
}

// Adds the lane to ChooseNextSegment's answer. Heading for node 1 at offset 3 and entering a
// segment toward its node 0 gives -3 before snapping. PrivateIncNavPosition uses the offset only
// when ok is true.
int WRoadNav::GetNextOffset(const V3& target, float& offset, signed char& nodeInd, bool& ok, bool avoidShortcuts)
{
    ok = true;
    offset = fLaneOffset;
    const int next = ChooseNextSegment(target, nodeInd, ok, avoidShortcuts);
    // Onto a lane we may use on the way out (a finished GPS path stays as it is).
    // Lane offsets run along a segment's own right: where the next segment
    // is entered against its direction (or the one left was), that right is
    // our left, and the offset changes sign to stay on the same side.
    if (next != fSegmentInd || nodeInd != fNodeInd) {
        const float across = ok && nodeInd != fNodeInd ? -fLaneOffset : fLaneOffset;
        offset = SnapToSelectableLane(across, next, nodeInd);
    }
    return next;
}

// Tries the path first, then the one road that carries on, and scores the branches only where
// neither decides. Returning the current segment with nodeInd unchanged means nowhere to go; with
// nodeInd flipped and ok false it means turning round.
int WRoadNav::ChooseNextSegment(const V3& target, signed char& nodeInd, bool& ok, bool avoidShortcuts)
{
    const int current = fSegmentInd;
    const int n = HeadingNode();
    bool firstOnly = false;
    if (fNavType == kTypePath) {
        int i = 0;
        while (i < nPathSegments && pPathSegments[i] != current) ++i;
        if (pPathSegments != nullptr && i + 1 < nPathSegments) {
            // The path's next segment has to touch the node ahead. If it does not, the navigator
            // is heading away from it and turns round.
            const WRoadSegment& next = WRoadNetwork::GetSegment(pPathSegments[i + 1]);
            if (next.fNodeIndex[0] == n || next.fNodeIndex[1] == n) {
                nodeInd = next.fNodeIndex[0] == n ? 1 : 0;
                return pPathSegments[i + 1];
            }
            nodeInd = static_cast<signed char>(1 - fNodeInd);
            ok = false;
            return current;
        }
        // At the end of the path, or off it, a GPS navigator stops while the others switch to
        // direction navigation for good. firstOnly then limits the scoring to the first segment of
        // each branch.
        if (fPathType == kPathGPS) return current;
        fNavType = kTypeDirection;
        firstOnly = pPathSegments != nullptr;
    }
    const WRoadNode& node = WRoadNetwork::GetNode(n);
    const WRoadSegment* onward = WRoadNetwork::GetNextDriveSegment(node, current);
    if (node.fNumSegments <= 1 || (onward == nullptr && GetSegment().IsDecision())) {
        if (UTurnAtEndOfRace) {
            nodeInd = static_cast<signed char>(1 - fNodeInd);
            ok = false;
        }
        return current;
    }
    // A drive segment other than the current one leaves here, so there is nothing to choose;
    // scoring is left for nodes where the rest are decision segments.
    if (onward != nullptr) {
        nodeInd = onward->fNodeIndex[0] == n ? 1 : 0;
        return onward->fIndex;
    }
    V3 u = target;
    const float l = Len(u);
    if (l > 0.0f) u = {u.x / l, u.y / l, u.z / l};
    const int choice = ChooseAtIntersection(n, u, firstOnly, avoidShortcuts, nodeInd);
    if (choice == current) {
        nodeInd = static_cast<signed char>(1 - fNodeInd);
        ok = false;
    }
    return choice;
}

// Follows each branch for up to 20 segments or about 100 m and scores it by its worst misfit with
// the wanted direction u; the lowest score wins and a tie keeps the earlier branch. If nothing
// qualifies, the current segment is returned and the caller turns round.
int WRoadNav::ChooseAtIntersection(int n, const V3& u, bool firstOnly, bool avoidShortcuts, signed char& nodeInd)
{
    const int shortcut = GetShortcutNumber();
    // Holds just the shortcut the navigator is already on, so during a race MakeShortcutDecision
    // keeps a racer out of the others here.
    unsigned long long mask = 0;
    if (shortcut != 0xFF) mask |= 1ull << shortcut;
    const float a = bAiRandomTurns ? bRandom(1.0f) : 1.0f;
    float bestDiff = 2.0f;
    int choice = fSegmentInd;
    const bool respect = RespectDriveThroughBarriers();
    // False for cops and the chopper, whose branches are not tested for barriers.
    const bool checkBarriers = (fPathType != kPathCop && fPathType != kPathChopper) || respect;
    const WRoadNode& node = WRoadNetwork::GetNode(n);
    for (int k = 0; k < node.fNumSegments; ++k) {
        const int first = node.fSegmentIndex[k];
        if (first == fSegmentInd) continue;
        const WRoadSegment* seg = &WRoadNetwork::GetSegment(first);
        int from = n;
        float budget = 100.0f, maxDiff = 0.0f;
        bool rejected = false;
        for (int step = 0; step < (firstOnly ? 1 : 20); ++step) {
            if (step > 0 && budget <= 0.0f) break;
            const bool along = seg->fNodeIndex[0] == from;
            const unsigned int f = seg->fFlags;
            if (checkBarriers && seg->CrossesBarrier(respect)) rejected = true;
            if (bRaceFilter && ((f & kSegNoRaceDirection) || along != seg->IsRaceForward())) rejected = true;
            if (bTrafficFilter && (f & kSegNoTraffic)) rejected = true;
            if (bCopFilter && !seg->ShouldCopsConsider()) rejected = true;
            if (seg->IsShortcut() &&
                (avoidShortcuts ||
                 !MakeShortcutDecision(WRoadNetwork::GetSegmentShortcutNumber(*seg), *seg, &mask)))
                rejected = true;
            V3 chord;
            WRoadNetwork::GetSegmentForwardVector(*seg, chord);
            const float sign = along ? 1.0f : -1.0f;
            // With a = 1, straight ahead scores 0, 60 degrees off scores 0.5 and directly backward
            // scores 2. The score has to be below the starting bestDiff of 2, so that last one is
            // refused.
            const float diff = std::fabs(sign * (chord.x * u.x + chord.y * u.y + chord.z * u.z) - a);
            if (diff > maxDiff) maxDiff = diff;
            if (maxDiff >= bestDiff) rejected = true;
            if (rejected) break;
            budget -= seg->GetLength();
            const int far = WRoadNetwork::GetSegmentOppNode(*seg, from);
            const WRoadSegment* next = WRoadNetwork::GetNextDriveSegment(WRoadNetwork::GetNode(far), seg->fIndex);
            // A branch whose first segment leads nowhere is refused; one that ends further on is
            // judged by the part already followed.
            if (next == nullptr) {
                rejected = step == 0;
                break;
            }
            // One-way segments run from node 0 to node 1, so meeting one at its node 1 rules out
            // the whole branch.
            if (next->IsOneWay() && next->fNodeIndex[1] == far) {
                rejected = true;
                break;
            }
            seg = next;
            from = far;
        }
        if (!rejected && maxDiff < bestDiff) {
            bestDiff = maxDiff;
            choice = first;
            nodeInd = WRoadNetwork::GetSegment(first).fNodeIndex[0] == n ? 1 : 0;
        }
    }
    return choice;
}

// Under the race filter, racers and players can turn only while facing the wrong way. fSegTime is
// measured in the direction of travel, so 0.3 becomes 0.7 for the same place. The old cookies lead
// the other way, so the trail is started anew.
void WRoadNav::Reverse()
{
    if (!fValid) return;
    if (bRaceFilter && !IsWrongWay() && (fPathType == kPathRacer || fPathType == kPathPlayer)) return;
    fSegTime = 1.0f - fSegTime;
    bWasReversed = !bWasReversed;
    fNodeInd = static_cast<signed char>(1 - fNodeInd);
    ReplaceLaneLine();
    EvaluateSplines();
    ClearCookieTrail();
    UpdateCookieTrail(kCookieSpacing);
}

// Shifts fPosition alone; the lane line stays where it is. The trail is dropped because its
// cookies lead to the old place.
void WRoadNav::PullOver(const V3& offset)
{
    ClearCookieTrail();
    fPosition = {fPosition.x + offset.x, fPosition.y + offset.y, fPosition.z + offset.z};
}

// Whether this kind of navigator may enter a shortcut. Without a shortcut number or a race the
// answer is yes; a player's navigator accepts just the shortcut it is on, and a racer's goes by
// the mask, where null allows everything.
bool WRoadNav::MakeShortcutDecision(int shortcut, const WRoadSegment& segment, const unsigned long long* allowedMask) const
{
    if (shortcut == 0xFF || GRaceStatus::fObj == nullptr) return true;
    switch (fPathType) {
    case kPathPlayer:
        return shortcut == GetShortcutNumber();
    case kPathRacer:
        bAssertMsg(shortcut >= 0 && shortcut < WRoadNetwork::kMaxShortcuts,
                   "shortcut_number == bClamp( shortcut_number, 0, GRaceStatus::kMaxShortcuts - 1)");
        return allowedMask == nullptr || ((*allowedMask >> shortcut) & 1ull) != 0;
    case kPathCop: {
        // A cop cuts through only where the AI perpetrator it chases plans to.
        const AITarget* target = pAIVehicle != nullptr ? pAIVehicle->GetPursuitTarget() : nullptr;
        ISimable* chased = target != nullptr ? target->mTargetSimable : nullptr;
        IVehicleAI* driver = UCOM::QueryInterface<IVehicleAI>(chased);
        const WRoadNav* nav = driver != nullptr ? driver->GetDriveToNav() : nullptr;
        return UCOM::QueryInterface<IPerpetrator>(chased) != nullptr && nav != nullptr &&
               nav->IsSegmentInPath(segment.fIndex);
    }
    default:
        return true;
    }
}

bool WRoadNav::IsSegmentInPath(int segment) const
{
    if (fNavType != kTypePath || pPathSegments == nullptr) return false;
    for (int i = 0; i < nPathSegments; ++i)
        if (pPathSegments[i] == segment) return true;
    return false;
}

// fNodeInd 1 means travelling along the segment, so the two disagree when the car faces against
// the race. A segment without a race direction is not wrong either way.
bool WRoadNav::IsWrongWay() const
{
    if (!bRaceFilter || !fValid) return false;
    const WRoadSegment& s = GetSegment();
    if (s.fFlags & kSegNoRaceDirection) return false;
    return (fNodeInd == 1) != s.IsRaceForward();
}

bool WRoadNav::RespectDriveThroughBarriers() const
{
    return fPathType == kPathRacer || fPathType == kPathGPS || fPathType == kPathPlayer || fPathType == kPathPathy ||
           fPathType == kPathRaceRoute;
}

// Travelling backward and an inverted profile cancel out: with both, or neither, the result is
// false. The flag read is the one for the end being headed for.
bool WRoadNav::AreWeGoingBackwardOrIsOurProfileInverted() const
{
    const unsigned int inverted = fNodeInd == 0 ? kSegProfileInvertedStart : kSegProfileInvertedEnd;
    return (fNodeInd == 0) != ((GetSegment().fFlags & inverted) != 0);
}

bool WRoadNav::AreWeAtADeadEnd(const WRoadSegment& segment, int nodeInd)
{
    return WRoadNetwork::GetNode(segment.fNodeIndex[nodeInd]).fNumSegments <= 1;
}

// A decision segment has no shortcut of its own here, so the drive road beyond the node ahead
// answers for it; -1 excludes no segment. 0xFF means none.
int WRoadNav::GetShortcutNumber() const
{
    if (!fValid) return 0xFF;
    const WRoadSegment* s = &GetSegment();
    if (s->IsDecision()) s = WRoadNetwork::GetNextDriveSegment(WRoadNetwork::GetNode(HeadingNode()), -1);
    if (s == nullptr || !s->IsShortcut() || s->fRoadID < 0) return 0xFF;
    return WRoadNetwork::fRoads[s->fRoadID].nShortcut;
}
