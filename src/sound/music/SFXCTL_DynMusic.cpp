/*
 * Watches the race on each update, raises the flags that the music object's state machine reads,
 * and picks the playlist track. UpdateParams feeds the leader ring first, because the multiplayer
 * pass asks the ring who leads, and then runs either the multiplayer or the solo pass. A raised
 * signal stays up until ResetSignals, which the music object calls at the end of each step of its
 * machine. In return that object writes mCurrentSoloRanking, which the solo pass reads. The track
 * choice is static, so it outlasts any one controller.
 */
#include "sound/music/SFXCTL_DynMusic.h"

#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/ZubSound.h"
#include "sound/music/MusicTracksManager.h"

namespace zyl { namespace Audio {

bool PlayDynamicMusic = true;
bool IsSinglePlayerMusicAllowed = true;

SndBase::TypeInfo SFXCTL_DynMusic::s_TypeInfo = {SndTypeId(eMM_MUSIC, 0, 1), "zyl::Audio::SFXCTL_DynMusic",
                                                 &SFXCTL::s_TypeInfo, SFXCTL_DynMusic::CreateObject};
int SFXCTL_DynMusic::mCurrentTrackId = -1;
// One -1 is written out for each of the kTracksMemory slots: a slot left out would start at 0,
// which reads as track 0 having just been played.
int SFXCTL_DynMusic::mLastTracksUsed[kTracksMemory] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int SFXCTL_DynMusic::mTrackIterator = 0;

namespace {
constexpr unsigned int kDragRaceCollection = 0xE156A99D;
constexpr float kMetresPerSecondToMph = 2.23699f;
constexpr int kInputOn = 0x7FFF;
// Events larger than this measure the lower bands from further down the field.
constexpr int kSmallEventRacers = 7;

int DalInt(int id, int param = -1)
{
    int value = 0;
    DALManager::Get().GetInt(id, value, param);
    return value;
}

int EventRacers() { return DalInt(DALManager::kEventNumRacers); }
// Has to agree with SFXObj_DynMusic::IsMultiPlayerEvent: this choice decides which signals are
// raised, that one which table consumes them.
bool IsMultiPlayer() { return !IsSinglePlayerMusicAllowed || DalInt(DALManager::kNumLocalRacers) >= 2; }

GRacerInfo* AtRanking(int r) { return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfoAtRanking(r) : nullptr; }

IVehicle* VehicleOf(ISimable* simable) { return simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr; }

// Whether the player holds ranking `r` and leads the racer at `next` by more than `gap`.
bool HoldsAhead(ISimable* player, int r, int next, float gap)
{
    // The race status is used unchecked, so callers test it for null first. A missing racer at
    // `next` gives false, and so does a lead of exactly `gap`.
    GRaceStatus* race = GRaceStatus::fObj;
    GRacerInfo* me = race->GetRacerInfo(player);
    GRacerInfo* behind = AtRanking(next);
    if (me == nullptr || behind == nullptr || me->GetRanking() != r) return false;
    return me->mRaceDistanceCompleted - behind->mRaceDistanceCompleted > gap;
}

bool RacerFinished(const GRacerInfo& racer) { return racer.IsFinishReason(kFinishReason_Completed); }
}  // namespace

// The flags have no initialisers in the class, so both resets have to run before anything reads
// them.
SFXCTL_DynMusic::SFXCTL_DynMusic()
{
    ResetSignals();
    Reset();
}

void SFXCTL_DynMusic::InitSFX()
{
    ResetSignals();
    Reset();
}

void SFXCTL_DynMusic::ResetSignals()
{
    mbRaceStartSig = mbRaceWonSig = mbNewCarLeadSig = mbTransitionSig = mbAllFinishedSig = mIsQuittingSig =
        mbAtLeastOneCarFarFromStart = false;
    mIsInFirstPosSig = mIsInSecondPosSig = mIsInThirdPosSig = mIsBelowThirdPosSig = mIsSoloRaceFinished =
        mIsBoostTriggeredSig = mIsFinishBoostSig = mIsRaceStartedSig = mIsStartPassingSig = mIsDonePassingSig = false;
}

void SFXCTL_DynMusic::Reset()
{
    mPrevWinner = mPrevLeader = -1;
    for (int& entry : mPlayerRankingBuffer) entry = -1;
    mPlayerRankingBufferIdx = 0;
    mSettingsAttrib = Attrib::Gen::interactive_music_settings(Attrib::StringToKey("probability_settings"), 0);
    mIsRacingState = mIsPassing = mIsBoosting = false;
    mPassingTime = 0.0f;
    // eSoloRanking_Num matches no band, so the first band the player is found in raises its
    // signal, whichever it is.
    mCurrentSoloRanking = eSoloRanking_Num;
    mIsNisFinished = mIsNisRunning = mIsStagingFinished = mIsStaging = false;
}

float SFXCTL_DynMusic::LeadGap() const { return mSettingsAttrib.IsValid() ? mSettingsAttrib.LeadGap() : 0.0f; }

void SFXCTL_DynMusic::UpdateMixerOutputs()
{
    SetInput(0, 0);
    // The one input that moves: fully on in the front end, 0 in any other game state.
    SetInput(1, TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND ? kInputOn : 0);
    SetInput(2, 0);
}

// Gives -1 until the racer ranked first has completed the race; leading it is not enough.
int SFXCTL_DynMusic::GetWinner() const
{
    GRacerInfo* first = AtRanking(1);
    if (first == nullptr || first->GetRanking() != 1 || !RacerFinished(*first)) return -1;
    return first->GetIndex();
}

// Takes the index that fills most of the ring as the leader, so a brief swap at the front is no
// new lead. With 50 entries for index 1 and 30 for index 0 the answer is 1; with 40 each it is
// also 1, as a tie goes to the higher index. An empty ring gives -1.
int SFXCTL_DynMusic::GetFirstPlayerIndex() const
{
    if (GRaceStatus::fObj == nullptr) return -1;
    if (GRaceStatus::fObj->GetNumRacers() == 1) return 0;
    int count[GRaceStatus::kMaxRacers];
    // Starting at -1 keeps unseen indices negative: one entry makes 0, 50 entries make 49.
    for (int& c : count) c = -1;
    for (int index : mPlayerRankingBuffer)
        if (index >= 0 && index < GRaceStatus::kMaxRacers) ++count[index];
    int candidate = -1;
    for (int i = 0; i < GRaceStatus::kMaxRacers; ++i) {
        if (count[i] < 0) continue;
        if (candidate < 0 || count[i] >= count[candidate]) candidate = i;
    }
    return candidate;
}

void SFXCTL_DynMusic::SetFirstPlayerIndex(int index)
{
    // Once the ring is full this replaces the oldest entry: after slot 79 the next write goes to
    // slot 0.
    mPlayerRankingBuffer[mPlayerRankingBufferIdx] = index;
    if (++mPlayerRankingBufferIdx >= kRankingBufferSize) mPlayerRankingBufferIdx = 0;
}

int SFXCTL_DynMusic::GetCarTypeByPlayerIndex(int index) const
{
    GRacerInfo* racer = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(index) : nullptr;
    IVehicle* vehicle = racer != nullptr ? VehicleOf(racer->GetSimable()) : nullptr;
    return vehicle != nullptr ? vehicle->GetModelType() : -1;
}

bool SFXCTL_DynMusic::GetMusicTakeOverProbability(int& racerIdx, float& prob)
{
    if (GRaceStatus::fObj == nullptr) return false;
    return GRaceStatus::fObj->GetTakeOverProbability(racerIdx, prob);
}

bool SFXCTL_DynMusic::IsGameModeWithMusic() const
{
    const eSndGameMode mode = g_pZubSound != nullptr ? g_pZubSound->GetSndGameMode() : SND_MODE_NONE;
    switch (mode) {
    case SND_DRIFTRACE:
    case SND_STREETRACE:
    case SND_CHALLENGERACE: return true;
    case SND_DRAGRACE: {
        const Attrib::Gen::interactive_music_settings drag(kDragRaceCollection, 0);
        return drag.IsValid() && drag.DragRaceMusic();
    }
    default: return false;
    }
}

void SFXCTL_DynMusic::UpdatePlayerAudioRanking()
{
    GRacerInfo* first = AtRanking(1);
    GRacerInfo* second = AtRanking(2);
    if (first == nullptr || second == nullptr) return;
    // While the front two are close nothing is added and the ring keeps its old leader. An empty
    // ring takes the first-ranked racer whatever the gap, as there is no leader to keep yet.
    if (GetFirstPlayerIndex() == -1 ||
        first->mRaceDistanceCompleted - second->mRaceDistanceCompleted > LeadGap())
        SetFirstPlayerIndex(first->GetIndex());
}

void SFXCTL_DynMusic::UpdateParams(float dt)
{
    UpdatePlayerAudioRanking();
    int racer = -1;
    float prob = 0.0f;
    GetMusicTakeOverProbability(racer, prob);
    if (IsMultiPlayer())
        SetupSignals();
    else
        SetupSoloSignals(dt);
}

bool SFXCTL_DynMusic::UpdateStaging(int racerIndex)
{
    const bool staging = DalInt(DALManager::kRacerStaging, racerIndex) != 0;
    // Staging is finished when it was on at the last read and is off now; if it is never seen on,
    // it never finishes. The flag then holds until Reset.
    if (mIsStaging && !staging) mIsStagingFinished = true;
    mIsStaging = staging;
    return staging;
}

void SFXCTL_DynMusic::UpdateRestart()
{
    bool restart = false;
    if (g_pZubSound != nullptr) {
        restart = g_pZubSound->mbMusicRestartRaceSignal;
        g_pZubSound->mbMusicRestartRaceSignal = false;
    }
    const bool racing = !restart;
    // Racing is false only for the update that takes a restart request. A normal update leaves
    // mIsRacingState true, a request turns it false and raises the quit signal, and the next
    // update turns it true again, so one request signals once.
    if (mIsRacingState && !racing) mIsQuittingSig = true;
    mIsRacingState = racing;
}

void SFXCTL_DynMusic::SetupSignals()
{
    const bool staging = UpdateStaging(0);
    if (PlayDynamicMusic && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING && (staging || mIsStagingFinished))
        mbRaceStartSig = true;
    if (!mIsStagingFinished) return;

    const int prevWinner = mPrevWinner;
    mPrevWinner = GetWinner();
    // Raised on the change from no winner to a winner, not for as long as one stands.
    if (prevWinner == -1 && mPrevWinner != prevWinner) mbRaceWonSig = true;

    int racer = -1;
    float prob = 0.0f;
    if (GetMusicTakeOverProbability(racer, prob)) {
        // mPrevLeader is left alone while a take-over is likely, so a lead that changed hands
        // meanwhile is signalled on the first update after it.
        mbTransitionSig = true;
    } else {
        const int prevLeader = mPrevLeader;
        mPrevLeader = GetFirstPlayerIndex();
        if (mPrevLeader != -1 && mPrevLeader != prevLeader) mbNewCarLeadSig = true;
    }

    if (GRaceStatus* race = GRaceStatus::fObj) {
        const float farDistance = mSettingsAttrib.IsValid() ? mSettingsAttrib.FarFromStartDistance() : 0.0f;
        // False from the start for an empty field, which would otherwise count as all finished.
        bool allFinished = race->GetNumRacers() > 0;
        for (int i = 0; i < race->GetNumRacers(); ++i) {
            GRacerInfo* info = race->GetRacerInfo(i);
            if (info == nullptr) continue;
            allFinished = allFinished && RacerFinished(*info);
            if (info->mRaceDistanceCompleted >= farDistance) mbAtLeastOneCarFarFromStart = true;
        }
        if (allFinished) mbAllFinishedSig = true;
    }
    UpdateRestart();
}

void SFXCTL_DynMusic::SetupSoloSignals(float dt)
{
    if (mPassingTime > 0.0f) mPassingTime -= dt;
    const bool nis = INIS::mInstance != nullptr;
    if (mIsNisRunning && !nis) mIsNisFinished = true;
    mIsNisRunning = nis;
    if (PlayDynamicMusic && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING && mIsNisFinished)
        mbRaceStartSig = true;

    GRaceStatus* race = GRaceStatus::fObj;
    if (race != nullptr && mbRaceStartSig) {
        for (int i = 0; i < race->GetNumRacers(); ++i) {
            GRacerInfo* info = race->GetRacerInfo(i);
            ISimable* player = info != nullptr ? info->GetSimable() : nullptr;
            if (player == nullptr || !player->IsPlayer()) continue;
            const bool staging = UpdateStaging(info->GetIndex());
            if (staging) mIsNisFinished = true;
            if (mIsNisFinished && mIsStagingFinished && RacerFinished(*info)) mIsSoloRaceFinished = true;
            if (staging || mIsNisFinished) mIsRaceStartedSig = true;
            if (!mIsStagingFinished || !mIsNisFinished) continue;

            // While the hold-off runs, `passing` reads false whatever the cars do. With a hold-off
            // of 5 seconds, a pass raises the start signal and sets 5.0; the next update finds
            // time left, so `passing` is false and the done signal follows. A new start waits
            // until the time is used up.
            const bool passing = mPassingTime <= 0.0f && IsPassing(player);
            if (passing && !mIsPassing) {
                mIsStartPassingSig = true;
                mPassingTime = mSettingsAttrib.IsValid() ? mSettingsAttrib.PassingHoldOff() : 0.0f;
            }
            if (mIsPassing && !passing) mIsDonePassingSig = true;
            mIsPassing = passing;

            // Positions are compared with the band the music last took, not with the last
            // update's. If the music is in a state that ignores them, such as a boost,
            // mCurrentSoloRanking stays as it was and the signal is raised again on the next
            // update, so the change is not lost.
            if (!passing) {
                if (mCurrentSoloRanking != eSoloRanking_First && IsPlayerInFirst(player))
                    mIsInFirstPosSig = true;
                else if (mCurrentSoloRanking != eSoloRanking_Second && IsPlayerInSecond(player))
                    mIsInSecondPosSig = true;
                else if (mCurrentSoloRanking != eSoloRanking_Third && IsPlayerInThird(player))
                    mIsInThirdPosSig = true;
                else if (mCurrentSoloRanking != eSoloRanking_BelowThird && IsPlayerBelowThird(player))
                    mIsBelowThirdPosSig = true;
            }

            if (IEngine* engine = UCOM::QueryInterface<IEngine>(player)) {
                // One engaged boost is not enough: at 1 this stays false, at 2 it turns true and
                // the trigger signal is raised once.
                const bool boosting = engine->IsPowerslideNOSEngaged() && engine->GetNumberOfPowerslideNOSEngaged() >= 2;
                if (boosting && !mIsBoosting) mIsBoostTriggeredSig = true;
                if (mIsBoosting && !boosting) mIsFinishBoostSig = true;
                mIsBoosting = boosting;
            }
        }
    }
    UpdateRestart();
}

bool SFXCTL_DynMusic::IsPlayerInFirst(ISimable* player) const
{
    GRaceStatus* race = GRaceStatus::fObj;
    // A player alone in the race is first without needing a gap.
    if (race == nullptr || race->GetNumRacers() < 2) return true;
    return HoldsAhead(player, 1, 2, LeadGap());
}

bool SFXCTL_DynMusic::IsPlayerInSecond(ISimable* player) const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() < 2) return false;
    return HoldsAhead(player, 2, 3, LeadGap());
}

// In larger events the third band is still ranking 3 measured against
// ranking 4; only the band below starts further down.
bool SFXCTL_DynMusic::IsPlayerInThird(ISimable* player) const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() < 3) return false;
    return HoldsAhead(player, 3, 4, LeadGap());
}

bool SFXCTL_DynMusic::IsPlayerBelowThird(ISimable* player) const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() < 4) return false;
    // In an event of 6 the band starts below ranking 3, in one of 8 below ranking 6, so a player
    // ranked 5 of 8 is not in it. The gap is measured to the racer at `b`, not to the one just
    // ahead.
    const int b = EventRacers() <= kSmallEventRacers ? 3 : 6;
    GRacerInfo* me = race->GetRacerInfo(player);
    GRacerInfo* ahead = AtRanking(b);
    if (me == nullptr || ahead == nullptr || me->GetRanking() <= b) return false;
    return ahead->mRaceDistanceCompleted - me->mRaceDistanceCompleted > LeadGap();
}

bool SFXCTL_DynMusic::IsPassing(ISimable* player) const
{
    GRaceStatus* race = GRaceStatus::fObj;
    IVehicle* mine = VehicleOf(player);
    GRacerInfo* me = race != nullptr ? race->GetRacerInfo(player) : nullptr;
    if (race == nullptr || race->GetNumRacers() < 2 || mine == nullptr || me == nullptr) return false;
    const float maxDistance = mSettingsAttrib.IsValid() ? mSettingsAttrib.PassingDistance() : 0.0f;
    const float minRate = mSettingsAttrib.IsValid() ? mSettingsAttrib.PassingMinClosingRate() : 0.0f;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        GRacerInfo* other = race->GetRacerInfo(i);
        IVehicle* theirs = other != nullptr ? VehicleOf(other->GetSimable()) : nullptr;
        if (theirs == nullptr || other == me) continue;
        if (mine->GetSpeed() < theirs->GetSpeed()) return false;
        const float d = other->mRaceDistanceCompleted - me->mRaceDistanceCompleted;
        // minRate is compared in miles per hour: 50 against 45 metres per second closes at about
        // 11.2, which meets a minimum of 10 but not one of 12.
        const float v = (mine->GetSpeed() - theirs->GetSpeed()) * kMetresPerSecondToMph;
        if (d > 0.0f && d < maxDistance && v >= minRate) return true;
    }
    return false;
}

// ---- Track choice ----------------------------------------------------------------------

int SFXCTL_DynMusic::GetTracksMemorySize()
{
    const int n = MusicTracksManager::Get().GetNumEnabledTracks();
    if (n >= kTracksMemory) return kTracksMemory;
    return n == 0 ? 0 : n - 1;
}

bool SFXCTL_DynMusic::HasBeenRecentlyPlayed(int track)
{
    const int n = GetTracksMemorySize();
    for (int i = 0; i < n; ++i)
        if (mLastTracksUsed[i] == track) return true;
    return false;
}

void SFXCTL_DynMusic::AddRecentlyPlayedTrack(int track)
{
    const int n = GetTracksMemorySize();
    if (n == 0) return;
    // The memory shrinks when tracks are switched off, so the slot is first brought back into
    // range. With 4 tracks on there are 3 slots, written 0, 1, 2, 0.
    if (mTrackIterator >= n) mTrackIterator = 0;
    mLastTracksUsed[mTrackIterator] = track;
    if (++mTrackIterator >= n) mTrackIterator = 0;
}

int SFXCTL_DynMusic::GetNextTrackId()
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    if (tracks.IsMusicDisabled()) return -1;
    int track = 0;
    do {
        track = bRandom(tracks.mNumTracks);
    } while (!tracks.mTracks[track].IsEnable || HasBeenRecentlyPlayed(track));
    AddRecentlyPlayedTrack(track);
    return track;
}

void SFXCTL_DynMusic::SwitchTrack()
{
    // With all tracks off GetNextTrackId gives -1, so the current track is kept instead.
    if (!MusicTracksManager::Get().IsMusicDisabled()) mCurrentTrackId = GetNextTrackId();
}

const char* SFXCTL_DynMusic::GetCurrentTrackSubDir()
{
    MusicTracksManager& tracks = MusicTracksManager::Get();
    if (mCurrentTrackId < 0) mCurrentTrackId = 0;
    // A track switched off since it was chosen is replaced here, so asking for the directory can
    // change the current track.
    if (!tracks.mTracks[mCurrentTrackId].IsEnable) SwitchTrack();
    const char* name = tracks.mTracks[mCurrentTrackId].Name;
    return name != nullptr ? name : "";
}

float SFXCTL_DynMusic::GetTrackVolume()
{
    // Reads without choosing: with no track chosen yet this is track 0's volume.
    const int id = mCurrentTrackId < 0 ? 0 : mCurrentTrackId;
    return MusicTracksManager::Get().mTracks[id].Volume;
}

void SFXCTL_DynMusic::ResetTrackChoice()
{
    mCurrentTrackId = -1;
    for (int& t : mLastTracksUsed) t = -1;
    mTrackIterator = 0;
}

}}  // namespace zyl::Audio
