// Skid, road-noise and wind sounds: which wheels give the slip and how it is
// folded, braking scale, the mixer inputs' rates, the road loops on the air
// and on surface changes, transitions and their pitch, the wind sources'
// orbit and the weather wind's speed scale.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/Camera.h"
#include "render/View.h"
#include "sim/SimSurface.h"
#include "sound/carsfx/CARSFX_RoadNoise.h"
#include "sound/carsfx/CARSFX_Skids.h"
#include "sound/carsfx/CARSFX_WindNoise.h"
#include "sound/carsfx/CarSfxUtil.h"
#include "sound/sfxctl/SFXCTL_Wheel.h"
#include "tests/sound/CarEffectFixture.h"

namespace {

using careffects::CarEffectFixture;

// The controller lets go of the test database's collections before it goes.
void ForgetSurfaces(SFXCTL_Wheel& w)
{
    // Assigning default-constructed values drops the collections the controller refers to: the
    // skid audio and twelve surfaces, current and previous. The fixtures that own a controller
    // call this after destroying the effect and before the base TearDown. A surface field added to
    // the controller needs an entry in this list too.
    w.skidInfo = Attrib::Gen::skidaudio();
    for (SimSurface* s : {&w.LeftSideTerrain, &w.RightSideTerrain, &w.FrontLeftTerrain, &w.FrontRightTerrain,
                          &w.RearLeftTerrain, &w.RearRightTerrain, &w.PrevLeftSideTerrain, &w.PrevRightSideTerrain,
                          &w.PrevFrontLeftTerrain, &w.PrevFrontRightTerrain, &w.PrevRearLeftTerrain,
                          &w.PrevRearRightTerrain})
        *s = SimSurface();
}

// Joins a skid effect to a wheel controller that the tests never update themselves; slip is
// written straight to the car's wheels. The controller gets its skid audio collection before it is
// attached and before InitSFX runs.
struct SkidSoundTest : CarEffectFixture {
    void SetUp() override
    {
        CarEffectFixture::SetUp();
        Bind(skids);
        wheel.skidInfo = Attrib::Gen::skidaudio(careffects::Coll(Attrib::Gen::skidaudio::ClassKey(), "skid"), 0);
        skids.AttachController(&wheel);
        skids.InitSFX();
    }
    void TearDown() override
    {
        skids.Destroy();
        // The switch is static and outlives the test, so it is put back here for the one test that
        // turns it off.
        CARSFX_Skids::bUseNGSkids = true;
        ForgetSurfaces(wheel);
        CarEffectFixture::TearDown();
    }
    // Gives two neighbouring wheels half the slip each, so that x and y are the sums over the
    // axle. With first 0 these are the front wheels, with first 2 the rear: Slip(2, 0, 50) puts 25
    // on wheels 2 and 3.
    void Slip(int first, float x, float y)
    {
        car.mWheel[first].mWheelSlip = bVector2(x / 2.0f, y / 2.0f);
        car.mWheel[first + 1].mWheelSlip = bVector2(x / 2.0f, y / 2.0f);
    }

    SFXCTL_Wheel wheel;
    CARSFX_Skids skids;
};

TEST_F(SkidSoundTest, TheSidewaysSlipFoldsItsSignAboveTheTopAndReversingReadsTheFront)
{
    // A sum of 100 is full slip, 32667, and larger sums are held there. Negative sums count down
    // from twice that, 65334: -50 gives 65334 - 16333.5, cut to 49000, and -1 gives 65007. Both
    // signs therefore meet at 32667 when the slip is full.
    const struct {
        float sum;
        int slip;
    } cases[] = {{0.0f, 0}, {50.0f, 16333}, {100.0f, 32667}, {250.0f, 32667},
                 {-50.0f, 49000}, {-100.0f, 32667}, {-400.0f, 32667}, {-1.0f, 65007}};
    for (const auto& c : cases) {
        Slip(2, 0.0f, c.sum);
        EXPECT_EQ(skids.GetLatSlip(), c.slip) << c.sum;
    }
    // The rear is cleared before the front gets its slip, so the gear alone decides whether the
    // result is 0 or 16333.
    Slip(2, 0.0f, 0.0f);
    Slip(0, 0.0f, 50.0f);
    EXPECT_EQ(skids.GetLatSlip(), 0) << "going forward the rear wheels count";
    car.mDriveline.mGear = REVERSE;
    EXPECT_EQ(skids.GetLatSlip(), 16333) << "reversing, the front ones";
    skids.ProcessUpdate();
    EXPECT_EQ(skids.m_pSkidControlNG->mData.reverse, 1);
}

TEST_F(SkidSoundTest, BrakingScalesABackwardSlipAndAcceleratingDoesNot)
{
    // A negative sum is halved once either brake is above 0.1, however hard it is applied: 0.5 on
    // the brake and 0.11 on the other both turn -32767 into -16383, while exactly 0.1 changes
    // nothing. Fractions are cut towards zero, so -50 with the brake on is -8191. Positive sums
    // are not scaled.
    const struct {
        float sum, brake, ebrake;
        int slip;
    } cases[] = {{-100.0f, 0.0f, 0.0f, -32767}, {-100.0f, 0.5f, 0.0f, -16383}, {-100.0f, 0.0f, 0.11f, -16383},
                 {-100.0f, 0.1f, 0.0f, -32767}, {100.0f, 0.5f, 0.0f, 32767},   {-50.0f, 0.5f, 0.0f, -8191}};
    for (const auto& c : cases) {
        Slip(2, c.sum, 0.0f);
        car.mBrake = c.brake;
        car.mEBrake = c.ebrake;
        EXPECT_EQ(skids.GetLongSlip(), c.slip) << c.sum << " " << c.brake << " " << c.ebrake;
    }
}

// Both inputs climb towards the slip in fixed steps per update. The drift input stands at 30000
// after ten frames and the next step would pass the target, so it stops at 32667; the side input
// has only come to 6000 after twelve.
TEST_F(SkidSoundTest, TheSideInputMovesFiveHundredAFrameAndTheDriftInputThreeThousand)
{
    Slip(2, 0.0f, 100.0f);
    // 10 m/s is about 22.4 mph, which reaches the skid message as the whole number 22.
    car.mVel0 = bVector3(10.0f, 0.0f, 0.0f);
    int side = 0, drift = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        skids.ProcessUpdate();
        skids.UpdateMixerOutputs();
        side = inputs[1];
        drift = inputs[3];
        EXPECT_EQ(side, 500 * frame) << frame;
        EXPECT_EQ(drift, frame < 11 ? 3000 * frame : 32667) << frame;
    }
    EXPECT_EQ(skids.m_pSkidControlNG->mData.sPEED, 22);
    EXPECT_EQ(inputs[0], 0) << "no lengthwise slip";
    // The lengthwise input isn't stepped like the other two: it goes from 0 to 32767 in a single
    // update.
    Slip(2, 100.0f, 100.0f);
    skids.ProcessUpdate();
    skids.UpdateMixerOutputs();
    EXPECT_EQ(inputs[0], 32767);
    EXPECT_EQ(inputs[2], 32767);
}

TEST_F(SkidSoundTest, WithoutTheSlipDrivenPathNoSkidIsFed)
{
    // Set after InitSFX has run, so the slip-driven control already exists and can be read below.
    // Turning the switch off leaves it without slip and doesn't create the other control in its
    // place.
    CARSFX_Skids::bUseNGSkids = false;
    Slip(2, 100.0f, 100.0f);
    skids.ProcessUpdate();
    skids.UpdateMixerOutputs();
    EXPECT_EQ(skids.m_pSkidControlNG->mData.lat_Slip, 0);
    EXPECT_EQ(inputs[1], 0);
    EXPECT_EQ(skids.m_pSkidControl, nullptr);
}

// Drives the road effect from surfaces written directly into the controller. The controller's own
// update is not run, so current surfaces, previous surfaces and ground contact stay as a test sets
// them.
struct RoadNoiseTest : CarEffectFixture {
    void SetUp() override
    {
        CarEffectFixture::SetUp();
        Bind(road);
        road.AttachController(&wheel);
        road.InitSFX();
        // All sixteen mixer outputs start at full scale, so a volume is not silenced by an output
        // that a test leaves alone.
        for (int i = 0; i < 16; ++i) Output(i, 32767);
    }
    void TearDown() override
    {
        road.Destroy();
        ForgetSurfaces(wheel);
        CarEffectFixture::TearDown();
    }
    static SimSurface Surface(const char* name)
    {
        return SimSurface(careffects::Coll(Attrib::Gen::simsurface::ClassKey(), name));
    }
    // Both sides (all four wheels) move from their surfaces to these and the frame is heard.
    void Drive(const char* left, const char* right)
    {
        // The two arrays must list the same places in the same order, since they are walked by one
        // index. The first three entries belong to the left side and the rest to the right, which
        // the i < 3 choice below relies on.
        SimSurface* now[] = {&wheel.FrontLeftTerrain, &wheel.RearLeftTerrain, &wheel.LeftSideTerrain,
                             &wheel.FrontRightTerrain, &wheel.RearRightTerrain, &wheel.RightSideTerrain};
        SimSurface* before[] = {&wheel.PrevFrontLeftTerrain, &wheel.PrevRearLeftTerrain, &wheel.PrevLeftSideTerrain,
                                &wheel.PrevFrontRightTerrain, &wheel.PrevRearRightTerrain, &wheel.PrevRightSideTerrain};
        // The old surface is saved before the new one is written; the other way round, previous
        // and current would be equal and no change would be heard.
        for (int i = 0; i < 6; ++i) {
            *before[i] = *now[i];
            *now[i] = Surface(i < 3 ? left : right);
        }
        road.ProcessUpdate();
    }
    // Drives onto the surfaces the sides already have, so previous and current match and the frame
    // holds no surface change.
    void Hold() { Drive(Name(wheel.LeftSideTerrain), Name(wheel.RightSideTerrain)); }
    const char* Name(const SimSurface& s) const
    {
        // Only these four names can be recognised. Anything else, such as a surface not set yet,
        // is reported as "road", so Hold would move the car onto the road; a test using another
        // surface has to extend the list.
        for (const char* n : {"road", "kerb", "grass", "metal"})
            if (Surface(n) == s) return n;
        return "road";
    }

    SFXCTL_Wheel wheel;
    CARSFX_RoadNoise road;
};

TEST_F(RoadNoiseTest, EachSideLoopsItsSurfaceAndInTheAirKeepsItSilent)
{
    // The first drive goes from empty surfaces to real ones, which counts as a loop change on each
    // side.
    Drive("road", "metal");
    ASSERT_NE(road.m_pRoadNoiseControl[0], nullptr);
    ASSERT_NE(road.m_pRoadNoiseControl[1], nullptr);
    EXPECT_EQ(road.m_pRoadNoiseControl[0]->mData.id, FXROADNOISE_LOOP_ASHPHALT00);
    EXPECT_EQ(road.m_pRoadNoiseControl[1]->mData.id, FXROADNOISE_LOOP_METAL);
    EXPECT_EQ(inputs[0], 32767) << "a loop changed";
    Output(10, 12000);
    Output(11, 9000);
    Hold();
    // The change signal lasts one frame: 32767 in the frame that starts a loop, 0 in the next one
    // on the same surface.
    EXPECT_EQ(inputs[0], 0);
    EXPECT_EQ(road.m_pRoadNoiseControl[0]->mData.volume_dryroads, 12000) << "asphalt: output 10";
    EXPECT_EQ(road.m_pRoadNoiseControl[1]->mData.volume_dryroads, 9000) << "metal: output 11";
    Trel::FX_ROADNOISE* left = road.m_pRoadNoiseControl[0];
    // Contact is only a flag on the controller and Drive leaves it alone, so it still holds during
    // the next frame. The left loop keeps its object and goes to volume 0, ready to be heard again
    // without a restart.
    wheel.LeftSideTouchingGround = false;
    Hold();
    EXPECT_EQ(road.m_pRoadNoiseControl[0], left) << "kept";
    EXPECT_EQ(left->mData.volume_dryroads, 0);
    EXPECT_EQ(left->mData.volume_wetroads, 0);
    EXPECT_EQ(road.m_pRoadNoiseControl[1]->mData.volume_dryroads, 9000);
}

TEST_F(RoadNoiseTest, TransitionsOnKerbsAndNoneWhereTheNewSurfaceForbidsThem)
{
    // Moves off the empty starting surfaces first, so that the next drive is a change from road to
    // kerb on the left and no change on the right.
    Drive("road", "road");
    Drive("kerb", "road");
    ASSERT_NE(road.m_pTransition[0], nullptr);
    EXPECT_EQ(road.m_pTransition[0]->mData.id, FXROADNOISE_TRANSITION_CURBON);
    EXPECT_EQ(road.m_pTransition[0]->mData.volume, carsfx::Mul15(carsfx::Mul15(15500, 32767), 32767));
    EXPECT_EQ(road.m_pTransition[1], nullptr);
    // Destroy lets the transitions go but leaves the controller's surfaces, so the car still
    // stands on the kerb. A transition found after the next drive must then come from that drive.
    road.Destroy();
    // Off the kerb onto grass: grass forbids transitions, so the kerb's leaving one is not heard.
    Drive("grass", "road");
    EXPECT_EQ(road.m_pTransition[0], nullptr);
    Drive("kerb", "road");
    // Drops the transition of driving onto the kerb, so that the one checked below can only be the
    // one for leaving it.
    road.Destroy();
    Drive("road", "road");
    ASSERT_NE(road.m_pTransition[0], nullptr);
    EXPECT_EQ(road.m_pTransition[0]->mData.id, FXROADNOISE_TRANSITION_CURBOFF) << "the road has none: the kerb's leaving one";
}

TEST_F(RoadNoiseTest, SpikeStripsPlayWithoutASurfaceChangeOnBothSidesAndPitchFollowsSpeed)
{
    Drive("road", "road");
    // The pitch is linear in mph between 12 and 60 and constant outside: 3600 + 800 * (36 - 12) /
    // 48 = 4000 at 36 mph. 50 m/s is about 112 mph and stays at 4400.
    const struct {
        float mps;
        int pitch;
    } cases[] = {{0.0f, 3600}, {12.0f / 2.23699f, 3600}, {36.0f / 2.23699f, 4000}, {60.0f / 2.23699f, 4400},
                 {50.0f, 4400}};
    for (const auto& c : cases) {
        car.mVel0 = bVector3(c.mps, 0.0f, 0.0f);
        // Clears the current and previous states, so each row sees a fresh step from 0 to 1.
        // Wheels 0 and 2 are front left and rear right, one on each side, which is why both sides
        // must sound.
        for (Sound::Wheel& w : car.mWheel) w.mPrevBlownState = w.mBlownState = 0;
        car.mWheel[0].mBlownState = 1;
        car.mWheel[2].mBlownState = 1;
        Hold();
        for (int side = 0; side < 2; ++side) {
            ASSERT_NE(road.m_pTransition[side], nullptr) << side;
            EXPECT_EQ(road.m_pTransition[side]->mData.id, FXROADNOISE_TRANSITION_SPIKESTRIP);
            EXPECT_NEAR(road.m_pTransition[side]->mData.pitch, c.pitch, 1) << c.mps;
        }
        EXPECT_EQ(road.TransitionVol[0], carsfx::Mul15(carsfx::Mul15(26000, 32767), 32767));
    }
}

// Puts the car at (100, 50, 3) heading along +x and lends the first player's view a camera of its
// own. That view is shared, so its former camera is kept and put back in TearDown.
struct WindNoiseTest : CarEffectFixture {
    void SetUp() override
    {
        CarEffectFixture::SetUp();
        epInitViews();  // made and wired as start-up does
        mView = View::Get(View::PLAYER1);
        mSaved = mView->pCamera;
        mView->pCamera = &mCamera;
        Bind(wind);
        wind.InitSFX();
        car.mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
        car.mMatrix.v3 = bVector4(100.0f, 50.0f, 3.0f, 1.0f);
        state.m_fSphereRadius = 5.0f;
    }
    void TearDown() override
    {
        mView->pCamera = mSaved;
        wind.Destroy();
        CarEffectFixture::TearDown();
    }
    // The source's distance from the car and its angle off the heading, 65536 a turn.
    void Where(const bVector3& p, float& distance, int& angle) const
    {
        // Uses the car position set in SetUp, so the two must change together. Because the heading
        // is +x, atan2 gives the angle off it directly, and negative angles gain a full turn: a
        // source on the right shows up just below 65536. Height is left out and checked
        // separately.
        const float dx = p.x - 100.0f, dy = p.y - 50.0f;
        distance = std::sqrt(dx * dx + dy * dy);
        float a = std::atan2(dy, dx);
        if (a < 0.0f) a += 6.28318530718f;
        angle = static_cast<int>(std::lround(a * 65536.0f / 6.28318530718f));
    }

    View* mView = nullptr;
    Camera mCamera;
    Camera* mSaved = nullptr;
    CARSFX_WindNoise wind;
};

TEST_F(WindNoiseTest, TheSourcesOrbitCloserAndWiderWithSpeed)
{
    // At rest the sources lie about 10 degrees off the heading, at 40 m/s about 74. The right
    // angle mirrors the left, 65536 - 1894 being 63642, within the tolerance of 1. Speeds of 40
    // and 90 give the same row because the speed is capped.
    const struct {
        float speed, distance;
        int left, right, intensity;
    } cases[] = {{0.0f, 61.75f, 1894, 63641, 52}, {40.0f, 5.05f, 13552, 51983, 1038}, {90.0f, 5.05f, 13552, 51983, 1038}};
    for (const auto& c : cases) {
        car.mVel0 = bVector3(c.speed, 0.0f, 0.0f);
        wind.UpdateParams(0.016f);
        float d = 0.0f;
        int a = 0;
        Where(wind.m_v3CarBaseLeftPos, d, a);
        EXPECT_NEAR(d, c.distance, 1e-3) << c.speed;
        EXPECT_NEAR(a, c.left, 1) << c.speed;
        Where(wind.m_v3CarBaseRightPos, d, a);
        EXPECT_NEAR(d, c.distance, 1e-3) << c.speed;
        EXPECT_NEAR(a, c.right, 1) << c.speed;
        EXPECT_FLOAT_EQ(wind.m_v3CarBaseLeftPos.z, 3.0f);
        EXPECT_EQ(wind.m_stWindParams[0].nCrossFadeWeight, c.intensity);
    }
    // The last row's weights are still in place, so ProcessUpdate sends the volume for the capped
    // speed: 32726 of 32767 corresponds to about 39.95 m/s.
    Output(2, 32767);
    wind.ProcessUpdate();
    EXPECT_NEAR(wind.m_nVelocityWeightedVolume, 32726, 1) << "held just under 40 m/s";
    EXPECT_EQ(wind.m_pTrelWind->mData.volume_left, carsfx::Mul15(32767, wind.m_nVelocityWeightedVolume));
    EXPECT_EQ(wind.m_pTrelWind->mData.intensity, 1038);
}

TEST_F(WindNoiseTest, WithoutACameraInTheFirstViewNothingMoves)
{
    car.mVel0 = bVector3(20.0f, 0.0f, 0.0f);
    // UpdateParams leaves position and volume at their initial zeros without a camera. Once it is
    // back, the same speed gives 20 / 40 of 32767, cut to 16383, so the earlier zeros came from
    // the camera and not from the speed.
    mView->pCamera = nullptr;
    wind.UpdateParams(0.016f);
    EXPECT_EQ(wind.m_v3CarBaseLeftPos.x, 0.0f);
    EXPECT_EQ(wind.m_nVelocityWeightedVolume, 0);
    mView->pCamera = &mCamera;
    wind.UpdateParams(0.016f);
    EXPECT_EQ(wind.m_nVelocityWeightedVolume, 16383);
}

TEST_F(CarEffectFixture, TheWeatherWindFadesToAQuarterBySeventyMph)
{
    CARSFX_WindWeather weather;
    Bind(weather);
    Output(0, 20000);
    // The scale falls linearly by 0.75 over 70 mph and then stays: at 35 mph it is 1 - 0.75 * 35 /
    // 70 = 0.625, which turns the mixer's 20000 into 12500. The width does not follow the speed.
    const struct {
        float mph, scale;
    } cases[] = {{0.0f, 1.0f}, {35.0f, 0.625f}, {70.0f, 0.25f}, {120.0f, 0.25f}};
    for (const auto& c : cases) {
        car.mVel0 = bVector3(c.mph / 2.23699f, 0.0f, 0.0f);
        weather.UpdateParams(0.016f);
        weather.ProcessUpdate();
        ASSERT_NE(weather.m_ptrelWind, nullptr);
        EXPECT_NEAR(weather.WeatherSpeedScale, c.scale, 1e-4) << c.mph;
        EXPECT_NEAR(weather.m_ptrelWind->mData.volume, c.scale * 20000, 1) << c.mph;
        EXPECT_EQ(weather.m_ptrelWind->mData.width, 4000);
    }
}

}  // namespace
