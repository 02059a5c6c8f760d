// The race status's per-step update, its play modes, the race clock with its
// time limit and expiry, and the delayed hiding of the HUD's flashers.
#include <cmath>

#include "core/Korb.hpp"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ISimable.h"
#include "world/TrackStreamer.h"
#include "world/WRoadNetwork.h"

namespace {
const EventSys::Hash32 kGameplayPort("Gameplay");
}

void GRaceStatus::Update(float dt)
{
    // Without a race there is no race to step: only the parts below run.
    if (mPlayMode == kPlayMode_Racing && mRacerCount > 0 && mRaceParms != nullptr) UpdateRacing(dt);

    // The rest runs in both play modes.
    const bool cinematic = INIS::mInstance != nullptr;
    if (cinematic && mRaceMasterTimer.IsRunning()) {
        bPause_Timer = true;
        mRaceMasterTimer.Stop();
    } else if (!cinematic && bPause_Timer) {
        bPause_Timer = false;
        mRaceMasterTimer.Start();
    }
    if (mScriptWaitingForLoad && !IsLoading() && !TheTrackStreamer.IsLoadingInProgress()) {
        MLoadingComplete().Enqueue(kGameplayPort, 0);
        mScriptWaitingForLoad = false;
    }
    UpdateTakeOverProbability();
    if (IsEliminationRace() && mEliminationRace != nullptr) mEliminationRace->Update(dt);
    CalculateCurrentBestHuman();
}

void GRaceStatus::UpdateRacing(float dt)
{
    int aiRacers = 0;
    for (int i = 0; i < mRacerCount; ++i)
        if (mRacerInfo[i].mIsimable != nullptr && !mRacerInfo[i].GetIsHuman()) ++aiRacers;
    // Each human counts as much as all AI racers together.
    const float humanWeight = static_cast<float>(aiRacers > 1 ? aiRacers : 1);
    float weights = 0.0f, sum = 0.0f;
    for (int i = 0; i < mRacerCount; ++i) {
        GRacerInfo& racer = mRacerInfo[i];
        racer.Update(dt);
        if (racer.mIsimable == nullptr) continue;
        const float w = racer.GetIsHuman() ? humanWeight : 1.0f;
        weights += w;
        sum += w * racer.mPctRaceComplete;
    }
    fAveragePercentComplete = sum / (weights > 1.0f ? weights : 1.0f);

    CalculateRankings();
    DetectPassing();
    for (int i = 0; i < mRacerCount; ++i) mRacerInfo[i].UpdateSplits();

    const float elapsed = GetRaceTimeElapsed();
    MNotifyRaceTime(elapsed, GetIsTimeLimited(), GetRaceTimeRemaining()).Enqueue(kGameplayPort, 0);
    const int seconds = static_cast<int>(elapsed);
    if (seconds > mLastSecondTickSent) {
        mLastSecondTickSent = seconds;
        MNotifyRaceTimeSecTick(elapsed).Enqueue(kGameplayPort, 0);
    }
    UpdateTimeExpiry();
}

void GRaceStatus::UpdateTimeExpiry()
{
    if (!GetIsTimeLimited() || mTimeExpiredMsgSent || GetRaceTimeRemaining() > 0.0f) return;
    if (IsLuaTimedCircuit()) {
        if (!bRaceNeverFinish) {
            MNotifyRaceTimeExpired().Enqueue(kGameplayPort, 0);
            mTimeExpiredMsgSent = true;
        }
        return;
    }
    if (GetNumStillRacing() == 0 || bRaceNeverFinish) return;
    MNotifyRaceTimeExpired().Enqueue(kGameplayPort, 0);
    mTimeExpiredMsgSent = true;
    for (int i = 0; i < mRacerCount; ++i) {
        GRacerInfo& racer = mRacerInfo[i];
        if (!racer.GetIsHuman() || racer.IsFinishReason(kFinishReason_Completed)) continue;
        racer.ForceStop();
        racer.Finish(kFinishReason_DidNotFinish);
    }
}

void GRaceStatus::SetRacing(bool copsActLikeFreeRoam)
{
    mFreeRoamTimer.Reset(0.0f);
    mFreeRoamTimer.Stop();
    mPlayMode = kPlayMode_Racing;
    mCopsActLikeFreeRoam = copsActLikeFreeRoam;
    ClearTimes();
    mRestartAllowed = true;
    MNotifyRaceStarted().Enqueue(kGameplayPort, 0);
    bAssertMsg(mRaceParms == nullptr || mRaceParms->GetNumLaps() <= kMaxLaps, "this->mRaceParms->GetNumLaps() <= kMaxLaps");
}

void GRaceStatus::SetRoaming()
{
    mPlayMode = kPlayMode_Roaming;
    mCopsActLikeFreeRoam = false;
    mRaceContext = GRace::kRaceContext_Career;
    mRaceParms = nullptr;
    mIsLoading = false;
    mRaceDistanceMap.clear();
    WRoadNetwork::ResetShortcuts();
    ResetRuntimeShortcutData();
    mFreeRoamTimer.Reset(0.0f);
    mFreeRoamTimer.Start();
    MNotifyRoamStarted().Enqueue(kGameplayPort, 0);
}

void GRaceStatus::ResetMasterTimer()
{
    mRaceMasterTimer.Stop();
    mRaceMasterTimer.Reset(mRaceParms != nullptr ? mRaceParms->GetStartTime() : 0.0f);
}

void GRaceStatus::StartMasterTimer()
{
    mRaceMasterTimer.Reset(mRaceParms != nullptr ? mRaceParms->GetStartTime() : 0.0f);
    mRaceMasterTimer.Start();
}

bool GRaceStatus::GetIsTimeLimited() const
{
    return mRaceParms != nullptr && mRaceParms->GetTimeLimit() + mBonusTime > 0.0f;
}

float GRaceStatus::GetRaceTimeRemaining() const
{
    if (mRaceParms == nullptr) return 0.0f;
    const float limit = mRaceParms->GetTimeLimit() + mBonusTime;
    return limit <= 0.0f ? 0.0f : std::fmax(limit - GetRaceTimeElapsed(), 0.0f);
}

void GRaceStatus::DelayHideFlasher(int player, float delay)
{
    bAssertMsg(player >= 0, "player >= 0");
    bAssertMsg(player <= 3, "player <= 3");
    mDelayHideFlasher[player] = delay;
    mShouldHideFlasher[player] = true;
    mNumFlashers[player] += 1;
}

void GRaceStatus::UpdateHideFlasher(float dt)
{
    for (int player = 0; player < kMaxLocalPlayers; ++player) {
        if (!mShouldHideFlasher[player]) continue;
        mDelayHideFlasher[player] -= dt;
        if (mDelayHideFlasher[player] >= 0.0f) continue;
        for (int i = 0; i < mNumFlashers[player]; ++i)
            new (EventSys::Event::Allocate(sizeof(EHideLoopingFlasherGeneric), 0)) EHideLoopingFlasherGeneric(player, 1, 3);
        mShouldHideFlasher[player] = false;
        mNumFlashers[player] = 0;
    }
}
