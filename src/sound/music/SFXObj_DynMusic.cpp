/*
 * Plays a race's music by turning the controller's signals into events for the music engine.
 * SetupLoadData picks a track and asks for its map, InitSFX starts it if the map is in memory,
 * ProcessUpdate sends the mix and steps the state machine, and Detach undoes the start;
 * mbTrackLoaded tells the later calls whether there is a track to work on. The machine is two
 * tables, solo and multiplayer, whose rows list each state's exits. The controller has to update
 * before each step, because a step ends by clearing the signals. The static helpers also serve the
 * menus' music.
 */
#include "sound/music/SFXObj_DynMusic.h"

#include <cstdio>

#include "audio/musicsys/MusicSys.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "main/Startup.h"
#include "sound/AudioDebug.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/music/MusicTracksManager.h"
#include "sound/music/SFXCTL_DynMusic.h"
#include "sound/voice/ZylPathVoiceFactory.h"

namespace zyl { namespace Audio {

SndBase::TypeInfo SFXObj_DynMusic::s_TypeInfo = {SndTypeId(eMM_MUSIC, 0, 1), "zyl::Audio::SFXObj_DynMusic",
                                                 &SFX_Base::s_TypeInfo, SFXObj_DynMusic::CreateObject};

namespace {
using namespace zyl::Audio::AssetManagement;

enum Event : int {
    kRaceStart = 0x015151E9,
    kQuit = 0x01B0C9BD,
    kTransition = 0x0152C245,
    kSoloRaceIntro = 0x01C4E9FF,
    kSoloStartRace = 0x0133CB0D,
    kSoloQuit = 0x018C0BE5,
    kPlayerIsFirst = 0x01DB47F8,
    kPlayerIsSecond = 0x014F34E0,
    kPlayerIsBelowThird = 0x01F92B67,
    kEndSoloRace = 0x01F42FEF,
    kBoost = 0x016427BE,
    kBoostDuringPassing = 0x01E78DAC,
    kPassingDuringBoost = 0x01977DEB,
    kPassing = 0x01FA04D4,
};

// Per racer index 0, 1, 2 and any other: first heard, heard again, stored.
constexpr int kLeadThemes[4][3] = {
    {0x0108AF4D, 0x01C91B4F, 0x01EA9B26},
    {0x0101FF50, 0x01461C72, 0x01E3CAF5},
    {0x0106CF8F, 0x01EC1CB8, 0x01E4FB98},
    {0x01625A6A, 0x012915BB, 0x01806EC9},
};
constexpr int kWinnerEndings[4] = {0x01DAE148, 0x0155E6E3, 0x01FFE589, 0x013AEE9C};

// Index 5 gives row 3, as does a negative one, so no index runs off the four-row tables.
int ThemeRow(int pos) { return pos >= 0 && pos < 3 ? pos : 3; }

enum Cond {
    SwitchToIntro, SwitchToQuit, SomeoneWon, NewCarInLead, EverybodyAtFinish, SwitchToTransition,
    OneCarFarFromStart, PlayerFinishedRace, PlayerPassedFirst, PlayerPassedSecond, PlayerPassedThird,
    PlayerPassedBelowThird, PlayerIsBoosting, PlayerIsDoneBoosting, RaceStarted, PlayerIsPassing,
    PlayerIsDonePassing, IntroToTransition, TransitionOver,
};

enum Action {
    None, RaceStartAct, QuitAct, PlayTransition, SoloRaceIntro, SoloStartRace, SoloQuit, PlayPlayerIsFirst,
    PlayPlayerIsSecond, PlayPlayerIsThird, PlayPlayerIsBelowThird, PlayEndSoloRace, PlayBoost,
    PlayBoostDuringPassing, PlayPassingDuringBoost, PlayPassing, CarLeadAct, CarStoreAct, PlayWinnerAct,
    PlayWinnerEndAct,
};

// One exit of a state: when `cond` holds, `first` and then `second` are carried out and the
// machine goes to `target`, a row number in the same table.
struct Transition {
    Cond cond;
    unsigned int target;
    Action first, second;
};

struct StateRow {
    const Transition* transitions;
    int count;
};

template <int N>
constexpr StateRow Row(const Transition (&t)[N])
{
    return {t, N};
}

// Multiplayer.
constexpr Transition kMInit[] = {{SwitchToIntro, 1, RaceStartAct, None}};
// Place in the list is priority, as only the first exit that holds is taken. IntroToTransition has
// to stand before OneCarFarFromStart: whenever it holds the other holds too, and would hide it.
constexpr Transition kMIntro[] = {{SwitchToQuit, 0, QuitAct, None},
                                  {EverybodyAtFinish, 5, PlayWinnerEndAct, None},
                                  {SomeoneWon, 4, PlayWinnerAct, None},
                                  {IntroToTransition, 3, PlayTransition, None},
                                  {OneCarFarFromStart, 2, CarLeadAct, None}};
// A win moves on to state 4 without posting an event.
constexpr Transition kMLeading[] = {{SwitchToQuit, 0, QuitAct, None},
                                    {EverybodyAtFinish, 5, PlayWinnerEndAct, None},
                                    {SomeoneWon, 4, None, None},
                                    {SwitchToTransition, 3, CarStoreAct, PlayTransition},
                                    {NewCarInLead, 2, CarStoreAct, CarLeadAct}};
constexpr Transition kMTransition[] = {{SwitchToQuit, 0, QuitAct, None},
                                       {EverybodyAtFinish, 5, PlayWinnerEndAct, None},
                                       {SomeoneWon, 4, PlayWinnerAct, None},
                                       {TransitionOver, 2, CarLeadAct, None}};
constexpr Transition kMWinner[] = {{SwitchToQuit, 0, QuitAct, None}, {EverybodyAtFinish, 5, PlayWinnerEndAct, None}};
constexpr Transition kMFinished[] = {{SwitchToQuit, 0, QuitAct, None}};
// A state's number is its row here. The targets above and kMultiNames use the same numbers, so a
// row put in the middle shifts them all.
constexpr StateRow kMultiTable[] = {Row(kMInit), Row(kMIntro), Row(kMLeading), Row(kMTransition), Row(kMWinner),
                                    Row(kMFinished)};

// Solo.
#define QUIT {SwitchToQuit, 0, SoloQuit, None}
#define FINISHED {PlayerFinishedRace, 11, PlayEndSoloRace, None}
#define FIRST {PlayerPassedFirst, 3, PlayPlayerIsFirst, None}
#define SECOND {PlayerPassedSecond, 4, PlayPlayerIsSecond, None}
#define THIRD {PlayerPassedThird, 5, PlayPlayerIsThird, None}
#define BELOW {PlayerPassedBelowThird, 6, PlayPlayerIsBelowThird, None}
#define BOOSTING {PlayerIsBoosting, 7, PlayBoost, None}
#define PASSING {PlayerIsPassing, 9, PlayPassing, None}
constexpr Transition kSInit[] = {{SwitchToIntro, 1, SoloRaceIntro, None}};
constexpr Transition kSIntro[] = {{RaceStarted, 2, SoloStartRace, None}, QUIT, FINISHED};
constexpr Transition kSRaceStart[] = {QUIT, FINISHED, BOOSTING, PASSING, FIRST, SECOND, THIRD, BELOW};
constexpr Transition kSFirst[] = {QUIT, FINISHED, BOOSTING, PASSING, SECOND, THIRD, BELOW};
constexpr Transition kSSecond[] = {QUIT, FINISHED, BOOSTING, PASSING, FIRST, THIRD, BELOW};
constexpr Transition kSThird[] = {QUIT, FINISHED, BOOSTING, PASSING, SECOND, BELOW, FIRST};
constexpr Transition kSBelow[] = {QUIT, FINISHED, BOOSTING, PASSING, THIRD, SECOND, FIRST};
// There are no position exits here: a change of position during a boost waits, as the controller
// keeps raising it until it is taken.
constexpr Transition kSBoostStart[] = {QUIT, FINISHED, {PlayerIsDoneBoosting, 8, None, None},
                                       {PlayerIsPassing, 9, PlayPassingDuringBoost, None}};
constexpr Transition kSBoostEnd[] = {QUIT, FINISHED, FIRST, SECOND, THIRD, BELOW, BOOSTING};
constexpr Transition kSPassingStart[] = {QUIT, FINISHED, {PlayerIsDonePassing, 10, None, None},
                                         {PlayerIsBoosting, 7, PlayBoostDuringPassing, None}};
constexpr Transition kSAllAtFinish[] = {{SwitchToQuit, 0, QuitAct, None}};
#undef QUIT
#undef FINISHED
#undef FIRST
#undef SECOND
#undef THIRD
#undef BELOW
#undef BOOSTING
#undef PASSING
// Row 10, the end of a pass, reuses the exits of row 8, the end of a boost. Both wait for a new
// position band, another boost, the finish or a restart.
constexpr StateRow kSoloTable[] = {Row(kSInit),      Row(kSIntro),   Row(kSRaceStart),     Row(kSFirst),
                                   Row(kSSecond),    Row(kSThird),   Row(kSBelow),         Row(kSBoostStart),
                                   Row(kSBoostEnd),  Row(kSPassingStart), Row(kSBoostEnd), Row(kSAllAtFinish)};

const char* const kMultiNames[] = {"Multi - Init",        "Multi - Intro",        "Multi - Car leading",
                                   "Multi - Transition",  "Multi - Winner music", "Multi - everybody finished"};
const char* const kSoloNames[] = {"Solo - Init",       "Solo - Intro",        "Solo - RaceStart",   "Solo - CarFirst",
                                  "Solo - CarSecond",  "Solo - CarThird",     "Solo - CarBelowThird",
                                  "Solo - BoostStart", "Solo - BoostEnd",     "Solo - PassingStart",
                                  "Solo - PassingEnd", "Solo - AllAtFinish"};

bool Holds(Cond cond, const SFXCTL_DynMusic& c)
{
    switch (cond) {
    case SwitchToIntro: return c.mbRaceStartSig;
    case SwitchToQuit: return c.mIsQuittingSig;
    case SomeoneWon: return c.mbRaceWonSig;
    case NewCarInLead: return c.mbNewCarLeadSig;
    case EverybodyAtFinish: return c.mbAllFinishedSig;
    case SwitchToTransition: return c.mbTransitionSig;
    case OneCarFarFromStart: return c.mbAtLeastOneCarFarFromStart;
    case PlayerFinishedRace: return c.mIsSoloRaceFinished;
    case PlayerPassedFirst: return c.mIsInFirstPosSig;
    case PlayerPassedSecond: return c.mIsInSecondPosSig;
    case PlayerPassedThird: return c.mIsInThirdPosSig;
    case PlayerPassedBelowThird: return c.mIsBelowThirdPosSig;
    case PlayerIsBoosting: return c.mIsBoostTriggeredSig;
    case PlayerIsDoneBoosting: return c.mIsFinishBoostSig;
    case RaceStarted: return c.mIsRaceStartedSig;
    case PlayerIsPassing: return c.mIsStartPassingSig;
    case PlayerIsDonePassing: return c.mIsDonePassingSig;
    case IntroToTransition: return c.mbAtLeastOneCarFarFromStart && c.mbTransitionSig;
    // Tests for a signal that is absent. This works because each step clears the signal and the
    // controller raises it again only while a take-over stays likely.
    case TransitionOver: return !c.mbTransitionSig;
    }
    return false;
}
}  // namespace

void SFXObj_DynMusic::PostEvent(int event)
{
    if (mpMusicSys != nullptr) mpMusicSys->PathEvent(event);
}

void SFXObj_DynMusic::AttachController(SFXCTL* ctl)
{
    // The cast itself checks nothing, so class number 0 alone tells that this is the music
    // controller.
    if (SFXCTL::ClassNumber(ctl) == 0) mpMusicCtl = static_cast<SFXCTL_DynMusic*>(ctl);
}

void SFXObj_DynMusic::SetupSFX(CSTATE_Base* state)
{
    SndBase::SetupSFX(state);
    mpMusicSys = g_pZubSound != nullptr ? g_pZubSound->m_pMusicSys : nullptr;
    bAssertMsg(mpMusicSys != nullptr, "%s", "mpMusicSys");
}

bool SFXObj_DynMusic::IsMultiPlayerEvent() const
{
    int locals = 0;
    DALManager::Get().GetInt(DALManager::kNumLocalRacers, locals);
    return !IsSinglePlayerMusicAllowed || locals > 1;
}

// Worked out afresh at load, at start and at unload, so the number of local racers has to stay on
// the same side of two in between for all three to name the same map.
const char* SFXObj_DynMusic::MapFileName() const { return IsMultiPlayerEvent() ? "zly_wii.mpf" : kSoloMapFile; }
const char* SFXObj_DynMusic::StreamFileName() const { return IsMultiPlayerEvent() ? "Track.mus" : kSoloStreamFile; }

void SFXObj_DynMusic::SetupLoadData()
{
    // A loaded track blocks a new choice, since a switch would move the current track's directory
    // and volume away from what is playing.
    if (!IsAudioStreamingEnabled || MusicTracksManager::Get().IsMusicDisabled() || mbTrackLoaded ||
        mpMusicCtl == nullptr || !mpMusicCtl->IsGameModeWithMusic())
        return;
    SFXCTL_DynMusic::SwitchTrack();
    LoadAsset(Attrib::StringKey(MapFileName()), eAssetDataPath_PathCurrentTrack, kMapBankType, kMapAssetType);
}

void SFXObj_DynMusic::InitSFX()
{
    Reset();
    AudioAssetManager* assets = g_pZubSound != nullptr ? g_pZubSound->mpAudioAssetManager : nullptr;
    if (!mbTrackLoaded && mpMusicCtl != nullptr && mpMusicCtl->IsGameModeWithMusic() && assets != nullptr &&
        mpMusicSys != nullptr) {
        const Attrib::StringKey map(MapFileName());
        tAudioAssetInfo* asset = assets->GetAudioAsset(map, kMapBankType);
        // A map that is absent or has no data leaves mbTrackLoaded false; the race then runs
        // without this music and UpdateState does nothing.
        if (asset != nullptr && asset->pData != nullptr) {
            char stream[MusicSys::kMaxStreamPath + 1];
            StartTrack(*mpMusicSys, TrackOf(*asset, StreamFileName(), stream, sizeof stream));
            mbTrackLoaded = true;
        }
    }
    Reset();
}

// The result points into memory it does not own: `path` is the caller's buffer and the map data is
// the asset's, so both have to stay alive while it is used. A path too long for `size` is cut
// short but still ends in a zero.
TrackData SFXObj_DynMusic::TrackOf(const tAudioAssetInfo& map, const char* streamFile, char* path, int size)
{
    std::snprintf(path, static_cast<size_t>(size), "%s%s", GetDataPath(eAssetDataPath_PathCurrentTrack), streamFile);
    TrackData data;
    data.mapFile = map.pData;
    data.mapSize = static_cast<uint32_t>(map.dataSize);
    data.musFileName = path;
    data.projectId = kTrackMask;
    return data;
}

void SFXObj_DynMusic::StartTrack(MusicSys& music, const TrackData& track)
{
    music.LoadTrack(track);
    // The engine itself runs at full volume; SendVoiceMix applies the mix and the track's own
    // volume to the voices.
    music.SetVolume(kFullVolume);
}

void SFXObj_DynMusic::Detach()
{
    mState = 0;
    if (!mbTrackLoaded) return;
    // The engine was handed a pointer to the map's data, so its track goes before the map is
    // released.
    if (mpMusicSys != nullptr) mpMusicSys->UnloadTrack();
    if (g_pZubSound != nullptr && g_pZubSound->mpAudioAssetManager != nullptr)
        g_pZubSound->mpAudioAssetManager->UnLoad(Attrib::StringKey(MapFileName()), kMapBankType);
    mbTrackLoaded = false;
}

void SFXObj_DynMusic::Reset()
{
    mState = 0;
    // -1 means no theme is waiting to be stored, so CarStore posts nothing before a leader has
    // been played.
    mCarToRestoreLaterPathEvt = -1;
    mPrevLeader = -1;
    for (bool& stored : mCarStateStored) stored = false;
}

void SFXObj_DynMusic::ProcessUpdate()
{
    if (mpMusicCtl == nullptr || !mpMusicCtl->IsGameModeWithMusic()) return;
    UpdateVoice();
    UpdateState();
}

void SFXObj_DynMusic::UpdateVoice()
{
    if (mbTrackLoaded) SendVoiceMix();
}

SFXObj_DynMusic* SFXObj_DynMusic::Current()
{
    CSTATEMGR_Base* manager = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_MUSIC] : nullptr;
    CSTATE_Base* state = manager != nullptr ? manager->GetStateObj(0) : nullptr;
    SndBase* object = state != nullptr ? state->GetSFXObject(0) : nullptr;
    // The type record is compared before the cast, so another kind of object in the slot gives
    // null and not a wrong pointer. Null also comes back when a link of the chain is missing, and
    // callers have to expect it.
    return object != nullptr && object->GetTypeInfo() == &s_TypeInfo ? static_cast<SFXObj_DynMusic*>(object) : nullptr;
}

void SFXObj_DynMusic::SendVoiceMix()
{
    ZylPathVoiceFactory& voices = ZylPathVoiceFactory::Instance();
    // Full scale is 32768: an output of 16384 with a track volume of 0.8 sends 0.5 * 0.8 = 0.4.
    const float volume =
        static_cast<float>(GetDMixOutput(0, Morvex::DMixIO::DMX_VOL)) / 32768.0f * SFXCTL_DynMusic::GetTrackVolume();
    const int lowPass = GetDMixOutput(1, Morvex::DMixIO::DMX_FREQ);
    // Each change is a command to the audio core for every voice: a value
    // goes out when it changes or a voice has come or gone since.
    const bool newVoices = voices.mNumVoices != mVoicesUpdated;
    if (newVoices || volume != mVolumeSent) voices.SetVolume(volume);
    if (newVoices || lowPass != mLowPassSent) voices.SetLowPass(lowPass);
    mVolumeSent = volume;
    mLowPassSent = lowPass;
    mVoicesUpdated = voices.mNumVoices;
}

const char* SFXObj_DynMusic::GetStateName(int state) const
{
    if (IsMultiPlayerEvent()) return state >= 0 && state < 6 ? kMultiNames[state] : "";
    return state >= 0 && state < 12 ? kSoloNames[state] : "Solo - IMPOSSIBLE STATE";
}

// The first lead by racer 1 posts 0x0101FF50 and keeps 0x01E3CAF5. When that lead ends in a store,
// CarStore posts the kept event and marks racer 1, so the next lead by racer 1 posts 0x01461C72.
// Racers 3 and up share one row of events, but each has a stored mark of its own.
void SFXObj_DynMusic::PlayCarLead(int pos)
{
    mPrevLeader = pos;
    const int row = ThemeRow(pos);
    mCarToRestoreLaterPathEvt = kLeadThemes[row][2];
    const bool again = pos >= 0 && pos < kMaxRacers && mCarStateStored[pos];
    PostEvent(kLeadThemes[row][again ? 1 : 0]);
}

// With no leader or winner known yet (the ring can be empty in play) the
// actions post nothing; the machine still moves to its target state.
void SFXObj_DynMusic::CarLead()
{
    const int leader = mpMusicCtl->GetFirstPlayerIndex();
    if (leader >= 0) PlayCarLead(leader);
}

void SFXObj_DynMusic::CarStore()
{
    // Works on the leader before the change, so the tables run it ahead of CarLead, which
    // overwrites both the kept event and mPrevLeader.
    if (mCarToRestoreLaterPathEvt != -1) PostEvent(mCarToRestoreLaterPathEvt);
    if (mPrevLeader >= 0 && mPrevLeader < kMaxRacers) mCarStateStored[mPrevLeader] = true;
}

void SFXObj_DynMusic::PlayWinner()
{
    const int winner = mpMusicCtl->GetWinner();
    // Going through PlayCarLead gives the winner the theme of a leader and records it as the last
    // leader.
    if (winner >= 0) PlayCarLead(winner);
}

void SFXObj_DynMusic::PlayWinnerEnd()
{
    const int winner = mpMusicCtl->GetWinner();
    if (winner >= 0) PostEvent(kWinnerEndings[ThemeRow(winner)]);
}

void SFXObj_DynMusic::UpdateState()
{
    // Without a track the signals are not cleared here either, as the reset stands at the end.
    if (!mbTrackLoaded || mpMusicCtl == nullptr) return;
    SFXCTL_DynMusic& ctl = *mpMusicCtl;
    const bool debug = AudioDebug::PrintInteractiveMusicState();
    if (debug) bReleasePrintf("Current State : %s\n", GetStateName(static_cast<int>(mState)));

    const bool multi = IsMultiPlayerEvent();
    const StateRow* table = multi ? kMultiTable : kSoloTable;
    const unsigned int states = multi ? 6u : 12u;
    if (mState < states) {
        const StateRow& row = table[mState];
        for (int i = 0; i < row.count; ++i) {
            const Transition& t = row.transitions[i];
            if (!Holds(t.cond, ctl)) continue;
            if (debug) {
                std::snprintf(mDebugBuffer, sizeof mDebugBuffer, "State has changed %s => %s",
                              GetStateName(static_cast<int>(mState)), GetStateName(static_cast<int>(t.target)));
                bReleasePrintf("%s\n", mDebugBuffer);
            }
            for (Action a : {t.first, t.second}) {
                switch (a) {
                case None: break;
                case RaceStartAct: PostEvent(kRaceStart); break;
                case QuitAct: PostEvent(kQuit); break;
                case PlayTransition: PostEvent(kTransition); break;
                case SoloRaceIntro: PostEvent(kSoloRaceIntro); break;
                case SoloStartRace: PostEvent(kSoloStartRace); break;
                case SoloQuit: PostEvent(kSoloQuit); break;
                case PlayPlayerIsFirst:
                    PostEvent(kPlayerIsFirst);
                    // The controller raises a band's signal only while the band differs from this
                    // value, so writing it confirms the move and stops the signal.
                    ctl.mCurrentSoloRanking = eSoloRanking_First;
                    break;
                case PlayPlayerIsSecond:
                    PostEvent(kPlayerIsSecond);
                    ctl.mCurrentSoloRanking = eSoloRanking_Second;
                    break;
                // Third posts no event but still records its band. Otherwise a move from second to
                // third and back would find Second still recorded, no signal would be raised, and
                // the machine would stay in its third-place state.
                case PlayPlayerIsThird: ctl.mCurrentSoloRanking = eSoloRanking_Third; break;
                case PlayPlayerIsBelowThird:
                    PostEvent(kPlayerIsBelowThird);
                    ctl.mCurrentSoloRanking = eSoloRanking_BelowThird;
                    break;
                case PlayEndSoloRace: PostEvent(kEndSoloRace); break;
                case PlayBoost: PostEvent(kBoost); break;
                case PlayBoostDuringPassing: PostEvent(kBoostDuringPassing); break;
                case PlayPassingDuringBoost: PostEvent(kPassingDuringBoost); break;
                case PlayPassing: PostEvent(kPassing); break;
                case CarLeadAct: CarLead(); break;
                case CarStoreAct: CarStore(); break;
                case PlayWinnerAct: PlayWinner(); break;
                case PlayWinnerEndAct: PlayWinnerEnd(); break;
                }
            }
            // The scan ends here, so a step takes one exit at most. In multiplayer state 2 with a
            // take-over likely, one step stores the leader's theme, posts kTransition and goes to
            // 3; the first later step without that signal, a win or a restart plays the leader and
            // returns to 2.
            mState = t.target;
            break;
        }
    }
    // Cleared whether or not an exit was taken, so a one-time signal that the current state does
    // not list is dropped and cannot set off a later state.
    ctl.ResetSignals();
}

}}  // namespace zyl::Audio
