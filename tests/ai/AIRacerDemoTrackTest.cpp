// AI racers on the demo track: the racing driver's car at the start of the
// long straight of a two-lap circuit laid out on the loop (start, two
// checkpoints, finish), the whole simulation stepped as the game steps it
// (think, controls, engine, suspension, rigid bodies, through the frame's
// event queues).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ai/AIActionRace.h"
#include "ai/AIFallbackActions.h"
#include "ai/AIRacerActions.h"
#include "ai/AIVehicleRacecar.h"
#include "attrib/Database.h"
#include "events/EventSys.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PVehicle.h"
#include "sim/SimActivity.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ITransmission.h"
#include "support/DemoTrackDrive.h"
#include "support/RaceCar.h"
#include "support/RaceSetup.h"
#include "support/SimHost.h"
#include "support/WorldRecords.h"
#include "world/PathFinder.h"
#include "world/WRoadNetwork.h"

namespace {

class RacerOnDemoTrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Other tests stand probes in for the racer's actions; registered
        // now, the game's own are the newest again and the ones made.
        static AIAction::Prototype actions[] = {{UCrc32("AIActionRace"), AIActionRace::Construct},
                                                {UCrc32("AIActionGetUnstuck"), AIActionGetUnstuck::Construct},
                                                {UCrc32("AIActionWarmUp"), AIActionWarmUp::Construct},
                                                {UCrc32("AIActionDraft"), AIActionDraft::Construct},
                                                {UCrc32("AIActionPowerslide"), AIActionPowerslide::Construct}};
        (void)actions;
        ASSERT_TRUE(mCars.Loaded());
        // As in the game the world is loaded before the simulation starts:
        // the simulation's subsystems, the road network among them, start on
        // the loaded world. Started first, the road network stays empty and
        // no navigator finds a road.
        SimHost::SetExists(false);
        // A network another test left standing would keep its own roads.
        WRoadNetwork::Shutdown();
        mTrack = std::make_unique<DemoTrackDrive::Track>();
        SimHost::SetExists(true);
        ASSERT_TRUE(mTrack->Ready()) << "the demo track did not load";
        SimHost::SetState(Sim::STATE_ACTIVE);
        ASSERT_NE(Sim::IActivity::CreateInstance(UCrc32("PathFinder"), Sim::Param()), nullptr);

        UMath::Vector3 at = mTrack->Start();
        at.y += 0.6f;
        mCar = mCars.Make(at, mTrack->Direction(), DRIVER_RACER);
        ASSERT_NE(mCar, nullptr);
        mCar->Activate();
        mRacer = dynamic_cast<AIVehicleRacecar*>(mCar->GetAIVehiclePtr());
        ASSERT_NE(mRacer, nullptr);
        LayOutCircuit();
    }
    void TearDown() override
    {
        RaceCar::DeleteCars();
        if (GRaceStatus::Exists()) {
            GRaceStatus::fObj->mRaceParms = nullptr;
            GRaceStatus::Shutdown();
        }
        mRace.Clear();
        delete PathFinder::pInstance;
        mTrack.reset();
        ForgetWorldRecords();
        SimHost::SetState(Sim::STATE_NONE);
    }

    // The circuit round the loop (sim axes: the start straight runs +x along
    // z = 0 from x = 50, the loop turns towards +z): the finish 50 m on from
    // the start, a checkpoint on the right-hand short straight and one on the
    // far straight. The race records are a database of their own, where the
    // race length is measured; the cars' database is made current again.
    void LayOutCircuit()
    {
        mRace.mHasStart = mRace.mHasFinishLine = true;
        mRace.mLooping = true;
        mRace.mNumLaps = 2;
        mRace.mStartPosition = {150.0f, 0.0f, 0.0f};
        mRace.mStartDirection = {1.0f, 0.0f, 0.0f};
        mRace.mFinishPosition = {200.0f, 0.0f, 0.0f};
        mRace.mFinishDirection = {1.0f, 0.0f, 0.0f};
        mRace.mNumCheckpoints = 2;
        mRace.mCheckpointPositions[0] = {1600.0f, 0.0f, 150.0f};
        mRace.mCheckpointDirections[0] = {0.0f, 0.0f, 1.0f};
        mRace.mCheckpointPositions[1] = {800.0f, 0.0f, 300.0f};
        mRace.mCheckpointDirections[1] = {-1.0f, 0.0f, 0.0f};
        GRaceStatus::Init();
        Attrib::Database* cars = Attrib::Database::sThis;
        GRaceStatus::fObj->mRaceParms = mRace.Bind(true);
        GRaceStatus::fObj->DetermineRaceLength();
        Attrib::Database::sThis = cars;
        GRaceStatus::fObj->SetRacing(false);
    }
    // The racer of a profile set for the race, on the grid at the start.
    void StartRacer(GRace::AIRacerProfile profile)
    {
        mRacer->SetAIProfile(profile);
        const RacePreparationInfo info{mTrack->Start(), 0.0f, mTrack->Direction(), 0.0f, 0u};
        mRacer->PrepareForRace(info);
        mRacer->StartRace(STYLE_RACING);
    }
    // One frame of one step: the simulation's tasks, then what they posted.
    static void Step()
    {
        Sim::QueueEvents(DemoTrackDrive::kDt);
        EventSys::Flush(1);
        EventSys::Flush(0);
    }

    RaceCar mCars;
    RaceSetup::Race mRace;
    std::unique_ptr<DemoTrackDrive::Track> mTrack;
    PVehicle* mCar = nullptr;
    AIVehicleRacecar* mRacer = nullptr;
};

// The race's route is marked along the loop in the race's direction: the
// racer's navigator runs ahead of the car, not back down the straight.
TEST_F(RacerOnDemoTrackTest, TheRaceRouteRunsRoundTheLoopFromTheStart)
{
    const GRaceStatus& race = *GRaceStatus::fObj;
    // Four 90-degree bends of radius 50 m, two straights of 1500 m and two of 200 m.
    EXPECT_NEAR(race.fSubsequentLapLength, 2.0f * 1500.0f + 2.0f * 200.0f + 3.14159265f * 100.0f, 15.0f);
    EXPECT_NEAR(race.fFirstLapLength - race.fSubsequentLapLength, 50.0f, 1.0f);
    StartRacer(GRace::kAIRacerProfile_FastNeutral);
    // A new driver's first think waits for its place in the stagger.
    for (int i = 0; i < 10 && mRacer->GetDriveFlags() == 0u; ++i) Step();
    ASSERT_EQ(mRacer->GetDriveFlags(), 7u);
    const WRoadNav* nav = mRacer->GetDriveToNav();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->IsValid());
    EXPECT_GT(nav->fPosition.x, mTrack->Start().x + 30.0f);
    EXPECT_NEAR(nav->fPosition.z, 0.0f, 3.5f);
}

// From rest a fast racer drives the start straight for 20 s: it races with
// the racing action, keeps to the line along the straight, opens the
// throttle no further than its skill allows and climbs through the gears.
TEST_F(RacerOnDemoTrackTest, ARacerDrivesTheStartStraightOnTheLine)
{
    StartRacer(GRace::kAIRacerProfile_FastNeutral);
    const float skill = mRacer->GetSkill();
    ASSERT_GT(skill, 0.5f);
    IRigidBody* body = mCar->GetRigidBody();
    const ITransmission* gearbox = UCOM::QueryInterface<ITransmission>(mCar->GetSimable());
    ASSERT_NE(gearbox, nullptr);
    const float startX = body->GetPosition().x;
    float widest = 0.0f, mostGas = 0.0f, lowestForward = 1.0f;
    bool steeringInRange = true, raced = true, flagsAfterThink = true, thought = false;
    for (int i = 0; i < 20 * 60; ++i) {
        Step();
        const UMath::Vector3 p = body->GetPosition();
        widest = std::max(widest, std::fabs(p.z));
        UMath::Vector3 forward;
        body->GetForwardVector(forward);
        lowestForward = std::min(lowestForward, forward.x);
        mostGas = std::max(mostGas, mRacer->GetControlGas());
        steeringInRange = steeringInRange && std::fabs(mRacer->GetControlSteering()) <= 1.0f;
        // From the first think on.
        thought = thought || mRacer->GetDriveFlags() != 0u;
        if (!thought) continue;
        raced = raced && std::string(mRacer->GetActionNameString()) == "AIActionRace";
        flagsAfterThink = flagsAfterThink && mRacer->GetDriveFlags() == 7u;
    }
    const UMath::Vector3 end = body->GetPosition();
    EXPECT_TRUE(thought);
    EXPECT_TRUE(raced);
    EXPECT_TRUE(flagsAfterThink);
    EXPECT_TRUE(steeringInRange);
    EXPECT_LE(mostGas, 0.8f * skill + 0.2f + 1e-5f);
    EXPECT_GT(mostGas, 0.8f * skill);
    EXPECT_GT(end.x - startX, 600.0f);
    EXPECT_LT(end.x, 1550.0f) << "still on the straight";
    EXPECT_LT(widest, 1.0f);
    EXPECT_GT(lowestForward, 0.99f);
    EXPECT_GT(mCar->GetSpeed(), 40.0f);
    EXPECT_GE(gearbox->GetGear(), G_FOURTH);
}

// How far a point lies from the loop's centre line: the loop is a rectangle
// of 1600 m by 300 m with its corners rounded to 50 m (sim axes, x along the
// start straight, z towards the far straight).
float OffLoop(const UMath::Vector3& p)
{
    const float r = 50.0f;
    const float qx = std::fabs(p.x - 800.0f) - (800.0f - r), qz = std::fabs(p.z - 150.0f) - (150.0f - r);
    const float ox = std::max(qx, 0.0f), oz = std::max(qz, 0.0f);
    return std::fabs(std::sqrt(ox * ox + oz * oz) + std::min(std::max(qx, qz), 0.0f) - r);
}

// The way round the loop, a point well inside each straight past each bend.
struct Mark {
    float x, z;
};
constexpr Mark kMarks[] = {{1600.0f, 150.0f}, {800.0f, 300.0f}, {0.0f, 150.0f}, {400.0f, 0.0f}};
constexpr unsigned int kMarksPerLap = sizeof(kMarks) / sizeof(kMarks[0]);

// How far a car has come round the loop: the marks it passed in order, how
// far it strayed from the centre line and its top speed.
struct LoopProgress {
    unsigned int reached = 0;
    float widest = 0.0f;
    float fastest = 0.0f;

    void Update(const PVehicle& car)
    {
        const UMath::Vector3 p = car.GetRigidBody()->GetPosition();
        widest = std::max(widest, OffLoop(p));
        fastest = std::max(fastest, car.GetSpeed());
        const Mark& next = kMarks[reached % kMarksPerLap];
        const float dx = p.x - next.x, dz = p.z - next.z;
        if (dx * dx + dz * dz < 15.0f * 15.0f) ++reached;
    }
};

// A fast racer drives a whole lap of the loop from a standing start, within
// two minutes: round all four bends in order, braking from top speed at the
// end of each long straight, on the road, and back along the start straight
// past its grid.
TEST_F(RacerOnDemoTrackTest, ARacerDrivesALapOfTheLoop)
{
    StartRacer(GRace::kAIRacerProfile_FastNeutral);
    LoopProgress lap;
    for (int i = 0; i < 120 * 60 && lap.reached < kMarksPerLap; ++i) {
        Step();
        lap.Update(*mCar);
    }
    EXPECT_EQ(lap.reached, kMarksPerLap) << "round the loop as far as mark " << lap.reached;
    EXPECT_LT(lap.widest, 6.0f);
    EXPECT_GT(lap.fastest, 40.0f);
}

// Four racers of two skills start from a grid of two rows on the start
// straight and each drives two laps of the loop, within five minutes, in
// each other's way at the start and at the bends, without leaving the road.
TEST_F(RacerOnDemoTrackTest, FourRacersDriveTwoLapsFromTheGrid)
{
    constexpr int kRacers = 4;
    const GRace::AIRacerProfile profiles[kRacers] = {GRace::kAIRacerProfile_FastNeutral,
                                                     GRace::kAIRacerProfile_MediumNeutral,
                                                     GRace::kAIRacerProfile_MediumNeutral,
                                                     GRace::kAIRacerProfile_FastNeutral};
    PVehicle* cars[kRacers] = {mCar};
    AIVehicleRacecar* racers[kRacers] = {mRacer};
    for (int r = 0; r < kRacers; ++r) {
        // Two abreast on the lanes either side of the centre line, rows 10 m apart.
        UMath::Vector3 at = mTrack->Start();
        at.x -= 10.0f * static_cast<float>(r / 2);
        at.z += r % 2 == 0 ? -1.75f : 1.75f;
        if (r > 0) {
            UMath::Vector3 raised = at;
            raised.y += 0.6f;
            cars[r] = mCars.Make(raised, mTrack->Direction(), DRIVER_RACER);
            ASSERT_NE(cars[r], nullptr);
            cars[r]->Activate();
            racers[r] = dynamic_cast<AIVehicleRacecar*>(cars[r]->GetAIVehiclePtr());
            ASSERT_NE(racers[r], nullptr);
        }
        racers[r]->SetAIProfile(profiles[r]);
        racers[r]->PrepareForRace(RacePreparationInfo{at, 0.0f, mTrack->Direction(), 0.0f, 0u});
    }
    for (AIVehicleRacecar* racer : racers) racer->StartRace(STYLE_RACING);

    constexpr unsigned int kTwoLaps = 2 * kMarksPerLap;
    LoopProgress laps[kRacers];
    const auto allHome = [&laps] {
        return std::all_of(laps, laps + kRacers, [](const LoopProgress& l) { return l.reached >= kTwoLaps; });
    };
    for (int i = 0; i < 300 * 60 && !allHome(); ++i) {
        Step();
        for (int r = 0; r < kRacers; ++r) laps[r].Update(*cars[r]);
    }
    for (int r = 0; r < kRacers; ++r) {
        EXPECT_GE(laps[r].reached, kTwoLaps) << "racer " << r << " got as far as mark " << laps[r].reached;
        EXPECT_LT(laps[r].widest, 6.0f) << "racer " << r;
    }
}

}  // namespace


