// The chase camera's look-ahead on a real road: the navigator is seated on
// the road under the car and only seated again when the car jumps.
#include <gtest/gtest.h>

#include "camera/CameraAnchor.h"
#include "camera/DCBehaviour.h"
#include "core/math/bCoordSys.h"
#include "tests/world/RoadWorld.h"

namespace {

class DCLookAheadTest : public RoadWorldTest {
protected:
    // A car on the loop's first straight at simulation x, heading along it.
    void PlaceCar(float x)
    {
        bConvertFromVesk(mAnchor.mGeomPos, bVector3(x, 0.0f, 19.0f));
        bVector3 forward;
        bConvertFromVesk(forward, bVector3(1.0f, 0.0f, 0.0f));
        mAnchor.mGeomRot.v0 = bVector4(forward.x, forward.y, forward.z, 0.0f);
    }
    void Run(DCLookAhead& lookAhead)
    {
        unsigned short fov = 0;
        bVector3 up(0.0f, 0.0f, 1.0f), eye(-6.0f, 0.0f, 2.0f), look(0.0f, 0.0f, 2.0f), accel(0.0f, 0.0f, 0.0f);
        float extra = 0.0f;
        DCBehavior& behaviour = lookAhead;
        behaviour.Update(1.0f / 60.0f, true, 0, &mCamera, &mAnchor, &accel, &fov, &up, &eye, &look, &extra);
        mLook = look;
    }

    alignas(16) unsigned char mLayout[Attrib::Gen::camera::kLayoutSize] = {};
    Attrib::Gen::camera mCamera;
    CameraAnchor mAnchor;
    bVector3 mLook{0.0f, 0.0f, 0.0f};
};

TEST_F(DCLookAheadTest, ACarThatJumpsMoreThanTwentyMetresReseatsTheNavigator)
{
    RoadWorld roads;
    Start(roads);
    mLayout[84] = 1;  // the camera's look-ahead switch
    mCamera.mLayoutPtr = mLayout;
    DCLookAhead lookAhead;
    PlaceCar(45.0f);
    Run(lookAhead);
    EXPECT_EQ(lookAhead.mNavResets, 1);
    ASSERT_TRUE(lookAhead.mLookatNav.IsValid());
    PlaceCar(55.0f);  // driven 10 m
    Run(lookAhead);
    EXPECT_EQ(lookAhead.mNavResets, 1);
    PlaceCar(76.0f);  // 21 m in one frame: a reset car
    Run(lookAhead);
    EXPECT_EQ(lookAhead.mNavResets, 2);
    bVector3 nav;
    lookAhead.GetNavPosition(&nav);
    EXPECT_NEAR(nav.y, mAnchor.mGeomPos.y, 2.0f) << "seated where the car is now";
    EXPECT_NEAR(mLook.x, 1.0f, 1e-4f) << "no corner tuning: straight ahead";
}

}  // namespace
