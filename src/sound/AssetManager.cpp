/*
 * Queues the game's sound banks and event-system descriptions under names read from the attribute
 * database, and announces when they are in. Initialize creates the bank manager and queues the
 * boot bank and the descriptions; LoadCommonInGameFiles adds the race's banks, choosing some by
 * the current track number, which must therefore be set first. UpdateAssetMan drives the queue
 * and, once nothing is pending, caches the sound handles and calls the external callback.
 * EventSystem::InitSFX looks up the loaded descriptions, so it has to follow their loading. Until
 * Initialize has run, the in-game load, update and unload calls return without effect.
 */
#include "sound/AssetManager.h"

#include <new>

#include "attrib/gen/AttribGen.h"
#include "audio/trel/Trel.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "gameplay/RaceParameters.h"
#include "main/Startup.h"
#include "sound/FileLoaderImp.h"
#include "sound/ZylGameInterface.h"
#include "sound/gen/ControlInterfaces.h"

namespace zyl { namespace Audio { namespace AssetManagement {

namespace {
constexpr unsigned int kAssetsCollection = 0x533B381C;
constexpr unsigned int kPerTrackCollections[3] = {0x2B3EFEE5, 0x4F845116, 0x8B389068};
constexpr unsigned int kAnimatedObjectCollection = 0xD4B89F86;
constexpr unsigned int kDefaultTrackKey = 0x4C057186;
// Tracks 2011 .. 2031; 2022 has none of its own.
constexpr unsigned int kTrackKeys[21] = {
    0x254FDDB0, 0x8195E2DC, 0x24D8F1D8, 0xE3E25C10, 0xC346F215, 0x4C8CB6B9, 0x9EEFBFC7,
    0xF3B95216, 0x603C9A12, 0x6AF39E64, 0x0957D087, kDefaultTrackKey, 0xFA181A98, 0x224CA2B9,
    0x21AF2302, 0x75AA8385, 0x7BFCA850, 0x4FE5F0CC, 0xF90AB262, 0x658E9FE9, 0x5D1A8ED6,
};

// Shared by every AssetManager: the first Initialize creates it, and later ones reuse it and only
// repoint its splice manager.
ZylGameInterface* sGameInterface = nullptr;

Attrib::StringKey ReadKey(const Attrib::Instance& instance, unsigned int key, unsigned int index = 0)
{
    // An absent attribute gives a null pointer, which becomes a default StringKey. The key is
    // copied out, so the result does not depend on the instance, which is often a temporary.
    const void* p = instance.GetAttributePointer(key, index);
    return p ? *static_cast<const Attrib::StringKey*>(p) : Attrib::StringKey();
}

// Frees memory only and runs no destructor, so the caller must destroy the object first. The
// category matches the one given to new.
void DeleteAudio(void* p) { operator delete(p, kMemCategory_Audio, "", 0); }
}  // namespace

Attrib::Gen::audiosystem AssetManager::GetLoadAttributes() { return Attrib::Gen::audiosystem(kAssetsCollection, 0); }

unsigned int AssetManager::PerTrackKey(int trackNumber)
{
    // The guard keeps the index within the 21 entries. Track 2013 reads entry 2, 2031 reads entry
    // 20, and 2010 or 2032 gets the default key.
    if (trackNumber < 2011 || trackNumber > 2031) return kDefaultTrackKey;
    return kTrackKeys[trackNumber - 2011];
}

Attrib::StringKey AssetManager::GetPerLevelAssetName(unsigned long collectionKey)
{
    // The argument selects the collection and the current track selects the attribute in it, so
    // the same call gives another bank name after a track change.
    const Attrib::Gen::audiosystem level(static_cast<unsigned int>(collectionKey), 0);
    return ReadKey(level, PerTrackKey(TheRaceParameters.TrackNumber));
}

AssetManager::AssetManager()
    : m_ExternalLoadCallback(nullptr), m_ExternalLoadCallbackParam(nullptr), mpAudioAssetManager(nullptr),
      mpEventSystem(nullptr)
{
}

// A manager never initialized (the sound off) holds nothing to give back;
// one that was must have unloaded its volatile banks.
AssetManager::~AssetManager()
{
    if (mpAudioAssetManager) {
        bAssertMsg(mpAudioAssetManager->GetNumAssets(eBankTypeSelector_Volatile) == 0, "%s",
                   "mpAudioAssetManager->GetNumAssets(eBankTypeSelector_Volatile) == 0");
        // The event system still holds its mpManager pointer after this. Its destructor body is
        // empty and does not use it; code added there would need the two steps swapped.
        AudioAssetManager::Destroy(mpAudioAssetManager);
        mpAudioAssetManager = nullptr;
    }
    if (mpEventSystem) {
        mpEventSystem->~EventSystem();
        DeleteAudio(mpEventSystem);
        mpEventSystem = nullptr;
    }
}

void AssetManager::Initialize(Splicer::SpliceManager* spliceManager)
{
    if (!sGameInterface)
        sGameInterface = new (kMemCategory_Audio, "ZylGameInterface", 0) ZylGameInterface(spliceManager);
    // Set on every call, since a reused interface would otherwise keep the splice manager of an
    // earlier Initialize.
    sGameInterface->mpSpliceManager = spliceManager;
    mpAudioAssetManager = AudioAssetManager::Create(sGameInterface);
    mpEventSystem = new (kMemCategory_Audio, "EventSystem", 0) EventSystem();
    mpEventSystem->Init(mpAudioAssetManager);
    mpAudioAssetManager->AsyncLoad(eAssetDataPath_Global, ReadKey(GetLoadAttributes(), 0x23135D55), kBank_Boot,
                                   eAssetType_ModuleBank, 0, nullptr, nullptr);
}

void EventSystem::Init(AudioAssetManager* manager)
{
    mpManager = manager;
    const Attrib::Gen::audiosystem a = AssetManager::GetLoadAttributes();
    mNumEvtSys = int(a.Num_EvtSys());
    // The arrays hold 16 entries, so a database count of 20 is reported and cut to 16; the last
    // four are neither loaded nor subscribed.
    if (mNumEvtSys > kMaxEvtSys) {
        bReleasePrintf("AUDIO ASSETS: %d event-system files, the first %d load\n", mNumEvtSys, kMaxEvtSys);
        mNumEvtSys = kMaxEvtSys;
    }
    for (int i = 0; i < mNumEvtSys; ++i) {
        // Cleared first, so that a slot whose file turns out to be missing stays null after
        // InitSFX.
        mEvtSystems[i] = nullptr;
        mNames[i] = a.EvtSys(unsigned(i));
        manager->AsyncLoad(eAssetDataPath_EventSys, mNames[i], kBank_EventSys, eAssetType_Raw, 0, this, nullptr);
    }
}

void EventSystem::InitSFX()
{
    if (IsSoundEnabled != 1 || !mpManager) return;
    for (int i = 0; i < mNumEvtSys; ++i) {
        // Must use the same name and bank as the load request in Init, or the lookup does not find
        // the asset.
        tAudioAssetInfo* asset = mpManager->GetAudioAsset(mNames[i], kBank_EventSys);
        // A description the disc does not hold (or cannot give) leaves its
        // system silent; the game goes on without its sounds.
        if (asset == nullptr || asset->pData == nullptr) {
            OSReport("%s%s: the sound system description is missing; its sounds are not played\n",
                     GetDataPath(eAssetDataPath_EventSys), mNames[i].GetString() ? mNames[i].GetString() : "");
            continue;
        }
        // Keeps a pointer to the asset's data, not a copy, so it is valid only while the bank
        // holds that data.
        mEvtSystems[i] = asset->pData;
        Trel::System::Subscribe(asset->pData, uint32_t(asset->dataSize), mNames[i].GetString());
    }
}

CSTATE_Base* EventSystem::GetStateBase()
{
    bAssertMsg(false, "%s", "false");  // the event system belongs to no sound state
    return nullptr;
}

void AssetManager::LoadCommonInGameFile(Attrib::StringKey name, eAssetDataPath path, eAssetType type, int typeData)
{
    if (!mpAudioAssetManager) return;
    // Whatever the path or type, the file goes to the in-game bank. No completion callback is
    // passed; UpdateAssetMan notices the end by polling.
    mpAudioAssetManager->AsyncLoad(path, name, kBank_InGame, type, typeData, nullptr, nullptr);
}

void AssetManager::LoadCommonInGameFiles()
{
    const Attrib::Gen::audiosystem a = GetLoadAttributes();
    LoadCommonInGameFile(ReadKey(a, 0xBDD26BCB), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
    LoadCommonInGameFile(ReadKey(a, 0x39F6BA2B), eAssetDataPath_InGame, eAssetType_StreamedModuleBank, 0);
    LoadCommonInGameFile(ReadKey(a, 0x6CABD735), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
    // Both splice banks come from one array attribute: element 0 is loaded with type data 0 and
    // element 1 with type data 1.
    LoadCommonInGameFile(ReadKey(a, 0x8B9BFDB3, 0), eAssetDataPath_Splicer, eAssetType_SpliceBank, 0);
    LoadCommonInGameFile(ReadKey(a, 0x8B9BFDB3, 1), eAssetDataPath_Splicer, eAssetType_SpliceBank, 1);
    LoadCommonInGameFile(ReadKey(a, 0xBE7DBB14), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
    LoadCommonInGameFile(ReadKey(a, 0xF595BED9), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
    LoadCommonInGameFile(ReadKey(a, 0xCFFD483B), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
    // The three per-track banks use one track key in three collections: on track 2012 each is
    // looked up with 0x8195E2DC.
    LoadCommonInGameFile(GetPerLevelAssetName(kPerTrackCollections[0]), eAssetDataPath_InGame,
                         eAssetType_StreamedModuleBank, 0);
    LoadCommonInGameFile(GetPerLevelAssetName(kPerTrackCollections[1]), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
    LoadCommonInGameFile(GetPerLevelAssetName(kPerTrackCollections[2]), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
    LoadAnimatedObjectBanks();
    LoadCommonInGameFile(ReadKey(a, 0x0471F76E), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
}

void AssetManager::LoadAnimatedObjectBanks()
{
    const Attrib::Gen::audiosystem objects(kAnimatedObjectCollection, 0);
    unsigned int key = 0;
    switch (TheRaceParameters.TrackNumber) {
        case 2012: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_MadridChild_Bank; break;
        case 2014: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_CairoParent_Bank; break;
        case 2015: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_CairoChild_Bank; break;
        case 2023: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_SingaporeParent_Bank; break;
        case 2024: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_SingaporeChild_Bank; break;
        case 2026: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_RioParent_Bank; break;
        case 2027: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_RioChild_Bank; break;
        case 2030: key = Attrib::Hash::audiosystem::key_Qums_animatedobject_DubaiChild_Bank; break;
        // Tracks without a case queue nothing, so the code below never runs with key still 0.
        default: return;
    }
    // The array's length decides how many banks are queued; an empty one queues none.
    const unsigned int n = objects.Get(key).GetLength();
    for (unsigned int i = 0; i < n; ++i)
        LoadCommonInGameFile(ReadKey(objects, key, i), eAssetDataPath_InGame, eAssetType_ModuleBank, 0);
}

void AssetManager::UpdateAssetMan()
{
    if (!mpAudioAssetManager) return;
    mpAudioAssetManager->Update();
    // Checked after Update, so loads finished by this very call count. Without a callback set, the
    // handle caching below is skipped too, not just the call.
    if (mpAudioAssetManager->isPendingLoadRequests(eBankTypeSelector_All) || !m_ExternalLoadCallback) return;
    Trel::CacheHandlesMAIN_QUMS();
    Trel::CacheHandlesENGINES_QUMS2();
    Trel::CacheHandlesSURFACE();
    Trel::CacheHandlesQUMS_AUDIO_CG();
    Trel::CacheHandlesENVIRO_QUMS();
    Trel::gFX_TURBO_01Handle.Set(&Trel::FX_TURBO_01Id);
    Trel::CacheHandlesFE_QUMS();
    Trel::gSIRENHandle.Set(&Trel::SIRENId);
    Trel::CacheHandlesPickups();
    Trel::CacheHandlesQUMS_POLICE_SPEECH();
    // Copied and cleared before the call, so the callback can register a successor through
    // SetExternalLoadCallback without having it wiped on return.
    void (*callback)(void*) = m_ExternalLoadCallback;
    void* param = m_ExternalLoadCallbackParam;
    m_ExternalLoadCallback = nullptr;
    m_ExternalLoadCallbackParam = nullptr;
    callback(param);
}

void AssetManager::UnloadVolatileData()
{
    if (!mpAudioAssetManager) return;
    // Has to run before an initialized manager is destroyed, because the destructor asserts that
    // no volatile assets remain.
    mpAudioAssetManager->UnloadAllBankData(eBankTypeSelector_Volatile);
    mpAudioAssetManager->ResetLoadingData(eBankTypeSelector_Volatile);
}

}}}  // namespace zyl::Audio::AssetManagement
