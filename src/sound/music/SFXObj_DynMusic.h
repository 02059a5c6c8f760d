// The music state's sound object: for a race it chooses the track, has its
// map loaded and its stream started, then each frame runs the solo or the
// multiplayer state machine on the controller's signals, posting music
// events, and keeps the music voices at the mixer's volume and low-pass.
#pragma once

#include "sound/carsfx/SFX_Base.h"

struct TrackData;

namespace zyl { namespace Audio {

namespace AssetManagement {
struct tAudioAssetInfo;
}
class MusicSys;
class SFXCTL_DynMusic;

class SFXObj_DynMusic : public SFX_Base {
public:
    static constexpr int kMaxRacers = 8;
    // The solo mode's map and stream in a track's folder; the menus play them too.
    static constexpr const char* kSoloMapFile = "zly_sing.mpf";
    static constexpr const char* kSoloStreamFile = "track_main.mus";
    // The map's bank and asset type, and the engine's project and track mask.
    static constexpr int kMapBankType = 5;
    static constexpr long kMapAssetType = 0;
    static constexpr int kTrackMask = 0x11000001;
    static constexpr int kFullVolume = 127;

    void InitSFX() override;
    ~SFXObj_DynMusic() override {}
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override { return i == 0 ? 0 : -1; }
    void AttachController(SFXCTL* ctl) override;
    void SetupSFX(CSTATE_Base* state) override;
    void SetupLoadData() override;
    void Destroy() override {}
    void UpdateParams(float) override {}
    void ProcessUpdate() override;
    void Detach() override;

    void Reset();
    void UpdateVoice();
    // The mixer's volume and low-pass to the music voices, whoever loaded their track.
    void SendVoiceMix();
    // The music state's object, while the music manager is in the world.
    static SFXObj_DynMusic* Current();
    // The track of a loaded map with its stream `streamFile` from the current
    // track's folder, whose path goes into `path`; started at full volume.
    static TrackData TrackOf(const AssetManagement::tAudioAssetInfo& map, const char* streamFile, char* path,
                             int size);
    static void StartTrack(MusicSys& music, const TrackData& track);
    void UpdateState();
    bool IsMultiPlayerEvent() const;
    const char* GetStateName(int state) const;
    // The music map and stream of the mode.
    const char* MapFileName() const;
    const char* StreamFileName() const;

    // The actions the state machines run.
    void PlayCarLead(int pos);
    void CarLead();
    void CarStore();
    void PlayWinner();
    void PlayWinnerEnd();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_DynMusic>(allocator); }

    bool mbTrackLoaded = false;
    SFXCTL_DynMusic* mpMusicCtl = nullptr;
    MusicSys* mpMusicSys = nullptr;
    int mCarToRestoreLaterPathEvt = -1;
    int mPrevLeader = -1;
    bool mCarStateStored[kMaxRacers] = {};
    unsigned int mState = 0;
    char mDebugBuffer[96] = {};

    // What the voices were last given, and how many there were.
    float mVolumeSent = -1.0f;
    int mLowPassSent = -1;
    int mVoicesUpdated = -1;

protected:
    // Every music event goes out here.
    virtual void PostEvent(int event);
};

}}  // namespace zyl::Audio
