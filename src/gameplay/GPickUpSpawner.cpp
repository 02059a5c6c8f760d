// Pick-up spawners: the first box at once, the next one a delay after the
// last was gathered, random kinds by weight, heat kinds held back.
#include "gameplay/GPickUpSpawner.h"

#include <new>

#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/math/bCoordSys.h"
#include "core/random/bRandom.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GPickUpSelfEffects.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "render/View.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ISimable.h"

namespace {

// Makes boxes and keeps fixed places stocked with them. Activating a fixed spawner makes its first
// box at once; after that its task either waits out the respawn delay, when mNeedToSpawnPickUp is
// set, or sees whether the standing box should be swapped for one of the spawner's own kind. Both
// paths use CreatePickUp, which settles the kind, builds the object, hands it to the manager and
// places it. mLastPickUpCreated remembers the box that a swap would replace.
constexpr int kDrawnKinds = ePickUpType_CameraJammer + 1;

// Without a cop manager the answer is no, so the heat kinds stay held back.
bool CopHasAppeared() { return ICopMgr::mInstance != nullptr && ICopMgr::mInstance->DidOneCopSpawned(); }

bMatrix4 Identity()
{
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    return m;
}

}  // namespace

GPickUpSpawner::GPickUpSpawner()
    : Sim::Object(1), mPickupsDefaultAttrib(Attrib::StringToKey("default"), 0), mPickupEmitterMatrix(Identity())
{}

GPickUpSpawner::~GPickUpSpawner()
{
    // Release clears the handle after removing the task, so a released spawner does not remove it
    // a second time here.
    if (mSimulateTask != nullptr) RemoveTask(mSimulateTask);
}

void GPickUpSpawner::SetBaseParameters(GPickUpManager* manager, ePickUpType type, unsigned long key)
{
    mType = type;
    mPickUpManager = manager;
    mActive = true;
    mSpawnerGameplayRef = Attrib::Gen::gameplay(static_cast<unsigned int>(key), 0);
}

void GPickUpSpawner::SetEmitterMatrixFromPosition(bVector3 position)
{
    mPickupEmitterMatrix = Identity();
    mPickupEmitterMatrix.v3 = bVector4(position.x, position.y, position.z, 1.0f);
    mCalculatedEmitterPosition = true;
}

GPickUp* GPickUpSpawner::CreatePickUp(const UMath::Vector3& position)
{
    // The free slot is checked before anything is drawn or built, so a full list never leaves an
    // object that no manager holds.
    if (mPickUpManager == nullptr || mPickUpManager->GetFreePickUpIndex() < 0) return nullptr;
    ePickUpType type = mType == ePickUpType_Random ? GetRandomPickUp() : mType;
    // The exchange comes after the draw, so a random spawner's heat kinds are held back too. Only
    // the box becomes a repair; the spawner's mType stays as it was, and that difference is what
    // the fixed spawner's task later looks for.
    if ((type == ePickUpType_HeatOpponents || type == ePickUpType_LoseHeat) && !CopHasAppeared())
        type = ePickUpType_Repair;
    GPickUp* pickUp = CreatePickUp(type);
    if (pickUp == nullptr) return nullptr;
    mPickUpManager->AddPickUp(pickUp);
    pickUp->mPosition = position;
    pickUp->SetupDefaultVisuals();
    return pickUp;
}

GPickUp* GPickUpSpawner::CreatePickUp(ePickUpType type)
{
    GPickUpManager& m = *mPickUpManager;
    switch (type) {
    case ePickUpType_Nitro: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpNitro(m, *this);
    case ePickUpType_OffRoadTire: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpOffRoadTire(m, *this);
    case ePickUpType_Rocket: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpRocket(m, *this);
    case ePickUpType_EMP: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpEMP(m, *this);
    case ePickUpType_WarpSpeed: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpWarpSpeed(m, *this);
    case ePickUpType_LongRangeRocket:
        return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpLongRangeRocket(m, *this);
    case ePickUpType_Repair: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpRepair(m, *this);
    case ePickUpType_ProtectiveShell:
        return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpProtectiveShell(m, *this);
    case ePickUpType_HeatOpponents:
        return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpHeatOpponents(m, *this);
    case ePickUpType_OilSlick: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpOil(m, *this);
    case ePickUpType_Virus: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpVirus(m, *this);
    case ePickUpType_SmokeVision: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpSmokeVision(m, *this);
    case ePickUpType_LoseHeat: return new (kMemCategory_Gameplay, "PickUps", 0) GPickUpLoseHeat(m, *this);
    default: break;
    }
    // No object exists for the camera jammer or a value out of range: no box.
    bAssertMsg(false, "no pick-up of kind %d", static_cast<int>(type));
    return nullptr;
}

bool GPickUpSpawner::ReadyToSpawn(float dt)
{
    // The time adds up over the calls and starts again from zero on success, dropping any excess.
    // With a delay of 1 s and steps of 0.25 s, the fourth call answers true.
    mDelayBeforeSpawn += dt;
    if (mDelayBeforeSpawn < mPickupsDefaultAttrib.PickupRespawnDelay()) return false;
    mDelayBeforeSpawn = 0.0f;
    return true;
}

ePickUpType GPickUpSpawner::PickUpForDraw(const float (&weights)[kDrawnKinds], float r)
{
    float sum = 0.0f;
    // Walks the running sum until it reaches the number. With weights 2, 0, 3 and the number 2.5
    // the sums are 2, 2, 5, so kind 2 is drawn; kind 1, with no weight, adds nothing to the sum.
    // The last kind is not tested but takes whatever is left, so rounding in the sum cannot leave
    // a draw without a result.
    for (int kind = 0; kind < kDrawnKinds - 1; ++kind) {
        sum += weights[kind];
        if (sum >= r) return static_cast<ePickUpType>(kind);
    }
    return static_cast<ePickUpType>(kDrawnKinds - 1);
}

ePickUpType GPickUpSpawner::GetRandomPickUp()
{
    const Attrib::Gen::pickups_factor factor(Attrib::StringToKey("generic"), 0);
    float weights[kDrawnKinds] = {};
    float total = 0.0f;
    if (factor.IsValid()) {
        const PickupProbability& record = factor.PickupsProbability(0);
        // The record is read as a row of floats from its first probability on. Its fields must
        // therefore lie next to each other in the order of the pick-up kinds; moving a field or an
        // enum value would give kinds the wrong weights.
        const float* w = &record.ProbPickupNitro;
        for (int kind = 0; kind < kDrawnKinds; ++kind) total += weights[kind] = w[kind];
    }
    return PickUpForDraw(weights, bRandom(total));
}

void GFixedPickUpSpawner::SetParametersAndActivate(GPickUpManager* manager, const UMath::Vector3& position,
                                                   ePickUpType type, unsigned long key)
{
    // A freed slot starts again from nothing: no box position or effect
    // place of the spawner that had it before.
    mNeedToSpawnPickUp = mAlreadySwaped = false;
    mCalculatedPickupPosition = mCalculatedEmitterPosition = false;
    mDelayBeforeSpawn = 0.0f;
    mIsInUse = true;
    // The manager and the kind must be set before the first box is made below, since CreatePickUp
    // reads both.
    SetBaseParameters(manager, type, key);
    mSpawnerPosition = position;
    // A task is added only when none is held, so activating twice without a Release does not leave
    // two tasks running.
    if (Sim::Exists() && mSimulateTask == nullptr) mSimulateTask = AddTask(4, 0.25f, 0.0f, Sim::TASK_FRAME_FIXED);
    mLastPickUpCreated = CreatePickUp(mSpawnerPosition);
    bAssertMsg(mLastPickUpCreated != nullptr, "mLastPickUpCreated");
}

void GFixedPickUpSpawner::Release()
{
    // Only the spawner stops; a box it has already made is not touched here.
    mIsInUse = false;
    mActive = false;
    if (mSimulateTask != nullptr) RemoveTask(mSimulateTask);
    mSimulateTask = nullptr;
}

bool GFixedPickUpSpawner::SwapIsSeen(const UMath::Vector3& at) const
{
    if (!GRaceStatus::Exists()) return false;
    GRaceStatus& race = GRaceStatus::Get();
    bVector3 render;
    // The view tests the point in the renderer's axes, while the distance below is measured in the
    // simulation's, so both forms are needed.
    bConvertFromVesk(render, bVector3(at.x, at.y, at.z));
    // Views are numbered from 1 and racers from 0, hence j and j - 1. This counts on the human
    // racers coming first in the race's list, in the order of their views.
    for (int j = 1; j <= race.GetNumHumanRacers(); ++j) {
        GRacerInfo* racer = race.GetRacerInfo(j - 1);
        ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
        if (car == nullptr) continue;
        const UMath::Vector3& p = car->GetPosition();
        const float x = p.x - at.x, y = p.y - at.y, z = p.z - at.z;
        // Both sides are squared, which spares a root: the limit of 62500 is 250 m. A car 200 m
        // away gives 40000 and goes on to the view test; one at exactly 250 m is skipped.
        if (x * x + y * y + z * z >= kSwapSightSquareDistance) continue;
        View* view = View::Get(j);
        if (view != nullptr && view->GetVisibleStateSB(&render, nullptr) != 0) return true;
    }
    return false;
}

bool GFixedPickUpSpawner::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    if (!mActive) return true;
    if (mNeedToSpawnPickUp) {
        // A full list keeps the box due: it is tried again at the next step
        // rather than never again.
        if (ReadyToSpawn(dt)) {
            if (GPickUp* made = CreatePickUp(mSpawnerPosition)) {
                mLastPickUpCreated = made;
                mNeedToSpawnPickUp = false;
            } else {
                // ReadyToSpawn has just set the time back to zero; filling it up again makes the
                // very next step pass its test.
                mDelayBeforeSpawn = mPickupsDefaultAttrib.PickupRespawnDelay();
            }
        }
        return true;
    }
    GPickUp* standBy = mLastPickUpCreated;
    // One swap at most is made per activation, and only after a police car has appeared. A box
    // that already has the spawner's kind stays.
    if (mAlreadySwaped || standBy == nullptr || standBy->mType == mType || !CopHasAppeared()) return true;
    // A box in view is left alone for now; the question is asked again at the next step.
    if (SwapIsSeen(standBy->mPosition)) return true;
    // The stand-by box goes only once its successor exists.
    GPickUp* successor = CreatePickUp(standBy->mPosition);
    if (successor == nullptr) return true;
    mAlreadySwaped = true;
    standBy->mIsMarkedAsDelete = true;
    mLastPickUpCreated = successor;
    return true;
}
