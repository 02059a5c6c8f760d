// The avoidance update and its activity. Failed checks report this file.
#include "ai/AvoidableManager.h"

#include <cmath>

#include "ai/AIAvoidable.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "sim/Sim.h"

namespace {

// Finds which avoidable objects overlap in a shared grid. On each run of the manager's task, the
// update asks every listed object for a position and sweep, keeps a grid node for those that can
// be placed, then sweeps both axes and prunes the pairs, passing overlaps to OnOverLap.
constexpr float kEpsilon = 1e-6f;

void ReportOverlap(AIAvoidable& a, AIAvoidable& b, float dt) { AIAvoidable::OnOverLap(&a, &b, dt); }

// A position or sweep the grid cannot hold is refused: it would poison the
// sorted lists for every other avoidable.
bool Placeable(const UMath::Vector3& pos, float sweep)
{
    bool ok = true;
    // NaN is tested first and returns early, so the range assertions below do not fire for it as
    // well.
    const bool posNaN = UMath::IsNaN(pos);
    const bool sweepNaN = UMath::IsNaN(sweep);
    if (posNaN) {
        bAssertMsg(!posNaN, "!UMath::IsNaN(pos)");
        ok = false;
    }
    if (sweepNaN) {
        bAssertMsg(!sweepNaN, "!UMath::IsNaN(sweep)");
        ok = false;
    }
    if (!ok) return false;
    // The limit works out at 1,000,000. Height has no range check, as only x and z are swept.
    const bool xIn = std::fabs(pos.x) < 1.f / kEpsilon;
    const bool zIn = std::fabs(pos.z) < 1.f / kEpsilon;
    const bool sweepBelow = sweep < 1.f / kEpsilon;
    const bool sweepAbove = sweep > kEpsilon;
    bAssertMsg(xIn, "UMath::Abs(pos.x)<1.f/UMath::Epsilon");
    bAssertMsg(zIn, "UMath::Abs(pos.z)<1.f/UMath::Epsilon");
    bAssertMsg(sweepBelow, "sweep<1.f/UMath::Epsilon");
    bAssertMsg(sweepAbove, "sweep>UMath::Epsilon");
    return xIn && zIn && sweepBelow && sweepAbove;
}

}  // namespace

void AIAvoidable::UpdateAllAvoidables(float dt)
{
    using Node = SAP::Grid<AIAvoidable>::Node;
    int nX = 0;
    int nZ = 0;
    for (AIAvoidable* pavoid : mAll) {
        UMath::Vector3 pos{0.0f, 0.0f, 0.0f};
        float sweep = 0.0f;
        if (pavoid->OnUpdateAvoidable(pos, sweep) && Placeable(pos, sweep)) {
            if (pavoid->mGridNode == nullptr) {
                pavoid->mGridNode = new (kMemCategory_AI, "AITrafficManager", 0) Grid(*pavoid, pos, sweep);
            } else {
                pavoid->mGridNode->SetPosition(pos, sweep);
                bAssertMsg(pavoid->mGridNode->IsValid(), "pavoid->mGridNode->IsValid()");
            }
            const Grid& g = *pavoid->mGridNode;
            // Counts the nodes whose minimum is not linked straight to their own maximum on that
            // axis. The counts only steer Prune's first argument: 3 on x against 8 on z passes
            // true, a tie false.
            if (g.mX.mMin.mTail != &g.mX.mMax) ++nX;
            if (g.mZ.mMin.mTail != &g.mZ.mMax) ++nZ;
        } else {
            // An object that declines or cannot be placed leaves the grid; the null pointer makes
            // a later valid update build a new node.
            delete pavoid->mGridNode;
            pavoid->mGridNode = nullptr;
        }
        // Emptied before Prune reports any pair, for objects outside the grid too, so nothing from
        // the last pass remains.
        pavoid->mNeighbors.clear();
    }
    Node::Sweep(Grid::mRootZ);
    Node::Sweep(Grid::mRootX);
    Grid::Prune(nX < nZ, ReportOverlap, dt);
}

Sim::IActivity* AvoidableManager::Construct(Sim::Param param)
{
    return new (kMemCategory_AI, "AvoidableManager", 0) AvoidableManager(param);
}

AvoidableManager::AvoidableManager(Sim::Param) : Sim::Activity(0)
{
    mSimulateTask = AddTask(5, 0.25f, 0.0f, Sim::TASK_FRAME_FIXED);
    Sim::ProfileTask(mSimulateTask, "AvoidableManager");
}

AvoidableManager::~AvoidableManager()
{
    if (mSimulateTask != nullptr) RemoveTask(mSimulateTask);
}

bool AvoidableManager::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    AIAvoidable::UpdateAllAvoidables(dt);
    return true;
}

void AvoidableManager::OnDebugDraw() { AIAvoidable::DrawAll(); }
