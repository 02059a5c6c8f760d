// The camera directors' entry points: the sub-system, the per-frame update
// that keeps one director per local player's view, the lookups and controls
// used by events, scripts and cinematics, and the avoided bodies.
#include "camera/CameraAI.h"

#include <cstddef>

#include "camera/CameraMover.h"
#include "camera/KIVManager.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "sim/Sim.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// Keeps the set of camera directors in step with the local players and routes outside requests to
// the right one. Update makes a director for a view that has gained a player, deletes one whose
// player has gone, then runs those in the table. The controls find their director by view and do
// nothing when there is none. The avoided bodies live in one shared list that exists between Init
// and Shutdown. The race-start flags are plain globals that a director reads and clears while
// choosing its action.
bool bShowcaseTest = false;
bool Tweak_EnableRoadEditor = false;
bool Tweak_EnableKIVAuthoring = false;
bool Tweak_ForceKIVReplay = false;
bool Tweak_CameraDebugWatchCar = false;
bool Tweak_TrackCopTest = false;

namespace CameraAI {

Avoidables* TheAvoidables = nullptr;
bool TheRaceStartCamOn = false;
bool TheRaceStartCamOff = false;
bool TheSmoothTransition = false;

bool Avoidables::Contains(const IBody* body) const
{
    for (int i = 0; i < mCount; ++i) {
        if (mBodies[i] == body) return true;
    }
    return false;
}

// Stores the bare pointer without taking ownership, so a body must be removed before it is
// destroyed. Duplicates are not checked here; AddAvoidable does that first.
bool Avoidables::Add(IBody* body)
{
    if (mCount >= kCapacity) return false;
    mBodies[mCount++] = body;
    return true;
}

void Avoidables::Remove(const IBody* body)
{
    for (int i = 0; i < mCount; ++i) {
        // Removing B from A, B, C, D moves C and D down one slot and leaves a count of 3. One
        // match is enough because AddAvoidable refuses duplicates.
        if (mBodies[i] != body) continue;
        // Keep the order: the cameras test bodies in the order they were added.
        for (int j = i + 1; j < mCount; ++j) mBodies[j - 1] = mBodies[j];
        --mCount;
        return;
    }
}

void Init()
{
    bAssert(TheAvoidables==NULL);
    // A second Init keeps the existing list, so bodies already added are not lost.
    if (TheAvoidables != nullptr) return;
    TheAvoidables = new (kMemCategory_Camera, "CameraAI::Avoidables", 0) Avoidables();
}

void Shutdown()
{
    bAssert(TheAvoidables!=NULL);
    delete TheAvoidables;
    TheAvoidables = nullptr;
    while (!Director::_mTable.empty()) delete Director::_mTable[0];
}

IPlayer* FindPlayer(EVIEW_ID view)
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        if (player->GetRenderPort() == view) return player;
    }
    return nullptr;
}

Director* FindDirector(EVIEW_ID view)
{
    for (Director* director : Director::_mTable) {
        if (director->mViewID == view) return director;
    }
    return nullptr;
}

// Goes through the view's player to the car it has now, so a director whose player has no car is
// never matched.
Director* FindDirector(unsigned int worldID)
{
    for (Director* director : Director::_mTable) {
        IPlayer* player = FindPlayer(director->mViewID);
        ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
        if (car != nullptr && car->GetWorldID() == worldID) return director;
    }
    return nullptr;
}

HSIMABLE FindPlayerCarHandle(EVIEW_ID view)
{
    IPlayer* player = FindPlayer(view);
    if (player == nullptr || player->GetSettings() == nullptr) return nullptr;
    ISimable* car = player->GetSimable();
    // Without a car of its own the player watches the cinematic's first car.
    INIS* nis = INIS::mInstance;
    if (car == nullptr && nis != nullptr && nis->GetNumNISCars() > 0) {
        IVehicle* vehicle = nis->GetCarByIndex(0);
        car = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    }
    // A world ID of zero counts as no car, so callers get null rather than a handle to it.
    if (car == nullptr || car->GetWorldID() == 0) return nullptr;
    return car->GetInstanceHandle();
}

// Directors are made and deleted before the update loop, so a new one already picks and runs its
// first action in the same frame.
void Update(float dt)
{
    for (int view = EVIEW_PLAYER1; view <= EVIEW_PLAYER4; ++view) {
        const EVIEW_ID id = static_cast<EVIEW_ID>(view);
        Director* director = FindDirector(id);
        const bool hasPlayer = FindPlayer(id) != nullptr;
        if (hasPlayer && director == nullptr) {
            director = new (kMemCategory_Camera, "Director", 0) Director(id);
            View* v = View::Get(view);
            if (v != nullptr && v->pCamera != nullptr) v->pCamera->mEnableBlender = true;
        } else if (!hasPlayer && director != nullptr) {
            delete director;
        }
    }
    // In the order the directors were made.
    for (unsigned int i = 0; i < Director::_mTable.size(); ++i) Director::_mTable[i]->Update(dt);
}

void Reset()
{
    // A director that is not on the drive camera switches to it here; the race-start flags are
    // then cleared so that an old request cannot start a cut on the next update.
    for (Director* director : Director::_mTable) director->Reset();
    TheRaceStartCamOn = false;
    TheRaceStartCamOff = false;
    TheSmoothTransition = false;
}

void SetAction(EVIEW_ID view, const char* actionName)
{
    if (Director* director = FindDirector(view)) director->SetAction(Attrib::StringKey(actionName));
}

CameraMover* GetMover(EVIEW_ID view)
{
    Director* director = FindDirector(view);
    return director != nullptr ? director->GetMover() : nullptr;
}

// The handle waits in the director until SelectAction next switches action, which uses it once and
// clears it.
void SetCarHandleOverride(EVIEW_ID view, HSIMABLE handle)
{
    if (Director* director = FindDirector(view)) director->SetCarHandleOverride(handle);
}

void MaybeDoTotaledCam(IPlayer* player)
{
    if (player == nullptr || Sim::GetUserMode() != Sim::USER_SINGLE) return;
    if (Director* director = FindDirector(static_cast<EVIEW_ID>(player->GetRenderPort()))) director->TotaledStart();
}

void MaybeDoPursuitCam(IVehicle*) {}
void MaybeDoRivalCam(IVehicle*) {}
void MaybeDoJumpCam(ISimable*) {}

bool MaybeDoKIVCam(EVIEW_ID view)
{
    if (FindDirector(view) == nullptr || View::Get(view) == nullptr) return false;
    INIS* nis = INIS::mInstance;
    // A playing cinematic takes the camera only while its scene says it controls it; otherwise the
    // answer depends on the generic group below.
    if (nis != nullptr && nis->IsPlaying()) {
        KIVScene* scene = nis->GetScene();
        if (scene != nullptr && scene->IsControllingCamera()) return true;
    }
    return TheKIVManager.nPlayGenericGroupHash != bStringHash("");
}

void KIVMoverResetState()
{
    static const Attrib::StringKey kKiv("CDActionKiv");
    for (Director* director : Director::_mTable) {
        Action* action = director->GetAction();
        // Directors running some other action are left alone, so this cannot disturb a driving
        // view.
        if (action == nullptr || action->GetName() != kKiv) continue;
        if (CameraMover* mover = action->GetMover()) mover->ResetState();
    }
}

void AddAvoidable(IBody* body)
{
    bAssert(TheAvoidables);
    bAssert(body);
    // Adding a body twice is harmless: the second call returns here, and a single RemoveAvoidable
    // is then enough to drop it.
    if (TheAvoidables == nullptr || body == nullptr || TheAvoidables->Contains(body)) return;
    bWarning(TheAvoidables->Add(body));
}

void RemoveAvoidable(IBody* body)
{
    bAssert(TheAvoidables);
    bAssert(body);
    if (TheAvoidables != nullptr && body != nullptr) TheAvoidables->Remove(body);
}

}  // namespace CameraAI
