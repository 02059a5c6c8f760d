// The developers' cameras: the stick's response, the free camera's speeds
// and pitch stops, the orbit camera's limits, the free camera action's
// return to the mode it replaced, and the watch camera's choice of car.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DriveActionTestSupport.h"
#include "camera/CDActionDebug.h"
#include "camera/CameraGeometry.h"
#include "camera/DebugCameraMovers.h"
#include "camera/DrivingCameraMover.h"
#include "core/math/bAngle.h"
#include "platform/input/ActionQueue.h"
#include "render/View.h"

namespace {

using namespace CameraGeometry;

// Puts an action straight into a queue, with no input device involved. It waits there for the next
// Update to act on it.
void Press(ActionQueue* queue, ActionID id, float value) { queue->fQueue.enqueue(ActionData(id, value, 5)); }

// The samples at 0.6 and 0.75 lie on a line of slope 0.125 / 0.15 = 0.833, which gives 0.0667, a
// fifteenth, at 0.5. From 0.75 the curve climbs steeply to 1 and stays there for larger input.
TEST(DebugCameraResponse, AHalfPushedStickMovesAtAFifteenthOfFullSpeed)
{
    struct Case {
        float analog, v;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.6f, 0.15f}, Case{0.75f, 0.275f}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}}) {
        // Starts at a value the graph does not return here, so a result of 0 must really have been
        // written.
        float v = -1.0f;
        gDebugCameraInputGraph.GetValue(&v, c.analog);
        EXPECT_NEAR(v, c.v, 1e-6f) << c.analog;
    }
}

// Sets up the camera AI around each test and gives the movers a level view along +x, with 20 m
// between eye and look point.
class DebugMoverTest : public ::testing::Test {
protected:
    void SetUp() override { CameraAI::Init(); }
    void TearDown() override
    {
        // The orbited car is a static pointer shared by the movers. It is cleared so that it
        // cannot carry a test's local car into the next test.
        DebugCarCameraMover::mVehicle = nullptr;
        CameraAI::Shutdown();
    }
    const bVector3 mEye{0.0f, 0.0f, 10.0f};
    const bVector3 mLook{20.0f, 0.0f, 10.0f};
};

// The turbo factor is applied to the distance moved and not to StrafeInc, which stays at 3 in each
// case. The factors are 9.18 / 3 = 3.06 for turbo and 21.48 / 3 = 7.16 for super turbo.
TEST_F(DebugMoverTest, TurboMultipliesTheStrafeRate)
{
    struct Case {
        ActionID turbo;
        float metres;
    };
    for (const Case& c : {Case{NULL_ACTION, 3.0f}, Case{DEBUGACTION_TURBO, 9.18f}, Case{DEBUGACTION_SUPER_TURBO, 21.48f}}) {
        DebugWorldCameraMover mover(View::PLAYER1, &mEye, &mLook, 5);
        Press(mover.mActionQ, DEBUGACTION_MOVE_LEFT, 0.6f);
        if (c.turbo != NULL_ACTION) Press(mover.mActionQ, c.turbo, 1.0f);
        mover.Update(1.0f);
        EXPECT_NEAR(mover.StrafeInc, 3.0f, 1e-5f);
        // Looking along +x, left is +y.
        EXPECT_NEAR(DebugWorldCameraMover::Eye.y, c.metres, 1e-3f) << c.turbo;
        EXPECT_NEAR(DebugWorldCameraMover::Eye.x, 0.0f, 1e-3f) << c.turbo;
    }
}

// A quarter turn is 0x4000 in 16-bit angles, and the stops lie 10 units, about 0.05 degrees, short
// of it either way. At exactly vertical the view would have no horizontal direction left to turn
// about.
TEST_F(DebugMoverTest, TheFreeCameraStopsJustShortOfStraightUpAndDown)
{
    struct Case {
        ActionID look;
        int pitch;
    };
    for (const Case& c : {Case{DEBUGACTION_LOOK_DOWN, 0x3FF6}, Case{DEBUGACTION_LOOK_UP, 0xC00A}}) {
        DebugWorldCameraMover mover(View::PLAYER1, &mEye, &mLook, 5);
        Press(mover.mActionQ, c.look, 1.0f);
        mover.Update(1.0f);
        const bVector3 d = Sub(DebugWorldCameraMover::Look, DebugWorldCameraMover::Eye);
        // The pitch is rebuilt from the eye and look points, so the check covers the view really
        // produced. Turning must also leave the 20 m between them unchanged.
        const int pitch = bATan(std::sqrt(d.x * d.x + d.y * d.y), d.z);
        EXPECT_NEAR(pitch, c.pitch, 2) << c.look;
        EXPECT_NEAR(Length(d), 20.0f, 1e-3f);
    }
}

// One second of full stick runs into both limits at once: the distance stops at 2.7 m and the
// pitch at 0.1 radians short of vertical, pi / 2 - 0.1 = 1.4708. The eye then sits 2.7 *
// sin(1.4708) = 2.687 m above or below the look point.
TEST_F(DebugMoverTest, TheOrbitKeepsItsDistanceAndPitchLimits)
{
    CameraTestSupport::DriveCar car(3);
    car.mPosition = UMath::Vector3{4.0f, 1.0f, -2.0f};
    DebugCarCameraMover::mVehicle = &car;
    struct Case {
        ActionID look;
        float pitch;
    };
    for (const Case& c : {Case{DEBUGACTION_LOOK_UP, 1.4707964f}, Case{DEBUGACTION_LOOK_DOWN, -1.4707964f}}) {
        DebugCarCameraMover mover(View::PLAYER1, &mEye, &mLook, 5);
        Press(mover.mActionQ, DEBUGACTION_MOVE_FORWARD, 1.0f);
        Press(mover.mActionQ, c.look, 1.0f);
        mover.Update(1.0f);
        EXPECT_FLOAT_EQ(mover.mCameraDistance, 2.7f);
        EXPECT_FLOAT_EQ(mover.mCameraPitch, c.pitch);
        EXPECT_NEAR(Length(Sub(DebugCarCameraMover::Eye, DebugCarCameraMover::Look)), 2.7f, 1e-4f);
        EXPECT_NEAR(DebugCarCameraMover::Eye.z - DebugCarCameraMover::Look.z, 2.7f * std::sin(c.pitch), 1e-4f);
    }
    // The same forward push that closed in to 2.7 m must now leave the starting distance of 10 m
    // alone.
    DebugCarCameraMover::mVehicle = nullptr;
    DebugCarCameraMover idle(View::PLAYER1, &mEye, &mLook, 5);
    Press(idle.mActionQ, DEBUGACTION_MOVE_FORWARD, 1.0f);
    idle.Update(1.0f);
    EXPECT_FLOAT_EQ(idle.mCameraDistance, 10.0f) << "without a car the orbit camera does nothing";
}

// Runs the debug actions with a driving action in place on the director, since they take their
// starting view from it and hand back to it. The tweaks and the orbited car are globals, so
// whatever a test sets must be undone afterwards.
class DebugActionTest : public DriveActionTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        mDirector->mAction = Make();
        // This static flag picks the camera the next debug action opens with and flips from one
        // action to the next. Fixing it here makes the first one the free camera in whatever order
        // the tests run.
        CDActionDebug::bSwapCarToWorld = false;
    }
    void TearDown() override
    {
        // The director holds a plain pointer to an action the fixture owns, so it is cleared
        // before the base class takes things down.
        mDirector->mAction = nullptr;
        Tweak_CameraDebugWatchCar = false;
        Tweak_EnableKIVAuthoring = false;
        Tweak_CameraDebugToggleCarList = 0;
        Tweak_CameraDebugToggleCar = 0;
        DebugCarCameraMover::mVehicle = nullptr;
        Fixture::TearDown();
    }
    // Builds an action by the hash of its name, the way the factory looks it up. The caller owns
    // the result, which is null when the action declines to start.
    std::unique_ptr<CameraAI::Action> Create(const char* name)
    {
        return std::unique_ptr<CameraAI::Action>(CameraAI::Action::CreateInstance(UCrc32(name), mDirector));
    }
};

// An empty GetNext means the action wants to stay. The camera button makes it name the drive
// action instead, unless cinematic authoring is on.
TEST_F(DebugActionTest, DebugActionsAlternateTheirCamerasAndReturnOnTheButton)
{
    const bVector3 position = mAction->GetMover()->GetCamera()->CurrentKey.Position;
    std::unique_ptr<CameraAI::Action> first = Create("CDActionDebug");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<DebugWorldCameraMover*>(first->GetMover()), nullptr);
    EXPECT_EQ(DebugWorldCameraMover::Eye.x, position.x) << "the free camera starts where the view was";
    // The first action is destroyed before the second is made, so that two debug cameras do not
    // run on one director.
    first.reset();
    std::unique_ptr<CameraAI::Action> second = Create("CDActionDebug");
    EXPECT_NE(dynamic_cast<DebugCarCameraMover*>(second->GetMover()), nullptr);

    CDActionDebug& debug = static_cast<CDActionDebug&>(*second);
    EXPECT_TRUE(debug.GetNext().IsEmpty());
    Tweak_EnableKIVAuthoring = true;
    Press(&debug.mActionQ, CAMERAACTION_DEBUG, 1.0f);
    debug.Update(0.0f);
    EXPECT_TRUE(debug.GetNext().IsEmpty()) << "the button belongs to cinematic authoring then";
    Tweak_EnableKIVAuthoring = false;
    // The button is pressed again because the earlier press does not count later: the update made
    // under authoring did not lead to a return.
    Press(&debug.mActionQ, CAMERAACTION_DEBUG, 1.0f);
    debug.Update(0.0f);
    EXPECT_EQ(debug.GetNext(), Attrib::StringKey("CDActionDrive"));
}

// A car that puts itself on the AI racers' list, where the watch camera looks for its choice.
struct ListedCar : CameraTestSupport::DriveCar {
    explicit ListedCar(unsigned int worldID) : DriveCar(worldID) { AddToList(VEHICLE_AIRACERS); }
};

TEST_F(DebugActionTest, TheWatchCameraWrapsItsIndexAndKeepsACarAskedForAgain)
{
    ListedCar cars[3] = {ListedCar(21), ListedCar(22), ListedCar(23)};
    Tweak_CameraDebugWatchCar = true;
    Tweak_CameraDebugToggleCarList = VEHICLE_AIRACERS;
    // The index is taken modulo the length of the list: 5 % 3 = 2, the third car. Later, 2 names
    // that same car again and 3 wraps to the first.
    Tweak_CameraDebugToggleCar = 5;
    std::unique_ptr<CameraAI::Action> action = Create("CDActionDebugWatchCar");
    ASSERT_NE(action, nullptr);
    CDActionDebugWatchCar& watch = static_cast<CDActionDebugWatchCar&>(*action);
    watch.Update(0.0f);
    EXPECT_EQ(watch.GetSimable(), static_cast<ISimable*>(&cars[2]));
    EXPECT_EQ(watch.mAnchor->mWorldID, 23u);
    EXPECT_TRUE(watch.GetNext().IsEmpty());

    // A tuning change that a re-target would undo.
    watch.mMover->mModelHash = 0x1234u;
    Tweak_CameraDebugToggleCar = 2;
    watch.Update(0.0f);
    EXPECT_EQ(watch.mMover->mModelHash, 0x1234u);
    EXPECT_EQ(watch.GetSimable(), static_cast<ISimable*>(&cars[2]));

    Tweak_CameraDebugToggleCar = 3;
    watch.Update(0.0f);
    EXPECT_EQ(watch.GetSimable(), static_cast<ISimable*>(&cars[0]));
    EXPECT_NE(watch.mMover->mModelHash, 0x1234u);

    // Lists that do not exist keep the car watched.
    for (int list : {-1, static_cast<int>(VEHICLE_MAX)}) {
        Tweak_CameraDebugToggleCarList = list;
        watch.Update(0.0f);
        EXPECT_EQ(watch.GetSimable(), static_cast<ISimable*>(&cars[0])) << list;
    }

    Tweak_CameraDebugWatchCar = false;
    EXPECT_EQ(watch.GetNext(), Attrib::StringKey("CDActionDrive"));
}

// With nothing running on the director, creation gives null instead of an action that could not
// hand the view back. Code that creates actions by name has to check for that.
TEST_F(DebugActionTest, TheWatchCameraNeedsARunningActionToComeBackTo)
{
    mDirector->mAction = nullptr;
    EXPECT_EQ(Create("CDActionDebugWatchCar"), nullptr);
    mDirector->mAction = mAction.get();
}

}  // namespace
