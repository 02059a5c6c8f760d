// The photo camera: which side of the player's car it frames, the framing in
// the car's level frame, its lens, and the action the director makes for it.
#include <gtest/gtest.h>

#include <memory>

#include "DriveActionTestSupport.h"
#include "camera/CDActionShowcase.h"
#include "camera/ShowcaseCameraMover.h"
#include "render/View.h"

namespace {

constexpr float kShowcaseStep = 1.0f / 60.0f;

// A racer's car (simulation axes) standing at a place, heading along +x unless it moves.
struct RacerCar : UCOM::Object, Stubs::StubSimable {
    RacerCar() : UCOM::Object(1), Stubs::StubSimable(this) {}
    bool IsPlayer() const override { return mPlayer; }
    // The rotation stays identity whatever the velocity, so the nose points along +x and only the
    // translation row changes. A case can thus set the motion against the nose and show which of
    // the two gives the heading.
    void GetTransform(UMath::Matrix4& out) const override
    {
        out = UMath::Matrix4::kIdentity;
        out.v3 = UMath::Vector4{mPosition.x, mPosition.y, mPosition.z, 1.0f};
    }
    void GetLinearVelocity(UMath::Vector3& out) const override { out = mVelocity; }
    bool mPlayer = false;
    UMath::Vector3 mPosition{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mVelocity{0.0f, 0.0f, 0.0f};
};

TEST(ShowcaseSideTest, TheFarSideIsTakenOnlyBesideOneRacerWithinSixMetres)
{
    EXPECT_FALSE(IsRightSide()) << "no race";
    RacerCar player;
    player.mPlayer = true;
    RacerCar other;
    GRaceStatus race;
    race.mRacerCount = 2;
    race.mRacerInfo[0].mIsimable = &player;
    race.mRacerInfo[1].mIsimable = &other;
    // fObj is a global that now points at a local, so it must be null again before race leaves
    // scope. The checks use EXPECT, which lets the test run on to that reset after a mismatch.
    GRaceStatus::fObj = &race;
    struct Case {
        int playerRank, otherRank;
        UMath::Vector3 other;
        UMath::Vector3 playerVelocity;
        bool right;
    } cases[] = {
        {1, 2, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, true},
        {1, 2, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, false},
        {2, 1, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, true},
        {2, 1, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, false},
        {1, 2, {4.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 0.0f}, true},     // 5.7 m away
        {1, 2, {0.0f, 0.0f, -6.5f}, {0.0f, 0.0f, 0.0f}, false},    // too far apart
        {1, 2, {0.0f, 20.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, true},    // height does not count
        {3, 1, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, false},    // neither first nor second
        {0, 2, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, false},    // no race position
        {1, 0, {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, false},
        {1, 2, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -5.0f}, true},    // the motion gives the heading
        {1, 2, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.3f}, false},   // too slow: the car's nose does
    };
    // The cars keep their slots while their ranks change, so the answer has to follow mRanking and
    // not the slot. With the player first, a car at z -3 gives true; with the player second, it
    // takes z +3.
    for (const Case& c : cases) {
        race.mRacerInfo[0].mRanking = c.playerRank;
        race.mRacerInfo[1].mRanking = c.otherRank;
        other.mPosition = c.other;
        // A speed of 5 along -z turns the heading from +x to -z. A car at x -3 is then on the same
        // side as one at z -3 is for a car heading along +x. At 0.3 the nose counts again, the
        // same car is straight behind, and the answer is false.
        player.mVelocity = c.playerVelocity;
        EXPECT_EQ(IsRightSide(), c.right) << c.playerRank << " " << c.other.x << "," << c.other.z;
    }
    race.mRacerCount = 1;
    race.mRacerInfo[0].mRanking = 1;
    EXPECT_FALSE(IsRightSide()) << "racing alone";
    GRaceStatus::fObj = nullptr;
}

class ShowcaseCameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CameraAI::Init();
        // Heading along render +y, banked: only the level frame counts.
        anchor.mGeomPos = bVector3(100.0f, 50.0f, 2.0f);
        // The rows are unit length and at right angles, rolled about 37 degrees around the
        // heading. A mover that stepped 5 m along the banked side row would go 4 m across and 3 m
        // up, and the position checks would fail.
        anchor.mGeomRot.v0 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
        anchor.mGeomRot.v1 = bVector4(-0.8f, 0.0f, 0.6f, 0.0f);
        anchor.mGeomRot.v2 = bVector4(0.6f, 0.0f, 0.8f, 0.0f);
        anchor.mGeomRot.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    void TearDown() override
    {
        // StopUpdating is static, so a test that ended early while it was set would pass it on to
        // the next one.
        Camera::StopUpdating = false;
        CameraAI::Shutdown();
    }
    Camera& ViewCamera() { return *View::Get(View::PLAYER1)->pCamera; }

    CameraAnchor anchor;
};

TEST_F(ShowcaseCameraMoverTest, TheCarIsFramedFromItsSideInItsLevelFrame)
{
    struct Case {
        bool right;
        float eyeX;
    } cases[] = {{false, 95.0f}, {true, 105.0f}};
    // With the heading along +y, the left side lies at smaller x: 100 - 5 = 95, and the right side
    // at 105. mLatAng is positive for the left.
    for (const Case& c : cases) {
        ShowcaseCameraMover mover(View::PLAYER1, &anchor, c.right);
        EXPECT_EQ(mover.mLatAng, c.right ? -90.0f : 90.0f);
        EXPECT_TRUE(ViewCamera().bClearVelocity);
        mover.Update(kShowcaseStep);
        // Aim 2 m ahead of the car; the eye 5 m to the side and 5 sin 10° up.
        const bVector3& eye = ViewCamera().CurrentKey.Position;
        EXPECT_NEAR(eye.x, c.eyeX, 1e-3f) << c.right;
        EXPECT_NEAR(eye.y, 52.0f, 1e-3f) << c.right;
        // The height comes to 2 + 0.868. The sideways distance stays the full 5 m rather than 5
        // cos 10° = 4.92, so the raised eye is slightly more than 5 m from its aim point.
        EXPECT_NEAR(eye.z, 2.0f + 5.0f * std::sin(10.0f * 3.14159265f / 180.0f), 1e-3f) << c.right;
        // A full turn is 65536 units, so 90 degrees is 16384 and the 45 degrees set further down
        // is 8192.
        EXPECT_EQ(ViewCamera().CurrentKey.FieldOfView, 16384) << "90 degrees";
    }

    ShowcaseCameraMover mover(View::PLAYER1, &anchor, false);
    // Update lifts an angle of 1 to 3 and stores it in the field, even while StopUpdating keeps
    // the new lens from being published.
    mover.mUpAng = 1.0f;
    mover.mFOV = 45.0f;
    Camera::StopUpdating = true;
    mover.Update(kShowcaseStep);
    EXPECT_EQ(mover.mUpAng, 3.0f) << "raised and kept";
    EXPECT_EQ(ViewCamera().CurrentKey.FieldOfView, 16384) << "the tool holds the lens";
    Camera::StopUpdating = false;
    mover.Update(kShowcaseStep);
    EXPECT_NEAR(ViewCamera().CurrentKey.Position.z, 2.0f + 5.0f * std::sin(3.0f * 3.14159265f / 180.0f), 1e-3f);
    EXPECT_EQ(ViewCamera().CurrentKey.FieldOfView, 8192);
}

class CDActionShowcaseTest : public DriveActionTest::Fixture {
protected:
    void TearDown() override
    {
        // The action goes before the base fixture is torn down. Left to the member's destructor,
        // it would outlive that teardown.
        mShowcase.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<CameraAI::Action> mShowcase;
};

TEST_F(CDActionShowcaseTest, ThePhotoRequestRunsTheActionForAPlayerWithACarInTheWorld)
{
    mPlayer.mCar = nullptr;
    EXPECT_EQ(CDActionShowcase::Construct(mDirector), nullptr) << "no car";
    mPlayer.mCar = &mCar;
    mCar.mWorldID = 0;
    EXPECT_EQ(CDActionShowcase::Construct(mDirector), nullptr) << "a car outside the world";
    mCar.mWorldID = 7;

    mDirector->Update(kShowcaseStep);
    ASSERT_NE(mDirector->GetAction(), nullptr) << "the chase camera first";
    // The switch is a global raised for a single update. It is lowered before the next ASSERT, so
    // a failure there cannot leave it set for another test.
    bShowcaseTest = true;
    mDirector->Update(kShowcaseStep);
    bShowcaseTest = false;
    CameraAI::Action* action = mDirector->GetAction();
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->GetName().GetString(), "CDActionShowcase");
    EXPECT_TRUE(action->GetNext().IsEmpty());
    ASSERT_NE(action->GetMover(), nullptr);
    EXPECT_EQ(action->GetMover()->GetType(), CM_SHOWCASE);
    EXPECT_EQ(View::Get(View::PLAYER1)->GetGameCameraMover(), action->GetMover());
}

TEST_F(CDActionShowcaseTest, TheAnchorFollowsThePlayersCarUntilThePlayerGoes)
{
    // Built directly and not through the director's update, so the fixture owns this action and
    // has to delete it.
    mShowcase.reset(CDActionShowcase::Construct(mDirector));
    auto* showcase = static_cast<CDActionShowcase*>(mShowcase.get());
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->mVehicle, static_cast<IVehicle*>(&mCar));
    EXPECT_EQ(showcase->mAnchor->mWorldID, 7u);

    // The move is made in the world's body 7 and not in the car, so the anchor has to find it
    // through its world ID.
    WorldConn::_Server->mBodies.at(7)->matrix.v3 = bVector4(0.5f, 0.25f, 0.0f, 1.0f);
    showcase->Update(kShowcaseStep);
    EXPECT_FLOAT_EQ(showcase->mAnchor->mGeomPos.x, 0.5f);
    EXPECT_FLOAT_EQ(showcase->mAnchor->mGeomPos.y, 0.25f);

    showcase->mPlayer = nullptr;  // as the player's going away leaves it
    showcase->Update(kShowcaseStep);
    EXPECT_EQ(showcase->mVehicle, nullptr) << "no player, no car";
    EXPECT_EQ(showcase->mAnchor->mWorldID, 0u);
    EXPECT_FALSE(showcase->mTarget.IsLocked());
}

}  // namespace
