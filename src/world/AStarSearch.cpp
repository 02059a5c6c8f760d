// The incremental A* search over roads: admissibility by path type, the
// sorted open list, road walks between intersections, and the expansion of a
// found way into the navigator's path of segments.
#include <cmath>

#include "core/Korb.hpp"
#include "main/Joylog.h"
#include "world/PathFinder.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

constexpr unsigned int kSegNoPathing = 0x08000000;
constexpr bool bGPSChecksForBarriers = true;

float Distance(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
const WRoadSegment& Seg(int i) { return WRoadNetwork::GetSegment(i); }
const WRoadNode& Node(int i) { return WRoadNetwork::GetNode(i); }
int Opp(int segment, int node) { return WRoadNetwork::GetSegmentOppNode(segment, node); }
bool EntersAtStart(const WRoadSegment& s, int node) { return s.fNodeIndex[0] == node; }
// Counts x in steps of ASTAR_METRIC_SCALE, rounded to the nearest: 2.6 steps give 3. A negative x
// gives 0.
unsigned short Quarters(float x)
{
    // Costs beyond the 16 bits stay at the largest cost instead of wrapping round to small ones.
    const int q = static_cast<int>(x / ASTAR_METRIC_SCALE + 0.5f);
    return static_cast<unsigned short>(q < 0 ? 0 : (q > 0xFFFF ? 0xFFFF : q));
}

}  // namespace

AStarSearch::TickerFunc AStarSearch::sTicker = &bGetTicker;
// The cast picks the one-argument overload, since the function's bare name would be ambiguous.
AStarSearch::TickerDifferenceFunc AStarSearch::sTickerDifference = static_cast<float (*)(unsigned int)>(&bGetTickerDifference);

// Rounds to the same steps as the stored cost. Totals are built from rounded parts, so StoredG can
// take the rounded goal distance off again and get the travelled cost back, unless the total was
// capped.
float AStarRound(float x) { return static_cast<float>(Quarters(x)) * ASTAR_METRIC_SCALE; }

void BitCache::InitBits()
{
    for (int i = 0; i < nBytes; ++i) mData[i] = 0;
}
// An index out of range reads as clear here, and the two setters below refuse it without touching
// memory.
bool BitCache::GetBit(int i) const { return i >= 0 && i < nBits && ((mData[i / 8] >> (i % 8)) & 1) != 0; }
bool BitCache::SetBit(int i)
{
    if (i < 0 || i >= nBits) return false;
    mData[i / 8] |= static_cast<unsigned char>(1u << (i % 8));
    return true;
}
bool BitCache::ResetBit(int i)
{
    if (i < 0 || i >= nBits) return false;
    mData[i / 8] &= static_cast<unsigned char>(~(1u << (i % 8)));
    return true;
}

// Must run before Init, which clears the bit arrays and writes into the node pool set here. The
// pool itself is not cleared: the open and closed bits tell which slots hold a node of the current
// search.
void AStarSearch::Setup(AStarNode* nodes, int numNodes, unsigned char* openBits, unsigned char* closedBits)
{
    bAssertMsg(nodes != nullptr && openBits != nullptr && closedBits != nullptr,
               "nodes!=NULL && open_bits!=NULL && closed_bits!=NULL");
    pNodes = nodes;
    nMaxAStarNodes = numNodes;
    mIsOpen.Init(openBits, numNodes);
    mIsClosed.Init(closedBits, numNodes);
    mIsOpen.InitBits();
    mIsClosed.InitBits();
    lOpen = nullptr;
    nState = ASTAR_UNINITIALIZED;
}

// Maps a segment and the node it is left by to a pool slot: 0 and 1 for the start segment, 2 and 3
// for the goal, then two per road, one for each direction. Road 5 left by its end node gets 4 + 2
// * 5 + 1 = 15. All plain segments of a road share its two slots, so the search keeps one best way
// per road and direction.
int AStarSearch::NodeHash(const WRoadSegment& segment, int node) const
{
    const int d = node == segment.fNodeIndex[0] ? 0 : 1;
    if (segment.fIndex == nStartSegment) return d;
    if (IsGoal(segment, node)) return 2 + d;
    // Four slots are reserved, so a pool of 100 nodes takes road IDs 0 to 47. A road beyond that
    // yields -1, which AddToOpens and Open both turn away.
    const bool inRange = 0 <= segment.fRoadID && segment.fRoadID < (nMaxAStarNodes - 4) / 2;
    bAssertMsg(inRange, "0 <= segment->fRoadID && segment->fRoadID < (nMaxAStarNodes - 4) / 2");
    return inRange ? 4 + 2 * segment.fRoadID + d : -1;
}

// Without a goal direction pGoalNode is null and the goal segment counts whichever end it is left
// by; with one, only the end it points at does.
bool AStarSearch::IsGoal(const WRoadSegment& segment, int node) const
{
    return segment.fIndex == nGoalSegment && (pGoalNode == nullptr || pGoalNode == &Node(node));
}

float AStarSearch::GoalDistance(int node) const { return Distance(Node(node).fPosition, vGoalPosition); }

// The travelled cost is not kept in the node. It is the total less the goal distance, which must
// be rounded exactly as it was when the total was made.
float AStarSearch::StoredG(const AStarNode& n) const
{
    return static_cast<float>(n.fTotalCost) * ASTAR_METRIC_SCALE - AStarRound(GoalDistance(n.nRoadNode));
}

// Decides whether a path type may use s in the given sense. The search and the later path
// expansion both ask here, so a rule changed for one changes for the other.
bool AStarSearch::Admissible(const WRoadSegment& s, bool enteringAtStart, int pathType) const
{
    const bool wrongWay = s.IsOneWay() && !enteringAtStart;
    const int shortcut = WRoadNetwork::GetSegmentShortcutNumber(s);
    switch (pathType) {
    case WRoadNav::kPathGPS:
        return !wrongWay && !(bGPSChecksForBarriers && s.CrossesBarrier(true));
    case WRoadNav::kPathCop:
        // One-way roads and barriers are not tested for this type, so its paths may run against
        // the traffic.
        return !(s.fFlags & kSegNoPathing) &&
               !(s.IsShortcut() && !pRoadNav->MakeShortcutDecision(shortcut, s, &nShortcutAllowed));
    case WRoadNav::kPathRacer:
    case WRoadNav::kPathPathy:
        if (s.fFlags & kSegNoPathing) return false;
        if (s.IsShortcut()) {
            // The requester's allow flags decide alone.
            if (pShortcutAllowed != nullptr) return shortcut < WRoadNetwork::kMaxShortcuts && pShortcutAllowed[shortcut] != 0;
            if (!pRoadNav->MakeShortcutDecision(shortcut, s, &nShortcutAllowed)) return false;
        }
        return !wrongWay && !s.CrossesBarrier(true);
    case WRoadNav::kPathPlayer:
        // The only shortcut open to this type is the one the navigator is already on.
        if (s.IsShortcut() && shortcut != pRoadNav->GetShortcutNumber()) return false;
        return !wrongWay && !s.CrossesBarrier(true);
    case WRoadNav::kPathRaceRoute:
        if (s.IsShortcut()) {
            bAssertMsg(pShortcutAllowed != nullptr, "NULL != this->pShortcutAllowed");
            if (pShortcutAllowed == nullptr || shortcut >= WRoadNetwork::kMaxShortcuts || pShortcutAllowed[shortcut] == 0)
                return false;
        }
        return !s.CrossesBarrier(true) && !wrongWay;
    case WRoadNav::kPathChopper:
        return (s.fFlags & kSegChopperAvoid) == 0;
    default:
        return true;
    }
}

// Resets the last search, finds the goal's segment and seeds the open list with one or both ends
// of the start segment. It can settle the result at once as no way or a trivial way; otherwise the
// state stays at searching and Service does the work. The navigator must already stand on a
// segment.
void AStarSearch::Init(WRoadNav* nav, const UMath::Vector3* goalPos, const UMath::Vector3* goalDir,
                       const char* shortcutAllowed, bool prohibitSideRoutes, bool ignoreStartDirection)
{
    bAssertMsg(goalPos != nullptr, "goal_position");
    bAssertMsg(nav != nullptr, "road_nav");
    mIsOpen.InitBits();
    mIsClosed.InitBits();
    lOpen = nullptr;
    pSolution = nullptr;
    nState = ASTAR_SEARCHING;
    fSearchTime = 0.0f;
    nServices = nSteps = 0;
    vGoalPosition = *goalPos;
    pRoadNav = nav;
    bProhibitSideroutes = prohibitSideRoutes;
    pShortcutAllowed = shortcutAllowed;
    nShortcutCached = nShortcutAllowed = 0;
    pGoalNode = nullptr;
    nGoalSegment = nStartSegment = -1;

    const int onShortcut = nav->GetShortcutNumber();
    // 0xFF stands for no shortcut. The upper bound keeps the index inside the caller's allow
    // flags.
    if (onShortcut != 0xFF && onShortcut < WRoadNetwork::kMaxShortcuts) {
        nShortcutCached |= 1ull << onShortcut;
        nShortcutAllowed |= 1ull << onShortcut;
        if (nav->fPathType == WRoadNav::kPathRaceRoute && shortcutAllowed != nullptr && shortcutAllowed[onShortcut] == 0) {
            nState = ASTAR_NO_WAY;
            return;
        }
    }

    // A throwaway navigator finds the goal's segment. It takes over the path type and filters so
    // that the goal is sought under the requester's own rules.
    WRoadNav goal;
    goal.SetNavType(WRoadNav::kTypeDirection);
    goal.SetPathType(nav->fPathType);
    goal.bRaceFilter = nav->bRaceFilter;
    goal.bTrafficFilter = nav->bTrafficFilter;
    goal.bCopFilter = nav->bCopFilter;
    goal.bDecisionFilter = nav->bDecisionFilter;
    const UMath::Vector3 dir = goalDir != nullptr ? *goalDir : UMath::Vector3{1.0f, 0.0f, 0.0f};
    bIgnoreDirection = goalDir == nullptr && ignoreStartDirection;
    if (!goal.InitAtPoint(*goalPos, dir, false, 0.0f, 0, 0, 32.0f)) {
        nState = ASTAR_NO_WAY;
        return;
    }
    nGoalSegment = goal.fSegmentInd;
    // The fraction is turned round when the goal navigator heads for node 0, so 0.3 becomes 0.7
    // and the value is counted from one fixed end of the segment.
    nav->SetPathGoal(goal.fSegmentInd, goal.fNodeInd == 1 ? goal.fSegTime : 1.0f - goal.fSegTime);
    nStartSegment = nav->fSegmentInd;
    // The goal already lies on the trail ahead, so nothing is opened and no solution node is set.
    if (nav->IsSegmentInCookieTrail(nGoalSegment, false)) {
        nState = ASTAR_TRIVIAL_WAY;
        return;
    }
    if (goalDir != nullptr) pGoalNode = &Node(Seg(nGoalSegment).fNodeIndex[goal.fNodeInd]);

    const WRoadSegment& start = Seg(nStartSegment);
    const int heading = start.fNodeIndex[nav->fNodeInd];
    // A start node has travelled nothing, so its total is just the goal distance. The parent -1
    // marks the end of the chain for Finish.
    Open(NodeHash(start, heading), -1, nStartSegment, heading, AStarRound(GoalDistance(heading)));
    const bool forwardOnly = nav->bOnlyPathfindForward ||
                             (nav->fPathType == WRoadNav::kPathRaceRoute && !bIgnoreDirection && !ignoreStartDirection);
    // Opening the node behind as well lets the search begin with a turn; ExpandPath reverses the
    // navigator if that one wins.
    if (!forwardOnly) {
        const int behind = start.fNodeIndex[1 - nav->fNodeInd];
        Open(NodeHash(start, behind), -1, nStartSegment, behind, AStarRound(GoalDistance(behind)));
    }
}

// Fills the slot and links it into the list, which stays sorted by cost so that the head is the
// cheapest. A slot already in the list must be unlinked first, or its neighbours keep stale links.
// Hashes and indices are stored as shorts and must fit.
void AStarSearch::Open(int hash, int parent, int segment, int roadNode, float f)
{
    if (hash < 0 || hash >= nMaxAStarNodes) return;
    AStarNode& n = pNodes[hash];
    n.nParentHash = static_cast<short>(parent);
    n.nSegmentIndex = static_cast<short>(segment);
    n.nRoadNode = static_cast<short>(roadNode);
    n.fTotalCost = Quarters(f);
    // Before the first node whose cost is not lower: equal costs, the newer first.
    AStarNode* before = nullptr;
    AStarNode* at = lOpen;
    while (at != nullptr && at->fTotalCost < n.fTotalCost) {
        before = at;
        at = at->pNext;
    }
    n.pPrev = before;
    n.pNext = at;
    if (at != nullptr) at->pPrev = &n;
    (before != nullptr ? before->pNext : lOpen) = &n;
    mIsOpen.SetBit(hash);
}

// Mends the links only. The open bit is left as it is, so each caller clears it.
void AStarSearch::Unlink(AStarNode* n)
{
    (n->pPrev != nullptr ? n->pPrev->pNext : lOpen) = n->pNext;
    if (n->pNext != nullptr) n->pNext->pPrev = n->pPrev;
    n->pPrev = n->pNext = nullptr;
}

// Offers a way over s, entered at fromNode, to the slot at its far end. `extra` is the length
// covered between the parent's node and s. With a parent total of 50 and goal distance of 30, the
// parent has travelled 20; an extra of 10 and a length of 5 make 35, and a far end 12 from the
// goal gets a total of 47.
void AStarSearch::AddToOpens(const WRoadSegment& s, int fromNode, int parentHash, float extra)
{
    if (!Admissible(s, EntersAtStart(s, fromNode), pRoadNav->fPathType)) return;
    const AStarNode& parent = pNodes[parentHash];
    const float gParent =
        static_cast<float>(parent.fTotalCost) * ASTAR_METRIC_SCALE - AStarRound(GoalDistance(parent.nRoadNode));
    const float g = AStarRound(gParent + extra + s.GetLength());
    const int far = Opp(s.fIndex, fromNode);
    const int hash = NodeHash(s, far);
    if (hash < 0) return;
    AStarNode& n = pNodes[hash];
    const bool open = mIsOpen.GetBit(hash), closed = mIsClosed.GetBit(hash);
    // On a tie the way found first stays.
    if (open && StoredG(n) <= g) return;
    if (closed && StoredG(n) <= g) return;
    if (open) {
        Unlink(&n);
        mIsOpen.ResetBit(hash);
    }
    // A cheaper way to a closed slot opens it again, so the roads beyond it are expanded anew from
    // the lower cost.
    if (closed) mIsClosed.ResetBit(hash);
    Open(hash, parentHash, s.fIndex, far, g + AStarRound(GoalDistance(far)));
}

// Follows a road through nodes that join just two segments until it meets the goal, a junction or
// a dead end. `out` names the last segment, the node it is entered by and the length before it.
// For segments of 40, 30 and 20 and a starting length of 0 it reports the third with 70;
// AddToOpens then adds the 20 itself.
int AStarSearch::WalkToNextDecisionNode(int node, int segment, float length, Walk& out) const
{
    const int first = segment;
    for (;;) {
        const WRoadSegment& s = Seg(segment);
        const int o = Opp(segment, node);
        out = Walk{segment, node, length};
        // Tested before the admissibility and the dead-end check, so a goal on a dead-end road is
        // still found. AddToOpens checks admissibility again.
        if (IsGoal(s, o)) return kWalkGoal;
        const WRoadNode& on = Node(o);
        if (on.fNumSegments < 2 || !Admissible(s, EntersAtStart(s, node), pRoadNav->fPathType)) return kWalkDead;
        if (on.fNumSegments > 2) return kWalkDecision;
        length += s.GetLength();
        const int next = on.fSegmentIndex[0] == segment ? on.fSegmentIndex[1] : on.fSegmentIndex[0];
        if (next == first) return kWalkDead;  // round a loop
        node = o;
        segment = next;
    }
}

// Opens the roads leaving the popped node's intersection. Plain segments are walked to the next
// junction; a decision segment is a link, so the road behind it is looked up first and the walk
// starts there.
void AStarSearch::Expand(int hash)
{
    const AStarNode& popped = pNodes[hash];
    const int rn = popped.nRoadNode;
    const WRoadNode& node = Node(rn);
    for (int k = 0; k < node.fNumSegments; ++k) {
        const int si = node.fSegmentIndex[k];
        // Leaving by the segment of arrival would be a turn on the spot.
        if (si == popped.nSegmentIndex) continue;
        const WRoadSegment& s = Seg(si);
        const int far = Opp(si, rn);
        if (IsGoal(s, far)) {
            AddToOpens(s, rn, hash, 0.0f);
            continue;
        }
        if (!Admissible(s, EntersAtStart(s, rn), pRoadNav->fPathType)) continue;
        int walkNode = -1, walkSegment = -1;
        float extra = 0.0f;
        if (!s.IsDecision()) {
            walkNode = rn;
            walkSegment = si;
        } else {
            const WRoadNode& fn = Node(far);
            bool done = false;
            // Looks past the link for the goal or a plain segment. The goal ends the look-up at
            // once; among several plain segments the last one listed is walked.
            for (int j = 0; j < fn.fNumSegments && !done; ++j) {
                const int ti = fn.fSegmentIndex[j];
                if (ti == si) continue;
                const WRoadSegment& t = Seg(ti);
                if (IsGoal(t, Opp(ti, far))) {
                    AddToOpens(t, far, hash, s.GetLength());
                    done = true;
                } else if (!t.IsDecision()) {
                    walkNode = far;
                    walkSegment = ti;
                }
            }
            if (done) continue;
            extra = s.GetLength();
        }
        bAssertMsg(walkNode >= 0 && walkSegment != -1, "walk_road_node && walk_segment_index != -1");
        if (walkNode < 0) continue;
        Walk w;
        if (WalkToNextDecisionNode(walkNode, walkSegment, extra, w) == kWalkDead) continue;
        // The walk came back round to the segment the popped node was reached by.
        if (w.segment == popped.nSegmentIndex) continue;
        AddToOpens(Seg(w.segment), w.node, hash, w.length);
    }
}

// Expands the cheapest open nodes until the goal, an empty list or the end of the budget. A search
// cut short keeps its state, so the next call carries on from there.
float AStarSearch::Service(float budgetMs)
{
    ++nServices;
    const unsigned int start = sTicker();
    const bool replaying = Joylog::IsReplaying();
    // A replay takes as many steps as the capture did, whatever the clock says.
    const unsigned int limit = replaying ? Joylog::GetData(32, JOYLOG_CHANNEL_PATHFINDER_TIMEOUT) : 0xFFFFFFFFu;
    unsigned int steps = 0;
    while (nState == ASTAR_SEARCHING && lOpen != nullptr) {
        if (replaying ? steps >= limit : sTickerDifference(start) > budgetMs) break;
        ++steps;
        ++nSteps;
        AStarNode* n = lOpen;
        Unlink(n);
        const int hash = static_cast<int>(n - pNodes);
        mIsOpen.ResetBit(hash);
        // Slots 2 and 3 are the goal's. Testing when the node is popped, not when it is opened,
        // leaves time for a cheaper way to replace it.
        if (hash == 2 || hash == 3) {
            nState = ASTAR_FULL_WAY;
            pSolution = n;
            break;
        }
        Expand(hash);
        mIsClosed.SetBit(hash);
    }
    if (nState == ASTAR_SEARCHING && lOpen == nullptr) {
        nState = ASTAR_NO_WAY;
        pSolution = nullptr;
    }
    // Finish can still turn a full way into no way, when the path does not fit the buffer or
    // cannot be joined up.
    if (nState == ASTAR_FULL_WAY)
        Finish();
    else if (IsFinished())
        pRoadNav->nPathSegments = 0;
    float elapsed = sTickerDifference(start);
    if (replaying) elapsed = Joylog::GetData(JOYLOG_CHANNEL_PATHFINDER_TIMEOUT);
    if (Joylog::IsCapturing()) {
        // The step count goes in before the time because a replay reads the same channel in that
        // order: the count at the start of the call, the time here.
        Joylog::AddData(static_cast<int>(steps), 32, JOYLOG_CHANNEL_PATHFINDER_TIMEOUT);
        Joylog::AddData(elapsed, JOYLOG_CHANNEL_PATHFINDER_TIMEOUT);
    }
    fSearchTime += elapsed;
    return elapsed;
}

void AStarSearch::ForceSearchFailed()
{
    pRoadNav->SetNavType(WRoadNav::kTypeDirection);
    pRoadNav->nPathSegments = 0;
    nState = ASTAR_NO_WAY;
    pSolution = nullptr;
}

void AStarSearch::Finish()
{
    // Turn the parent chain round into forward links from the start.
    int at = static_cast<int>(pSolution - pNodes), previous = -1;
    while (at != -1) {
        const int parent = pNodes[at].nParentHash;
        pNodes[at].nParentHash = static_cast<short>(previous);
        previous = at;
        at = parent;
    }
    WRoadNav& nav = *pRoadNav;
    nav.SetNavType(WRoadNav::kTypePath);
    if (nGoalSegment == nav.fSegmentInd) {
        const UMath::Vector3 d = {vGoalPosition.x - nav.fPosition.x, vGoalPosition.y - nav.fPosition.y,
                                  vGoalPosition.z - nav.fPosition.z};
        // A negative dot product means that the goal on the navigator's own segment lies behind
        // it.
        if (d.x * nav.fForwardVector.x + d.y * nav.fForwardVector.y + d.z * nav.fForwardVector.z < 0.0f) nav.Reverse();
    }
    if (!ExpandPath(previous)) ForceSearchFailed();
}

// Writes each node's segment and lets Connect fill in those between. nPathSegments is set only on
// success; on failure the buffer may be partly written and Finish drops the path.
bool AStarSearch::ExpandPath(int head)
{
    WRoadNav& nav = *pRoadNav;
    nav.AllocatePathBuffer();
    unsigned short* path = nav.pPathSegments;
    int count = 0;
    const WRoadSegment& current = Seg(nav.fSegmentInd);
    bool reversed = false;
    if (pNodes[head].nRoadNode != current.fNodeIndex[nav.fNodeInd]) {
        nav.Reverse();
        reversed = true;
    }
    for (int hash = head;;) {
        const AStarNode& a = pNodes[hash];
        if (count >= WRoadNav::kMaxPathSegments) return false;
        path[count++] = static_cast<unsigned short>(a.nSegmentIndex);
        if (a.nParentHash == -1) break;
        const AStarNode& b = pNodes[a.nParentHash];
        if (!Connect(a.nRoadNode, a.nSegmentIndex, b.nSegmentIndex, b.nRoadNode, path, count)) return false;
        hash = a.nParentHash;
    }
    // A race route may not begin by turning round unless the direction was to be ignored.
    if (reversed && nav.fPathType == WRoadNav::kPathRaceRoute && !bIgnoreDirection) return false;
    nav.nPathSegments = count;
    return true;
}

// Both segments run along one road in the same sense: both entered at their start node, or both at their end.
static bool SameSense(int s, int sEntry, int next, int nextEntry)
{
    return EntersAtStart(Seg(s), sEntry) == EntersAtStart(Seg(next), nextEntry);
}

// Appends the segments between node a and `next`, leaving `next` for ExpandPath to write. The
// search stored only the last segment of each walk, so the ones in between are found again here,
// directly or across one decision segment.
bool AStarSearch::Connect(int a, int aSegment, int next, int b, unsigned short* path, int& count) const
{
    const WRoadSegment& ns = Seg(next);
    const int nextEntry = Opp(next, b);
    const WRoadNode& node = Node(a);
    const int type = pRoadNav->fPathType;
    for (int k = 0; k < node.fNumSegments; ++k) {
        const int si = node.fSegmentIndex[k];
        if (si == aSegment) continue;
        // The two segments meet at this node, so nothing lies between them.
        if (si == next && Opp(si, a) == b) return true;
        const WRoadSegment& s = Seg(si);
        if (!Admissible(s, EntersAtStart(s, a), type)) continue;
        if (!s.IsDecision()) {
            if (s.fRoadID == ns.fRoadID && SameSense(si, a, next, nextEntry))
                return WalkRoad(a, si, next, b, path, count);
            continue;
        }
        const int o = Opp(si, a);
        const WRoadNode& on = Node(o);
        for (int j = 0; j < on.fNumSegments; ++j) {
            const int ti = on.fSegmentIndex[j];
            if (ti == si) continue;
            const bool arrives = ti == next && Opp(ti, o) == b;
            const WRoadSegment& t = Seg(ti);
            const bool road = !arrives && !t.IsDecision() && t.fRoadID == ns.fRoadID && SameSense(ti, o, next, nextEntry);
            if (!arrives && !road) continue;
            if (count >= WRoadNav::kMaxPathSegments) return false;
            // The link is written before the road behind it is walked, which keeps the path in
            // driving order.
            path[count++] = static_cast<unsigned short>(si);
            return arrives || WalkRoad(o, ti, next, b, path, count);
        }
    }
    return false;
}

bool AStarSearch::WalkRoad(int node, int segment, int next, int b, unsigned short* path, int& count) const
{
    for (;;) {
        if (segment == next && Opp(segment, node) == b) return true;
        // This limit also ends a walk that goes round without ever meeting `next`.
        if (count >= WRoadNav::kMaxPathSegments) return false;
        path[count++] = static_cast<unsigned short>(segment);
        const int o = Opp(segment, node);
        const WRoadNode& on = Node(o);
        int onward = -1;
        for (int k = 0; k < on.fNumSegments; ++k)
            if (on.fSegmentIndex[k] != segment) onward = on.fSegmentIndex[k];
        bAssertMsg(onward != -1, "(path_segment_index != -1) && path_road_node");
        if (onward == -1) return false;
        node = o;
        segment = onward;
    }
}
