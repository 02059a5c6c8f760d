// The road path finder: an incremental A* search over roads (entered in one
// of their two directions, joined at intersections), serving a queue of
// navigators' requests a millisecond or so per simulation tick and writing
// each found path, expanded back into segments, into its navigator.
#pragma once

#include "core/umath/UMathTypes.h"
#include "sim/SimActivity.h"

class WRoadNav;
struct WRoadNode;
struct WRoadSegment;

enum AStarSearchState {
    ASTAR_SEARCHING = 0,
    ASTAR_TRIVIAL_WAY = 1,
    ASTAR_FULL_WAY = 2,
    ASTAR_NO_WAY = 3,
    ASTAR_UNINITIALIZED = 4,
};

// Costs are kept in quarter metres (16 bits: at most 16383.75 m).
constexpr float ASTAR_METRIC_SCALE = 0.25f;
float AStarRound(float x);

// One search node: a road entered through one end; its cost, parent and the
// road node it reached. Nodes live in an array indexed by their hash.
struct AStarNode {
    AStarNode* pPrev;  // open list
    AStarNode* pNext;
    short nParentHash;  // -1: none; after a found way, the next node's hash
    short nSegmentIndex;
    short nRoadNode;
    unsigned short fTotalCost;  // f = g + h, quarter metres
};

// A bit per node hash; indices outside the cache read as clear and are ignored.
struct BitCache {
    unsigned char* mData = nullptr;
    int nBits = 0;
    int nBytes = 0;

    void Init(unsigned char* data, int bits)
    {
        mData = data;
        nBits = bits;
        nBytes = (bits + 7) / 8;
    }
    void InitBits();
    bool GetBit(int i) const;
    bool SetBit(int i);
    bool ResetBit(int i);
};

class AStarSearch {
public:
    // The millisecond ticker that bounds a service (tests put in a fake clock).
    typedef unsigned int (*TickerFunc)();
    typedef float (*TickerDifferenceFunc)(unsigned int start);
    static TickerFunc sTicker;
    static TickerDifferenceFunc sTickerDifference;

    void Setup(AStarNode* nodes, int numNodes, unsigned char* openBits, unsigned char* closedBits);
    void Init(WRoadNav* nav, const UMath::Vector3* goalPos, const UMath::Vector3* goalDir, const char* shortcutAllowed,
              bool prohibitSideRoutes, bool ignoreStartDirection);
    // Searches for up to budgetMs milliseconds; returns the time spent.
    float Service(float budgetMs);
    bool IsFinished() const { return nState >= ASTAR_TRIVIAL_WAY && nState <= ASTAR_NO_WAY; }

    // -1 for a road outside the node array.
    int NodeHash(const WRoadSegment& segment, int node) const;
    bool Admissible(const WRoadSegment& segment, bool enteringAtStart, int pathType) const;

    UMath::Vector3 vGoalPosition{};
    BitCache mIsOpen, mIsClosed;
    AStarNode* lOpen = nullptr;  // head of the open list, ascending cost
    int nMaxAStarNodes = 0;
    AStarNode* pNodes = nullptr;
    AStarNode* pSolution = nullptr;
    int nServices = 0;
    int nSteps = 0;
    float fSearchTime = 0.0f;
    unsigned long long nShortcutCached = 0;
    unsigned long long nShortcutAllowed = 0;
    const char* pShortcutAllowed = nullptr;
    WRoadNav* pRoadNav = nullptr;
    const WRoadNode* pGoalNode = nullptr;
    short nGoalSegment = -1;
    short nStartSegment = -1;
    AStarSearchState nState = ASTAR_UNINITIALIZED;
    bool bProhibitSideroutes = false;
    bool bIgnoreDirection = false;

private:
    struct Walk {
        int segment;
        int node;  // entered from
        float length;
    };
    enum WalkEnd { kWalkDecision = 0, kWalkGoal = 1, kWalkDead = 2 };

    bool IsGoal(const WRoadSegment& segment, int node) const;
    float GoalDistance(int node) const;
    float StoredG(const AStarNode& n) const;
    void Open(int hash, int parent, int segment, int roadNode, float f);
    void Unlink(AStarNode* n);
    void AddToOpens(const WRoadSegment& segment, int fromNode, int parentHash, float extra);
    int WalkToNextDecisionNode(int node, int segment, float length, Walk& out) const;
    void Expand(int hash);
    void Finish();
    // Writes the way from the chain's head into the navigator's path; false when it does not fit or connect.
    bool ExpandPath(int head);
    bool Connect(int a, int aSegment, int next, int b, unsigned short* path, int& count) const;
    // Along a road from `node` until `next` leads into node b.
    bool WalkRoad(int node, int segment, int next, int b, unsigned short* path, int& count) const;
    void ForceSearchFailed();
};

struct AStarSearchRequest {
    UMath::Vector3 goalPosition{};
    UMath::Vector3 goalDirection{};
    WRoadNav* roadNav = nullptr;
    const char* shortcutAllowed = nullptr;
    bool goalPosValid = false;
    bool goalDirValid = false;
    bool bProhibitSideRoutes = false;
    bool ignoreStartDirection = false;
    bool bIsActive = false;

    const UMath::Vector3* GetGoalPosition() const { return goalPosValid ? &goalPosition : nullptr; }
    const UMath::Vector3* GetGoalDirection() const { return goalDirValid ? &goalDirection : nullptr; }
    void Reset() { *this = AStarSearchRequest{}; }
};

class PathFinder : public Sim::Activity {
public:
    static constexpr int kNumRequests = 15;
    static inline PathFinder* pInstance = nullptr;

    // Registered as "PathFinder": makes the single instance if there is none.
    static Sim::IActivity* Construct(Sim::Param param);

    PathFinder();
    ~PathFinder() override;

    bool OnTask(HSIMTASK task, float dt) override;
    // False (nothing queued) when all slots are taken.
    bool Submit(WRoadNav* nav, const UMath::Vector3* goalPos, const UMath::Vector3* goalDir, const char* shortcutAllowed,
                bool prohibitSideRoutes, bool ignoreStartDirection);
    void Cancel(WRoadNav* nav);
    bool Pending(const WRoadNav* nav) const;
    float Service(float budgetMs);
    void ServiceAll();

    AStarSearch mSearch;
    AStarSearchRequest lSearchRequests[kNumRequests];
    HSIMTASK mSimTask = nullptr;
    AStarNode* pNodes = nullptr;
    unsigned char* pOpenBits = nullptr;
    unsigned char* pClosedBits = nullptr;
};
