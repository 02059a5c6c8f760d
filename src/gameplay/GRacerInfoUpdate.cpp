// A racer's per-step update (lap-wrap distance logic), the ranking order,
// the race's end for one racer and the catch-up factors.
#include <cmath>

#include "core/Korb.hpp"
#include "ai/AIVehicle.h"
#include "core/umath/UMath.h"
#include "devlink/ScreenPrintf.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/BehaviorMechanics.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// How far past a checkpoint's lap distance a car must read before it counts
// as having wrapped round to the far end of the lap.
constexpr float fDistanceCorrection = 2.0f;
// Where a racer's debug line goes on screen: one line a racer.
constexpr int kDebugLineX = 20;
constexpr int kDebugLineY = 120;
constexpr int kDebugLineStep = 20;

GRaceType CurrentRaceType()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    return race != nullptr && race->mRaceParms != nullptr ? race->mRaceParms->GetRaceType() : kRaceType_None;
}

}  // namespace

void GRacerInfo::Update(float dt)
{
    mAIPickUpDelayTimer -= dt;
    GRaceStatus* race = GRaceStatus::fObj;
    if (IsFinishReason(kFinishReason_Completed) || mIsimable == nullptr || race == nullptr) return;

    IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(mIsimable);
    IRigidBody* body = UCOM::QueryInterface<IRigidBody>(mIsimable);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(mIsimable);
    if (ai == nullptr || body == nullptr || vehicle == nullptr) {
        mTimeFacingWrongWay = 0.0f;
        return;
    }
    mTimeFacingWrongWay = ai->IsFacingWrongWay() ? mTimeFacingWrongWay + dt : 0.0f;

    // Before the first ranking there is no place to count time in.
    if (mRanking >= 1 && mRanking <= kMAX_RACERS) mRankingTimes[mRanking - 1] += dt;
    mTotalUpdateTime += dt;

    mRaceDistanceCompleted = 0.0f;
    if (!ai->GetVehicleRaceDistance(mNewLapDistCompleted, mJustMadeALap ? mLapsCompleted - 1 : mLapsCompleted))
        mNewLapDistCompleted = std::fabs(mNewLapDistCompleted);

    bool wrapped = false;
    if (!mJustMadeALap) {
        for (int cp = race->GetCheckpointCount() - 1; cp >= 1; --cp) {
            const float d = race->DATAtCheckpoint(cp, mLapsCompleted == 0);
            if (mNewLapDistCompleted > d + fDistanceCorrection && mCheckpointsHitThisLap < cp) {
                wrapped = true;
                break;
            }
        }
    } else if (mNewLapDistCompleted >= 0.0f && mNewLapDistCompleted <= 100.0f) {
        mJustMadeALap = false;
    }

    if (wrapped) {
        // A car that reads the lap's end just after the line, or on its first
        // reading (the record starts at 0), stands behind the line.
        if ((mNewLapDistCompleted > race->fSubsequentLapLength - 100.0f && mOldLapDistCompleted >= 0.0f &&
             mOldLapDistCompleted < 100.0f) ||
            vehicle->IsStaging() != 0) {
            mBackwardLapsCompleted = mBackwardLapsCompleted - 1 > -1 ? mBackwardLapsCompleted - 1 : -1;
        }
        // Behind the line the car is that far short of it (the distances
        // wrap at the later laps' length). A car whose speed has carried it
        // over the line since the last refresh of its distance reads past it,
        // so that the distance runs on when the refresh wraps it round.
        if (mBackwardLapsCompleted == -1) mNewLapDistCompleted -= race->fSubsequentLapLength;
    } else {
        mBackwardLapsCompleted = mLapsCompleted;
    }

    // The lap distances count from the line; the first lap counts from the
    // grid, which stands this far short of the line (its extra length).
    const float gridOffset = race->fFirstLapLength - race->fSubsequentLapLength;
    const int laps = mBackwardLapsCompleted - (mJustMadeALap ? 1 : 0);
    mRaceDistanceCompleted = (laps > 0 ? race->fFirstLapLength : gridOffset) +
                             (laps > 1 ? static_cast<float>(laps - 1) * race->fSubsequentLapLength : 0.0f) +
                             mNewLapDistCompleted;

    mPrevPctRaceComplete = mPctRaceComplete;
    mPctRaceComplete = race->fRaceLength > 0.0f ? 100.0f * mRaceDistanceCompleted / race->fRaceLength : 0.0f;
    const bool firstLap = mLapsCompleted <= 0;
    const float lapLength = firstLap ? race->fFirstLapLength : race->fSubsequentLapLength;
    const float lapDistance = mNewLapDistCompleted + (firstLap ? gridOffset : 0.0f);
    mPctLapComplete = lapLength > 0.0f ? 100.0f * lapDistance / lapLength : 0.0f;
    mOldLapDistCompleted = mNewLapDistCompleted;

    // The results and the pulse pick-ups read these while the racer's clock
    // runs: the fastest it went and how far along the race it has come (a
    // car still behind the start line has driven none of it).
    if (mRaceTimer.IsRunning()) {
        mTopSpeed = std::fmax(mTopSpeed, vehicle->GetAbsoluteSpeed());
        mDistanceDriven = std::fmax(mRaceDistanceCompleted, 0.0f);
    }

    if (const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(mIsimable)) {
        if (suspension->GetNumWheelsOnGround() == 0) {
            mCurrentAirTime += dt;
            if (mCurrentAirTime > mLongestAirTime) mLongestAirTime = mCurrentAirTime;
        } else {
            mCurrentAirTime = 0.0f;
        }
    }

    // Only whole percents 0..99 have an entry: behind the line or at the
    // finish there is none to write.
    const int p = static_cast<int>(mPctRaceComplete);
    if (p >= 0 && p < kNumPercentTimes && mPercentTimes[p] == 0.0f) mPercentTimes[p] = mRaceTimer.GetTime();

    UpdateAudio();
    if (bDebugDAT && mRaceTimer.IsRunning())
        ScreenPrintf(kDebugLineX, kDebugLineY + kDebugLineStep * mIndex, "#%d Pct=%f Meters=%f Lap=%d Checkpoint=%d NewLap=%d",
                     mRanking, static_cast<double>(mPctLapComplete), static_cast<double>(mRaceDistanceCompleted),
                     mLapsCompleted, mCheckpointsHitThisLap, mJustMadeALap ? 1 : 0);
}

bool GRacerInfo::IsBehind(const GRacerInfo& other) const
{
    const bool thisD = IsFinishReason(kFinishReason_DidNotFinish);
    const bool otherD = other.IsFinishReason(kFinishReason_DidNotFinish);
    if (thisD != otherD) return thisD;
    if (thisD) return mPctRaceComplete < other.mPctRaceComplete;
    const bool thisF = IsFinishReason(kFinishReason_Completed);
    const bool otherF = other.IsFinishReason(kFinishReason_Completed);
    if (!thisF && !otherF) return mPctRaceComplete < other.mPctRaceComplete;
    if (thisF != otherF) return otherF;
    int type = kRaceType_None;
    if (!gTheDALManager.GetInt(DALManager::kEventInterface, type)) type = CurrentRaceType();
    if (type == kRaceType_TimedCircuit) return GetLapDistDriven() < other.GetLapDistDriven();
    return mRaceTimer.GetTime() > other.mRaceTimer.GetTime();
}

void GRacerInfo::FinishRace()
{
    mRaceTimer.Stop();
    if (mIsimable != nullptr) {
        UMath::Vector3 v;
        mIsimable->GetLinearVelocity(v);
        mFinishingSpeed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(mIsimable);
        mFinishedBackwards = vehicle != nullptr && vehicle->GetSpeed() < 0.0f ? 1.0f : 0.0f;
        ISuspension* suspension = UCOM::QueryInterface<ISuspension>(mIsimable);
        if (GRaceStatus::IsDriftChallenge() && suspension != nullptr && suspension->IsPowersliding()) {
            suspension->StopPowerslide();
            if (vehicle != nullptr) vehicle->DoBehaviorSimulate(UCrc32(BEHAVIOR_MECHANIC_STYLE.GetHash32()), 0.1f);
        }
    }
    mFinishReason |= kFinishReason_CrossedFinish;
    ReleaseSounds();
}

float GRacerInfo::ProjectedRaceTime() const
{
    const float t = mRaceTimer.GetTime();
    return mPctRaceComplete > 0.1f ? t / (0.01f * mPctRaceComplete) : t;
}

void GRacerInfo::FinalizeRaceStats()
{
    if (IsFinishReason(kFinishReason_Completed)) return;
    const float t = mRaceTimer.GetTime();
    float projected = ProjectedRaceTime();
    const GRaceType type = CurrentRaceType();
    const bool drag = type == kRaceType_Drag;
    if (drag) {
        const IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(mIsimable);
        const float length = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->fRaceLength : 0.0f;
        const float v = ai != nullptr ? ai->GetTopSpeed() : 0.0f;
        const float f = 0.01f * mPctRaceComplete;
        if (ai != nullptr && v > 0.0f) {
            projected = f > 0.5f ? t + (1.0f - f) * length / v
                                 : t + (0.5f - f) * length / (0.5f * v) + 0.5f * length / v;
        }
        if (IsFinishReason(kFinishReason_Totaled) || IsFinishReason(kFinishReason_EngineBlown)) {
            projected = 0.0f;
            mFinishReason |= kFinishReason_DidNotFinish;
        }
    }
    if (mIsimable != nullptr && !mIsimable->IsPlayer()) FinalizeAIStats();
    if (type != kRaceType_SpeedTrap && type != kRaceType_DriftChallenge && GetIsHuman() && mPctRaceComplete < 100.0f)
        mFinishReason |= kFinishReason_DidNotFinish;
    if (IsFinishReason(kFinishReason_DidNotFinish)) return;
    if (type != kRaceType_TimedCircuit) mRaceTimer.SetTime(projected);
    FinishRace();
}

void GRacerInfo::FinalizeAIStats()
{
    GRaceStatus* race = GRaceStatus::fObj;
    const float t = mRaceTimer.GetTime();
    const float projected = ProjectedRaceTime();
    const float f = IsFinishReason(kFinishReason_DidNotFinish) ? mPctRaceComplete / 100.0f : 1.0f;
    const GRaceParameters* parms = race != nullptr ? race->mRaceParms : nullptr;
    if (parms != nullptr && parms->GetIsLoopingRace()) {
        const int laps = parms->GetNumLaps();
        int current = -1;
        float earlier = 0.0f;
        for (int lap = 0; lap < laps; ++lap) {
            const float time = race->GetLapTime(lap, mIndex, false);
            if (time == 0.0f) {
                current = lap;
                break;
            }
            earlier += time;
        }
        if (current < 0) {
            current = mLapsCompleted;
            earlier = 0.0f;
            for (int lap = 0; lap < current; ++lap) earlier += race->GetLapTime(lap, mIndex, false);
        }
        race->SetLapTime(current, mIndex, projected - earlier);
    }
    (void)t;
    for (int i = 0; i < kNumSplits; ++i) {
        const float threshold = 0.2f * static_cast<float>(i + 1);
        if (mSplitTimes[i] == 0.0f && f >= threshold) mSplitTimes[i] = projected * threshold;
        if (mSplitRankings[i] == 0) mSplitRankings[i] = mRanking;
    }
}

float GRacerInfo::GetRubberBandBonusFactor(float) const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (!IsRubberbandingEnable || GRaceStatus::IsDragRace() || race == nullptr || race->mRacerCount <= 1 || mRanking == 0)
        return 0.0f;
    bAssertMsg(race->mRacerCount <= kMAX_RACERS, "nbRacer (%d) is bigger than kMAX_RACERS (%d), increase kMAX_RACERS in GRacerInfo",
               race->mRacerCount, kMAX_RACERS);
    float maxDist = -1.0f, minDist = -1.0f;
    for (int i = 0; i < race->mRacerCount && i < kMAX_RACERS; ++i) {
        const GRacerInfo& r = race->mRacerInfo[i];
        if (r.mRanking >= 1 && r.mRanking <= kMAX_RACERS) m_CarsDistances[r.mRanking - 1] = r.mRaceDistanceCompleted;
        if (i == 0) {
            maxDist = minDist = r.mRaceDistanceCompleted;
        } else {
            maxDist = std::fmax(maxDist, r.mRaceDistanceCompleted);
            minDist = std::fmin(minDist, r.mRaceDistanceCompleted);
        }
    }
    if (maxDist == -1.0f || minDist == -1.0f || maxDist < 10.0f || minDist < 10.0f) return 0.0f;
    float ref = mRaceDistanceCompleted;
    float gap = 0.0f;
    if (mRanking > 1 && mRanking <= kMAX_RACERS) {
        const float ahead = m_CarsDistances[mRanking - 2];
        gap = ahead - m_CarsDistances[mRanking - 1];
        if (gap < 40.0f) ref = ahead;
    }
    if (gap >= 300.0f) return 1.0f;
    return maxDist > minDist ? (maxDist - ref) / (maxDist - minDist) : 0.0f;
}

float GRacerInfo::GetDCBSkill() const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (mIsimable == nullptr || UCOM::QueryInterface<IVehicleAI>(mIsimable) == nullptr || race == nullptr) return 0.0f;
    // A race without a human racer has nobody to keep up with.
    const int best = race->mCurrentBestHuman;
    if (best < 0 || best >= kMAX_RACERS) return 0.0f;
    GRaceStatus::DCBProfile profile;
    float percent = mPctRaceComplete;
    if (GRaceStatus::IsEliminationRace() && race->mRacerCount > 1) {
        const float round = race->mEliminationRace != nullptr ? race->mEliminationRace->mRoundDuration : 1.0f;
        percent = 100.0f * race->GetRaceTimeElapsed() / (round * static_cast<float>(race->mRacerCount - 1));
    }
    if (!race->GetDCBProfile(mIsimable, profile)) return 0.0f;
    return GRaceStatus::DCBSkill(profile, percent, race->mRacerInfo[best].mRaceDistanceCompleted, mRaceDistanceCompleted);
}
