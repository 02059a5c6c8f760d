// Tests of the kernel's services to the rest of the game: spawn limits,
// camera distance, input pause, named sub-systems and the kernel activity
// made by name.
#include "SimStepTestSupport.h"

#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "physics/RigidBody.h"
#include "physics/SimpleRigidBody.h"
#include "platform/input/ActionQueue.h"
#include "render/View.h"
#include "sim/SimActivity.h"
#include "sim/SimSubSystem.h"
#include "sim/SimSystem.h"

namespace {

using SimServicesTest = SimStepFixture;

// Puts global simulation state in place by hand (body counts, camera keys, input queues, named
// records) and checks what the Sim functions make of it. The body counts and camera keys outlive a
// test, so the tests that change them put them back. The sub-system records and the test kernel
// register themselves in static objects, and the tests then find them by the hash of their name.
// The last test starts and shuts down a simulation of its own.
TEST_F(SimServicesTest, SpawnLimitsOfFullAndSimpleBodies)
{
    const UMath::Vector3 at{0, 0, 0};
    // The rows sit on both sides of each limit. Full bodies stop at a count of 52 and simple ones
    // at 72; when raised, the limits are 64 and 96. So 51 still allows a full body and 52 does
    // not.
    struct Case { int count; bool raised; bool full, simple; } cases[] = {
        {51, false, true, true},  {52, false, false, true}, {53, false, false, true}, {63, true, true, true},
        {64, true, false, true},  {71, false, false, true}, {72, false, false, false}, {95, true, false, true},
        {96, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.raised ? " raised" : ""));
        // The counters are set without making any bodies, so they must go back to zero before the
        // test ends.
        RigidBody::mCount = SimpleRigidBody::mCount = c.count;
        EXPECT_EQ(Sim::CanSpawnRigidBody(at, c.raised), c.full);
        EXPECT_EQ(Sim::CanSpawnSimpleRigidBody(at, c.raised), c.simple);
        EXPECT_EQ(RigidBody::mCount, c.count) << "no body dies without a sleeping disposable";
    }
    RigidBody::mCount = SimpleRigidBody::mCount = 0;
}

TEST_F(SimServicesTest, CameraDistanceNeedsPlayerOnesCamera)
{
    SimSystem* sys = Sim::Internal::mSystem;
    const UMath::Vector3 p{3, 4, 0};
    sys->FetchCameras();
    EXPECT_EQ(Sim::DistanceToCamera(p), 0.0f) << "no view: slot 0 has w 0 and the others copy it";

    // A mover following a car: its anchor names the car's world id.
    struct FollowingMover : CameraMover {
        using CameraMover::CameraMover;
        // Stays null for mover2, which never gets an anchor; mover1 is given one to supply the
        // target id.
        CameraAnchor* GetAnchor() const override { return mFollowed; }
        CameraAnchor* mFollowed = nullptr;
    };
    CameraAnchor anchor;
    anchor.mWorldID = 77;
    const CameraParams saved1 = Player1Camera.CurrentKey, saved2 = Player2Camera.CurrentKey;
    // Render (x, y, z) becomes simulation (-y, z, x).
    Player1Camera.CurrentKey.Position = bVector3(0, -3, 4);  // simulation (3, 4, 0)
    Player2Camera.CurrentKey.Position = bVector3(0, 0, 10);  // simulation (0, 10, 0)
    {
        // The inner scope matters: each mover belongs to its view while it lives, and the check
        // after the scope needs both gone.
        FollowingMover mover2(View::PLAYER2, CM_STILL);
        sys->FetchCameras();
        // A camera for player 2 alone is not enough: without player 1's the distance is 0,
        // whatever the position.
        EXPECT_EQ(Sim::DistanceToCamera(p), 0.0f) << "player 1 without camera";
        FollowingMover mover1(View::PLAYER1, CM_DRIVE_CUBIC);
        mover1.mFollowed = &anchor;
        sys->FetchCameras();
        EXPECT_FLOAT_EQ(sys->mCameras[0].w, 1.0f);
        EXPECT_EQ(sys->mCameraTargets[0], 77u);
        EXPECT_FLOAT_EQ(Sim::DistanceToCamera(UMath::Vector3{3, 4, 1}), 1.0f);
        // The point is 2 from player 2's camera at (0, 10, 0) and about 8.5 from player 1's at (3,
        // 4, 0); the smaller distance wins.
        EXPECT_FLOAT_EQ(Sim::DistanceToCamera(UMath::Vector3{0, 12, 0}), 2.0f) << "nearest is player 2's";
    }
    EXPECT_EQ(View::Get(View::PLAYER1)->GetGameCameraMover(), nullptr) << "the movers left their views";
    Player1Camera.CurrentKey = saved1;
    Player2Camera.CurrentKey = saved2;
}

TEST_F(SimServicesTest, PausingInputDisablesEnabledQueuesOnce)
{
    ActionQueue on(false), off(false);
    on.Enable(true);
    off.Enable(false);
    Sim::Suspend();
    EXPECT_FALSE(Sim::IsInputEnabled());
    EXPECT_FALSE(on.IsEnabled());
    EXPECT_FALSE(off.IsEnabled());
    off.Enable(true);  // enabled by someone else while paused
    Sim::Suspend();    // already paused: nothing changes
    // Had the second Suspend run the pause again, it would have switched this queue off.
    EXPECT_TRUE(off.IsEnabled());
    Sim::Internal::mSystem->PauseInput(false);
    EXPECT_TRUE(Sim::IsInputEnabled());
    // Resuming switches back on the queue that the pause itself had switched off.
    EXPECT_TRUE(on.IsEnabled());
}

int gCalls[4];
void InitA() { ++gCalls[0]; }
void DownA() { ++gCalls[1]; }
void InitB() { ++gCalls[2]; }
// Both records carry the same name. Objects in one source file are constructed from top to bottom
// and a new record goes to the head of the list, so the second one is met first.
Sim::SubSystem gOlder("SimStepTestSystem", &InitA, &DownA);
Sim::SubSystem gNewerWithoutShutdown("SimStepTestSystem", &InitB, nullptr);

TEST_F(SimServicesTest, SubSystemsStartAndEndByTheFirstRecordWithAFunction)
{
    const Sim::SubSystem* first = Sim::SubSystem::mHead;
    while (first != nullptr && first->mSig != UCrc32("SimStepTestSystem")) first = first->mNext;
    EXPECT_EQ(first, &gNewerWithoutShutdown) << "newest first";
    // Init ends at the newer record, so InitA never runs. Shutdown passes over that record's null
    // function and reaches DownA. An unknown name calls nothing.
    Sim::SubSystem::Init(UCrc32("SimStepTestSystem"));
    Sim::SubSystem::Shutdown(UCrc32("SimStepTestSystem"));
    Sim::SubSystem::Init(UCrc32("NoSuchSystem"));
    EXPECT_EQ(gCalls[0], 0);
    EXPECT_EQ(gCalls[2], 1);
    EXPECT_EQ(gCalls[1], 1) << "the newer record has no shutdown: the older one's runs";
}

int gKernelsMade = 0;
class TestKernel : public Sim::Activity {
public:
    TestKernel() : Sim::Activity(0) { ++gKernelsMade; }
    static Sim::IActivity* Construct(Sim::Param) { return new (kMemCategory_Gameplay, "TestKernel", 0) TestKernel(); }
};
// Ties the name's hash to Construct during static initialization, so that Sim::Init can make the
// kernel from the hash alone.
UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype gTestKernel(UCrc32("SimStepTestKernel"),
                                                                          &TestKernel::Construct);

TEST_F(SimServicesTest, TheKernelActivityIsMadeByNameAndDeletedWithTheSimulation)
{
    // Clears the mark that a simulation exists, before Init is asked for a new one.
    SimHost::SetExists(false);
    Sim::Init(UCrc32("SimStepTestKernel"), Sim::USER_SPLIT_SCREEN);
    EXPECT_EQ(gKernelsMade, 1);
    ASSERT_NE(Sim::Internal::mSystem->GetKernel(), nullptr);
    EXPECT_EQ(Sim::GetUserMode(), Sim::USER_SPLIT_SCREEN);
    EXPECT_NE(dynamic_cast<TestKernel*>(Sim::Internal::mSystem->GetKernel()), nullptr);
    EXPECT_FALSE(Sim::IsEmpty());
    Sim::Shutdown();
    EXPECT_TRUE(Sim::IsEmpty()) << "the released kernel is deleted by the shutdown";
    EXPECT_EQ(Sim::GetTime(), 0.0f);
}

}  // namespace
