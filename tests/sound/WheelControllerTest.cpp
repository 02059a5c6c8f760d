// The wheel controller: slip shaped, scaled and clamped per wheel, slip per
// side, the surfaces under wheels and sides with blown tyres, and the wheel
// positions.
#include <gtest/gtest.h>

#include "sound/sfxctl/SFXCTL_Wheel.h"
#include "tests/sound/ControllerFixture.h"

namespace {

// The controller is wired as a player's before InitSFX. The context matters, since a traffic car's
// slip is not shaped and its wheel positions are not updated.
struct WheelControllerTest : carsound::ControllerFixture {
    void SetUp() override
    {
        Wire(mWheel, Sound::CONTEXT_PLAYER);
        mWheel.InitSFX();
    }
    static SimSurface Surface(const char* name) { return SimSurface(Attrib::StringHash32(name)); }
    // Takes the names clockwise from the front left, matching the wheel indices: 0 front left, 1
    // front right, 2 rear right, 3 rear left. Rear right comes before rear left, which is easy to
    // swap.
    void On(const char* fl, const char* fr, const char* rr, const char* rl)
    {
        const char* names[4] = {fl, fr, rr, rl};
        for (int i = 0; i < 4; ++i) mCar.mWheel[i].mTerrainType = Surface(names[i]);
    }
    SFXCTL_Wheel mWheel;
};

TEST_F(WheelControllerTest, LateralSlipIsShapedFrontAndRearThenScaledAndClamped)
{
    // Sensitivities of the car's skid audio: front 1 and 1, rear x 2, rear y 1.
    const struct {
        float frontY, rearY;
        float normFrontY, normRearY;
    } cases[] = {
        {39.9f, 2.9f, 29.888f, 2.9f},  // the front jumps at its threshold
        {40.0f, 3.0f, 40.0f, 3.0f},    // the rear is continuous at 3
        {-50.0f, 5.0f, -50.0f, 5.5f},
        {2000.0f, -2000.0f, 1023.0f, -1023.0f},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) mCar.mWheel[i].mWheelSlip = bVector2(600.0f, i < 2 ? c.frontY : c.rearY);
        mWheel.UpdateParams(0.03f);
        EXPECT_NEAR(mWheel.m_NormWheelSlip[0].y, c.normFrontY, 0.01f) << c.frontY;
        EXPECT_NEAR(mWheel.m_NormWheelSlip[3].y, c.normRearY, 0.01f) << c.rearY;
        EXPECT_FLOAT_EQ(mWheel.m_NormWheelSlip[1].x, 600.0f);
        EXPECT_FLOAT_EQ(mWheel.m_NormWheelSlip[2].x, 1023.0f) << "1200 after the rear sensitivity";
    }
    mCar.mContext = Sound::CONTEXT_TRAFFIC;
    mCar.mWheel[0].mWheelSlip = bVector2(0.0f, 39.9f);
    // Moves the car, so an updated wheel position would differ. The old position is copied because
    // GetWheelPos returns a pointer, which would show any new value as well.
    mCar.mMatrix.v3 = bVector4(100.0f, 0.0f, 0.0f, 1.0f);
    const bVector3 before = *mWheel.GetWheelPos(0, 0);
    mWheel.UpdateParams(0.03f);
    EXPECT_FLOAT_EQ(mWheel.m_NormWheelSlip[0].y, 39.9f) << "traffic keeps raw slip";
    EXPECT_FLOAT_EQ(mWheel.GetWheelPos(0, 0)->x, before.x) << "and gets no wheel positions";
}

TEST_F(WheelControllerTest, SlipPerSideCountsGroundedWheelsOnly)
{
    // Slips of 1 to 4 make each wheel visible in the sums: the right side adds wheels 1 and 2 to
    // 5, the left has only wheel 0. One lifted wheel is enough for the left side to count as off
    // the ground, though the other still adds its slip.
    for (int i = 0; i < 4; ++i) mCar.mWheel[i].mWheelSlip = bVector2(static_cast<float>(i + 1), 0.0f);
    mCar.mWheel[3].mWheelOnGround = 0;
    mWheel.UpdateParams(0.03f);
    EXPECT_FLOAT_EQ(mWheel.m_bvTotalRightWheelSlip.x, 2.0f + 3.0f);
    EXPECT_FLOAT_EQ(mWheel.m_bvTotalLeftWheelSlip.x, 1.0f);
    EXPECT_FALSE(mWheel.LeftSideTouchingGround);
    EXPECT_TRUE(mWheel.RightSideTouchingGround);
    EXPECT_FALSE(mWheel.RLSideTouchingGround);
}

TEST_F(WheelControllerTest, ABlownTyreIsASurfaceAndASideOnTwoSurfacesKeepsItsOwn)
{
    On("asphalt", "asphalt", "asphalt", "asphalt");
    mWheel.UpdateParams(0.03f);
    EXPECT_EQ(mWheel.RightSideTerrain, Surface("asphalt"));

    // State 2 replaces the dirt under the front right wheel with the blown-tyre surface. That
    // surface also wins the whole right side, although the rear right wheel is on asphalt.
    On("asphalt", "dirt", "asphalt", "asphalt");
    mCar.mWheel[1].mBlownState = 2;
    mWheel.UpdateParams(0.03f);
    const SimSurface blown = Surface("blown_tire");
    EXPECT_EQ(mWheel.FrontRightTerrain, blown);
    EXPECT_EQ(mWheel.RightSideTerrain, blown);
    EXPECT_EQ(mWheel.PrevRightSideTerrain, Surface("asphalt"));
    EXPECT_EQ(mWheel.FrontLeftTerrain, Surface("asphalt"));
    EXPECT_EQ(mWheel.RearRightTerrain, Surface("asphalt"));

    mCar.mWheel[1].mBlownState = 1;  // punctured is not blown
    mWheel.UpdateParams(0.03f);
    EXPECT_EQ(mWheel.FrontRightTerrain, Surface("dirt"));
    EXPECT_EQ(mWheel.RightSideTerrain, blown) << "dirt and asphalt on the right: the side keeps its surface";
    // The right wheels now agree on dirt, so that side changes at last. The left ones differ, dirt
    // in front and asphalt behind, so the left side stays on asphalt.
    On("dirt", "dirt", "dirt", "asphalt");
    mWheel.UpdateParams(0.03f);
    EXPECT_EQ(mWheel.RightSideTerrain, Surface("dirt"));
    EXPECT_EQ(mWheel.LeftSideTerrain, Surface("asphalt"));
}

TEST_F(WheelControllerTest, WheelPositionsSitAroundTheCar)
{
    mCar.mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);  // forward
    mCar.mMatrix.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);  // left
    mCar.mMatrix.v3 = bVector4(10.0f, 20.0f, 0.0f, 1.0f);
    mWheel.UpdateParams(0.03f);
    // In mode 0 each wheel has its own place: the front ones 2 ahead of the car, the rear ones 0.5
    // behind, 1 to either side. In mode 2 the rear left wheel moves to the front right place, (12,
    // 19), while wheel 0 stays put. Mode 1 puts wheel 2 at the car's centre.
    const struct {
        int wheel, mode;
        float x, y;
    } cases[] = {{0, 0, 12.0f, 21.0f}, {1, 0, 12.0f, 19.0f}, {2, 0, 9.5f, 19.0f}, {3, 0, 9.5f, 21.0f},
                 {3, 2, 12.0f, 19.0f}, {0, 2, 12.0f, 21.0f}, {2, 1, 10.0f, 20.0f}};
    for (const auto& c : cases) {
        const bVector3* p = mWheel.GetWheelPos(c.wheel, c.mode);
        EXPECT_FLOAT_EQ(p->x, c.x) << c.wheel << " " << c.mode;
        EXPECT_FLOAT_EQ(p->y, c.y) << c.wheel << " " << c.mode;
    }
}

}  // namespace
