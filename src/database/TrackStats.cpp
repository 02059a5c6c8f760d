// Per-track best performances and the city table.
#include "database/TrackStats.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/script/VeldScript.h"

// Keeps the best result for each statistic on each city track and saves and loads them all. A
// track id is first resolved through this table to a city and a track index, which with the
// statistic address one stored entry; a candidate replaces it only when strictly better. The
// position in this table is also the city's position in the saved record, so reordering rows would
// attach old records to other cities. Ids must not overlap between rows, as the search takes the
// first match.
const CityInfo gCityInfo[MAX_CITIES] = {
    {"rio", 2026, 2020},       {"cairo", 2014, 2018}, {"madrid", 2011, 2017},
    {"singapore", 2023, 2019}, {"dubai", 2029, 2021},
};

// For example, 2024 is Singapore's base 2023 plus 1, giving city 3, track 1; 2018 is Cairo's
// reverse id, giving city 1, track 3. When nothing matches, both outputs stay untouched.
bool FindCityTrack(unsigned int trackID, int& cityIndex, int& trackIndex)
{
    for (int city = 0; city < MAX_CITIES; ++city) {
        const CityInfo& info = gCityInfo[city];
        if (trackID == info.cityReverseTrackID) {
            cityIndex = city;
            trackIndex = 3;
            return true;
        }
        if (trackID >= info.cityBaseTrackID && trackID - info.cityBaseTrackID < 3) {
            cityIndex = city;
            trackIndex = static_cast<int>(trackID - info.cityBaseTrackID);
            return true;
        }
    }
    return false;
}

bool LoadStringField(VeldScript* script, char* field, int size)
{
    if (!script->IsAnotherArgument()) return false;
    const char* text = script->GetNextArgumentString();
    // strncpy writes no terminator when the text fills the space, so the last byte is set
    // separately. A null text is stored as empty and still counts as present.
    std::strncpy(field, text != nullptr ? text : "", static_cast<size_t>(size - 1));
    field[size - 1] = '\0';
    return true;
}

bool LoadFloatField(VeldScript* script, float& field)
{
    if (!script->IsAnotherArgument()) return false;
    field = script->GetNextArgumentFloat();
    return true;
}

// Zero suits the statistics where higher wins, since the first positive value beats it. The two
// times need a huge start instead: against 0 no real time could ever be lower.
void TrackStats::Reset()
{
    std::memset(mTrackBests, 0, sizeof mTrackBests);
    for (auto& city : mTrackBests) {
        for (auto& track : city) {
            track[eCAREER_TRACK_BEST_FASTEST_TIME].performance.recordValue = kNoTime;
            track[eCAREER_TRACK_BEST_FASTEST_LAP].performance.recordValue = kNoTime;
        }
    }
}

void TrackStats::SetTrackBestPerformance(eCAREER_TRACK_BEST statID, unsigned int trackID,
                                         const TrackBestPerformance& candidate)
{
    // The unsigned cast also rejects negative statistics.
    if (static_cast<unsigned int>(statID) >= eCAREER_TRACK_BEST_MAX) {
        bAssertMsg(false, "statID < eCAREER_TRACK_BEST_MAX");
        return;
    }
    int cityIndex = -1;
    int trackIndex = -1;
    if (!FindCityTrack(trackID, cityIndex, trackIndex)) {
        bAssertMsg(false, "cityIndex >= 0 && cityIndex < MAX_CITIES");
        return;
    }
    TrackBestPerformance& stored = mTrackBests[cityIndex][trackIndex][statID];
    const bool lowerIsBetter = statID == eCAREER_TRACK_BEST_FASTEST_TIME || statID == eCAREER_TRACK_BEST_FASTEST_LAP;
    const float value = candidate.performance.recordValue;
    const float best = stored.performance.recordValue;
    // Written as a negated comparison, so a tie and a NaN are both turned away. A first time of
    // 83.5 beats 4294967296 and is stored; a second 83.5 is not lower and changes nothing.
    if (lowerIsBetter ? !(value < best) : !(value > best)) return;
    std::memcpy(stored.profileName, candidate.profileName, sizeof stored.profileName);
    std::memcpy(stored.performance.date, candidate.performance.date, sizeof stored.performance.date);
    std::memcpy(stored.performance.carName, candidate.performance.carName, sizeof stored.performance.carName);
    // The copies take all 32 bytes as they are, so the last byte is forced to zero to keep each
    // text terminated for SaveData.
    stored.profileName[31] = stored.performance.date[31] = stored.performance.carName[31] = '\0';
    stored.performance.recordValue = value;
}

// Writes 5 x 4 x 16 = 320 entries of four fields, empty ones included, because LoadData knows an
// entry only by its position. A new order of the statistics would change what saved values mean.
char* TrackStats::SaveData(char* buffer, char* end)
{
    for (auto& city : mTrackBests) {
        for (auto& track : city) {
            for (TrackBestPerformance& best : track) {
                buffer = WriteStringToBuffer(best.profileName, buffer, end);
                buffer = WriteStringToBuffer(best.performance.date, buffer, end);
                buffer = WriteStringToBuffer(best.performance.carName, buffer, end);
                buffer = WriteFloatToBuffer(best.performance.recordValue, buffer, end);
            }
        }
    }
    return buffer;
}

void TrackStats::LoadData(VeldScript* script)
{
    for (auto& city : mTrackBests) {
        for (auto& track : city) {
            for (TrackBestPerformance& best : track) {
                // The first missing field ends the whole load, not just this entry. Entries not
                // reached keep what they held, which is the Reset state in a newly built object.
                if (!LoadStringField(script, best.profileName, 32) ||
                    !LoadStringField(script, best.performance.date, 32) ||
                    !LoadStringField(script, best.performance.carName, 32) ||
                    !LoadFloatField(script, best.performance.recordValue))
                    return;
            }
        }
    }
}
