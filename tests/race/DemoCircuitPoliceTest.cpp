// The second demo circuit has the police in the race: a cop spawner on the
// start straight calls a police car out, from its marker behind it, after
// the racer who goes through; the car joins the player's pursuit and gives
// chase down the straight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "main/SkipFEOverride.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kStartFrames = 3000;
constexpr long kToTheSpawnerFrames = 2400;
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
bool gPursuedThroughout = true;
void ChaseFrame()
{
    MainRunFrame();
    if (IVehicle* cop = ActiveCop()) gFastestCop = std::max(gFastestCop, cop->GetSpeed());
    gPursuedThroughout = gPursuedThroughout && ICopMgr::mInstance->IsPlayerPursuitActive();
}

class DemoCircuitPolice : public HeadlessDemoRaceTest {
protected:
    DemoCircuitPolice() : HeadlessDemoRaceTest("demo_circuit_police") {}
    AIDrivenPlayerCar mAiDriven;  // on the race's lanes, through the spawner
};

TEST_F(DemoCircuitPolice, TheSpawnerCallsAPoliceCarOutAfterThePlayer)
{
    SkipFERaceID = "demo03";  // the second career event
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, Racing, kStartFrames, &stats)) << stats.frames << " frames";
    EXPECT_EQ(ActiveCop(), nullptr) << "police before the spawner";
    HostRunFrames(MainRunFrame, [] { return ActiveCop() != nullptr; }, kToTheSpawnerFrames, &stats);
    IVehicle* cop = ActiveCop();
    ASSERT_NE(cop, nullptr) << "no police car " << stats.frames << " frames into the race";
    EXPECT_EQ(cop->GetDriverClass(), DRIVER_COP);
    // It comes out behind the player (the straight runs along x).
    ASSERT_NE(PlayerCar(), nullptr);
    EXPECT_LT(cop->GetSimable()->GetPosition().x, PlayerCar()->GetPosition().x);

    gFastestCop = 0.0f;
    gPursuedThroughout = true;
    HostRunFrames(ChaseFrame, [] { return false; }, kChaseFrames, &stats);
    EXPECT_TRUE(gPursuedThroughout) << "the player's pursuit ended";
    EXPECT_GT(gFastestCop, 25.0f) << "the police car does not give chase";
}

}  // namespace
