// The game's sound system: brings the audio core and its services up, loads
// and releases the sound banks of the front end and of races, owns the state
// managers and the game mixer with its mix map, and runs them all once a frame.
#pragma once

#include <cstddef>

#include "sound/AssetManager.h"
#include "sound/AudioDebug.h"
#include "sound/AudioNis.h"
#include "sound/AudioUi.h"
#include "sound/GameDMixImp.h"
#include "sound/SoundTypes.h"
#include "sound/voice/VoiceStatistics.h"

class CSTATEMGR_Base;
class NIS_RevManager;
class SFX_Base;
class SndBase;
class ZubTunerCar;
namespace Qx { namespace Allocator { class IAllocator; } }

namespace zyl { namespace Audio {
class AudioCore;
class CarAttachmentLogic;
class FrontEndMusic;
class LodSettings;
class MusicSys;
class SpeechManager;
namespace Splicer { class ZylSpliceManager; }
}}  // namespace zyl::Audio

class ZubSound : public zyl::Audio::AssetManagement::AssetManager,
                 public zyl::Audio::AudioNis,
                 public zyl::Audio::AudioUi,
                 public zyl::Audio::AudioDebug {
public:
    static constexpr const char* mixMapFileName = "SOUND\\MixMaps\\MAPOUTPUTCIRCUIT.mxb";

    ZubSound();
    ~ZubSound() override;

    // Makes the one sound system, reachable through g_pZubSound, and starts its driver.
    static void Create();
    // The game's shutdown: the front end's sounds and every volatile bank let
    // go, then the sound system and its driver destroyed.
    static void Destroy();
    void InitializeDriver();
    // The developer link's restart asks for it; the driver needs nothing put back.
    void RestoreDriver() {}
    void CloseSound();

    // The bank loads; the sound-module names only forward.
    void InitializeSoundBootLoad();
    static void LoadQumsFrontEnd(void (*callback)(void*), void* param);
    static void UnloadQumsFrontEnd();
    static void LoadQumsInGame(void (*callback)(void*), void* param);
    static void UnloadQumsInGame();
    static void HandlePendingAssetLoading();
    void LoadFrontEndSoundBanks(void (*callback)(void*), void* param);
    void UnloadFrontEndSoundBanks();
    void LoadInGameSoundBanks(void (*callback)(void*), void* param);
    void UnLoadInGameSoundBanks();
    bool AreResourceLoadsPending() const;
    void CommitAssets();

    void StartNewGamePlay();
    void RefreshNewGamePlay() {}
    void ReStartRace(bool countdown);
    void InitializeInGame();
    void InitializeFrontEnd();
    void SetSndGameMode(eSndGameMode mode);
    eSndGameMode GetSndGameMode() const { return m_eSndGameMode; }
    eSndGameMode QuerySndGameMode() const;
    static void PlayFEMusic(int);
    static eSndAudioMode GetDefaultPlatformAudioMode() { return AUDIO_MODE_PROLOGIC; }
    static eSndAudioMode SetAudioModeFromMemoryCard(eSndAudioMode) { return AUDIO_MODE_PROLOGIC; }
    void AttachPlayerCars();
    void StateManagersEnterWorld();
    void StateManagersExitWorld();

    // State n of the player-car manager.
    ZubTunerCar* GetPlayerTunerCar(int n) const;
    // The object or controller a dynamic-mix id names, or null.
    SndBase* GetSndBase_Object(int objectID) const;
    void SetSFXBaseObject(SFX_Base* object, eMAINMAPSTATES state, int a, int b);
    // The sound system's own sequence, apart from the game's shared one.
    int Random(int n);
    float Random(float x);
    NIS_RevManager* GetNISRevMan() const;
    zyl::Audio::SpeechManager* GetSpeechManager() const { return mpSpeechManager; }
    // Whether the interactive music system is up.
    bool HasInteractiveMusic() const { return m_pMusicSys != nullptr; }

    void Update(float dt);
    // Called on entering each update (true) and on leaving it (false), so a
    // benchmark can time the game thread's sound work; null for none.
    static inline void (*sUpdateProbe)(bool entering) = nullptr;
    void PrintVoiceStatistics() const;
    static void MixMapReadyCallback();

    GameDMixImp mGameDMixImp;
    bool mbDriverInitialized;
    e3DPlayerMix m_ePlayerMixMode;
    eSndGameMode m_eSndGameMode;
    eSndGameMode m_prevSndGameMode;
    zyl::Audio::AudioCore* m_pAudioCore;
    zyl::Audio::Splicer::ZylSpliceManager* mpSpliceManager;
    zyl::Audio::MusicSys* m_pMusicSys;
    CSTATEMGR_Base* m_pStateMgr[eMM_MAX_MAIN_MIXSTATES];
    unsigned int m_restartAnimId;
    bool mbDoRestartRace;
    bool mbMusicRestartRaceSignal;
    bool mbIs321;
    int mParloxUpdateCount;
    bool mbHasStartNewGameOccured;
    bool mbIsMapInQueuedFileLoad;
    unsigned int mSoundRandomSeed;
    bool mbHasStartNewGamePlayBeenProcessed;
    int mHasStartLoadFEBeenProcessed;
    zyl::Audio::LodSettings* mpLodSettings;
    zyl::Audio::CarAttachmentLogic* mpCarAttachmentLogic;
    zyl::Audio::SpeechManager* mpSpeechManager;
    zyl::Audio::VoiceLoopback* mpVoiceLoopback;
    bool mbAttribsReady;
    bool mbIsInGame;
    bool mbAttribsAccessible;
    // The menus' music, while the front end's sound is loaded.
    zyl::Audio::FrontEndMusic* mpFrontEndMusic = nullptr;

    // The mix map's file image and its size, while one is loaded.
    static inline int* m_pMixMap = nullptr;
    static inline size_t m_MixMapSize = 0;
    static inline void (*m_pMixMapfileloadcb)(void*) = nullptr;

private:
    // Reads the whole file into m_pMixMap; false (reported) when it cannot.
    bool DMixLoadFile(const char* name, void (*callback)(void*));
    // Loads the map and builds it over the states the managers hold now.
    void BuildMixMap();
    void ReleaseMixMap();
    void WaitForPendingLoads();
    void ReleaseFrontEndMusic();
    void RebuildAfterRestart();
    void UpdateServices(float dt);
};

extern ZubSound* g_pZubSound;
// The audio core of the sound system, or null before its driver starts.
inline zyl::Audio::AudioCore* GetSoundAudioCore() { return g_pZubSound != nullptr ? g_pZubSound->m_pAudioCore : nullptr; }
// The sound system's music memory service.
extern Qx::Allocator::IAllocator* gPF_MemoryAllocator;

// Switches of the whole sound system.
extern bool PrintAudioWarnings;
// Level of each game-flow sound state, 0 or 32767: mixer inputs of the
// physics, master-volume and front-end HUD controllers.
constexpr int kNumGameFlowSndStates = 15;
extern int GameFlowSndState[kNumGameFlowSndStates];

// One line of the voice statistics: name, count and peak, and the drops
// with their share of the releases when there were any.
void SetStatString(const char* name, const zyl::Audio::VoiceStatistics::Stats& stats, char* out);

// Boot sound load, while the global chunks load.
void InitializeSoundLoad();
// Closes the sound system when sound is enabled.
void CloseSound();
