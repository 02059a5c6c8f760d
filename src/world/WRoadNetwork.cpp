// Road network: loading the records from the world map, and the race route,
// shortcut, barrier and spline passes run for each race.
#include "world/WRoadNetwork.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/tagged/UGroup.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/RaceDatabase.h"
#include "core/spline/USpline.h"
#include "host/os/OSReport.h"
#include "world/TrackPathManager.h"
#include "world/WGridMaker.h"
#include "world/WRoadNav.h"
#include "world/WRoadSpline.h"
#include "world/WWorld.h"

// Handed out for nodes without a profile, so callers get a valid reference instead of null.
const WRoadProfile WRoadNetwork::fInvalidProfile = {};

namespace {
// Slack for the rounding of stored lengths and node positions, in metres.
constexpr float kRoadSegmentEndSlack = 0.5f;

// Why the last load refused the network, "" when it did not.
char sRefusal[160];

// Keeps the reason for Init, which uses it to tell a damaged network from a map without roads.
// Text beyond the buffer is cut off, and a later call replaces an earlier reason.
__attribute__((format(printf, 1, 2))) void Refuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(sRefusal, sizeof(sRefusal), format, args);
    va_end(args);
    OSReport("Road network refused: %s\n", sRefusal);
}

}  // namespace

WRoadNetwork::WRoadNetwork() {}

// The splines are the only array allocated here; the road records belong to the world's data and
// are not freed.
WRoadNetwork::~WRoadNetwork()
{
    delete[] fSplines;
    fSplines = nullptr;
    fNumRoadNavSplines = 0;
}

// Does nothing while a network exists, so a reload needs Shutdown first. After a failed Load the
// instance remains, with fValid false and the passes over the segments skipped.
void WRoadNetwork::Init()
{
    if (fgRoadNetwork != nullptr) return;
    fgRoadNetwork = new (kMemCategory_AI, "WRoadNetwork", 0) WRoadNetwork;
    fValid = false;
    fValidRaceFilter = false;
    fValidTrafficRoads = true;
    fNumNodes = fNumSegments = fNumIntersections = fNumRoads = 0;
    nRoadMemoryUsage = nNodeMemoryUsage = nProfileMemoryUsage = 0;
    nSegmentMemoryUsage = nIntersectionMemoryUsage = nTotalMemoryUsage = 0;
    const UGroup* root = WWorld::fgWorld != nullptr ? WWorld::fgWorld->fRootWorldGroup : nullptr;
    // Cleared so that a reason left by an earlier load is not taken for this one's.
    sRefusal[0] = '\0';
    if (!Load(root)) {
        // A track whose roads are refused cannot be raced: every car would
        // be off the road. A map without roads is not refused.
        if (sRefusal[0] != '\0') bDataError(WWorld::fgWorld->fRootWorldFileName, "road network", "%s", sRefusal);
        return;
    }
    ResolveBarriers();
    // The splines come before the shortcuts: placing a race's shortcut
    // markers runs a navigator, which reads them.
    ResolveRoadNavSplines();
    ResolveShortcuts();
    ResetRaceSegments();
}

// Can be called again or without Init, since deleting null does nothing. The counts go to zero
// along with the pointers, so loops over the records run no passes.
void WRoadNetwork::Shutdown()
{
    delete fgRoadNetwork;
    fgRoadNetwork = nullptr;
    // The records live in the world's data, which may be unloaded next: a
    // race set up after this must find no roads rather than freed ones.
    fProfiles = nullptr;
    fNodes = nullptr;
    fSegments = nullptr;
    fRoads = nullptr;
    fNumProfiles = fNumNodes = fNumSegments = fNumIntersections = fNumRoads = 0;
    fValid = false;
    fValidRaceFilter = false;
}

namespace {

// The payload of record `tag`, or null when missing or too short for `count` records of `size` bytes.
void* Records(const UGroup* group, unsigned int tag, unsigned int count, unsigned int size, bool& bad)
{
    // The lookup can come back null, at the group's end or on another tag, and these count alike
    // as missing. That is bad only if the header promises records.
    const UData* data = group->DataLocateTag(tag);
    if (data == nullptr || data == group->DataEnd() || data->fTag != tag) {
        if (count != 0) bad = true;
        return nullptr;
    }
    // The product is taken in 64 bits, so a huge count from the data cannot wrap round and pass as
    // small.
    if (static_cast<unsigned long long>(count) * size > data->fSize) bad = true;
    return const_cast<void*>(data->GetDataConst());
}

}  // namespace

// Points the static tables straight into the group's payload without copying, so that data has to
// outlive them, and flags set later are written into it. Returning false without a call to Refuse
// means that the map has no roads; with one, that the data is damaged.
bool WRoadNetwork::Load(const UGroup* root)
{
    if (root == nullptr) return false;
    const UGroup* group = root->GroupLocateTag(kRoadTag_RNgp);
    if (group == nullptr || group == root->GroupEnd() || group->fTag != kRoadTag_RNgp) return false;
    const UData* head = group->DataLocateTag(kRoadTag_RNhd);
    if (head == nullptr || head == group->DataEnd() || head->fTag != kRoadTag_RNhd ||
        head->fSize < sizeof(WRoadNetworkInfo)) {
        Refuse("no header");
        return false;
    }
    const WRoadNetworkInfo* info = static_cast<const WRoadNetworkInfo*>(head->GetDataConst());
    fNumProfiles = info->fNumProfiles;
    fNumNodes = info->fNumNodes;
    fNumSegments = info->fNumSegments;
    fNumIntersections = info->fNumIntersections;
    fNumRoads = info->fNumRoads;
    nRoadMemoryUsage = fNumRoads * sizeof(WRoad);
    nNodeMemoryUsage = fNumNodes * sizeof(WRoadNode);
    nProfileMemoryUsage = fNumProfiles * sizeof(WRoadProfile);
    nSegmentMemoryUsage = fNumSegments * sizeof(WRoadSegment);
    nIntersectionMemoryUsage = fNumIntersections * 64;
    nTotalMemoryUsage =
        nRoadMemoryUsage + nNodeMemoryUsage + nProfileMemoryUsage + nSegmentMemoryUsage + nIntersectionMemoryUsage;
    // A header without nodes is treated as a map without roads, not as damage.
    if (fNumNodes == 0) return false;
    bool bad = false;
    fProfiles = static_cast<WRoadProfile*>(Records(group, kRoadTag_RNpf, fNumProfiles, sizeof(WRoadProfile), bad));
    fNodes = static_cast<WRoadNode*>(Records(group, kRoadTag_RNnd, fNumNodes, sizeof(WRoadNode), bad));
    fSegments = static_cast<WRoadSegment*>(Records(group, kRoadTag_RNsg, fNumSegments, sizeof(WRoadSegment), bad));
    fRoads = static_cast<WRoad*>(Records(group, kRoadTag_RNrd, fNumRoads, sizeof(WRoad), bad));
    if (bad) Refuse("a record is missing or shorter than the header's count");
    // The order matters: CheckRecords indexes the tables up to their counts, so it runs only after
    // the sizes have been found sufficient.
    if (bad || !CheckRecords()) {
        fNumProfiles = fNumNodes = fNumSegments = fNumIntersections = fNumRoads = 0;
        return false;
    }
    fValid = true;
    return true;
}

// Later code indexes with these values unchecked, so they are verified once here. Nodes come
// before segments because the segment test looks up node positions.
bool WRoadNetwork::CheckRecords()
{
    for (unsigned int i = 0; i < fNumProfiles; ++i) {
        const WRoadProfile& p = fProfiles[i];
        if (p.fNumZones > kRoadProfileMaxZones || p.fMiddleZone > p.fNumZones) {
            Refuse("profile %u has %u zones, middle %u", i, p.fNumZones, p.fMiddleZone);
            return false;
        }
    }
    for (unsigned int i = 0; i < fNumNodes; ++i) {
        const WRoadNode& n = fNodes[i];
        // The segment count is tested first, and the loop below is skipped if it is too large, so
        // the list is not read past its end. A negative profile index is allowed and means no
        // profile.
        bool ok = n.fIndex == static_cast<short>(i) && n.fNumSegments <= kRoadNodeMaxSegments &&
                  n.fProfileIndex < static_cast<int>(fNumProfiles);
        for (int k = 0; ok && k < n.fNumSegments; ++k) ok = n.fSegmentIndex[k] < fNumSegments;
        if (!ok) {
            Refuse("node %u has a bad index, profile or segment list", i);
            return false;
        }
    }
    for (unsigned int i = 0; i < fNumSegments; ++i) {
        const WRoadSegment& s = fSegments[i];
        // A road of -1 means that the segment belongs to none; anything lower is refused.
        if (s.fIndex != static_cast<short>(i) || s.fNodeIndex[0] >= fNumNodes || s.fNodeIndex[1] >= fNumNodes ||
            s.fRoadID >= static_cast<int>(fNumRoads) || s.fRoadID < -1) {
            Refuse("segment %u has a bad index, node or road", i);
            return false;
        }
        // A segment's length is measured along its curve, so its end nodes
        // are never further apart; a node moved by damage is. The distances
        // of the race, and every time reckoned from them, would be nonsense.
        const UMath::Vector3& a = fNodes[s.fNodeIndex[0]].fPosition;
        const UMath::Vector3& b = fNodes[s.fNodeIndex[1]].fPosition;
        const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        const float chord = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Written as a negated comparison so that a NaN position or length is refused too. A 100 m
        // segment may have its nodes up to 101.5 m apart.
        if (!(chord <= s.GetLength() * 1.01f + kRoadSegmentEndSlack)) {
            Refuse("segment %u joins nodes %.1f m apart in %.1f m of road", i, static_cast<double>(chord),
                   static_cast<double>(s.GetLength()));
            return false;
        }
    }
    return true;
}

void WRoadNetwork::GetSegmentNodes(const WRoadSegment& segment, const WRoadNode* nodes[2])
{
    nodes[0] = &fNodes[segment.fNodeIndex[0]];
    nodes[1] = &fNodes[segment.fNodeIndex[1]];
}

const WRoadProfile& WRoadNetwork::GetSegmentProfile(const WRoadSegment& segment, int end)
{
    const WRoadNode& node = fNodes[segment.fNodeIndex[end]];
    return node.fProfileIndex < 0 ? fInvalidProfile : fProfiles[node.fProfileIndex];
}

// Both or neither: if one end has no profile, both results are the empty one and the answer is
// false, so a caller cannot mix a real profile with a blank one.
bool WRoadNetwork::GetSegmentProfiles(const WRoadSegment& segment, const WRoadProfile* profiles[2])
{
    const WRoadNode* nodes[2];
    GetSegmentNodes(segment, nodes);
    if (nodes[0]->fProfileIndex < 0 || nodes[1]->fProfileIndex < 0) {
        profiles[0] = profiles[1] = &fInvalidProfile;
        return false;
    }
    profiles[0] = &fProfiles[nodes[0]->fProfileIndex];
    profiles[1] = &fProfiles[nodes[1]->fProfileIndex];
    return true;
}

// The first segment at the node that is not a decision segment and not exclude, or null. Passing
// -1 excludes nothing. Navigation uses it to see whether a road simply carries on through the
// node.
const WRoadSegment* WRoadNetwork::GetNextDriveSegment(const WRoadNode& node, int exclude)
{
    for (int k = 0; k < node.fNumSegments; ++k) {
        const WRoadSegment& s = fSegments[node.fSegmentIndex[k]];
        if (node.fSegmentIndex[k] != exclude && !s.IsDecision()) return &s;
    }
    return nullptr;
}

// ---- race route

void WRoadNetwork::ResetRaceSegments()
{
    // Leaves the shortcut and barrier flags alone; they share fFlags but have their own reset
    // methods.
    fValidRaceFilter = false;
    for (unsigned int i = 0; i < fNumSegments; ++i)
        fSegments[i].fFlags &= ~static_cast<unsigned int>(kSegInRace | kSegRaceForward);
}

// Does nothing unless nav holds a path. Directions come from neighbouring pairs, so the last
// segment gets its direction from the one before it, and a path of a single segment is marked as
// in the race without a direction.
void WRoadNetwork::AddRaceSegments(const WRoadNav* nav)
{
    if (nav == nullptr || nav->fNavType != WRoadNav::kTypePath || nav->pPathSegments == nullptr) return;
    for (int i = 0; i < nav->nPathSegments; ++i) {
        fSegments[nav->pPathSegments[i]].fFlags |= kSegInRace;
        if (i + 1 < nav->nPathSegments) FlagSegmentRaceDirection(nav->pPathSegments[i], nav->pPathSegments[i + 1]);
    }
}

// The race leaves first, and enters second, through the node they share. With first running from
// node 4 to 7 and second from 7 to 9, both are forward; were second stored as 9 to 7, it would be
// travelled against its direction.
void WRoadNetwork::FlagSegmentRaceDirection(int first, int second)
{
    WRoadSegment& a = fSegments[first];
    WRoadSegment& b = fSegments[second];
    const auto touches = [](unsigned short node, const WRoadSegment& s) {
        return node == s.fNodeIndex[0] || node == s.fNodeIndex[1];
    };
    a.SetRaceRouteForward(!touches(a.fNodeIndex[0], b));
    b.SetRaceRouteForward(touches(b.fNodeIndex[0], a));
}

// True when the race runs along the segment toward the given node, whichever way the segment is
// stored.
bool WRoadNetwork::WithTheRace(const WRoadSegment& segment, int node)
{
    if (segment.fFlags & kSegNoRaceDirection) return false;
    return (node == segment.fNodeIndex[1] && segment.IsRaceForward()) ||
           (node == segment.fNodeIndex[0] && !segment.IsRaceForward());
}

// For each race entry segment that starts at a junction, this looks for decision segments that
// feed it from a drive road on which the race arrives. The route is then d toward o, across t to
// n, and on along s. Segments that already have a race direction are left as they are.
void WRoadNetwork::AddMissingDecisionSegmentsToRace()
{
    for (unsigned int i = 0; i < fNumSegments; ++i) {
        const WRoadSegment& s = fSegments[i];
        if (!(s.fFlags & kSegRaceEntry) || (s.fFlags & kSegNoRaceDirection)) continue;
        int n;
        // n is the node where the race enters s, and it needs more than two segments to be a
        // junction.
        if (fNodes[s.fNodeIndex[0]].fNumSegments > 2 && s.IsRaceForward())
            n = s.fNodeIndex[0];
        else if (fNodes[s.fNodeIndex[1]].fNumSegments > 2 && !s.IsRaceForward())
            n = s.fNodeIndex[1];
        else
            continue;
        const WRoadNode& node = fNodes[n];
        for (int k = 0; k < node.fNumSegments; ++k) {
            WRoadSegment& t = fSegments[node.fSegmentIndex[k]];
            if (!t.IsDecision() || t.CrossesBarrier(true)) continue;
            const int o = t.fNodeIndex[0] == n ? t.fNodeIndex[1] : t.fNodeIndex[0];
            const WRoadSegment* d = GetNextDriveSegment(fNodes[o], -1);
            if (d == nullptr || (d->fFlags & kSegNoRaceDirection) || !WithTheRace(*d, o) ||
                !(t.fFlags & kSegNoRaceDirection))
                continue;
            t.fFlags |= kSegInRace;
            t.SetRaceRouteForward(t.fNodeIndex[1] == n);
        }
    }
}

// ---- shortcuts

void WRoadNetwork::ResetShortcuts()
{
    for (unsigned int i = 0; i < fNumSegments; ++i) fSegments[i].fFlags &= ~static_cast<unsigned int>(kSegShortcut);
    for (unsigned int i = 0; i < fNumRoads; ++i) fRoads[i].nShortcut = 0xFF;
}

// Starts from a clean state, so without race parameters no shortcuts remain. A navigator is placed
// at each marker to find its road, and that whole road takes the marker's index as its number. If
// two markers land on one road, the later number stands.
void WRoadNetwork::ResolveShortcuts()
{
    ResetShortcuts();
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    if (parms != nullptr) {
        const unsigned int count = parms->GetNumShortcuts();
        bAssertMsg(count <= GRaceStatus::kMaxShortcuts, "num_shortcuts <= GRaceStatus::kMaxShortcuts");
        WRoadNav nav;
        nav.bDecisionFilter = true;
        nav.SetNavType(WRoadNav::kTypeDirection);
        for (unsigned int i = 0; i < count && i < GRaceStatus::kMaxShortcuts; ++i) {
            const GMarker* marker = parms->GetShortcut(i);
            if (marker == nullptr) continue;
            nav.InitAtPoint(marker->mPosition, marker->mDirection, true, 1.0f, 0, 0, 32.0f);
            // A shortcut marker off every road is a content error.
            bAssertMsg(nav.IsValid(), "shortcut marker finds no road segment");
            if (!nav.IsValid()) continue;
            const WRoadSegment& segment = fSegments[nav.fSegmentInd];
            if (segment.fRoadID != -1) fRoads[segment.fRoadID].nShortcut = static_cast<unsigned char>(i);
        }
    }
    MarkShortcuts();
}

// Copies the road's state into the flags of its segments, so IsShortcut can be answered per
// segment. It has to run after the road numbers are set.
void WRoadNetwork::MarkShortcuts()
{
    for (unsigned int i = 0; i < fNumSegments; ++i) {
        WRoadSegment& s = fSegments[i];
        if (s.fRoadID != -1 && fRoads[s.fRoadID].nShortcut != 0xFF) s.fFlags |= kSegShortcut;
    }
}

int WRoadNetwork::FindNonRaceShortcutSegment()
{
    for (unsigned int i = 0; i < fNumSegments; ++i)
        if (fSegments[i].IsShortcut() && (fSegments[i].fFlags & kSegNoRaceDirection)) return static_cast<int>(i);
    return -1;
}

// ---- barriers

void WRoadNetwork::ResetBarriers()
{
    for (unsigned int i = 0; i < fNumSegments; ++i)
        fSegments[i].fFlags &= ~static_cast<unsigned int>(kSegCrossesBarrier | kSegCrossesPlayerBarrier);
}

// Works in two stages for each enabled barrier: the grid supplies segments near the barrier's
// line, then SegmentCrossesBarrier tests those against it. Without a grid the flags stay cleared.
void WRoadNetwork::ResolveBarriers()
{
    ResetBarriers();
    const WGrid* grid = WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr;
    if (grid == nullptr || fgRoadNetwork == nullptr) return;
    for (int b = 0; b < TheTrackPathManager.NumBarriers; ++b) {
        const TrackPathBarrier& barrier = TheTrackPathManager.pBarriers[b];
        if (!barrier.Enabled) continue;
        // Barriers lie in a plane where world z is x and world -x is y: point (3, 5) becomes x =
        // -5, z = 3. SegmentCrossesBarrier converts the other way, so the two have to change
        // together.
        const UMath::Vector4 line[2] = {{-barrier.Points[0].y, 0.0f, barrier.Points[0].x, 0.0f},
                                        {-barrier.Points[1].y, 0.0f, barrier.Points[1].x, 0.0f}};
        WGridNodeList& gridNodes = fgRoadNetwork->fGridNodes;
        gridNodes.clear();
        grid->FindNodes(line, gridNodes);
        constexpr unsigned int kMaxSegments = 1024;
        UTL::FixedVector<unsigned int, kMaxSegments, 16> segments;
        for (unsigned int g : gridNodes) {
            const WGridNode* node = grid->fNodes[g];
            if (node == nullptr) continue;
            WGridNode::iterator it(node, WGrid_kRoadSegment);
            for (const unsigned int* ind = it.GetIndPtr(); ind != nullptr; ind = it.GetIndPtr()) {
                bAssertMsg(static_cast<int>(*ind) < static_cast<int>(fNumSegments),
                           "segment_number < (int) roadNetwork.GetNumSegments()");
                // A segment can be listed in several grid nodes. Keeping the list sorted lets
                // duplicates be found and skipped.
                unsigned int pos = 0;
                while (pos < segments.size() && segments[pos] < *ind) ++pos;
                if (pos < segments.size() && segments[pos] == *ind) continue;
                bAssertMsg(segments.size() < kMaxSegments, "too many road segments along one barrier");
                // Grows the list by one, then shifts the tail up to make room. Inserting 7 into 2,
                // 5, 9 gives pos = 2, the 9 moves up one place, and the result is 2, 5, 7, 9.
                segments.push_back(*ind);
                for (unsigned int k = segments.size() - 1; k > pos; --k) segments[k] = segments[k - 1];
                segments[pos] = *ind;
            }
        }
        for (unsigned int ind : segments) {
            WRoadSegment& s = fSegments[ind];
            if (SegmentCrossesBarrier(&s, &barrier))
                s.fFlags |= barrier.PlayerBarrier ? kSegCrossesPlayerBarrier : kSegCrossesBarrier;
        }
    }
}

// Tests the segment's curve as a chain of straight pieces, one for about each 10 m and at least 4:
// 55 m gives 6 pieces, 20 m gives 4. Fewer pieces would cut across bends and could miss a barrier
// there.
bool WRoadNetwork::SegmentCrossesBarrier(const WRoadSegment* segment, const TrackPathBarrier* barrier)
{
    USpline spline;
    BuildSegmentSpline(*segment, spline);
    int n = static_cast<int>(std::ceil(segment->GetLength() / 10.0f));
    if (n < 4) n = 4;
    bVector2 prev;
    for (int i = 0; i <= n; ++i) {
        UMath::Vector4 p;
        spline.EvaluateSpline(static_cast<float>(i) / static_cast<float>(n), p);
        const bVector2 q(p.z, -p.x);
        // The first sample has no predecessor, so testing begins with the second.
        if (i > 0 && DoLinesIntersect(prev, q, barrier->Points[0], barrier->Points[1])) return true;
        prev = q;
    }
    return false;
}

// ---- spline cache

void WRoadNetwork::ResolveRoadNavSplines()
{
    // Makes one spline per segment at the same index, so a segment's number also finds its spline.
    // The destructor frees the array.
    fNumRoadNavSplines = fNumSegments;
    if (fNumSegments == 0) return;
    fSplines = new (kMemCategory_Physics, "RoadNavSplines", 0) WRoadSpline[fNumSegments];
    for (unsigned int i = 0; i < fNumSegments; ++i) fSplines[i].setSegment(&fSegments[i]);
}
