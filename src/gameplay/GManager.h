// The gameplay manager: the singleton that runs gameplay objects and
// activities, made from the gameplay vault pack.
// The vault pack, the race-bin slot, the instance hash table and the object
// state storage are the manager's own.
// Interim: beginning and ending gameplay only enter the call log and the
// restart request is kept.
#pragma once

#include <map>
#include <vector>

#include "core/CallLog.h"
#include "core/containers/QxSTLAllocator.h"

class GRuntimeInstance;
struct AttribVaultPackImage;
namespace Attrib { namespace Gen { class gameplay; } }
class GVault;
class IVehicle;
struct GSpeedTrap;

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
    // The singleton (never null: the interim manager always exists).
    static GManagerBase* Get();

    virtual void PreBeginGameplay() {}
    virtual void BeginGameplay() {}
    virtual void EndGameplay() {}
    virtual void Update(float dt) { (void)dt; }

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
    virtual void ReadVaultData(GVault* vault, unsigned char* bin, unsigned char* load) { (void)vault, (void)bin, (void)load; }
    virtual void BeforeLoadVault(GVault& vault) { (void)vault; }
    virtual unsigned int GetMaxTransientVaults() { return 2; }
    virtual void AfterUnloadTransientVaults() {}
    void BuildVaultTable();
    void LoadCoreVault();
    void PreloadTransientVaults();
    void UnloadTransientVaults();
    void ReleaseVaultTable();
    void ReleasePackImage();

    const char* mVaultPackFileName = nullptr;
    unsigned int mVaultCount = 0;
    GVault* mVaults = nullptr;
    char* mVaultNameStrings = nullptr;
    AttribVaultPackImage* mLoadingPackImage = nullptr;
    unsigned int mLoadingPackImageSize = 0;
    unsigned char* mTempLoadData = nullptr;
    unsigned int mTempLoadDataSize = 0;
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
    bool SavePersistentStateBlocks(unsigned char*& cursor, unsigned char* bufferStart, unsigned int bufferSize,
                                   unsigned int& count);
    void LoadPersistentStateBlocks(unsigned char*& cursor, unsigned int count);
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

    // The gameplay save block: the buffer is cleared, then the career block
    // is written at its start. Interim: timers and speed traps are not saved yet.
    void SerializeGameplayData(unsigned char* buffer, unsigned int size);
    void DeserializeGameplayData(unsigned char* buffer, unsigned int size);

    // Memory of the vaults: the resident objects (16-byte aligned), the vault
    // array, and temporary buffers.
    virtual void* AllocateResidentVaultStorage(unsigned int size);
    virtual void* AllocateVaultBuffer(unsigned int size);
    virtual void* AllocateBuffer(unsigned int size, const char* name);
    // A vault came or is going. Interim: the race database is told nothing yet.
    virtual void NotifyVaultLoaded(GVault* vault) { (void)vault; }
    virtual void NotifyVaultUnloading(GVault* vault) { (void)vault; }
};

class GManager : public GManagerBase {
public:
    // Creates the singleton from the gameplay vault pack.
    static void Init(const char* vaultPack);
    static GManager& Get();

    // A race of several local players on one console (race modes 3, 7 and 8).
    static bool IsSingleMultiplayerRace();

    // The name of the pack's LZ twin: the first ".BIN" (any case) becomes
    // ".LZC"; the name is cut to fit the 128-byte buffer.
    static void MakeCompressedPackName(const char* packName, char (&name)[128]);
    static bool VaultPackPresent(const char* packName);
    // The pack's LZ twin, read whole and decoded.
    AttribVaultPackImage* LoadVaultPackImage(const char* packName) override;
    // The race-bin slot, sized for the largest race-bin vault.
    void AllocateStreamingBuffers() override;
    void ReleaseStreamingBuffers() override;
    // The bin slot for a race-bin vault, after unloading the one it held.
    unsigned char* GetAvailableVaultBuffer(GVault* vault) override;
    // The vault's data and load images out of the uncompressed pack file.
    void ReadVaultData(GVault* vault, unsigned char* bin, unsigned char* load) override;
    ~GManager() override;

    unsigned int mBinSlotSize = 0;
    unsigned char* mStreamedBinSlots = nullptr;
    GVault* mBinVaultInSlot[1] = {};
    GVault* mRaceVaultInSlot[1] = {};

    void PreBeginGameplay() override { CallLog::Record("GManager::PreBeginGameplay"); }
    void BeginGameplay() override { CallLog::Record("GManager::BeginGameplay"); }
    void EndGameplay() override { CallLog::Record("GManager::EndGameplay"); }
    // Also advances the takeover road mark, then the world takeover.
    void Update(float dt) override;

    void BeforeQuitToFE() { CallLog::Record("GManager::BeforeQuitToFE"); }
    // Called by the world service every frame; does nothing.
    void NotifyWorldService() {}
    // Asks for a race restart with the given event.
    void StartRaceFromInGame(unsigned int eventHash) { mRestartEventHash = eventHash; }

    const char* GetCacheName() const { return "GManager"; }
    // Interim: characters and stock cars come with the gameplay objects.
    void ServicePendingCharacters() {}
    void UnspawnUselessCharacters() {}
    void ClearStockCars() {}

    // The speed-trap records. Interim: the array belongs to whoever set it.
    void ReleaseSpeedTraps();
    // Every record back to new, keeping its trap.
    void ResetSpeedTraps();
    // Copies the records to dest; the count copied.
    unsigned int SaveSpeedTraps(GSpeedTrap* dest) const;
    // Each saved record replaces the first live one of its trap; saved
    // records of unknown traps are ignored.
    void LoadSpeedTraps(GSpeedTrap* src, unsigned int count);
    GSpeedTrap* mSpeedTraps = nullptr;
    unsigned int mNumSpeedTraps = 0;

    unsigned int mRestartEventHash = 0;
    // Interim: per view, what the camera follows and the car an elimination
    // race hands the view; set by their owner or a test until target
    // selection and elimination races are built.
    eTARGET_VEHICLE mTargetVehicle[4] = {eTARGET_VEHICLE_NUM, eTARGET_VEHICLE_NUM, eTARGET_VEHICLE_NUM,
                                         eTARGET_VEHICLE_NUM};
    IVehicle* mTargetVehicleCar[4] = {};
};
