// The director's cinematic action: when it is made, what it plays and
// follows, and what it gives back when it ends.
#include <gtest/gtest.h>

#include <memory>

#include "camera/CDActionKiv.h"
#include "camera/KIVManager.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "CameraTestSupport.h"
#include "KIVTestSupport.h"
#include "support/ScriptTestSupport.h"
#include "world/WorldConn.h"

using namespace KIVTestSupport;

namespace {

// Plays a generic camera take through the cinematic action and checks what it locks on to and
// gives back. SetUp loads a one-take set into the global manager and gives the director a car;
// Make then asks for an action, which may be null. The car can be swapped by message while the
// action runs. The tests' local pointers destroy their actions before TearDown shuts the camera
// system down.
class CDActionKivTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptTest::StartEventSys();
        WorldConn::InitServices();
        CameraAI::Init();
        TheKIVManager.Init();
        TheKIVManager.LoadCameraSet(set.Chunk());
        mCar.mWorldID = 9;
        // The sub-system's shutdown deletes its directors.
        director = new (kMemCategory_Camera, "Director", 0) CameraAI::Director(EVIEW_PLAYER1);
        director->mCarHandle = mCar.GetInstanceHandle();
    }
    void TearDown() override
    {
        // The set is a member of the fixture, so the manager must let go of it before the fixture
        // is destroyed.
        TheKIVManager.UnloadCameraSet(set.Chunk());
        TheKIVManager.SetGenericCameraToPlay("", -1);
        Tweak_ForceKIVReplay = false;
        CameraAI::Shutdown();
        WorldConn::RestoreServices();
    }
    std::unique_ptr<CameraAI::Action> Make() { return std::unique_ptr<CameraAI::Action>(CDActionKiv::Construct(director)); }

    LoadedChunk set = CameraSet(eKIV_GENERIC, {{bStringHash("Challenge"), {MovingTake(2.0f)}}});
    CameraTestSupport::Car mCar;
    CameraAI::Director* director = nullptr;
};

TEST_F(CDActionKivTest, IsMadeOnlyWithACarAndATakeToPlay)
{
    EXPECT_EQ(Make(), nullptr) << "no take requested";
    // The flag alone is enough here, as no take has been requested yet. It is lowered again so
    // that it cannot hide the missing car in the later check.
    Tweak_ForceKIVReplay = true;
    EXPECT_NE(Make(), nullptr) << "forced replays need no take";
    Tweak_ForceKIVReplay = false;
    TheKIVManager.SetGenericCameraToPlay("Challenge", 0);
    director->mCarHandle = nullptr;
    EXPECT_EQ(Make(), nullptr) << "no car";
    director->mCarHandle = mCar.GetInstanceHandle();
    std::unique_ptr<CameraAI::Action> action = Make();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetName(), Attrib::StringKey("CDActionKiv"));
    auto* mover = static_cast<KIVCameraMover*>(action->GetMover());
    EXPECT_EQ(mover->GetType(), CM_KIV);
    // The mover points at the manager's own playback take, so the manager must outlive the action.
    EXPECT_EQ(mover->mTakePtr, &TheKIVManager.mPlaybackTake);
    EXPECT_EQ(static_cast<CDActionKiv*>(action.get())->mKIVCar, mCar.GetInstanceHandle());
    EXPECT_TRUE(action->GetNext().IsEmpty());
}

TEST_F(CDActionKivTest, FollowsTheCarItIsToldOfAndGivesTheTakeBackAtTheEnd)
{
    TheKIVManager.SetGenericCameraToPlay("Challenge", 0);
    std::unique_ptr<CameraAI::Action> made = Make();
    ASSERT_NE(made, nullptr);
    auto* action = static_cast<CDActionKiv*>(made.get());
    action->Update(1.0f / 60.0f);
    EXPECT_TRUE(action->mTarget.IsLocked());

    CameraTestSupport::Car other;
    other.mWorldID = 10;
    MKIVCarAttach attach(other.GetInstanceHandle());
    // The message changes both the car and the locked target at once; no Update runs between
    // sending it and the checks.
    attach.Send(EventSys::Hash32("CameraMessagePort"));
    EXPECT_EQ(action->mKIVCar, other.GetInstanceHandle());
    EXPECT_EQ(action->mTarget.mWorldID, 10u);

    // Told of no car: it lets go and does nothing more.
    action->mKIVCar = nullptr;
    action->Update(1.0f / 60.0f);
    EXPECT_FALSE(action->mTarget.IsLocked());
    EXPECT_EQ(action->mAnchor->mWorldID, 0u);

    // Once done, the action names the one stored in mPrev as its successor; a newly made action
    // names none.
    action->mDone = true;
    action->mPrev = Attrib::StringKey("CDActionDrive");
    EXPECT_EQ(action->GetNext(), Attrib::StringKey("CDActionDrive"));
    // Destroying the action clears both the take and the request in the manager, so the same take
    // does not start again.
    made.reset();
    EXPECT_EQ(TheKIVManager.GetCameraTake(), nullptr);
    EXPECT_EQ(TheKIVManager.nPlayGenericGroupHash, bStringHash(""));
    EXPECT_EQ(TheKIVManager.nPlayGenericTakeIndex, -1);
}

}  // namespace
