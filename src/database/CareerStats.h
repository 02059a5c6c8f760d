// A career's statistics: cash earned, events played and won, and personal
// bests with the track, date and car they were set with.
#pragma once

#include "database/MemcardSavable.h"
#include "database/TrackStats.h"

enum eCAREER_STATS {
    eCAREER_STATS_TOTALCASH = 0,
    eCAREER_STATS_EVT_PLAYED = 1,
    eCAREER_STATS_EVT_WON = 2,
    eCAREER_STATS_MAX = 3,
};

enum eCAREER_PERSONAL_BEST {
    eCAREER_PERSONAL_BEST_AVG_SPEED = 0,
    eCAREER_PERSONAL_BEST_TOP_SPEED = 1,
    eCAREER_PERSONAL_BEST_TOTAL_DRIFT_DISTANCE = 2,
    eCAREER_PERSONAL_BEST_LONGEST_DRIFT = 3,
    eCAREER_PERSONAL_BEST_TOTAL_DRAFT_DISTANCE = 4,
    eCAREER_PERSONAL_BEST_LONGEST_DRAFT = 5,
    eCAREER_PERSONAL_BEST_TOTAL_BOOST_DISTANCE = 6,
    eCAREER_PERSONAL_BEST_LONGEST_BOOST = 7,
    eCAREER_PERSONAL_BEST_TOTAL_DOUBLE_BOOST_DISTANCE = 8,
    eCAREER_PERSONAL_BEST_LONGEST_DOUBLE_BOOST = 9,
    eCAREER_PERSONAL_BEST_TOTAL_AIR_DISTANCE = 10,
    eCAREER_PERSONAL_BEST_LONGEST_AIR = 11,
    eCAREER_PERSONAL_BEST_STYLE_POINTS = 12,
    eCAREER_PERSONAL_BEST_MAX = 13,
};

struct PersonalBestPerformance {
    BasePerformanceData performance;
    unsigned int trackID;
};

struct CareerStats : IMemcardSavable {
    static constexpr unsigned int kSizeOfSaveData = 1110;

    CareerStats() { Reset(); }
    // Every counter and personal best to 0.
    void Reset();
    // A statistic out of range is a caller's error: reported, nothing changes
    // (GetStat answers 0, GetBestPerformance null).
    void IncStat(eCAREER_STATS stat, unsigned int value);
    unsigned int GetStat(eCAREER_STATS stat) const;
    const PersonalBestPerformance* GetBestPerformance(eCAREER_PERSONAL_BEST stat) const;
    // The candidate replaces the record only when strictly greater.
    void SetBestPerformance(eCAREER_PERSONAL_BEST stat, const PersonalBestPerformance& candidate);

    // The three counters, then each best's track, date, car and value.
    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;

    unsigned int mStats[eCAREER_STATS_MAX];
    PersonalBestPerformance mPersonalBests[eCAREER_PERSONAL_BEST_MAX];
};
