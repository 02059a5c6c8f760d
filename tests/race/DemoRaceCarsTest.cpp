// The demo race started as zyl --skip-fe --virtual-clock starts it: every
// racer's car loads through its render connection and is updated each frame.
#include <gtest/gtest.h>

#include "cars/CarLoader.h"
#include "cars/RideInfo.h"
#include "cars/VehicleRenderConn.h"
#include "sim/interfaces/ISimable.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

// Frames the loads may take on the virtual clock before the test gives up.
constexpr long kLoadFrames = 900;

// Every racer has a render connection whose car the loader finished and
// whose drawn state was updated.
bool EveryRacersCarLoaded()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() == 0) return false;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        const ISimable* car = const_cast<GRaceStatus*>(race)->GetRacerInfo(i)->mIsimable;
        const VehicleRenderConn* conn = car != nullptr ? VehicleRenderConn::Find(car->GetWorldID()) : nullptr;
        if (conn == nullptr || conn->mRideInfo == nullptr || conn->mState != VehicleRenderConn::S_Updated ||
            !TheCarLoader.IsLoaded(conn->mRideInfo->mMyCarLoaderHandle))
            return false;
    }
    return true;
}

class DemoRaceCars : public HeadlessDemoRaceTest {
protected:
    DemoRaceCars() : HeadlessDemoRaceTest("demo_race_cars") {}
};

TEST_F(DemoRaceCars, EveryRacersCarLoadsThroughItsRenderConnection)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, EveryRacersCarLoaded, kLoadFrames, &stats))
        << "after " << stats.frames << " frames";
    EXPECT_GE(GRaceStatus::fObj->GetNumRacers(), 2);
    // Loaded cars have their render info and a model at their nearest level.
    for (int i = 0; i < GRaceStatus::fObj->GetNumRacers(); ++i) {
        const VehicleRenderConn* conn =
            VehicleRenderConn::Find(GRaceStatus::fObj->GetRacerInfo(i)->mIsimable->GetWorldID());
        ASSERT_NE(conn->mRenderInfo, nullptr);
    }
}

}  // namespace
