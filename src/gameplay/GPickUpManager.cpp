// The race's pick-ups and spawners: their life, their box models and their
// drawing.
#include "gameplay/GPickUpManager.h"

#include <new>

#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GTrigger.h"
#include "render/eModel.h"

// Owns the pick-ups, the spawners and the box models, and drives the pick-ups from Update and
// Render. Triggers and CreatePickUpOnTheFly both fill slots of one fixed spawner array, while
// AddPickUp lists finished pick-ups. A pick-up is retired by marking it: Update deletes it once
// its gather effect has ended. ReleaseAll empties everything, and the fixed spawners and box
// models are made again on demand.
GPickUpManager::GPickUpManager()
{
    // The projectile models are class-wide: the first manager makes them.
    if (GPickUpRocket::mRocketModel != nullptr || GPickUpLongRangeRocket::mRocketModel != nullptr) return;
    mOwnsRocketModels = true;
    GPickUpRocket::mRocketModel = new (kMemCategory_Car, "GPickupManager", 0) eModel(bStringHash("PROJECTILE"), false);
    GPickUpLongRangeRocket::mRocketModel =
        new (kMemCategory_Car, "GPickupManager", 0) eModel(bStringHash("PROJECTILE"), false);
}

GPickUpManager::~GPickUpManager()
{
    // Only the manager that made the models deletes them; setting the pointers to null lets a
    // later manager make new ones.
    if (mOwnsRocketModels) {
        delete GPickUpRocket::mRocketModel;
        GPickUpRocket::mRocketModel = nullptr;
        delete GPickUpLongRangeRocket::mRocketModel;
        GPickUpLongRangeRocket::mRocketModel = nullptr;
    }
    ReleaseAll();
}

void GPickUpManager::ReleaseAll()
{
    // Pick-ups go first, as each holds a reference to its spawner and GetPickUpBox hands out
    // models that stay owned here.
    ReleaseAllPickUps();
    ReleaseAllSpawners();
    for (eModel*& model : mPickUpBoxModels) {
        delete model;
        model = nullptr;
    }
    // The manager outlives every race, the attribute database need not.
    mPickupsDefaultAttrib = Attrib::Gen::pickups();
}

int GPickUpManager::GetFreePickUpIndex() const
{
    if (mDisablePickups) return -1;
    // The index is the end of the list: with three pick-ups listed it is 3. A full list gives -1,
    // as the disabled state does.
    return GetCount() < twkMaxPickups ? GetCount() : -1;
}

void GPickUpManager::AddPickUp(GPickUp* pickUp)
{
    bAssertMsg(GetCount() < twkMaxPickups, "mPickUpList.size() < twkMaxPickups");
    // A pick-up turned away here is not updated, drawn or deleted by the manager, so ask
    // GetFreePickUpIndex first.
    if (GetCount() < twkMaxPickups && pickUp != nullptr) mPickUpList.push_back(pickUp);
}

bool GPickUpManager::IsListed(const GPickUp* pickUp) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (mPickUpList[i] == pickUp) return true;
    return false;
}

void GPickUpManager::Update(float dt)
{
    if (!GRaceStatus::Exists()) return;
    // Runs backwards because DeletePickUp closes the gap in the list; going down, only entries
    // already visited shift.
    for (int i = GetCount() - 1; i >= 0; --i) {
        GPickUp* pickUp = mPickUpList[i];
        // A marked pick-up whose gather effect still runs keeps getting updates until that effect
        // stops.
        if (pickUp->mIsMarkedAsDelete && !pickUp->IsGatherEffectRunning()) DeletePickUp(&pickUp);
        else pickUp->Update(dt);
    }
    if (mSpawnerToDelete == nullptr) return;
    // A count of 2 lasts two updates, and the third removes the spawner. That also clears
    // mSpawnerToDelete, so a new on-the-fly request is accepted again.
    if (mDeleteSpawnerCount == 0) RemoveFixedPickUpSpawner(&mSpawnerToDelete);
    else --mDeleteSpawnerCount;
}

void GPickUpManager::CreatePickUpOnTheFly(const UMath::Vector3& position, ePickUpType type)
{
    // One such spawner at a time: a request made while another waits for removal is dropped.
    if (mSpawnerToDelete != nullptr) return;
    mSpawnerToDelete = CreateFixedPickUpSpawner(position, type, kOnTheFlyGameplayKey);
    mDeleteSpawnerCount = kOnTheFlySpawnerUpdates;
}

void GPickUpManager::ReleaseAllPickUps()
{
    // The racers let go first: losing a pick-up reports its kind, read from
    // the pick-up itself.
    if (GRaceStatus::Exists())
        for (int i = 0; i < GRaceStatus::Get().GetNumRacers(); ++i)
            if (GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(i)) racer->LosePickup();
    for (int i = 0; i < GetCount(); ++i) delete mPickUpList[i];
    mPickUpList.clear();
}

void GPickUpManager::ReleaseAllSpawners()
{
    if (mFixedPickUpSpawnerList != nullptr) {
        for (int i = 0; i < kMaxFixedPickupSpawner; ++i)
            if (mFixedPickUpSpawnerList[i].mIsInUse) mFixedPickUpSpawnerList[i].Release();
        delete[] mFixedPickUpSpawnerList;
        mFixedPickUpSpawnerList = nullptr;
    }
    if (mRandomPickUpSpawnerList != nullptr) {
        delete[] mRandomPickUpSpawnerList;
        mRandomPickUpSpawnerList = nullptr;
    }
    // It points into the fixed array; left set, it would make CreatePickUpOnTheFly turn requests
    // down.
    mSpawnerToDelete = nullptr;
    mDeleteSpawnerCount = 0;
}

void GPickUpManager::AddFixedPickupSpawner(GTrigger* trigger)
{
    if (trigger == nullptr) return;
    if (mFixedPickUpSpawnerList == nullptr)
        mFixedPickUpSpawnerList =
            new (kMemCategory_Gameplay, "GFixedPickUpSpawner", 0) GFixedPickUpSpawner[kMaxFixedPickupSpawner];
    // Bound for the race, as the race's triggers are placed.
    if (!mPickupsDefaultAttrib.IsValid()) mPickupsDefaultAttrib = Attrib::Gen::pickups(Attrib::StringToKey("default"), 0);
    if (mPickupsDefaultAttrib.DisableAllPickups()) return;
    UMath::Vector3 position{0.0f, 0.0f, 0.0f};
    trigger->GetPosition(position);
    CreateFixedPickUpSpawner(position, trigger->GetPickupType(), trigger->mTriggerKey);
}

GFixedPickUpSpawner* GPickUpManager::CreateFixedPickUpSpawner(const UMath::Vector3& position, ePickUpType type,
                                                              unsigned long gameplayKey)
{
    if (mFixedPickUpSpawnerList == nullptr)
        mFixedPickUpSpawnerList =
            new (kMemCategory_Gameplay, "GFixedPickUpSpawner", 0) GFixedPickUpSpawner[kMaxFixedPickupSpawner];
    for (int i = 0; i < kMaxFixedPickupSpawner; ++i) {
        GFixedPickUpSpawner& spawner = mFixedPickUpSpawnerList[i];
        if (spawner.mIsInUse) continue;
        // The slot stays part of the array, so the pointer returned for it must go back through
        // RemoveFixedPickUpSpawner and never be deleted.
        spawner.SetParametersAndActivate(this, position, type, gameplayKey);
        return &spawner;
    }
    bAssertMsg(false, "mFixedPickUpSpawnerList is full, boost its size in GPickupManager kMaxFixedPickupSpawner");
    return nullptr;
}

void GPickUpManager::RemoveFixedPickUpSpawner(GFixedPickUpSpawner** spawner)
{
    if (spawner == nullptr || *spawner == nullptr || mFixedPickUpSpawnerList == nullptr) return;
    for (int i = 0; i < kMaxFixedPickupSpawner; ++i) {
        if (&mFixedPickUpSpawnerList[i] != *spawner || !mFixedPickUpSpawnerList[i].mIsInUse) continue;
        mFixedPickUpSpawnerList[i].Release();
        break;
    }
    *spawner = nullptr;
}

// Pass the address of a separate variable, as Update does, not of a list entry: erasing moves the
// next pick-up into that entry, and the delete would then hit the wrong one.
void GPickUpManager::DeletePickUp(GPickUp** pickUp)
{
    if (pickUp == nullptr || *pickUp == nullptr) return;
    for (int i = 0; i < GetCount(); ++i) {
        if (mPickUpList[i] != *pickUp) continue;
        mPickUpList.erase(&mPickUpList[i], &mPickUpList[i] + 1);
        break;
    }
    delete *pickUp;
    *pickUp = nullptr;
}

eModel* GPickUpManager::GetPickUpBox(ePickUpType type)
{
    bAssertMsg(type >= 0 && type < ePickUpType_Total, "eType < ePickUpType_Total");
    if (type < 0 || type >= ePickUpType_Total) return nullptr;
    // Made on the first request and then shared by all callers asking for that kind, so they must
    // not delete it.
    if (mPickUpBoxModels[type] == nullptr)
        mPickUpBoxModels[type] =
            new (kMemCategory_Car, "GPickUpManager", 0) eModel(bStringHash(GPickUp::szPickUpModelName[type]), false);
    bAssertMsg(mPickUpBoxModels[type] != nullptr, "mPickUpBoxModels[eType]");
    return mPickUpBoxModels[type];
}

void GPickUpManager::Render(eView* view)
{
    for (int i = 0; i < GetCount(); ++i) mPickUpList[i]->Render(view);
}

void RenderPickUps(eView* view)
{
    // Without a game manager there is no pick-up manager to draw from.
    if (GManagerBase::mObj != nullptr) GManager::Get().mPickUpMan.Render(view);
}
