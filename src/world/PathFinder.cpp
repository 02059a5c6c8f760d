// The path finder activity: its request queue, the shared search it serves a
// budget of milliseconds per tick, and its registration by name.
#include "world/PathFinder.h"

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "sim/Sim.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype gPathFinderPrototype(UCrc32("PathFinder"),
                                                                                  PathFinder::Construct);

}  // namespace

Sim::IActivity* PathFinder::Construct(Sim::Param)
{
    // The constructor stores itself in pInstance, so the result of new is not needed and a second
    // call hands back the same finder.
    if (pInstance == nullptr) new (kMemCategory_AI, "PathFinder", 0) PathFinder;
    return pInstance;
}

PathFinder::PathFinder() : Sim::Activity(0)
{
    pInstance = this;
    mSimTask = AddTask(3, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
    Sim::ProfileTask(mSimTask, "PathFinder");
    // Two nodes per road, as a road can be entered through either end, plus four more. With 100
    // roads that is 204 nodes and (204 + 7) / 8 = 26 bytes for each bit cache. The count is read
    // once, so the road network must know its roads before the finder is made.
    const int numNodes = 2 * static_cast<int>(WRoadNetwork::fNumRoads) + 4;
    const int numBytes = (numNodes + 7) / 8;
    pNodes = new (kMemCategory_AI, "PathFinder AStarNode Array", 0) AStarNode[numNodes];
    pOpenBits = new (kMemCategory_AI, "PathFinder Open List Bit Cache", 0) unsigned char[numBytes];
    pClosedBits = new (kMemCategory_AI, "PathFinder Closed List Bit Cache", 0) unsigned char[numBytes];
    mSearch.Setup(pNodes, numNodes, pOpenBits, pClosedBits);
}

PathFinder::~PathFinder()
{
    for (AStarSearchRequest& r : lSearchRequests) r.Reset();
    RemoveTask(mSimTask);
    // Lets a later Construct make a new finder instead of returning this one.
    pInstance = nullptr;
    delete[] pNodes;
    delete[] pOpenBits;
    delete[] pClosedBits;
}

bool PathFinder::OnTask(HSIMTASK task, float dt)
{
    if (task == mSimTask) {
        Service(1.0f);
        return true;
    }
    return Sim::Activity::OnTask(task, dt);
}

bool PathFinder::Submit(WRoadNav* nav, const UMath::Vector3* goalPos, const UMath::Vector3* goalDir,
                        const char* shortcutAllowed, bool prohibitSideRoutes, bool ignoreStartDirection)
{
    // A navigator holds at most one request: a new one replaces whatever it had queued or running.
    Cancel(nav);
    for (AStarSearchRequest& r : lSearchRequests) {
        if (r.bIsActive) continue;
        r.Reset();
        r.roadNav = nav;
        r.goalPosValid = goalPos != nullptr;
        if (goalPos != nullptr) r.goalPosition = *goalPos;
        r.goalDirValid = goalDir != nullptr;
        if (goalDir != nullptr) r.goalDirection = *goalDir;
        // Only the pointer is kept, so the string must outlive the request; the goal vectors are
        // copied into the slot.
        r.shortcutAllowed = shortcutAllowed;
        r.bProhibitSideRoutes = prohibitSideRoutes;
        r.ignoreStartDirection = ignoreStartDirection;
        r.bIsActive = true;
        return true;
    }
    // Every slot is taken: the request is not queued, and the caller must know.
    return false;
}

void PathFinder::Cancel(WRoadNav* nav)
{
    for (AStarSearchRequest& r : lSearchRequests)
        if (r.bIsActive && r.roadNav == nav) r.Reset();
    // The search has to go with its slot. Left running for a navigator without a request it would
    // match no slot, and Service would pass over the other requests.
    if (mSearch.pRoadNav == nav && mSearch.nState != ASTAR_UNINITIALIZED) mSearch.nState = ASTAR_UNINITIALIZED;
}

bool PathFinder::Pending(const WRoadNav* nav) const
{
    for (const AStarSearchRequest& r : lSearchRequests)
        if (r.bIsActive && r.roadNav == nav) return true;
    return false;
}

float PathFinder::Service(float budgetMs)
{
    float spent = 0.0f;
    for (int i = 0; i < kNumRequests && spent < budgetMs; ++i) {
        AStarSearchRequest& r = lSearchRequests[i];
        if (!r.bIsActive) continue;
        if (mSearch.nState == ASTAR_UNINITIALIZED) {
            mSearch.Init(r.roadNav, r.GetGoalPosition(), r.GetGoalDirection(), r.shortcutAllowed,
                         r.bProhibitSideRoutes, r.ignoreStartDirection);
        } else if (mSearch.pRoadNav != r.roadNav) {
            // The running search belongs to a later slot: a request queued
            // in front of it must not take over (and finish) its search.
            continue;
        }
        spent += mSearch.Service(budgetMs - spent);
        if (mSearch.IsFinished()) {
            mSearch.nState = ASTAR_UNINITIALIZED;
            // The slot is freed whether or not a way was found, so Pending turning false does not
            // mean success.
            r.Reset();
        }
    }
    return spent;
}

// Blocks until the queue is empty; the 1000 ms bound one pass, not the whole call.
void PathFinder::ServiceAll()
{
    for (;;) {
        bool any = false;
        for (const AStarSearchRequest& r : lSearchRequests) any = any || r.bIsActive;
        if (!any) return;
        Service(1000.0f);
    }
}
