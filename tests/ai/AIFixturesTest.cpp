// The race loop, the test car, the AI tuning and the one seed that the AI
// and gameplay tests build on, and the road and random-number services the
// drivers read through them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "attrib/gen/AttribGen.h"
#include "core/random/SimRandom.h"
#include "core/random/bRandom.h"
#include "core/tune/Table.h"
#include "core/umath/UMath.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/ITransmission.h"
#include "support/AITuning.h"
#include "support/RaceCar.h"
#include "support/RaceLoop.h"
#include "support/TestSeed.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNav.h"

namespace {

using RaceLoopFixtureTest = RaceLoopTest;

// Even segments are the straights and odd ones the corners, which the loops and segment numbers in
// these tests rely on. The straights run along x or z at 20 and 100, so the loop fills a square of
// 80 m: a 40 m straight plus a 20 m radius at each end.
TEST_F(RaceLoopFixtureTest, LoopOfEightCurvedCornersOverFlatGround)
{
    ASSERT_EQ(static_cast<int>(WRoadNetwork::fNumSegments), RaceLoop::kNumSegments);
    for (int s = 0; s < RaceLoop::kNumSegments; ++s) {
        SCOPED_TRACE(s);
        // Segment s ends at node s + 1, and the remainder brings the last segment back to node 0.
        EXPECT_EQ(Seg(s).fNodeIndex[1], (s + 1) % RaceLoop::kNumSegments) << "the loop closes";
        EXPECT_EQ(WRoadNetwork::GetSegmentProfile(Seg(s), 0).fNumZones, 2) << "two lanes";
    }
    // Straights are 40 m; corners are quarter circles of radius 20 m (about 31.4 m).
    EXPECT_NEAR(Seg(0).GetLength(), 40.0f, 0.1f);
    EXPECT_NEAR(Seg(1).GetLength(), 31.4f, 0.5f);

    // Cookies laid round a corner bend: every corner has curvature.
    for (int corner = 1; corner < RaceLoop::kNumSegments; corner += 2) {
        SCOPED_TRACE(corner);
        // A new navigator for each corner keeps cookies of the previous one out of the trail.
        WRoadNav nav;
        nav.SetNavType(WRoadNav::kTypeDirection);
        nav.SetCookieTrail(true);
        UMath::Vector3 at{}, dir{};
        WRoadNetwork::GetSegmentForwardVector(corner, dir);
        at = WRoadNetwork::fNodes[Seg(corner).fNodeIndex[0]].fPosition;
        ASSERT_TRUE(nav.InitAtPoint(at, dir, true, 1.0f));
        // 15 m is less than half of a corner's 31.4 m, so the newest cookie still lies in the bend
        // and not on the straight after it. The sign of the curvature depends on the direction of
        // the turn, hence the absolute value below.
        nav.IncNavPosition(15.0f, {0, 0, 0}, 0.0f, false);
        EXPECT_GT(std::fabs(nav.pCookieTrail->Newest().Curvature), 1e-3f);
    }

    // The ground is flat asphalt under every corner of the loop.
    WCollisionMgr ground(0, 3);
    for (const UMath::Vector3& p : {UMath::Vector3{20, 5, 20}, UMath::Vector3{100, 5, 20}, UMath::Vector3{100, 5, 100},
                                    UMath::Vector3{20, 5, 100}, UMath::Vector3{60, 5, 60}}) {
        // The starting value is far from the ground, so a lookup that reports success without
        // writing a height still fails the check.
        float height = -99.0f;
        EXPECT_TRUE(ground.GetWorldHeightAtPointRigorous(p, height, nullptr)) << p.x << ", " << p.z;
        EXPECT_NEAR(height, 0.0f, 1e-3f);
    }
    EXPECT_EQ(mTriggers.size(), 3u) << "the finish line and two checkpoints";
}

TEST_F(RaceLoopFixtureTest, RacingLinePointsLieAcrossTheirCookies)
{
    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.SetCookieTrail(true);
    ASSERT_TRUE(nav.InitAtPoint({50, 0, 19}, {1, 0, 0}, false, 1.0f));
    // 60 m is longer than a 40 m straight, so the trail takes in part of a corner as well, where
    // the racing line has reason to move across the road.
    nav.IncNavPosition(60.0f, {0, 0, 0}, 0.0f, false);
    // Without this the loop below could pass on an empty trail.
    ASSERT_GT(nav.pCookieTrail->Count(), 10);
    for (int i = 0; i < nav.pCookieTrail->Count(); ++i) {
        const NavCookie& c = nav.pCookieTrail->NthOldest(i);
        const UMath::Vector2 p = c.get_line_position();
        // LineParam is the share of the way from the left edge to the right one: 0 lies on Left, 1
        // on Right and 0.5 midway. A value outside 0 to 1 would put the point off the road.
        EXPECT_NEAR(p.x, c.Left.x + c.LineParam * (c.Right.x - c.Left.x), 1e-4f);
        EXPECT_NEAR(p.y, c.Left.y + c.LineParam * (c.Right.y - c.Left.y), 1e-4f);
        EXPECT_GE(c.LineParam, 0.0f);
        EXPECT_LE(c.LineParam, 1.0f);
    }
}

// Each starting point lies 2 m to one side of a straight's centre line, with the heading in the
// direction of the lap, so the navigator has to pick the nearest segment and not one it stands on
// exactly.
TEST_F(RaceLoopFixtureTest, NavigatorFindsTheSegmentBesideItAndNodeDistancesGrowRoundTheLap)
{
    struct Case {
        UMath::Vector3 at, dir;
        int segment;
    } cases[] = {
        {{60, 0, 22}, {1, 0, 0}, 0},
        {{102, 0, 60}, {0, 0, 1}, 2},
        {{60, 0, 98}, {-1, 0, 0}, 4},
        {{18, 0, 60}, {0, 0, -1}, 6},
    };
    for (const Case& c : cases) {
        WRoadNav nav;
        ASSERT_TRUE(nav.InitAtPoint(c.at, c.dir, false, 1.0f));
        EXPECT_TRUE(nav.IsValid());
        EXPECT_EQ(nav.fSegmentInd, c.segment);
    }
    const float lap = LapLength();
    // Four straights give 160 m and four quarter circles one full circle of about 125.7 m, so a
    // lap is about 285.7 m.
    EXPECT_NEAR(lap, 4 * 40.0f + 2 * 3.14159265f * 20.0f, 1.0f);
    // Starting below zero lets the first node lie at distance 0 and still pass the strict
    // comparison.
    float previous = -1.0f;
    for (int node = 0; node < RaceLoop::kNumSegments; ++node) {
        const float d = NodeRaceDistance(node);
        EXPECT_GT(d, previous) << node;
        // Distances stay below a full lap, so the start node must read as the beginning of the lap
        // and not as its end.
        EXPECT_LT(d, lap) << node;
        previous = d;
    }
}

// Both fields are packed integers. A length is an unsigned 16-bit share of 1000 m, so 6554 gives
// 6554 * 1000 / 65535, about 100.008 m, and one step is about 0.015 m. An offset is a signed
// 14-bit value: 0x3FFF means -1, about -0.012 m, and 0x2000 means -8192, slightly beyond -100 m.
TEST(RoadRecordFields, SegmentLengthAndLaneOffsetUnits)
{
    struct Length {
        unsigned short bits;
        float metres;
    } lengths[] = {{0, 0.0f}, {65535, 1000.0f}, {6554, 100.0f}, {1, 1000.0f / 65535.0f}};
    for (const Length& l : lengths) {
        WRoadSegment s{};
        s.nLength = l.bits;
        EXPECT_NEAR(s.GetLength(), l.metres, 0.01f) << l.bits;
    }
    // Signed top 14 bits (bits 18..31) x 100 / 8191.
    struct Offset {
        unsigned int top14;
        float metres;
    } offsets[] = {{0, 0.0f}, {8191, 100.0f}, {0x2000, -8192 * 100.0f / 8191.0f}, {0x3FFF, -100.0f / 8191.0f},
                   {287, 287 * 100.0f / 8191.0f}};
    for (const Offset& o : offsets) {
        WRoadLane lane{};
        // 0x3FFF0 fills bits 4 to 17, right up to the lowest offset bit. The tolerance below is
        // less than a tenth of one offset step, so a neighbouring bit that got in would show.
        lane.nBits = (o.top14 << 18) | 0x3FFF0u;  // width and type bits must not leak in
        EXPECT_NEAR(lane.GetOffset(), o.metres, 1e-3f) << o.top14;
    }
}

TEST(RandomSources, SimulationDrawsAreSixteenBitsAndScaleByTwoToTheMinusSixteen)
{
    // A fixed seed makes the run repeatable, so the check on the highest draw cannot fail now and
    // then by chance.
    TestSeed::SeedAll();
    SimRandom& r = Sim::GetRandom();
    unsigned int highest = 0;
    for (int i = 0; i < 5000; ++i) {
        const unsigned int v = r.SimRandom_Generate();
        ASSERT_LE(v, 65535u);
        highest = std::max(highest, v);
    }
    EXPECT_GT(highest, 60000u) << "the whole 16-bit range is used";
    // The copy starts in the same state as the shared generator, and each then takes one draw per
    // pass. They stay in step only while a float draw uses exactly one 16-bit number. The largest
    // draw gives 65535 / 65536 of the range, so the range itself is never returned.
    SimRandom copy = r;
    for (float range : {1.0f, 360.0f, 0.5f}) {
        const unsigned int v = copy.SimRandom_Generate();
        EXPECT_FLOAT_EQ(r._SimRandom_FloatRange(range), static_cast<float>(v) * range / 65536.0f);
    }
}

TEST(RandomSources, OneSeedRestartsAllThree)
{
    // The three sources are drawn in turn, four times each, and the order is part of the result:
    // two runs match only if every source restarts at the same point.
    const auto draw = [] {
        std::vector<long> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(Sim::GetRandom().SimRandom_Generate());
            out.push_back(bRandom(1000));
            out.push_back(AI::CRand());
        }
        return out;
    };
    TestSeed::SeedAll();
    const std::vector<long> first = draw();
    TestSeed::SeedAll();
    EXPECT_EQ(draw(), first);
    TestSeed::SeedAll(TestSeed::kSeed + 1);
    // One differing number among the twelve is enough here.
    EXPECT_NE(draw(), first);
}

// Inside its range Ramp gives (x - a) / (b - a), so 5 between 0 and 10 is 0.5. An empty, almost
// empty or reversed range gives 0 and not a division: 5 against 3 to 3.000001 would otherwise
// clamp to 1, and 5 against 10 to 0 would come out as 0.5.
TEST(TuningMath, RampAndTableClampAndDegenerateRanges)
{
    struct Case {
        float x, a, b, want;
    } ramps[] = {{5, 0, 10, 0.5f},     {-1, 0, 10, 0.0f}, {11, 0, 10, 1.0f}, {5, 3, 3, 0.0f},
                 {5, 3, 3.000001f, 0.0f}, {5, 10, 0, 0.0f},  {3, 3, 3.1f, 0.0f}};
    for (const Case& c : ramps) EXPECT_FLOAT_EQ(UMath::Ramp(c.x, c.a, c.b), c.want) << c.x << " " << c.a << " " << c.b;

    const float curve[] = {0.0f, 10.0f, 40.0f};
    // Three values spread over 0 to 100 lie 50 apart. 25 is halfway between the first two and
    // gives 5; 75 is halfway between 10 and 40 and gives 25. Beyond either end the end value
    // holds.
    const Table table(curve, 3, 0.0f, 100.0f);
    struct Lookup {
        float x, want;
    } lookups[] = {{-50, 0.0f}, {0, 0.0f}, {25, 5.0f}, {75, 25.0f}, {100, 40.0f}, {1000, 40.0f}};
    for (const Lookup& l : lookups) EXPECT_FLOAT_EQ(table.GetValue(l.x), l.want) << l.x;
}

// The fixture is built anew for each test, so cars and loaded records are not shared between them.
// Each test asserts Loaded first, since everything after it reads those records.
class RaceCarTest : public ::testing::Test {
protected:
    RaceCar mCars;
};

TEST_F(RaceCarTest, TheTestCarIsMadeWithTheDemoTuningAndItsAIRecords)
{
    ASSERT_TRUE(mCars.Loaded());
    PVehicle* car = mCars.Make({60, 0.5f, 18}, {1, 0, 0});
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetDriverClass(), DRIVER_RACER);
    EXPECT_NE(car->GetRigidBody(), nullptr);
    EXPECT_NE(UCOM::QueryInterface<ICollisionBody>(static_cast<IVehicle*>(car)), nullptr);

    const Attrib::Gen::pvehicle& tuning = car->GetVehicleAttributes();
    // The test car borrows the demo car's engine record but has steering gains under its own name,
    // so changing those gains leaves the demo car's record alone.
    EXPECT_EQ(tuning.engine(0).GetCollectionKey(), Attrib::StringToKey(RaceCar::kDemoCar));
    EXPECT_EQ(tuning.pidvalues(0).GetCollectionKey(), Attrib::StringToKey(RaceCar::kName));
    // The car's record holds only a reference; its key is used to open the referenced record with
    // its typed fields.
    const Attrib::Gen::aivehicle ai(tuning.aivehicle().GetCollectionKey(), 0);
    EXPECT_FLOAT_EQ(ai.MaxAISpeed(), 250.0f);
    const Attrib::Gen::pidvalues pid(tuning.pidvalues(0).GetCollectionKey(), 0);
    EXPECT_FLOAT_EQ(pid.KpMax(), 2.0f);
}

// The test car drives as the demo disc's car: the same traction tables in
// every mode (without them its tyres have no sideways grip), and the same AI
// speed and steering tuning as the demo car's own records.
TEST_F(RaceCarTest, TheTestCarHandlesAsTheDemoCar)
{
    ASSERT_TRUE(mCars.Loaded());
    const Attrib::Gen::pvehicle test(Attrib::StringToKey(RaceCar::kName), 0);
    const Attrib::Gen::pvehicle demo(Attrib::StringToKey(RaceCar::kDemoCar), 0);
    ASSERT_TRUE(test.IsValid());
    ASSERT_TRUE(demo.IsValid());
    using Table = const float& (Attrib::Gen::pvehicle::*)(unsigned int) const;
    // Pointers to the accessors let one loop compare every table, and the name tells which one
    // differed. A new traction mode needs a row here to be covered.
    const struct {
        const char* name;
        Table table;
    } tables[] = {{"AI normal", &Attrib::Gen::pvehicle::TractionModeAI_Normal},
                  {"AI powerslide start", &Attrib::Gen::pvehicle::TractionModeAI_PowerslideInit},
                  {"AI powersliding", &Attrib::Gen::pvehicle::TractionModeAI_Powersliding},
                  {"AI spin-out", &Attrib::Gen::pvehicle::TractionModeAI_Spinout},
                  {"AI busted", &Attrib::Gen::pvehicle::TractionModeAI_Busted},
                  {"AI wall assist", &Attrib::Gen::pvehicle::TractionModeAI_WallCollisionAssist},
                  {"AI wall drift", &Attrib::Gen::pvehicle::TractionModeAI_WallCollisionDumbDrift},
                  {"player normal", &Attrib::Gen::pvehicle::TractionMode_Normal},
                  {"player spin-out", &Attrib::Gen::pvehicle::TractionMode_Spinout}};
    for (const auto& t : tables) {
        for (unsigned int i = 0; i < AITuning::kTractionVars; ++i)
            EXPECT_FLOAT_EQ((test.*t.table)(i), (demo.*t.table)(i)) << t.name << " variable " << i;
    }
    // Equality alone would also hold if both cars had all zeros, so the first two variables must
    // be above zero as well.
    EXPECT_GT(test.TractionModeAI_Normal(0), 0.0f) << "the tyres grip sideways";
    EXPECT_GT(test.TractionModeAI_Normal(1), 0.0f) << "the tyres grip sideways";

    const Attrib::Gen::aivehicle testAI(test.aivehicle().GetCollectionKey(), 0);
    const Attrib::Gen::aivehicle demoAI(demo.aivehicle().GetCollectionKey(), 0);
    // Checked before comparing, because two records that were both missing could otherwise agree
    // on default values.
    ASSERT_TRUE(demoAI.IsValid());
    EXPECT_FLOAT_EQ(testAI.TopSpeedMultiplier(), demoAI.TopSpeedMultiplier());
    EXPECT_FLOAT_EQ(testAI.MaxAISpeed(), demoAI.MaxAISpeed());
    EXPECT_FLOAT_EQ(testAI.AccelerationMultiplier(), demoAI.AccelerationMultiplier());
    const Attrib::Gen::pidvalues testPid(test.pidvalues(0).GetCollectionKey(), 0);
    const Attrib::Gen::pidvalues demoPid(demo.pidvalues(0).GetCollectionKey(), 0);
    ASSERT_TRUE(demoPid.IsValid());
    using Gain = const float& (Attrib::Gen::pidvalues::*)() const;
    for (Gain gain : {&Attrib::Gen::pidvalues::TuningThreshold, &Attrib::Gen::pidvalues::KpMin,
                      &Attrib::Gen::pidvalues::KiMin, &Attrib::Gen::pidvalues::KdMin, &Attrib::Gen::pidvalues::KpMax,
                      &Attrib::Gen::pidvalues::KiMax, &Attrib::Gen::pidvalues::KdMax,
                      &Attrib::Gen::pidvalues::PAdaptationGain, &Attrib::Gen::pidvalues::IAdaptationGain,
                      &Attrib::Gen::pidvalues::DAdaptationGain})
        EXPECT_FLOAT_EQ((testPid.*gain)(), (demoPid.*gain)());
}

TEST_F(RaceCarTest, TheAITuningResolves)
{
    ASSERT_TRUE(mCars.Loaded());
    const Attrib::Gen::aiprofile after(Attrib::StringToKey("afterrace"), 0);
    ASSERT_TRUE(after.IsValid());
    EXPECT_FLOAT_EQ(after.BoostSkill(), 0.5f);
    EXPECT_EQ(after.SimultaneousBoosts(), 1);

    const Attrib::Gen::pursuitescalation escalation(Attrib::StringToKey("default"), 0);
    ASSERT_TRUE(escalation.IsValid());
    // At least eight entries are required, so code that indexes this list has entries 0 to 7 to
    // read.
    EXPECT_GE(escalation.Num_decreasingrate(), 8u);
    // The threat and support tables are references as well. Opening entry 0 of each shows that the
    // chain from the escalation record leads to real records.
    const Attrib::Gen::pursuitlevels level0(escalation.threattable(0).GetCollectionKey(), 0);
    const Attrib::Gen::pursuitsupport support0(escalation.supporttable(0).GetCollectionKey(), 0);
    EXPECT_TRUE(level0.IsValid());
    EXPECT_TRUE(support0.IsValid());
    // The name "default" is used by the escalation record too; the class of the record keeps the
    // two apart.
    const Attrib::Gen::carreset reset(Attrib::StringToKey("default"), 0);
    EXPECT_TRUE(reset.IsValid());
}

}  // namespace
