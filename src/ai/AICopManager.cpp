// The police manager's life, its pool of cars, its step and the pursuits it
// makes, feeds, switches and ends.
#include "ai/AICopManager.h"

#include <algorithm>

#include "ai/AICopManagerShared.h"
#include "ai/AIMath.h"
#include "ai/AIPursuit.h"
#include "ai/AIRoadBlock.h"
#include "ai/AITarget.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/com/UCOMFactory.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "lua/GameHooksThreat.h"
#include "main/Startup.h"
#include "physics/PhysicsTypes.h"
#include "physics/VehicleClass.h"
#include "platform/input/ActionQueue.h"
#include "render/eModel.h"
#include "sim/Sim.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

// Runs the police: it keeps the pool of cop cars and makes, feeds, switches and ends the pursuits
// they take part in. OnTask drives it, applying breaker zones, then updating pursuits, roadblocks,
// spawn requests and unspawning in a fixed order. Cars join and leave mIVehicleList through
// OnAttached and OnDetached, while MakePursuit lists a pursuit itself and ReleasePursuit takes it
// apart. Loops whose body may add or remove entries walk a copy of the list. Active cars and
// helicopters are counted separately, and each must be counted out once when it goes.
float AICopManager::mCopMinSpawnDist = 150.0f;
float AICopManager::mCopMaxSpawnDist = 400.0f;
AICopManager* TheOneCopManager = nullptr;
float fBaseThreatLow = 1.0f;
float fBaseThreatHigh = 4.0f;
float fThreatLow = 1.0f;
float fThreatHigh = 4.0f;
bool ForcePursuitStart = false;
unsigned char CopIconCycler = 0;

namespace CopManager {

IPursuitAI* PursuitAIOf(const IVehicle* vehicle)
{
    IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
    return ai != nullptr ? UCOM::QueryInterface<IPursuitAI>(ai) : nullptr;
}

IVehicleAI* AIOf(ISimable* simable)
{
    IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    return vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
}

ISimable* FirstLocalPlayerCar()
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    return player != nullptr ? player->GetSimable() : nullptr;
}

bool IsEliminationRace() { return GRaceStatus::IsEliminationRace(); }

// Two nulls are not the same car, so a cop without an old target never matches a search for one.
bool SameSimable(const ISimable* a, const ISimable* b)
{
    return a != nullptr && b != nullptr && UCOM::ComparePtr(a, b);
}

// The pursuit is tried before the roadblock, and only one of them is left per call. The answer
// tells whether the car was really removed, which UpdatePursuits uses to count destroyed cops. The
// vehicle must not be null.
bool LeavePursuitOrRoadBlock(IVehicle* vehicle)
{
    IVehicleAI* ai = vehicle->GetAIVehiclePtr();
    if (ai == nullptr) return false;
    AIPursuit* pursuit = ai->GetPursuit();
    if (pursuit != nullptr && pursuit->IsAttached(vehicle)) return pursuit->RemoveVehicle(vehicle);
    AIRoadBlock* roadBlock = ai->GetRoadBlock();
    if (roadBlock != nullptr && roadBlock->IsAttached(vehicle)) return roadBlock->RemoveVehicle(vehicle);
    return false;
}

}  // namespace CopManager

using namespace CopManager;

// ---- Life -----------------------------------------------------------------------------------------

Sim::IActivity* AICopManager::Construct(Sim::Param param)
{
    return new (kMemCategory_AI, "AICopManager", 0) AICopManager(param);
}

AICopManager::AICopManager(Sim::Param)
    : Sim::Activity(2), AISpawnManager(mCopMinSpawnDist, mCopMaxSpawnDist), ICopMgr(this), IVehicleCache(this)
{
    mIVehicleList.reserve(16);
    // The platform budget is applied first, because mMaxCopCars then caps the active count below.
    mMaxCopCars = std::min(mMaxCopCars, mPlatformBudgetCopCars);
    // A negative setting leaves the default alone; zero is accepted here and means no active cars.
    if (SkipFEMaxCops >= 0) mMaxActiveCopCars = std::min(SkipFEMaxCops, mMaxCopCars);
    mMaxActiveCopHelicopters = SkipFEHelicopter ? mMaxCopHelicopters : 0;
    ICopMgr::mDisableCops = (SkipFE != 0 && SkipFEDisableCops) ? 1 : 0;

    // Handlers are registered under two ids, the manager's own name and the general gameplay one.
    // Each handle is kept so that the destructor can destroy it.
    const EventSys::Hash32 own("AICopManager");
    const EventSys::Hash32 gameplay("Gameplay");
    mMessSetCopAutoSpawnMode = Dudaza::Handler::Create(this, &AICopManager::MessageSetCopAutoSpawnMode, own, 0);
    mMessSetCopsEnabled = Dudaza::Handler::Create(this, &AICopManager::MessageSetCopsEnabled, own, 0);
    mMessBreakerStopCops = Dudaza::Handler::Create(this, &AICopManager::MessageBreakerStopCops, own, 0);
    mMessForcePursuitStart = Dudaza::Handler::Create(this, &AICopManager::MessageForcePursuitStart, own, 0);
    mMessNotifyRoamStarted = Dudaza::Handler::Create(this, &AICopManager::MessageNotifyRoamStarted, gameplay, 0);
    mMessNotifyRemoveBotherCop =
        Dudaza::Handler::Create(this, &AICopManager::MessageNotifyRemoveBotherCop, gameplay, 0);
    mMessNotifyPassingMove = Dudaza::Handler::Create(this, &AICopManager::MessageNotifyPassingMove, gameplay, 0);
    mMessCopAction = Dudaza::Handler::Create(this, &AICopManager::MessageCopAction, gameplay, 0);
    mMessPlayerAttacked = Dudaza::Handler::Create(this, &AICopManager::MessageNotifyPlayerAttacked, gameplay, 0);
    mMessAttackSuccess = Dudaza::Handler::Create(this, &AICopManager::MessageNotifyAttackSuccess, gameplay, 0);

    mSimulateTask = AddTask(8, 0.25f, 0.0f, Sim::TASK_FRAME_VARIABLE);
    Sim::ProfileTask(mSimulateTask, "AICopManager");
    mActionQ = new (kMemCategory_AI, "ActionQueue", 0) ActionQueue(-1, 0, "AICopManager", false);
    TheOneCopManager = this;
    mCopArrow = new (kMemCategory_AI, "CopArrow", 0) eModel(bStringHash("ARROW"), false);
}

AICopManager::~AICopManager()
{
    // The handlers were created with this object as receiver, so they go first; one left
    // registered could call into a dead manager. A new handler must be added to this list as well.
    for (Dudaza::HHANDLER* h : {&mMessSetCopAutoSpawnMode, &mMessSetCopsEnabled, &mMessBreakerStopCops,
                                &mMessForcePursuitStart, &mMessNotifyRoamStarted, &mMessNotifyRemoveBotherCop,
                                &mMessNotifyPassingMove, &mMessCopAction, &mMessPlayerAttacked, &mMessAttackSuccess}) {
        if (*h != nullptr) Dudaza::Handler::Destroy(*h);
        *h = nullptr;
    }
    if (mSimulateTask != nullptr) RemoveTask(mSimulateTask);
    delete mActionQ;
    delete mCopActiveIcon;
    delete mCopArrow;
    delete mRedArrow;
    // Cleared only if it still points here, so a manager made later keeps its place.
    if (TheOneCopManager == this) TheOneCopManager = nullptr;
    mSpawnRequests.clear();
    mBreakerZones.clear();
    mIVehicleList.clear();
    mIPursuitList.clear();
    mRoadBlockList.clear();
}

// ---- Step -----------------------------------------------------------------------------------------

bool AICopManager::OnTask(HSIMTASK task, float dt)
{
    // Counts down before the task is checked, so each call lowers it whichever task it is for. It
    // stops at zero: 0.1 s left and a dt of 0.25 gives 0.
    mLockoutTimer = std::max(0.0f, mLockoutTimer - dt);
    if (task != mSimulateTask) return true;
    // Debug input is not used here; the queue is only kept empty.
    while (mActionQ != nullptr && !mActionQ->IsEmpty()) mActionQ->PopAction();
    mPursuitRequestVehicle = nullptr;
    ApplyBreakerZones();
    UpdateBotherCop(dt);
    UpdatePursuits(dt);
    UpdateRoadBlocks();
    UpdateSpawnRequests(dt);
    UpdateUnspawn();
    // Unlike mLockoutTimer this one is not held at zero and runs on below it.
    mHeavySupportDelayTimer -= dt;
    return true;
}

// ---- Pool -----------------------------------------------------------------------------------------

bool AICopManager::IsAttachedVehicle(const IVehicle* vehicle) const
{
    return vehicle != nullptr && std::find(mIVehicleList.begin(), mIVehicleList.end(), vehicle) != mIVehicleList.end();
}

void AICopManager::OnAttached(IAttachable* other)
{
    Sim::Activity::OnAttached(other);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other);
    // A car already listed is not added again; a double entry would be handled twice in each walk
    // over the pool.
    if (vehicle != nullptr && !IsAttachedVehicle(vehicle)) mIVehicleList.push_back(vehicle);
}

void AICopManager::OnDetached(IAttachable* other)
{
    Sim::Activity::OnDetached(other);
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) {
        // Asked while the car is still in the pool and in the pursuits' support requests, since
        // both are about to change.
        const bool support = IsPendingSupportVehicle(vehicle);
        mIVehicleList.erase(std::remove(mIVehicleList.begin(), mIVehicleList.end(), vehicle), mIVehicleList.end());
        if (support) {
            for (AIPursuit* pursuit : mIPursuitList) {
                // No support request may go on holding a car that has left the manager.
                UTL::Collections::_Remove(pursuit->mGroundSupportRequest.mIVehicleList, vehicle);
            }
        }
        return;
    }
    for (auto it = mIPursuitList.begin(); it != mIPursuitList.end(); ++it) {
        if (static_cast<IAttachable*>(*it) != other) continue;
        // The roadblock latch must not outlive its pursuit, or it would point to one that is no
        // longer listed.
        if (mIPursuitWithLatchedRoadblockReq == *it) mIPursuitWithLatchedRoadblockReq = nullptr;
        mIPursuitList.erase(it);
        // Erasing makes the iterator invalid, so the search ends here.
        return;
    }
    for (auto it = mRoadBlockList.begin(); it != mRoadBlockList.end(); ++it) {
        if (static_cast<IAttachable*>(*it) != other) continue;
        mRoadBlockList.erase(it);
        return;
    }
}

// A pooled car is wanted only while it is active, loading or pending as support, and only when the
// asker is this manager or the traffic manager. In other cases the answer is that the police do
// not care.
eVehicleCacheResult AICopManager::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* requester) const
{
    if (!IsAttachedVehicle(vehicle)) return VCR_DONTCARE;
    if (!vehicle->IsActive() && !vehicle->IsLoading() && !IsPendingSupportVehicle(vehicle)) return VCR_DONTCARE;
    if (requester == static_cast<const IVehicleCache*>(this)) return VCR_WANT;
    if (requester != nullptr && ITrafficMgr::mInstance != nullptr && UCOM::ComparePtr(requester, ITrafficMgr::mInstance))
        return VCR_WANT;
    return VCR_DONTCARE;
}

void AICopManager::OnRemovedVehicleCache(IVehicle* vehicle)
{
    // Only active cars are in the counters, so one that was inactive must not lower them.
    if (vehicle != nullptr && vehicle->IsActive()) CountOut(vehicle);
}

// Helicopters and cars have separate counters and neither is held at zero, so a second call for
// the same car would leave its count one short.
void AICopManager::CountOut(const IVehicle* vehicle)
{
    if (vehicle->GetVehicleClass() == VehicleClass::CHOPPER)
        --mNumActiveCopHelicopters;
    else
        --mNumActiveCopCars;
}

// ---- Pursuits -------------------------------------------------------------------------------------

AIPursuit* AICopManager::FindPursuit(const ISimable* target) const
{
    if (target == nullptr) return nullptr;
    for (AIPursuit* pursuit : mIPursuitList) {
        const AITarget* t = pursuit->GetTarget();
        if (t != nullptr && SameSimable(t->GetSimable(), target)) return pursuit;
    }
    return nullptr;
}

namespace {

// Makes a pursuit of the car and lists it. The car's driver attaches the
// pursuit to the car, which makes the car the pursuit's target: a car
// without a driver leaves the pursuit without one, and it ends at its next
// step.
AIPursuit* MakePursuit(AICopManager& manager, ISimable* target)
{
    Sim::IActivity* made =
        UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::CreateInstance(UCrc32("AIPursuit"), Sim::Param());
    // The factory hands back a general activity, so the cast confirms that it really is a pursuit;
    // if not, nothing is listed and the caller gets null.
    AIPursuit* pursuit = dynamic_cast<AIPursuit*>(made);
    bAssertMsg(pursuit != nullptr, "pursuit");
    if (pursuit == nullptr) return nullptr;
    // Listed by hand, because OnAttached adds only vehicles to a list.
    manager.mIPursuitList.push_back(pursuit);
    manager.Attach(static_cast<IAttachable*>(pursuit));
    if (IVehicleAI* ai = AIOf(target)) ai->AttachPursuit(pursuit);
    return pursuit;
}

}  // namespace

// Never none: without a car to chase (or a car without a driver) the new
// pursuit has no target and ends at its next step.
AIPursuit* AICopManager::GetPursuitActivity(ISimable* target)
{
    // An existing pursuit is reused, so a car does not gather several. A null target never
    // matches, so each such call makes another pursuit.
    if (AIPursuit* pursuit = FindPursuit(target)) return pursuit;
    return MakePursuit(*this, target);
}

void AICopManager::PursueWithThreatParams(float lowThreat, float highThreat, ISimable* target)
{
    if (target == nullptr) target = FirstLocalPlayerCar();
    if (target == nullptr) return;
    if (AIPursuit* pursuit = FindPursuit(target)) {
        // A pursuit already running keeps its threat range; it gets one more car only when no
        // player pursuit has an active cop.
        if (!PlayerPursuitHasCop()) SpawnPursuitCar(pursuit);
        return;
    }
    // The wanted range stands in the globals only while the pursuit is made. The old values are
    // back before the car is spawned, so pursuits made later see the usual range.
    const float low = fThreatLow, high = fThreatHigh;
    fThreatLow = lowThreat;
    fThreatHigh = highThreat;
    AIPursuit* pursuit = MakePursuit(*this, target);
    fThreatLow = low;
    fThreatHigh = high;
    if (pursuit != nullptr) SpawnPursuitCar(pursuit);
}

bool AICopManager::AddTargetPursuer(IVehicle* vehicle, ISimable* target)
{
    if (vehicle == nullptr || target == nullptr) return false;
    bool added = false;
    for (AIPursuit* pursuit : PursuitList(mIPursuitList)) {
        if (SameSimable(pursuit->GetTarget()->GetSimable(), target) && !pursuit->IsAttached(vehicle))
            added = pursuit->AddVehicle(vehicle) || added;
    }
    return added;
}

bool AICopManager::RemoveTargetPursuer(IVehicle* vehicle)
{
    if (vehicle == nullptr) return false;
    bool removed = false;
    for (AIPursuit* pursuit : PursuitList(mIPursuitList)) {
        // Removal comes first in the expression for the same reason: each pursuit holding the car
        // must let it go.
        if (pursuit->IsAttached(vehicle)) removed = pursuit->RemoveVehicle(vehicle) || removed;
    }
    return removed;
}

// Moves cops from the pursuit of one car to that of another, making the second pursuit if needed.
// With remember set they are on loan: each keeps its old target, and UpdatePursuits sends it back
// later.
void AICopManager::SwitchPursuit(ISimable* from, ISimable* to, bool remember, int maximumCount, bool retargetOld)
{
    AIPursuit* source = FindPursuit(from);
    if (source == nullptr) return;
    AIPursuit* dest = GetPursuitActivity(to);
    if (dest == nullptr || dest == source) return;
    // Zero means no limit: it becomes -1, which is never lowered and so never reaches the stopping
    // value. A limit of 2 goes 2, 1, 0 and ends the loop.
    int budget = maximumCount == 0 ? -1 : maximumCount;
    const bool elimination = IsEliminationRace();
    // A copy, since RemoveVehicle changes the source's own list during the walk. It runs from the
    // back, so the cops listed last are moved first.
    const AIPursuit::VehicleList cops = source->GetVehicleList();
    for (auto it = cops.end(); it != cops.begin() && budget != 0;) {
        IVehicle* cop = *--it;
        IPursuitAI* ai = PursuitAIOf(cop);
        // A cop that already has an old target is on loan and is not moved again, which would lose
        // the car it should return to.
        if (ai == nullptr || ai->GetOldTarget() != nullptr) continue;
        // An elimination race also takes cops that are not in pursuit at the moment.
        if (!ai->GetInPursuit() && !elimination) continue;
        if (remember) {
            // Locked while its cops are away; UpdatePursuits unlocks it when one of them returns.
            source->mPursuitLocked = true;
            ai->SetOldTarget(from);
        }
        source->RemoveVehicle(cop);
        dest->AddVehicle(cop);
        if (budget > 0) --budget;
    }
    if (!retargetOld) return;
    // The whole pool is searched, not just the cops moved above, so others on loan from the first
    // car are redirected too.
    for (IVehicle* vehicle : mIVehicleList) {
        IPursuitAI* ai = PursuitAIOf(vehicle);
        if (ai != nullptr && SameSimable(ai->GetOldTarget(), from)) ai->SetOldTarget(to);
    }
}

int AICopManager::GetNumCopsInPlayerPursuit(ISimable* target)
{
    const AIPursuit* pursuit = FindPursuit(target);
    return pursuit != nullptr ? static_cast<int>(pursuit->GetVehicleList().size()) : 0;
}

bool AICopManager::IsPlayerPursuitActive()
{
    for (const AIPursuit* pursuit : mIPursuitList)
        if (pursuit->IsPlayerPursuit()) return true;
    return false;
}

bool AICopManager::PlayerPursuitHasCop() const
{
    for (const AIPursuit* pursuit : mIPursuitList)
        if (pursuit->IsPlayerPursuit() && pursuit->ContingentHasActiveCops()) return true;
    return false;
}

// True only in a race with at least one opponent, and while no pursuit is after a racer, so one
// racer pursuit rules out another.
bool AICopManager::CanPursueRacers()
{
    if (!GRaceStatus::Exists() || GRaceStatus::Get().GetRaceParameters() == nullptr) return false;
    if (GRaceStatus::Get().GetRaceParameters()->GetNumOpponents() < 1) return false;
    for (const AIPursuit* pursuit : mIPursuitList) {
        const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(pursuit->GetTargetSimable());
        if (vehicle != nullptr && vehicle->GetDriverClass() == DRIVER_RACER) return false;
    }
    return true;
}

void AICopManager::ForceCopsFormation(int type, float seconds)
{
    for (AIPursuit* pursuit : mIPursuitList) pursuit->SetForcedFormationWithTime(static_cast<FormationType>(type), seconds);
}

void AICopManager::EvadeAllPursuits()
{
    // Only the status changes here; the pursuits stay listed until UpdatePursuits finds that they
    // should end and releases them.
    for (AIPursuit* pursuit : mIPursuitList) pursuit->mPursuitStatus = PS_EVADED;
    mSkipPostPursuitScreen = true;
}

void AICopManager::ResetDeploymentCount()
{
    for (AIPursuit* pursuit : mIPursuitList) pursuit->ResetDeploymentCount();
}

void AICopManager::CommitPursuitDetails(AIPursuit* pursuit) { pursuit->mAreDetailsCommitted = true; }

void AICopManager::ClearExtraCops(ISimable* target)
{
    const AIPursuit* pursuit = FindPursuit(target);
    if (pursuit == nullptr) return;
    for (IVehicle* vehicle : mIVehicleList) {
        IVehicleAI* ai = vehicle->GetAIVehiclePtr();
        IPursuitAI* cop = PursuitAIOf(vehicle);
        // A cop with a pursuit interface must have a driver, since PursuitAIOf goes through it, so
        // ai is not null when it is read.
        if (cop != nullptr && ai->GetPursuit() == pursuit) cop->ClearTimerBeforeReturning();
    }
}

IVehicle* AICopManager::GetClosestCop(const UMath::Vector3& position, const float maximumDistance)
{
    IVehicle* closest = nullptr;
    // The limit serves as the first best distance, squared, and the test is strict: with a maximum
    // of 100 m a cop at exactly 100 m is not returned. Without a nearer one the result is null.
    float best = maximumDistance * maximumDistance;
    for (IVehicle* vehicle : mIVehicleList) {
        if (!vehicle->IsActive()) continue;
        const float d2 = DistSq(vehicle->GetPosition(), position);
        if (d2 < best) {
            best = d2;
            closest = vehicle;
        }
    }
    return closest;
}

// Queued spawn requests count as cops already out: three active cars and two requests make five.
// The result is never negative.
int AICopManager::GetActiveCops() { return std::max(mNumActiveCopCars + static_cast<int>(mSpawnRequests.size()), 0); }

bool AICopManager::IsCopRequestPending()
{
    if (!VehicleSpawningEnabled(false)) return false;
    if (!mSpawnRequests.empty() || mIPursuitWithLatchedRoadblockReq != nullptr) return true;
    for (const AIPursuit* pursuit : mIPursuitList) {
        if (pursuit->ShouldEnd()) continue;
        // A request for a car counts only while there is room under the active limit, but a
        // roadblock request counts regardless.
        if ((pursuit->CopRequest() != nullptr && mNumActiveCopCars < mMaxActiveCopCars) ||
            pursuit->mNextRoadblockRequest)
            return true;
    }
    return false;
}

void AICopManager::LockoutCops(bool lockout)
{
    if (lockout) {
        mLockoutTimer = kLockoutTime;
    } else {
        mLockoutTimer = 0.0f;
        // Ending the lockout also lifts the ban on new pursuits and cops; starting one does not
        // set it.
        mNoNewPursuitsOrCops = false;
    }
}

// -1 restores the default of eight, or the start-up setting when that is at least 1, capped by
// mMaxCopCars. Any other count is taken as given.
void AICopManager::SetMaxCops(int count)
{
    if (count != -1) {
        mMaxActiveCopCars = count;
        return;
    }
    mMaxActiveCopCars = 8;
    if (SkipFEMaxCops >= 1) mMaxActiveCopCars = std::min(SkipFEMaxCops, mMaxCopCars);
}

namespace {

// Ends a pursuit: off the manager, off its car, empty of cops, released.
void ReleasePursuit(AICopManager& manager, AIPursuit* pursuit)
{
    // Off the manager first, so that OnDetached can drop it from the list and clear a roadblock
    // latch it may hold.
    manager.Detach(static_cast<IAttachable*>(pursuit));
    // Read before the car is detached from the pursuit, as the steps below still need it.
    ISimable* target = pursuit->GetTarget()->GetSimable();
    IVehicleAI* targetAI = AIOf(target);
    if (targetAI != nullptr && targetAI->GetPursuit() == pursuit) targetAI->AttachPursuit(nullptr);
    if (target != nullptr && pursuit->IsAttached(target)) pursuit->Detach(target);
    // A copy, because RemoveVehicle shortens the pursuit's own list.
    const AIPursuit::VehicleList cops = pursuit->GetVehicleList();
    for (IVehicle* cop : cops) {
        if (pursuit->IsAttached(cop)) pursuit->RemoveVehicle(cop);
        IVehicleAI* ai = cop->GetAIVehiclePtr();
        // Cleared only if the driver still points to this pursuit, so one that has since joined
        // another keeps it.
        if (ai != nullptr && ai->GetPursuit() == pursuit) ai->AttachPursuit(nullptr);
    }
    // Last, because each step above still reads the pursuit.
    pursuit->Release();
}

}  // namespace

// Clears the police for a new start: pursuits are released first, then active cars unspawned, then
// the pool killed if asked. An elimination race always kills the pool.
void AICopManager::ResetCopsForRestart(bool kill)
{
    if (IsEliminationRace()) kill = true;
    // Nothing below resets this timer, so the lockout is still running after the restart.
    mLockoutTimer = kLockoutTime;
    mBotherCopToRemove = nullptr;
    for (AIPursuit* pursuit : PursuitList(mIPursuitList)) ReleasePursuit(*this, pursuit);
    for (IVehicle* vehicle : VehicleList(mIVehicleList)) {
        if (!vehicle->IsActive()) continue;
        // Counted out before the driver unspawns the car, while it still passes as active.
        CountOut(vehicle);
        if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->UnSpawn();
        SendUnspawnCop(vehicle, 0);
    }
    if (kill) {
        // Killing a car may detach it and so change mIVehicleList, hence the copy.
        for (IVehicle* vehicle : VehicleList(mIVehicleList)) {
            if (ISimable* simable = vehicle->GetSimable()) simable->Kill();
        }
        mIVehicleList.clear();
    }
    mSpawnRequests.clear();
    mNoNewPursuitsOrCops = false;
}

// ---- Pursuit upkeep -------------------------------------------------------------------------------

void AICopManager::UpdatePursuits(float dt)
{
    // Adds 510 a second and wraps at 256, almost two rounds a second: from 250, a step of 0.1 s
    // adds 51 to make 301, which wraps to 45. The fraction is dropped at each step.
    CopIconCycler = static_cast<unsigned char>(static_cast<int>(CopIconCycler + 510.0f * dt) & 0xFF);
    mCopFlashTimer += dt;
    const bool elimination = IsEliminationRace();
    const bool racing = GRaceStatus::Exists() && GRaceStatus::Get().GetPlayMode() == kPlayMode_Racing;
    IVehicle* helicopter = nullptr;

    for (IVehicle* vehicle : VehicleList(mIVehicleList)) {
        IVehicleAI* ai = vehicle->GetAIVehiclePtr();
        if (!vehicle->IsActive()) {
            // The removal is done in any play mode, as it stands before the "and"; only the count
            // of destroyed cops leaves out cars lost while racing.
            if (LeavePursuitOrRoadBlock(vehicle) && !racing) ++mTotalCopsDestroyed;
            continue;
        }
        IPursuitAI* cop = PursuitAIOf(vehicle);
        if (cop == nullptr) continue;
        AIPursuit* pursuit = ai->GetPursuit();
        // After a bust the cops are taken off the road, except in an elimination race, where they
        // stay in use.
        if (pursuit != nullptr && pursuit->mPursuitStatus == PS_BUSTED && !elimination) {
            RemoveActiveCopVehicle(vehicle);
            continue;
        }
        ISimable* old = cop->GetOldTarget();
        const AITarget* current = cop->GetPursuitTarget();
        const IPerpetrator* oldPerp = old != nullptr ? UCOM::QueryInterface<IPerpetrator>(old) : nullptr;
        const IPerpetrator* currentPerp =
            current != nullptr && current->GetSimable() != nullptr
                ? UCOM::QueryInterface<IPerpetrator>(current->GetSimable())
                : nullptr;
        // A loan ends when its timer falls below zero or the present target is no hotter than the
        // old one. Heat 3 against 2 with time left keeps the cop; 2 against 2 sends it back at
        // once.
        if (oldPerp != nullptr && currentPerp != nullptr &&
            (cop->GetTimerBeforeReturning() < 0.0f || !(currentPerp->GetHeat() > oldPerp->GetHeat()))) {
            // Forgotten even if the old car has no pursuit to go back to; the cop then simply
            // stays where it is.
            cop->SetOldTarget(nullptr);
            IVehicleAI* oldAI = AIOf(old);
            AIPursuit* back = oldAI != nullptr ? oldAI->GetPursuit() : nullptr;
            if (pursuit != nullptr && back != nullptr && back != pursuit) {
                if (pursuit->IsAttached(vehicle)) pursuit->RemoveVehicle(vehicle);
                back->AddVehicle(vehicle);
                back->mPursuitLocked = false;
            }
        }
        if (vehicle->GetVehicleClass() == VehicleClass::CHOPPER) helicopter = vehicle;
        // Read again, because the return above may have put the cop in a different pursuit.
        pursuit = ai->GetPursuit();
        const ISimable* target = pursuit != nullptr ? pursuit->GetTargetSimable() : nullptr;
        // Pursuit time builds up only while the cop is within range of its target.
        if (target != nullptr &&
            DistSq(vehicle->GetPosition(), target->GetPosition()) <= kPursuitTimerRange * kPursuitTimerRange)
            vehicle->IncPursuitTimer(dt);
    }

    const GRaceParameters* race = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    const bool circuit = race != nullptr && race->GetRaceType() == GRace::kRaceType_Circuit;
    PursuitList ending;
    bool latchServed = false;
    for (AIPursuit* pursuit : PursuitList(mIPursuitList)) {
        if (pursuit->ShouldEnd()) {
            // Gathered now and released after the loop, so the roadblock latch is settled while
            // these pursuits still exist.
            ending.push_back(pursuit);
            if (!pursuit->mAreDetailsCommitted) CommitPursuitDetails(pursuit);
            continue;
        }
        // Circuit and elimination races get neither support cars nor roadblocks, but their
        // pursuits can still end above.
        if (circuit || elimination) continue;
        UpdateSupportCops(pursuit);
        ServeRoadBlockRequest(pursuit, helicopter, latchServed);
    }
    // The latch was not served by any running pursuit, so it is dropped; kept, it would stop the
    // others from asking for a roadblock.
    if (!latchServed) {
        mIPursuitWithLatchedRoadblockReq = nullptr;
        mNumCopsForLatchedRoadblockReq = 0;
    }
    for (AIPursuit* pursuit : ending) ReleasePursuit(*this, pursuit);
}

// Handles one roadblock request at a time for all pursuits. The first to ask takes the latch, and
// the others are not asked until it is free again.
void AICopManager::ServeRoadBlockRequest(AIPursuit* pursuit, IVehicle* helicopter, bool& latchServed)
{
    if (mIPursuitWithLatchedRoadblockReq == nullptr) {
        const int cops = pursuit->RequestRoadBlock();
        if (cops > 0) {
            mNumCopsForLatchedRoadblockReq = cops;
            mIPursuitWithLatchedRoadblockReq = pursuit;
        }
    }
    if (mIPursuitWithLatchedRoadblockReq != pursuit) return;
    // Set even when nothing can be built this step, which keeps the latch for the next one.
    latchServed = true;
    // A pursuit that already has a roadblock holds its request until that one is gone.
    if (pursuit->GetRoadBlock() != nullptr) return;
    const bool built = CreateRoadBlock(pursuit, mNumCopsForLatchedRoadblockReq, helicopter, nullptr);
    // Sent on failure as well, with 0. The latch and the number of cops then stay, so the same
    // request is tried again next step.
    MReqRoadBlock(built ? 1 : 0).Send(EventSys::Hash32("Created"));
    if (built) {
        mIPursuitWithLatchedRoadblockReq = nullptr;
        mNumCopsForLatchedRoadblockReq = 0;
    }
}

// ---- Breaker zones --------------------------------------------------------------------------------

void AICopManager::AddBreakerZone(const MBreakerStopCops& message)
{
    UMath::Vector3 position = message.fInitialPos;
    ISimable* simable = ISimable::FindInstance(message.fhSimable);
    const IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    // Only a trailer shifts the zone away from the reported position.
    if (vehicle != nullptr && body != nullptr && vehicle->GetVehicleClass() == VehicleClass::TRAILER) {
        const int* where = static_cast<const int*>(
            vehicle->GetVehicleAttributes().GetAttributePointer(Attrib::Gen::FieldKey("BreakerEffectPoint", 0), 0));
        const int point = where != nullptr ? *where : 0;
        // Starting values: no size, so no shift, and axes along the world's z and x.
        UMath::Vector3 d{0.0f, 0.0f, 0.0f}, f{0.0f, 0.0f, 1.0f}, r{1.0f, 0.0f, 0.0f};
        body->GetDimension(d);
        body->GetForwardVector(f);
        body->GetRightVector(r);
        if (point == 1) {
            // Moves the centre backwards: with d.z of 6 and forward (0,0,1), z drops by 6. Height
            // is left alone.
            position.x -= d.z * f.x;
            position.z -= d.z * f.z;
        } else if (point == 2) {
            // Moves the centre sideways, the sign of the offset choosing the side: an offset of -1
            // with d.x of 1.5 and right (1,0,0) lowers x by 1.5.
            position.x += message.fOffset * d.x * r.x;
            position.z += message.fOffset * d.x * r.z;
        }
    }
    // Stored as an absolute end time: 5 s added at simulation time 100 gives 105.
    mBreakerZones.emplace_back(position, message.fRadius, Sim::GetTime() + message.fDuration);
}

void AICopManager::ApplyBreakerZones()
{
    if (mBreakerZones.empty()) return;
    // Destroying a car may take it out of the pool, so the walk goes over a copy.
    for (IVehicle* vehicle : VehicleList(mIVehicleList)) {
        if (PursuitAIOf(vehicle) == nullptr) continue;
        for (const BreakerZone& zone : mBreakerZones) {
            // Measured on the ground plane, so a cop on a bridge above the zone is caught too.
            if (AI::Math::DistSqXZ(vehicle->GetPosition(), zone.position) < zone.radius * zone.radius) {
                vehicle->GetArcadeStatus().GetVehicleDamage()->Destroy();
                // One zone is enough; the car must not be destroyed again by an overlapping one.
                break;
            }
        }
    }
    const float now = Sim::GetTime();
    // Expired zones go only after the cars were checked, so even a very short one acts at least
    // once.
    mBreakerZones.erase(std::remove_if(mBreakerZones.begin(), mBreakerZones.end(),
                                       [now](const BreakerZone& zone) { return zone.endtime < now; }),
                        mBreakerZones.end());
}
