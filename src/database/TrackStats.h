// The best performance on every track of every city, kept in the global
// profile, and the city table that maps track ids to cities.
#pragma once

#include "database/MemcardSavable.h"

constexpr int MAX_CITIES = 5;
constexpr int MAX_TRACKS_PER_CITY = 4;

struct CityInfo {
    char cityName[32];
    unsigned int cityBaseTrackID;     // tracks 0 to 2 are base, base + 1, base + 2
    unsigned int cityReverseTrackID;  // track 3
};
extern const CityInfo gCityInfo[MAX_CITIES];

// The city and track index of a track id; false for a track of no city.
bool FindCityTrack(unsigned int trackID, int& cityIndex, int& trackIndex);

enum eCAREER_TRACK_BEST {
    eCAREER_TRACK_BEST_FASTEST_TIME = 0,
    eCAREER_TRACK_BEST_FASTEST_LAP = 1,
    eCAREER_TRACK_BEST_AVG_SPEED = 2,
    eCAREER_TRACK_BEST_TOP_SPEED = 3,
    eCAREER_TRACK_BEST_TOTAL_DRIFT = 4,
    eCAREER_TRACK_BEST_LONGEST_DRIFT = 5,
    eCAREER_TRACK_BEST_TOTAL_DRAFT = 6,
    eCAREER_TRACK_BEST_LONGEST_DRAFT = 7,
    eCAREER_TRACK_BEST_TOTAL_BOOST_DISTANCE = 8,
    eCAREER_TRACK_BEST_LONGEST_BOOST = 9,
    eCAREER_TRACK_BEST_TOTAL_DOUBLE_BOOST_DISTANCE = 10,
    eCAREER_TRACK_BEST_LONGEST_DOUBLE_BOOST = 11,
    eCAREER_TRACK_BEST_TOTAL_AIR_DISTANCE = 12,
    eCAREER_TRACK_BEST_LONGEST_AIR = 13,
    eCAREER_TRACK_BEST_STYLE_POINTS = 14,
    eCAREER_TRACK_BEST_OWN_IT = 15,
    eCAREER_TRACK_BEST_MAX = 16,
};

struct BasePerformanceData {
    char date[32];
    char carName[32];
    float recordValue;
};

struct TrackBestPerformance {
    char profileName[32];
    BasePerformanceData performance;
};

// Reads a string field into a fixed text, keeping at most size - 1
// characters; a missing field leaves it. Answers whether one was there.
bool LoadStringField(VeldScript* script, char* field, int size);
bool LoadFloatField(VeldScript* script, float& field);

struct TrackStats : IMemcardSavable {
    // 2 to the 32nd: no time set yet.
    static constexpr float kNoTime = 4294967296.0f;
    static constexpr unsigned int kSizeOfSaveData = 116 * MAX_CITIES * MAX_TRACKS_PER_CITY * eCAREER_TRACK_BEST_MAX;

    TrackStats() { Reset(); }
    // Every entry empty; the two times at "no time set".
    void Reset();
    // Times (the first two statistics) win when strictly lower, the others
    // when strictly higher; a tie keeps the stored record. A statistic or a
    // track of no city is a caller's error and changes nothing.
    void SetTrackBestPerformance(eCAREER_TRACK_BEST statID, unsigned int trackID, const TrackBestPerformance& candidate);

    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }

    TrackBestPerformance mTrackBests[MAX_CITIES][MAX_TRACKS_PER_CITY][eCAREER_TRACK_BEST_MAX];
};
