// A finished career race's rewards: cash, the event's best rank or medal, the
// side objectives and their stars, the city's visit, grand-prix points and at
// a grand prix's end the next cup and its reward package; then every human
// racer's statistics and personal bests, and the global track records.
#include <cstring>

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/RUrTheZone.h"
#include "host/os/OSTime.h"
#include "menus/ingame/FePostRaceResults.h"

namespace {

// Pays out a career race and records its statistics, entered through AwardRaceRewards. One of
// three award paths runs, chosen by race type and grand prix, and changes the first player's
// career settings; a team race takes none of them. The record functions then run for the human
// racers, whichever path was taken. Stars are paid as the gain over the best rank stored so far,
// so that rank must be read before it is overwritten. Cash and counters are added on every call,
// so a race should come through here once.
constexpr int kIdCup = 6000, kIdCity = 6001, kIdEvent = 6002, kIdGrandPrixScore = 6003;
constexpr int kIdRaceType = 3010;
constexpr int kIdSpeedUnits = 5045;
constexpr int kIdFinalScore = 1026, kIdTotalSpeedTrapSpeed = 1027, kIdDidNotFinish = 1044;
constexpr int kIdCarHandle = 7000;
constexpr float kMilesToKilometres = 1.60931f;
constexpr float kMedalCashStep = 0.25f;
constexpr float kPositionCashStep = 0.1f;
constexpr int kNoMedal = 4;
constexpr int kMaxRacers = 8;

// A lookup that writes nothing yields 0. Where a param is passed it is the player's index; -1 is
// the default for values without one.
int RewardInt(int id, int param = -1)
{
    int value = 0;
    gTheDALManager.GetInt(id, value, param);
    return value;
}

float RewardFloat(int id, int param = -1)
{
    float value = 0.0f;
    gTheDALManager.GetFloat(id, value, param);
    return value;
}

// These types are paid by medal in AwardChallenge instead of by finishing place in AwardRace.
bool IsChallenge(int raceType)
{
    return raceType == GRace::kRaceType_Drag || raceType == GRace::kRaceType_SpeedTrap ||
           raceType == GRace::kRaceType_DriftChallenge || raceType == GRace::kRaceType_TimeAttack;
}

// 1 to 3 for a medal against the targets, else kNoMedal.
int MedalAgainst(float value, const float targets[3], bool lowerIsBetter)
{
    // Targets run from gold to bronze, so the first one met is the best medal, and an exact match
    // counts. With targets 300, 250 and 200 where higher is better, 260 misses the first and meets
    // the second, giving medal 2.
    for (int m = 0; m < 3; ++m)
        if (lowerIsBetter ? value <= targets[m] : value >= targets[m]) return m + 1;
    return kNoMedal;
}

int ChallengeMedal(const GRaceParameters& race, GRacerInfo& racer, int raceType)
{
    // A local copy, so that the unit conversion below leaves the race's own targets alone.
    float targets[3] = {race.GetTargetGold(), race.GetTargetSilver(), race.GetTargetBronze()};
    // Read for player 0, the same player whose speed and score are judged below.
    const bool finished = RewardInt(kIdDidNotFinish, 0) == 0;
    switch (raceType) {
    case GRace::kRaceType_SpeedTrap:
        // The targets are in miles per hour, the speeds in the player's units.
        if (RewardInt(kIdSpeedUnits) == 1)
            for (float& t : targets) t *= kMilesToKilometres;
        return finished ? MedalAgainst(RewardFloat(kIdTotalSpeedTrapSpeed, 0), targets, false) : kNoMedal;
    case GRace::kRaceType_TimeAttack: return MedalAgainst(racer.mRaceTimer.GetTime(), targets, true);
    // A drag race has no target to beat: ranks 1 to 3 are the medals themselves.
    case GRace::kRaceType_Drag: return racer.mRanking >= 1 && racer.mRanking <= 3 ? racer.mRanking : kNoMedal;
    case GRace::kRaceType_DriftChallenge:
        return finished ? MedalAgainst(RewardFloat(kIdFinalScore, 0), targets, false) : kNoMedal;
    default: return kNoMedal;
    }
}

// The stars an event's best rank or medal already earned.
int PreviousStars(const EventCareerInformation& event)
{
    // Rank 1 stands for 3 stars, 2 for 2 and 3 for 1; rank 4 and beyond earned none.
    return event.bestObtainedRank < 4 ? 4 - event.bestObtainedRank : 0;
}

// The first place gets the full value and each place below loses one step. For a value of 1000,
// medals pay 1000, 750, 500 and, with no medal (4), 250; by position, third place gets 800 and
// eighth 300.
int CashShare(const GRaceParameters& race, float step, int place)
{
    return FloatToInt32Sat(race.GetCashValue() * (1.0f - step * static_cast<float>(place - 1)));
}

void AwardChallenge(CareerSettings& career, EventCareerInformation& event, CityCareerInformation& city,
                    const GRaceParameters& race, GRacerInfo& racer, int raceType)
{
    const int medal = ChallengeMedal(race, racer, raceType);
    // Cash is paid even without a medal, and again on every repeat of the event.
    career.IncrementCash(CashShare(race, kMedalCashStep, medal));
    city.visitedOnce = true;
    // Taken before the next line can lower bestObtainedRank; read afterwards, the gain in stars
    // would always come out as zero.
    const int previous = PreviousStars(event);
    if (medal < event.bestObtainedRank) event.bestObtainedRank = static_cast<signed char>(medal);
    if (medal >= kNoMedal) return;
    career.mStats.IncStat(eCAREER_STATS_EVT_WON, 1);
    // Only the improvement is paid: gold after an earlier bronze gives 4 - 1 - 1 = 2 stars, and
    // repeating gold gives none.
    if (4 - medal > previous) career.AwardStars(static_cast<unsigned char>(4 - medal - previous), career.mUnlockedCup, false);
}

void AwardGrandPrix(CareerSettings& career, const GRaceParameters& race, unsigned int cup)
{
    GRaceStatus& status = *GRaceStatus::fObj;
    // Only a slot holding a ranked racer scores: the table covers ranks 1 to 8.
    for (int i = 0; i < kMaxRacers && i < status.mRacerCount; ++i) {
        const GRacerInfo* racer = status.GetRacerInfo(i);
        if (racer == nullptr || racer->mRanking < 1 || racer->mRanking > 8) continue;
        // Ranks start at 1 and the table at 0. The points are kept per racer slot and add up from
        // race to race.
        gTheDALManager.IncrementInt(kIdGrandPrixScore, static_cast<int>(gGPScores[racer->mRanking - 1]), i);
    }
    const char* next = race.GetGrandPrixNextEvent();
    // While a next event is named the grand prix is still running, so only the points are booked.
    if (next != nullptr && next[0] != '\0') return;
    status.ComputeGrandPrixRankings();
    // Valid only after ComputeGrandPrixRankings. The pointer is not tested because
    // AwardRaceRewards has already turned back without racer 0.
    const int rank = status.GetRacerInfo(0)->mGrandPrixRanking;
    CupCareerInformation* cupInfo = career.GetCupInformation(cup);
    // A reset leaves a grand prix at rank 0, which stands for no rank yet.
    if (cupInfo != nullptr && rank >= 1 &&
        (cupInfo->grandPrix.bestObtainedRank == 0 || rank < cupInfo->grandPrix.bestObtainedRank))
        cupInfo->grandPrix.bestObtainedRank = static_cast<signed char>(rank);
    // From fourth place down the best rank is kept, but no further cup or reward package follows.
    if (rank >= 4) return;
    // No stars are added here; the call passes the following cup, so finishing cup 0 hands over 1.
    career.AwardStars(0, static_cast<unsigned char>(cup + 1), false);
    career.AwardGrandPrixRewardPackage(cup, rank, false);
}

void AwardRace(CareerSettings& career, EventCareerInformation& event, CityCareerInformation& city,
               const GRaceParameters& race, GRacerInfo& racer, int raceType)
{
    GRaceStatus& status = *GRaceStatus::fObj;
    city.visitedOnce = true;
    int place = racer.mRanking;
    // In an elimination race the place is worked out from the rounds: with 8 racers and an
    // NbRounds of 6 it is 2. Without elimination data the normal ranking stands.
    if (raceType == GRace::kRaceType_EliminationRace)
        if (const GEliminationRace* elimination = status.GetEliminationRace())
            place = status.mRacerCount - elimination->mPlayers[0].NbRounds;
    const bool podium = place >= 1 && place <= 3;
    if (podium) career.mStats.IncStat(eCAREER_STATS_EVT_WON, 1);
    int stars = 0;
    // Must come before the rank is updated. Second place after an earlier third gives (4 - 2) - 1
    // = 1 star.
    if (podium && place < event.bestObtainedRank) stars = (4 - place) - PreviousStars(event);
    // The best rank also improves off the podium, for example from 7 to 5, without any stars.
    if (place < event.bestObtainedRank) event.bestObtainedRank = static_cast<signed char>(place);
    const RUrTheZone* zone = RUrTheZone::Get(0);
    // The flag makes this star a one-time reward for the event; without a zone object there are no
    // style points to judge.
    if (!event.obtainedStylePointSideObjective && zone != nullptr && zone->GetStylePoints() >= race.GetTargetStylePoints()) {
        event.obtainedStylePointSideObjective = true;
        ++stars;
    }
    // A best lap time means something only once a lap has been completed, hence the lap test ahead
    // of the comparison.
    if (!event.obtainedBestLapTimeObjective && racer.mLapsCompleted > 0 &&
        status.GetBestLapTime(0) <= race.GetTargetBestLapTime()) {
        event.obtainedBestLapTimeObjective = true;
        ++stars;
    }
    // Place and side objectives are paid in one award: a first win with both objectives met gives
    // 3 + 1 + 1 = 5 stars.
    if (stars != 0) career.AwardStars(static_cast<unsigned char>(stars), career.mUnlockedCup, false);
    // Paid for any place, podium or not, and on repeats too.
    career.IncrementCash(CashShare(race, kPositionCashStep, place));
}

// A racer's value of a track-best kind; the personal bests are kinds 2 to 14.
float RecordValue(GRacerInfo& racer, int racerIndex, int trackKind)
{
    switch (trackKind) {
    case eCAREER_TRACK_BEST_FASTEST_TIME: return racer.mRaceTimer.GetTime();
    case eCAREER_TRACK_BEST_FASTEST_LAP: return GRaceStatus::fObj->GetBestLapTime(racerIndex);
    case eCAREER_TRACK_BEST_AVG_SPEED: return racer.CalcAverageSpeed();
    case eCAREER_TRACK_BEST_TOP_SPEED: return racer.mTopSpeed;
    case eCAREER_TRACK_BEST_TOTAL_DRIFT: return racer.mfTotalDriftDistance;
    case eCAREER_TRACK_BEST_LONGEST_DRIFT: return racer.mfLongestDrift;
    case eCAREER_TRACK_BEST_TOTAL_DRAFT: return racer.mfTotalDraftDistance;
    case eCAREER_TRACK_BEST_LONGEST_DRAFT: return racer.mfLongestDraft;
    case eCAREER_TRACK_BEST_TOTAL_BOOST_DISTANCE: return racer.mfTotalBoostDistance;
    case eCAREER_TRACK_BEST_LONGEST_BOOST: return racer.mfLongestBoost;
    case eCAREER_TRACK_BEST_TOTAL_DOUBLE_BOOST_DISTANCE: return racer.mfTotalDoubleBoostDistance;
    case eCAREER_TRACK_BEST_LONGEST_DOUBLE_BOOST: return racer.mfLongestDoubleBoost;
    case eCAREER_TRACK_BEST_TOTAL_AIR_DISTANCE: return racer.mfTotalAirDistance;
    case eCAREER_TRACK_BEST_LONGEST_AIR: return racer.mfLongestAir;
    case eCAREER_TRACK_BEST_STYLE_POINTS: {
        const RUrTheZone* zone = RUrTheZone::Get(racerIndex);
        // Without a zone object the racer counts as having scored 0 points.
        return zone != nullptr ? static_cast<float>(zone->GetStylePoints()) : 0.0f;
    }
    default: return 0.0f;
    }
}

// A personal-best kind is the track-best kind two places on.
constexpr int kPersonalToTrackKind = static_cast<int>(eCAREER_TRACK_BEST_AVG_SPEED) - static_cast<int>(eCAREER_PERSONAL_BEST_AVG_SPEED);

// The debug name of the car player i drives, empty when it has none.
void CarName(int player, char (&out)[32])
{
    // Emptied first, so that a missing profile, stable, car or name leaves an empty string.
    // FEManager::mInstance is used untested because AwardRaceRewards checks it.
    out[0] = '\0';
    GlobalProfile* global = FEManager::mInstance->GetGlobalProfile();
    FEPlayerCarDB* stable = global != nullptr ? global->GetCarStable() : nullptr;
    const FECarRecord* car =
        stable != nullptr ? stable->GetCarRecordByHandle(static_cast<unsigned int>(RewardInt(kIdCarHandle, player))) : nullptr;
    const char* name = car != nullptr ? car->GetDebugName() : nullptr;
    if (name != nullptr) bSafeStrCpy(out, name, sizeof(out));
    // Ends the text whatever the copy did with a name of 32 characters or more.
    out[sizeof(out) - 1] = '\0';
}

void RecordPersonalBests(int humans, const char* today, unsigned int track)
{
    for (int i = 0; i < humans; ++i) {
        UserProfile* profile = FEManager::mInstance->GetUserProfile(i);
        GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(i);
        // A player without a profile or racer is passed over, and the others are still recorded.
        if (profile == nullptr || racer == nullptr) continue;
        CareerStats& stats = profile->mCareerSettings.mStats;
        stats.IncStat(eCAREER_STATS_EVT_PLAYED, 1);
        // One record serves every kind of this racer; date, car and track stay and only the value
        // changes in the loop.
        PersonalBestPerformance record = {};
        bSafeStrCpy(record.performance.date, today, sizeof(record.performance.date));
        CarName(i, record.performance.carName);
        record.trackID = track;
        for (int kind = 0; kind < eCAREER_PERSONAL_BEST_MAX; ++kind) {
            // The shift skips the two time kinds, so personal kind 0 reads track kind 2.
            record.performance.recordValue = RecordValue(*racer, i, kind + kPersonalToTrackKind);
            // Every value is handed over without being compared with the old best here.
            stats.SetBestPerformance(static_cast<eCAREER_PERSONAL_BEST>(kind), record);
        }
    }
}

void RecordTrackBests(int humans, const char* today, unsigned int track)
{
    GlobalProfile* global = FEManager::mInstance->GetGlobalProfile();
    // Only a city's tracks keep records (a test road has none).
    int city = 0, index = 0;
    // Only the result of the track search matters; the city and index it fills in are not used
    // further.
    if (global == nullptr || humans <= 0 || !FindCityTrack(track, city, index)) return;
    for (int kind = 0; kind < eCAREER_TRACK_BEST_OWN_IT; ++kind) {
        const bool lowerIsBetter = kind == eCAREER_TRACK_BEST_FASTEST_TIME || kind == eCAREER_TRACK_BEST_FASTEST_LAP;
        // -1 means no candidate yet, so the first racer present is taken whatever its value.
        // Starting from bestValue alone would fail for times, where nothing beats 0.
        int best = -1;
        float bestValue = 0.0f;
        for (int i = 0; i < humans; ++i) {
            GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(i);
            if (racer == nullptr) continue;
            const float value = RecordValue(*racer, i, kind);
            // Strictly better only: on equal values the lower racer keeps it.
            if (best < 0 || (lowerIsBetter ? value < bestValue : value > bestValue)) {
                // For a lap, 60.8 replaces 61.2; for top speed, 225 replaces 210 and a later 225
                // changes nothing.
                best = i;
                bestValue = value;
            }
        }
        if (best < 0) continue;
        TrackBestPerformance record = {};
        // The loop accepted this index only after finding its racer, so the pointer needs no
        // second test.
        bSafeStrCpy(record.profileName, GRaceStatus::fObj->GetRacerInfo(best)->mName, sizeof(record.profileName));
        CarName(best, record.performance.carName);
        bSafeStrCpy(record.performance.date, today, sizeof(record.performance.date));
        record.performance.recordValue = bestValue;
        // This is the best among the local players of this race; it is passed on without a look at
        // the standing record.
        global->mTrackStats.SetTrackBestPerformance(static_cast<eCAREER_TRACK_BEST>(kind), track, record);
    }
}

}  // namespace

void FEPostRaceStateManager::AwardRaceRewards()
{
    GRaceStatus* status = GRaceStatus::fObj;
    // Outside the career context neither rewards nor the records below are touched.
    if (status == nullptr || status->mRaceContext != GRace::kRaceContext_Career) return;
    const GRaceParameters* race = status->mRaceParms;
    bAssertMsg(race != nullptr, "raceParms");
    if (race == nullptr || FEManager::mInstance == nullptr) return;
    UserProfile* profile = FEManager::mInstance->GetUserProfile(0);
    GRacerInfo* racer = status->GetRacerInfo(0);
    if (profile == nullptr || racer == nullptr) return;
    CareerSettings& career = profile->mCareerSettings;
    const unsigned int cup = static_cast<unsigned int>(RewardInt(kIdCup));
    const unsigned int cityIndex = static_cast<unsigned int>(RewardInt(kIdCity));
    // City and event may both be missing. The challenge and race paths need them and are skipped
    // without them, while a grand prix works from the cup alone.
    CityCareerInformation* city = career.GetCityInformation(cup, cityIndex);
    EventCareerInformation* event = career.GetEventInformation(cup, cityIndex, static_cast<unsigned int>(RewardInt(kIdEvent)));
    const int raceType = RewardInt(kIdRaceType);

    // Tested before the grand prix flag, so a challenge type is paid by medal even if that flag is
    // set.
    if (IsChallenge(raceType)) {
        if (city != nullptr && event != nullptr) AwardChallenge(career, *event, *city, *race, *racer, raceType);
    } else if (raceType == GRace::kRaceType_TeamRace) {
        // Team races pay nothing; only the statistics below.
    } else if (race->GetGrandPrix()) {
        AwardGrandPrix(career, *race, cup);
    } else if (city != nullptr && event != nullptr) {
        AwardRace(career, *event, *city, *race, *racer, raceType);
    }

    char today[32] = "";
    LocalizeDate(today, static_cast<long long>(OSGetTime()));
    const unsigned int track = static_cast<unsigned int>(race->GetTrackNumber());
    // Limited to the local player count of the results screen, as each index below stands for a
    // player with a profile.
    const int humans = status->GetNumHumanRacers() < FePostRaceResults::kMaxLocalPlayers ? status->GetNumHumanRacers()
                                                                                   : FePostRaceResults::kMaxLocalPlayers;
    RecordPersonalBests(humans, today, track);
    RecordTrackBests(humans, today, track);
}
