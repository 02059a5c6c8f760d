// The cinematic's order of the vehicles: the local player's car first, ghost
// cars last, the others in between in the order they were made.
#include <gtest/gtest.h>

#include "sim/InterfaceStubs.h"
#include "activities/NISActivity.h"

namespace {

struct ListedCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle {
    explicit ListedCar(DriverClass driver) : UCOM::Object(2), StubSimable(this), StubVehicle(this), mDriver(driver)
    {
        AddToList(VEHICLE_ALL);
    }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    DriverClass GetDriverClass() const override { return mDriver; }
    DriverClass mDriver;
};

struct ListedPlayer : UCOM::Object, Stubs::StubPlayer {
    explicit ListedPlayer(ISimable* car) : UCOM::Object(1), StubPlayer(this), mCar(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return mCar; }
    ISimable* mCar;
};

TEST(NISSortedCarList, ThePlayersCarLeadsAndGhostsTrail)
{
    ListedCar ghost(DRIVER_GHOST), racer(DRIVER_RACER), human(DRIVER_HUMAN), cop(DRIVER_COP);
    IVehicle* sorted[8];
    // Without a local player the human's car is just another car.
    ASSERT_EQ(GetNISSortedCarList(sorted, 8), 4);
    EXPECT_EQ(sorted[0], static_cast<IVehicle*>(&racer));
    EXPECT_EQ(sorted[3], static_cast<IVehicle*>(&ghost));

    ListedPlayer player(&human);
    ASSERT_EQ(GetNISSortedCarList(sorted, 8), 4);
    const IVehicle* expected[] = {&human, &racer, &cop, &ghost};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sorted[i], expected[i]) << i;

    // A short list takes the first vehicles made, then sorts them.
    ASSERT_EQ(GetNISSortedCarList(sorted, 2), 2);
    EXPECT_EQ(sorted[0], static_cast<IVehicle*>(&racer));
    EXPECT_EQ(sorted[1], static_cast<IVehicle*>(&ghost));
}

}  // namespace
