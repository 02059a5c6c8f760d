// The still camera: starts where the view's camera stands and publishes the
// fixed view its owner gives it.
#include <gtest/gtest.h>

#include "camera/CameraAI.h"
#include "camera/StillCameraMover.h"
#include "render/View.h"

namespace {

class StillCameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override { CameraAI::Init(); }
    void TearDown() override
    {
        Camera::StopUpdating = false;
        CameraAI::Shutdown();
    }
    Camera& ViewCamera() { return *View::Get(View::PLAYER1)->pCamera; }
};

TEST_F(StillCameraMoverTest, TakingOverKeepsTheViewThenTheGivenViewIsPublished)
{
    // A reference to the view's live key: values written here are the start the mover takes over,
    // and values read after Update are what it published. They must be set before the mover is
    // built.
    CameraParams& key = ViewCamera().CurrentKey;
    key.Position = bVector3(1.0f, 2.0f, 3.0f);
    key.Direction = bVector3(0.0f, 1.0f, 0.0f);
    key.FieldOfView = 9000;
    StillCameraMover still(View::PLAYER1);
    EXPECT_EQ(still.GetType(), CM_STILL);
    still.Update(1.0f / 60.0f);
    EXPECT_NEAR(key.Position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(key.Direction.y, 1.0f, 1e-4f);
    EXPECT_EQ(key.FieldOfView, 9000);

    still.Eye = bVector3(10.0f, 0.0f, 5.0f);
    // The look point is 20 m along +y from the eye, so the published direction must come out as
    // the unit vector (0, 1, 0).
    still.Look = bVector3(10.0f, 20.0f, 5.0f);
    still.FOV = 12000;
    Camera::StopUpdating = true;
    still.Update(1.0f / 60.0f);
    EXPECT_EQ(key.FieldOfView, 9000) << "the tool holds the lens";
    Camera::StopUpdating = false;
    still.Update(1.0f / 60.0f);
    EXPECT_NEAR(key.Position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(key.Position.z, 5.0f, 1e-4f);
    EXPECT_NEAR(key.Direction.y, 1.0f, 1e-4f);
    EXPECT_EQ(key.FieldOfView, 12000);

    // A camera that never published has no direction: still a usable view.
    View::Get(View::PLAYER2)->pCamera->CurrentKey.Direction = bVector3(0.0f, 0.0f, 0.0f);
    // With a zero direction the look point falls back to 1 m along +x from the eye, so eye and
    // look never coincide here.
    StillCameraMover fresh(View::PLAYER2);
    EXPECT_NEAR(fresh.Look.x - fresh.Eye.x, 1.0f, 1e-6f);
}

}  // namespace
