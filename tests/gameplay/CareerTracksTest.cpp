// Tests of the career's tracks: each finds its race by its RaceActivity key,
// answers availability and its name from that race, unlocks races for the
// career and quick race, and is found again from a race.
#include <gtest/gtest.h>

#include "attrib/AttribHash.h"
#include "core/hash/bStringHash.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceDatabase.h"
#include "support/RaceRecords.h"

namespace {

using RaceRecords::Bool;
using RaceRecords::Int;
using RaceRecords::Race;
using RaceRecords::Record;
using RaceRecords::Text;

// Score info is looked up by this hash of the event id ("e1"), whereas records and tracks are
// found by GameplayVault::Key of their own name ("r1", "t1"); the two are not interchangeable.
unsigned int Hash(const char* eventId) { return Attrib::StringHash32(eventId); }

Record Track(const std::string& name, const std::string& race)
{
    // Captures by copy because the lambda is kept in the record and runs after the name and race
    // arguments may be gone.
    return {name, "", [=](VaultWriter::CollectionBuilder& c) {
                RaceRecords::Key(c, "RaceActivity", race);
                Text(c, "DebugName", name);
            }};
}

// Races e1 (localisation tag 7), e2 (never in quick race) and e3; a track
// for each, one naming no race, and "alias", a record that is no race but
// carries the event id e2.
std::vector<Record> RacesAndTracks()
{
    // Tag 7 is what later leads t1 to the string TRACK_NAME_007.
    return {Race("r1", "e1", "p2p", [](VaultWriter::CollectionBuilder& c) { Int(c, "LocalizationTag", 7); }),
            Race("r2", "e2", "circuit", [](VaultWriter::CollectionBuilder& c) { Bool(c, "NeverInQuickRace"); }),
            Race("r3", "e3", "p2p"),
            Track("t1", "r1"),
            Track("t2", "r2"),
            Track("t3", "r3"),
            Track("t4", "ghost"),
            {"alias", "", [](VaultWriter::CollectionBuilder& c) { Text(c, "EventID", "e2"); }}};
}

class CareerTracks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so the unchecked dereference in
        // TrackOf is never reached with a track that failed to be added.
        for (const char* name : {"t1", "t2", "t3", "t4"}) ASSERT_NE(mCareer.mTracks.Add(GameplayVault::Key(name)), nullptr);
    }
    void TearDown() override { ClearLanguageStrings(); }

    // Valid only for the four names added in SetUp, and only until mTracks is cleared.
    GCareerTrack& TrackOf(const char* name) { return *mCareer.mTracks.Find(GameplayVault::Key(name)); }
    // Returns a reference so that tests can both set and read the flags; the event id must have
    // score info, since the pointer is not checked.
    unsigned int& Flags(const char* eventId) { return mRecords.Races().GetScoreInfo(Hash(eventId))->mFlags; }

    // Declared before mCareer, so the records exist before the career is built and outlive it.
    RaceRecords::Database mRecords{RacesAndTracks()};
    GCareer mCareer;
};

TEST_F(CareerTracks, ATrackAnswersFromItsRace)
{
    GRaceDatabase& db = mRecords.Races();
    EXPECT_EQ(TrackOf("t1").GetRaceParameters(), db.GetRaceFromKey(GameplayVault::Key("r1")));
    EXPECT_EQ(TrackOf("t4").GetRaceParameters(), nullptr);

    EXPECT_FALSE(TrackOf("t1").GetIsAvailable()) << "not unlocked in the career yet";
    Flags("e1") |= GRaceDatabase::kUnlocked_QuickRace;
    EXPECT_FALSE(TrackOf("t1").GetIsAvailable()) << "a quick-race unlock is not a career one";
    Flags("e1") |= GRaceDatabase::kUnlocked_Career;
    EXPECT_TRUE(TrackOf("t1").GetIsAvailable());
    EXPECT_FALSE(TrackOf("t4").GetIsAvailable()) << "no race";

    // Both strings are present, so a wrong tag would show up as the other name: 7 is padded to
    // 007, and no race gives 000.
    AddLanguageString(bStringHash("TRACK_NAME_007"), "Harbour Run");
    AddLanguageString(bStringHash("TRACK_NAME_000"), "Unknown Road");
    EXPECT_STREQ(TrackOf("t1").GetName(), "Harbour Run");
    EXPECT_STREQ(TrackOf("t4").GetName(), "Unknown Road") << "tag 0 without a race";
    // The qualified call picks the base class version, which takes no part in the localised
    // lookup.
    EXPECT_STREQ(TrackOf("t1").GCareerElement::GetName(), "t1") << "the element's own name is its debug name";
}

TEST_F(CareerTracks, AvailableTracksUnlockTheirRacesForTheCareerAndQuickRace)
{
    Flags("e1") = GRaceDatabase::kUnlocked_Career;
    // The extra completed bit shows that existing flags survive the call unchanged.
    Flags("e2") = GRaceDatabase::kUnlocked_Career | GRaceDatabase::kCompleted_ContextQuickRace;
    Flags("e3") = 0;
    mCareer.RivalChallengeRejected(0, GameplayVault::Key("t3"));
    EXPECT_EQ(Flags("e1"), GRaceDatabase::kUnlocked_Career | GRaceDatabase::kUnlocked_QuickRace);
    EXPECT_EQ(Flags("e2"), GRaceDatabase::kUnlocked_Career | GRaceDatabase::kCompleted_ContextQuickRace)
        << "never in quick race";
    EXPECT_EQ(Flags("e3"), 0u) << "an unavailable track unlocks nothing";
}

TEST_F(CareerTracks, ARaceLeadsToTheTrackOfItsEventId)
{
    GRaceDatabase& db = mRecords.Races();
    EXPECT_EQ(mCareer.GetTrackByRaceParameter(db.GetRaceFromKey(GameplayVault::Key("r1"))), &TrackOf("t1"));
    EXPECT_EQ(mCareer.GetTrackByRaceParameter(nullptr), nullptr);

    // Built straight from its record, so it is not an object the database holds; the match has to
    // go from alias to e2, then r2, then t2.
    GRaceParameters alias(GameplayVault::Key("alias"), nullptr);
    EXPECT_EQ(mCareer.GetTrackByRaceParameter(&alias), &TrackOf("t2")) << "the record's event id names the race";

    // The race still exists after this, so the null result comes from the missing track alone.
    mCareer.mTracks.Clear();
    EXPECT_EQ(mCareer.GetTrackByRaceParameter(db.GetRaceFromKey(GameplayVault::Key("r1"))), nullptr);
}

}  // namespace
