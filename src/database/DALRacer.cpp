// The racer data interface.
#include "database/DALRacer.h"

#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/DALEvent.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

namespace {

// Answers queries about one racer by numeric id, reading the race status live and storing nothing
// itself. Each getter first checks that the slot holds a racer with a car, then picks the value by
// id. Several answers are built from others by asking the manager again, so a change to the unit
// or failure rule of one id reaches those that use it. Speeds kept in metres per second are
// converted through these factors, while speed-trap point totals are handled as kilometres per
// hour.
constexpr float kRacerMpsToMph = 2.23699f;
constexpr float kRacerMphToKph = 1.60931f;
constexpr float kRacerKphToMps = 0.27778f;
constexpr float kRacerMphToMps = 0.44703f;
constexpr int kRacerSlots = GRaceStatus::kMaxRacers;
constexpr int kRacerSplits = GRacerInfo::kNumSplits;

// The speed-units option: 1 kilometres per hour, anything else (or no
// answer) miles per hour.
int RacerUnits()
{
    int units = 0;
    gTheDALManager.GetInt(DALManager::kMetricUnits, units);
    return units;
}

// Metres per second in the player's display unit.
float DisplaySpeed(float mps)
{
    // Goes through miles per hour in both cases: 10 m/s becomes about 22.37 mph, and then about 36
    // km/h when that unit is chosen.
    const float mph = mps * kRacerMpsToMph;
    return RacerUnits() == 1 ? mph * kRacerMphToKph : mph;
}

bool IsSpeedTrapRace()
{
    const GRaceStatus* status = GRaceStatus::fObj;
    // Without a race status or race parameters the answer is simply no, so callers need no null
    // check of their own.
    return status != nullptr && status->mRaceParms != nullptr &&
           status->mRaceParms->GetRaceType() == GRace::kRaceType_SpeedTrap;
}

// Guards a trap number before it is used as an index; the default parameter of -1 fails here.
bool IsTrap(int trap) { return trap >= 0 && trap < GRaceStatus::kMaxSpeedTraps; }

// Writes the value and answers whether it differs from zero.
bool RacerNonZero(float& out, float value)
{
    // Written before the test, so a caller that gets false still finds 0 in out.
    out = value;
    return value != 0.0f;
}

float RacerFloatOr(int valueType, int slot, float fallback)
{
    float value = fallback;
    // On failure the fallback is returned again, whatever the failed call may have left in value.
    return gTheDALManager.GetFloat(valueType, value, slot) ? value : fallback;
}

}  // namespace

GRacerInfo* DALRacer::GetRacer(int slot)
{
    GRaceStatus* status = GRaceStatus::fObj;
    if (status == nullptr || slot < 0 || slot >= kRacerSlots) return nullptr;
    // Goes from the slot to its car and from the car to the record, so a slot without a car ends
    // as null and fails the validity check.
    ISimable* car = status->GetRacerInfo(slot)->GetSimable();
    return car != nullptr ? status->GetRacerInfo(car) : nullptr;
}

int DALRacer::GetRaceStatusRacerIndex(const GRacerInfo& racer)
{
    GRaceStatus* status = GRaceStatus::fObj;
    // Compares cars rather than record addresses, and stops at both the racer count and the slot
    // limit. GetRacer does not look at the racer count, so a racer it finds can still get -1 here.
    for (int slot = 0; status != nullptr && slot < status->mRacerCount && slot < kRacerSlots; ++slot)
        if (status->GetRacerInfo(slot)->GetSimable() == racer.GetSimable()) return slot;
    return -1;
}

bool DALRacer::IsInterfaceValid(int valueType, int param1, int param2, int param3)
{
    // Once this has passed, the getters dereference the race status and GetRacer(param1) without
    // testing them again.
    return DALInterface::IsInterfaceValid(valueType, param1, param2, param3) && GetRacer(param1) != nullptr;
}

bool DALRacer::GetFinalScore(float& out, GRacerInfo& racer, int slot)
{
    int type = 0;
    gTheDALManager.GetInt(DALEvent::kEventType, type);
    // The race type decides what a score is: a time, a distance, a speed, points, or the value of
    // a finishing place. Other types have no score and fail.
    switch (type) {
    case GRace::kRaceType_Circuit:
    case GRace::kRaceType_Drag:
    case GRace::kRaceType_TimeAttack: return gTheDALManager.GetFloat(kRaceTime, out, slot);
    case GRace::kRaceType_TimedCircuit: {
        int distance = 0;
        const bool answered = gTheDALManager.GetInt(kLapDistanceTraveled, distance, slot);
        out = static_cast<float>(distance);
        return answered;
    }
    case GRace::kRaceType_SpeedTrap: {
        const bool answered = gTheDALManager.GetFloat(kTotalSpeedtrapSpeed, out, slot);
        // The total arrives in the player's unit and is turned back into metres per second: 100
        // mph gives about 44.7, 100 km/h about 27.8.
        out *= RacerUnits() == 0 ? kRacerMphToMps : kRacerKphToMps;
        return answered;
    }
    case GRace::kRaceType_DriftChallenge: out = racer.GetPointTotal(); return true;
    case GRace::kRaceType_TeamRace: {
        GTeamRace* team = GRaceStatus::fObj->GetTeamRace();
        if (team == nullptr) return false;
        const int place = racer.GetRanking();
        // Places count from 1 and the score table from 0, so first place reads entry 0. A racer
        // without a place scores 0 instead of wrapping the unsigned index.
        out = place >= 1 ? team->mModeAttribs.PositionScores(static_cast<unsigned int>(place - 1)) : 0.0f;
        return true;
    }
    default: return false;
    }
}

bool DALRacer::GetTotalSpeedtrapSpeedBehind(float& out, int slot)
{
    // The total query fails for a racer with no points yet, and the fallback makes that count as
    // 0.
    const float own = RacerFloatOr(kTotalSpeedtrapSpeed, slot, 0.0f);
    float best = own;
    for (int other = 0; other < GRaceStatus::fObj->mRacerCount; ++other) {
        if (other == slot) continue;
        const float total = RacerFloatOr(kTotalSpeedtrapSpeed, other, 0.0f);
        if (total > best) best = total;
    }
    // Zero for the leader and negative for the rest: a total of 250 against a best of 300 gives
    // -50, in the player's unit.
    out = own - best;
    return true;
}

// The racers at slots 4 and 5 serve as each other's reference, and the one
// at 4 as everyone else's.
bool DALRacer::GetSplitAgainstReference(int valueType, float& out, GRacerInfo& racer, int split)
{
    GRacerInfo* first = GetRacer(4);
    GRacerInfo* reference = &racer == first ? GetRacer(5) : first;
    if (reference == nullptr) return false;
    float mine = 0.0f, theirs = 0.0f;
    if (valueType == 1018) {
        if (split < 0 || split >= kRacerSplits) return false;
        mine = racer.GetSplitTime(split);
        theirs = reference->GetSplitTime(split);
        // A split time of 0 or less counts as not set, so there is no gap until both racers have
        // one.
        if (mine <= 0.0f || theirs <= 0.0f) return false;
        out = theirs - mine;
    } else {
        mine = racer.GetLapDistDriven();
        theirs = reference->GetLapDistDriven();
        if (mine <= 0.0f || theirs <= 0.0f) return false;
        // The operands are the other way round from the split times, so that a positive result
        // means this racer is ahead in both: less time there, more distance here.
        out = mine - theirs;
    }
    return true;
}

bool DALRacer::GetCurrLapNum(int& out, int slot)
{
    int laps = 0;
    if (!gTheDALManager.GetInt(kLapsCompleted, laps, slot)) return false;
    out = laps;
    int count = 0;
    if (!gTheDALManager.GetInt(DALEvent::kNumLaps, count)) return false;
    int type = 0;
    gTheDALManager.GetInt(DALEvent::kEventType, type);
    // Turns completed laps into the lap being driven: 0 of 3 gives 1, and 3 of 3 stays 3. A
    // speed-trap race keeps the plain count of traps.
    if (type != GRace::kRaceType_SpeedTrap && laps < count) out = laps + 1;
    // Caps the answer at the race's lap count when more laps have been counted than it has.
    if (count < out) out = count;
    return true;
}

// A local player who crossed the finish backwards in a ranked point-to-point race.
bool DALRacer::GetWasPlayerShowboating(int& out, const GRacerInfo& racer)
{
    // Set first because each early return below is a valid "no" that still answers true.
    out = 0;
    int ranked = 0;
    gTheDALManager.GetInt(DALEvent::kRanked, ranked);
    const GRaceStatus* status = GRaceStatus::fObj;
    if (status == nullptr || ranked == 0 || status->mRaceParms == nullptr ||
        status->mRaceParms->GetRaceType() != GRace::kRaceType_P2P)
        return true;
    const int index = GetRaceStatusRacerIndex(racer);
    ISimable* car = index >= 0 ? GRaceStatus::fObj->GetRacerInfo(index)->GetSimable() : nullptr;
    if (car == nullptr || !car->IsPlayer()) return true;
    const IPlayer* player = car->GetPlayer();
    if (player == nullptr || !player->IsLocal()) return true;
    out = racer.mFinishedBackwards != 0.0f ? 1 : 0;
    return true;
}

bool DALRacer::GetFloat(int valueType, float& out, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    GRaceStatus& status = *GRaceStatus::fObj;
    GRacerInfo& racer = *GetRacer(p1);
    const int index = GetRaceStatusRacerIndex(racer);
    const bool speedTrap = IsSpeedTrapRace();
    switch (valueType) {
    case 1000: out = DisplaySpeed(racer.mTopSpeed); return true;
    case 1001: {
        // While the statistics are being arbitrated the stored average is used; otherwise it is
        // calculated at the moment of the call.
        const float average = DisplaySpeed(status.IsStatsArbitrating() ? racer.mAvgSpeed : racer.CalcAverageSpeed());
        const float top = DisplaySpeed(racer.mTopSpeed);
        // The average is held to the top speed, so the two figures can't contradict each other on
        // screen.
        out = average > top ? top : average;
        return true;
    }
    case kPercentCompleted:
        // A racer who completed the race reads exactly 100, whatever the progress figure says.
        out = racer.IsFinishReason(kFinishReason_Completed) ? 100.0f : racer.GetHudPctRaceComplete();
        return true;
    case 1003: {
        // The percentages run from 0 to 100: the share of the race between
        // the two racers is their difference over 100.
        GRacerInfo* other = GetRacer(p2);
        float length = 0.0f;
        if (other == nullptr || !gTheDALManager.GetFloat(DALEvent::kRaceLength, length)) return false;
        // Positive when this racer is ahead: with a length of 5000, 60 percent against 50 gives
        // 500.
        out = length * (racer.GetHudPctRaceComplete() - other->GetHudPctRaceComplete()) / 100.0f;
        return true;
    }
    case 1004: {
        GRacerInfo* other = GetRacer(p2);
        if (other == nullptr) return false;
        // Both racers must have done at least 1 percent before their times are compared; until
        // then out is 0 and the call fails.
        if (racer.mPctRaceComplete < 1.0f || other->mPctRaceComplete < 1.0f) {
            out = 0.0f;
            return false;
        }
        // Uses the last whole percent that both have reached: 42.7 and 57.1 compare the times at
        // entry 42.
        int i = static_cast<int>(racer.mPctRaceComplete < other->mPctRaceComplete ? racer.mPctRaceComplete
                                                                                  : other->mPctRaceComplete);
        // Keeps the index inside the table when both racers are at or near the end.
        if (i > GRacerInfo::kNumPercentTimes - 1) i = GRacerInfo::kNumPercentTimes - 1;
        // Negative when this racer got there in less time.
        out = racer.mPercentTimes[i] - other->mPercentTimes[i];
        return true;
    }
    case 1005: {
        GRacerInfo* other = GetRacer(p2);
        if (other == nullptr) return false;
        out = racer.GetPointTotal() - other->GetPointTotal();
        return true;
    }
    case 1006: {
        out = racer.GetPointTotal();
        int units = 0;
        // Speed-trap points are in km/h, so 100 becomes about 62.1 when the option is miles. If
        // the option gives no answer, the points stay as they are.
        if (speedTrap && gTheDALManager.GetInt(DALManager::kMetricUnits, units) && units == 0)
            out *= kRacerKphToMps * kRacerMpsToMph;
        return true;
    }
    case kRaceTime:
        // A time-limited race shows the time left, but during arbitration the racer's own timer is
        // used. Id 1008 gives that timer in both cases.
        if (!status.IsStatsArbitrating() && status.GetIsTimeLimited())
            out = status.GetRaceTimeRemaining();
        else
            out = racer.mRaceTimer.GetTime();
        return true;
    case 1008: out = racer.mRaceTimer.GetTime(); return true;
    case 1009: {
        const GEliminationRace* elimination = GRaceStatus::IsEliminationRace() ? status.mEliminationRace : nullptr;
        if (elimination == nullptr) return false;
        for (const GEliminationRace::EliminationPlayer& entry : elimination->mPlayers) {
            if (entry.RacerInfo != &racer) continue;
            // An entry of -1 means there is no round number to give.
            if (entry.NbRounds == -1) return false;
            out = static_cast<float>(entry.NbRounds);
            return true;
        }
        return false;
    }
    case 1010: out = racer.mDistanceDriven; return true;
    case 1011:
        out = 0.0f;
        for (int slot = 0; slot < status.mRacerCount && slot < kRacerSlots; ++slot)
            out += status.GetRacerInfo(slot)->mRaceTimer.GetTime();
        return true;
    case 1012:
        // Without an elimination race this id and the next succeed with 1 instead of failing.
        out = status.mEliminationRace != nullptr ? status.mEliminationRace->mRoundDuration : 1.0f;
        return true;
    case 1013:
        out = status.mEliminationRace != nullptr ? status.mEliminationRace->mTimer : 1.0f;
        return true;
    case 1014: out = status.GetRaceTimeElapsed(); return true;
    case 1015:
        out = 0.0f;
        if (!status.GetIsTimeLimited()) return false;
        out = status.GetRaceTimeRemaining();
        return true;
    case kCurrentLapTime: out = racer.mLapTimer.GetTime(); return true;
    case 1017:
        if (index == -1) return false;
        // The lap comes first and the racer index second; a lap time of 0 is answered as false.
        return RacerNonZero(out, status.GetLapTime(p2, index, false));
    case 1018:
    case 1019: return GetSplitAgainstReference(valueType, out, racer, p2);
    case 1020:
        if (p2 >= 0 && p2 < kRacerSplits) return RacerNonZero(out, racer.mSplitTimes[p2]);
        // One past the last split stands for the finish, so that index gives the whole race time
        // below. Other indexes fail.
        if (p2 != kRacerSplits) return false;
        out = racer.mRaceTimer.GetTime();
        return true;
    case 1021:
    case 1022:
        if (index == -1) return false;
        // During arbitration a racer who did not finish has no gap to report, in time or in
        // distance.
        if (status.IsStatsArbitrating() && racer.IsFinishReason(kFinishReason_DidNotFinish)) return false;
        out = valueType == 1021 ? status.GetFinishTimeBehind(index) : status.GetFinishDistanceBehind(index);
        return true;
    case kBestLapTime:
        if (index == -1) return false;
        out = status.GetBestLapTime(index);
        return true;
    case 1024: out = racer.mTopSpeed; return true;
    case 1025: {
        if (!speedTrap || index == -1 || !IsTrap(p2)) return false;
        const float speed = status.GetRaceSpeedTrapSpeed(index, p2);
        // A speed of 0 means no result at this trap, so the call fails rather than showing 0.
        if (speed == 0.0f) return false;
        out = DisplaySpeed(speed);
        return true;
    }
    case 1026: return GetFinalScore(out, racer, p1);
    case kTotalSpeedtrapSpeed:
    case 1028: {
        if (!speedTrap) return false;
        const float total = racer.GetPointTotal();
        if (total == 0.0f) return false;
        // The total is in km/h: 360 gives about 100 m/s for id 1028, and for the other id about
        // 223.7 mph or an unchanged 360.
        if (valueType == 1028)
            out = total * kRacerKphToMps;
        else
            out = RacerUnits() == 0 ? total * kRacerKphToMps * kRacerMpsToMph : total;
        return true;
    }
    case 1029: {
        if (!speedTrap || index == -1) return false;
        const float best = status.GetBestSpeedTrapSpeed(index);
        if (best == 0.0f) return false;
        out = DisplaySpeed(best);
        return true;
    }
    case 1030:
        if (!speedTrap || index == -1) return false;
        // The same best speed as id 1029, but left in the race status's own unit.
        return RacerNonZero(out, status.GetBestSpeedTrapSpeed(index));
    case 1031: {
        if (!speedTrap) return false;
        // Already in the player's unit, so the average below needs no conversion: 400 over 4 traps
        // gives 100.
        const float total = RacerFloatOr(kTotalSpeedtrapSpeed, p1, 0.0f);
        int traps = 0;
        // In a speed-trap race the lap count serves as the number of traps.
        gTheDALManager.GetInt(DALEvent::kNumLaps, traps);
        // A race without traps has no average: 0 rather than a division by zero.
        out = traps != 0 ? total / static_cast<float>(traps) : 0.0f;
        return true;
    }
    case 1032:
        if (!speedTrap) return false;
        return GetTotalSpeedtrapSpeedBehind(out, p1);
    case 1033: out = racer.mPoundsNOSUsed; return true;
    // For this id and the next, 0 means there is nothing to report, and the call answers false.
    case 1034: return RacerNonZero(out, racer.mSlowvaneTime);
    case 1035: return RacerNonZero(out, racer.mLongestAirTime);
    case 1036: out = racer.GetEngineHeat(); return true;
    default: return ReportInvalidValueType("DALRacer", "GetFloat", valueType);
    }
}

bool DALRacer::SetFloat(int valueType, float, int, int, int)
{
    return ReportInvalidValueType("DALRacer", "SetFloat", valueType);
}

bool DALRacer::GetInt(int valueType, int& out, int p1, int p2, int)
{
    // The speed-trap count is a race-wide value, asked for with any racer.
    if (valueType == 1050) {
        DALInterface::IsInterfaceValid(valueType, p1, -1, -1);
        // Answered ahead of the racer check, so it works even for a slot with no car; the result
        // of the check above does not stop it.
        gTheDALManager.GetInt(DALEvent::kNumLaps, out);
        return true;
    }
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    GRaceStatus& status = *GRaceStatus::fObj;
    GRacerInfo& racer = *GetRacer(p1);
    const int index = GetRaceStatusRacerIndex(racer);
    const bool speedTrap = IsSpeedTrapRace();
    switch (valueType) {
    case 1037: out = racer.IsFinishReason(kFinishReason_Totaled) ? 1 : 0; return true;
    case kPosition: out = racer.mRanking; return true;
    case kLapsCompleted:
        // The finish counts as one more trap: 4 crossed and the race completed gives 5.
        if (speedTrap)
            out = racer.mSpeedTrapsCrossed + (racer.IsFinishReason(kFinishReason_Completed) ? 1 : 0);
        else
            out = racer.mLapsCompleted;
        return true;
    case kCurrLapNum: return GetCurrLapNum(out, p1);
    // Asks for entry 0 whichever racer was named.
    case 1041: return gTheDALManager.GetInt(DALManager::kQuickRaceCarHandle, out, 0);
    case 1042: out = racer.IsFinishReason(kFinishReason_Busted) ? 1 : 0; return true;
    case kIsFinished: out = racer.IsFinishReason(kFinishReason_Completed) ? 1 : 0; return true;
    case kDidNotFinish: out = racer.IsFinishReason(kFinishReason_DidNotFinish) ? 1 : 0; return true;
    case 1045: out = racer.mNumTrafficCarsHit; return true;
    case 1046:
        if (index == -1) return false;
        // The second parameter is a trap number in a speed-trap race and a lap number in any
        // other, each with its own limit.
        if (speedTrap) {
            if (!IsTrap(p2)) return false;
            out = status.GetRaceSpeedTrapPosition(index, p2);
        } else {
            if (p2 < 0 || p2 >= GRaceStatus::kMaxLaps) return false;
            out = status.GetLapPosition(p2, index, true);
        }
        // Place 0 means none was recorded, so the call fails although out has been written.
        return out != 0;
    case 1047:
        // Follows the split-time id: one past the last split gives the current ranking.
        if (p2 >= 0 && p2 < kRacerSplits)
            out = racer.mSplitRankings[p2];
        else if (p2 == kRacerSplits)
            out = racer.mRanking;
        else
            return false;
        return out != 0;
    case 1048:
        out = status.mEliminationRace != nullptr ? status.mEliminationRace->mNumPlayersStillInRace : 0;
        return true;
    case 1049:
        if (!speedTrap || index == -1 || !IsTrap(p2)) return false;
        out = status.GetRaceSpeedTrapPosition(index, p2);
        return out > 0;
    case 1051: out = racer.mTeam; return true;
    case 1052: out = racer.mNumRaceBreakersActivated; return true;
    case 1053:
        // The validity check admits any slot with a car, but name hashes are given for the local
        // player slots alone.
        if (p1 < 0 || p1 >= GRaceStatus::kMaxLocalPlayers) return false;
        out = racer.mNameHash;
        return true;
    case 1054: return GetWasPlayerShowboating(out, racer);
    case 1055: out = index != -1 && racer.GaveHeadStart() ? 1 : 0; return true;
    case 1056: out = racer.mCameraDetached ? 0 : 1; return true;
    case 1057: out = static_cast<int>(racer.mDistanceDriven); return true;
    case kLapDistanceTraveled: out = static_cast<int>(racer.GetLapDistDriven()); return true;
    default: return ReportInvalidValueType("DALRacer", "GetInt", valueType);
    }
}

bool DALRacer::GetString(int valueType, char* buffer, int bufferSize, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, p1, -1, -1)) return false;
    // Checked before either copy, because both write into the caller's buffer.
    if (buffer == nullptr || bufferSize <= 0) return false;
    switch (valueType) {
    // The validity check above has already shown that this racer exists.
    case 1059: bSafeStrCpy(buffer, GetRacer(p1)->GetName(), bufferSize); return true;
    case 1060: return gTheDALManager.GetString(DALManager::kQuickRaceCarName, buffer, bufferSize);
    default: return ReportInvalidValueType("DALRacer", "GetString", valueType);
    }
}
