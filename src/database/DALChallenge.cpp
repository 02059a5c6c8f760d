// The challenge data interface.
#include "database/DALChallenge.h"

#include "attrib/gen/AttribGen.h"
#include "cars/PresetCar.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceDatabase.h"

namespace {

// Localization keys indexed from 0 to 2, turned into text by value type 14020.
constexpr unsigned int kChallengeMedalNames[] = {0x32d645eeu, 0x59d99653u, 0xc4951b04u};

// Answers null without touching the database singleton when it does not exist; callers turn null
// into a false answer.
GRaceParameters* ChallengeRace(unsigned int event)
{
    return GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromHash(event) : nullptr;
}

// The score record's third word, the best points, time, distance or speed.
const GRaceSaveInfo* ChallengeScoreRecord(unsigned int event)
{
    return GRaceDatabase::Exists() ? GRaceDatabase::Get().GetScoreInfo(event) : nullptr;
}

void ChallengeEmpty(char* buffer, int bufferSize)
{
    // Accepts a null or zero-sized buffer, so it can be called before the arguments are checked.
    if (buffer != nullptr && bufferSize > 0) buffer[0] = '\0';
}

}  // namespace

GRaceBin* DALChallenge::SeriesBin(int series)
{
    // A non-null bin therefore also proves that the race database exists, which GetCompletion
    // relies on when it calls Get() without a test of its own.
    if (!GRaceDatabase::Exists()) return nullptr;
    return GRaceDatabase::Get().GetBinNumber(series > 0 ? kSecondSeriesBin : kFirstSeriesBin);
}

int DALChallenge::EventIndex(unsigned int event, int series)
{
    const GRaceBin* bin = SeriesBin(series);
    // A place in the bin can hold hash 0, which the counts below skip. Without this test, event 0
    // would match such a place.
    if (bin == nullptr || event == 0) return -1;
    // The result is the raw place, with places of hash 0 counted. Medal and group are computed
    // from it, so reordering a bin changes both for its races.
    for (unsigned int i = 0; i < bin->GetWorldRaceCount(); ++i)
        if (bin->GetWorldRaceHash(i) == event) return static_cast<int>(i);
    return -1;
}

// For most value types param1 is the event hash and param2 the series. The exceptions are 14000,
// with the series in param1, and 14001, with a place in param1 and the series in param2.
bool DALChallenge::GetInt(int valueType, int& out, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    const unsigned int event = static_cast<unsigned int>(p1);
    switch (valueType) {
    case 14000: {
        const GRaceBin* bin = SeriesBin(p1);
        if (bin == nullptr) return false;
        int count = 0;
        // Places holding hash 0 are not races and are left out, so the count can be lower than
        // GetWorldRaceCount.
        for (unsigned int i = 0; i < bin->GetWorldRaceCount(); ++i) count += bin->GetWorldRaceHash(i) != 0 ? 1 : 0;
        out = count;
        return true;
    }
    case 14001: {
        const GRaceBin* bin = SeriesBin(p2);
        int count = 0;
        if (bin == nullptr || !GetInt(14000, count, p2)) return false;
        // The limit is the count of non-zero hashes, while the hash is read by raw place. Races
        // are all reachable only when the filled places come first in the bin.
        if (p1 < 0 || p1 >= count) return false;
        out = static_cast<int>(bin->GetWorldRaceHash(static_cast<unsigned int>(p1)));
        return true;
    }
    case 14002: {
        const GRaceParameters* race = ChallengeRace(event);
        if (race == nullptr) return false;
        out = race->GetRaceType();
        return true;
    }
    case 14003: {
        const int index = EventIndex(event, p2);
        if (index < 0) return false;
        // Three consecutive places share a group, and the remainder is the medal level within it:
        // place 7 gives 7 % 3 = 1.
        out = index % 3;
        return true;
    }
    // Unlike the race lookups, this and 14005 answer true with 0 when there is no race database.
    case 14004: out = GRaceDatabase::Exists() && GRaceDatabase::Get().IsQuickRaceUnlocked(event) ? 1 : 0; return true;
    case 14005:
        out = GRaceDatabase::Exists() &&
                      GRaceDatabase::Get().CheckRaceScoreFlags(event, GRaceDatabase::kCompleted_ContextQuickRace)
                  ? 1
                  : 0;
        return true;
    case 14006: {
        const GRaceParameters* race = ChallengeRace(event);
        if (race == nullptr) return false;
        // The tag is padded to three digits before hashing: tag 7 gives the key of
        // "CHALLENGE_SERIES_DESC_007". Keys are unsigned but travel through this interface as int,
        // hence the cast.
        out = static_cast<int>(FE::String::HashString("CHALLENGE_SERIES_DESC_%03d", race->GetLocalizationTag()));
        return true;
    }
    case 14007: out = 1; return false;
    case 14008: {
        const GRaceParameters* race = ChallengeRace(event);
        if (race == nullptr) return false;
        switch (race->GetRaceType()) {
        case GRace::kRaceType_P2P: case GRace::kRaceType_Circuit: case GRace::kRaceType_EliminationRace: out = 1; break;
        case GRace::kRaceType_SpeedTrap: out = 3; break;
        case GRace::kRaceType_TimedCircuit: out = 4; break;
        // Race types not listed above answer 0 and still count as a success.
        default: out = 0; break;
        }
        return true;
    }
    case 14009: {
        const GRaceSaveInfo* info = ChallengeScoreRecord(event);
        if (info == nullptr) return false;
        out = static_cast<int>(info->mHighScores.mBestPoints);
        return true;
    }
    case 14010: return GetEventGroup(out, event, p2);
    case 14011: return GetCarNameKey(out, event);
    case 14012: return GetEventTypeLabel(out, event, p2);
    case 14013: return GetEventIcon(out, event, p2);
    default: return ReportInvalidValueType("DALChallenge", "GetInt", valueType);
    }
}

// The values here are derived from other data, so no value type can be written: a call that passes
// the interface check is reported and answers false.
bool DALChallenge::SetInt(int valueType, int, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    bAssertMsg(false, "DALChallenge: Attempting to SetInt on valueType which is not valid\n");
    return false;
}

bool DALChallenge::GetFloat(int valueType, float& out, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    // The three value types read the same stored field, mBestTime, and return it unconverted.
    case 14014:
    case 14016:
    case 14017: {
        const GRaceSaveInfo* info = ChallengeScoreRecord(static_cast<unsigned int>(p1));
        if (info == nullptr) return false;
        out = info->mHighScores.mBestTime;
        return true;
    }
    case 14015: return GetCompletion(out);
    default: return ReportInvalidValueType("DALChallenge", "GetFloat", valueType);
    }
}

bool DALChallenge::GetString(int valueType, char* buffer, int bufferSize, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    // From here on there is room for at least the terminating zero, which the copies and the
    // clearing below need.
    if (buffer == nullptr || bufferSize <= 0) return false;
    switch (valueType) {
    case 14018: {
        const GRaceParameters* race = ChallengeRace(static_cast<unsigned int>(p1));
        // A missing race and a missing preset both end as a null preset, so one branch empties the
        // text and answers false.
        const PresetCar* preset = race != nullptr ? FindFEPresetCar(race->GetPlayerCarTypeHash(1)) : nullptr;
        if (preset == nullptr) {
            ChallengeEmpty(buffer, bufferSize);
            return false;
        }
        bSafeStrCpy(buffer, preset->CarTypeName, bufferSize);
        return true;
    }
    case 14019: return GetRewardText(buffer, bufferSize, static_cast<unsigned int>(p1), p2);
    case 14020:
        // A medal outside 0 to 2 gives empty text but still answers true, so the return value does
        // not tell whether a name was found.
        if (p1 >= 0 && p1 < 3)
            bSafeStrCpy(buffer, GetLocalizedString(kChallengeMedalNames[p1]), bufferSize);
        else
            ChallengeEmpty(buffer, bufferSize);
        return true;
    default: return ReportInvalidValueType("DALChallenge", "GetString", valueType);
    }
}

bool DALChallenge::GetEventGroup(int& out, unsigned int event, int series)
{
    const int index = EventIndex(event, series);
    if (index < 0) return false;
    // In the first series groups hold three places and count from 1: places 0 to 2 give 1, place 7
    // gives 7 / 3 + 1 = 3. In the second series each race stands alone and the place itself, from
    // 0, is the answer.
    out = series > 0 ? index : index / 3 + 1;
    return true;
}

// Finds the name key in one of two ways, depending on what the race's car hash refers to: a record
// in the global car stable for a preset ride, or a vehicle attribute entry otherwise.
bool DALChallenge::GetCarNameKey(int& out, unsigned int event)
{
    const GRaceParameters* race = ChallengeRace(event);
    if (race == nullptr) return false;
    const unsigned int carType = race->GetPlayerCarTypeHash(1);
    if (race->GetUsePresetRide()) {
        FEPlayerCarDB* stable = GetGlobalCarStable();
        const FECarRecord* car = stable != nullptr ? stable->GetCarRecordByHash(carType, FECarRecord::kNoFilter) : nullptr;
        if (car == nullptr) return false;
        out = static_cast<int>(FECarRecord::GetNameHash(car->GetFEKey()));
        return true;
    }
    // The hash must name an existing vehicle entry before it is handed on; the name itself comes
    // from value type 7010 of the data manager.
    if (!Attrib::Gen::pvehicle(carType, 0).IsValid()) return false;
    return gTheDALManager.GetInt(7010, out, static_cast<int>(carType));
}

bool DALChallenge::GetEventTypeLabel(int& out, unsigned int event, int series)
{
    // The second series shares one label, and the event is not looked up at all. Only the first
    // series requires the event to be in its bin.
    if (series > 0) {
        out = static_cast<int>(0x55090186u);
        return true;
    }
    int type = -1;
    if (EventIndex(event, series) < 0 || !GetInt(14002, type, static_cast<int>(event))) return false;
    // Two steps: 14002 gave the race type, and 4004 turns that type into its label key.
    return gTheDALManager.GetInt(4004, out, type);
}

bool DALChallenge::GetEventIcon(int& out, unsigned int event, int series)
{
    const int index = EventIndex(event, series);
    if (series > 0) {
        static const char* const kSecondSeriesIcons[] = {"MODE_ICON_MC_HIGHWAYBATTLE", "MODE_ICON_MC_CHECKPOINT",
                                                         "MODE_ICON_MC_LAPKNOCKOUT"};
        out = static_cast<int>(bStringHash(index >= 0 && index < 3 ? kSecondSeriesIcons[index] : "MODE_ICON_MC_WE_WRECK"));
        return false;
    }
    if (index < 0) return false;
    // Groups 8, 9 and 10, which are places 21 to 29, have icons of their own. Other groups use the
    // race type's icon through 3026, which fails for types that have none.
    switch (index / 3 + 1) {
    case 8: out = static_cast<int>(bStringHash("MODE_ICON_WE_BOUNTY")); return true;
    case 9: out = static_cast<int>(bStringHash("MODE_ICON_WE_ESCAPE")); return true;
    case 10: out = static_cast<int>(bStringHash("MODE_ICON_WE_WRECK")); return true;
    default: return gTheDALManager.GetInt(3026, out, static_cast<int>(event));
    }
}

bool DALChallenge::GetCompletion(float& out)
{
    int total = 0;
    int done = 0;
    for (int series = 0; series < 2; ++series) {
        const GRaceBin* bin = SeriesBin(series);
        // A missing bin is skipped, so the percentage covers only the series that exist.
        if (bin == nullptr) continue;
        for (unsigned int i = 0; i < bin->GetWorldRaceCount(); ++i) {
            const unsigned int hash = bin->GetWorldRaceHash(i);
            if (hash == 0) continue;
            ++total;
            if (GRaceDatabase::Get().CheckRaceScoreFlags(hash, GRaceDatabase::kCompleted_ContextQuickRace)) ++done;
        }
    }
    // Avoids a division by zero when neither bin holds a race; out is left untouched.
    if (total == 0) return false;
    // For example, 12 completed out of 48 gives 25.0. Both counts are converted first, so the
    // fraction is kept.
    out = 100.0f * static_cast<float>(done) / static_cast<float>(total);
    return true;
}

bool DALChallenge::GetRewardText(char* buffer, int bufferSize, unsigned int event, int series)
{
    // Emptied first, so that each false return below leaves valid empty text.
    ChallengeEmpty(buffer, bufferSize);
    if (series >= 1) {
        if (EventIndex(event, series) < 0) return false;
        bSafeStrCpy(buffer, GetLocalizedString(0), bufferSize);
        return true;
    }
    int medal = -1;
    if (!GetInt(14003, medal, static_cast<int>(event), 0)) return false;
    // The last place of a group has no reward text: medal + 1 would be 3, outside the medal name
    // table. The answer is false with the buffer empty.
    if (medal == 2) {
        int group = 0;
        if (GetEventGroup(group, event, 0)) bAssertMsg(false, "FEng Clean Up, you should not end up here!");
        return false;
    }
    int label = 0;
    if (!GetEventTypeLabel(label, event, 0)) return false;
    char medalName[64];
    // The name is the one after the race's own level: level 0 takes entry 1 and level 1 takes
    // entry 2.
    GetString(14020, medalName, sizeof(medalName), medal + 1);
    bSNPrintf(buffer, bufferSize, "%s (%s)", GetLocalizedString(static_cast<unsigned int>(label)), medalName);
    return true;
}
