// The class of the car on the garage turntable, as the front-end vehicle data
// answers it: the first vehicle record whose model is that car type's.
#include <gtest/gtest.h>

#include "CustomizeFixture.h"
#include "cars/FrontEndRenderingCar.h"
#include "database/DALManager.h"

namespace {

using CustomizeFixture::CustomizeTest;

class GarageCarClassTest : public CustomizeTest {
protected:
    static int Class(int fallback = -99)
    {
        int v = fallback;
        return gTheDALManager.GetInt(7014, v) ? v : fallback;
    }
};

TEST_F(GarageCarClassTest, TheTurntablesCarTypeFindsItsVehicleRecord)
{
    ASSERT_EQ(FeGarageMain::spInstance, &*mGarage);
    ASSERT_NE(mGarage->mRenderingCar, nullptr);
    // Car "X" is modelled "xmodel"; its first vehicle record, "xcar", is of class 2.
    mGarage->mRenderingCar->mRideInfo.Type = CarType(0);
    EXPECT_EQ(Class(), 2);
    // "TRAFFIC1" has no vehicle record.
    mGarage->mRenderingCar->mRideInfo.Type = CarType(2);
    EXPECT_EQ(Class(), -99);
    mGarage.reset();
    EXPECT_EQ(Class(), -99) << "no garage screen";
}

}  // namespace
