// The cut-away actions: they follow the player's car through an anchor, own
// the roadside or the pursuit camera, and need a player with a car.
#include <gtest/gtest.h>

#include <memory>

#include "DriveActionTestSupport.h"
#include "camera/CDActionTrackCar.h"
#include "camera/TrackCopCameraMover.h"

namespace {

// Builds each cut-away action from the fixture's director and checks its mover, its anchor and the
// car it follows. The tests own the action through mTrack, apart from the fixture's drive action.
// Constructing the pursuit version raises a global flag that destroying it lowers, so its lifetime
// matters to the rest of the game.
class TrackActionTest : public DriveActionTest::Fixture {
protected:
    void TearDown() override
    {
        // The action follows the fixture's car, so it goes before the base class takes the fixture
        // down.
        mTrack.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<CameraAI::Action> mTrack;
};

TEST_F(TrackActionTest, BothCutAwaysFollowThePlayersCar)
{
    struct Case {
        CameraAI::Action* (*construct)(CameraAI::Director*);
        const char* name;
        CameraMoverTypes mover;
        bool holdsTheGame;
    };
    const Case cases[] = {
        {&CDActionTrackCar::Construct, "CDActionTrackCar", CM_TRACK_CAR, false},
        {&CDActionTrackCop::Construct, "CDActionTrackCop", CM_TRACK_COP, true},
    };
    for (const Case& c : cases) {
        mTrack.reset(c.construct(mDirector));
        ASSERT_NE(mTrack, nullptr) << c.name;
        EXPECT_EQ(mTrack->GetName(), Attrib::StringKey(c.name));
        ASSERT_NE(mTrack->GetMover(), nullptr);
        EXPECT_EQ(mTrack->GetMover()->GetType(), c.mover) << c.name;
        EXPECT_EQ(mTrack->GetMover()->GetAnchor()->mWorldID, 7u) << c.name;
        EXPECT_EQ(TrackCopCameraMover_IdleSim, c.holdsTheGame) << c.name;
        mTrack->Update(1.0f / 60.0f);
        UMath::Matrix4 basis;
        UMath::Vector3 velocity;
        EXPECT_TRUE(static_cast<TrackCameraAction&>(*mTrack).GetTrafficBasis(basis, velocity)) << c.name;
        // Resetting here ends the old action before the next is constructed; the reset at the top
        // of the loop would construct the new one first.
        mTrack.reset();
        EXPECT_FALSE(TrackCopCameraMover_IdleSim) << c.name;
    }
}

TEST_F(TrackActionTest, ACutAwayNeedsAPlayerWithACar)
{
    // The player is still there; the missing car alone makes both constructors return null.
    mPlayer.mCar = nullptr;
    EXPECT_EQ(CDActionTrackCar::Construct(mDirector), nullptr);
    EXPECT_EQ(CDActionTrackCop::Construct(mDirector), nullptr);
}

TEST_F(TrackActionTest, ACutAwayLetsGoOfTheCarWhenThePlayerGoes)
{
    mTrack.reset(CDActionTrackCar::Construct(mDirector));
    TrackCameraAction& action = static_cast<TrackCameraAction&>(*mTrack);
    ASSERT_EQ(action.mVehicle, static_cast<IVehicle*>(&mCar));
    action.mPlayer = nullptr;  // as when the player's detach arrives
    // The car still exists, so it is the lost player that makes Update drop it.
    action.Update(1.0f / 60.0f);
    EXPECT_EQ(action.mVehicle, nullptr);
}

}  // namespace
