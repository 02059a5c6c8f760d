// The car of a challenge event: its name key (through the stable for a preset
// ride, through the vehicle record otherwise) and its preset car's debug name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CarStableFixture.h"
#include "database/DALManager.h"

namespace {

using StableFixture::CarStableTest;

// The player's car of a race: a preset ride names a stable car or a preset
// car by its upper-case name, any other names a vehicle record.
RaceRecords::Record CarRace(const std::string& eventId, const std::string& car, bool presetRide)
{
    return RaceRecords::Race("race_" + eventId, eventId, "circuit", [=](VaultWriter::CollectionBuilder& c) {
        RaceRecords::Text(c, "Player1CarType", car);
        if (presetRide) RaceRecords::Bool(c, "UsePresetRide");
    });
}

int Event(const char* eventId) { return static_cast<int>(Attrib::StringHash32(eventId)); }

class ChallengeCarDataTest : public CarStableTest {
protected:
    void SetUp() override
    {
        CarStableTest::SetUp();
        gTheDALManager.Reset();
        // The stable's records again, with the races, as the race database.
        std::vector<RaceRecords::Record> records = StableFixture::Records();
        for (const RaceRecords::Record& r :
             {CarRace("cc.preset", "PRESET_A", true), CarRace("cc.stable", "xcar_debug", true),
              CarRace("cc.vehicle", "xcar", false), CarRace("cc.nocar", "nocar", false),
              CarRace("cc.nopreset", "PRESET_Z", true)})
            records.push_back(r);
        mRaces = std::make_unique<RaceRecords::Database>(records);
    }
    void TearDown() override
    {
        mRaces.reset();
        gTheDALManager.Reset();
        CarStableTest::TearDown();
    }
    std::unique_ptr<RaceRecords::Database> mRaces;
};

TEST_F(ChallengeCarDataTest, TheEventsCarNameKey)
{
    // The name key of the stable's "xcar", whose debug name is "xcar_debug".
    const int kestrel = static_cast<int>(Stable().GetCarRecordByHandle(StockCar())->GetNameHash());
    ASSERT_NE(kestrel, 0);
    const struct {
        const char* event;
        bool answered;
    } cases[] = {
        {"cc.stable", true},     // the stable car whose debug name is the preset ride's
        {"cc.vehicle", true},    // the vehicle record's front-end car
        {"cc.preset", false},    // a preset ride that names no stable car
        {"cc.nocar", false},     // no vehicle record of that name
        {"cc.unknown", false},   // no such race
    };
    for (const auto& c : cases) {
        int key = -7;
        EXPECT_EQ(gTheDALManager.GetInt(14011, key, Event(c.event)), c.answered) << c.event;
        EXPECT_EQ(key, c.answered ? kestrel : -7) << c.event;
    }
}

TEST_F(ChallengeCarDataTest, ThePresetCarsDebugName)
{
    char name[16] = "untouched";
    EXPECT_TRUE(gTheDALManager.GetString(14018, name, sizeof name, Event("cc.preset")));
    EXPECT_STREQ(name, "X") << "the preset car's car type";
    for (const char* event : {"cc.nopreset", "cc.vehicle", "cc.unknown"}) {
        std::strcpy(name, "untouched");
        EXPECT_FALSE(gTheDALManager.GetString(14018, name, sizeof name, Event(event))) << event;
        EXPECT_STREQ(name, "") << event;
    }
    char one[1] = {'u'};
    EXPECT_TRUE(gTheDALManager.GetString(14018, one, sizeof one, Event("cc.preset")));
    EXPECT_EQ(one[0], '\0') << "cut to the buffer, terminated";
}

}  // namespace
