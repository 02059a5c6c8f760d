// A career's statistics and personal bests.
#include <gtest/gtest.h>

#include <cstring>

#include "core/script/VeldScript.h"
#include "database/CareerStats.h"
#include "support/ThrowingAsserts.h"

namespace {

PersonalBestPerformance Best(float value, unsigned int track, const char* car)
{
    // Zeroing comes first because strncpy adds no terminator to a name that fills all 31
    // characters.
    PersonalBestPerformance best = {};
    best.performance.recordValue = value;
    best.trackID = track;
    std::strncpy(best.performance.carName, car, 31);
    return best;
}

TEST(CareerStats, CountersAddAndBestsReplaceOnlyWhenHigher)
{
    CareerStats stats;
    stats.IncStat(eCAREER_STATS_EVT_WON, 2);
    stats.IncStat(eCAREER_STATS_EVT_WON, 1);
    EXPECT_EQ(stats.GetStat(eCAREER_STATS_EVT_WON), 3u);
    // A best starts at 0 and only a higher value replaces it, so a result of 0 is not recorded and
    // the car name stays empty.
    stats.SetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED, Best(0.0f, 2026, "zero"));
    EXPECT_STREQ(stats.GetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED)->performance.carName, "");
    stats.SetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED, Best(180.0f, 2026, "kestrel"));
    stats.SetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED, Best(180.0f, 2014, "other"));
    EXPECT_EQ(stats.GetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED)->trackID, 2026u) << "a tie keeps it";

    ThrowingAsserts asserts;
    // The MAX values are the counts of the enums and so the first invalid indexes; both accessors
    // assert on them.
    EXPECT_THROW(stats.IncStat(eCAREER_STATS_MAX, 1), AssertionThrown);
    EXPECT_THROW(stats.GetBestPerformance(eCAREER_PERSONAL_BEST_MAX), AssertionThrown);
    stats.Reset();
    EXPECT_EQ(stats.GetStat(eCAREER_STATS_EVT_WON), 0u);
}

TEST(CareerStats, TheRecordRoundTripsWithinItsBudget)
{
    CareerStats saved;
    saved.IncStat(eCAREER_STATS_TOTALCASH, 123456);
    // The name has 29 characters with spaces and punctuation, which the text record must keep
    // whole. 9999.5 has an exact float value.
    saved.SetBestPerformance(eCAREER_PERSONAL_BEST_STYLE_POINTS, Best(9999.5f, 2021, "a very long car name indeed!!"));
    // The margin of 64 bytes lets an oversized record reach the size check, and the zeros end the
    // text for the script.
    char buffer[CareerStats::kSizeOfSaveData + 64] = {};
    char* end = saved.SaveToBuffer(buffer, buffer + sizeof buffer);
    EXPECT_LE(end - buffer, static_cast<long>(CareerStats::kSizeOfSaveData));

    CareerStats loaded;
    VeldScript script("save", buffer, 0);
    // LoadData reads from the current command, so the script must be moved to it first.
    script.GetNextCommand();
    loaded.LoadData(&script);
    EXPECT_EQ(loaded.GetStat(eCAREER_STATS_TOTALCASH), 123456u);
    const PersonalBestPerformance* best = loaded.GetBestPerformance(eCAREER_PERSONAL_BEST_STYLE_POINTS);
    EXPECT_EQ(best->trackID, 2021u);
    EXPECT_STREQ(best->performance.carName, "a very long car name indeed!!");
    EXPECT_FLOAT_EQ(best->performance.recordValue, 9999.5f);
}

}  // namespace
