// The sound system's bank flows: boot, front end, races, restarts and close,
// and the mix map they build over the managers' states.
#include "sound/ZubSound.h"

#include "audio/assets/AudioAssetManager.h"
#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "events/messages/Messages.h"
#include "main/Startup.h"
#include "platform/PlenkSyncTask.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "platform/startup/ConsoleShell.h"
#include "sound/NIS_RevManager.h"
#include "sound/STATEMGR_Base.h"
#include "sound/SoundPause.h"
#include "sound/ZubCar.h"
#include "sound/ZylSpliceManager.h"
#include "sound/music/FrontEndMusic.h"
#include "sound/voice/ZylSamplePlayerFactory.h"

namespace {

using zyl::Audio::AssetManagement::eBankTypeSelector_All;
using zyl::Audio::AssetManagement::eBankTypeSelector_Volatile;

// Takes the sound system through boot, front end, race, restart and close. The front-end load and
// a race start both set the mode, bring managers into the world and then build the mix map,
// because the map is built over the states the managers hold at that moment. A race has two
// stages: LoadInGameSoundBanks requests the banks, and StartNewGamePlay sets up the managers and
// the map and may run again without a reload. A restart only leaves the world and raises flags; a
// later update does the rebuild.
constexpr int kDalSplitScreen = 3015;

Qx::Allocator::ICoreAllocator* MixMapAllocator()
{
    // DMixLoadFile allocates the map's block and ReleaseMixMap frees it, so both must go through
    // this one allocator.
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Audio);
}

// Without a running sound system nothing is loaded, and the load is done.
bool SoundRuns() { return g_pZubSound != nullptr && IsSoundEnabled; }

// A bank load of the flow; without a running sound system it is done at once.
void ForwardLoad(void (ZubSound::*load)(void (*)(void*), void*), void (*callback)(void*), void* param)
{
    // The test is made here because the member loads return without calling the callback when
    // sound is disabled, which would leave a caller waiting for it.
    if (SoundRuns())
        (g_pZubSound->*load)(callback, param);
    else if (callback != nullptr)
        callback(param);
}

}  // namespace

void ZubSound::InitializeSoundBootLoad()
{
    if (!IsSoundEnabled) return;
    zyl::Audio::ZylSamplePlayerFactory::Instance().Initialize();
    bAssertMsg(mpSpliceManager != nullptr, "%s", "mpSpliceManager");
    AssetManager::Initialize(mpSpliceManager);
    // The class lists are emptied before states and effects register, so a repeated boot load does
    // not add to old entries.
    CSTATEMGR_Base::ClearClassLists();
    RegisterStates();
    RegisterSFX();
}

void ZubSound::LoadQumsFrontEnd(void (*callback)(void*), void* param)
{
    ForwardLoad(&ZubSound::LoadFrontEndSoundBanks, callback, param);
}

void ZubSound::UnloadQumsFrontEnd()
{
    if (g_pZubSound != nullptr) g_pZubSound->UnloadFrontEndSoundBanks();
}

void ZubSound::LoadQumsInGame(void (*callback)(void*), void* param)
{
    ForwardLoad(&ZubSound::LoadInGameSoundBanks, callback, param);
}

void ZubSound::UnloadQumsInGame()
{
    if (g_pZubSound != nullptr) g_pZubSound->UnLoadInGameSoundBanks();
}

void ZubSound::HandlePendingAssetLoading()
{
    if (g_pZubSound != nullptr) g_pZubSound->WaitForPendingLoads();
}

bool ZubSound::AreResourceLoadsPending() const
{
    // During shutdown nothing counts as pending, which lets WaitForPendingLoads end even if
    // requests are still open.
    return !gShutdownInProgress && mpAudioAssetManager != nullptr &&
           mpAudioAssetManager->isPendingLoadRequests(eBankTypeSelector_All);
}

// Each pass advances the sound by a fixed 0.1 s.
void ZubSound::WaitForPendingLoads()
{
    // Blocks the caller, so queued files are serviced inside the loop. Updates can be used up by
    // the skip counters: right after a front-end load the first two passes only count down, and
    // the third reaches the asset manager.
    while (AreResourceLoadsPending()) {
        Update(0.1f);
        ServiceQueuedFiles();
    }
}

bool ZubSound::DMixLoadFile(const char* name, void (*)(void*))
{
    // The file is read before this returns, so no callback is kept.
    m_pMixMapfileloadcb = nullptr;
    // A map that cannot be read whole leaves the game without one: every
    // object then reads 0 from the mixer.
    const int size = bFileSize(name);
    if (size <= 0) {
        OSReport("SND: the mix map \"%s\" cannot be opened; sound runs without it\n", name);
        return false;
    }
    void* block = MixMapAllocator()->Alloc(static_cast<size_t>(size), "Main Dyn MixMap", 1);
    if (block == nullptr) {
        OSReport("SND: no memory for the mix map \"%s\" (%d bytes); sound runs without it\n", name, size);
        return false;
    }
    bFile* file = bOpen(name, BOPEN_MODE_READONLY);
    // A failed open gives -1, which can never equal the positive size, so it shares the cleanup of
    // a short read: 900 of 1000 bytes also frees the block and returns false.
    const int read = file != nullptr ? bRead(file, block, size) : -1;
    if (file != nullptr) bClose(file);
    if (read != size) {
        MixMapAllocator()->Free(block, 0);
        OSReport("SND: the mix map \"%s\" cannot be read; sound runs without it\n", name);
        return false;
    }
    // Set only after a complete read, so a non-null map is always a whole file. A map already held
    // must be released first, as its pointer is overwritten here.
    m_pMixMap = static_cast<int*>(block);
    m_MixMapSize = static_cast<size_t>(size);
    return true;
}

void ZubSound::BuildMixMap()
{
    if (DMixLoadFile(mixMapFileName, m_pMixMapfileloadcb))
        mGameDMixImp.InitMap(m_pMixMap, m_MixMapSize, mixMapFileName);
    // Runs even when the map could not be loaded, so the loading flag is cleared and the player
    // cars still get their states.
    MixMapReadyCallback();
}

void ZubSound::ReleaseMixMap()
{
    // The mixer lets go of the map before the block it was built from is freed. Clearing the
    // pointer makes a repeated release skip the free.
    mGameDMixImp.DestroyMap();
    if (m_pMixMap == nullptr) return;
    MixMapAllocator()->Free(m_pMixMap, 0);
    m_pMixMap = nullptr;
    m_MixMapSize = 0;
}

void ZubSound::MixMapReadyCallback()
{
    if (g_pZubSound == nullptr) return;
    g_pZubSound->mbIsMapInQueuedFileLoad = false;
    g_pZubSound->AttachPlayerCars();
}

void ZubSound::LoadFrontEndSoundBanks(void (*callback)(void*), void* param)
{
    if (!IsSoundEnabled) return;
    zyl::Audio::SoundPause& pause = zyl::Audio::SoundPause::Instance();
    if (!pause.IsCtlStateOn(SNDSTATE_SYSTEM_HUD)) pause.ClearStates();
    SYNCTASK_run();
    mHasStartLoadFEBeenProcessed = 2;
    SetSndGameMode(SND_FRONTEND);
    if (mpAudioAssetManager != nullptr) mpAudioAssetManager->ResetLoadingData(eBankTypeSelector_Volatile);
    InitializeFrontEnd();
    BuildMixMap();
    // Handed over after the managers and the map are set up, so the caller is not told of a
    // finished load before then.
    SetExternalLoadCallback(callback, param);
    SYNCTASK_run();
}

void ZubSound::InitializeFrontEnd()
{
    if (!IsSoundEnabled) return;
    mbAttribsAccessible = true;
    AudioUi::Init();
    mSoundRandomSeed = static_cast<unsigned int>(bRandom(-1));
    // Only these two managers serve the menus; a race brings in all of them through
    // StateManagersEnterWorld.
    for (int slot : {eMM_MAIN, eMM_MUSIC})
        if (m_pStateMgr[slot] != nullptr) m_pStateMgr[slot]->EnterWorld(m_eSndGameMode);
    // An existing player is kept, so initializing twice without an unload does not make a second
    // one.
    if (mpFrontEndMusic == nullptr) mpFrontEndMusic = new (kMemCategory_Audio, "FrontEndMusic", 1) zyl::Audio::FrontEndMusic();
}

void ZubSound::ReleaseFrontEndMusic()
{
    delete mpFrontEndMusic;
    // UpdateServices tests this pointer each frame, so it must not outlive the object.
    mpFrontEndMusic = nullptr;
}

void ZubSound::UnloadFrontEndSoundBanks()
{
    if (!IsSoundEnabled) return;
    // Waiting runs Update, which still uses the music, the managers and the map, so it comes
    // before any of them is released.
    WaitForPendingLoads();
    ReleaseFrontEndMusic();
    StateManagersExitWorld();
    ReleaseMixMap();
    AudioUi::Destroy();
    UnloadVolatileData();
    SYNCTASK_run();
}

void ZubSound::LoadInGameSoundBanks(void (*callback)(void*), void* param)
{
    if (!IsSoundEnabled) return;
    int splitScreen = 0;
    DALManager::Get().GetInt(kDalSplitScreen, splitScreen);
    m_ePlayerMixMode = splitScreen != 0 ? ZUBS3D_TWO_PLAYER_MIX : ZUBS3D_SINGLE_PLAYER_MIX;
    // Cleared so that the first start after this load skips the teardown in StartNewGamePlay.
    mbHasStartNewGameOccured = false;
    // A provisional mode: StartNewGamePlay replaces it with the one the race calls for, such as
    // drag.
    SetSndGameMode(SND_STREETRACE);
    if (mpAudioAssetManager != nullptr) mpAudioAssetManager->ResetLoadingData(eBankTypeSelector_Volatile);
    LoadCommonInGameFiles();
    SetExternalLoadCallback(callback, param);
}

void ZubSound::StartNewGamePlay()
{
    if (!IsSoundEnabled) return;
    if (mbHasStartNewGameOccured) {
        // A second start without a bank reload tears the first one down.
        AudioUi::DestroyFeCommonSfx();
        StateManagersExitWorld();
        ReleaseMixMap();
        if (zyl::Audio::AssetManagement::AudioAssetManager* man = mpAudioAssetManager) {
            // The race's banks are still held: let them go, then wait until
            // every one is out.
            UnloadVolatileData();
            man->ForceBanksUnload();
            bAssertMsg(man->GetNumAssets(eBankTypeSelector_Volatile) == 0, "%s",
                       "man->GetNumAssets(zyl::Audio::AssetManagement::eBankTypeSelector_Volatile) == 0");
        }
    }
    mbHasStartNewGameOccured = true;
    ZubCar::ResetStaticShiftAndTurboInfo();
    if (!mbIsMapInQueuedFileLoad) {
        mbIsMapInQueuedFileLoad = true;
        m_prevSndGameMode = m_eSndGameMode;
        // The mode is settled before InitializeInGame, which passes it to the managers as they
        // enter the world.
        m_eSndGameMode = QuerySndGameMode();
        InitializeInGame();
        BuildMixMap();  // clears the flag again and attaches the player cars
    } else {
        AttachPlayerCars();
    }
    mbHasStartNewGamePlayBeenProcessed = true;
}

// Shared by a race start and a restart; a restart enters with the mode the race already had.
void ZubSound::InitializeInGame()
{
    if (!IsSoundEnabled) return;
    mbAttribsAccessible = true;
    AudioUi::Init();
    mSoundRandomSeed = static_cast<unsigned int>(bRandom(-1));
    StateManagersEnterWorld();
    MControlPathfinder(true, 1, 0, 0).Send(EventSys::Hash32("DemoSplash"));
}

void ZubSound::UnLoadInGameSoundBanks()
{
    if (!IsSoundEnabled) return;
    WaitForPendingLoads();
    SYNCTASK_run();
    if (m_pStateMgr[eMM_MAIN] != nullptr) m_pStateMgr[eMM_MAIN]->ExitWorld();
    ReleaseMixMap();
    AudioUi::DestroyFeCommonSfx();
    UnloadVolatileData();
    SYNCTASK_run();
}

// The banks and the map's file image are kept, so the rebuild needs no loading.
void ZubSound::ReStartRace(bool countdown)
{
    if (!IsSoundEnabled) return;
    AudioUi::DestroyFeCommonSfx();
    StateManagersExitWorld();
    mbDoRestartRace = true;
    mbMusicRestartRaceSignal = true;
    mbIs321 = countdown;
}

// The rebuild a restart asks for, on the next update. The countdown flag
// stays set, so that the update after it starts the revving.
void ZubSound::RebuildAfterRestart()
{
    ZubCar::ResetStaticShiftAndTurboInfo();
    mGameDMixImp.DestroyMap();
    InitializeInGame();
    // The image in memory is used again, after the managers have entered and hold their new
    // states; it is null if the map never loaded.
    if (m_pMixMap != nullptr) mGameDMixImp.InitMap(m_pMixMap, m_MixMapSize, mixMapFileName);
    MixMapReadyCallback();
    for (int& level : GameFlowSndState) level = 0;
    // Without this, every following update would rebuild again instead of running the services.
    mbDoRestartRace = false;
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_PAUSEMENU, "PauseMenu");
}

// Leaves the driver and the volatile banks in place; Destroy handles those. The free CloseSound
// function makes the test for enabled sound.
void ZubSound::CloseSound()
{
    StateManagersExitWorld();
    WaitForPendingLoads();
    ReleaseFrontEndMusic();
    ReleaseMixMap();
    if (g_pNISRevMgr != nullptr) g_pNISRevMgr->CloseNIS();
    SYNCTASK_run();
}
