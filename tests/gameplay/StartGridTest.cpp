// The start grid: the default and drag layouts behind a start marker or the
// race's start, a position forced by the racer's character, the marker's own
// grid along the road, and failure with nothing to start from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RaceStatusFixture.h"
#include "database/DALManager.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GMarker.h"
#include "gameplay/GStartGrid.h"
#include "support/RaceRecords.h"
#include "support/SurfaceDatabase.h"
#include "world/RoadWorld.h"
#include "support/RunningRace.h"

namespace {

using V3 = UMath::Vector3;

void ExpectNear(const V3& actual, const V3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A start marker record at game position p facing +z (records keep (x, y, z)
// for the game's (-y, z, x)), with the grid fields when given.
RaceRecords::Record StartMarker(const V3& p, int perRow = -1, float rowGap = 0.0f, float width = 0.0f,
                                float degrees = 0.0f)
{
    return {"start", "marker", [=](VaultWriter::CollectionBuilder& c) {
                RaceRecords::Vector3(c, "Position", p.z, -p.x, p.y);
                RaceRecords::Float(c, "Rotation", degrees);
                if (perRow >= 0) RaceRecords::Int(c, "NumCarsPerRow", perRow);
                if (rowGap != 0.0f) RaceRecords::Float(c, "LengthGapBetweenCars", rowGap);
                if (width != 0.0f) RaceRecords::Float(c, "WidthGapBetweenCars", width);
            }};
}

TEST(StartGrid, DefaultPairsAndDragRowsBehindTheMarker)
{
    // At (10, 2, 30) facing +z, so the side vector is +x.
    RaceRecords::Database records({StartMarker({10.0f, 2.0f, 30.0f})}, false);
    GMarker marker(GameplayVault::Key("start"));
    V3 position, direction;

    // Lateral offsets -14, -6, then 6, 14 a row (40 m) back: 20 m further aside a row.
    const struct {
        int index;
        float side, back;
    } pairs[] = {{0, -14.0f, 0.0f}, {1, -6.0f, 0.0f}, {2, 6.0f, 40.0f}, {3, 14.0f, 40.0f}, {5, 34.0f, 80.0f}};
    for (const auto& c : pairs) {
        SCOPED_TRACE(c.index);
        ASSERT_TRUE(GStartGrid::GetDefault(c.index, position, direction, &marker));
        ExpectNear(position, {10.0f + c.side, 2.0f, 30.0f - c.back});
        ExpectNear(direction, {0.0f, 0.0f, 1.0f});
    }

    // Drag: index 5 is the second row (40 m back), second column (4 m to -S).
    ASSERT_TRUE(GStartGrid::GetDrag(5, position, direction, &marker));
    ExpectNear(position, {6.0f, 2.0f, -10.0f});
    ExpectNear(direction, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(GStartGrid::GetDrag(0, position, direction, &marker));
    ExpectNear(position, {10.0f, 2.0f, 30.0f});
}

TEST(StartGrid, TheMarkersRowsAndStaggeredPairs)
{
    // Rows of three, 5 m apart, split about the middle of the road.
    const struct {
        int perRow, index;
        float back, side;
    } cases[] = {{3, 0, 0.0f, -2.0f},  {3, 1, 0.0f, 2.0f},   {3, 2, 0.0f, 7.0f},  {3, 3, 8.0f, -2.0f},
                 {4, 1, 0.0f, -7.0f},  {4, 3, 0.0f, 7.0f},   {1, 2, 16.0f, 2.0f},
                 // Staggered pairs (none or two a row): half and one and a half widths.
                 {2, 0, 0.0f, -2.5f},  {2, 1, 0.0f, 7.5f},   {0, 2, 8.0f, -7.5f}, {0, 3, 8.0f, 2.5f},
                 {2, 7, 24.0f, 2.5f},  {2, 8, 0.0f, 0.0f},   {0, 40, 0.0f, 0.0f}, {2, -1, 0.0f, 0.0f},
                 // A negative row width in the data stays finite.
                 {-1, 3, -24.0f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.perRow) + " a row, index " + std::to_string(c.index));
        float back = -1.0f, side = -1.0f;
        GStartGrid::GetNavSlot(c.index, c.perRow, 8.0f, 5.0f, back, side);
        EXPECT_FLOAT_EQ(back, c.back);
        EXPECT_FLOAT_EQ(side, c.side);
    }
}

using StartGridRace = RaceTest::RaceStatusTest;

TEST_F(StartGridRace, WithNothingToStartFromOnlyAForcedPositionPlaces)
{
    RaceRecords::Database records(
        {{"forced", "", [](VaultWriter::CollectionBuilder& c) {
              RaceRecords::Vector3(c, "Position", 1.0f, 2.0f, 3.0f);
              RaceRecords::Float(c, "Rotation", 90.0f);
          }},
         {"driver", "", [](VaultWriter::CollectionBuilder& c) {
              EXPECT_TRUE(c.SetExtra("ForceStartPosition", "CollectionKey", 0,
                                     RaceRecords::Raw(GameplayVault::Key("forced"))));
          }},
         {"plain", "", nullptr}},
        false);
    GCharacter driver(GameplayVault::Key("driver"));
    GCharacter plain(GameplayVault::Key("plain"));
    Race().AddRacer(&plain);
    Race().AddRacer(&driver);
    ASSERT_EQ(Race().GetRaceParameters(), nullptr);

    V3 position = {9.0f, 9.0f, 9.0f}, direction = position;
    EXPECT_FALSE(GStartGrid::GetGrid(0, position, direction, nullptr)) << "no marker, race or startup race";
    EXPECT_FALSE(GStartGrid::GetGrid(2, position, direction, nullptr)) << "past the racers";
    ASSERT_TRUE(GStartGrid::GetGrid(1, position, direction, nullptr));
    ExpectNear(position, {-2.0f, 3.0f, 1.0f});
    ExpectNear(direction, GameplayDirection(90.0f));
    EXPECT_NEAR(direction.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(direction.x), 1.0f, 1e-5f) << "a quarter turn from +z";
}

TEST_F(StartGridRace, WithoutAMarkerTheRacesStartIsUsedAndDragRacesUseTheDragGrid)
{
    mParms.mHasStart = true;
    mParms.mStartPosition = {0.0f, 1.0f, 0.0f};
    mParms.mStartDirection = {1.0f, 0.0f, 0.0f};  // side vector -z
    const struct {
        const char* type;
        int index;
        V3 expected;
    } cases[] = {{"circuit", 2, {-40.0f, 1.0f, -6.0f}}, {"drag", 4, {-40.0f, 1.0f, 0.0f}}, {"drag", 2, {0.0f, 1.0f, 8.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.index));
        mParms.mRaceTypeName = c.type;
        Rebind();
        V3 position, direction;
        ASSERT_TRUE(GStartGrid::GetGrid(c.index, position, direction, nullptr));
        ExpectNear(position, c.expected);
        ExpectNear(direction, {1.0f, 0.0f, 0.0f});
    }
}

// The grid along the road from a start marker on the bottom straight of the
// road loop (heading +x; one 3.5 m lane each way, centres 1.75 m aside).
class StartGridRoad : public RoadWorldTest {
protected:
    void TearDown() override
    {
        gTheDALManager.Reset();
        RoadWorldTest::TearDown();
        SurfaceDatabase::Release();  // the gameplay tests load databases of their own
    }
    // A marker 1 m left of the road's middle at x = 50, facing +x.
    std::unique_ptr<RaceRecords::Database> Marker(int perRow)
    {
        return std::make_unique<RaceRecords::Database>(
            std::vector<RaceRecords::Record>{StartMarker({50.0f, 0.0f, 21.0f}, perRow, 8.0f, 5.0f, -90.0f)}, false);
    }
};

TEST_F(StartGridRoad, RowsRunAlongTheRoadAndLandOnItsLanes)
{
    RoadWorld world;
    Start(world);
    auto records = Marker(3);
    GMarker marker(GameplayVault::Key("start"));
    ASSERT_NEAR(marker.mDirection.x, 1.0f, 1e-4f) << "the record faces along the road";

    V3 first, second, next, direction;
    ASSERT_TRUE(GStartGrid::GetNav(0, first, direction, &marker));
    ExpectNear(direction, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(GStartGrid::GetNav(2, second, direction, &marker));
    ASSERT_TRUE(GStartGrid::GetNav(3, next, direction, &marker));
    // Index 0 is 2 m left of the middle: its lane is the left one (+z);
    // index 2 is 7 m right: the right lane.
    // (Lane centres on the road's spline: within 1 cm.)
    ExpectNear(first, {50.0f, 0.0f, 21.75f}, 0.01f);
    ExpectNear(second, {50.0f, 0.0f, 18.25f}, 0.01f);
    // Index 3 starts the next row, one row gap along the road.
    ExpectNear(next, {58.0f, 0.0f, 21.75f}, 0.01f);

    // A race each racer runs alone starts everyone on the marker.
    const RunningRace timeAttack("timeattack");
    ASSERT_TRUE(GStartGrid::GetNav(3, next, direction, &marker));
    ExpectNear(next, {50.0f, 0.0f, 21.0f});
}

TEST_F(StartGridRoad, NoRoadNearTheMarkerLeavesTheDefaultGrid)
{
    RoadWorld world;
    Start(world, [](TaggedGroupWriter&, int) {});
    auto records = Marker(3);
    GMarker marker(GameplayVault::Key("start"));
    V3 position, direction;
    EXPECT_FALSE(GStartGrid::GetNav(0, position, direction, &marker));
    ASSERT_TRUE(GStartGrid::GetGrid(0, position, direction, &marker));
    // Facing +x the side vector is -z: 14 m to +z.
    ExpectNear(position, {50.0f, 0.0f, 35.0f});
}

}  // namespace
