#include "sound/music/FrontEndMusic.h"

#include "audio/assets/AudioAssetManager.h"
#include "audio/musicsys/MusicSys.h"
#include "events/messages/Messages.h"
#include "main/Startup.h"
#include "sound/ZubSound.h"
#include "sound/music/MusicTracksManager.h"
#include "sound/music/SFXCTL_DynMusic.h"
#include "sound/music/SFXObj_DynMusic.h"

namespace zyl { namespace Audio {

namespace {
using namespace AssetManagement;

AudioAssetManager* MenuAssets() { return g_pZubSound != nullptr ? g_pZubSound->mpAudioAssetManager : nullptr; }
MusicSys* MenuMusicSys() { return g_pZubSound != nullptr ? g_pZubSound->m_pMusicSys : nullptr; }
Attrib::StringKey MenuMapKey() { return Attrib::StringKey(SFXObj_DynMusic::kSoloMapFile); }
tAudioAssetInfo* LoadedMap()
{
    AudioAssetManager* assets = MenuAssets();
    return assets != nullptr ? assets->GetAudioAsset(MenuMapKey(), SFXObj_DynMusic::kMapBankType) : nullptr;
}
bool LoadsPending()
{
    AudioAssetManager* assets = MenuAssets();
    return assets != nullptr && assets->isPendingLoadRequests(eBankTypeSelector_All);
}
}  // namespace

// The front end cues the licensed channel; a front end loaded after a race
// cues the loading channel.
FrontEndMusic::FrontEndMusic()
    : mMsgLicensed(Dudaza::Handler::Create(this, &FrontEndMusic::MsgCue, EventSys::Hash32("Rezavaderi5"), 0)),
      mMsgSplash(Dudaza::Handler::Create(this, &FrontEndMusic::MsgCue, EventSys::Hash32("DemoSplash"), 0))
{
}

FrontEndMusic::~FrontEndMusic()
{
    Dudaza::Handler::Destroy(mMsgLicensed);
    Dudaza::Handler::Destroy(mMsgSplash);
    Stop();  // here the engine calls are this class's own, any subclass gone
}

void FrontEndMusic::MsgCue(const MControlPathfinder& m) const
{
    mbWanted = m.fLicenced;
    if (!m.fLicenced || m.fPathEvent == kCarryOn) return;
    mCueEvent = static_cast<int>(kProjectEvent | (m.fPathEvent & 0xFFFFFFu));
    mbCuePending = true;
}

void FrontEndMusic::Update()
{
    if (!mbWanted) {
        // A map still on its way is let go once it is in.
        if (mState == kPlaying || (mState == kLoading && (LoadedMap() != nullptr || !LoadsPending()))) Stop();
        return;
    }
    if (mState == kIdle) Load();
    if (mState == kLoading) Start();
    if (mState != kPlaying) return;
    if (mbCuePending) PostEvent(mCueEvent);
    mbCuePending = false;
    // The menus' mix, as a race's music takes it: the music state's mixer
    // outputs, its volume and low-pass.
    if (SFXObj_DynMusic* object = SFXObj_DynMusic::Current()) object->SendVoiceMix();
}

void FrontEndMusic::Load()
{
    AudioAssetManager* assets = MenuAssets();
    if (!IsAudioStreamingEnabled || MusicTracksManager::Get().IsMusicDisabled() || assets == nullptr ||
        MenuMusicSys() == nullptr) {
        mbWanted = false;
        return;
    }
    if (assets->AsyncLoad(eAssetDataPath_PathCurrentTrack, MenuMapKey(), SFXObj_DynMusic::kMapBankType,
                          SFXObj_DynMusic::kMapAssetType, 0, nullptr, nullptr) >= 0)
        mState = kLoading;
    else
        mbWanted = false;  // no room for it: the menus stay quiet until the next cue
}

void FrontEndMusic::Start()
{
    tAudioAssetInfo* map = LoadedMap();
    if (map == nullptr || map->pData == nullptr) {
        // A map that could not be read leaves nothing pending: quiet until the next cue.
        if (!LoadsPending()) {
            Stop();
            mbWanted = false;
        }
        return;
    }
    char stream[MusicSys::kMaxStreamPath + 1];
    PlayTrack(SFXObj_DynMusic::TrackOf(*map, SFXObj_DynMusic::kSoloStreamFile, stream, sizeof stream));
    mState = kPlaying;
    mbCuePending = true;  // the track starts at the last cue's phrase
}

void FrontEndMusic::Stop()
{
    if (mState == kPlaying) UnloadTrack();
    if (mState != kIdle && MenuAssets() != nullptr) MenuAssets()->UnLoad(MenuMapKey(), SFXObj_DynMusic::kMapBankType);
    mState = kIdle;
}

void FrontEndMusic::PlayTrack(const TrackData& data) { SFXObj_DynMusic::StartTrack(*MenuMusicSys(), data); }

void FrontEndMusic::PostEvent(int event) { MenuMusicSys()->PathEvent(event); }

void FrontEndMusic::UnloadTrack()
{
    if (MenuMusicSys() != nullptr) MenuMusicSys()->UnloadTrack();
}

}}  // namespace zyl::Audio
