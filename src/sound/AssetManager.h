// The game side of sound-data loading: the audio asset manager over the
// game's interface, the event-system files subscribed to the control-interface
// registry, and the in-game file set named by the attribute database.
#pragma once

#include "audio/assets/AudioAssetManager.h"
#include "sound/FileLoaderImp.h"
#include "sound/ZylGameInterface.h"

namespace Attrib { namespace Gen {
class audiosystem;
}}  // namespace Attrib::Gen

namespace zyl { namespace Audio {

namespace Splicer {
class SpliceManager;
}

namespace AssetManagement {

class ZylGameInterface;

// Banks of the grid the game uses.
enum { kBank_InGame = 1, kBank_Boot = 2, kBank_EventSys = 4 };
constexpr int kMaxEvtSys = 16;

// Loads the control-interface event-system files and subscribes them once all are in.
class EventSystem : public AudioObject {
public:
    virtual ~EventSystem() {}
    void InitSFX() override;
    CSTATE_Base* GetStateBase() override;
    void Init(AudioAssetManager* manager);

    int mNumEvtSys = 0;
    void* mEvtSystems[kMaxEvtSys] = {};
    Attrib::StringKey mNames[kMaxEvtSys];
    AudioAssetManager* mpManager = nullptr;
};

class AssetManager {
public:
    AssetManager();
    virtual ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    void Initialize(Splicer::SpliceManager* spliceManager);
    void UpdateAssetMan();
    void LoadCommonInGameFiles();
    void LoadCommonInGameFile(Attrib::StringKey name, eAssetDataPath path, eAssetType type, int typeData);
    void UnloadVolatileData();
    void LoadAnimatedObjectBanks();
    // Called once, on the first update with nothing pending.
    void SetExternalLoadCallback(void (*callback)(void*), void* param)
    {
        m_ExternalLoadCallback = callback;
        m_ExternalLoadCallbackParam = param;
    }
    static Attrib::StringKey GetPerLevelAssetName(unsigned long collectionKey);
    // The `assets` collection of the sound attributes loaded now; looked up
    // each time, so no handle outlives the vault it came from.
    static Attrib::Gen::audiosystem GetLoadAttributes();
    // The per-track attribute key of a track number (the default key for
    // numbers without their own).
    static unsigned int PerTrackKey(int trackNumber);

    void (*m_ExternalLoadCallback)(void*);
    void* m_ExternalLoadCallbackParam;
    AudioAssetManager* mpAudioAssetManager;
    EventSystem* mpEventSystem;
};

}  // namespace AssetManagement
}}  // namespace zyl::Audio
