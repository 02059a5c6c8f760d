// The camera anchor: teleport guard, pause freeze, bad input and vertigo timing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "camera/CameraAnchor.h"
#include "support/SimHost.h"
#include "support/ThrowingAsserts.h"

namespace {

// Feeds a CameraAnchor one Update at a time and reads back its public fields. The fixture gives
// each test a new anchor, so state carries over only between the calls of one test. An Update
// passes the time step, transform, velocity, acceleration and a force flag. The simulation host is
// shared by the tests and decides whether an update counts as paused.
constexpr float kStep = 1.0f / 60.0f;

// The rotation rows are a quarter turn about z, not identity. A cleared anchor has 1 in
// mGeomRot.v0.x, so a test can tell a copied rotation from one that was never written.
bMatrix4 At(float x, float y, float z)
{
    bMatrix4 m;
    m.v0 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v1 = bVector4(-1.0f, 0.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(x, y, z, 1.0f);
    return m;
}

class CameraAnchorTest : public ::testing::Test {
protected:
    // The host's state outlives the fixture. Without this, the idle simulation set up by the pause
    // test would freeze the anchors of later tests.
    void TearDown() override { SimHost::SetExists(false); }
    CameraAnchor mAnchor;
};

TEST_F(CameraAnchorTest, StartsClearedWithVertigoAllowed)
{
    EXPECT_EQ(mAnchor.mWorldID, 0u);
    EXPECT_TRUE(mAnchor.mCanDoVertigoAgain);
    EXPECT_FALSE(mAnchor.mIsDoingVertigoEffect);
    EXPECT_EQ(mAnchor.mGeomRot.v0.x, 1.0f);
    EXPECT_EQ(mAnchor.mGeomRot.v3.x, 0.0f);
    EXPECT_TRUE(mAnchor.mSurface == SimSurface::kNull);
}

TEST_F(CameraAnchorTest, TeleportsKeepThePreviousVelocity)
{
    struct Case {
        float jump;
        bool takesNewVelocity;
    };
    // The first, forced update seeds velocity (10, 0, 0). A 4.9 jump then accepts (0, 20, 0),
    // giving magnitude 20; a jump of 50 keeps the old vector, so y stays 0 and the magnitude 10.
    for (const Case c : {Case{4.9f, true}, Case{50.0f, false}}) {
        CameraAnchor anchor;
        anchor.Update(kStep, At(0.0f, 0.0f, 0.0f), bVector3(10.0f, 0.0f, 0.0f), bVector3(1.0f, 0.0f, 0.0f), true);
        anchor.Update(kStep, At(c.jump, 0.0f, 0.0f), bVector3(0.0f, 20.0f, 0.0f), bVector3(0.0f, 2.0f, 0.0f), false);
        EXPECT_EQ(anchor.mGeomPos.x, c.jump);  // the position is always taken
        // The translation goes to mGeomPos alone, so the rotation's last row stays zero even when
        // the source matrix holds the jump there.
        EXPECT_EQ(anchor.mGeomRot.v3.x, 0.0f);
        EXPECT_EQ(anchor.mGeomRot.v1.x, -1.0f);
        EXPECT_EQ(anchor.mVelocity.y, c.takesNewVelocity ? 20.0f : 0.0f) << c.jump;
        EXPECT_EQ(anchor.mAccel.y, c.takesNewVelocity ? 2.0f : 0.0f) << c.jump;
        EXPECT_FLOAT_EQ(anchor.mVelMag, c.takesNewVelocity ? 20.0f : 10.0f) << c.jump;
    }
}

TEST_F(CameraAnchorTest, AZeroStepKeepsTheVelocityUnlessForced)
{
    mAnchor.Update(0.0f, At(0.0f, 0.0f, 0.0f), bVector3(5.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(mAnchor.mVelocity.x, 0.0f);
    // This call also moves 100 units, so the force flag has to outrank the jump guard as well as
    // the zero step.
    mAnchor.Update(0.0f, At(100.0f, 0.0f, 0.0f), bVector3(5.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(mAnchor.mVelocity.x, 5.0f);
}

TEST_F(CameraAnchorTest, APauseFreezesTheAnchorExceptForATotalledCar)
{
    SimHost::SetExists(true);
    SimHost::SetState(Sim::STATE_IDLE);
    mAnchor.Update(kStep, At(1.0f, 0.0f, 0.0f), bVector3(3.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(mAnchor.mGeomPos.x, 0.0f);
    EXPECT_EQ(mAnchor.mVelocity.x, 0.0f);
    mAnchor.Update(kStep, At(1.0f, 0.0f, 0.0f), bVector3(3.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(mAnchor.mGeomPos.x, 1.0f);  // forced
    mAnchor.mIsVehicleTotaled = true;
    // Nothing is forced here and the host is still idle, so only the totalled flag lets this
    // update through.
    mAnchor.Update(kStep, At(2.0f, 0.0f, 0.0f), bVector3(4.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(mAnchor.mGeomPos.x, 2.0f);
    EXPECT_EQ(mAnchor.mVelocity.x, 4.0f);
}

TEST_F(CameraAnchorTest, NotANumberStopsWithItsText)
{
    ThrowingAsserts asserts;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        bMatrix4 m;
        bVector3 velocity;
        const char* text;
    };
    bMatrix4 badMatrix = At(0.0f, 0.0f, 0.0f);
    // One bad element in the rotation part is enough; the translation stays valid.
    badMatrix.v0.x = nan;
    for (const Case& c : {Case{At(0.0f, 0.0f, 0.0f), bVector3(nan, 0.0f, 0.0f), "CameraAnchor::Update: BAD velocity!"},
                          Case{badMatrix, bVector3(0.0f, 0.0f, 0.0f), "CameraAnchor::Update: BAD matrix (NAN)!"}}) {
        try {
            mAnchor.Update(kStep, c.m, c.velocity, bVector3(0.0f, 0.0f, 0.0f), false);
            ADD_FAILURE() << "no stop for " << c.text;
        } catch (const AssertionThrown& failure) {
            EXPECT_NE(std::strstr(failure.what(), c.text), nullptr) << failure.what();
        }
    }
}

TEST_F(CameraAnchorTest, VertigoEndsByItselfAfterFourSeconds)
{
    mAnchor.mIsDoingVertigoEffect = true;
    int frames = 0;
    // The frame limit ends the loop if the effect never stops. Four seconds at 60 frames are 240
    // updates, and the two extra allowed below absorb rounding in the summed steps.
    while (mAnchor.mIsDoingVertigoEffect && frames < 1000) {
        mAnchor.Update(kStep, At(0.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), bVector3(0.0f, 0.0f, 0.0f), false);
        ++frames;
    }
    EXPECT_GE(frames, 240);
    EXPECT_LE(frames, 242);
    EXPECT_EQ(mAnchor.mTimeDoingVertigoEffect, 0.0f);
}

TEST_F(CameraAnchorTest, SetOrientPosTakesTheTransformButNotTheMotion)
{
    mAnchor.mVelocity = bVector3(1.0f, 2.0f, 3.0f);
    mAnchor.SetOrientPos(At(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(mAnchor.mGeomPos.y, 8.0f);
    EXPECT_EQ(mAnchor.mGeomRot.v3.y, 0.0f);
    EXPECT_EQ(mAnchor.mGeomRot.v0.y, 1.0f);
    EXPECT_EQ(mAnchor.mVelocity.z, 3.0f);
}

}  // namespace
