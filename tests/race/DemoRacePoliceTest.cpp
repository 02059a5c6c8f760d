// A police car called to the demo race: the pool makes it on the first
// call and hands it out once its render connection and sound have loaded; it
// is the police type, with its own stock skin (no composite), and drives the
// road.
#include <gtest/gtest.h>

#include "cars/CarLoader.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarRenderInfo.h"
#include "cars/RideInfo.h"
#include "cars/VehicleRenderConn.h"
#include "core/hash/bStringHash.h"
#include "render/eModel.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

// Frames the loads may take on the virtual clock before the test gives up.
constexpr long kLoadFrames = 900;

// The race has started: its racers' cars are in the world.
bool RacersPlaced()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    return race != nullptr && race->GetNumRacers() > 0 && RaceActivityState() != nullptr;
}

// The police car the pool handed out, once it has.
IVehicle* gPatrol = nullptr;
void CallPatrolFrame()
{
    if (gPatrol == nullptr && ICopMgr::mInstance->SpawnPatrolCar()) {
        for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS))
            if (cop->IsActive()) gPatrol = cop;
    }
    MainRunFrame();
}

class DemoRacePolice : public HeadlessDemoRaceTest {
protected:
    DemoRacePolice() : HeadlessDemoRaceTest("demo_race_police") {}
};

TEST_F(DemoRacePolice, APatrolCarCalledToTheRaceLoadsWithItsStockSkinAndTakesTheRoad)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, RacersPlaced, kLoadFrames, &stats));
    ASSERT_NE(ICopMgr::mInstance, nullptr);
    ICopMgr::mInstance->LockoutCops(false);  // as the race scripts' police hooks do
    gPatrol = nullptr;
    HostRunFrames(CallPatrolFrame, [] { return gPatrol != nullptr; }, kLoadFrames, &stats);
    ASSERT_NE(gPatrol, nullptr) << "no patrol car after " << stats.frames << " frames";
    EXPECT_FALSE(gPatrol->IsLoading());
    EXPECT_EQ(gPatrol->GetDriverClass(), DRIVER_COP);
    EXPECT_STREQ(gPatrol->GetVehicleName(), "copmidsize");

    const VehicleRenderConn* conn = VehicleRenderConn::Find(gPatrol->GetSimable()->GetWorldID());
    ASSERT_NE(conn, nullptr);
    ASSERT_NE(conn->mRenderInfo, nullptr);
    EXPECT_EQ(conn->GetUsage(), CarRenderUsage_AICop);
    const RideInfo* ride = conn->mRideInfo;
    EXPECT_EQ(ride->Type, CarPartDB.GetCarType(bStringHash("COPMIDSIZE")));
    EXPECT_EQ(ride->mCompositeSkinHash, 0u);
    EXPECT_TRUE(TheCarLoader.IsLoaded(ride->mMyCarLoaderHandle));
    const CarRenderInfo* info = conn->mRenderInfo;
    int models = 0;
    for (int slot = 0; slot < CarRenderInfo::kNumSlots; ++slot) {
        if (ride->GetPart(slot) == nullptr) continue;
        for (int lod = info->mMinLodLevel; lod <= info->mMaxLodLevel; ++lod) {
            const eModel* model = const_cast<CarRenderInfo*>(info)->GetModel(slot, lod);
            if (model != nullptr && model->Solid != nullptr) ++models;
        }
    }
    EXPECT_NE(ride->GetPart(CARSLOTID_FRONT_WHEEL), nullptr);
    EXPECT_GT(models, 10) << "levels " << info->mMinLodLevel << " to " << info->mMaxLodLevel;

    // It is drawn and simulated from then on, driving its patrol on the ground.
    HostRunFrames(MainRunFrame, [] { return false; }, 120, &stats);
    EXPECT_EQ(conn->mState, VehicleRenderConn::S_Updated);
    EXPECT_TRUE(gPatrol->IsActive());
    EXPECT_TRUE(gPatrol->IsVehicleOnGround());
    EXPECT_GT(gPatrol->GetSpeed(), 5.0f) << "the patrol stands";
}

}  // namespace
