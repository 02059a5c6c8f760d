// The current race's status.
// Interim: whether the race is a drag race, each racer's finish reason, how
// many racers still race, the race's parameters, play mode and loading flags.
#pragma once

#include <cmath>

#include "gameplay/GTimer.h"
#include "gameplay/RaceDatabase.h"

class GPickUp;
class ISimable;

// Bit sets: a racer has a reason when all of its bits are set.
enum FinishReason {
    kFinishReason_Completed = 0x1,
    kFinishReason_CrossedFinish = 0x3,
    kFinishReason_Totaled = 0x15,
    kFinishReason_EngineBlown = 0x85,
};

enum eAdaptiveGainReason {
    kAdaptiveGain_FromRestart = 1,
    kAdaptiveGain_FromVehicleDestroyed = 2,
    kAdaptiveGain_FromRacerFinished = 4,
};

enum ePlayMode { kPlayMode_Roaming = 0, kPlayMode_Racing = 1 };

class GRacerInfo {
public:
    bool IsFinishReason(FinishReason mask) const { return (mFinishReason & mask) == static_cast<int>(mask); }
    bool IsFinishReason(int mask) const { return (mFinishReason & mask) == mask; }
    // The first finish only: keeps the reason and stops the racer's timers.
    void Finish(int reason)
    {
        if (mFinished) return;
        mFinished = true;
        mFinishReason = reason;
    }

    ISimable* mIsimable = nullptr;
    int mIndex = 0;  // the racer's index in the race
    int mFinishReason = 0;
    bool mFinished = false;
    int mNumPerfectShifts = 0;
    int mNumRaceBreakersActivated = 0;
    const char* mName = nullptr;
    // Interim: the race position (1 the leader) and the catch-up bonus of the
    // racer, set by their owner or a test until the race ranking is built.
    int GetRanking() const { return mRanking; }
    float GetRubberBandBonusFactor(float) const { return mRubberBandBonus; }
    int mRanking = 0;
    float mRubberBandBonus = 0.0f;
    float mRaceDistanceCompleted = 0.0f;  // metres driven in the race
    // The pick-up the racer carries, null when none. Interim: set by the
    // pick-up's owner or a test until the pick-up rules are built.
    GPickUp* GetPickUp() const { return mPickUp; }
    GPickUp* mPickUp = nullptr;

    // Interim: the racer's style reports and time penalties add up here
    // until race results are built; the elimination is set by its owner or a test.
    bool IsEliminated() const { return mEliminated; }
    void AddTimePenalty(float seconds) { mTimePenalty += seconds; }
    void CompletedDrift(float metres) { mDriftDistance += metres; }
    void CompletedDraft(float metres) { mDraftDistance += metres; }
    void CompletedBoost(float metres) { mBoostDistance += metres; }
    void CompletedDoubleBoost(float metres) { mDoubleBoostDistance += metres; }
    void CompletedAir(float metres) { mAirDistance += metres; }
    float mTimeFacingWrongWay = 0.0f;  // seconds, positive while facing the wrong way
    bool mEliminated = false;
    float mTimePenalty = 0.0f;
    float mDriftDistance = 0.0f;
    float mDraftDistance = 0.0f;
    float mBoostDistance = 0.0f;
    float mDoubleBoostDistance = 0.0f;
    float mAirDistance = 0.0f;
    // Interim: the results the score table reads, set by their owner or a test.
    float mTopSpeed = 0.0f;
    float mDistanceDriven = 0.0f;
    GTimer mRaceTimer;
    float CalcAverageSpeed() const { return mRaceTimer.GetTime() > 0.0f ? mDistanceDriven / mRaceTimer.GetTime() : 0.0f; }
    float GetPointTotal() const { return mPointTotal; }
    float mPointTotal = 0.0f;
    float GetLapDistDriven() const { return mRaceDistanceCompleted; }
};

class GRaceStatus {
public:
    static constexpr int kMaxRacers = 8;
    static constexpr unsigned int kMaxShortcuts = 64;
    static inline GRaceStatus* fObj = nullptr;  // the race status, null outside a race

    // Whether the current race is a drag race (false without a race status).
    static bool IsDragRace() { return fObj != nullptr && fObj->mIsDragRace; }
    // Creates and destroys the race status singleton.
    static void Init();
    static void Shutdown();

    // Whether the race clock runs.
    bool IsRaceTimeElapsing() const { return mRaceTimeElapsing; }
    // Seconds of race time run. Interim: set by its owner or a test until the
    // race clock is built.
    float GetRaceTimeElapsed() const { return mRaceTimeElapsed; }
    // Whether the race has a time limit, bonus time included.
    bool GetIsTimeLimited() const
    {
        return mRaceParms != nullptr && mRaceParms->GetTimeLimit() + mBonusTime > 0.0f;
    }
    // Seconds left of the time limit, never below 0; 0 in a race without one.
    float GetRaceTimeRemaining() const
    {
        if (mRaceParms == nullptr) return 0.0f;
        const float limit = mRaceParms->GetTimeLimit() + mBonusTime;
        return limit <= 0.0f ? 0.0f : std::fmax(limit - GetRaceTimeElapsed(), 0.0f);
    }
    bool IsLoading() const { return mLoading; }
    bool IsAudioLoading() const { return mAudioLoading; }
    bool IsModelsLoading() const { return mModelsLoading; }
    // Interim: counts the requests until adaptive difficulty is built.
    void UpdateAdaptiveDifficulty(eAdaptiveGainReason reason, ISimable* simable)
    {
        (void)reason;
        (void)simable;
        ++mAdaptiveUpdates;
    }

    // The racer the music follows when it takes over, and how likely it is:
    // false while no take-over is likely (the outputs are left alone).
    bool GetTakeOverProbability(int& racerIdx, float& prob) const
    {
        if (mTakeOverProb == 0.0f) return false;
        racerIdx = mTakeOverRacerIdx;
        prob = mTakeOverProb;
        return true;
    }

    // Racers not yet finished (0 without a race status).
    // Interim: the first racer that completed the race in first place, or null.
    GRacerInfo* GetWinningPlayerInfo() { for (int i = 0; i < mRacerCount && i < kMaxRacers; ++i) if (mRacerInfo[i].IsFinishReason(kFinishReason_Completed) && mRacerInfo[i].mRanking == 1) return &mRacerInfo[i]; return nullptr; }
    static int GetNumStillRacing() { return fObj != nullptr ? fObj->mNumStillRacing : 0; }

    // The racer driving that car, null for a car that is not a racer.
    GRacerInfo* GetRacerInfo(ISimable* simable)
    {
        for (int i = 0; i < mRacerCount && i < kMaxRacers; ++i) {
            if (simable != nullptr && mRacerInfo[i].mIsimable == simable) return &mRacerInfo[i];
        }
        return nullptr;
    }

    // The racer of a race index, or null out of range.
    GRacerInfo* GetRacerInfo(int index)
    {
        return index >= 0 && index < mRacerCount && index < kMaxRacers ? &mRacerInfo[index] : nullptr;
    }
    // Whether the race is a drift challenge.
    bool IsDriftChallenge() const
    {
        return mRaceParms != nullptr && mRaceParms->GetRaceType() == kRaceType_DriftChallenge;
    }

    // The racer in the lead, or null. Interim: the leader index is set by its
    // owner or a test until race positions are built.
    GRacerInfo* GetRaceLeader()
    {
        return mLeader >= 0 && mLeader < mRacerCount && mLeader < kMaxRacers ? &mRacerInfo[mLeader] : nullptr;
    }

    bool mIsDragRace = false;
    int mLeader = -1;
    bool mActivelyRacing = false;
    float fSubsequentLapLength = 0.0f;  // metres of every lap after the first
    bool mScriptWaitingForLoad = false;  // the race script waits for a load
    int mRacerCount = 0;
    GRacerInfo mRacerInfo[kMaxRacers];
    int mNumStillRacing = 0;
    GRaceParameters* mRaceParms = nullptr;
    GRace::Context mRaceContext = GRace::kRaceContext_QuickRace;
    ePlayMode mPlayMode = kPlayMode_Roaming;
    bool mRaceTimeElapsing = false;
    float mRaceTimeElapsed = 0.0f;
    float mBonusTime = 0.0f;  // seconds added to the time limit
    bool mLoading = false;
    bool mAudioLoading = false;
    bool mModelsLoading = false;
    int mAdaptiveUpdates = 0;
    // Interim: set by the owner or a test until the take-over chance is worked out.
    int mTakeOverRacerIdx = 0;
    float mTakeOverProb = 0.0f;
};
