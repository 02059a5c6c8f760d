// One racer of the running race: who it is, where it stands, its timers,
// splits and statistics, and how its race ended. The race status owns up to
// eight of these, updates them every race step and ranks them with IsBehind.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GTimer.h"
#include "events/EventHandles.h"

class GCharacter;
class GPickUp;
class IVehicle;
class ISimable;
namespace zyl { namespace Audio { class AudioEvent; } }

// Bit sets: 0x1 the race is over for the racer, 0x2 crossed the finish line,
// 0x4 did not finish, 0x8 busted, 0x10 totalled, 0x20 challenge completed,
// 0x80 engine blown. A racer has a reason when all of its bits are set.
enum FinishReason {
    kFinishReason_Completed = 0x1,
    kFinishReason_CrossedFinish = 0x3,
    kFinishReason_DidNotFinish = 0x5,
    kFinishReason_Busted = 0xd,
    kFinishReason_Totaled = 0x15,
    kFinishReason_ChallengeCompleted = 0x21,
    kFinishReason_EngineBlown = 0x85,
};

// The word the developer telemetry shows for a finish reason ("Unknown" for
// 0 and any value not in use).
const char* FinishReasonWord(int reason);

class GRacerInfo {
public:
    static constexpr int kMAX_RACERS = 8;
    static constexpr int kNumSplits = 4;
    static constexpr int kNumSpeedTraps = 16;
    static constexpr int kNumPercentTimes = 100;
    static constexpr int kNameSize = 32;

    // Car-stable handles already given to AI racers (-1 a free slot).
    static inline int mCarsUsed[kMAX_RACERS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    static inline bool IsRubberbandingEnable = true;
    // Cars made by CreateVehicle so far, and the next fallback racer name;
    // both run on from race to race.
    static inline int mNumCarsCreated = 0;
    static inline int mNextFallbackName = 0;
    // The game shut down: a game started again counts its cars and names
    // from the first, as from power-on.
    static void ForgetRun()
    {
        for (int& handle : mCarsUsed) handle = -1;
        mNumCarsCreated = mNextFallbackName = 0;
    }
    // The racer-name keys "RACERNAME_000" .. "RACERNAME_161".
    static constexpr int kNumRacerNames = 162;
    static constexpr int kNumFallbackNames = 8;

    GRacerInfo() { ClearAll(); }
    // Releases the record's own sounds.
    ~GRacerInfo();

    void ClearAll();
    void ClearRaceStats();
    void SetSimable(ISimable* simable);
    // Bounded: a longer name is cut at 31 characters.
    void SetName(const char* name);
    void SetRanking(int ranking) { mRanking = ranking; }
    void SetIndex(int index) { mIndex = index; }
    int GetRanking() const { return mRanking; }
    int GetIndex() const { return mIndex; }
    ISimable* GetSimable() const { return mIsimable; }
    const char* GetName() const { return mName; }

    // An AI racer's car: its character's type, a car of the player's stable
    // under the event's class restriction, or a quick-race preset ride, made
    // and bound to this record. default_key is the pvehicle key used when
    // nothing else names one. Null without a character or a car.
    IVehicle* CreateVehicle(unsigned long default_key, int racerIndex, int random_seed);
    // The character's own name; false without one.
    bool ChooseRacerName();
    // "$Name" is used as it stands, any other name is a localisation key.
    bool ChooseRacerName(const char* name);
    // A localised racer name no other racer of the race has, or the next of
    // "racer1" .. "racer8".
    void ChooseRandomName();

    // Race progress.
    void StartRace();
    void StartLap(int lap);
    void StartCheckpoint(int index);
    void NotifySpeedTrapTriggered(unsigned int trap, float speed);
    // The first finish only: keeps the reason, stops the timers and re-ranks.
    void Finish(int reason);
    void SetFinishReason(int reason) { mFinishReason |= reason; }
    int GetFinishReason() const { return mFinishReason; }
    bool IsFinishReason(FinishReason mask) const { return (mFinishReason & mask) == static_cast<int>(mask); }
    bool IsFinishReason(int mask) const { return (mFinishReason & mask) == mask; }
    void FinishRace();
    void FinalizeRaceStats();
    void AddToPointTotal(float points);
    void AddTimePenalty(float seconds);
    void UpdateSplits();
    float GetSplitTime(int split) const;
    int GetSplitRanking(int split) const;

    // Statistics: each adds to its total and keeps the longest.
    void CompletedDrift(float metres);
    void CompletedDraft(float metres);
    void CompletedBoost(float metres);
    void CompletedDoubleBoost(float metres);
    void CompletedAir(float metres);
    void AppendDamageRatio(float ratio);

    // Start state, for restarts.
    void SaveStartPosition();
    void RestoreStartPosition();
    void QuickRestoreStartPosition();
    void RestoreStartSpeed();
    void ForceStartPosition(const UMath::Vector3& position, const UMath::Vector3& direction);

    // Vehicle control and queries; without a car they do nothing or answer 0.
    void ForceStop();
    void ForceCoast();
    void EndForceStop();
    void GetPosition(UMath::Vector3& out) const;
    bool GetIsHuman() const;
    float GetHealth() const;
    bool GaveHeadStart() const;
    float GetDamageRatio() const;
    float GetEngineHeat() const { return mEngineHeat / 20.0f; }
    float GetPointTotal() const;
    float CalcAverageSpeed() const;
    float GetLapDistDriven() const;
    float GetHudPctRaceComplete() const;
    bool IsEliminated() const;
    GPickUp* GetPickUp() const { return mPickUp; }
    void GatherPickup(GPickUp* pickUp);
    void LosePickup();
    static void SwitchRubberBandingMode() { IsRubberbandingEnable = !IsRubberbandingEnable; }

    // Per race step.
    void Update(float dt);
    float GetRubberBandBonusFactor(float unused) const;
    float GetDCBSkill() const;
    void UpdateAudio();
    // True when this racer ranks behind the other.
    bool IsBehind(const GRacerInfo& other) const;

    int mFinishReason;
    HSIMABLE mhSimable;
    ISimable* mIsimable;
    GCharacter* mGameCharacter;
    char mName[kNameSize];
    int mNameHash;
    int mIndex;
    int mRanking;
    int mAiRanking;
    float mPctRaceComplete;
    float mPrevPctRaceComplete;
    bool mUseLowResModel;
    bool mCameraDetached;
    float mRaceDistanceCompleted;
    float mRaceDistanceCompletedSpeed;
    float mPctLapComplete;
    int mLapsCompleted;
    int mBackwardLapsCompleted;
    int mCheckpointsHitThisLap;
    int mSpeedTrapsCrossed;
    float mSpeedTrapSpeed[kNumSpeedTraps];
    int mSpeedTrapPosition[kNumSpeedTraps];
    float mTotalDamageRatio;
    float mNewLapDistCompleted;
    float mOldLapDistCompleted;
    float mDistToNextCheckpoint;
    float mDistanceDriven;
    float mTopSpeed;
    float mFinishingSpeed;
    float mPoundsNOSUsed;
    float mEngineHeat;
    float mTimeCrossedLastCheck;
    float mTotalUpdateTime;
    int mNumPerfectShifts;
    int mNumTrafficCarsHit;
    float mSlowvaneTime;
    float mPointTotal;
    float mZeroToSixtyTime;
    float mQuarterMileTime;
    float mSplitTimes[kNumSplits];
    int mSplitRankings[kNumSplits];
    float mRankingTimes[kMAX_RACERS];
    float mDeltaXP;
    float mAvgSpeed;
    float mPercScoreAsRacer;
    float mPercScoreAsCop;
    GTimer mRaceTimer;
    GTimer mLapTimer;
    GTimer mCheckTimer;
    float mPursuitContribution;
    UMath::Vector3 mSavedPosition;
    float mSavedHeatLevel;
    UMath::Vector3 mSavedDirection;
    float mSavedSpeed;
    float mTimeFacingWrongWay;
    float mPercentTimes[kNumPercentTimes];
    int mTeam;
    int mNumBusts;
    int mNumTimesBusted;
    float mFinishedBackwards;
    int mNumRaceBreakersActivated;
    float mAIPickUpDelayTimer;
    bool mSiren;
    bool mAllowProximity;
    float mCurrentAirTime;
    float mLongestAirTime;
    float mProximity;
    GPickUp* mPickUp;
    unsigned int mPresetRideHash;
    zyl::Audio::AudioEvent* mpRocketWarningSnd = nullptr;  // owned: the car is targeted
    zyl::Audio::AudioEvent* mpRocketTargetSnd = nullptr;   // owned: the racer has a target
    Attrib::Gen::pickups mPickupsAttrib;                    // "rocket": its targeting range
    mutable float m_CarsDistances[kMAX_RACERS];  // refreshed by GetRubberBandBonusFactor
    float mfTotalDriftDistance, mfLongestDrift;
    float mfTotalDraftDistance, mfLongestDraft;
    float mfTotalBoostDistance, mfLongestBoost;
    float mfTotalDoubleBoostDistance, mfLongestDoubleBoost;
    float mfTotalAirDistance, mfLongestAir;
    int mGrandPrixRanking;
    bool mJustMadeALap;

private:
    void ReleaseSounds();
    void FinalizeAIStats();
    float ProjectedRaceTime() const;
};
