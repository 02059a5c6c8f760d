// The world unit's fixed name tables.
#include <gtest/gtest.h>

#include <cstring>

#include "core/hash/bStringHash.h"
#include "world/WorldUnitTables.h"

// Each row sits at the index equal to its id, and the spot checks further down rely on that when
// they use r.id as the index.
TEST(WorldUnitTables, CarPartIdentifiersAreNamedAndKeyedByTheirNames)
{
    // ASSERT rather than EXPECT, because the rows read below reach index 105, the last of 106.
    ASSERT_EQ(CarPartIDNames.count, 106);
    for (int i = 0; i < CarPartIDNames.count; ++i) {
        const CarPartIDName& row = CarPartIDNames.rows[i];
        EXPECT_EQ(row.id, i);
        EXPECT_EQ(row.key, UCrc32(row.name)) << row.name;
    }
    const struct {
        int id;
        const char* name;
    } rows[] = {{0, "BASE"}, {23, "BODY"}, {56, "ATTACHMENT0"}, {71, "ATTACHMENT15"}, {85, "BRAKE"}, {105, "MISC"}};
    for (const auto& r : rows) EXPECT_STREQ(CarPartIDNames.rows[r.id].name, r.name);

    ASSERT_EQ(CarPartIDOldNames.count, 1);
    EXPECT_EQ(CarPartIDOldNames.rows[0].id, 85);
    EXPECT_STREQ(CarPartIDOldNames.rows[0].name, "BRAKE");
    EXPECT_EQ(CarPartIDOldNames.rows[0].key, UCrc32("BRAKE"));
}

TEST(WorldUnitTables, LightMapsEndWithAnEmptyRecord)
{
    // The index is written out, so a record added or removed ahead of it moves the end and this
    // number with it.
    const VehicleFX::FXMap& last = VehicleFX::vehicle_fx_maps[21];
    EXPECT_EQ(last.flags, 0u);
    EXPECT_STREQ(last.name.GetString(), "");
    EXPECT_EQ(VehicleFX::vehicle_fx_maps[15].flags, 0x7000u);
    EXPECT_STREQ(VehicleFX::vehicle_fx_maps[15].name.GetString(), "LIGHT_COPS");
    // The name carries a hash beside its text; this checks that the two agree.
    EXPECT_EQ(VehicleFX::vehicle_fx_maps[15].name.GetHash32(), Attrib::StringHash32("LIGHT_COPS"));
}

TEST(WorldUnitTables, CullingPlanesKeysAndConstants)
{
    // The table is indexed by part constant, so each row's Type has to equal its position for
    // lookups like the next one to find the right part.
    for (int i = 0; i < NUM_CULLABLE_CAR_PARTS; ++i) EXPECT_EQ(CarPartCullingPlaneInfoTable[i].Type, i);
    const CarPartCullingPlaneInfo& under = CarPartCullingPlaneInfoTable[CULLABLE_CAR_PART_UNDERNEATH];
    EXPECT_STREQ(under.Name, "CULLABLE_CAR_PART_UNDERNEATH");
    EXPECT_EQ(under.Polarity, CULLING_POLARITY_ALL_MUST_BE_VISIBLE);
    EXPECT_EQ(under.NumPlanes, 2);
    // Exact comparison works here only because the expected value is a float literal too; -0.07 as
    // a double would differ.
    EXPECT_EQ(under.Normal[0].x, -0.07f);
    EXPECT_EQ(CarPartCullingPlaneInfoTable[CULLABLE_CAR_PART_TIRE_FL].NormalDistance[2], -0.298f);

    EXPECT_EQ(CarReplacementDecalHash[0], bStringHash("BOTTOM_DECAL"));
    EXPECT_EQ(CarReplacementDecalHash[25], bStringHash("RIGHT_REAR_WINDOW_DECAL"));
    EXPECT_EQ(gTrunkAudioMarkerHash[11], bStringHash("MARKER_AUDIO_COMP_11"));
    EXPECT_EQ(hashPattern00, bStringHash("PATTERN00"));
    EXPECT_EQ(Tweak_WindNoise.MaxSpeed, 130.0f);
    EXPECT_EQ(feposoff.z, -0.35f);
    EXPECT_EQ(gVinylOffsetTable.count, 1);
    EXPECT_EQ(gVinylOffsetTable.entries[0].hash, 0xFFFFFFFFu);
}
