// A racer's record: clearing, identity, race progress, statistics, start
// state and the queries the HUD, scripts and results read.
#include "gameplay/GRacerInfo.h"

#include <cmath>
#include <cstring>

#include "attrib/AttribHash.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "platform/input/KeyboardManager.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRacer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PickupEvent.h"
#include "world/TrackInfo.h"
#include "world/TrackStreamer.h"

// The straight-into-race switch that keeps cars from taking damage.
bool SkipFENoDamage = false;

namespace {

// The event's lap count.
constexpr int kDALEventLaps = 3005;

template <class T>
T* Query(ISimable* simable)
{
    return UCOM::QueryInterface<T>(simable);
}

// Adapts the static switch to the callback that ClearAll registers on the R key: it flips the
// mode, then returns the new state rather than the old one.
bool ToggleRubberBanding()
{
    GRacerInfo::SwitchRubberBandingMode();
    return GRacerInfo::IsRubberbandingEnable;
}

}  // namespace

// Matches the whole value, not single bits. Reasons merged through SetFinishReason can therefore
// fall through: busted (0xd) combined with crossed finish (0x3) gives 0xf, which reads "Unknown".
const char* FinishReasonWord(int reason)
{
    switch (reason) {
    case kFinishReason_Completed: return "Completed";
    case kFinishReason_CrossedFinish: return "CrossedFinish";
    case kFinishReason_DidNotFinish: return "DidNotFinish";
    case kFinishReason_Busted: return "Busted";
    case kFinishReason_Totaled: return "Totaled";
    case kFinishReason_ChallengeCompleted: return "ChallengeCompleted";
    case kFinishReason_EngineBlown: return "EngineBlown";
    default: return "Unknown";
    }
}

// Puts the record back to "no racer". The constructor runs this too, so a field without an
// initialiser in the class gets its first value here or in ClearRaceStats; a new field belongs in
// one of the two. Total damage, team and the saved start state are reset here and not in
// ClearRaceStats, so they survive a clearing of the statistics alone.
void GRacerInfo::ClearAll()
{
    mhSimable = nullptr;
    mIsimable = nullptr;
    mGameCharacter = nullptr;
    mNameHash = 0;
    mIndex = -1;
    mUseLowResModel = false;
    mSavedHeatLevel = 0.0f;
    mSavedSpeed = 0.0f;
    mSavedPosition = UMath::Vector3{0.0f, 0.0f, 0.0f};
    mSavedDirection = UMath::Vector3{0.0f, 0.0f, 0.0f};
    mTeam = 0;
    mFinishedBackwards = 0.0f;
    mTotalDamageRatio = 0.0f;
    mAIPickUpDelayTimer = 0.0f;
    mTimeFacingWrongWay = 0.0f;
    ClearRaceStats();
    mProximity = 0.0f;
    mSiren = false;
    mAllowProximity = false;
    mName[0] = '\0';
    mPickUp = nullptr;
    mPresetRideHash = 0;
    // Works during construction as well, because both sound pointers start as null in the class
    // and there is then nothing to release.
    ReleaseSounds();
    // Bound when first needed: a cleared record holds no attribute data, so
    // the database can be unloaded between races.
    mPickupsAttrib = Attrib::Gen::pickups();
    // The array is static, so clearing any one record frees the car slots of all racers.
    for (int& used : mCarsUsed) used = -1;
    for (float& d : m_CarsDistances) d = 0.0f;
    mJustMadeALap = false;
    KeyboardManager::AddFunction(KeyboardManager::eKey_R, "Disable/Enable Rubber Banding", ToggleRubberBanding,
                                 KeyboardManager::eKeyboardMode_Normal);
}

// Resets what one run of a race accumulates. Several zeros double as "not yet recorded" marks:
// UpdateSplits fills a split only while its time is 0, and NotifySpeedTrapTriggered counts a trap
// only while its speed is 0.
void GRacerInfo::ClearRaceStats()
{
    mFinishReason = 0;
    mRanking = 0;
    mAiRanking = 0;
    mLapsCompleted = 0;
    mBackwardLapsCompleted = 0;
    mCheckpointsHitThisLap = 0;
    mSpeedTrapsCrossed = 0;
    mPctRaceComplete = mPrevPctRaceComplete = mPctLapComplete = 0.0f;
    mRaceDistanceCompleted = mRaceDistanceCompletedSpeed = 0.0f;
    mNewLapDistCompleted = mOldLapDistCompleted = mDistToNextCheckpoint = mDistanceDriven = 0.0f;
    mTopSpeed = mFinishingSpeed = mPoundsNOSUsed = mEngineHeat = 0.0f;
    mTimeCrossedLastCheck = mTotalUpdateTime = mSlowvaneTime = mPointTotal = 0.0f;
    mZeroToSixtyTime = mQuarterMileTime = 0.0f;
    mDeltaXP = mAvgSpeed = mPercScoreAsRacer = mPercScoreAsCop = mPursuitContribution = 0.0f;
    mCurrentAirTime = mLongestAirTime = 0.0f;
    mfTotalDriftDistance = mfLongestDrift = mfTotalDraftDistance = mfLongestDraft = 0.0f;
    mfTotalBoostDistance = mfLongestBoost = mfTotalDoubleBoostDistance = mfLongestDoubleBoost = 0.0f;
    mfTotalAirDistance = mfLongestAir = 0.0f;
    mFinishedBackwards = 0.0f;
    mNumPerfectShifts = mNumTrafficCarsHit = mNumBusts = mNumTimesBusted = mNumRaceBreakersActivated = 0;
    mGrandPrixRanking = 0;
    for (int i = 0; i < kNumSplits; ++i) {
        mSplitTimes[i] = 0.0f;
        mSplitRankings[i] = 0;
    }
    for (float& t : mRankingTimes) t = 0.0f;
    for (int i = 0; i < kNumSpeedTraps; ++i) {
        mSpeedTrapSpeed[i] = 0.0f;
        // Position -1 means the trap was not crossed; a crossing stores the racer's ranking of
        // that moment.
        mSpeedTrapPosition[i] = -1;
    }
    mCameraDetached = false;
    mJustMadeALap = false;
    for (GTimer* t : {&mRaceTimer, &mLapTimer, &mCheckTimer}) {
        t->Stop();
        t->Reset(0.0f);
    }
    for (float& t : mPercentTimes) t = 0.0f;
}

// Pointer and handle must change together: the queries here use the pointer, while LosePickup
// tests the pointer but sends the handle.
void GRacerInfo::SetSimable(ISimable* simable)
{
    mIsimable = simable;
    mhSimable = simable != nullptr ? simable->GetInstanceHandle() : nullptr;
}

void GRacerInfo::SetName(const char* name)
{
    bSNPrintf(mName, kNameSize, "%s", name != nullptr ? name : "");
}

// The race timer is set before StartLap because that call ends in StartCheckpoint, which copies
// the race time into mTimeCrossedLastCheck. Without race parameters the clock starts at 0.
void GRacerInfo::StartRace()
{
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    mRaceTimer.Reset(parms != nullptr ? parms->GetStartTime() : 0.0f);
    mRaceTimer.Start();
    StartLap(1);
}

// Takes a lap number counted from 1: starting lap 3 sets two laps completed. The checkpoint count
// is zeroed before StartCheckpoint(0), which then restarts the checkpoint timer without counting a
// hit, since 0 is not 0 + 1.
void GRacerInfo::StartLap(int lap)
{
    mLapsCompleted = lap - 1;
    mCheckpointsHitThisLap = 0;
    mLapTimer.Reset(0.0f);
    mLapTimer.Start();
    StartCheckpoint(0);
    int laps = 0;
    // Without a lap count from the event no sound is played; the lap itself has already started by
    // then.
    if (gTheDALManager.GetInt(kDALEventLaps, laps)) {
        const unsigned long sound = Attrib::StringToKey(mLapsCompleted == laps ? "race_last_lap" : "race_lap_complete");
        zyl::Audio::PickupEvent::PlaySingleShotPickup(sound, mIsimable);
    }
}

void GRacerInfo::StartCheckpoint(int index)
{
    // Checkpoints count only in order. With two hit, index 3 advances the count, while 2 again or
    // 5 leaves it alone. The timer and crossing time below are renewed in either case.
    if (index == mCheckpointsHitThisLap + 1) mCheckpointsHitThisLap = index;
    mCheckTimer.Reset(0.0f);
    mCheckTimer.Start();
    mTimeCrossedLastCheck = mRaceTimer.GetTime();
    mDistToNextCheckpoint = 0.0f;
}

// A trap is counted once, but crossing it again overwrites its speed and position with the latest
// values. The index is unsigned, so a negative number passed in wraps to a large one and is turned
// away by the range check.
void GRacerInfo::NotifySpeedTrapTriggered(unsigned int trap, float speed)
{
    if (trap >= kNumSpeedTraps) return;
    if (mSpeedTrapSpeed[trap] == 0.0f) ++mSpeedTrapsCrossed;
    mSpeedTrapSpeed[trap] = speed;
    mSpeedTrapPosition[trap] = mRanking;
}

void GRacerInfo::Finish(int reason)
{
    // Every FinishReason value contains bit 0x1, so this test holds after any of them and later
    // calls change nothing. A reason passed without that bit would leave the record open to
    // another finish.
    if (IsFinishReason(kFinishReason_Completed)) return;
    mFinishReason = reason;
    mRaceTimer.Stop();
    mLapTimer.Stop();
    mCheckTimer.Stop();
    // Comes last, so the rankings are worked out with the reason stored and the timers stopped.
    if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->CalculateRankings();
}

void GRacerInfo::AddToPointTotal(float points)
{
    // Negative points are allowed, but the total stops at zero: 50 with -80 added becomes 0, not
    // -30.
    mPointTotal = std::fmax(mPointTotal + points, 0.0f);
}

void GRacerInfo::AddTimePenalty(float seconds)
{
    mLapTimer.AddTime(-seconds);
    mRaceTimer.AddTime(-seconds);
}

// Splits lie at 20, 40, 60 and 80 percent. The search runs from the highest down and records at
// most one split per call. At 45 percent, splits 3 and 2 are not reached, and split 1 (threshold
// 40) is stored if its time is still 0.
void GRacerInfo::UpdateSplits()
{
    for (int split = kNumSplits - 1; split >= 0; --split) {
        const float threshold = 20.0f * static_cast<float>(split + 1);
        if (mPctRaceComplete >= threshold && mSplitTimes[split] == 0.0f) {
            mSplitTimes[split] = mRaceTimer.GetTime();
            mSplitRankings[split] = mRanking;
            return;
        }
    }
}

// Splits are numbered from 0, and a time of 0 means the split has not been recorded.
float GRacerInfo::GetSplitTime(int split) const
{
    bAssertMsg(split >= 0 && split < kNumSplits, "split >= 0 && split < 4");
    return mSplitTimes[split];
}

int GRacerInfo::GetSplitRanking(int split) const
{
    bAssertMsg(split >= 0 && split < kNumSplits, "split >= 0 && split < 4");
    return mSplitRankings[split];
}

namespace {
// Shared by the five Completed functions. Stretches of 120 and then 80 metres give a total of 200
// and a longest of 120.
void Keep(float metres, float& total, float& longest)
{
    total += metres;
    if (metres > longest) longest = metres;
}
}  // namespace

void GRacerInfo::CompletedDrift(float m) { Keep(m, mfTotalDriftDistance, mfLongestDrift); }
void GRacerInfo::CompletedDraft(float m) { Keep(m, mfTotalDraftDistance, mfLongestDraft); }
void GRacerInfo::CompletedBoost(float m) { Keep(m, mfTotalBoostDistance, mfLongestBoost); }
void GRacerInfo::CompletedDoubleBoost(float m) { Keep(m, mfTotalDoubleBoostDistance, mfLongestDoubleBoost); }
void GRacerInfo::CompletedAir(float m) { Keep(m, mfTotalAirDistance, mfLongestAir); }

// Expects an amount above zero; zero itself also trips the assertion. The sum keeps growing until
// ClearAll.
void GRacerInfo::AppendDamageRatio(float ratio)
{
    bAssertMsg(ratio > 0.0f, "ratio > 0");
    mTotalDamageRatio += ratio;
}

void GRacerInfo::SaveStartPosition()
{
    // Zeroed first so that the early returns below leave a defined state and not the values of an
    // earlier save.
    mSavedHeatLevel = 0.0f;
    mSavedSpeed = 0.0f;
    mSavedPosition = UMath::Vector3{0.0f, 0.0f, 0.0f};
    mSavedDirection = UMath::Vector3{0.0f, 0.0f, 0.0f};
    if (mIsimable == nullptr) return;
    // Read before the rigid body is checked, so a racer without a body still keeps its heat.
    if (const IPerpetrator* perpetrator = Query<IPerpetrator>(mIsimable)) mSavedHeatLevel = perpetrator->GetHeat();
    IRigidBody* body = mIsimable->GetRigidBody();
    if (body == nullptr) return;
    mSavedPosition = body->GetPosition();
    mSavedSpeed = body->GetSpeed();
    body->GetForwardVector(mSavedDirection);
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    // The event's initial speed is a lower bound: 20 saved against an initial 30 becomes 30, while
    // 40 stays 40.
    if (parms != nullptr && mSavedSpeed < parms->GetInitialPlayerSpeed()) mSavedSpeed = parms->GetInitialPlayerSpeed();
}

// The full restore: position, direction, speed and heat go through the racer interface with the
// flag that resets damage. QuickRestoreStartPosition places the car only.
void GRacerInfo::RestoreStartPosition()
{
    IRacer* racer = Query<IRacer>(mIsimable);
    if (racer == nullptr) return;
    racer->PrepareForRace(RacePreparationInfo{mSavedPosition, mSavedSpeed, mSavedDirection, mSavedHeatLevel,
                                              RacePreparationInfo::kFlag_ResetDamage});
}

// Passes on neither speed nor heat; the saved speed has its own call, RestoreStartSpeed.
void GRacerInfo::QuickRestoreStartPosition()
{
    if (IVehicle* vehicle = Query<IVehicle>(mIsimable)) {
        // The ground comes from the track's stream file, found through the
        // streaming tables of its region bundle: a start place without
        // ground under it is damage in one of the two.
        if (!vehicle->SetVehicleOnGround(mSavedPosition, mSavedDirection)) {
            const TrackInfo* track = TrackInfo::LoadedTrackInfo;
            bDataError(TheTrackStreamer.StreamFilenames[TRACK_STREAMING_FILE_REGION], nullptr,
                       "no ground under a racer's start place (%.1f, %.1f, %.1f) in it or in the streaming tables "
                       "of TRACKS\\%s.BUN",
                       static_cast<double>(mSavedPosition.x), static_cast<double>(mSavedPosition.y),
                       static_cast<double>(mSavedPosition.z), track != nullptr ? track->GetRegionName().text : "?");
        }
    }
}

void GRacerInfo::RestoreStartSpeed()
{
    if (IVehicle* vehicle = Query<IVehicle>(mIsimable)) vehicle->SetSpeed(mSavedSpeed);
}

// Replaces the place and direction only, keeping the saved speed and heat. A later
// SaveStartPosition overwrites both.
void GRacerInfo::ForceStartPosition(const UMath::Vector3& position, const UMath::Vector3& direction)
{
    mSavedPosition = position;
    mSavedDirection = direction;
}

void GRacerInfo::ForceStop()
{
    if (IVehicle* vehicle = Query<IVehicle>(mIsimable)) vehicle->ForceStopOn(1);
}

void GRacerInfo::ForceCoast()
{
    if (IVehicle* vehicle = Query<IVehicle>(mIsimable)) vehicle->ForceStopOn(4);
}

void GRacerInfo::EndForceStop()
{
    // Passes back the value the vehicle itself reports, so the caller need not know whether
    // ForceStop or ForceCoast was used.
    if (IVehicle* vehicle = Query<IVehicle>(mIsimable)) vehicle->ForceStopOff(vehicle->GetForceStop());
}

// Without a car the answer is the origin, which a caller cannot tell from a real position there;
// check GetSimable when that matters.
void GRacerInfo::GetPosition(UMath::Vector3& out) const
{
    out = mIsimable != nullptr ? mIsimable->GetPosition() : UMath::Vector3{0.0f, 0.0f, 0.0f};
}

bool GRacerInfo::GetIsHuman() const
{
    return mIsimable != nullptr && mIsimable->IsPlayer();
}

// A result of 0 can also mean that there is no vehicle.
float GRacerInfo::GetHealth() const
{
    IVehicle* vehicle = Query<IVehicle>(mIsimable);
    return vehicle != nullptr ? vehicle->GetArcadeStatus().GetVehicleDamage()->GetHitpoints() : 0.0f;
}

bool GRacerInfo::GaveHeadStart() const
{
    const IRacer* racer = Query<IRacer>(mIsimable);
    return racer != nullptr && racer->GaveHeadStart();
}

// The switch only hides the figure: AppendDamageRatio goes on adding, and the sum shows again once
// the switch is off.
float GRacerInfo::GetDamageRatio() const
{
    return SkipFENoDamage ? 0.0f : mTotalDamageRatio;
}

// In a drift challenge mPointTotal is ignored and the score comes from the zone found under this
// racer's index, or is 0 without one.
float GRacerInfo::GetPointTotal() const
{
    if (!GRaceStatus::IsDriftChallenge()) return mPointTotal;
    // The mask is 0x5, which busted (0xd), totalled (0x15) and engine blown (0x85) contain too, so
    // each of these also scores 0.
    if (IsFinishReason(kFinishReason_DidNotFinish)) return 0.0f;
    const RUrTheZone* zone = RUrTheZone::Get(mIndex);
    return zone != nullptr ? static_cast<float>(zone->GetDriftPoints()) : 0.0f;
}

// Returns 0 until the race timer has moved past zero, which avoids a division by zero.
float GRacerInfo::CalcAverageSpeed() const
{
    const float t = mRaceTimer.GetTime();
    return t > 0.0f ? mDistanceDriven / t : 0.0f;
}

// Based on the percentage of the race, not of the lap: a race length of 5000 at 40 percent gives
// 2000. Without a race status the result is 0.
float GRacerInfo::GetLapDistDriven() const
{
    const float length = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->fRaceLength : 0.0f;
    return length * mPctRaceComplete / 100.0f;
}

// Squeezes progress into the part of the bar after the start point. The start percent is used as a
// fraction from 0 to 1: with 0.25 and 40 percent done, 25 + 0.75 * 40 shows 55. Full progress
// still shows 100.
float GRacerInfo::GetHudPctRaceComplete() const
{
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    float s = parms != nullptr ? parms->GetStartPercent() : 0.0f;
    s = std::fmin(std::fmax(s, 0.0f), 1.0f);
    return 100.0f * s + (1.0f - s) * mPctRaceComplete;
}

bool GRacerInfo::IsEliminated() const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || !GRaceStatus::IsEliminationRace() || race->mEliminationRace == nullptr) return false;
    return race->mEliminationRace->HasPlayerBeenEliminated(const_cast<GRacerInfo*>(this));
}

// One pick-up is held at a time. The previous one is marked for deletion, not deleted here, and
// null empties the slot. Types other than the two below are taken without a sound.
void GRacerInfo::GatherPickup(GPickUp* pickUp)
{
    if (mPickUp != nullptr) mPickUp->mIsMarkedAsDelete = true;
    if (pickUp != nullptr && pickUp->mType == ePickUpType_HeatOpponents)
        zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringToKey("heat_opponent_gather"), mIsimable);
    else if (pickUp != nullptr && pickUp->mType == ePickUpType_LoseHeat)
        zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringToKey("lose_heat_gather"), mIsimable);
    mPickUp = pickUp;
}

void GRacerInfo::LosePickup()
{
    if (mIsimable != nullptr) {
        // The type is read before the pointer is cleared below. With no pick-up held, the message
        // goes out with the repair type.
        const ePickUpType type = mPickUp != nullptr ? mPickUp->mType : ePickUpType_Repair;
        MNotifyPickUpUsed(mhSimable, type).Enqueue(EventSys::Hash32("Gameplay"), 0);
    }
    // Only lets go of the pointer; unlike GatherPickup, this does not mark the pick-up for
    // deletion.
    mPickUp = nullptr;
}
