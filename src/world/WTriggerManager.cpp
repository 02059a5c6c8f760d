// The world trigger manager: the step's body tests, the fire-on-exit set and
// the area query.
#include "world/WTriggerManager.h"

#include <cstdint>

#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "world/WGridMaker.h"
#include "world/WTrigger.h"

namespace {

// Finds the triggers near each body through the grid, fires those it hits and remembers the ones
// due to fire when the body leaves. Update runs the body pass first: ProcessBody collects cells,
// ForEachNewTrigger walks their triggers, and SubmitForFire fires or stores a record of trigger
// and simable. A second pass then tests the stored records again and fires those whose body is no
// longer inside. The area query shares the grid walk and the fIterCount stamps but fires nothing.
const WGrid* CurrentGrid()
{
    const WGridMaker* maker = WGridMaker::fgGridMaker;
    return maker != nullptr ? maker->fGrid : nullptr;
}

float XZDistSqToPosRadius(const UMath::Vector3& a, const UMath::Vector4& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

HSIMABLE OwnerHandle(const IRigidBody* body)
{
    const ISimable* owner = body->GetOwner();
    return owner != nullptr ? owner->GetInstanceHandle() : nullptr;
}

// The racer index a racer-only trigger wants (its lowest racer bit), or -1.
int WantedRacer(unsigned int flags)
{
    // The lowest bit wins: flags 0x400000 give 2, and 0x500000 give 0.
    for (int i = 0; i < 4; ++i)
        if (flags & (static_cast<unsigned int>(WTrigger::kRacer0) << i)) return i;
    return -1;
}

}  // namespace

bool FireOnExitRec::operator<(const FireOnExitRec& other) const
{
    // Records tie only when handle and trigger both match, so one body can wait on several
    // triggers and one trigger on several bodies.
    const uintptr_t a = reinterpret_cast<uintptr_t>(mhSimable), b = reinterpret_cast<uintptr_t>(other.mhSimable);
    if (a != b) return a < b;
    return reinterpret_cast<uintptr_t>(mTrigger) < reinterpret_cast<uintptr_t>(other.mTrigger);
}

void WTriggerManager::Init()
{
    // Deleting null does nothing on the first call. Later calls drop the old manager together with
    // its waiting exit records.
    delete fgTriggerManager;
    fgTriggerManager = new (kMemCategory_Gameplay, "WTriggerManager", 0) WTriggerManager;
}

WTriggerManager::WTriggerManager()
{
    // Must exist before Restart, which clears it.
    fgFireOnExitList = new (kMemCategory_Gameplay, "FireOnExitList", 0) FireOnExitList;
    Restart();
}

WTriggerManager::~WTriggerManager() { delete fgFireOnExitList; }

void WTriggerManager::Restart()
{
    // Waiting exits are dropped without firing.
    fgFireOnExitList->clear();
    fSilencableEnabled = true;
}

void WTriggerManager::Update(float dt)
{
    // FireEvents copies this into the event's data: 1 marks a hit from the body pass, 2 an exit.
    fProcessingStimulus = 1;
    // Bodies need the grid's cells; without a grid there is nothing to enter.
    if (CurrentGrid() != nullptr) {
        auto& bodies = IRigidBody::_mTable;
        for (unsigned int i = 0; i < bodies.size(); ++i) {
            IRigidBody* body = bodies[i];
            if (body->IsSimple()) {
                ProcessSRB(body, dt);
            } else {
                ProcessRB(body, dt);
            }
        }
    }

    fProcessingStimulus = 2;
    // Runs without a grid as well, and also covers records stored by the body pass just above.
    for (auto it = fgFireOnExitList->begin(); it != fgFireOnExitList->end();) {
        ISimable* simable = ISimable::FindInstance(it->mhSimable);
        const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
        // The simable or its body is gone, so the record is dropped and no exit event fires.
        if (body == nullptr) {
            it = fgFireOnExitList->erase(it);
            continue;
        }
        const int inside = body->IsSimple() ? CheckCollideSRB(body, it->mTrigger, dt)
                                            : CheckCollideRB(body, it->mTrigger, dt);
        if (inside == 1) {
            ++it;
            continue;
        }
        // Erase first: the event may not come back to this record.
        WTrigger* trigger = it->mTrigger;
        // Copied out because the erase destroys the record that the iterator points to.
        const HSIMABLE handle = it->mhSimable;
        it = fgFireOnExitList->erase(it);
        trigger->FireEvents(handle);
    }
}

// A trigger may lie in several cells, so it is stamped with fIterCount when first met and skipped
// afterwards. Callers must raise fIterCount beforehand, or triggers stamped by the previous walk
// would be passed over.
template <typename Visit>
void WTriggerManager::ForEachNewTrigger(const NodeIndList& nodes, Visit visit)
{
    const WGrid* grid = CurrentGrid();
    if (grid == nullptr) return;
    const unsigned int cells = grid->fNumRows * grid->fNumCols;
    for (unsigned int n = 0; n < nodes.size(); ++n) {
        // An index beyond the grid is treated like an empty cell.
        const WGridNode* node = nodes[n] < cells ? grid->fNodes[nodes[n]] : nullptr;
        if (node == nullptr) continue;
        WGridNode::iterator it(node, WGrid_kTrigger);
        while (const unsigned int* ind = it.GetIndPtr()) {
            WTrigger* trigger = reinterpret_cast<WTrigger*>(static_cast<uintptr_t>(*ind));
            if (trigger == nullptr || trigger->fIterStamp == fIterCount) continue;
            trigger->fIterStamp = fIterCount;
            visit(*trigger);
        }
    }
}

void WTriggerManager::ProcessRB(IRigidBody* body, float dt) { ProcessBody(body, dt, false); }

void WTriggerManager::ProcessSRB(IRigidBody* body, float dt) { ProcessBody(body, dt, true); }

void WTriggerManager::ProcessBody(IRigidBody* body, float dt, bool simple)
{
    ++fIterCount;
    const unsigned int mask = body->GetTriggerFlags();
    // A body with no trigger flags can match nothing, so the grid search is spared.
    if (mask == 0) return;
    const WGrid* grid = CurrentGrid();
    if (grid == nullptr) return;
    // The area query fills nodeInds3, so it does not overwrite the list being walked here.
    NodeIndList& nodes = simple ? nodeInds2 : nodeInds1;
    float radius = body->GetRadius();
    // Widens only the cell search: a simple body of radius 0.4 searches with 1.5, but
    // CheckCollideSRB still uses 0.4.
    if (simple && radius < 1.5f) radius = 1.5f;
    grid->FindNodes(body->GetPosition(), radius, nodes);
    const HSIMABLE owner = OwnerHandle(body);
    ForEachNewTrigger(nodes, [&](WTrigger& trigger) {
        // The trigger must share at least one flag bit with the body's mask.
        if (!trigger.IsEnabled(fSilencableEnabled) || (trigger.fFlags & mask) == 0) return;
        if (simple && (trigger.fFlags & WTrigger::kPlayerOwnedOnly) != 0) {
            const ISimable* simable = body->GetOwner();
            if (simable == nullptr || !simable->IsOwnedByPlayer()) return;
        }
        const int hit = simple ? CheckCollideSRB(body, &trigger, dt) : CheckCollideRB(body, &trigger, dt);
        if (hit != 0) SubmitForFire(trigger, owner);
    });
    nodes.clear();
}

void WTriggerManager::SubmitForFire(WTrigger& trigger, HSIMABLE simable)
{
    const unsigned int flags = trigger.fFlags;
    ISimable* object = ISimable::FindInstance(simable);
    const int wanted = WantedRacer(flags);
    // The racer filter applies only when the simable is found and a race status exists; otherwise
    // the trigger goes through. Once it applies, a simable without racer info is refused.
    if (wanted >= 0 && object != nullptr && GRaceStatus::fObj != nullptr) {
        const GRacerInfo* info = GRaceStatus::fObj->GetRacerInfo(object);
        if (info == nullptr || info->mIndex != wanted) return;
    }
    if (flags & WTrigger::kFireOnExit) {
        // An exit can be noticed only by looking the simable up again in Update, so without one
        // the event fires at once.
        if (object != nullptr) {
            fgFireOnExitList->insert(FireOnExitRec{&trigger, simable});
        } else {
            trigger.FireEvents(simable);
        }
        // Update submits the trigger again on each step the body is inside, so this repeats until
        // it leaves.
        if (flags & WTrigger::kFireOnEnter) trigger.FireEvents(simable);
        return;
    }
    trigger.FireEvents(simable);
}

void WTriggerManager::GetIntersectingTriggers(const UMath::Vector3& pt, float radius, TriggerList* out)
{
    ++fIterCount;
    const WGrid* grid = CurrentGrid();
    if (grid == nullptr || out == nullptr) return;
    grid->FindNodes(pt, radius, nodeInds3);
    ForEachNewTrigger(nodeInds3, [&](WTrigger& trigger) {
        const float reach = radius + trigger.fPosRadius.w;
        // Height is ignored and an exact touch is left out: radius 2 and trigger radius 3 need a
        // distance under 5. Once out is full, further triggers are silently skipped. Disabled
        // triggers are listed too.
        if (XZDistSqToPosRadius(pt, trigger.fPosRadius) < reach * reach && out->size() < out->GetMaxCapacity())
            out->push_back(&trigger);
    });
    nodeInds3.clear();
}

void WTriggerManager::DeleteRefs(const WTrigger* trigger)
{
    // Removes each record of this trigger without firing it, going on from the iterator that erase
    // returns.
    for (auto it = fgFireOnExitList->begin(); it != fgFireOnExitList->end();) {
        if (it->mTrigger == trigger) {
            it = fgFireOnExitList->erase(it);
        } else {
            ++it;
        }
    }
}

// Unlike Restart, this leaves fSilencableEnabled as it is.
void WTriggerManager::ClearAllFireOnExit() { fgFireOnExitList->clear(); }
