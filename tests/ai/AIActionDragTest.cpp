// The drag action on the test car along the four-lane drag strip: the lane
// scores and the lane taken, the speed behind a slower car, side contacts,
// NOS in top gear, botched shifts by skill, the car that is out of the race,
// and a profile with more lanes than the scorer holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIActionDrag.h"
#include "ai/AITuningCurves.h"
#include "ai/AIVehicleRacecar.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/PVehicle.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/DragStripNetwork.h"
#include "support/RaceCar.h"
#include "support/RaceKinds.h"
#include "support/ThrowingAsserts.h"
#include "world/RoadWorld.h"
#include "world/WRoadNav.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// The racer's driver with an engine skill the test may set.
class DragRacer : public AIVehicleRacecar {
public:
    using AIVehicleRacecar::AIVehicleRacecar;
    using AIVehicleRacecar::GetSkill;
    float GetSkill(AISkill skill, bool raw) override
    {
        if (skill == kAISkill_EngineBlowSkill && mEngineSkill >= 0.0f) return mEngineSkill;
        return AIVehicleRacecar::GetSkill(skill, raw);
    }
    float mEngineSkill = -1.0f;
};
Behavior* MakeDragRacer(const BehaviorParams& bp) { return new (kMemCategory_AI, "DragRacer", 0) DragRacer(bp); }
Behavior::Prototype gDragRacer(UCrc32("DragRacerUnderTest"), MakeDragRacer);

// A gearbox in the gear the test sets.
struct Gearbox : UCOM::Object, Stubs::StubTransmission {
    Gearbox() : UCOM::Object(1), StubTransmission(this) {}
    GearID GetGear() const override { return gear; }
    GearID GetTopGear() const override { return top; }
    bool IsGearChanging() const override { return changing; }
    GearID gear = G_FIRST;
    GearID top = G_SIXTH;
    bool changing = false;
};

// An engine that counts the sabotages it is dealt.
struct CountingEngine : UCOM::Object, IEngineDamage {
    CountingEngine() : UCOM::Object(1), IEngineDamage(this) {}
    bool IsBlown() const override { return false; }
    void Blow() override {}
    void Sabotage(float time) override { sabotages.push_back(time); }
    bool IsSabotaged() const override { return !sabotages.empty(); }
    void Repair() override {}
    std::vector<float> sabotages;
};

// The strip loaded, the vaults of the test car, and a drag race running.
class DragActionTest : public RoadWorldTest {
protected:
    void SetUp() override
    {
        RoadWorldTest::SetUp();
        mStrip.roads = DragStripNetwork::Write();
        Start(mStrip);
        mCars = std::make_unique<RaceCar>();
        ASSERT_TRUE(mCars->Loaded());
        mDrag = std::make_unique<RaceKinds::Kind>("drag");
        GRaceStatus::Init();
        GRaceStatus::fObj->mRaceParms = mDrag->Parms();
    }
    void TearDown() override
    {
        mAction.reset();
        RaceCar::DeleteCars();
        if (GRaceStatus::Exists()) {
            GRaceStatus::fObj->mRaceParms = nullptr;
            GRaceStatus::Shutdown();
        }
        mDrag.reset();
        mCars.reset();
        RoadWorldTest::TearDown();
    }

    // The world point of a lane's centre `x` metres along the strip's x axis.
    static UMath::Vector3 LanePoint(int lane, float x)
    {
        int segment = static_cast<int>((x - DragStripNetwork::kStartX) / DragStripNetwork::kSegmentLength);
        segment = std::clamp(segment, 0, DragStripNetwork::kSegments - 1);
        const float t = std::clamp(
            (x - DragStripNetwork::kStartX - DragStripNetwork::kSegmentLength * static_cast<float>(segment)) /
                DragStripNetwork::kSegmentLength,
            0.0f, 1.0f);
        WRoadNav nav;
        nav.InitAtSegment(segment, lane, t);
        return {x, 0.5f, nav.fPosition.z};
    }

    // A racer in the lane at x doing `speed` along x (west when negative),
    // its navigator beside it (held at the strip's end beyond it).
    DragRacer* Place(int lane, float x, float speed)
    {
        const UMath::Vector3 at = LanePoint(lane, x);
        PVehicle* car = mCars->Make(at, {speed < 0.0f ? -1.0f : 1.0f, 0, 0}, DRIVER_RACER);
        if (car == nullptr) return nullptr;
        car->Activate();
        car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("DragRacerUnderTest"));
        car->CommitBehaviorOverrides();
        car->GetSimable()->GetRigidBody()->SetLinearVelocity({speed, 0, 0});
        auto* ai = dynamic_cast<DragRacer*>(car->GetAIVehiclePtr());
        if (ai == nullptr) return nullptr;
        const float along = std::clamp(x, DragStripNetwork::kStartX,
                                       DragStripNetwork::kStartX + DragStripNetwork::kSegmentLength *
                                                                       DragStripNetwork::kSegments - 0.01f);
        const int segment = static_cast<int>((along - DragStripNetwork::kStartX) / DragStripNetwork::kSegmentLength);
        const float t = (along - DragStripNetwork::kStartX - DragStripNetwork::kSegmentLength * segment) /
                        DragStripNetwork::kSegmentLength;
        ai->GetDriveToNav()->InitAtSegment(segment, lane, t);
        return ai;
    }

    // The AI racer under test and its drag action; others are placed after it.
    AIActionDrag& Racer(int lane, float x, float speed)
    {
        mAI = Place(lane, x, speed);
        EXPECT_NE(mAI, nullptr);
        AIActionParams params{mAI->GetSimable()};
        mAction = std::make_unique<AIActionDrag>(&params);
        return *mAction;
    }
    WRoadNav& Nav() const { return *mAI->GetDriveToNav(); }
    float CarLength() const { return mAction->mRBComplex->GetDimension().z; }

    RoadWorld mStrip;
    std::unique_ptr<RaceCar> mCars;
    std::unique_ptr<RaceKinds::Kind> mDrag;
    DragRacer* mAI = nullptr;
    std::unique_ptr<AIActionDrag> mAction;
};

TEST_F(DragActionTest, WithNoOtherCarALaneCostsFivePerLaneAwayAndTheCarStays)
{
    for (int lane = 0; lane < DragStripNetwork::kLanes; ++lane) {
        SCOPED_TRACE(lane);
        RaceCar::DeleteCars();
        AIActionDrag& drag = Racer(lane, 20.0f, 30.0f);
        drag.CheckTrafficCarBlockages();
        ASSERT_EQ(drag.Offsets.NumberOfLanes, 4u);
        EXPECT_EQ(drag.Offsets.CurrentLane, static_cast<unsigned int>(lane));
        for (int i = 0; i < DragStripNetwork::kLanes; ++i)
            EXPECT_FLOAT_EQ(drag.Offsets.LaneScores[i], 5.0f * static_cast<float>(std::abs(i - lane))) << i;
        EXPECT_FLOAT_EQ(drag.mVelocityScale, 1.0f);
        EXPECT_NEAR(Nav().fLaneOffset, DragStripNetwork::LaneOffset(lane), 0.01f);
        mAction.reset();
    }
}

// The lanes are followed from the segment the AI came from over the next
// four, each row in the lane of the same number.
TEST_F(DragActionTest, LanesAreFollowedAlongTheStripThroughTheirMappings)
{
    AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
    drag.CheckTrafficCarBlockages();
    Nav().InitAtSegment(1, 1, 0.2f);
    drag.CheckTrafficCarBlockages();
    const AIDragLaneScorer& s = drag.Offsets;
    EXPECT_EQ(s.RoadNavSegment, 1u) << "row 0 is the segment it came from";
    EXPECT_EQ(s.pSegmentHistory[0]->fIndex, 1);
    EXPECT_EQ(s.pSegmentHistory[1]->fIndex, 0);
    for (int row = 0; row < AIDragLaneScorer::kRows; ++row) {
        for (int lane = 0; lane < DragStripNetwork::kLanes; ++lane) {
            SCOPED_TRACE(testing::Message() << "row " << row << " lane " << lane);
            // The strip ends after segment 3: the last row turns back on it.
            EXPECT_EQ(s.pSegments[row][lane]->fIndex, std::min(row, 3));
            EXPECT_EQ(s.LaneIndicies[row][lane], static_cast<unsigned int>(lane));
            if (row < 4) {
                EXPECT_NEAR(s.LaneOffsets[row][lane], DragStripNetwork::LaneOffset(lane), 0.01f);
            }
        }
    }
    // Seen from the far end of the segment, each lane is on the other side.
    for (int lane = 0; lane < DragStripNetwork::kLanes; ++lane)
        EXPECT_NEAR(s.InverseLaneOffsets[0][lane], -DragStripNetwork::LaneOffset(lane), 0.01f) << lane;
}

// A navigator put down farther on than the next segments (a reset) reads its
// lanes from its own segment, not from the road on from the one it left.
TEST_F(DragActionTest, ANavigatorPutElsewhereReadsTheLanesOfItsOwnSegment)
{
    struct Case {
        int to;
        int firstRow;  // the segment of row 0
    } cases[] = {{1, 0}, {2, 0}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        RaceCar::DeleteCars();
        AIActionDrag& drag = Racer(2, 20.0f, 30.0f);
        drag.CheckTrafficCarBlockages();
        Nav().InitAtSegment(c.to, 2, 0.5f);
        drag.CheckTrafficCarBlockages();
        EXPECT_EQ(drag.Offsets.pSegments[0][2]->fIndex, c.firstRow);
        EXPECT_EQ(drag.Offsets.pSegments[drag.Offsets.RoadNavSegment][2]->fIndex, c.to);
        EXPECT_EQ(drag.Offsets.CurrentLane, 2u);
        mAction.reset();
    }
}

// A car 20 m ahead in the AI's lane closing at 10 m/s costs the lane 180 for
// its distance and 20 for the closing; the free lane next to it is taken,
// the lower one of two equal neighbours.
TEST_F(DragActionTest, ACarAheadInTheLaneSendsTheAIToAFreeNeighbouringLane)
{
    AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
    ASSERT_NE(Place(1, 40.0f, 20.0f), nullptr);
    drag.CheckTrafficCarBlockages();
    const AIDragLaneScorer& s = drag.Offsets;
    EXPECT_NEAR(s.LaneScoresDistance[1], 180.0f, 1e-3f);
    EXPECT_NEAR(s.LaneScoresVelocity[1], 20.0f, 1e-3f);
    const float want[] = {5.0f, 200.0f, 5.0f, 10.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s.LaneScores[i], want[i], 1e-3f) << i;
    EXPECT_NEAR(Nav().fLaneOffset, DragStripNetwork::LaneOffset(0), 0.01f);
    EXPECT_FLOAT_EQ(drag.mVelocityScale, 1.0f) << "nothing ahead in the new lane";
}

// Which cars count for the lane they are in, and how much.
TEST_F(DragActionTest, CarsCountInTheirLaneWithinReachAhead)
{
    struct Case {
        const char* what;
        int lane;
        float lengthsAhead;  // in car lengths, when metres is 0
        float metres;
        float laneShift;  // of the other car's navigator off its lane centre (m)
        float distance;   // the lane's distance score (-1: as the reach says)
        bool counted;
    } cases[] = {
        {"own lane, 1.2 lengths ahead: alongside", 1, 1.2f, 0.0f, 0.0f, -1.0f, false},
        {"own lane, 1.4 lengths ahead", 1, 1.4f, 0.0f, 0.0f, -1.0f, true},
        {"next lane, 1.9 lengths behind", 2, -1.9f, 0.0f, 0.0f, -1.0f, true},
        {"next lane, 2.1 lengths behind", 2, -2.1f, 0.0f, 0.0f, -1.0f, false},
        {"own lane, 199 m ahead", 1, 0.0f, 199.0f, 0.0f, 1.0f, true},
        {"own lane, 200 m ahead: out of reach", 1, 0.0f, 200.0f, 0.0f, 0.0f, false},
        {"navigator 0.4 m off its lane", 3, 0.0f, 30.0f, 0.4f, 170.0f, true},
        {"navigator 0.6 m off every lane", 3, 0.0f, 30.0f, 0.6f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceCar::DeleteCars();
        AIActionDrag& drag = Racer(1, 20.0f, 20.0f);
        const float ahead = c.metres != 0.0f ? c.metres : c.lengthsAhead * CarLength();
        DragRacer* other = Place(c.lane, 20.0f + ahead, 20.0f);
        ASSERT_NE(other, nullptr);
        other->GetDriveToNav()->SetLaneOffset(DragStripNetwork::LaneOffset(c.lane) + c.laneShift);
        drag.CheckTrafficCarBlockages();
        const float distance = c.counted ? 200.0f * (1.0f - std::fabs(ahead) / 200.0f) : 0.0f;
        EXPECT_NEAR(drag.Offsets.LaneScoresDistance[c.lane], c.distance >= 0.0f ? c.distance : distance, 0.01f);
        EXPECT_EQ(drag.Offsets.LaneScoresVelocity[c.lane], 0.0f) << "no closing speed";
        mAction.reset();
    }
}

// Scores of lanes beyond a blocked lane grow by what blocks the way: the
// lanes are summed from the AI outward, so farther lanes carry the nearer ones.
TEST_F(DragActionTest, ABlockedLaneCostsEveryLaneBeyondIt)
{
    AIActionDrag& drag = Racer(0, 20.0f, 30.0f);
    ASSERT_NE(Place(1, 40.0f, 20.0f), nullptr);
    drag.CheckTrafficCarBlockages();
    const float want[] = {0.0f, 205.0f, 10.0f + 205.0f, 15.0f + 205.0f + 215.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(drag.Offsets.LaneScores[i], want[i], 1e-3f) << i;
    EXPECT_NEAR(Nav().fLaneOffset, DragStripNetwork::LaneOffset(0), 0.01f);
}

// The lowest score wins; among equals the current lane stays, else the
// lower lane. Distances of 150, 175 and 100 m ahead cost 50, 25 and 100
// exactly, and each m/s of closing speed 2.
TEST_F(DragActionTest, EqualScoresKeepTheCurrentLaneElseTakeTheLowerOne)
{
    struct Other {
        int lane;
        float ahead, speed;
    };
    struct Case {
        const char* what;
        int own;
        std::vector<Other> others;
        int chosen;
    } cases[] = {
        {"blocked; both neighbours at 5", 2, {{2, 20.0f, 20.0f}}, 1},
        {"own lane 50, lane 0 at 5 + 25 + 20",
         1,
         {{1, 150.0f, 30.0f}, {0, 175.0f, 20.0f}, {2, 100.0f, 30.0f}, {3, 100.0f, 30.0f}},
         1},
        {"own lane 50, lane 0 at 5 + 25 + 19",
         1,
         {{1, 150.0f, 30.0f}, {0, 175.0f, 20.5f}, {2, 100.0f, 30.0f}, {3, 100.0f, 30.0f}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceCar::DeleteCars();
        AIActionDrag& drag = Racer(c.own, 20.0f, 30.0f);
        for (const Other& o : c.others) ASSERT_NE(Place(o.lane, 20.0f + o.ahead, o.speed), nullptr);
        drag.CheckTrafficCarBlockages();
        EXPECT_NEAR(Nav().fLaneOffset, DragStripNetwork::LaneOffset(c.chosen), 0.01f);
        mAction.reset();
    }
}

// A slower car ahead in the lane taken halves the speed the AI asks for.
TEST_F(DragActionTest, ASlowerCarAheadInTheChosenLaneHalvesTheDesiredSpeed)
{
    struct Case {
        const char* what;
        float otherSpeed;
        float scale;
    } cases[] = {
        {"slower car ahead", 20.0f, 0.5f},
        {"faster car ahead", 40.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceCar::DeleteCars();
        // The car stands in lane 0 with cars ahead in every lane: lane 0's is the least bad.
        AIActionDrag& drag = Racer(0, 20.0f, 30.0f);
        ASSERT_NE(Place(0, 120.0f, c.otherSpeed), nullptr);
        for (int lane = 1; lane < 4; ++lane) ASSERT_NE(Place(lane, 30.0f, 20.0f), nullptr);
        drag.BeginAction(kDt);
        float speed = 0.0f, accel = 0.0f;
        drag.GetDesiredSpeedAndAccel(kDt, speed, accel);
        ASSERT_GT(speed, 0.0f);
        drag.Update(kDt);
        EXPECT_FLOAT_EQ(drag.mVelocityScale, c.scale);
        EXPECT_NEAR(Nav().fLaneOffset, DragStripNetwork::LaneOffset(0), 0.01f);
        EXPECT_NEAR(mAI->GetDriveSpeed(), c.scale * speed, 1e-3f);
        mAction.reset();
    }
}

// The navigator is kept 0.6 of the human's drag look-ahead in front of the
// car, along the segment the way the navigator runs, and no farther.
TEST_F(DragActionTest, TheNavigatorIsKeptALookAheadInFrontEitherWayAlongTheRoad)
{
    struct Case {
        const char* what;
        bool oneWay;
        int lane;
        float x;
        float heading;  // along x
    } cases[] = {
        {"east, with the segments", true, 1, 20.0f, 1.0f},
        {"west, against them", false, 0, 100.0f, -1.0f},
    };
    const float ahead = 0.6f * HumanDragNavLookAheadTable.GetValue(30.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceCar::DeleteCars();
        mStrip.roads = DragStripNetwork::Write(c.oneWay);
        Start(mStrip);
        AIActionDrag& drag = Racer(c.lane, c.x, 30.0f * c.heading);
        ASSERT_EQ(Nav().fNodeInd, c.heading > 0.0f ? 1 : 0);
        for (int update = 0; update < 3; ++update) {
            drag.UpdateNavPos(0.0f, {0, 0, 0});
            EXPECT_NEAR((Nav().fPosition.x - c.x) * c.heading, ahead, 0.3f) << update;
        }
        mAction.reset();
    }
}

// A side contact moves the navigator to the lane on the far side of the
// car from the hit; a contact from below (the ground) changes nothing.
TEST_F(DragActionTest, SideContactsSwerveAwayGroundContactDoesNot)
{
    struct Case {
        const char* what;
        float across;  // of the contact from the car's centre, along the strip's lane axis (m)
        float normalY;
        int lane;
    } cases[] = {
        {"hit from lane 2's side", 1.0f, 0.0f, 0},
        {"hit from lane 0's side", -1.0f, 0.0f, 2},
        {"ground under the car", 0.0f, 1.0f, 1},
        {"hit from lane 2's side, pushed down", 1.0f, 0.6f, 1},
    };
    const float towardLane2 = LanePoint(2, 20.0f).z - LanePoint(1, 20.0f).z;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceCar::DeleteCars();
        AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
        const UMath::Vector3 at = mAction->mRBComplex->GetPosition();
        Sim::Collision::Info info;
        info.position = {at.x, at.y, at.z + c.across * towardLane2};
        info.normal = {0.0f, c.normalY, c.normalY < 1.0f ? -c.across : 0.0f};
        drag.OnCollision(info);
        EXPECT_NEAR(Nav().fLaneOffset, DragStripNetwork::LaneOffset(c.lane), 0.01f);
        mAction.reset();
    }
}

TEST_F(DragActionTest, InTopGearNOSFiresOnEveryUpdate)
{
    AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
    Gearbox gearbox;
    drag.mITransmission = &gearbox;
    IInput* input = UCOM::QueryInterface<IInput>(mAI->GetSimable());
    ASSERT_NE(input, nullptr);
    for (GearID gear : {G_FIFTH, G_SIXTH, G_SIXTH, G_SIXTH}) {
        SCOPED_TRACE(gear);
        gearbox.gear = gear;
        input->SetControlNOS(false);
        EXPECT_EQ(drag.WantNOS(0.0f, 0.0f), gear == G_SIXTH);
        EXPECT_EQ(input->GetControlNOS(), gear == G_SIXTH);
    }
}

// A gear change is rolled for on every update until one roll, under
// 1 - engine skill, botches it; then it is left alone until the next change.
TEST_F(DragActionTest, GearChangesAreBotchedBySkillOncePerChange)
{
    struct Case {
        float skill;
        int updates;      // per gear change
        int least, most;  // botched of 100 changes
    } cases[] = {
        {1.0f, 5, 0, 0},
        {0.0f, 5, 100, 100},
        {0.75f, 1, 10, 40},  // 0.25 a change
        {0.75f, 5, 60, 90},  // 1 - 0.75^5 = 0.76 a change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " x " << c.updates);
        RaceCar::DeleteCars();
        AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
        Gearbox gearbox;
        CountingEngine engine;
        drag.mITransmission = &gearbox;
        drag.mIEngine = &engine;
        mAI->mEngineSkill = c.skill;
        for (int change = 0; change < 100; ++change) {
            gearbox.changing = true;
            const size_t before = engine.sabotages.size();
            for (int i = 0; i < c.updates; ++i) drag.Update(kDt);
            EXPECT_LE(engine.sabotages.size(), before + 1);
            gearbox.changing = false;
            drag.Update(kDt);
            EXPECT_FALSE(drag.mGearChange);
        }
        const int botched = static_cast<int>(engine.sabotages.size());
        EXPECT_GE(botched, c.least);
        EXPECT_LE(botched, c.most);
        for (float t : engine.sabotages) EXPECT_EQ(t, 1.0f);
        mAction.reset();
    }
}

// Out of the race the car brakes; across the line it wants no speed.
TEST_F(DragActionTest, AWreckedOrBlownCarBrakesAndAFinishedOneWantsNoSpeed)
{
    struct Case {
        int reason;
        bool braking;
        bool stopped;
    } cases[] = {
        // Both outs carry the bit of a finished race.
        {0, false, false},
        {kFinishReason_Totaled, true, true},
        {kFinishReason_EngineBlown, true, true},
        {kFinishReason_CrossedFinish, false, true},
        {kFinishReason_DidNotFinish, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        RaceCar::DeleteCars();
        GRaceStatus::fObj->mRaceParms = nullptr;
        GRaceStatus::Shutdown();
        GRaceStatus::Init();
        GRaceStatus::fObj->mRaceParms = mDrag->Parms();
        AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
        GRacerInfo* racer = GRaceStatus::Get().AddSimablePlayer(mAI->GetSimable());
        ASSERT_NE(racer, nullptr);
        racer->mFinishReason = c.reason;
        IInput* input = UCOM::QueryInterface<IInput>(mAI->GetSimable());
        input->SetControlBrake(0.0f);
        input->SetControlGas(1.0f);
        drag.Update(kDt);
        if (c.braking) {
            EXPECT_EQ(input->GetControlGas(), 0.0f);
            EXPECT_EQ(input->GetControlBrake(), 0.5f);
        }
        EXPECT_EQ(mAI->GetDriveSpeed() == 0.0f, c.stopped);
        mAction.reset();
    }
}

TEST_F(DragActionTest, RunsOnlyInADragRace)
{
    AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
    EXPECT_TRUE(drag.CanBeAttempted(kDt));
    EXPECT_FALSE(drag.IsFinished());
    const RaceKinds::Kind circuit("circuit");
    for (GRaceParameters* parms : {circuit.Parms(), static_cast<GRaceParameters*>(nullptr)}) {
        GRaceStatus::fObj->mRaceParms = parms;
        EXPECT_FALSE(drag.CanBeAttempted(kDt));
        EXPECT_TRUE(drag.IsFinished());
    }
    GRaceStatus::fObj->mRaceParms = mDrag->Parms();
    drag.mITransmission = nullptr;
    EXPECT_FALSE(drag.CanBeAttempted(kDt)) << "no gearbox";
}

// The drag goal's first action is made by name: the drag action is registered under it.
TEST_F(DragActionTest, TheDragActionIsRegisteredByName)
{
    bool registered = false;
    for (auto* p = AIAction::Prototype::mHead(); p != nullptr; p = p->mTail)
        registered |= p->mSignature == UCrc32("AIActionDrag") && p->mConstructor == AIActionDrag::Construct;
    EXPECT_TRUE(registered);
}

TEST_F(DragActionTest, AProfileOfSixteenLanesIsRefused)
{
    AIActionDrag& drag = Racer(1, 20.0f, 30.0f);
    WRoadProfile& profile = WRoadNetwork::fProfiles[0];
    profile.fNumZones = 16;
    const std::string failure = FailureOf([&] { drag.CheckTrafficCarBlockages(); });
    profile.fNumZones = 4;
    EXPECT_NE(failure.find("NumberOfLanes < AIDragLaneScorer::MaxLanes"), std::string::npos) << failure;
}

}  // namespace
