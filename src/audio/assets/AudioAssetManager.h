// The bank-and-slot loader of sound data: a fixed grid of banks and slots,
// one shared copy per file and bank, asynchronous loads, and unloading once
// the last user lets go and the game has stopped using the data.
#pragma once

#include "audio/assets/AudioAssetInterfaces.h"

namespace zyl { namespace Audio { namespace AssetManagement {

enum eAssetStatus {
    eAssetStatus_Empty = 0,
    eAssetStatus_Loaded = 1,
    eAssetStatus_Loading = 2,
    eAssetStatus_Unloading = 3,
};
enum eAsyncStatus { eAsyncStatus_Idle = 0, eAsyncStatus_Loading = 1, eAsyncStatus_Disabled = 2 };
enum eBankTypeSelector { eBankTypeSelector_Permanet = 0, eBankTypeSelector_Volatile = 1, eBankTypeSelector_All = 2 };

// Marks empty slots and request records to be discarded.
extern const Attrib::StringKey emptyStringKey;

struct tAudioAssetInfo {
    void Reset();
    eAssetStatus assetStatus;
    long assetType;  // -1: none
    int refCount;
    Attrib::StringKey filename;
    unsigned char* pData;
    int dataSize;
    int assetHandle;
    bool preAllocated;
    int unloadCount;
    bool resolved;
};

// Objects one request can keep waiting.
constexpr int kMaxRefObjects = 16;

struct tAsyncInfo {
    int bankID, slotId;
    long assetType;
    Attrib::StringKey filename;
    int typeData;
    void* pBuffer;
    int bufferSize;
    int dataPathIdx;
    ASyncLoadOp* pLoadOp;
    void* pUserData;
    AudioObject* refObjects[kMaxRefObjects];
    int numRefObjects;

    bool Waits(const AudioObject* obj) const;
    void Drop(const AudioObject* obj);
};

class AudioAssetManager {
public:
    static AudioAssetManager* Create(GameInterface* gi);
    static void Destroy(AudioAssetManager* manager);
    explicit AudioAssetManager(GameInterface* gi);
    virtual ~AudioAssetManager();
    AudioAssetManager(const AudioAssetManager&) = delete;
    AudioAssetManager& operator=(const AudioAssetManager&) = delete;

    virtual void UpdateAsyncLoads() = 0;
    virtual void SetupAsyncStatus() = 0;

    int AsyncLoad(int dataPathIdx, Attrib::StringKey name, int bankID, long assetType, int typeData, AudioObject* obj,
                  void* userData);
    unsigned char* GetData(Attrib::StringKey name, int bankID);
    tAudioAssetInfo* GetAudioAsset(const Attrib::StringKey& name, int bankID);
    // The slot for `name`: -1 when the bank has none left.
    int GetAssetSlot(const Attrib::StringKey& name, int bankID, bool includeLoading);
    void UnLoad(Attrib::StringKey name, int bankID);
    // Forgets the object: the loads it waits for and the data already in
    // memory it is yet to be told of. A load nobody else waits for is abandoned.
    void DeleteRefToLoadingAsset(AudioObject* obj);
    void UnloadAllBankData(eBankTypeSelector selector);
    void ResetLoadingData(eBankTypeSelector selector);
    void ForceBanksUnload();
    bool IsDataLoaded(CSTATE_Base* state) const;
    int GetNumAssets(eBankTypeSelector selector) const;
    bool isPendingLoadRequests(eBankTypeSelector selector) const;
    bool IsAppliedOnBank(int bank, eBankTypeSelector selector) const;
    tAsyncInfo* FindAsyncInfo(int bankID, int slotId);
    void Update();
    void SignalDataLoadDone(AudioObject* obj);
    void SignalDataLoadDone(tAsyncInfo* info);

    GameInterface* mpGameInterface;
    FileLoader* mpFileLoader;
    Qx::Allocator::ICoreAllocator* mpCoreAllocator;
    eAsyncStatus mAsyncStatus;
    tAsyncInfo** mCurrentAsyncList;  // in request order
    int mNumCurrentAsync;
    tAsyncInfo** mAvailableAsyncList;  // a stack
    int mNumAvailableAsync;
    AudioObject** mEarlyCompletedAsyncLoadObjList;
    int mNumEarlyCompleted;
    tAudioAssetInfo** mAssetInfo;
    int mMaxNumAsynLoads;
    int mTotalBanks;
    int mSlotsPerBank;
    bool bDisableAsyncs;
    tAudioAssetInfo** mUnloadList;
    int mNumUnload;

protected:
    void UpdateEarlyCompletedAsyncLoads();
    void UpdateUnloads();
    // Starts a queued request; false while its slot's old data is still in use.
    bool StartRequest(tAsyncInfo* info);
    // Ends a request whose load failed or completed; it has left the queue.
    void FinishRequest(tAsyncInfo* info);
    void RemoveFromQueue(int index);
    void ShrinkAsyncList();
    void PushAvailable(tAsyncInfo* info);

private:
    void UnLoadImp(tAudioAssetInfo* asset);
    void AbandonRequest(tAsyncInfo* info);
    tAudioAssetInfo& Slot(int bank, int slot) { return mAssetInfo[bank][slot]; }
};

// One file load in flight at a time.
class SequentialAssetMan : public AudioAssetManager {
public:
    using AudioAssetManager::AudioAssetManager;
    void UpdateAsyncLoads() override;
    void SetupAsyncStatus() override;
};

// Every queued load started at once, finished one per update.
class BurstAssetMan : public AudioAssetManager {
public:
    using AudioAssetManager::AudioAssetManager;
    void UpdateAsyncLoads() override;
    void SetupAsyncStatus() override;
};

}}}  // namespace zyl::Audio::AssetManagement
