// Per-track best performances: which record wins, the city table and the record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/script/VeldScript.h"
#include "database/TrackStats.h"
#include "support/ThrowingAsserts.h"

namespace {

// Drives TrackStats through its setter and its save format with records built by Candidate, which
// fills the two names and the value and leaves the rest zero. The results are read straight from
// mTrackBests, indexed by city, by track within the city and by kind of best, so a position such
// as [0][2] for track 2028 rests on the mapping that FindCityTrack is tested for. No test shares a
// TrackStats with another.
TrackBestPerformance Candidate(float value, const char* name = "Ann")
{
    TrackBestPerformance c = {};
    // Copies 31 characters at most; for a longer name the terminator comes from the zeroed struct
    // above.
    std::strncpy(c.profileName, name, 31);
    std::strncpy(c.performance.carName, "kestrel", 31);
    c.performance.recordValue = value;
    return c;
}

TEST(TrackStats, TimesWinWhenLowerOthersWhenHigherAndTiesKeepTheStoredOne)
{
    auto stats = std::make_unique<TrackStats>();
    const TrackBestPerformance& rioFastest = stats->mTrackBests[0][0][eCAREER_TRACK_BEST_FASTEST_TIME];
    // A fresh time entry holds 2^32, so the first real time, here 60, is lower and wins without a
    // special case for an empty entry.
    EXPECT_EQ(rioFastest.performance.recordValue, 4294967296.0f);
    stats->SetTrackBestPerformance(eCAREER_TRACK_BEST_FASTEST_TIME, 2026, Candidate(60.0f, "Ann"));
    EXPECT_EQ(rioFastest.performance.recordValue, 60.0f);
    stats->SetTrackBestPerformance(eCAREER_TRACK_BEST_FASTEST_TIME, 2026, Candidate(60.0f, "Bob"));
    EXPECT_STREQ(rioFastest.profileName, "Ann") << "a tie keeps the stored record";

    const TrackBestPerformance& topSpeed = stats->mTrackBests[0][0][eCAREER_TRACK_BEST_TOP_SPEED];
    stats->SetTrackBestPerformance(eCAREER_TRACK_BEST_TOP_SPEED, 2026, Candidate(0.0f, "Bob"));
    EXPECT_STREQ(topSpeed.profileName, "") << "0.0 is not above a reset entry";
    stats->SetTrackBestPerformance(eCAREER_TRACK_BEST_TOP_SPEED, 2026, Candidate(88.0f, "Bob"));
    EXPECT_STREQ(topSpeed.profileName, "Bob");

    ThrowingAsserts asserts;
    EXPECT_THROW(stats->SetTrackBestPerformance(eCAREER_TRACK_BEST_MAX, 2026, Candidate(1.0f)), AssertionThrown);
    // Track 2022 belongs to no city. The 999 would have beaten the stored 88, so the check below
    // shows that the refused call did not reach this entry.
    EXPECT_THROW(stats->SetTrackBestPerformance(eCAREER_TRACK_BEST_TOP_SPEED, 2022, Candidate(999.0f)),
                 AssertionThrown);
    EXPECT_EQ(topSpeed.performance.recordValue, 88.0f);
}

TEST(TrackStats, TrackIdsMapToTheirCitiesTracks)
{
    // The order of the ids says nothing about the city: 2020 is index 3 of city 0, while 2021 is
    // index 3 of city 4.
    const struct { unsigned int track; int city; int index; } cases[] = {
        {2026, 0, 0}, {2028, 0, 2}, {2025, 3, 2}, {2020, 0, 3}, {2029, 4, 0}, {2021, 4, 3}, {2011, 2, 0}, {2013, 2, 2}};
    for (const auto& c : cases) {
        int city = -1;
        int index = -1;
        ASSERT_TRUE(FindCityTrack(c.track, city, index)) << c.track;
        EXPECT_EQ(city, c.city) << c.track;
        EXPECT_EQ(index, c.index) << c.track;
    }
    int city = -1;
    int index = -1;
    EXPECT_FALSE(FindCityTrack(2032, city, index));
    EXPECT_FALSE(FindCityTrack(2022, city, index));
    EXPECT_FALSE(FindCityTrack(0, city, index));
}

TEST(TrackStats, TheRecordRoundTripsWithinItsBudget)
{
    auto saved = std::make_unique<TrackStats>();
    saved->SetTrackBestPerformance(eCAREER_TRACK_BEST_FASTEST_LAP, 2028, Candidate(42.5f, "Zoe"));
    saved->SetTrackBestPerformance(eCAREER_TRACK_BEST_OWN_IT, 2021, Candidate(3.0f, "Max"));
    // The 64 spare bytes let a record slightly over its budget still be written, so that the size
    // check can report it.
    std::vector<char> buffer(TrackStats::kSizeOfSaveData + 64);
    char* end = saved->SaveToBuffer(buffer.data(), buffer.data() + buffer.size());
    EXPECT_LE(end - buffer.data(), static_cast<long>(TrackStats::kSizeOfSaveData));

    auto loaded = std::make_unique<TrackStats>();
    VeldScript script("save", buffer.data(), 0);
    script.GetNextCommand();
    loaded->LoadData(&script);
    EXPECT_STREQ(loaded->mTrackBests[0][2][eCAREER_TRACK_BEST_FASTEST_LAP].profileName, "Zoe");
    EXPECT_EQ(loaded->mTrackBests[0][2][eCAREER_TRACK_BEST_FASTEST_LAP].performance.recordValue, 42.5f);
    EXPECT_STREQ(loaded->mTrackBests[4][3][eCAREER_TRACK_BEST_OWN_IT].performance.carName, "kestrel");
    EXPECT_EQ(loaded->mTrackBests[4][3][eCAREER_TRACK_BEST_OWN_IT].performance.recordValue, 3.0f);
    // An entry nobody set must come back with its reset value. If it came back as 0, no later time
    // could be lower and win.
    EXPECT_FLOAT_EQ(loaded->mTrackBests[1][1][eCAREER_TRACK_BEST_FASTEST_TIME].performance.recordValue, 4294967296.0f);
}

}  // namespace

namespace {

TEST(TrackStats, StringFieldsKeepTheirFirst31CharactersAndMissingFieldsLeaveValues)
{
    // The field has 40 digits and the 32 bytes take 31 of them and the terminator. The other nine
    // must be skipped as well, or the next field would not read as 2.5.
    VeldScript script("save", "\n1:\t\"0123456789012345678901234567890123456789\"\t2.5", 0);
    script.GetNextCommand();
    char name[32] = "old";
    float value = 1.0f;
    ASSERT_TRUE(LoadStringField(&script, name, 32));
    EXPECT_STREQ(name, "0123456789012345678901234567890");
    ASSERT_TRUE(LoadFloatField(&script, value));
    EXPECT_FLOAT_EQ(value, 2.5f);
    char after[32] = "kept";
    EXPECT_FALSE(LoadStringField(&script, after, 32));
    EXPECT_STREQ(after, "kept");
}

}  // namespace
