// Tests of race parameters: the index record against the race record, cop
// density, time of day, barriers, race types, car hashes and marker geometry.
#include <gtest/gtest.h>

#include <string>

#include "attrib/AttribHash.h"
#include "attrib/AttribVaultPack.h"
#include "core/hash/bStringHash.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GVault.h"
#include "support/RaceRecords.h"

using namespace RaceRecords;

namespace {

unsigned int KeyOf(const char* name) { return GameplayVault::Key(name); }

// A transient vault that is not loaded.
GVault MakeVault(const char* name)
{
    // Static because the vault is given its address, which must remain valid after this function
    // returns. All vaults made here share the one entry.
    static AttribVaultPackEntry entry{};
    return GVault(&entry, name);
}

// The singleton while it lives: notes each vault it is asked to stream and
// streams none.
class StreamingManager : public GManager {
public:
    // Takes over the singleton slot and remembers the previous holder, which the destructor puts
    // back. Two of these must therefore end in the reverse order of their creation.
    StreamingManager() : mStanding(GManagerBase::mObj) { GManagerBase::mObj = this; }
    ~StreamingManager() override { GManagerBase::mObj = mStanding; }
    unsigned char* GetAvailableVaultBuffer(GVault* vault) override
    {
        // The recorded name is what the tests look at. The null result offers no buffer to stream
        // into.
        streamed.push_back(vault->GetName());
        return nullptr;
    }
    bool ReadVaultData(GVault*, unsigned char*, unsigned char*) override { return false; }
    std::vector<std::string> streamed;
    GManagerBase* mStanding;
};

TEST(RaceParameters, TheIndexAnswersWhileTheVaultIsOutAndOtherGettersLoadIt)
{
    Database records({Race("r1", "1.2.3", "timedcircuit", [](VaultWriter::CollectionBuilder& c) {
        Int(c, "NumLaps", 3);
        Float(c, "CashValue", 12345.0f);
        Bool(c, "IsLoopingRace");
        Bool(c, "CopsInRace");
        Float(c, "TimeLimit", 90.0f);
        Text(c, "CountdownNIS", "COUNT01");
    })}, false);
    // Starts zeroed, so the values checked below were filled in by the constructor of the race.
    GRaceIndexData index{};
    GRaceParameters race(KeyOf("r1"), &index);
    EXPECT_EQ(index.mNumLaps, 3);
    EXPECT_EQ(index.mRaceType, GRace::kRaceType_TimedCircuit);
    EXPECT_STREQ(index.mEventID, "1.2.3");
    // The hash is taken from the event ID, not from the record's name "r1".
    EXPECT_EQ(index.mRaceHash, Attrib::StringHash32("1.2.3"));

    // The vault goes out: the record is gone, the index still answers.
    race.NotifyParentVaultUnloading();
    ASSERT_EQ(race.GetGameplayObj(), nullptr);
    EXPECT_EQ(race.GetNumLaps(), 3);
    EXPECT_EQ(race.GetRaceType(), GRace::kRaceType_TimedCircuit);
    EXPECT_TRUE(race.GetIsLoopingRace());
    EXPECT_TRUE(race.GetCopsEnabled());
    EXPECT_FLOAT_EQ(race.GetCashValue(), 12300.0f) << "three packed digits";
    EXPECT_STREQ(race.GetEventID(), "1.2.3");
    race.NotifyParentVaultLoaded();
    ASSERT_NE(race.GetGameplayObj(), nullptr);

    // Record-only getters load the parent, then the race's own vault.
    StreamingManager manager;
    // Declared after the race, so both vaults are destroyed before it.
    GVault parent = MakeVault("race_bin_a");
    GVault child = MakeVault("race_r1");
    race.mParentVault = &parent;
    race.mChildVault = &child;
    // The time limit is read from the record, so this call requests the vaults. The manager
    // streams nothing, but the record is still present in the test database and the value can be
    // read.
    EXPECT_FLOAT_EQ(race.GetTimeLimit(), 90.0f);
    EXPECT_STREQ(race.GetCountdownNIS(), "COUNT01");
    // A lower bound, since the second getter may ask again. The order of the first two requests is
    // what matters: parent before child.
    ASSERT_GE(manager.streamed.size(), 2u);
    EXPECT_EQ(manager.streamed[0], "race_bin_a");
    EXPECT_EQ(manager.streamed[1], "race_r1");
    // Cleared because the local vaults are destroyed before the race, which would otherwise be
    // left with dangling pointers.
    race.mParentVault = race.mChildVault = nullptr;
}

TEST(RaceParameters, CopDensityLevels)
{
    // Pins the edges of the levels: 33 is still 1, 34 is 2, 66 is still 2 and 67 is 3. Enabled
    // cops lift a density of 0 to level 1 but do not raise 66 or 100 any further.
    struct Case {
        int density;
        bool cops;
        int level;
    } cases[] = {{0, false, 0}, {0, true, 1}, {33, false, 1}, {34, false, 2}, {66, true, 2}, {67, false, 3}, {100, true, 3}};
    std::vector<Record> records;
    for (const Case& c : cases) {
        // The suffix keeps the two records of density 0 apart, as "r0" and "r0c". The checking
        // loop builds its names in the same way and has to match.
        const std::string name = "r" + std::to_string(c.density) + (c.cops ? "c" : "");
        records.push_back(Race(name, name, "p2p", [c](VaultWriter::CollectionBuilder& b) {
            Int(b, "CopDensity", c.density);
            Bool(b, "CopsInRace", c.cops);
        }));
    }
    Database db(records, false);
    for (const Case& c : cases) {
        const std::string name = "r" + std::to_string(c.density) + (c.cops ? "c" : "");
        // One race reads the record directly and the other has an index to answer from. Both must
        // give the same level.
        GRaceParameters plain(KeyOf(name.c_str()), nullptr);
        GRaceIndexData index{};
        GRaceParameters indexed(KeyOf(name.c_str()), &index);
        EXPECT_EQ(plain.GetCopDensity(), c.level) << name;
        EXPECT_EQ(indexed.GetCopDensity(), c.level) << name;
    }
}

TEST(RaceParameters, SunsetAndMiddayByTimeOfDay)
{
    // Sunset begins at exactly 0.8, so 0.79 still counts as midday. Midday reaches down to 0
    // inclusive, and a negative time is neither.
    struct Case {
        const char* name;
        float tod;
        bool sunset, midday;
    } cases[] = {{"dusk", 0.8f, true, false}, {"late", 0.95f, true, false}, {"noon", 0.79f, false, true},
                 {"dawn", 0.0f, false, true}, {"none", -0.5f, false, false}};
    std::vector<Record> records;
    for (const Case& c : cases)
        records.push_back(Race(c.name, c.name, "p2p", [c](VaultWriter::CollectionBuilder& b) { Float(b, "TOD", c.tod); }));
    Database db(records, false);
    for (const Case& c : cases) {
        GRaceParameters plain(KeyOf(c.name), nullptr);
        GRaceIndexData index{};
        GRaceParameters indexed(KeyOf(c.name), &index);
        const GRaceParameters* both[2] = {&plain, &indexed};
        for (const GRaceParameters* race : both) {
            EXPECT_EQ(race->GetIsSunsetRace(), c.sunset) << c.name;
            EXPECT_EQ(race->GetIsMiddayRace(), c.midday) << c.name;
        }
    }
}

TEST(RaceParameters, BarriersTypesAndCarHashes)
{
    Database db({Race("r1", "e1", "speedtrap", [](VaultWriter::CollectionBuilder& c) {
                     // The sign holds the flip and the magnitude the number: -5 and 5 name the
                     // same spline, and the first is flipped.
                     const short barriers[2] = {-5, 5};
                     for (unsigned int i = 0; i < 2; ++i) EXPECT_TRUE(c.Set("Barriers", i, Raw(barriers[i])));
                     Text(c, "Player1CarType", "gti");
                 }),
                 Race("r2", "e2", "rally", [](VaultWriter::CollectionBuilder& c) {
                     Text(c, "Player2CarType", "Preset Car");
                     Bool(c, "UsePresetRide");
                 })},
                false);
    GRaceParameters r1(KeyOf("r1"), nullptr);
    GRaceParameters r2(KeyOf("r2"), nullptr);

    ASSERT_EQ(r1.GetBarrierCount(), 2u);
    // Filled beforehand, so the comparison proves that the name was written.
    char name[32] = "untouched";
    r1.GetBarrierName(0, name);
    EXPECT_STREQ(name, "BARRIER_SPLINE_5");
    EXPECT_TRUE(r1.GetBarrierIsFlipped(0));
    r1.GetBarrierName(1, name);
    EXPECT_STREQ(name, "BARRIER_SPLINE_5");
    EXPECT_FALSE(r1.GetBarrierIsFlipped(1));
    EXPECT_FALSE(r1.GetBarrierIsFlipped(2)) << "past the end";

    EXPECT_EQ(r1.GetRaceType(), GRace::kRaceType_SpeedTrap);
    EXPECT_EQ(r2.GetRaceType(), GRace::kRaceType_None) << "an unknown type name";

    // Car numbers start at 1, so 0 and -1 are outside the range, and player 5 has no car. All
    // three give the all-ones value instead of a hash.
    for (int racer : {0, 5, -1}) EXPECT_EQ(r1.GetPlayerCarTypeHash(racer), 0xFFFFFFFFu) << racer;
    EXPECT_EQ(r1.GetPlayerCarTypeHash(1), Attrib::StringHash32("gti"));
    // UsePresetRide switches the hash function; "gti" above, without the flag, uses the ordinary
    // string hash.
    EXPECT_EQ(r2.GetPlayerCarTypeHash(2), bStringHashUpper("Preset Car")) << "preset rides by their upper-case hash";
    EXPECT_EQ(r1.GetPlayerCarType(5), nullptr);
}

TEST(RaceParameters, MarkersTurnIntoGamePositionsAndDirections)
{
    Database db({{"start", "marker",
                  [](VaultWriter::CollectionBuilder& c) {
                      Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
                      Float(c, "Rotation", 90.0f);
                  }},
                 {"check", "marker", [](VaultWriter::CollectionBuilder& c) { Vector3(c, "Position", 10.0f, -4.0f, 0.5f); }},
                 Race("r1", "e1", "p2p",
                      [](VaultWriter::CollectionBuilder& c) {
                          Key(c, "racestart", "start");
                          // The last argument is the element of the Checkpoint array, here its
                          // first.
                          Key(c, "Checkpoint", "check", 0);
                      }),
                 Race("r2", "e2", "p2p")},
                false);
    GRaceParameters race(KeyOf("r1"), nullptr);
    UMath::Vector3 p, d;
    race.GetStartPosition(p);
    // Marker axes are reordered on reading: game x is minus marker y, game y is marker z and game
    // z is marker x. So (1, 2, 3) becomes (-2, 3, 1).
    EXPECT_FLOAT_EQ(p.x, -2.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    race.GetStartDirection(d);
    EXPECT_NEAR(d.x, -1.0f, 1e-5f);  // +z turned by -90 degrees about the vertical
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    EXPECT_NEAR(d.z, 0.0f, 1e-5f);
    ASSERT_EQ(race.GetNumCheckpoints(), 1u);
    race.GetCheckpointPosition(0, p);
    // The same mapping with a negative y: (10, -4, 0.5) becomes (4, 0.5, 10).
    EXPECT_FLOAT_EQ(p.x, 4.0f);
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 10.0f);
    EXPECT_FALSE(race.HasFinishLine());

    GRaceParameters bare(KeyOf("r2"), nullptr);
    // The vector still holds the checkpoint position, so the zeros show that a race without a
    // start marker writes the origin and does not leave its output alone.
    bare.GetStartPosition(p);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
}

}  // namespace
