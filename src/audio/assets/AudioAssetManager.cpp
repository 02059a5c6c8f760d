// The audio asset manager's requests, slots, holds and unloads.
#include "audio/assets/AudioAssetManager.h"

#include <new>

#include "core/Korb.hpp"
#include "core/qx/QxAllocator.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

namespace zyl { namespace Audio { namespace AssetManagement {

// Keeps sound data in a grid of slots and counts the holds on each, so requests for the same file
// in a bank can share it. A request claims a slot and takes a record from a fixed pool; the record
// stays in the queue until a loading policy starts and finishes it, then the slot turns loaded and
// the waiting objects are signalled. Dropping the last hold frees the data at once or parks the
// slot on the unload list, which updates poll. Between calls, the records in the queue and the
// pool add up to mMaxNumAsynLoads.
#define ASSET_ASSERT(cond, text) bAssertMsg(cond, "%s", text)

const Attrib::StringKey emptyStringKey("EMPTY_STRING");

namespace {
// Objects told of data that was already loaded, within one frame.
constexpr int kMaxEarlyCompleted = 128;

// Returns raw storage without running constructors, so callers build their records in it with
// placement new. A count of 0 still asks for room for one element.
template <typename T>
T* AllocArray(Qx::Allocator::ICoreAllocator* a, int count, const char* name)
{
    void* p = a->Alloc(sizeof(T) * (count > 0 ? count : 1), name, 0);
    ASSET_ASSERT(p != nullptr, name);
    return static_cast<T*>(p);
}
}  // namespace

// Frees nothing, so pData must have been released before. assetType, assetHandle and resolved keep
// their values, because StartRequest may still have to ask the game about the old handle before
// the slot is loaded again.
void tAudioAssetInfo::Reset()
{
    assetStatus = eAssetStatus_Empty;
    refCount = 0;
    filename = emptyStringKey;
    pData = nullptr;
    dataSize = 0;
    preAllocated = false;
    unloadCount = 0;
}

bool tAsyncInfo::Waits(const AudioObject* obj) const
{
    for (int i = 0; i < numRefObjects; ++i)
        if (refObjects[i] == obj) return true;
    return false;
}

// Removes the first match only, which is enough because AsyncLoad asserts that an object joins a
// record once. The others keep their order.
void tAsyncInfo::Drop(const AudioObject* obj)
{
    for (int i = 0; i < numRefObjects; ++i) {
        if (refObjects[i] != obj) continue;
        for (int j = i + 1; j < numRefObjects; ++j) refObjects[j - 1] = refObjects[j];
        --numRefObjects;
        return;
    }
}

// A loader that reports serialized loads is given the whole queue at once; any other gets one file
// at a time. The manager is built in memory from the game's allocator, so it has to be ended
// through Destroy and not with delete.
AudioAssetManager* AudioAssetManager::Create(GameInterface* gi)
{
    ASSET_ASSERT(gi != nullptr, "pGameInterface");
    Qx::Allocator::ICoreAllocator* allocator = gi->GetAllocator();
    ASSET_ASSERT(allocator != nullptr, "pAllocator");
    FileLoader* loader = gi->GetFileLoader();
    if (loader && loader->IsSerializedAsync()) {
        void* p = allocator->Alloc(sizeof(BurstAssetMan), "BurstAssetMan", 0);
        return p ? new (p) BurstAssetMan(gi) : nullptr;
    }
    void* p = allocator->Alloc(sizeof(SequentialAssetMan), "SequentialAssetMan", 0);
    return p ? new (p) SequentialAssetMan(gi) : nullptr;
}

void AudioAssetManager::Destroy(AudioAssetManager* manager)
{
    if (!manager) return;
    // Read out first, since the member is gone once the destructor has run.
    Qx::Allocator::ICoreAllocator* allocator = manager->mpCoreAllocator;
    manager->~AudioAssetManager();
    allocator->Free(manager, 0);
}

// Reserves all slots, records and lists up front. With 2 banks, 3 slots per bank and 4 loads, that
// makes 6 slots, 4 request records in the pool and an unload list with room for 6.
AudioAssetManager::AudioAssetManager(GameInterface* gi)
    : mpGameInterface(gi), mpFileLoader(gi->GetFileLoader()), mpCoreAllocator(gi->GetAllocator()),
      mAsyncStatus(eAsyncStatus_Idle), mNumCurrentAsync(0), mNumAvailableAsync(0), mNumEarlyCompleted(0),
      mMaxNumAsynLoads(0), mTotalBanks(0), mSlotsPerBank(0), bDisableAsyncs(false), mNumUnload(0)
{
    ASSET_ASSERT(mpFileLoader != nullptr, "mpFileLoader");
    ASSET_ASSERT(mpCoreAllocator != nullptr, "mpCoreAllocator");
    int extra = 0;
    gi->GetGameParameters(mTotalBanks, mSlotsPerBank, mMaxNumAsynLoads, extra);
    ASSET_ASSERT(mTotalBanks > 0, "mTotalBanks > 0");
    ASSET_ASSERT(mSlotsPerBank > 0, "mSlotsPerBank > 0");
    ASSET_ASSERT(mMaxNumAsynLoads > 0, "mMaxNumAsynLoads > 0");
    mAssetInfo = AllocArray<tAudioAssetInfo*>(mpCoreAllocator, mTotalBanks, "tAudioAssetInfo*");
    for (int b = 0; b < mTotalBanks; ++b) {
        mAssetInfo[b] = AllocArray<tAudioAssetInfo>(mpCoreAllocator, mSlotsPerBank, "tAudioAssetInfo");
        for (int s = 0; s < mSlotsPerBank; ++s) {
            tAudioAssetInfo& a = *new (&mAssetInfo[b][s]) tAudioAssetInfo();
            a.Reset();
            // Reset leaves these three fields alone, so a new slot sets them here. If resolved
            // were not false, the first StartRequest would poll the game about data that was never
            // loaded.
            a.assetType = -1;
            a.assetHandle = 0;
            a.resolved = false;
        }
    }
    mCurrentAsyncList = AllocArray<tAsyncInfo*>(mpCoreAllocator, mMaxNumAsynLoads, "tAsyncInfo*");
    mAvailableAsyncList = AllocArray<tAsyncInfo*>(mpCoreAllocator, mMaxNumAsynLoads, "tAsyncInfo*");
    for (int i = 0; i < mMaxNumAsynLoads; ++i) {
        tAsyncInfo* info = new (AllocArray<tAsyncInfo>(mpCoreAllocator, 1, "tAsyncInfo")) tAsyncInfo();
        info->numRefObjects = 0;
        mAvailableAsyncList[mNumAvailableAsync++] = info;
    }
    mEarlyCompletedAsyncLoadObjList = AllocArray<AudioObject*>(mpCoreAllocator, kMaxEarlyCompleted, "AudioObject*");
    // One entry per slot is enough: a slot is added only when it goes from loaded to unloading, so
    // it cannot be listed twice.
    mUnloadList = AllocArray<tAudioAssetInfo*>(mpCoreAllocator, mTotalBanks * mSlotsPerBank, "tAudioAssetInfo*");
}

AudioAssetManager::~AudioAssetManager()
{
    // Loads still running are cancelled; their records go with the rest.
    for (int i = 0; i < mNumCurrentAsync; ++i) {
        if (ASyncLoadOp* op = mCurrentAsyncList[i]->pLoadOp) {
            op->Cancel();
            op->Release();
        }
        // Moving running records to the pool lets one loop free them all. The pool array has room,
        // as it was sized for the full number of records.
        mAvailableAsyncList[mNumAvailableAsync++] = mCurrentAsyncList[i];
    }
    mNumCurrentAsync = 0;
    for (int i = 0; i < mNumAvailableAsync; ++i) mpCoreAllocator->Free(mAvailableAsyncList[i], 0);
    mNumAvailableAsync = 0;
    for (int b = 0; b < mTotalBanks; ++b) mpCoreAllocator->Free(mAssetInfo[b], 0);
    mpCoreAllocator->Free(mAssetInfo, 0);
    mpCoreAllocator->Free(mCurrentAsyncList, 0);
    mpCoreAllocator->Free(mAvailableAsyncList, 0);
    mpCoreAllocator->Free(mEarlyCompletedAsyncLoadObjList, 0);
    mpCoreAllocator->Free(mUnloadList, 0);
}

// Below All, a bank matches when its permanence equals what the selector asks for. With Volatile
// the right-hand comparison is false, so the banks the game calls not permanent match.
bool AudioAssetManager::IsAppliedOnBank(int bank, eBankTypeSelector selector) const
{
    return selector == eBankTypeSelector_All ||
           mpGameInterface->IsPermanentBank(bank) == (selector == eBankTypeSelector_Permanet);
}

// The first pass looks for the file itself by name hash, the second for a free slot, so the caller
// must read the slot's status to learn which it got. An unloading slot matches neither pass: a
// file requested again while its old data is on the way out gets a different slot.
int AudioAssetManager::GetAssetSlot(const Attrib::StringKey& name, int bankID, bool includeLoading)
{
    ASSET_ASSERT(bankID >= 0 && bankID < mTotalBanks, "bankId < mTotalBanks");
    for (int s = 0; s < mSlotsPerBank; ++s) {
        const tAudioAssetInfo& a = Slot(bankID, s);
        if ((a.assetStatus == eAssetStatus_Loaded || (includeLoading && a.assetStatus == eAssetStatus_Loading)) &&
            a.filename.GetHash32() == name.GetHash32())
            return s;
    }
    // An empty slot whose abandoned load still runs is not free yet: its
    // completion would land in the new request's slot.
    for (int s = 0; s < mSlotsPerBank; ++s) {
        if (Slot(bankID, s).assetStatus != eAssetStatus_Empty) continue;
        bool running = false;
        for (int i = 0; i < mNumCurrentAsync && !running; ++i)
            running = mCurrentAsyncList[i]->bankID == bankID && mCurrentAsyncList[i]->slotId == s;
        if (!running) return s;
    }
    return -1;
}

// Takes one hold on the file and returns its slot, or -1 for an empty name or a full bank. It
// starts no load itself; a later update does that through StartRequest. Three requests for one
// file before it arrives make one queued record and a refCount of 3.
int AudioAssetManager::AsyncLoad(int dataPathIdx, Attrib::StringKey name, int bankID, long assetType, int typeData,
                                 AudioObject* obj, void* userData)
{
    ASSET_ASSERT(bankID >= 0 && bankID < mTotalBanks, "bankID < mTotalBanks");
    if (name.IsEmpty()) return -1;
    // Checked before the slot is known, so callers need a record left in the pool even when the
    // file turns out to be loaded already.
    ASSET_ASSERT(mNumAvailableAsync > 0, "mAvailableAsyncList.size() > 0");
    const int slot = GetAssetSlot(name, bankID, true);
    if (slot < 0) {
        // The game keeps each bank within its slots; a request past them is refused.
        bReleasePrintf("AUDIO ASSETS: no free slot in bank %d for \"%s\"\n", bankID, name.GetString());
        return -1;
    }
    tAudioAssetInfo& a = Slot(bankID, slot);
    switch (a.assetStatus) {
        case eAssetStatus_Empty: {
            a.assetStatus = eAssetStatus_Loading;
            a.refCount = 1;
            a.filename = name;
            a.preAllocated = false;
            // The slot can still carry the game's handle to its previous data. If the game does
            // not let go now, resolved stays set and StartRequest holds the new load back until it
            // does.
            if (a.resolved && mpGameInterface->UnresolveData(a.assetHandle, a.assetType)) a.resolved = false;
            tAsyncInfo* info = mAvailableAsyncList[--mNumAvailableAsync];
            ASSET_ASSERT(info->numRefObjects == 0, "refObjects.empty()");
            info->bankID = bankID;
            info->slotId = slot;
            info->assetType = assetType;
            info->typeData = typeData;
            info->filename = name;
            info->dataPathIdx = dataPathIdx;
            info->pUserData = userData;
            info->pBuffer = nullptr;
            info->bufferSize = 0;
            // A null pLoadOp marks the request as queued but not started. The burst policy picks
            // what to start by it, and AbandonRequest uses it to see whether there is a load to
            // cancel.
            info->pLoadOp = nullptr;
            // obj may be null; the entry is then counted all the same, and the signalling code and
            // IsDataLoaded skip it.
            info->refObjects[info->numRefObjects++] = obj;
            mCurrentAsyncList[mNumCurrentAsync++] = info;
            break;
        }
        case eAssetStatus_Loaded:
            ++a.refCount;
            ASSET_ASSERT(mNumEarlyCompleted < kMaxEarlyCompleted, "mEarlyCompletedAsyncLoadObjList");
            // The object is told in the next update, so InitSFX does not run inside the object's
            // own request.
            mEarlyCompletedAsyncLoadObjList[mNumEarlyCompleted++] = obj;
            break;
        case eAssetStatus_Loading: {
            ++a.refCount;
            // Without an object the hold alone is recorded, as there is nobody to tell.
            if (!obj) break;
            tAsyncInfo* info = FindAsyncInfo(bankID, slot);
            ASSET_ASSERT(!info->Waits(obj), "refObjects.find(obj) == end");
            ASSET_ASSERT(info->numRefObjects < kMaxRefObjects, "refObjects.size() < kMaxRefObjects");
            info->refObjects[info->numRefObjects++] = obj;
            break;
        }
        case eAssetStatus_Unloading: break;
    }
    return slot;
}

// Finds loaded data only; a file that is still loading or already unloading gives null.
tAudioAssetInfo* AudioAssetManager::GetAudioAsset(const Attrib::StringKey& name, int bankID)
{
    ASSET_ASSERT(bankID >= 0 && bankID < mTotalBanks, "bankId < mTotalBanks");
    for (int s = 0; s < mSlotsPerBank; ++s) {
        tAudioAssetInfo& a = Slot(bankID, s);
        if (a.assetStatus == eAssetStatus_Loaded && a.filename.GetHash32() == name.GetHash32()) return &a;
    }
    return nullptr;
}

// The file must be loaded. The pointer still belongs to the slot and is good only while a hold
// keeps the data in.
unsigned char* AudioAssetManager::GetData(Attrib::StringKey name, int bankID)
{
    tAudioAssetInfo* asset = GetAudioAsset(name, bankID);
    ASSET_ASSERT(asset != nullptr, "asset");
    return asset ? asset->pData : nullptr;
}

// At most one queued record names a slot, because GetAssetSlot does not hand out a slot that a
// queued record still refers to. The first match is therefore the right one.
tAsyncInfo* AudioAssetManager::FindAsyncInfo(int bankID, int slotId)
{
    tAsyncInfo* result = nullptr;
    for (int i = 0; i < mNumCurrentAsync && !result; ++i)
        if (mCurrentAsyncList[i]->bankID == bankID && mCurrentAsyncList[i]->slotId == slotId)
            result = mCurrentAsyncList[i];
    ASSET_ASSERT(result != nullptr, "result");
    return result;
}

// Drops one hold and acts only when none is left. A loading slot is merely emptied: its load runs
// on, and FinishRequest discards the bytes when it finds the slot empty. A loaded slot is freed at
// once if the game agrees, otherwise UpdateUnloads finishes the job.
void AudioAssetManager::UnLoadImp(tAudioAssetInfo* asset)
{
    if (asset->refCount > 0) --asset->refCount;
    if (asset->refCount != 0) return;
    if (asset->assetStatus == eAssetStatus_Loading) {
        asset->Reset();
    } else if (asset->assetStatus == eAssetStatus_Loaded) {
        if (mpGameInterface->UnresolveData(asset->assetHandle, asset->assetType)) {
            // Must come before Reset, which clears pData.
            mpFileLoader->ReleaseData(asset->pData);
            asset->Reset();
        } else {
            asset->assetStatus = eAssetStatus_Unloading;
            mUnloadList[mNumUnload++] = asset;
        }
    }
}

// Does nothing for a file still loading; an object gives up such a hold through
// DeleteRefToLoadingAsset.
void AudioAssetManager::UnLoad(Attrib::StringKey name, int bankID)
{
    if (tAudioAssetInfo* asset = GetAudioAsset(name, bankID)) UnLoadImp(asset);
}

// Drops the holds of all users, whoever took them. With a refCount of 3, UnLoadImp runs three
// times and the third call empties the slot or sends it to the unload list; ForceBanksUnload can
// then wait for that list to drain.
void AudioAssetManager::UnloadAllBankData(eBankTypeSelector selector)
{
    for (int b = 0; b < mTotalBanks; ++b) {
        if (!IsAppliedOnBank(b, selector)) continue;
        for (int s = 0; s < mSlotsPerBank; ++s) {
            tAudioAssetInfo& a = Slot(b, s);
            while ((a.assetStatus == eAssetStatus_Loaded || a.assetStatus == eAssetStatus_Loading) && a.refCount > 0)
                UnLoadImp(&a);
            // A hold count of 0 on a loaded slot still lets it go.
            if (a.assetStatus == eAssetStatus_Loaded || a.assetStatus == eAssetStatus_Loading) UnLoadImp(&a);
        }
    }
}

// Zeroing the count meets the assertion AsyncLoad makes when it takes the record again. Clearing
// pLoadOp does not end a load, so callers release the operation first.
void AudioAssetManager::PushAvailable(tAsyncInfo* info)
{
    info->numRefObjects = 0;
    info->pLoadOp = nullptr;
    mAvailableAsyncList[mNumAvailableAsync++] = info;
}

// Shifts the later records down instead of moving the last one into the gap, because the
// sequential policy serves the queue in request order. The record is not returned to the pool;
// that is left to the caller.
void AudioAssetManager::RemoveFromQueue(int index)
{
    for (int j = index + 1; j < mNumCurrentAsync; ++j) mCurrentAsyncList[j - 1] = mCurrentAsyncList[j];
    --mNumCurrentAsync;
}

// Second half of abandoning requests. AbandonRequest has already put the marked records in the
// pool but left them in the queue, and until this runs they are in both lists. It must run before
// another request takes a record.
void AudioAssetManager::ShrinkAsyncList()
{
    // The index stays put after a removal, because the next record has moved into that place.
    for (int i = 0; i < mNumCurrentAsync;)
        if (mCurrentAsyncList[i]->filename == emptyStringKey)
            RemoveFromQueue(i);
        else
            ++i;
    ASSET_ASSERT(mNumCurrentAsync + mNumAvailableAsync == mMaxNumAsynLoads,
                 "(mCurrentAsyncList.size() + mAvailableAsyncList.size()) == mMaxNumAsynLoads");
}

// Leaves the record in the queue under the empty name, so that callers can go on walking the queue
// by index. They must call ShrinkAsyncList once their loop is done.
void AudioAssetManager::AbandonRequest(tAsyncInfo* info)
{
    Slot(info->bankID, info->slotId).Reset();
    if (info->pLoadOp) {
        info->pLoadOp->Cancel();
        info->pLoadOp->Release();
    }
    info->filename = emptyStringKey;
    PushAvailable(info);
}

void AudioAssetManager::DeleteRefToLoadingAsset(AudioObject* obj)
{
    if (!obj) return;
    // An object that asked for data already in memory waits for the next
    // update to be told; one detached or deleted before then is told nothing.
    // The hold its request took stays: the data stays in until its bank is
    // unloaded, never leaves early under another holder.
    int kept = 0;
    // Compacts the list in place and in order, and removes all entries of the object: A B A
    // without A becomes B.
    for (int i = 0; i < mNumEarlyCompleted; ++i) {
        AudioObject* waiting = mEarlyCompletedAsyncLoadObjList[i];
        if (waiting != obj) mEarlyCompletedAsyncLoadObjList[kept++] = waiting;
    }
    mNumEarlyCompleted = kept;
    if (bDisableAsyncs) return;
    for (int i = 0; i < mNumCurrentAsync; ++i) {
        tAsyncInfo* info = mCurrentAsyncList[i];
        if (info->filename == emptyStringKey || !info->Waits(obj)) continue;
        tAudioAssetInfo& a = Slot(info->bankID, info->slotId);
        // The count with this object's hold still in it. At 1 the object was the last holder and
        // the load is given up; at 3 the count falls to 2 and the object just leaves the record.
        // At 0, after the slot was emptied under a running load, the object also just leaves and
        // the load runs to its end.
        const int before = a.refCount;
        if (a.refCount > 0) --a.refCount;
        if (before == 1) {
            ASSET_ASSERT(info->numRefObjects == 1, "refObjects.size() == 1");
            AbandonRequest(info);
        } else {
            info->Drop(obj);
        }
    }
    ShrinkAsyncList();
    SetupAsyncStatus();
}

// Abandons the chosen banks' queued requests whatever their hold counts. The waiting objects are
// not signalled for them, and loaded data is left alone.
void AudioAssetManager::ResetLoadingData(eBankTypeSelector selector)
{
    for (int i = 0; i < mNumCurrentAsync; ++i) {
        tAsyncInfo* info = mCurrentAsyncList[i];
        if (info->filename != emptyStringKey && IsAppliedOnBank(info->bankID, selector)) AbandonRequest(info);
    }
    ShrinkAsyncList();
    SetupAsyncStatus();
}

// Blocks the calling thread until the game has let go of each slot on the unload list. It runs the
// same steps as Update, so loads go on and InitSFX may be called from here. The sleep keeps the
// wait from spinning and is skipped once the list is empty.
void AudioAssetManager::ForceBanksUnload()
{
    while (mNumUnload > 0) {
        UpdateEarlyCompletedAsyncLoads();
        UpdateUnloads();
        UpdateAsyncLoads();
        if (mNumUnload > 0) OSSleepTicks(OSMillisecondsToTicks(1));
    }
}

// True means that no queued request has an object of this state waiting, not that the data is
// there: a failed or abandoned load leaves the queue as well.
bool AudioAssetManager::IsDataLoaded(CSTATE_Base* state) const
{
    if (!state) return true;
    for (int i = 0; i < mNumCurrentAsync; ++i) {
        const tAsyncInfo* info = mCurrentAsyncList[i];
        for (int k = 0; k < info->numRefObjects; ++k)
            if (info->refObjects[k] && info->refObjects[k]->GetStateBase() == state) return false;
    }
    return true;
}

// Counts slots in use, so those still loading or unloading are included.
int AudioAssetManager::GetNumAssets(eBankTypeSelector selector) const
{
    int n = 0;
    for (int b = 0; b < mTotalBanks; ++b)
        if (IsAppliedOnBank(b, selector))
            for (int s = 0; s < mSlotsPerBank; ++s) n += mAssetInfo[b][s].assetStatus != eAssetStatus_Empty;
    return n;
}

// A request whose slot was emptied by an unload still counts until its load has ended.
bool AudioAssetManager::isPendingLoadRequests(eBankTypeSelector selector) const
{
    for (int i = 0; i < mNumCurrentAsync; ++i)
        if (IsAppliedOnBank(mCurrentAsyncList[i]->bankID, selector)) return true;
    return false;
}

// Loads come last, so a request that an object makes from InitSFX in the first step can be started
// in the same update.
void AudioAssetManager::Update()
{
    UpdateEarlyCompletedAsyncLoads();
    UpdateUnloads();
    UpdateAsyncLoads();
}

// Calls InitSFX only when no queued record has the object waiting. With two files queued, the
// first to finish returns from the scan and the second makes the call.
void AudioAssetManager::SignalDataLoadDone(AudioObject* obj)
{
    if (!obj) return;
    for (int i = 0; i < mNumCurrentAsync; ++i)
        if (mCurrentAsyncList[i]->Waits(obj)) return;
    obj->InitSFX();
}

void AudioAssetManager::SignalDataLoadDone(tAsyncInfo* info)
{
    for (int k = 0; k < info->numRefObjects; ++k) SignalDataLoadDone(info->refObjects[k]);
}

void AudioAssetManager::UpdateEarlyCompletedAsyncLoads()
{
    const int n = mNumEarlyCompleted;
    for (int i = 0; i < n; ++i) {
        bool later = false;
        // An object that asked for several loaded files is listed once for each, and only its last
        // entry signals. For A B A, the first A is skipped, then B and A are told once each.
        for (int j = i + 1; j < n && !later; ++j) later = mEarlyCompletedAsyncLoadObjList[j] == mEarlyCompletedAsyncLoadObjList[i];
        if (!later) SignalDataLoadDone(mEarlyCompletedAsyncLoadObjList[i]);
    }
    mNumEarlyCompleted = 0;
}

void AudioAssetManager::UpdateUnloads()
{
    for (int i = 0; i < mNumUnload;) {
        tAudioAssetInfo* a = mUnloadList[i];
        ASSET_ASSERT(a->assetStatus == eAssetStatus_Unloading, "assetStatus == eAssetStatus_Unloading");
        // The count goes up after each poll, so the game sees a higher attempt number the longer
        // the slot waits.
        const bool free = mpGameInterface->IsDataUnresolved(a->assetHandle, a->assetType, a->unloadCount);
        ++a->unloadCount;
        if (!free) {
            ++i;
            continue;
        }
        for (int j = i + 1; j < mNumUnload; ++j) mUnloadList[j - 1] = mUnloadList[j];
        --mNumUnload;
        mpFileLoader->ReleaseData(a->pData);
        a->Reset();
        // The game has confirmed that the old data is free, so the next load into this slot can
        // start without polling for it.
        a->assetType = -1;
        a->resolved = false;
    }
}

bool AudioAssetManager::StartRequest(tAsyncInfo* info)
{
    tAudioAssetInfo& a = Slot(info->bankID, info->slotId);
    // Still set when the slot was reused before the game gave up its old handle. Returning false
    // leaves pLoadOp null, so the request stays queued and is tried again in a later update.
    if (a.resolved) {
        const bool free = mpGameInterface->IsDataUnresolved(a.assetHandle, a.assetType, a.unloadCount);
        ++a.unloadCount;
        if (!free) return false;
        a.assetType = -1;
        a.resolved = false;
    }
    const unsigned long alignment = static_cast<unsigned long>(mpGameInterface->GetAlignment(info->assetType));
    // AsyncLoad leaves pBuffer null, so its requests take the second branch, where the loader is
    // given the alignment for the asset type.
    info->pLoadOp = info->pBuffer
                        ? mpFileLoader->ASyncLoadAt(info->dataPathIdx, info->filename, info->pBuffer, info->bufferSize)
                        : mpFileLoader->ASyncLoad(info->dataPathIdx, info->filename, 1, alignment);
    return true;
}

// The slot's status tells whether the data is still wanted: loading means it is kept, empty means
// it is dropped.
void AudioAssetManager::FinishRequest(tAsyncInfo* info)
{
    tAudioAssetInfo& a = Slot(info->bankID, info->slotId);
    ASSET_ASSERT(a.assetStatus == eAssetStatus_Loading || a.assetStatus == eAssetStatus_Empty,
                 "assetStatus == eAssetStatus_Loading || assetStatus == eAssetStatus_Empty");
    ASyncLoadOp* op = info->pLoadOp;
    info->pLoadOp = nullptr;
    const eASyncLoadStatus status = op->GetStatus();
    if (status == kASyncLoadStatus_Complete && a.assetStatus == eAssetStatus_Loading) {
        void* data = nullptr;
        int size = 0;
        // From here on the slot owns the bytes; they go back through the loader's ReleaseData when
        // it is unloaded.
        op->Release(&data, &size);
        // Set before anyone is signalled, so that GetData already finds the file when called from
        // InitSFX.
        a.assetStatus = eAssetStatus_Loaded;
        a.pData = static_cast<unsigned char*>(data);
        a.dataSize = size;
        a.assetType = info->assetType;
        a.filename = info->filename;
        a.assetHandle = mpGameInterface->ResolveData(data, info->assetType, info->typeData, info->dataPathIdx,
                                                     info->filename, size);
        a.resolved = true;
        // Signalled after the record has left the queue, so nobody waits on it.
        AudioObject* waiting[kMaxRefObjects];
        const int n = info->numRefObjects;
        // Copied out because PushAvailable zeroes the count, and a request made from InitSFX may
        // take this very record off the top of the pool and overwrite its list.
        for (int k = 0; k < n; ++k) waiting[k] = info->refObjects[k];
        PushAvailable(info);
        for (int k = 0; k < n; ++k) SignalDataLoadDone(waiting[k]);
        return;
    }
    if (status == kASyncLoadStatus_Complete) {
        op->Release();  // every holder left while it loaded
    } else {
        // The objects stay without data and nothing waits for them.
        bReleasePrintf("AUDIO ASSETS: loading \"%s\" into bank %d failed\n", info->filename.GetString(),
                       info->bankID);
        op->Release();
        // Drops all holds along with the name, so a later request for the file starts a fresh
        // load.
        a.Reset();
    }
    PushAvailable(info);
}

}}}  // namespace zyl::Audio::AssetManagement
