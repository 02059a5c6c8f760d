// The pursuit activity: who is chased and by whom, spawn pacing, the choice of
// formation and the support request's ageing.
#include "ai/AIPursuit.h"

#include <cstring>

#include "ai/AIPursuitFormation.h"
#include "ai/AIRoadBlock.h"
#include "ai/AITarget.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/random/SimRandom.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "sim/Sim.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// Runs one chase from the message sent at its start to the one sent at its end. Cars come and go
// through Attach and Detach, whose callbacks tell the pursued car from the cops and keep the car
// list, the tally by model and the support counts. OnTask ages the timers and, once the
// formation's time is up, draws the next by weight from the pursued car's level record.
// ThreatChange and EndCurrentFormation only zero that time, so the switch itself waits for the
// next step. The free functions at the end choose police car models from the leading level.
const EventSys::Hash32 kGameplayPort("Gameplay");

// Matches the model name exactly and takes a null name as no support car. It decides only which
// deployment count a joining cop raises; whether a car is on support duty is read from its goal,
// in IsSupportVehicle.
bool IsSupportCarName(const char* name)
{
    if (name == nullptr) return false;
    for (const char* support : {"copbrell", "copsuv", "copsuvl", "copsporthench"})
        if (std::strcmp(name, support) == 0) return true;
    return false;
}

bool IsBrell(const IVehicle* vehicle)
{
    // The null test comes first because strcmp must not be given a null pointer.
    return vehicle->GetVehicleName() != nullptr && std::strcmp(vehicle->GetVehicleName(), "copbrell") == 0;
}

bool IsFollow(FormationType type)
{
    return type == FORMATION_FOLLOWFAR || type == FORMATION_FOLLOWNEAR || type == FORMATION_FOLLOWCLOSE ||
           type == FORMATION_FOLLOWHEAT;
}

// Level data holds the type as a plain integer, so it is range-checked before the cast to the
// enum. The check leans on the enum's order: a type placed after FORMATION_BLOCK_HANDBRAKE would
// be turned away here until the bound is moved.
bool IsKnownFormation(int type) { return type > FORMATION_INVALID && type <= FORMATION_BLOCK_HANDBRAKE; }

}  // namespace

// ---- Support request ----------------------------------------------------------------------------

void GroundSupportRequest::Update(float dt)
{
    // An idle request returns before its timer is touched; a pending one ages just as an active
    // one does.
    if (mSupportRequestStatus == NOT_ACTIVE) return;
    mSupportTimer -= dt;
    if (mSupportTimer < 0.0f) Reset();
}

void GroundSupportRequest::Reset()
{
    // A heavy roadblock in place keeps its cars on their support goals.
    const bool keepGoals = mSupportRequestStatus == ACTIVE && mHeavySupport != nullptr &&
                           mHeavySupport->HeavyStrategy == HEAVY_ROADBLOCK;
    // The fields are cleared only after keepGoals has been worked out, since that reads both the
    // status and the heavy support.
    mSupportRequestStatus = NOT_ACTIVE;
    mHeavySupport = nullptr;
    mLeaderSupport = nullptr;
    mSupportTimer = 0.0f;
    if (!keepGoals) {
        for (IVehicle* car : mIVehicleList) {
            IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(car);
            // A car without the police interface is passed over. For the others the support goal
            // is dropped first, and an active car still in a pursuit is then counted in that
            // pursuit's tally.
            if (cop == nullptr) continue;
            cop->SetSupportGoal(UCrc32::kNull);
            IVehicleAI* ai = car->GetAIVehiclePtr();
            if (car->IsActive() && ai != nullptr && ai->GetPursuit() != nullptr)
                ai->GetPursuit()->AddVehicleToContingent(car);
        }
    }
    // The request lets go of its cars in either case, even when they keep their goals.
    mIVehicleList.make_empty();
}

// ---- Life -----------------------------------------------------------------------------------------

Sim::IActivity* AIPursuit::Construct(Sim::Param param)
{
    AIPursuit* pursuit = new (kMemCategory_AI, "AIPursuit", 0) AIPursuit(param);
    return pursuit;
}

AIPursuit::AIPursuit(Sim::Param) : Sim::Activity(0)
{
    // The target object must exist before any car can attach, because OnAttached, OnDetached and
    // OnTask all read it without a null test.
    mTarget = new (kMemCategory_AI, "AITarget", 0) AITarget();
    mCopContingent.reserve(5);
    mSimulateTask = AddTask(10, 0.25f, 0.0f, Sim::TASK_FRAME_VARIABLE);
    MPursuitStart(nullptr).Enqueue(kGameplayPort, 0);
    // Builds the default far-follow formation, so a formation is in place before the first cop
    // joins.
    InitFormation(0);
    mGroundSupportRequest.Reset();
}

AIPursuit::~AIPursuit()
{
    // Cars are detached while the target still exists, because OnDetached reads it. It also has to
    // happen in this destructor: once the base destructor runs, virtual calls no longer reach this
    // class's overrides.
    DetachAll();
    if (mSimulateTask != nullptr) RemoveTask(mSimulateTask);
    MPursuitOver(nullptr).Enqueue(kGameplayPort, 0);
    delete mFormation;
    delete mTarget;
}

bool AIPursuit::AddVehicle(IVehicle* vehicle)
{
    // Attaching leads to OnAttached, which does the joining work; the car's AI is handed the
    // pursuit only afterwards.
    const bool result = Attach(vehicle);
    bAssertMsg(result, "result");
    IVehicleAI* iai = vehicle->GetAIVehiclePtr();
    bAssertMsg(iai != nullptr, "iai");
    if (iai != nullptr) iai->AttachPursuit(this);
    return result;
}

bool AIPursuit::RemoveVehicle(IVehicle* vehicle)
{
    // Only detaches; the list, the tally and the support counts are brought up to date in
    // OnDetached and OnCarLeft.
    const bool result = Detach(vehicle);
    bAssertMsg(result, "result");
    return result;
}

void AIPursuit::OnAttached(IAttachable* other)
{
    Sim::Activity::OnAttached(other);
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) {
        // The perpetrator test comes before the police test, so a car that answers to both is
        // taken as the target. A target already held is not replaced.
        if (UCOM::QueryInterface<IPerpetrator>(other) != nullptr) {
            bAssertMsg(!mTarget->mValid, "!mTarget->IsValid()");
            if (!mTarget->mValid) mTarget->Aquire(vehicle->GetSimable());
        } else if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(other)) {
            OnCopJoined(vehicle, cop);
        }
    }
    // Set after OnCopJoined has run, because that method still needs the earlier status to tell
    // whether the chase was cooling down.
    mPursuitStatus = PS_INITIAL_CHASE;
}

void AIPursuit::OnCopJoined(IVehicle* vehicle, IPursuitAI* cop)
{
    // The list has fixed room for kMaxCops cars, so the size is tested before each push.
    if (mIVehicleList.size() < static_cast<unsigned int>(kMaxCops)) mIVehicleList.push_back(vehicle);

    const Attrib::Gen::pursuitlevels* level = GetPursuitLevelAttrib();
    if (level == nullptr) {
        // Without a level record there is no interval to read, and the spawn timer is left already
        // expired.
        mSpawnCopTimer = 0.0f;
    } else if (mTotalCopsInvolved < 3 && mPursuitStatus != PS_COOL_DOWN) {
        // The total is raised only further down, so the first three cops see 0, 1 and 2 and use
        // the first interval; the fourth sees 3 and uses the later one.
        mSpawnCopTimer = level->FirstSpawnInterval();
    } else {
        mSpawnCopTimer = level->LaterSpawnInterval();
        // While more than two cops are needed, joins alternate between the later interval and 0.2
        // s. Starting from a false flag, the first such join keeps the full interval and the
        // second gets the short one.
        if (mNumCopsNeeded > 2) {
            if (mFastSpawnNext) mSpawnCopTimer = 0.2f;
            mFastSpawnNext = !mFastSpawnNext;
        }
    }
    ++mTotalCopsInvolved;

    if (IsSupportCarName(vehicle->GetVehicleName())) {
        ++mNumSupportVehiclesDeployed;
        if (IsBrell(vehicle)) mBrellState = BRELL_SPAWNED;
    } else {
        ++mNumCopCarsDeployed;
    }
    // A cop already in a pursuit is not started again.
    if (!cop->GetInPursuit()) cop->StartPursuit(mTarget, nullptr, FORMATION_INVALID);
    // Judged by the goal the car carries, not by its model, so this active count can differ from
    // the deployed count above. OnCarLeft lowers it by the same test.
    if (IsSupportVehicle(vehicle)) {
        cop->StartSupportGoal();
        ++mNumSupportVehiclesActive;
    }
    AddVehicleToContingent(vehicle);
}

void AIPursuit::OnDetached(IAttachable* other)
{
    Sim::Activity::OnDetached(other);
    // Both sides are compared as IAttachable pointers, so that they refer to the same base part of
    // the object. The pointer is dropped here because the roadblock may not outlive its
    // detachment.
    if (mRoadBlock != nullptr && other == static_cast<IAttachable*>(mRoadBlock)) {
        mRoadBlock = nullptr;
        return;
    }
    if (mTarget->mValid && mTarget->mTargetSimable != nullptr && UCOM::ComparePtr(other, mTarget->mTargetSimable)) {
        // The chase is over; the cops turn on the player until the manager
        // ends it. A race of AI cars alone has no player to turn on: there
        // the cops keep their target until the pursuit lets them go.
        IPlayer* player = IPlayer::First(PLAYER_LOCAL);
        ISimable* defaultsimable = player != nullptr ? player->GetSimable() : nullptr;
        if (defaultsimable != nullptr) {
            for (IVehicle* cop : mIVehicleList) {
                IVehicleAI* ai = cop->GetAIVehiclePtr();
                // Each cop has a target object of its own, so every one in the list is redirected
                // separately.
                if (ai != nullptr && ai->GetTarget() != nullptr) ai->GetTarget()->Aquire(defaultsimable);
            }
        }
        mTarget->Clear();
        return;
    }
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) OnCarLeft(vehicle);
}

void AIPursuit::OnCarLeft(IVehicle* vehicle)
{
    if (IsBrell(vehicle)) mBrellState = BRELL_AVAILABLE;
    IVehicle** at = mIVehicleList.begin();
    while (at != mIVehicleList.end() && *at != vehicle) ++at;
    // A car that is not in the list leaves the counts and the tally untouched.
    if (at == mIVehicleList.end()) return;

    // The count goes down only for a car with a support goal, thanks to the short-circuit; when
    // the last one leaves, the whole request is reset.
    if (IsSupportVehicle(vehicle) && --mNumSupportVehiclesActive == 0) mGroundSupportRequest.Reset();
    mIVehicleList.erase(at, at + 1);
    if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle)) cop->EndPursuit();
    const UCrc32 type(vehicle->GetVehicleName());
    for (CopContingent& entry : mCopContingent) {
        if (entry.mType != type) continue;
        bAssertMsg(entry.mCount > 0, "i->mCount > 0");
        // The entry stays in the tally at zero, ready to be raised again if the same model
        // returns.
        if (entry.mCount > 0) --entry.mCount;
        break;
    }
}

// ---- Step -----------------------------------------------------------------------------------------

bool AIPursuit::OnTask(HSIMTASK task, float dt)
{
    // Without a valid target the step does nothing, so the timers below stand still as well.
    if (task != mSimulateTask || !mTarget->mValid) return true;
    mAllowStatsToAccumulate = !(GRaceStatus::fObj != nullptr && GRaceStatus::fObj->GetPlayMode() == kPlayMode_Racing);
    UpdateFormation(dt);

    // Stays null unless the target is a perpetrator with a valid record. The test before
    // ChooseFormation depends on this, since that method dereferences the record unchecked.
    const Attrib::Gen::pursuitlevels* level = nullptr;
    if (UCOM::QueryInterface<IPerpetrator>(mTarget->mTargetSimable) != nullptr) {
        LockInPursuitAttribs();
        level = GetPursuitLevelAttrib();
    }
    mRoadBlockTimer -= dt;
    mActiveFormationTime -= dt;
    mSpawnCopTimer -= dt;
    mSupportCheckTimer -= dt;
    mGroundSupportRequest.Update(dt);

    // A forced formation is chosen again every step, so it holds until it is lifted.
    const bool due = mActiveFormationTime <= 0.0f || mForcedFormation != FORMATION_INVALID;
    if (due && level != nullptr && level->Num_CopFormations() > 0) ChooseFormation();
    return true;
}

// Walks the weights, taking each from the draw. With weights 0.5, 0.3 and 0.2 and a draw of 0.6,
// the first leaves 0.1 and the second brings it to -0.2, so index 1 is returned. Rounding can
// leave a small rest after the last entry, which gives -1.
int AIPursuit::PickFormation(const Attrib::Gen::pursuitlevels& level, float draw)
{
    for (unsigned int i = 0; i < level.Num_CopFormations(); ++i) {
        draw -= level.CopFormations(i).Weight;
        if (draw <= 0.0f) return static_cast<int>(i);
    }
    return -1;
}

void AIPursuit::ChooseFormation()
{
    const Attrib::Gen::pursuitlevels& level = *GetPursuitLevelAttrib();
    // These defaults, far-follow for the level's general duration, stand when PickFormation
    // returns -1.
    FormationType type = FORMATION_FOLLOWFAR;
    float duration = level.FormationDuration();
    float sum = 0.0f;
    for (unsigned int i = 0; i < level.Num_CopFormations(); ++i) sum += level.CopFormations(i).Weight;
    const int pick = PickFormation(level, Sim::GetRandom()._SimRandom_FloatRange(sum));
    if (pick >= 0) {
        const CopFormationRecord& entry = level.CopFormations(static_cast<unsigned int>(pick));
        // A level that names no formation we fly leaves the cops as they are.
        type = IsKnownFormation(entry.Type) ? static_cast<FormationType>(entry.Type) : mActiveFormation;
        duration = entry.Duration;
    }
    // Overrides the drawn entry, but only after the draw, so the random sequence advances the same
    // way whether or not a formation is forced.
    if (mForcedFormation != FORMATION_INVALID) {
        type = mForcedFormation;
        duration = mForcedFormationDuration;
    }
    // The formation object is rebuilt only when the type changes. Drawing the same type again
    // merely gives it more time and keeps the object with its state.
    if (type != mActiveFormation) {
        mActiveFormation = type;
        InitFormation(static_cast<int>(mIVehicleList.size()));
    }
    // Adds a random extra of up to 3 s: a generated value of 32768 adds 1.5 s. The cast to float
    // comes first, so the division keeps its fraction.
    mActiveFormationTime = duration + static_cast<float>(Sim::GetRandom().SimRandom_Generate()) * 3.0f / 65536.0f;
}

void AIPursuit::ThreatChange(int, bool increased)
{
    // A forced formation ignores threat changes, and a running finisher is not broken off by a
    // rise in threat.
    if (mForcedFormation != FORMATION_INVALID || (increased && IsFinisherActive())) return;
    // A follow formation gives way at once when the threat rises. In the other cases the current
    // formation goes on only if the present level lists it; with no level record nothing is
    // listed, so it ends.
    if (IsFollow(mActiveFormation) && increased) {
        mActiveFormationTime = 0.0f;
        return;
    }
    const Attrib::Gen::pursuitlevels* level = GetPursuitLevelAttrib();
    bool listed = false;
    for (unsigned int i = 0; level != nullptr && i < level->Num_CopFormations(); ++i)
        listed = listed || level->CopFormations(i).Type == mActiveFormation;
    if (!listed) mActiveFormationTime = 0.0f;
}

// ---- Formation control ----------------------------------------------------------------------------

void AIPursuit::SetForcedFormation(FormationType type)
{
    // Switches at once and leaves mForcedFormation alone, so a later draw in ChooseFormation can
    // replace this type.
    mActiveFormation = type;
    InitFormation(mTotalCopsInvolved);
}

void AIPursuit::SetForcedFormationWithTime(FormationType type, float seconds)
{
    // Takes effect in the next step, where ChooseFormation reads it. Passing FORMATION_INVALID
    // lifts the hold.
    mForcedFormation = type;
    mForcedFormationDuration = seconds;
    mActiveFormationTime = 0.0f;
    mBreakerTimer = -1.0f;
}

void AIPursuit::EndCurrentFormation()
{
    mActiveFormationTime = 0.0f;
    // A negative value means that no finisher is active; see IsFinisherActive.
    mBreakerTimer = -1.0f;
}

// Tells by the formation object, not by its type: a follow formation sets a non-zero pursuit
// distance in its constructor.
bool AIPursuit::IsFollowFormation() const { return mFormation != nullptr && mFormation->mPursuitDistance != 0.0f; }

// ---- Roadblocks -----------------------------------------------------------------------------------

void AIPursuit::AddRoadBlock(AIRoadBlock* roadBlock)
{
    bAssertMsg(mRoadBlock == nullptr, "mRoadBlock == 0");
    mRoadBlock = roadBlock;
    Attach(static_cast<IAttachable*>(roadBlock));
    // Allows SpikesHit to release cops once for this new roadblock.
    mNumRBCopsAdded = 0;
    // A running finisher is spared, because EndCurrentFormation would also cancel its timer.
    if (mActiveFormation != FORMATION_FOLLOWFAR && !IsFinisherActive()) EndCurrentFormation();
}

void AIPursuit::SpikesHit(IVehicleAI* vehicle)
{
    if (vehicle == nullptr || mNumRBCopsAdded != 0 || mRoadBlock == nullptr) return;
    // The nearest roadblock cops give chase, three at most and only once.
    for (int i = 0; i < 3 && mRoadBlock != nullptr; ++i) {
        float minXZ = 0.0f;
        IVehicle* nearest = nullptr;
        mRoadBlock->GetMinDistanceToTarget(0.0f, minXZ, &nearest);
        if (nearest == nullptr) break;
        // The cop must leave the roadblock before joining the chase. A failed removal uses up one
        // of the three passes but is not counted.
        if (mRoadBlock->RemoveVehicle(nearest)) {
            AddVehicle(nearest);
            ++mNumRBCopsAdded;
        }
    }
}

// ---- Cops -----------------------------------------------------------------------------------------

void AIPursuit::AddVehicleToContingent(IVehicle* vehicle)
{
    const UCrc32 type(vehicle->GetVehicleName());
    for (CopContingent& entry : mCopContingent) {
        if (entry.mType != type) continue;
        ++entry.mCount;
        return;
    }
    mCopContingent.push_back({type, 1u});
}

bool AIPursuit::ContingentHasActiveCops() const
{
    // Looks at the counts rather than at whether the tally is empty, because entries remain after
    // their count has dropped to zero.
    for (const CopContingent& entry : mCopContingent)
        if (entry.mCount > 0) return true;
    return false;
}

bool AIPursuit::IsSupportVehicle(IVehicle* vehicle) const
{
    const IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle);
    return cop != nullptr && cop->GetSupportGoal() != UCrc32::kNull;
}

// ---- Target ---------------------------------------------------------------------------------------

ISimable* AIPursuit::GetTargetSimable() const { return mTarget->mValid ? mTarget->mTargetSimable : nullptr; }

bool AIPursuit::IsPlayerPursuit() const
{
    const ISimable* target = GetTargetSimable();
    return target != nullptr && target->GetPlayer() != nullptr;
}

bool AIPursuit::ShouldEnd() const { return !mTarget->mValid; }

bool AIPursuit::IsTarget(AITarget* target) const
{
    // Compares the cars behind the two targets, not the target objects, since a cop's own AITarget
    // is a different object from the pursuit's.
    return target != nullptr && target->mValid && mTarget->mValid && target->mTargetSimable != nullptr &&
           target->mTargetSimable == mTarget->mTargetSimable;
}

IVehicle* AIPursuit::GetNearestCopInRoadblock(float* distance) const
{
    if (distance != nullptr) *distance = mDistanceToNearestCopInRoadblock;
    return mNearestCopInRoadblock;
}

const Attrib::Gen::pursuitlevels* AIPursuit::GetPursuitLevelAttrib() const
{
    IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(GetTargetSimable());
    if (perp == nullptr) return nullptr;
    const Attrib::Gen::pursuitlevels& level = perp->GetPursuitLevelAttrib();
    return level.IsValid() ? &level : nullptr;
}

void AIPursuit::LockInPursuitAttribs()
{
    const Attrib::Gen::pursuitlevels* level = GetPursuitLevelAttrib();
    if (level == nullptr) return;
    mNumCopsToTriggerBackupTime = level->NumCopsToTriggerBackup();
    mBackupCountdownTimer = 0.0f;
}

const Attrib::Gen::pursuitlevels* GetGlobalPursuitLevelAttrib()
{
    const Attrib::Gen::pursuitlevels* first = nullptr;
    for (eVehicleList list : {VEHICLE_PLAYERS, VEHICLE_RACERS}) {
        for (IVehicle* vehicle : IVehicle::GetList(list)) {
            // In the racers' pass, human and remote drivers are skipped.
            if (list == VEHICLE_RACERS &&
                (vehicle->GetDriverClass() == DRIVER_HUMAN || vehicle->GetDriverClass() == DRIVER_REMOTE))
                continue;
            IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(vehicle);
            IVehicleAI* ai = vehicle->GetAIVehiclePtr();
            if (perp == nullptr || ai == nullptr) continue;
            const Attrib::Gen::pursuitlevels& level = perp->GetPursuitLevelAttrib();
            // Any car in a pursuit ends the search, so a chased racer takes precedence over a
            // player who is not being chased.
            if (ai->GetPursuit() != nullptr) return &level;
            if (first == nullptr) first = &level;
        }
    }
    return first;
}

namespace {

// The helicopter is sent by its own rules, never drawn as a patrol car.
const unsigned int heliHash1 = stringhash32("copheli");
bool IsHelicopterEntry(const CopCountRecord& entry) { return entry.CopType.GetHash32() == heliHash1; }

}  // namespace

bool IsValidPursuitCarName(const char* name)
{
    const Attrib::Gen::pursuitlevels* level = GetGlobalPursuitLevelAttrib();
    if (level == nullptr || name == nullptr) return false;
    // Compares hashes, and the helicopter's entry counts as a match here although the draw below
    // leaves it out.
    const unsigned int hash = stringhash32(name);
    for (unsigned int i = 0; i < level->Num_cops(); ++i)
        if (level->cops(i).CopType.GetHash32() == hash) return true;
    return false;
}

const char* PickCopCar(const Attrib::Gen::pursuitlevels& level, unsigned long long draw)
{
    // Counts are data: summed wide, so that no level can wrap the draw.
    long long left = static_cast<long long>(draw);
    for (unsigned int i = 0; i < level.Num_cops(); ++i) {
        const CopCountRecord& entry = level.cops(i);
        if (IsHelicopterEntry(entry)) continue;
        left -= entry.Count;
        // The test is strict because whole draws start at 0, which gives each model exactly as
        // many draws as its count. With counts 3 and 2, draws 0 to 2 pick the first and 3 to 4 the
        // second; a count of zero is never picked.
        if (left < 0) return entry.CopType.GetString();
    }
    return nullptr;
}

const char* GetRandomValidCopCar()
{
    const Attrib::Gen::pursuitlevels* level = GetGlobalPursuitLevelAttrib();
    if (level == nullptr) return nullptr;
    unsigned long long sum = 0;
    // Must leave out the same entries as PickCopCar, or some draws would run past the last model.
    for (unsigned int i = 0; i < level->Num_cops(); ++i)
        if (!IsHelicopterEntry(level->cops(i))) sum += level->cops(i).Count;
    // Scales the generated value to the sum in 64 bits: 40000 with a sum of 5 gives 200000 /
    // 65536, so 3. A sum of 0 gives draw 0, for which PickCopCar finds nothing and returns null.
    const unsigned long long draw = Sim::GetRandom().SimRandom_Generate() * sum / 65536u;
    return PickCopCar(*level, draw);
}
