// Wheels: the ground probe that moves with the body, keeping or searching
// the ground face, the surface held for a while, and the default surface.
#include <gtest/gtest.h>

#include <vector>

#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "physics/Wheel.h"
#include "sim/InterfaceStubs.h"
#include "world/WCollider.h"
#include "world/WCollisionItems.h"

namespace {

// A body at rest with its hub height set by its dimension.
struct Body : UCOM::Object, Stubs::StubRigidBody {
    Body() : UCOM::Object(1), Stubs::StubRigidBody(this) {}
    const UMath::Vector3& GetPosition() const override { return position; }
    void GetMatrix4(UMath::Matrix4& m) const override { m = UMath::Matrix4::kIdentity; }
    UMath::Vector3 GetDimension() const override { return dimension; }
    WCollider* GetWCollider() const override { return collider; }
    UMath::Vector3 position{0.0f, 0.3f, 0.0f};
    UMath::Vector3 dimension{1.0f, 1.0f, 2.0f};
    WCollider* collider = nullptr;
};

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VaultWriter::VaultBuilder db("surfaces");
        db.AddDatabase();
        db.AddClass("simsurface");
        db.AddCollection("simsurface", "asphalt")->SetFloat("WHEEL_HOLD_TIME", 0.5f);
        db.AddCollection("simsurface", "grass")->SetFloat("WHEEL_HOLD_TIME", 0.25f);
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("SURF.BIN", "surfaces", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        // The surface class, for look-ups by name; the null surface stays unbound.
        TheSurfaceClass = Attrib::Database::sThis->GetClass(Attrib::Gen::simsurface::ClassKey());
        mAsphalt = SimSurface(Attrib::StringToKey("asphalt"));
        mGrass = SimSurface(Attrib::StringToKey("grass"));

        // One ground face, under the origin, of asphalt.
        WCollisionTri face{};
        face.fPt0 = {-50.0f, 0.0f, -50.0f};
        face.fPt1 = {50.0f, 0.0f, -50.0f};
        face.fPt2 = {0.0f, 0.0f, 50.0f};
        face.fSurfaceRef = mAsphalt.GetConstCollection();
        mCollider.fTriList.add_tri(face);
    }
    void TearDown() override
    {
        mAsphalt = SimSurface();
        mGrass = SimSurface();
        TheSurfaceClass = nullptr;
        VaultTest::UnloadVault("surfaces", mDb, true);
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    SimSurface mAsphalt, mGrass;
    WCollider mCollider{WCollider::kColliderShape_Sphere, WCollider::kGather_All, 0};
};

TEST_F(WheelTest, AtRestTheProbeReachesTheRadiusCappedAtHalfTheBodyHeight)
{
    struct Case {
        float halfHeight;
        float radius;
        float reach;
    };
    for (const Case& c : {Case{1.0f, 0.35f, 0.35f}, Case{0.1f, 0.35f, 0.1f}}) {
        Wheel wheel(0);
        Body body;
        body.dimension.y = c.halfHeight;
        body.collider = &mCollider;
        wheel.InitPosition(body, c.radius);
        EXPECT_FLOAT_EQ(wheel.mWorldPos.fYOffset, c.reach) << c.halfHeight;
        EXPECT_FLOAT_EQ(wheel.mPosition.y, 0.3f);
    }
}

TEST_F(WheelTest, MovingHubReachesFurtherAndFindsTheSurfaceUnderIt)
{
    Wheel wheel(Wheel::kDynamicSurfaces);
    wheel.mLocalArm = {1.0f, 0.0f, 0.0f};
    UMath::Matrix4 body = UMath::Matrix4::kIdentity;
    body.v3 = UMath::Vector4{0.0f, 0.3f, 0.0f, 1.0f};
    // Spinning about y at 2 rad/s moves the hub at (0, 0, -2); falling adds 1 m/s down.
    const UMath::Vector3 spin{0.0f, 2.0f, 0.0f}, fall{0.0f, -1.0f, 0.0f}, noCg{0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(wheel.UpdatePosition(spin, fall, body, noCg, 0.1f, 0.35f, true, &mCollider, 4.0f));
    EXPECT_FLOAT_EQ(wheel.mPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(wheel.mVelocity.z, -2.0f);
    EXPECT_FLOAT_EQ(wheel.mVelocity.y, -1.0f);
    EXPECT_FLOAT_EQ(wheel.mWorldPos.fYOffset, 0.35f + 0.1f + 0.2f);
    EXPECT_EQ(wheel.mSurface, mAsphalt);
    EXPECT_FLOAT_EQ(wheel.mSurfaceStick, 0.5f);
}

// Wheels update sticky: one that leaves the triangles rides on its last face
// (the plane still answers), on the null surface, in the air or not.
TEST_F(WheelTest, AWheelOffTheTrianglesKeepsItsLastFaceOnTheNullSurface)
{
    for (const float compression : {0.1f, 0.0f}) {
        Wheel wheel(0);
        UMath::Matrix4 body = UMath::Matrix4::kIdentity;
        body.v3 = UMath::Vector4{0.0f, 0.3f, 0.0f, 1.0f};
        const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
        ASSERT_TRUE(wheel.UpdatePosition(zero, zero, body, zero, 0.0f, 0.35f, false, &mCollider, 2.0f));
        const WCollisionTri face = wheel.mWorldPos.fFace;
        wheel.mCompression = compression;
        body.v3.x = 500.0f;
        EXPECT_TRUE(wheel.UpdatePosition(zero, zero, body, zero, 0.0f, 0.35f, true, &mCollider, 2.0f)) << compression;
        EXPECT_TRUE(wheel.mWorldPos.FaceValid());
        EXPECT_EQ(wheel.mWorldPos.fFace.fPt0.x, face.fPt0.x);
        EXPECT_EQ(wheel.mWorldPos.fSurface, SimSurface::kNull.GetConstCollection());
        EXPECT_NEAR(wheel.mNormal.w, -wheel.mPosition.y * wheel.mNormal.y, 1e-4f);
    }
}

TEST_F(WheelTest, ASurfaceIsHeldAgainstOthersUntilItsTimeRunsOut)
{
    Wheel wheel(0);
    EXPECT_EQ(wheel.mSurface, SimSurface::kNull);
    wheel.UpdateSurface(mGrass);  // nothing held: taken at once
    EXPECT_EQ(wheel.mSurface, mGrass);
    EXPECT_FLOAT_EQ(wheel.mSurfaceStick, 0.25f);

    wheel.UpdateTime(0.1f);
    wheel.UpdateSurface(mAsphalt);  // a different surface while held: ignored
    EXPECT_EQ(wheel.mSurface, mGrass);
    EXPECT_FLOAT_EQ(wheel.mSurfaceStick, 0.15f);
    wheel.UpdateSurface(mGrass);  // the same one refreshes the hold
    EXPECT_FLOAT_EQ(wheel.mSurfaceStick, 0.25f);

    wheel.UpdateTime(0.25f);  // not below what is left: exactly 0
    EXPECT_EQ(wheel.mSurfaceStick, 0.0f);
    wheel.UpdateTime(0.1f);
    EXPECT_EQ(wheel.mSurfaceStick, 0.0f);
    wheel.UpdateSurface(mAsphalt);
    EXPECT_EQ(wheel.mSurface, mAsphalt);

    wheel.mLocalArm = {1.0f, 2.0f, 3.0f};
    wheel.mCompression = 0.2f;
    wheel.Reset();
    EXPECT_EQ(wheel.mSurface, SimSurface::kNull);
    EXPECT_EQ(wheel.mSurfaceStick, 0.0f);
    EXPECT_EQ(wheel.mCompression, 0.0f);
    EXPECT_FLOAT_EQ(wheel.mWorldPos.fYOffset, 0.025f);
    EXPECT_FLOAT_EQ(wheel.mLocalArm.y, 2.0f);  // the arm stays
}

TEST_F(WheelTest, DefaultSurfaceIsAsphaltLookedUpOnlyWhileNoneIsSet)
{
    Wheel wheel(0);
    EXPECT_EQ(wheel.mDefaultSurface, SimSurface::kNull);
    SimSurface& first = wheel.GetDefaultSurface();
    EXPECT_EQ(first, mAsphalt);
    EXPECT_EQ(&wheel.GetDefaultSurface(), &first);

    Wheel other(0);
    other.mDefaultSurface = mGrass;  // already set: no look-up replaces it
    EXPECT_EQ(other.GetDefaultSurface(), mGrass);
}

}  // namespace
