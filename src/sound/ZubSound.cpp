// The sound system's creation, driver start-up and lookups.
#include "sound/ZubSound.h"
#include "sound/music/MusicTracksManager.h"
#include "sound/music/SFXCTL_DynMusic.h"

#include <new>

#include "audio/musicsys/MusicSys.h"
#include "audio/product/AudioAllocator.h"
#include "audio/product/AudioCore.h"
#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/qx/IAllocatorAdaptor.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "platform/PlenkPrint.h"
#include "sim/Sim.h"
#include "sound/CarAttachmentLogic.h"
#include "sound/CarSoundConn.h"
#include "sound/LodSettings.h"
#include "sound/NIS_RevManager.h"
#include "sound/STATEMGR_Base.h"
#include "sound/StateManagers.h"
#include "sound/world/STATEMGR_DriveBy.h"
#include "sound/ZubCarStates.h"
#include "sound/SpeechManager.h"
#include "sound/ZylSpliceManager.h"
#include "sound/music/MusicState.h"
#include "sound/Zub_CarState.h"
#include "sound/voice/MasterVoiceImp.h"
#include "sound/voice/VoiceStatistics.h"
#include "sound/voice/ZylPatches.h"
#include "sound/voice/ZylPathVoiceFactory.h"
#include "sound/voice/ZylSamplePlayerFactory.h"

// Creates the one sound object, starts its driver, tears both down and resolves lookups from mix
// ids and player numbers to live sound objects. The constructor makes just the services that need
// no driver; InitializeDriver then builds the audio core, the splice manager, the music system,
// the state managers and the mixer in that order, or nothing when sound is disabled. The object
// exists either way, with null pointers for what the driver would have made, so the lookups and
// world changes test for null. The bank flows call the world changes, after setting the sound mode
// the managers are given.
ZubSound* g_pZubSound = nullptr;
Qx::Allocator::IAllocator* gPF_MemoryAllocator = nullptr;
bool PrintAudioWarnings = false;
int GameFlowSndState[kNumGameFlowSndStates] = {};

namespace {

constexpr int kDalNumLocalRacers = 3009;

// Everything the sound system keeps lives across races.
template <typename T>
T* NewAudio(const char* tag)
{
    return new (kMemCategory_Audio, tag, 1) T();
}

Qx::Allocator::ICoreAllocator* CoreAllocator(xcore::MemCategoryID category)
{
    return xcore::XAllocator::Get().GetCoreAllocator(category);
}

// Everything the sound system keeps lives across races; a manager of the
// cars gets the sound system's car attachment logic.
template <typename T, typename... Args>
T* NewManager(const char* tag, Args&... args)
{
    return new (kMemCategory_Audio, tag, 1) T(args...);
}

// The allocation tag of each manager slot.
const char* const kManagerTags[eMM_MAX_MAIN_MIXSTATES] = {
    "SND: CSTATEMGR_MAIN",    "SND: CSTATEMGR_Music",   "SND: CSTATEMGR_PlyrCar",   "SND: CSTATEMGR_AICar",
    "SND: CSTATEMGR_CarState", "SND: CSTATEMGR_TrafficCar", "SND: CSTATEMGR_ENVIRO", "SND: CSTATEMGR_Collision",
    "SND: CSTATEMGR_DriveBy", "SND: CSTATEMGR_Truck",   "SND: CSTATEMGR_Pickup",
};

}  // namespace

// Manager slots and driver services stay null here; these helpers are made even when sound is
// disabled, so the destructor can delete them without asking whether the driver ever started.
ZubSound::ZubSound()
    : mbDriverInitialized(false), m_ePlayerMixMode(ZUBS3D_SINGLE_PLAYER_MIX), m_eSndGameMode(SND_MODE_NONE),
      m_prevSndGameMode(SND_MODE_NONE), m_pAudioCore(nullptr), mpSpliceManager(nullptr), m_pMusicSys(nullptr),
      m_pStateMgr{}, m_restartAnimId(0), mbDoRestartRace(false), mbMusicRestartRaceSignal(false), mbIs321(false),
      mParloxUpdateCount(0), mbHasStartNewGameOccured(false), mbIsMapInQueuedFileLoad(false), mSoundRandomSeed(0),
      mbHasStartNewGamePlayBeenProcessed(false), mHasStartLoadFEBeenProcessed(0), mpLodSettings(nullptr),
      mpCarAttachmentLogic(nullptr), mpSpeechManager(nullptr), mpVoiceLoopback(nullptr), mbAttribsReady(false),
      mbIsInGame(false), mbAttribsAccessible(false)
{
    mpVoiceLoopback = NewAudio<zyl::Audio::VoiceLoopback>("VoicLoopback");
    mpLodSettings = NewAudio<zyl::Audio::LodSettings>("LodSettings");
    mpSpeechManager = NewAudio<zyl::Audio::SpeechManager>("SpeechManager");
    PRINT_init();
}

ZubSound::~ZubSound()
{
    // The menus' music and the music system go before the audio core, which is shut down before it
    // is deleted.
    ReleaseFrontEndMusic();
    delete m_pMusicSys;
    m_pMusicSys = nullptr;
    if (mpSpliceManager != nullptr) {
        mpSpliceManager->Destroy();
        delete mpSpliceManager;
        mpSpliceManager = nullptr;
    }
    if (m_pAudioCore != nullptr) m_pAudioCore->ShutdownAudioCore();
    delete m_pAudioCore;
    m_pAudioCore = nullptr;
    delete g_pNISRevMgr;
    delete mpLodSettings;
    delete mpSpeechManager;
    delete mpVoiceLoopback;
    mpLodSettings = nullptr;
    mpSpeechManager = nullptr;
    mpVoiceLoopback = nullptr;
    // The global is cleared only if it still names this object, so deleting another instance would
    // leave the registered one reachable.
    if (g_pZubSound == this) g_pZubSound = nullptr;
}

void ZubSound::Create()
{
    g_pZubSound = NewAudio<ZubSound>("AUD:ZubSound");
    // The global is set before the driver starts, so code that runs during start-up already finds
    // the sound system through it.
    if (g_pZubSound != nullptr) g_pZubSound->InitializeDriver();
}

void ZubSound::Destroy()
{
    // A second call finds the global cleared by the destructor and returns.
    ZubSound* sound = g_pZubSound;
    if (sound == nullptr) return;
    if (IsSoundEnabled && sound->mpAudioAssetManager != nullptr) {
        // Unloading waits for pending loads by running Update, so it needs the complete sound
        // object and has to come before the delete.
        sound->UnloadFrontEndSoundBanks();
        // The banks leave the sound module on the audio thread.
        if (sound->m_pAudioCore != nullptr) sound->m_pAudioCore->RunPendingCommands();
        sound->mpAudioAssetManager->ForceBanksUnload();
    }
    delete sound;
    MusicTracksManager::Forget();
    zyl::Audio::SFXCTL_DynMusic::ResetTrackChoice();
}

void ZubSound::InitializeDriver()
{
    using namespace zyl::Audio;
    // With sound disabled the audio core, the music system and all manager slots stay null for the
    // life of the object.
    if (!IsSoundEnabled) return;
    // Both allocators are set before the first audio service is made; lasting and temporary blocks
    // come from separate memory categories.
    SetPermMemAllocator(CoreAllocator(kMemCategory_Audio));
    SetTempMemAllocator(CoreAllocator(kMemCategory_AudioTemp));
    AudioDebug::Initialize();

    // The patches and the voice factory live only until this function returns, while the sample
    // player factory is a shared instance that the boot load initializes later.
    ZylPatches patches;
    MasterVoiceFactoryImp masterVoiceFactory;
    ZylSamplePlayerFactory& samplePlayerFactory = ZylSamplePlayerFactory::Instance();
    m_pAudioCore = NewAudio<AudioCore>("AudioCore");
    m_pAudioCore->InitializeAudioCore(&samplePlayerFactory, &patches, &masterVoiceFactory, PrintAudioWarnings);
    // Set as soon as the core is up, so true says nothing about the managers or the mixer that
    // follow.
    mbDriverInitialized = true;

    mpSpliceManager = NewAudio<Splicer::ZylSpliceManager>("SpliceManager");
    mpSpliceManager->Initialize();

    m_pMusicSys = NewAudio<MusicSys>("MusicSys");
    // Raw tagged memory is taken first and the adaptor is constructed in it; the music system
    // receives it through the IAllocator interface.
    void* adaptor = operator new(sizeof(Qx::Allocator::IAllocatorAdaptor), kMemCategory_Audio, "IAllocatorAdaptor", 1);
    gPF_MemoryAllocator = new (adaptor) Qx::Allocator::IAllocatorAdaptor(CoreAllocator(kMemCategory_Audio));
    const Qx::TagValuePair noTags(0u, 0);
    m_pMusicSys->Initialize(gPF_MemoryAllocator, noTags, &ZylPathVoiceFactory::Instance());

    NewAudio<NIS_RevManager>("NISRevMan");  // it registers itself as g_pNISRevMgr
    mpCarAttachmentLogic = NewAudio<CarAttachmentLogic>("CarAttachmentLogic");

    for (CSTATEMGR_Base*& manager : m_pStateMgr) manager = nullptr;
    // The AI, cop, traffic and truck managers take this object in their constructors, so it has to
    // be made before them.
    CarAttachmentLogic& logic = *mpCarAttachmentLogic;
    const char* const* tag = kManagerTags;
    m_pStateMgr[eMM_MAIN] = NewManager<CSTATEMGR_Main>(tag[eMM_MAIN]);
    m_pStateMgr[eMM_MUSIC] = NewManager<CSTATEMGR_Music>(tag[eMM_MUSIC]);
    m_pStateMgr[eMM_PLAYERCAR] = NewManager<CSTATEMGR_PlayerCar>(tag[eMM_PLAYERCAR]);
    m_pStateMgr[eMM_AIRACECAR] = NewManager<CSTATEMGR_AICar>(tag[eMM_AIRACECAR], logic);
    m_pStateMgr[eMM_COPCAR] = NewManager<CSTATEMGR_CopCar>(tag[eMM_COPCAR], logic);
    m_pStateMgr[eMM_TRAFFIC] = NewManager<CSTATEMGR_TrafficCar>(tag[eMM_TRAFFIC], logic);
    m_pStateMgr[eMM_ENVIRONMENT] = NewManager<CSTATEMGR_Enviro>(tag[eMM_ENVIRONMENT]);
    m_pStateMgr[eMM_COLLISION] = NewManager<CSTATEMGR_Collision>(tag[eMM_COLLISION]);
    m_pStateMgr[eMM_DRIVEBY] = NewManager<CSTATEMGR_DriveBy>(tag[eMM_DRIVEBY]);
    m_pStateMgr[eMM_TRUCK] = NewManager<CSTATEMGR_Truck>(tag[eMM_TRUCK], logic);
    m_pStateMgr[eMM_PICKUP] = NewManager<CSTATEMGR_Pickup>(tag[eMM_PICKUP]);
    // Initialization starts once every manager exists. There is no null test, so each slot must be
    // filled above; a new mix state needs both a manager here and an entry in kManagerTags.
    for (int slot = 0; slot < eMM_MAX_MAIN_MIXSTATES; ++slot)
        m_pStateMgr[slot]->Initialize(static_cast<eMAINMAPSTATES>(slot));

    Morvex::IDynamicMixer::MAP_CREATE_PARAMS params;
    params.mPrintSelect = 0;
    // The mixer gets as many mix states as there are manager slots. It starts without a map;
    // BuildMixMap supplies one later for the front end or a race.
    params.NumMixStates = eMM_MAX_MAIN_MIXSTATES;
    params.MixerPermAllocator = CoreAllocator(kMemCategory_Audio);
    params.MixerTempAllocator = CoreAllocator(kMemCategory_AudioTemp);
    params.MixerDebugAllocator = CoreAllocator(kMemCategory_Debug);
    mGameDMixImp.CreateMixer(params);
}

void ZubSound::CommitAssets()
{
    for (CarSoundConn* conn : CarSoundConn::_mTable) conn->mConnected = true;
}

void ZubSound::SetSndGameMode(eSndGameMode mode)
{
    // The old mode is kept even when the mode does not change: setting street race twice leaves
    // both fields at street race. A full update also levels the two at its end, so a difference
    // marks a change not yet seen by one.
    m_prevSndGameMode = m_eSndGameMode;
    m_eSndGameMode = mode;
}

// Derives the mode from the race without storing it. No race status, a play mode other than
// racing, or missing race parameters all give free roam; a drag race gives drag, and every other
// race type gives street race.
eSndGameMode ZubSound::QuerySndGameMode() const
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetPlayMode() != kPlayMode_Racing || race->GetRaceParameters() == nullptr)
        return SND_FREEROAM;
    return race->GetRaceParameters()->GetRaceType() == kRaceType_Drag ? SND_DRAGRACE : SND_STREETRACE;
}

// The argument is ignored: each call sends the same message.
void ZubSound::PlayFEMusic(int) { MControlPathfinder(true, 0, 0, 0).Send(EventSys::Hash32("Rezavaderi5")); }

// Gives the player cars in the car table a state of the player manager. Outside split screen the
// walk stops after the first player car; in split screen with two local racers it stops after the
// second. With a racer count of 0 the split-screen test never matches, since the count is at least
// 1 there, and the walk covers the whole table.
void ZubSound::AttachPlayerCars()
{
    int localRacers = 0;
    DALManager::Get().GetInt(kDalNumLocalRacers, localRacers);
    const bool splitScreen = Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN;
    CSTATEMGR_Base* manager = m_pStateMgr[eMM_PLAYERCAR];
    int count = 0;
    for (Zub_CarState* car : Zub_CarState::_mTable) {
        if (car->mContext != Sound::CONTEXT_PLAYER) continue;
        ++count;
        CSTATE_Base* state = manager != nullptr ? manager->GetFreeState(car) : nullptr;
        if (state == nullptr) {
            OSReport("[SND_WARNING] Failed to attach player car to a state. [Non Fatal assert]\n");
            continue;
        }
        state->Attach(car);
        if (splitScreen ? count == localRacers : count == 1) break;
    }
}

// The level-of-detail settings and the attachment logic enter before the managers. Set the sound
// mode first: it is passed to every manager and decides whether this counts as being in a game.
void ZubSound::StateManagersEnterWorld()
{
    mbAttribsReady = true;
    if (mpLodSettings != nullptr) mpLodSettings->EnterWorld();
    if (mpCarAttachmentLogic != nullptr) mpCarAttachmentLogic->EnterWorld();
    for (CSTATEMGR_Base* manager : m_pStateMgr)
        if (manager != nullptr) manager->EnterWorld(m_eSndGameMode);
    mbIsInGame = m_eSndGameMode != SND_MODE_NONE && m_eSndGameMode != SND_FRONTEND;
}

// The front end enters only the main and music managers but leaves through here, so ExitWorld also
// reaches managers that had no EnterWorld before it.
void ZubSound::StateManagersExitWorld()
{
    mbIsInGame = false;
    if (mpCarAttachmentLogic != nullptr) mpCarAttachmentLogic->ExitWorld();
    for (CSTATEMGR_Base* manager : m_pStateMgr)
        if (manager != nullptr) manager->ExitWorld();
}

ZubTunerCar* ZubSound::GetPlayerTunerCar(int n) const
{
    const CSTATEMGR_Base* manager = m_pStateMgr[eMM_PLAYERCAR];
    // The cast is unchecked and relies on the player-car manager holding ZubTunerCar states.
    return manager != nullptr ? static_cast<ZubTunerCar*>(manager->GetStateObj(n)) : nullptr;
}

SndBase* ZubSound::GetSndBase_Object(int objectID) const
{
    // The top three bits select the kind, so the shift must be unsigned: 0x80000000 >> 29 gives 4,
    // a controller, where a signed shift would give -4 and match no case.
    const unsigned int id = static_cast<unsigned int>(objectID);
    // The id comes from the mix map: a slot past the managers names nothing.
    const int slot = SndSlot(id);
    if (slot >= eMM_MAX_MAIN_MIXSTATES || m_pStateMgr[slot] == nullptr) return nullptr;
    const CSTATE_Base* state = m_pStateMgr[slot]->GetStateObj(SndInstance(id));
    if (state == nullptr) return nullptr;
    switch (id >> 29) {
    case 2: return state->GetSFXObject(SndObjectClass(id));
    case 3:
    case 4: return state->GetSFXCTLObject(SndObjectClass(id));
    default: return nullptr;
    }
}

void ZubSound::SetSFXBaseObject(SFX_Base* object, eMAINMAPSTATES state, int a, int)
{
    // Only object 6 of the main state is passed on, to the front-end HUD; other calls have no
    // effect.
    if (state == eMM_MAIN && a == 6) AttachFeHud(object);
}

// Both overloads use one seed, so integer and float draws share a sequence; it is reseeded
// whenever the front end or a race is initialized.
int ZubSound::Random(int n) { return bRandom(n, &mSoundRandomSeed); }
float ZubSound::Random(float x) { return bRandom(x, &mSoundRandomSeed); }

NIS_RevManager* ZubSound::GetNISRevMan() const { return g_pNISRevMgr; }

void InitializeSoundLoad()
{
    // The boot load asserts that the splice manager exists, so the driver must have started before
    // this is called.
    if (g_pZubSound != nullptr) g_pZubSound->InitializeSoundBootLoad();
}

void CloseSound()
{
    // The call is recorded even when sound is disabled and nothing gets closed.
    CallLog::Record("CloseSound");
    if (IsSoundEnabled && g_pZubSound != nullptr) g_pZubSound->CloseSound();
}
