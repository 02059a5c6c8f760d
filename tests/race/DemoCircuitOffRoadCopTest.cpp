// A police car that a script calls out of sight (`Game.SpawnCop`) comes out at
// a random point near the player with no direction; off the road, in the demo
// circuit's infield, it must land on its wheels and give chase, not stand on a
// body with no orientation that no wheel touches the ground with, asleep with
// its suspension paused for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "main/SkipFEOverride.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/race/HeadlessDemoRace.h"

// Named: the unity build joins this file with the other police tests.
namespace demo_circuit_offroad_cop {
namespace {

constexpr long kStartFrames = 3000;
constexpr long kLoadFrames = 600;
constexpr long kLandFrames = 60;
constexpr long kChaseFrames = 300;

bool Racing()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::string(state) == "racing";
}

IVehicle* ActiveCop()
{
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS))
        if (cop->IsActive()) return cop;
    return nullptr;
}

const ISimable* PlayerCar()
{
    for (IVehicle* car : IVehicle::GetList(VEHICLE_PLAYERS)) return car->GetSimable();
    return nullptr;
}

float gFastestCop = 0.0f;
void ChaseFrame()
{
    MainRunFrame();
    if (IVehicle* cop = ActiveCop()) gFastestCop = std::max(gFastestCop, cop->GetSpeed());
}

class DemoCircuitOffRoadCop : public HeadlessDemoRaceTest {
protected:
    DemoCircuitOffRoadCop() : HeadlessDemoRaceTest("demo_circuit_offroad_cop") {}
};

TEST_F(DemoCircuitOffRoadCop, APoliceCarCalledOffTheRoadWithNoDirectionLandsOnItsWheelsAndGivesChase)
{
    SkipFERaceID = "demo03";  // the police are in this race
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, Racing, kStartFrames, &stats)) << stats.frames << " frames";
    ASSERT_EQ(ActiveCop(), nullptr) << "police before the spawner";
    ASSERT_NE(PlayerCar(), nullptr);

    // As Game.SpawnCop queues it: the player's height, no direction, every
    // viewport, in pursuit; the point lies 65 m into the infield, off the road.
    UMath::Vector3 at{71.0f, PlayerCar()->GetPosition().y, 65.0f};
    UMath::Vector3 direction{0.0f, 0.0f, 0.0f};
    ICopMgr::mInstance->LockoutCops(false);
    ASSERT_TRUE(ICopMgr::mInstance->SpawnCop(at, direction, "copmidsize", true, false, false, -1));
    HostRunFrames(MainRunFrame, [] { return ActiveCop() != nullptr; }, kLoadFrames, &stats);
    IVehicle* cop = ActiveCop();
    ASSERT_NE(cop, nullptr) << "no police car after " << stats.frames << " frames";
    ISimable* simable = cop->GetSimable();
    UMath::Vector3 up{0.0f, 0.0f, 0.0f};
    simable->GetRigidBody()->GetUpVector(up);
    EXPECT_GT(up.y, 0.99f) << "the car stands on no orientation";

    HostRunFrames(MainRunFrame, [] { return false; }, kLandFrames, &stats);
    const ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(simable);
    ASSERT_NE(body, nullptr);
    const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(simable);
    ASSERT_NE(suspension, nullptr);
    EXPECT_EQ(suspension->GetNumWheelsOnGround(), static_cast<int>(suspension->GetNumWheels())) << "not on its wheels";
    EXPECT_FALSE(body->IsSleeping()) << "asleep, its suspension paused";
    const UMath::Vector3 landed = simable->GetPosition();

    gFastestCop = 0.0f;
    HostRunFrames(ChaseFrame, [] { return false; }, kChaseFrames, &stats);
    ASSERT_TRUE(cop->IsActive());
    EXPECT_GT(gFastestCop, 5.0f) << "the police car stands";
    const UMath::Vector3 p = simable->GetPosition();
    EXPECT_GT(std::hypot(p.x - landed.x, p.z - landed.z), 10.0f) << "it has not moved off its spot";
}

}  // namespace
}  // namespace demo_circuit_offroad_cop
