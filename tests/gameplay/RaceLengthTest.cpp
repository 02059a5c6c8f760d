// Measuring races on the road loop with the real path finder: the legs of a
// point-to-point race, a circuit whose start lies behind its finish line,
// the race distances at the road nodes, a shortcut across a corner, the
// route marked from the start, and the race's speed traps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/hash/UCrc32.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "sim/Sim.h"
#include "support/GameplayVault.h"
#include "support/RaceLoop.h"
#include "support/RaceRecords.h"
#include "support/RaceSetup.h"
#include "support/ThrowingAsserts.h"
#include "world/PathFinder.h"
#include "world/WRoadNetwork.h"

namespace {

using V3 = UMath::Vector3;

class RaceLengthTest : public RaceLoopTest {
protected:
    void SetUp() override
    {
        RaceLoopTest::SetUp();
        Sim::Init(UCrc32("NoKernel"), Sim::USER_SINGLE);
        ASSERT_NE(Sim::IActivity::CreateInstance(UCrc32("PathFinder"), Sim::Param()), nullptr);
        GRaceStatus::Init();
        mParms.mHasStart = true;
        mParms.mHasFinishLine = true;
    }
    void TearDown() override
    {
        GRaceStatus::Shutdown();
        mParms.Clear();
        delete PathFinder::pInstance;
        Sim::Shutdown();
        RaceLoopTest::TearDown();
        // The road world's surface database would stand in the way of the
        // gameplay vault the other tests here load.
        SurfaceDatabase::Release();
    }
    void Route(const V3& start, const V3& startDir, std::initializer_list<std::pair<V3, V3>> checkpoints,
               const V3& finish, const V3& finishDir)
    {
        mParms.mStartPosition = start;
        mParms.mStartDirection = startDir;
        mParms.mNumCheckpoints = 0;
        for (const auto& c : checkpoints) {
            mParms.mCheckpointPositions[mParms.mNumCheckpoints] = c.first;
            mParms.mCheckpointDirections[mParms.mNumCheckpoints++] = c.second;
        }
        mParms.mFinishPosition = finish;
        mParms.mFinishDirection = finishDir;
    }
    static constexpr float kArc = 3.14159265f * 10.0f;  // a quarter circle of radius 20 m

    // The race parameters made afresh from the route and settings.
    void Bind() { GRaceStatus::fObj->mRaceParms = mParms.Bind(true); }

    RaceSetup::Race mParms;
};

TEST_F(RaceLengthTest, PointToPointHasOneLegMoreThanCheckpointsAndOneLength)
{
    // From the bottom straight round three corners to the left straight.
    Route({45, 0, 20}, {1, 0, 0}, {{{100, 0, 60}, {0, 0, 1}}, {{60, 0, 100}, {-1, 0, 0}}}, {20, 0, 60}, {0, 0, -1});
    GRaceStatus& race = *GRaceStatus::fObj;
    Bind();
    race.DetermineRaceLength();
    EXPECT_EQ(race.mNumRaceSegments, 3);
    const float expected = 35.0f + kArc + 40.0f + kArc + 40.0f + kArc + 20.0f;
    EXPECT_NEAR(race.fRaceLength, expected, 1.0f);
    EXPECT_EQ(race.fFirstLapLength, race.fRaceLength);
    EXPECT_EQ(race.fSubsequentLapLength, race.fRaceLength);
    EXPECT_NEAR(race.mSegmentLengths[0], 35.0f + kArc + 20.0f, 1.0f);
    EXPECT_EQ(race.mStartLineSegmentIndex, 0);
    EXPECT_EQ(race.mFinishLineSegmentIndex, 6);
    for (int s = 0; s < RaceLoop::kNumSegments; ++s) EXPECT_EQ(Seg(s).IsInRace(), s != 7) << s;
}

TEST_F(RaceLengthTest, ACircuitStartingBehindTheFinishHasALongerFirstLap)
{
    // The finish 50 m on from the start: the end of the bottom straight,
    // the corner, and 18.6 m up the right straight.
    const float intoStraight = 50.0f - kArc;
    Route({80, 0, 20}, {1, 0, 0}, {{{60, 0, 100}, {-1, 0, 0}}, {{20, 0, 60}, {0, 0, -1}}}, {100, 0, 40 + intoStraight},
          {0, 0, 1});
    mParms.mLooping = true;
    mParms.mNumLaps = 3;
    GRaceStatus& race = *GRaceStatus::fObj;
    Bind();
    race.DetermineRaceLength();
    const float lap = LapLength();
    EXPECT_EQ(race.mNumRaceSegments, 4);
    EXPECT_NEAR(race.fSubsequentLapLength, lap, 1.0f);
    EXPECT_NEAR(race.fFirstLapLength - race.fSubsequentLapLength, 50.0f, 0.5f);
    EXPECT_NEAR(race.fRaceLength, race.fFirstLapLength + 2.0f * race.fSubsequentLapLength, 1e-3f);

    // Every node of the loop is on the route, measured from the finish line and wrapped.
    float previous = -1.0f;
    int wraps = 0;
    for (int node = 0; node < RaceLoop::kNumSegments; ++node) {
        float d = -1.0f;
        ASSERT_TRUE(race.GetNodeRaceDistance(static_cast<unsigned short>(node), &d)) << node;
        EXPECT_GE(d, 0.0f) << node;
        EXPECT_LT(d, race.fSubsequentLapLength) << node;
        if (d < previous) ++wraps;
        previous = d;
    }
    EXPECT_EQ(wraps, 1) << "the distances grow round the loop and wrap once, at the finish";
    float d = 0.0f;
    // Node 3 ends the right straight: 40 - 18.6 m past the finish.
    race.GetNodeRaceDistance(3, &d);
    EXPECT_NEAR(d, 40.0f - intoStraight, 1.0f);
    EXPECT_FALSE(race.GetNodeRaceDistance(99, &d));
    EXPECT_EQ(d, 0.0f);
}

TEST_F(RaceLengthTest, ARaceWithoutAFinishLineIsNotMeasured)
{
    Route({45, 0, 20}, {1, 0, 0}, {}, {20, 0, 60}, {0, 0, -1});
    mParms.mHasFinishLine = false;
    GRaceStatus& race = *GRaceStatus::fObj;
    race.fRaceLength = 5.0f;
    Bind();
    race.DetermineRaceLength();
    EXPECT_EQ(race.fRaceLength, 0.0f);
    EXPECT_EQ(race.mNumRaceSegments, 0);
    EXPECT_TRUE(race.mRaceDistanceMap.empty());
}

TEST_F(RaceLengthTest, TheRouteIsMarkedAHundredMetresOnFromTheStartInTheRacesDirection)
{
    // A race within segment 0: only the marking reaches the segments beyond.
    const struct {
        float startX, dirX;
        std::vector<int> marked;
        bool forward;
    } cases[] = {{45.0f, 1.0f, {0, 1, 2}, true}, {75.0f, -1.0f, {0, 7, 6}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirX);
        WRoadNetwork::ResetRaceSegments();
        Route({c.startX, 0, 20}, {c.dirX, 0, 0}, {}, {c.startX + 20.0f * c.dirX, 0, 20}, {c.dirX, 0, 0});
        Bind();
        GRaceStatus::fObj->DetermineRaceLength();
        for (int s = 0; s < RaceLoop::kNumSegments; ++s) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), s) != c.marked.end();
            EXPECT_EQ(Seg(s).IsInRace(), marked) << s;
            if (marked) {
                EXPECT_EQ(Seg(s).IsRaceForward(), c.forward) << s;
            }
        }
    }
}

TEST_F(RaceLengthTest, TheRaceListsItsSpeedTrapsButNotTheFreeWorldsAndNoMoreThanSixteen)
{
    mParms.mCharacters.push_back({"trap_free", "", [](VaultWriter::CollectionBuilder& c) {
                                      RaceRecords::Bool(c, "FreeWorldSpeedTrap");
                                  }});
    Route({45, 0, 20}, {1, 0, 0}, {}, {65, 0, 20}, {1, 0, 0});
    Bind();
    GTrigger freeWorld(GameplayVault::Key("trap_free")), race(0x7a1), plain(0x7a2);
    freeWorld.mFlags |= GRuntimeInstance::kFlag_TriggerSpeedTrap;
    race.mFlags |= GRuntimeInstance::kFlag_TriggerSpeedTrap;
    GRaceStatus& status = *GRaceStatus::fObj;
    status.DetermineRaceLength();
    ASSERT_EQ(status.nSpeedTraps, 1);
    EXPECT_EQ(status.aSpeedTraps[0], &race);

    std::vector<std::unique_ptr<GTrigger>> more;
    for (int i = 0; i < GRaceStatus::kMaxSpeedTraps; ++i) {
        more.push_back(std::make_unique<GTrigger>(0x7b00u + static_cast<unsigned int>(i)));
        more.back()->mFlags |= GRuntimeInstance::kFlag_TriggerSpeedTrap;
    }
    EXPECT_NE(FailureOf([&] { status.DetermineRaceLength(); }).find("num_speed_traps < kMaxSpeedTraps"),
              std::string::npos);
    EXPECT_EQ(status.nSpeedTraps, GRaceStatus::kMaxSpeedTraps);
}

// The loop with a straight shortcut across its first corner (node 1 to 2),
// a road of its own whose length counts twice.
class ShortcutRaceLengthTest : public RaceLengthTest {
protected:
    ShortcutRaceLengthTest()
    {
        RoadNetworkWriter& roads = mLoop.roads.roads;
        RoadNetworkWriter::Road shortcut;
        shortcut.scale = 512;
        roads.roads.push_back(shortcut);
        RoadNetworkWriter::Segment chord;
        chord.nodes[0] = 1;
        chord.nodes[1] = 2;
        chord.road = 1;
        roads.segments.push_back(chord);
    }
    static constexpr int kChord = RaceLoop::kNumSegments;
    static constexpr float kChordLength = 28.2843f;
};

TEST_F(ShortcutRaceLengthTest, ARevealedShortcutIsALegOfItsOwnMeasuredWithItsRoadsScale)
{
    mParms.mShortcuts = {{90.0f, 0.0f, 30.0f}};
    Route({45, 0, 20}, {1, 0, 0}, {}, {100, 0, 60}, {0, 0, 1});
    Bind();
    GMarker marker(GameplayVault::Key("m_cut0"));
    GRaceStatus& race = *GRaceStatus::fObj;
    race.DetermineRaceLength();
    ASSERT_TRUE(Seg(kChord).IsShortcut());
    EXPECT_TRUE(Seg(kChord).IsInRace()) << "the path takes the shortcut";
    EXPECT_NEAR(race.fRaceLength, 35.0f + 2.0f * kChordLength + 20.0f, 0.5f);
    float d = 0.0f;
    ASSERT_TRUE(race.GetNodeRaceDistance(1, &d));
    EXPECT_NEAR(d, 35.0f, 0.5f);
    ASSERT_TRUE(race.GetNodeRaceDistance(2, &d));
    EXPECT_NEAR(d, 35.0f + 2.0f * kChordLength, 0.5f) << "the main road goes on from the shortcut's end";
    ASSERT_TRUE(race.GetNodeRaceDistance(3, &d));
    EXPECT_NEAR(d, 35.0f + 2.0f * kChordLength + 40.0f, 0.5f);
}

TEST_F(RaceLengthTest, EnteringABinLiftsTheRaceRouteOfTheBinLeftAndTakesTheNewOne)
{
    Route({45, 0, 20}, {1, 0, 0}, {}, {65, 0, 20}, {1, 0, 0});
    Bind();
    GRaceStatus& race = *GRaceStatus::fObj;
    race.DetermineRaceLength();
    ASSERT_TRUE(Seg(0).IsInRace());
    RaceRecords::Database bins({{"bin_a", "race_bin", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "BinIndex", 1); }},
                                {"bin_b", "race_bin", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "BinIndex", 2); }}});
    ASSERT_EQ(bins.Races().GetBinCount(), 2u);
    race.mRaceBin = nullptr;  // any earlier bin went with the earlier race database
    race.EnterBin(0);
    EXPECT_EQ(race.mRaceBin, bins.Races().GetBin(0));
    EXPECT_TRUE(Seg(0).IsInRace()) << "no bin was left";
    race.EnterBin(1);
    EXPECT_EQ(race.mRaceBin, bins.Races().GetBin(1));
    EXPECT_FALSE(Seg(0).IsInRace()) << "the route goes with the bin left";
    race.EnterBin(2);
    EXPECT_EQ(race.mRaceBin, nullptr) << "no such bin";
}

}  // namespace
