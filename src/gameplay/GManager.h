// The gameplay manager: the singleton that runs gameplay objects and
// activities, made from the gameplay vault pack.
// The vault pack, the race-bin slot, the instance hash table, the object
// state storage and the eight named script timers are the manager's own;
// the game activity begins, updates and ends gameplay through it.
#pragma once

#include <map>
#include <vector>

#include "core/CallLog.h"
#include "core/com/UCOM.h"
#include "core/containers/QxSTLAllocator.h"
#include "gameplay/GCurveTagManager.h"
#include "gameplay/GEventTimer.h"
#include "gameplay/GIcon.h"
#include "gameplay/GPickUpManager.h"
#include "sim/interfaces/IVehicleCache.h"

class GRuntimeInstance;
class GCharacter;
class ISimable;
struct AttribVaultPackImage;
namespace Attrib { class Class; class Vault; namespace Gen { class gameplay; } }
class GRaceBin;
class GVault;
class GIcon;
class IVehicle;
class GActivity;
struct GSpeedTrap;

// Debug switch: every gameplay icon with its owner's wish to show is visible.
extern int TWEAK_ShowAllGameplayIcons;

// Debug switch: the activities marked as debug ones run when gameplay begins.
extern int SkipFEEnableDebugActivity;

// What a view's camera follows, as the race sets it: one of the racers, one
// of the AI cops, or (eTARGET_VEHICLE_NUM) the view's own car.
enum eTARGET_VEHICLE {
    eTARGET_VEHICLE_RACER0 = 0,
    eTARGET_VEHICLE_RACER7 = 7,
    eTARGET_VEHICLE_COP0 = 8,
    eTARGET_VEHICLE_COP3 = 11,
    eTARGET_VEHICLE_NUM = 12,
};

class GManagerBase {
public:
    GManagerBase();
    virtual ~GManagerBase();
    // The singleton; it must exist.
    static GManagerBase* Get();
    // Makes `manager` the singleton, then sets up its data and reads its pack.
    static void Init(GManagerBase* manager);
    static GManagerBase* mObj;

    virtual void PreBeginGameplay() {}
    // Creates and connects the loaded vaults' objects, starts the activities
    // and tells the "Gameplay" port; in gameplay from then on.
    virtual void BeginGameplay();
    virtual void EndGameplay();
    virtual void Update(float dt) { UpdateTimers(dt); }
    // The state storage emptied and the timers reset.
    virtual void ResetAllGameplayData();
    virtual void InitializeInternalData();
    virtual void PreDestroyGameplayObjects() {}
    virtual void PreClearSessionData() {}
    virtual void PostClearSessionData() {}
    virtual void PerformEndGameplayChecks() {}
    virtual void PreConnectRuntimeInstances() {}
    // Runs every activity that starts by itself.
    virtual void StartActivities();
    virtual void PostStartActivities() {}

    // ---- the named script timers ----
    static constexpr unsigned int kNumTimers = 8;
    // Restarts the timer of that name with the interval, else starts the
    // first idle timer under it; false when all run under other names.
    bool SetTimer(const char* name, float interval);
    void KillTimer(const char* name);
    void ResetTimers();
    void UpdateTimers(float dt);
    // All eight timers; the count written.
    unsigned int SaveTimerInfo(SavedTimerInfo* info);
    void LoadTimerInfo(SavedTimerInfo* info, unsigned int count);
    GEventTimer mTimers[kNumTimers];

    // ---- the gameplay vault pack ----
    // Second start-up step, once the race database exists: sizes the
    // streaming buffers and the instance table, unloads the transient vaults
    // and frees the pack image.
    void InitializeVaultStreaming();
    // Binary search by name; the pack's entries are sorted by bStrCmp.
    GVault* FindVault(const char* name) const;
    // The first loaded vault the gameplay collection came from, or null.
    GVault* FindVaultContaining(unsigned int collectionKey) const;
    // Reads and initialises a transient vault at once.
    void LoadVaultSync(GVault* vault);
    bool GetInGameplay() const { return mInGameplay; }

    // Reads the pack, checks it, builds the vault table and loads "gpcore".
    virtual void InitializeVaults();
    // The decompressed pack image (its size in mLoadingPackImageSize), or null.
    virtual AttribVaultPackImage* LoadVaultPackImage(const char* packName);
    virtual void AllocateStreamingBuffers();
    virtual void ReleaseStreamingBuffers();
    virtual unsigned char* GetAvailableVaultBuffer(GVault* vault) { (void)vault; return nullptr; }
    // Reads the vault's images into the slot and the load buffer; false when they could not be read whole.
    virtual bool ReadVaultData(GVault* vault, unsigned char* bin, unsigned char* load) { (void)vault, (void)bin, (void)load; return false; }
    virtual void BeforeLoadVault(GVault& vault) { (void)vault; }
    virtual unsigned int GetMaxTransientVaults() { return 2; }
    virtual void* AllocateTemporaryClassStorage(unsigned int size);
    void ReleaseTemporaryClassStorage();
    // The gameplay class's lasting collection table, of that many nodes.
    void ResizeClassTable(unsigned int nodes);
    // Whether the attribute vault is that of one of the transient vaults.
    bool IsTransientSource(const Attrib::Vault* source) const;
    // Releases every gameplay collection of the transient vaults (at most that many).
    void ReleaseTransientCollections(unsigned int numCollections);
    static constexpr unsigned int kTemporaryClassNodes = 16384;
    virtual void AfterUnloadTransientVaults() {}
    void BuildVaultTable();
    void LoadCoreVault();
    void PreloadTransientVaults();
    // Sizes each vault's object storage from its runtime-object collections.
    void EstimateVaultStorage();
    void UnloadTransientVaults();
    void ReleaseVaultTable();
    void ReleasePackImage();

    const char* mVaultPackFileName = nullptr;
    // The file the pack image of start-up was read from (a subclass may read
    // a compressed twin of the pack), as data errors about it name it.
    char mPackImageFileName[128] = {};
    unsigned int mVaultCount = 0;
    GVault* mVaults = nullptr;
    char* mVaultNameStrings = nullptr;
    AttribVaultPackImage* mLoadingPackImage = nullptr;
    unsigned int mLoadingPackImageSize = 0;
    unsigned char* mTempLoadData = nullptr;
    unsigned int mTempLoadDataSize = 0;
    Attrib::Class* mGameplayClass = nullptr;
    void* mClassTempBuffer = nullptr;
    unsigned int mMaxCollections = 0;
    bool mInGameplay = false;


    // ---- runtime instances by collection key (linear-probe hash table) ----
    struct InstanceHashEntry {
        unsigned int mKey32;
        GRuntimeInstance* mInstance;
    };
    typedef std::vector<unsigned int, xcore::qxstl_std_allocator<unsigned int, _kCategoryIndex_Gameplay, 0>>
        AttribKeyList;

    void RegisterInstance(GRuntimeInstance* instance);
    void UnregisterInstance(GRuntimeInstance* instance);
    // The registered instance with that key, or null.
    GRuntimeInstance* FindInstance(unsigned int collectionKey) const;
    // A table for mMaxObjects instances: a power of two, at least 256 and at
    // least one and a half times that.
    void AllocateInstanceMap();
    void ReleaseInstanceMap();
    // Rebuilds every registered instance's connections from its attributes.
    void ConnectRuntimeInstances();
    void FindKeyReductionShifts();
    static unsigned int FindUniqueKeyShift(unsigned int* keys, unsigned int count, unsigned int bits);
    static unsigned int GetStrippedNameKey(const char* name);
    void GatherInstanceKeys(Attrib::Gen::gameplay& root, AttribKeyList& out, unsigned int templateKey);

    InstanceHashEntry* mKeyToInstanceMap = nullptr;
    unsigned int mInstanceHashTableSize = 0;
    unsigned int mInstanceHashTableMask = 0;
    unsigned int mWorstHashCollision = 0;
    unsigned int mMaxObjects = 0;
    unsigned int mAttributeKeyShiftTo24 = 0;
    unsigned int mCollectionKeyShiftTo32 = 0;

    // ---- object state storage: keyed blocks in one 16384-byte buffer ----
    struct ObjectStateBlockHeader {
        unsigned int mKey;
        unsigned int mSize;
    };
    typedef std::map<unsigned int, ObjectStateBlockHeader*, std::less<unsigned int>,
                     xcore::qxstl_std_allocator<std::pair<const unsigned int, ObjectStateBlockHeader*>,
                                                _kCategoryIndex_Gameplay, 0>>
        ObjectStateMap;
    static constexpr unsigned int kObjectStateBufferSize = 16384;

    void AllocateObjectStateStorage();
    void ReleaseObjectStateStorage();
    unsigned char* AllocObjectStateBlock(unsigned int key, unsigned int size, bool persistent);
    unsigned char* GetObjectStateBlock(unsigned int key);
    void ClearObjectStateBlock(unsigned int key);
    void ClearAllSessionData();
    void DefragObjectStateStorage();
    // A block is saved as it lies in the storage but for its key and size,
    // written most significant byte first.
    bool SavePersistentStateBlocks(unsigned char*& cursor, unsigned char* bufferStart, unsigned int bufferSize,
                                   unsigned int& count);
    // The caller has checked that the records lie in its buffer; false when
    // one did not fit the storage (it is skipped, the others are loaded).
    bool LoadPersistentStateBlocks(unsigned char*& cursor, unsigned int count);
    // Both maps emptied and the free pointer back at the start, no compaction.
    void ResetObjectStateStorage();

    unsigned char* mObjectStateBuffer = nullptr;
    unsigned char* mObjectStateBufferFree = nullptr;
    unsigned int mObjectStateBufferSize = 0;
    ObjectStateMap mPersistentStateBlocks;
    ObjectStateMap mSessionStateBlocks;

    // Counts one gameplay instance of that collection in the vault's object
    // storage: its connection table (8 bytes an entry, rounded up to 16) and
    // its padded object size.
    static void CalculateVaultStorage(GVault& vault, unsigned long collectionKey, unsigned int paddedObjectSize);

    // The gameplay part of a save (the game's manager supplies both): the
    // state blocks, the timers, the speed traps, the race bins and the career.
    virtual bool SerializeGameplayData(unsigned char* block, unsigned int length) = 0;
    virtual bool DeserializeGameplayData(unsigned char* block, unsigned int length) = 0;

    // Memory of the vaults: the resident objects (16-byte aligned), the vault
    // array, and temporary buffers.
    virtual void* AllocateResidentVaultStorage(unsigned int size);
    virtual void* AllocateVaultBuffer(unsigned int size);
    virtual void* AllocateBuffer(unsigned int size, const char* name);
    // A vault came or is going (the game's manager tells the race database).
    virtual void NotifyVaultLoaded(GVault* vault) { (void)vault; }
    virtual void NotifyVaultUnloading(GVault* vault) { (void)vault; }
};

class GManager : public GManagerBase, public UCOM::Object, public IVehicleCache {
public:
    typedef std::vector<GCharacter*, xcore::qxstl_std_allocator<GCharacter*, _kCategoryIndex_Gameplay, 0>>
        GCharacterList;
    typedef std::map<unsigned int, ISimable*, std::less<unsigned int>,
                     xcore::qxstl_std_allocator<std::pair<const unsigned int, ISimable*>, _kCategoryIndex_Gameplay, 0>>
        StockCarMap;

    explicit GManager(const char* vaultPack = nullptr);
    ~GManager() override;
    // Creates the singleton from the gameplay vault pack.
    static void Init(const char* vaultPack);
    static GManager& Get();

    // A race of several local players on one console (race modes 3, 7 and 8).
    static bool IsSingleMultiplayerRace();

    // The name of the pack's LZ twin: the first ".BIN" (any case) becomes
    // ".LZC"; the name is cut to fit the 128-byte buffer.
    static void MakeCompressedPackName(const char* packName, char (&name)[128]);
    // The pack's LZ twin, read whole and decoded.
    AttribVaultPackImage* LoadVaultPackImage(const char* packName) override;
    // The base's vaults, then the speed traps of the core vault.
    void InitializeVaults() override;
    // The race-bin slot, sized for the largest race-bin vault.
    void AllocateStreamingBuffers() override;
    void ReleaseStreamingBuffers() override;
    // The bin slot for a race-bin vault, after unloading the one it held.
    unsigned char* GetAvailableVaultBuffer(GVault* vault) override;
    // The vault's data and load images out of the uncompressed pack file.
    bool ReadVaultData(GVault* vault, unsigned char* bin, unsigned char* load) override;
    void BeforeLoadVault(GVault& vault) override;
    void NotifyVaultLoaded(GVault* vault) override;
    void NotifyVaultUnloading(GVault* vault) override;

    unsigned int mBinSlotSize = 0;
    unsigned char* mStreamedBinSlots = nullptr;
    GVault* mBinVaultInSlot[1] = {};
    GVault* mRaceVaultInSlot[1] = {};

    // ---- beginning, updating and ending gameplay ----
    void InitializeInternalData() override;
    void ResetAllGameplayData() override;
    // A restart asked for by the reload-game event becomes the startup race.
    void PreBeginGameplay() override;
    void BeginGameplay() override;
    void EndGameplay() override;
    void Update(float dt) override;
    void StartActivities() override;
    void PreConnectRuntimeInstances() override;
    void PostStartActivities() override;
    void PreDestroyGameplayObjects() override;
    void PreClearSessionData() override { UnspawnAllIcons(); }
    void PostClearSessionData() override;

    // The game's own steps on entering and leaving gameplay: none.
    void EnterGameplay() {}
    void ExitGameplay() {}
    // A career race left for the front end is abandoned and its post-race
    // flow runs.
    void BeforeQuitToFE();
    // Called by the world service every frame; does nothing.
    void NotifyWorldService() {}
    // The pursuits need nothing of the manager each step.
    void UpdatePursuit() {}
    // The activities of the world: those that start by themselves (free-roam
    // ones only in free roam, debug ones never) and the restart activity.
    void StartWorldActivities(bool freeRoam);
    // Resets and runs the activity of the race with that event hash; an
    // unknown race does nothing.
    void StartRaceFromInGame(unsigned int eventHash);
    // Runs the race bin's own activity unless it already runs; a null bin does nothing.
    void StartBinActivity(GRaceBin* bin);
    // Back in free roam: the first local player's car goes to the restart
    // marker once the world around it has streamed in.
    void WarpPlayerToRestart();
    // Called by the track streamer as sections come and go: their icons are
    // spawned (not during a cinematic) and unspawned.
    static void NotifyCollisionPackLoaded(int sectionNumber, bool activated);

    // ---- world icons ----
    static constexpr unsigned int kMaxIcons = 256;
    void AllocateIcons();
    void ReleaseIcons();
    // A new icon at the end of the table; null when the table is full.
    GIcon* AllocIcon(GIcon::Type type, const UMath::Vector3& position, float rotation, bool disposable);
    void FreeIcon(GIcon* icon);
    // Keeps the visible icons packed at the front of the table.
    void FreeIconAt(unsigned int index);
    void FreeAllIcons();
    // Every icon unspawned as a session's data is cleared; all must be disposable.
    void UnspawnAllIcons();
    // Which icons show this step, by their own wish and their type's switch;
    // the visible ones are packed at the front of the table.
    void UpdateIconVisibility();
    // The car icons' pulse: a triangle wave between 0 and 1, a unit a second.
    void UpdateCarIcons(float dt);
    void SpawnAllLoadedSectionIcons();
    void SpawnSectionIcons(int section);
    void UnspawnSectionIcons(int section);
    // Each race-engage trigger shows its icon while its race is available.
    void RefreshEngageTriggerIcons();
    // Every trigger's and icon's particle effects made again.
    void RefreshWorldParticleEffects();
    // Zones or position markers changed: in gameplay, the loaded sections' icons respawn.
    void RefreshZoneIcons();
    void RefreshTrackMarkerIcons();
    GIcon** mIcons = nullptr;
    unsigned int mNumIcons = 0;
    unsigned int mNumVisibleIcons = 0;
    bool mEventIconsShown = false;
    bool mSpeedTrapIconsShown = false;
    bool mSpeedTrapRaceIconsShown = false;
    bool mTimeBonusIconsShown = false;
    bool mAllowEngageEvents = false;
    float mCarIconScale = 0.0f;
    float mCarIconPulseDirection = 1.0f;

    GPickUpManager mPickUpMan;
    GCurveTagManager mCurveTagMan;

    // ---- the vehicle cache: the stock cars and the characters' cars ----
    const char* GetCacheName() const override { return "GManager"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const override;
    void OnRemovedVehicleCache(IVehicle* vehicle) override;
    void AttachCharacter(GCharacter* character);
    void DetachCharacter(GCharacter* character);
    void UnspawnAllCharacters();
    // Retries the spawn of listed characters whose car is loading or waits
    // for ground, until one spawns.
    void ServicePendingCharacters();
    // Unspawns the first listed character that is no longer useful.
    void UnspawnUselessCharacters();
    // Kills and forgets every stock car.
    void ClearStockCars();
    // Makes sure one deactivated car of that type waits in the pool.
    void ReserveStockCar(const char* carType);
    // The pool made again for the characters under the activity: all of them
    // in a drag race, else those whose car is to be loaded ahead.
    void PreloadStockCarsForActivity(GActivity* activity);
    void RecursivePreloadCharacterCars(GRuntimeInstance* instance, bool force);
    bool StockCarsLoaded() const;
    // Takes the car of that type out of the pool (null when none waits).
    ISimable* GetStockCar(const char* carType);
    // Takes a random car without a trailer out of the pool, outside races and
    // in drag races only.
    ISimable* GetRandomEmergencyStockCar();
    // The car goes back into the pool.
    void ReleaseStockCar(ISimable* car);
    static constexpr unsigned int kMaxEmergencyCandidates = 16;
    GCharacterList mActiveCharacters;
    // The stock cars are only forgotten by a query, hence mutable.
    mutable StockCarMap mStockCars;

    // ---- speed traps ----
    // One record for each descendant of "speedtraps" made from "speedtrap".
    void AllocateSpeedTraps();
    void ReleaseSpeedTraps();
    // Every record made again from the traps of "speedtraps", in order.
    void ResetSpeedTraps();
    // The next trap after `after` (null: from the first), armed ones only
    // when asked, of that bin when it is not 0; null at the end.
    GSpeedTrap* GetNextSpeedTrap(GSpeedTrap* after, bool activeOnly, unsigned int binNumber);
    GSpeedTrap* GetFirstSpeedTrap(bool activeOnly, unsigned int binNumber)
    {
        return GetNextSpeedTrap(nullptr, activeOnly, binNumber);
    }
    // Copies the records to dest; the count copied.
    unsigned int SaveSpeedTraps(GSpeedTrap* dest) const;
    // Each saved record replaces the first live one of its trap; saved
    // records of unknown traps are ignored.
    void LoadSpeedTraps(GSpeedTrap* src, unsigned int count);
    // Each trap's trigger shows its icon while the trap is armed and not yet triggered.
    void RefreshSpeedTrapIcons();
    GSpeedTrap* mSpeedTraps = nullptr;
    unsigned int mNumSpeedTraps = 0;

    // ---- the gameplay save block ----
    // Fills the whole block (16-byte aligned, 65536 bytes in a save) and seals
    // it with its digest. False when a section does not fit the length (the
    // block is then not sealed) or when an activity's variables could not be
    // stored (the block is whole but lacks them).
    bool SerializeGameplayData(unsigned char* block, unsigned int length) override;
    // Refuses a short, damaged, foreign or older block, or one whose counts
    // and sizes run past it, with false and no gameplay data changed.
    // Otherwise resets gameplay data and loads the block; false also when
    // some saved state did not fit the storage (what fits is kept).
    bool DeserializeGameplayData(unsigned char* block, unsigned int length) override;

    unsigned int mRestartEventHash = 0;
    GRuntimeInstance* mRestartMarker = nullptr;
    unsigned int mRestartActivityKey = 0;

    // Per view: what the camera follows as the race sets it, and the car it
    // follows (null: the view's own).
    int mViewPortID = -1;
    eTARGET_VEHICLE mTargetVehicle[4] = {eTARGET_VEHICLE_NUM, eTARGET_VEHICLE_NUM, eTARGET_VEHICLE_NUM,
                                         eTARGET_VEHICLE_NUM};
    eTARGET_VEHICLE mHeatTarget = eTARGET_VEHICLE_RACER0;
    IVehicle* mTargetVehicleCar[4] = {};
    ISimable* GetTargetVehicleSimable(int viewport) const;
    void SetTargetVehicleSimable(int viewport, ISimable* simable);
    ISimable* mTargetVehicleSimable[4] = {};

    // ---- developer commands on the debug keyboard ----
    // Bound to their keys only while the debug keyboard is enabled: some are
    // cheats. Each answers whether it applied.
    static void RegisterDebugCommands();
    static bool SelectViewPort(int viewPort);
    static bool SelectCameraTarget(int target);
    static bool ToggleDCBInfo();
    static bool ToggleDisplayDriftingSmokeInfo();
    static bool GivePickUp(int type);
    static bool ToggleUnlimitedNOS();
    static bool RemoveAIPlayers();
    static bool RaceNeverFinish();
    static bool DebugDAT();
    static bool UnlockAll();
    static bool ForceWin();
    static bool ForceLose();
    static bool ForceTie();
    static bool GiveCash();
    static bool GiveStars();
    static bool PlayFMV(int movie);
    // Hands the first profile's career a set of rewards and opens the reward
    // screen; false while the UI movies' host or the profiles (whose careers
    // hold the unlocked assets) are not set up.
    static bool GiveRewards();
    // Shows each loading screen with each game tip in turn, one per call.
    static bool CycleLoadingScreens();
    static bool SelectGiveHeatTarget(int racer);
    static bool SelectGiveHeat(int more);
    static void GiveHeat(float amount);
    static bool SelectForceFormation(int formation);
    static bool SelectClearForcedFormation(int formation);
    static bool DrawTargetArrows();
    // The racer the pick-up and nitrous commands act on: the selected view
    // port's target (view port 0 while none is selected), racer 0 for a cop
    // or no target.
    int GetDebugTargetRacer() const;
};
