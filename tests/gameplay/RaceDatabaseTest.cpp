// Tests of the race database: races and bins from the gameplay class, custom
// races and the start-up race, the score table and its saved forms, the bins
// section and the version hash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "support/RaceRecords.h"

namespace {

using RaceRecords::Bool;
using RaceRecords::Float;
using RaceRecords::Int;
using RaceRecords::Race;
using RaceRecords::Record;

// Score entries and most race lookups go by the hash of the event id ("e1"). The record name
// ("r1") is a different key and goes through GetRaceFromKey.
unsigned int Hash(const char* eventId) { return Attrib::StringHash32(eventId); }

// Three races (r1 quick-race from the start, r3 never in quick race) and
// three bins numbered 1 to 3; bin 1 holds r1 and r2.
std::vector<Record> ThreeRacesThreeBins()
{
    // The tests below count on these totals: three races give a saved score table of 4 + 3 * 16
    // bytes, and three bins give a bins section of 4 + 3 * 6. Adding a race or a bin changes those
    // sizes and the positions that are checked.
    return {Race("r1", "e1", "p2p",
                 [](VaultWriter::CollectionBuilder& c) {
                     Bool(c, "AvailableQR");
                     // The same field serves as a time or a distance by race type: 95.5 is read
                     // back as the best time of the p2p race, while 1200 on the timed circuit is
                     // read back as a best distance.
                     Float(c, "TrackRecord", 95.5f);
                     Int(c, "NumLaps", 2);
                 }),
            Race("r2", "e2", "timedcircuit", [](VaultWriter::CollectionBuilder& c) { Float(c, "TrackRecord", 1200.0f); }),
            Race("r3", "e3", "speedtrap", [](VaultWriter::CollectionBuilder& c) { Bool(c, "NeverInQuickRace"); }),
            {"bin1", "race_bin",
             [](VaultWriter::CollectionBuilder& c) {
                 Int(c, "BinIndex", 1);
                 // The last argument is the position in the bin's race list, so
                 // GetWorldRaceHash(1) has to give r2's event hash.
                 RaceRecords::Key(c, "WorldRaces", "r1", 0);
                 RaceRecords::Key(c, "WorldRaces", "r2", 1);
             }},
            {"bin2", "race_bin", [](VaultWriter::CollectionBuilder& c) { Int(c, "BinIndex", 2); }},
            {"bin3", "race_bin", [](VaultWriter::CollectionBuilder& c) { Int(c, "BinIndex", 3); }}};
}

TEST(RaceDatabase, FindsRacesAndBinsAndStartsTheScoreTable)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    ASSERT_EQ(db.GetStaticRaceCount(), 3u);
    ASSERT_EQ(db.GetBinCount(), 3u);
    GRaceParameters* r1 = db.GetRaceFromHash(Hash("e1"));
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(db.GetRaceFromKey(GameplayVault::Key("r1")), r1);
    EXPECT_EQ(r1->GetNumLaps(), 2);
    EXPECT_EQ(db.GetRaceFromHash(Hash("nope")), nullptr);
    // A race that can't be found counts as excluded, so the answer for an unknown hash is true
    // here and null from the lookup above.
    EXPECT_TRUE(db.IsRaceExcluded(Hash("nope")));
    ASSERT_NE(db.GetBinNumber(1), nullptr);
    EXPECT_EQ(db.GetBinNumber(1)->GetWorldRaceHash(1), Hash("e2"));
    EXPECT_EQ(db.GetBinNumber(9), nullptr);

    // Quick race: r1 unlocked, r2 claimed but locked, r3 has no entry yet.
    EXPECT_TRUE(db.IsQuickRaceUnlocked(Hash("e1")));
    EXPECT_FALSE(db.IsQuickRaceUnlocked(Hash("e2")));
    EXPECT_EQ(db.mRaceScoreInfo[0].mRaceHash, Hash("e1"));
    EXPECT_EQ(db.mRaceScoreInfo[1].mRaceHash, Hash("e2"));
    // A hash of 0 marks an entry that no race has claimed.
    EXPECT_EQ(db.mRaceScoreInfo[2].mRaceHash, 0u);
}

TEST(RaceDatabase, UnknownHashesClaimNoScoreEntries)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    // Four strangers outnumber the three races. If each of them took an entry, a table with one
    // entry per race would have none left for e3.
    for (const char* stranger : {"x1", "x2", "x3", "x4"}) {
        // Both ways into the table are tried, the flag check and the direct lookup, since either
        // could claim an entry for a hash it doesn't know.
        EXPECT_FALSE(db.CheckRaceScoreFlags(Hash(stranger), GRaceDatabase::kUnlocked_Career)) << stranger;
        EXPECT_EQ(db.GetScoreInfo(Hash(stranger)), nullptr) << stranger;
    }
    // The real race still gets its entry.
    GRaceSaveInfo* info = db.GetScoreInfo(Hash("e3"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mRaceHash, Hash("e3"));
}

TEST(RaceDatabase, BestScoresFallBackToTheTrackRecord)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    EXPECT_FLOAT_EQ(db.GetBestTime(Hash("e1")), 95.5f);
    EXPECT_FLOAT_EQ(db.GetBestDistance(Hash("e2")), 1200.0f);
    // The entry is marked completed as well as given a time. With both set, 80.0 replaces the 95.5
    // of the track record.
    db.GetScoreInfo(Hash("e1"))->mFlags |= GRaceDatabase::kCompleted_ContextQuickRace;
    db.GetScoreInfo(Hash("e1"))->mHighScores.mBestTime = 80.0f;
    EXPECT_FLOAT_EQ(db.GetBestTime(Hash("e1")), 80.0f);
}

TEST(RaceDatabase, ScoreTableSavesBigEndianAndRoundTrips)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    GRaceSaveInfo* info = db.GetScoreInfo(Hash("e2"));
    // The flags take four bytes, highest first, so a value that fits in one byte shows up in the
    // last of them, e2[7].
    info->mFlags = 0x41;
    info->mHighScores.mBestDistance = 1500.25f;
    // Speeds are kept as whole hundredths in a 16-bit word: 123.45 becomes 12345 and 99.0 becomes
    // 9900.
    info->mTopSpeed = 123.45f;
    info->mAverageSpeed = 99.0f;

    std::vector<unsigned char> bytes(GRaceDatabase::kMaxScoreTableBytes);
    // A four-byte count and 300 entries of 16 bytes: 4 + 4800.
    EXPECT_EQ(GRaceDatabase::kMaxScoreTableBytes, 4804u);
    ASSERT_EQ(db.SaveScoreTable(bytes.data(), static_cast<unsigned int>(bytes.size())), 4u + 3 * 16);
    const unsigned char count[4] = {0, 0, 0, 3};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4), std::vector<unsigned char>(count, count + 4));
    // Skips the count and the first entry. Within an entry the hash is at bytes 0 to 3, the flags
    // at 4 to 7, the best score at 8 to 11 and the top speed at 12 and 13.
    const unsigned char* e2 = bytes.data() + 4 + 16;
    const unsigned int hash = Hash("e2");
    EXPECT_EQ(e2[0], hash >> 24);
    EXPECT_EQ(e2[3], hash & 0xff);
    EXPECT_EQ(e2[7], 0x41);
    EXPECT_EQ((e2[12] << 8) | e2[13], 12345);

    // Wiping the table first means the values checked below can only come from the saved bytes.
    db.ClearRaceScores();
    ASSERT_EQ(db.LoadScoreTable(bytes.data(), static_cast<unsigned int>(bytes.size())), 4u + 3 * 16);
    const GRaceSaveInfo* back = db.GetScoreInfo(Hash("e2"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mFlags, 0x41u);
    EXPECT_FLOAT_EQ(back->mHighScores.mBestDistance, 1500.25f);
    EXPECT_EQ(back->mTopSpeed.mWord, 12345);
    EXPECT_EQ(back->mAverageSpeed.mWord, 9900);
}

TEST(RaceDatabase, DamagedScoreTablesAreRefused)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    std::vector<unsigned char> bytes(GRaceDatabase::kMaxScoreTableBytes);
    const unsigned int saved = db.SaveScoreTable(bytes.data(), static_cast<unsigned int>(bytes.size()));
    // Set after the save, so the saved bytes don't hold it. A load that touched the table before
    // refusing would lose this flag.
    db.GetScoreInfo(Hash("e3"))->mFlags = 0x8;
    struct Case {
        const char* what;
        unsigned int count;
        // The size told to the loader, not that of the buffer: saved - 1 is one byte short of the
        // three entries, and 3 is too short for the count itself.
        unsigned int size;
    } cases[] = {{"count above 300", 301, static_cast<unsigned int>(bytes.size())},
                 {"count past the bytes", 3, saved - 1},
                 {"no count", 3, 3}};
    for (const Case& c : cases) {
        std::vector<unsigned char> damaged = bytes;
        // Only the low two bytes of the big-endian count change, as the upper two are already
        // zero. 301 is written as 1 and 45.
        damaged[2] = static_cast<unsigned char>(c.count >> 8);
        damaged[3] = static_cast<unsigned char>(c.count);
        EXPECT_EQ(db.LoadScoreTable(damaged.data(), c.size), 0u) << c.what;
        EXPECT_EQ(db.GetScoreInfo(Hash("e3"))->mFlags, 0x8u) << c.what << ": the table is left alone";
    }
}

TEST(RaceDatabase, LoadingKeepsTheFirstEntriesOfKnownRaces)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    std::vector<GRaceSaveInfo> saved(5);
    // One race that doesn't exist, and e2 twice. The unknown one is skipped and the second e2
    // dropped, so saved entries 1, 2 and 3 end up as table entries 0, 1 and 2.
    const char* ids[5] = {"gone", "e3", "e2", "e1", "e2"};
    for (int i = 0; i < 5; ++i) {
        saved[i] = GRaceSaveInfo{};
        saved[i].mRaceHash = Hash(ids[i]);
        saved[i].mFlags = 0x4;
        // The points hold the position in the saved list, which tells the two e2 entries apart: 2
        // for the first, 4 for the second.
        saved[i].mHighScores.mBestPoints = static_cast<unsigned int>(i);
    }
    db.LoadBestScores(saved.data(), 5);
    EXPECT_EQ(db.mRaceScoreInfo[0].mRaceHash, Hash("e3"));
    EXPECT_EQ(db.mRaceScoreInfo[1].mRaceHash, Hash("e2"));
    EXPECT_EQ(db.mRaceScoreInfo[1].mHighScores.mBestPoints, 2u) << "the first of the two";
    EXPECT_EQ(db.mRaceScoreInfo[2].mRaceHash, Hash("e1"));
    // The saved flags were just 0x4. The quick race unlock is added again on loading because r1 is
    // available from the start.
    EXPECT_EQ(db.mRaceScoreInfo[2].mFlags, 0x4u | GRaceDatabase::kUnlocked_QuickRace);
}

TEST(RaceDatabase, BinsSectionIsSixBytesABinAndRefusesShortInput)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    // Two different bytes, so a swapped byte order would show in the output.
    db.GetBinNumber(2)->mStats.mRacesWon = 0x0102;
    unsigned char out[64] = {};
    // A four-byte count and three bins of six bytes: 4 + 18.
    ASSERT_EQ(db.SerializeBins(out), 22u);
    EXPECT_EQ(out[3], 3);
    // Bin 1 fills bytes 4 to 9, so bin 2 starts at 10. Its record opens with the bin number and
    // ends with the races won, both high byte first.
    const unsigned char bin2[6] = {0, 2, 0, 2, 1, 2};
    EXPECT_EQ(std::vector<unsigned char>(out + 10, out + 16), std::vector<unsigned char>(bin2, bin2 + 6));

    db.GetBinNumber(2)->mStats.mRacesWon = 0;
    // One byte short of the third bin. The whole section is refused before a bin is changed, which
    // is why bin 2 still has no wins on the next line.
    EXPECT_EQ(db.DeserializeBins(out, 21), 0u) << "a count that runs past the bytes";
    EXPECT_EQ(db.GetBinNumber(2)->mStats.mRacesWon, 0);
    out[5] = 7;  // bin 1 becomes bin 7, which no longer exists: skipped
    // The skipped bin's six bytes still count as read, so the result is the full 22 and the bins
    // after it load from the right place.
    EXPECT_EQ(db.DeserializeBins(out, 22), 22u);
    EXPECT_EQ(db.GetBinNumber(2)->mStats.mRacesWon, 0x0102);
}

TEST(RaceDatabase, CustomRacesPackAndTheStartupRaceOutlivesItsFree)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    GRaceParameters* r1 = db.GetRaceFromHash(Hash("e1"));
    GRaceCustom* a = db.AllocCustomRace(r1);
    GRaceCustom* b = db.AllocCustomRace(r1);
    GRaceCustom* c = db.AllocCustomRace(db.GetRaceFromHash(Hash("e2")));
    // Three races from the records and three custom ones.
    ASSERT_EQ(db.GetRaceCount(), 6u);
    c->SetNumLaps(5);
    EXPECT_EQ(c->GetNumLaps(), 5);
    // The new lap count has to reach the custom race's own gameplay object as well, not just the
    // value the getter returns.
    EXPECT_EQ(c->GetGameplayObj()->NumLaps(), 5);
    EXPECT_EQ(db.GetRaceFromHash(Hash("e2"))->GetNumLaps(), 0) << "the race it copies is unchanged";
    EXPECT_FLOAT_EQ(c->GetTrackRecord(), 1200.0f) << "other settings read through";

    db.FreeCustomRace(b);
    ASSERT_EQ(db.GetRaceCount(), 5u);
    // Freeing the middle race closes the gap: c moves from slot 2 to slot 1. An index into the
    // custom races is therefore not stable across a free, while the pointer is.
    EXPECT_EQ(db.mRaceCustom[1], c);
    // Custom races are numbered after the static ones, so slot 1 is race 3 + 1 = 4.
    EXPECT_EQ(db.GetRaceParameters(db.GetStaticRaceCount() + 1), c);

    db.SetStartupRace(a, GRace::kRaceContext_QuickRace);
    // While a is the start-up race, this doesn't destroy it. The race goes once ClearStartupRace
    // lets go of it, which brings the count from 5 to 4 and moves c to slot 0.
    db.FreeCustomRace(a);
    EXPECT_EQ(db.GetStartupRace(), a);
    EXPECT_EQ(a->GetNumLaps(), 2) << "still usable";
    db.ClearStartupRace();
    EXPECT_EQ(db.GetStartupRace(), nullptr);
    EXPECT_EQ(db.GetRaceCount(), 4u);
    EXPECT_EQ(db.mRaceCustom[0], c);
}

TEST(RaceDatabase, VersionHashesTheNonZeroBytesOfTheIndexRecordsBigEndian)
{
    RaceRecords::Database records({Race("r1", "e1", "p2p")});
    GRaceDatabase& db = records.Races();
    const GRaceIndexData& r = db.mRaceIndex[0];
    unsigned int h = 0xFFFFFFFFu;
    // Feeds a value in from its highest byte down and leaves out zero bytes: 0x00010002 mixes in
    // 1, then 2. The order of the calls below matters, because each step multiplies what came
    // before.
    auto add = [&h](unsigned int v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            const unsigned int b = (v >> (8 * i)) & 0xff;
            if (b != 0) h = h * 33 + b;
        }
    };
    add(r.mKey, 4);
    add('e', 1);
    add('1', 1);
    add(r.mRaceHash, 4);
    add(r.mFlags, 4);  // midday: time of day 0
    // length, tag, cash and five byte counts: zero here, and zero bytes add nothing
    add(r.mRaceType, 1);
    // Four car type hashes go in, and in this record they all equal the first.
    for (int i = 0; i < 4; ++i) add(r.mPlayer1CarTypeHash, 4);
    EXPECT_EQ(r.mFlags, GRaceIndexData::kFlag_MiddayRace);
    EXPECT_EQ(r.mPlayer1CarTypeHash, Attrib::StringHash32(""));
    EXPECT_EQ(db.ComputeVersion(), h);
}

TEST(RaceDatabase, WinnerScoresKeepTheBetterResultOfTheSameQuantity)
{
    RaceRecords::Database records(ThreeRacesThreeBins());
    GRaceDatabase& db = records.Races();
    GRaceStatus status;
    // The score update reads the race through this global, which now points at a local object. It
    // has to be null again before the test returns.
    GRaceStatus::fObj = &status;
    status.mRaceContext = GRace::kRaceContext_QuickRace;
    status.mRacerCount = 1;
    status.fRaceLength = 1000.0f;  // the lap distance is the share of it driven
    GRacerInfo& winner = status.mRacerInfo[0];
    winner.Finish(kFinishReason_Completed);
    winner.mRanking = 1;

    // Timed circuit: the lap distance is both compared and stored.
    status.mRaceParms = db.GetRaceFromHash(Hash("e2"));
    // 90 percent of the 1000 set above gives a lap distance of 900.
    winner.mPctRaceComplete = 90.0f;
    db.UpdateRaceScore(1, nullptr);
    const GRaceSaveInfo* info = db.GetScoreInfo(Hash("e2"));
    EXPECT_FLOAT_EQ(info->mHighScores.mBestDistance, 900.0f) << "first completion stored";
    EXPECT_EQ(info->mFlags & 0x41u, 0x41u);
    // The total distance goes up while the lap share falls to 700. If the total were compared
    // instead, this worse lap would count as a better result.
    winner.mDistanceDriven = 5000.0f;
    winner.mPctRaceComplete = 70.0f;
    db.UpdateRaceScore(1, nullptr);
    EXPECT_FLOAT_EQ(info->mHighScores.mBestDistance, 900.0f) << "a worse lap distance never overwrites";
    winner.mPctRaceComplete = 95.0f;
    // Cleared beforehand, so the flag could only be set again by the update that follows, and a
    // second completion must not do that.
    db.ClearNewlyCompleted(Hash("e2"));
    db.UpdateRaceScore(1, nullptr);
    EXPECT_FLOAT_EQ(info->mHighScores.mBestDistance, 950.0f);
    EXPECT_EQ(info->mFlags & GRaceDatabase::kNewly_Completed, 0u) << "second completion";
    GRaceStatus::fObj = nullptr;
}

}  // namespace
