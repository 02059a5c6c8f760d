// The game's gameplay manager: its construction, the steps it adds around
// beginning and ending gameplay, the world activities, speed traps, and the
// vehicle cache over the stock cars and the characters' cars.
#include "gameplay/GManager.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "attrib/gen/AttribGen.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "gameplay/GManagerActivities.h"
#include "gameplay/GCareer.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/GVault.h"
#include "gameplay/GWorldSoundTags.h"
#include "gameplay/RaceDatabase.h"
#include "lua/GameHooksRaceFlow.h"
#include "lua/LuaRuntime.h"
#include "main/MainLoop.h"
#include "platform/gamefile/bFile.h"
#include "sim/Sim.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "world/CTKManager.h"
#include "world/CustomWorld.h"
#include "world/TimeOfDay.h"
#include "world/TrackStreamer.h"

// Runs the lifetime of the gameplay singleton, from vault loading through play to teardown, mostly
// by wrapping the base manager's steps with the game's own. Much of it hinges on the race
// database's startup race: it gets its activity before the instances connect, is run by
// StartActivities and is cleared by PostClearSessionData, and without one BeginGameplay sets the
// race status to roaming. Characters and stock cars live in two containers that the vehicle cache
// queries consult, so spawning, unspawning and cache answers depend on them staying in step. The
// base constructor and destructor, which own the raw storage, are here too.
int SkipFEEnableDebugActivity = 0;

// The pack name is kept as a pointer, not copied, so the caller's string must outlive its use.
// GCurveTagManager::fObj points into this object and is valid no longer than the manager itself.
GManager::GManager(const char* vaultPack) : UCOM::Object(1), IVehicleCache(this)
{
    mVaultPackFileName = vaultPack;
    GCurveTagManager::fObj = &mCurveTagMan;
    RegisterDebugCommands();
}

// The static downcast is unchecked; it holds because Init installs a GManager as the base's
// singleton.
GManager& GManager::Get() { return *static_cast<GManager*>(GManagerBase::Get()); }

// Memory comes from the gameplay category first and the object is constructed in place, then the
// base takes it as the singleton and reads its pack.
void GManager::Init(const char* vaultPack)
{
    void* memory = operator new(sizeof(GManager), kMemCategory_Gameplay, "GManager", 0);
    GManagerBase::Init(new (memory) GManager(vaultPack));
    CustomWorld_AddKeyboardFunctions();
}

// The slots are emptied before the base step runs. The 16 is a starting capacity for the character
// list, not a limit; AttachCharacter can grow past it.
void GManager::InitializeInternalData()
{
    mBinVaultInSlot[0] = nullptr;
    mRaceVaultInSlot[0] = nullptr;
    mActiveCharacters.reserve(16);
    GManagerBase::InitializeInternalData();
}

void GManager::ResetAllGameplayData()
{
    GManagerBase::ResetAllGameplayData();
    ResetSpeedTraps();
}

// The base goes first because the speed traps come from the core vault it loads. With no vault
// table the traps are skipped, while the icon table is still allocated.
void GManager::InitializeVaults()
{
    GManagerBase::InitializeVaults();
    AllocateIcons();
    if (mVaults != nullptr) AllocateSpeedTraps();
    RefreshZoneIcons();
    RefreshTrackMarkerIcons();
}

void GManager::BeforeLoadVault(GVault&) { bServiceFileSystem(); }

// ---- beginning, updating and ending gameplay ----

void GManager::PreBeginGameplay()
{
    // A hash of 0 means no restart was requested, and the marker is then left alone for
    // WarpPlayerToRestart.
    if (mRestartEventHash == 0) return;
    GRaceDatabase& races = GRaceDatabase::Get();
    bAssertMsg(races.GetStartupRace() == nullptr, "Trying to start a race when a restart event is specified");
    // A race that is gone has nothing to restart.
    GRaceParameters* race = races.GetRaceFromHash(mRestartEventHash);
    if (GRaceCustom* custom = race != nullptr ? races.AllocCustomRace(race) : nullptr) {
        races.SetStartupRace(custom, GRace::kRaceContext_Career);
        races.FreeCustomRace(custom);
    }
    // Clearing the request makes it one-shot: the next start of gameplay does not restart the same
    // race, even when the race was not found.
    mRestartEventHash = 0;
    mRestartMarker = nullptr;
}

void GManager::BeginGameplay()
{
    EnterGameplay();
    GManagerBase::BeginGameplay();
    // Tested after the base has started the activities; the startup race stays set until
    // PostClearSessionData, so a null here means free roam.
    if (GRaceDatabase::Get().GetStartupRace() == nullptr && GRaceStatus::Exists()) GRaceStatus::Get().SetRoaming();
}

// The start-up race gets its race activity before the instances connect.
void GManager::PreConnectRuntimeInstances()
{
    if (GRaceCustom* startup = GRaceDatabase::Get().GetStartupRace()) startup->CreateRaceActivity();
}

// Replaces the base version without calling it, so self-starting activities are not run here;
// StartWorldActivities handles those. The startup race's activity must already exist, which
// PreConnectRuntimeInstances sees to.
void GManager::StartActivities()
{
    GRaceDatabase& races = GRaceDatabase::Get();
    if (GRaceCustom* startup = races.GetStartupRace()) {
        GActivity* activity = startup->GetRaceActivity();
        bAssertMsg(activity != nullptr, "Custom race doesn't have a race activity");
        if (activity != nullptr) activity->Run();
        // BeforeQuitToFE later reads this context to decide whether leaving counts as abandoning a
        // career race.
        if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->mRaceContext = races.GetStartupRaceContext();
    }
    if (SkipFEEnableDebugActivity) ForEachActivity([](GActivity& activity) {
        if (activity.DebugActivity()) activity.Run();
    });
}

void GManager::PostStartActivities()
{
    // Paired with the removal in PostClearSessionData. Sections loaded from now on report through
    // the callback, while those already loaded get their icons from the call at the end of this
    // method.
    TheTrackStreamer.AddSectionActivateCallback(&GManager::NotifyCollisionPackLoaded);
    mSpeedTrapIconsShown = false;
    mSpeedTrapRaceIconsShown = false;
    mTimeBonusIconsShown = false;
    RefreshEngageTriggerIcons();
    RefreshSpeedTrapIcons();
    SpawnAllLoadedSectionIcons();
    if (GRaceDatabase::Get().GetStartupRace() == nullptr) GCareer::Get()->EnableCareerBarriers(true);
}

// The races whose parent vault it is follow a vault's coming and going.
void GManager::NotifyVaultLoaded(GVault* vault)
{
    // Vaults can load before the race database is created, as the core vault does at start-up, so
    // its existence is checked first.
    if (GRaceDatabase::Exists()) GRaceDatabase::Get().NotifyVaultLoaded(vault);
}

void GManager::NotifyVaultUnloading(GVault* vault)
{
    if (GRaceDatabase::Exists()) GRaceDatabase::Get().NotifyVaultUnloading(vault);
}

// Puts the view and heat targets back to their defaults, then releases pick-ups, tags and audio
// objects before the base ends gameplay.
void GManager::EndGameplay()
{
    mViewPortID = -1;
    for (int i = 0; i < 4; ++i) {
        mTargetVehicle[i] = eTARGET_VEHICLE_NUM;
        mTargetVehicleSimable[i] = nullptr;
    }
    mHeatTarget = eTARGET_VEHICLE_RACER0;
    mPickUpMan.ReleaseAll();
    mCurveTagMan.ReleaseAll();
    GAudioObjectManager::Get()->ReleaseAll();
    GWooshTriggerManager::Get()->ReleaseAll();
    GTunnelTagManager::Get()->ReleaseAll();
    GManagerBase::EndGameplay();
    ExitGameplay();
    // Collecting last lets Lua reclaim what the teardown above has just let go of.
    if (LuaRuntimeBase* lua = LuaRuntimeBase::Find()) lua->RunGarbageCollector();
}

void GManager::BeforeQuitToFE()
{
    const GRaceStatus* status = GRaceStatus::fObj;
    // Goes on only for a career race in progress: no race status, roaming, another context or no
    // career each end it here.
    if (status == nullptr || status->GetPlayMode() == kPlayMode_Roaming ||
        status->mRaceContext != GRace::kRaceContext_Career || GCareer::Get() == nullptr)
        return;
    GameHooksRaceFlow::Game_AbandonRace();
    GameHooksRaceFlow::Game_CareerPostRaceFlow();
}

void GManager::PreDestroyGameplayObjects()
{
    UnspawnAllCharacters();
    ClearStockCars();
}

void GManager::PostClearSessionData()
{
    TheTrackStreamer.RemoveSectionActivateCallback(&GManager::NotifyCollisionPackLoaded);
    // Without this the next BeginGameplay would still see the old race, and PreBeginGameplay would
    // assert if a restart were pending.
    GRaceDatabase::Get().SetStartupRace(nullptr, GRace::kRaceContext_QuickRace);
    ApplyTimeOfDayTickOver();
}

void GManager::Update(float dt)
{
    // The base Update does nothing but this, so it is called directly. Useless characters are then
    // unspawned before pending ones are retried.
    UpdateTimers(dt);
    if (GRaceStatus::Exists()) GRaceStatus::Get().Update(dt);
    UnspawnUselessCharacters();
    ServicePendingCharacters();
    UpdateIconVisibility();
    UpdateCarIcons(dt);
    mPickUpMan.Update(dt);
    CTK::Manager::instance()->update();
    CustomWorld::Instance()->UpdateGame(dt);
}

// ---- world activities and races started in game ----

void GManager::StartWorldActivities(bool freeRoam)
{
    ForEachActivity([&](GActivity& activity) {
        // The tests run in order and the last match wins. A debug activity that auto-starts is
        // turned off, yet the same activity is started if its key equals mRestartActivityKey; a
        // key of 0 means there is none.
        bool start = activity.AutoStart();
        if (activity.FreeRoamOnly() && !freeRoam) start = false;
        if (activity.DebugActivity()) start = false;
        if (mRestartActivityKey != 0 && mRestartActivityKey == activity.GetCollectionKey()) start = true;
        if (start) activity.Run();
    });
}

void GManager::WarpPlayerToRestart()
{
    bAssertMsg(mRestartMarker != nullptr, "mRestartMarker != NULL");
    if (mRestartMarker == nullptr) return;
    UMath::Vector3 position{0.0f, 0.0f, 0.0f};
    UMath::Vector3 direction{0.0f, 0.0f, 1.0f};
    mRestartMarker->GetPosition(position);
    mRestartMarker->GetDirection(direction);
    TheTrackStreamer.EnableZoneSwitching();
    // Streaming is requested around the marker, then the main loop is pumped until loading ends,
    // so this call blocks. Placing the car earlier could put it where the ground is not loaded
    // yet.
    Sim::SetStream(position, false, 0);
    while (TheTrackStreamer.IsLoadingInProgress()) MiniMainLoop();
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    ISimable* simable = player != nullptr ? player->GetSimable() : nullptr;
    IVehicle* vehicle = nullptr;
    if (simable != nullptr && simable->QueryInterface(&vehicle)) vehicle->SetVehicleOnGround(position, direction);
    // The marker is used up even when no local player or vehicle was found, so another warp needs
    // a new one.
    mRestartMarker = nullptr;
}

void GManager::StartRaceFromInGame(unsigned int eventHash)
{
    GRaceParameters* race = GRaceDatabase::Get().GetRaceFromHash(eventHash);
    if (race == nullptr) return;
    GActivity* activity = race->GetActivity();
    bAssertMsg(activity != nullptr, "activity != NULL");
    if (activity == nullptr) return;
    // The reset makes a race that was already run start afresh, unlike StartBinActivity, which
    // leaves a running activity untouched.
    activity->Reset();
    activity->Run();
}

void GManager::StartBinActivity(GRaceBin* bin)
{
    if (bin == nullptr) return;
    GActivity* activity = GRuntimeInstance::FindObject<GActivity>(bin->GetGameplayObj().GetCollection());
    bAssertMsg(activity != nullptr, "Race bin activity not found");
    if (activity != nullptr && !activity->IsRunning()) activity->Run();
}

// ---- the vehicle cache ----

eVehicleCacheResult GManager::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const
{
    // Stock cars are checked before characters. The erase on a cinematic's request is allowed in a
    // const method because the map is mutable, and returning at once avoids using the invalidated
    // iterator.
    for (StockCarMap::iterator it = mStockCars.begin(); it != mStockCars.end(); ++it) {
        if (it->second == nullptr || !UCOM::ComparePtr(it->second, vehicle))
            continue;
        const INIS* nis = nullptr;
        if (asker != nullptr && asker->QueryInterface(&nis)) {
            // The cinematic takes the car over: it is no longer ours.
            mStockCars.erase(it);
            return VCR_DONTCARE;
        }
        return VCR_WANT;
    }
    for (GCharacter* character : mActiveCharacters) {
        if (!UCOM::ComparePtr(character->GetSpawnedVehicle(), vehicle)) continue;
        const ITrafficMgr* traffic = nullptr;
        // A car is kept if it is a stock car, if traffic is asking, or if it has no offscreen
        // time. Otherwise age decides: with A then B listed and both offscreen, A's car gets
        // VCR_DONTCARE and B's gets VCR_WANT.
        if (character->IsFlagSet(GCharacter::kCharFlag_UsingStockCar) ||
            (asker != nullptr && asker->QueryInterface(&traffic)) || vehicle->GetOffscreenTime() == 0.0f)
            return VCR_WANT;
        // Only the oldest character's car is given up to other caches.
        return character == mActiveCharacters.front() ? VCR_DONTCARE : VCR_WANT;
    }
    return VCR_DONTCARE;
}

void GManager::OnRemovedVehicleCache(IVehicle* vehicle)
{
    for (StockCarMap::iterator it = mStockCars.begin(); it != mStockCars.end(); ++it) {
        if (UCOM::ComparePtr(it->second, vehicle)) {
            mStockCars.erase(it);
            return;
        }
    }
}

// Refusing duplicates lets DetachCharacter erase a single entry. Appending keeps the list oldest
// first, which OnQueryVehicleCache relies on.
void GManager::AttachCharacter(GCharacter* character)
{
    if (std::find(mActiveCharacters.begin(), mActiveCharacters.end(), character) == mActiveCharacters.end())
        mActiveCharacters.push_back(character);
}

void GManager::DetachCharacter(GCharacter* character)
{
    GCharacterList::iterator it = std::find(mActiveCharacters.begin(), mActiveCharacters.end(), character);
    if (it != mActiveCharacters.end()) mActiveCharacters.erase(it);
}

void GManager::UnspawnAllCharacters()
{
    // Each unspawn takes the character off the list.
    while (!mActiveCharacters.empty()) {
        GCharacter* character = mActiveCharacters.front();
        character->Unspawn();
        // If Unspawn left the character at the front, it is removed here; otherwise the loop would
        // not end. The pointer is only compared, not dereferenced, after the unspawn.
        if (!mActiveCharacters.empty() && mActiveCharacters.front() == character) DetachCharacter(character);
    }
}

ISimable* GManager::GetTargetVehicleSimable(int viewport) const
{
    bAssertMsg(viewport >= 0 && viewport < 4, "vpId < MAX_NUM_PLAYERS");
    return viewport >= 0 && viewport < 4 ? mTargetVehicleSimable[viewport] : nullptr;
}

void GManager::SetTargetVehicleSimable(int viewport, ISimable* simable)
{
    bAssertMsg(viewport >= 0 && viewport < 4, "vpId < MAX_NUM_PLAYERS");
    if (viewport >= 0 && viewport < 4) mTargetVehicleSimable[viewport] = simable;
}

// ---- the rest ----

GManagerBase::GManagerBase()
{
    // mMaxObjects is still 0 here, so this first instance table has the minimum size;
    // InitializeVaultStreaming sizes it later.
    AllocateInstanceMap();
    AllocateObjectStateStorage();
}

GManagerBase::~GManagerBase()
{
    // The vaults unload while the singleton still answers their objects.
    ReleaseVaultTable();
    // Cleared only if this object is the current singleton, so destroying another instance leaves
    // the pointer intact.
    if (mObj == this) mObj = nullptr;
    GManagerBase::ReleaseStreamingBuffers();
    ReleaseTemporaryClassStorage();
    ReleasePackImage();
    ReleaseObjectStateStorage();
    ReleaseInstanceMap();
}

bool GManager::IsSingleMultiplayerRace()
{
    int mode = 0;
    // When the mode cannot be read, the answer is false.
    if (!gTheDALManager.GetInt(DALManager::kEventInterface, mode)) return false;
    return mode == 3 || mode == 7 || mode == 8;
}

void GManagerBase::CalculateVaultStorage(GVault& vault, unsigned long collectionKey, unsigned int paddedObjectSize)
{
    // Eight bytes per connection, rounded up to a multiple of 16: 3 connections take 24 bytes and
    // reserve 32, while 4 take exactly 32. The object size is added as given, so the caller must
    // have padded it.
    const unsigned int connections = 8u * GObjectBlock::CalcNumConnections(collectionKey);
    vault.mGameObjSize += ((connections + 15u) & ~15u) + paddedObjectSize;
    vault.mGameObjCount += 1;
}

void* GManagerBase::AllocateResidentVaultStorage(unsigned int size)
{
    return operator new[](size, kMemCategory_Gameplay, "Gameplay resident objects", 0, 16, 0);
}

// Returns raw bytes: no constructors run, so whoever builds the vault array must construct its
// elements in place.
void* GManagerBase::AllocateVaultBuffer(unsigned int size)
{
    return operator new[](size, kMemCategory_Attrib, "Gameplay vault tracking array", 0);
}

void* GManagerBase::AllocateBuffer(unsigned int size, const char* name)
{
    return operator new[](size, kMemCategory_Attrib, name, 0);
}
