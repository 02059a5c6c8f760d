// The race's world objects that other managers keep: pick-ups and their
// spawners, curve tags, the audio's world markers, and the scripted cars.
#include "core/Korb.hpp"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GManager.h"
#include "gameplay/GTrigger.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GWorldSoundTags.h"
#include "sim/interfaces/IVehicle.h"

// Passes a race's set-up and tear-down on to the managers that hold its world objects. Pick-ups
// and curve tags live inside GManager, so those calls first test GManagerBase::mObj and do nothing
// while there is no manager; the audio, woosh and tunnel calls go straight to their own
// singletons. These groups share one life cycle: Init, then adding, then a clear that releases the
// lot. Scripted cars differ: they are looked up in mRaceParms and spawned at markers, and without
// race parameters their methods return at once.
void GRaceStatus::InitPickUps()
{
    if (GManagerBase::mObj != nullptr) GManager::Get().mPickUpMan.Init();
}

void GRaceStatus::AddFixedPickUpSpawner(GRuntimeInstance* pickUpMarker)
{
    bAssertMsg(pickUpMarker != nullptr, "pickUpMarker");
    // Only a trigger knows the kind of box it stands for.
    if (pickUpMarker != nullptr && GManagerBase::mObj != nullptr &&
        pickUpMarker->GetType() == kGameplayObjType_Trigger)
        GManager::Get().mPickUpMan.AddFixedPickupSpawner(static_cast<GTrigger*>(pickUpMarker));
}

void GRaceStatus::ClearAllPickUps()
{
    if (GManagerBase::mObj != nullptr) GManager::Get().mPickUpMan.ReleaseAll();
    // This runs even when there is no manager: each vehicle in the racers list has its arcade
    // status reset along with the pick-ups.
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_RACERS)) vehicle->GetArcadeStatus().Reset();
}

void GRaceStatus::InitCurveTags()
{
    if (GManagerBase::mObj != nullptr) GManager::Get().mCurveTagMan.Init();
}

void GRaceStatus::AddCurveTagBin(GRuntimeInstance* bin)
{
    if (bin == nullptr || GManagerBase::mObj == nullptr) return;
    GCurveTagManager& tags = GManager::Get().mCurveTagMan;
    const unsigned int children = bin->Num_Children();
    for (unsigned int i = 0; i < children; ++i) {
        const unsigned int key = bin->Children(i).mCollectionKey;
        auto add = [&tags](const GTrigger& trigger) {
            UMath::Vector3 position = {0.0f, 0.0f, 0.0f};
            // The origin and the z axis are starting values, kept if a getter writes nothing.
            UMath::Vector3 direction = {0.0f, 0.0f, 1.0f};
            trigger.GetPosition(position);
            trigger.GetDirection(direction);
            tags.AddCurveTag(position, direction, trigger.GetCurveTagType(), trigger.mTriggerKey);
        };
        // A tag the world has not made is read from its data for the moment.
        if (const GTrigger* existing = GRuntimeInstance::FindObject<GTrigger>(key)) {
            add(*existing);
        } else {
            // AddCurveTag is given the position, direction, type and key, not the trigger itself,
            // so this object may end with the branch.
            const GTrigger temporary(key);
            add(temporary);
        }
    }
}

void GRaceStatus::ClearAllCurveTags()
{
    if (GManagerBase::mObj != nullptr) GManager::Get().mCurveTagMan.ReleaseAll();
}

void GRaceStatus::InitAudioObjects() { GAudioObjectManager::Get()->Init(); }
void GRaceStatus::AddAudioObject(GMarker* marker) { GAudioObjectManager::Get()->AddAudioObject(marker); }
void GRaceStatus::ClearAudioObjects() { GAudioObjectManager::Get()->ReleaseAll(); }

void GRaceStatus::InitWooshMarkers() { GWooshTriggerManager::Get()->Init(); }
void GRaceStatus::AddWooshTrigger(GTrigger* trigger) { GWooshTriggerManager::Get()->AddWhooshTrigger(trigger); }
void GRaceStatus::ClearWooshTriggers() { GWooshTriggerManager::Get()->ReleaseAll(); }

void GRaceStatus::InitTunnelTags() { GTunnelTagManager::Get()->Init(); }
void GRaceStatus::AddTunnelTag(GTrigger* trigger) { GTunnelTagManager::Get()->AddTunnelTag(trigger); }
void GRaceStatus::ClearTunnelTags() { GTunnelTagManager::Get()->ReleaseAll(); }

// ---- Scripted cars ---------------------------------------------------------------

void GRaceStatus::InitScriptedCars()
{
    if (mRaceParms == nullptr) return;
    const int count = mRaceParms->GetNumScriptedCars();
    for (int i = 0; i < count; ++i) {
        GCharacter* character = mRaceParms->GetScriptedCar(static_cast<unsigned int>(i));
        if (character == nullptr) continue;
        // The markers are looked up by key among the existing runtime objects, so they must have
        // been made before this is called.
        GMarker* spawn = GRuntimeInstance::FindObject<GMarker>(character->SpawnMarker().mCollectionKey);
        GMarker* target = GRuntimeInstance::FindObject<GMarker>(character->TargetMarker().mCollectionKey);
        // A spawn marker is required and a car without one is skipped, but a missing target is
        // passed on as null.
        if (spawn != nullptr) character->Spawn(spawn->mPosition, spawn->mDirection, target, 0.0f, true);
    }
}

void GRaceStatus::ClearScriptedCars()
{
    if (mRaceParms == nullptr) return;
    const int count = mRaceParms->GetNumScriptedCars();
    for (int i = 0; i < count; ++i)
        if (GCharacter* character = mRaceParms->GetScriptedCar(static_cast<unsigned int>(i))) character->Unspawn();
}

void GRaceStatus::ResetScriptedCars()
{
    // Cars still out from the last run are unspawned first, so that each one starts again from its
    // spawn marker.
    ClearScriptedCars();
    InitScriptedCars();
}
