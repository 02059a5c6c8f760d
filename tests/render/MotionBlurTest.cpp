// Motion blur: how strongly each player's view is blurred (speed, boost,
// facing, finishing), how it rises and falls and hands the view back to the
// anti-aliasing, the streaks' frame-by-frame turn, and the shifted copies
// it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "core/math/bCoordSys.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/GX.h"
#include "host/gx/GXRaster.h"
#include "render/RenderEngine.h"
#include "render/RenderTexture.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerMotionBlur.h"
#include "support/LayerScope.h"
#include "support/SimHost.h"
#include "tests/render/GXCallLog.h"
#include "tests/render/PostEffectSupport.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

using namespace Rendering;

// A car of the given speed heading along the simulation's z axis, its
// powerslide boost burning `boosts` bottles.
struct BlurCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle, Stubs::StubEngine, Stubs::StubRigidBody {
    BlurCar()
        : UCOM::Object(4), Stubs::StubSimable(this), Stubs::StubVehicle(this), Stubs::StubEngine(this),
          Stubs::StubRigidBody(this)
    {
    }
    float GetSpeed() const override { return mSpeed; }
    bool IsPowerslideNOSEngaged() const override { return mBoosts > 0; }
    int GetNumberOfPowerslideNOSEngaged() const override { return mBoosts; }
    void GetForwardVector(UMath::Vector3& out) const override { out = UMath::Vector3{0.0f, 0.0f, 1.0f}; }

    float mSpeed = 0.0f;
    int mBoosts = 0;
};

class MotionBlurTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LayerManager::init();
        mLayer = LayerManager::get<LayerMotionBlur>(LAYER_MOTION_BLUR);
        mLayer->enterTrack();
        epInitViews();
        gTheDALManager.GetInt(DALManager::kNumLocalRacers, mSavedRacers);
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        mRace.mRacerInfo[0].mIsimable = &mCar;
        GRaceStatus::fObj = &mRace;
        Look(1.0f);
    }
    void TearDown() override
    {
        GRaceStatus::fObj = nullptr;
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, mSavedRacers);
        View::Get(EVIEW_PLAYER1)->GetCamera()->CurrentKey.Direction = mSavedDirection;
        mLayer->enterTrack();
        LayerManager::update();
    }
    // Player 1's camera looks along the car's heading turned by the angle
    // whose cosine is `facing` (-1: straight back).
    void Look(float facing)
    {
        const float side = std::sqrt(std::fmax(0.0f, 1.0f - facing * facing));
        bVector3 render;
        CoordSys::SimToRender(render, bVector3(side, 0.0f, facing));
        View::Get(EVIEW_PLAYER1)->GetCamera()->CurrentKey.Direction = render;
    }

    LayerScope mScope;
    // 3 copies 8 pixels apart; boosts blur 0.7 and (cut to 1) 1.5; otherwise
    // speed x 0.02 - 0.2, at most 0.8.
    TrackLook mLook{R"("MotionBlurNumPass": 3, "MotionBlurOffset": 8.0, "BoostBlur": 0.7, "MultiBoostBlur": 1.5,
                       "BlurSpeedScale": 0.02, "BlurSpeedBias": -0.2, "BlurMax": 0.8)"};
    LayerMotionBlur* mLayer = nullptr;
    GRaceStatus mRace;
    BlurCar mCar;
    int mSavedRacers = 0;
    bVector3 mSavedDirection = View::Get(EVIEW_PLAYER1)->GetCamera()->CurrentKey.Direction;
};

// One frame from nothing takes 3 % of facing x target.
TEST_F(MotionBlurTest, TheTargetFollowsSpeedBoostAndFacing)
{
    struct Case {
        const char* what;
        float speed;  // m/s; 26.82 is 60 mph
        int boosts;
        float facing;
        bool finished;
        float target;
    };
    const Case cases[] = {
        {"60 mph or slower never blurs", 26.8f, 0, 1.0f, false, 0.0f},
        {"not even with the boost", 26.8f, 1, 1.0f, false, 0.0f},
        {"a weak target is none", 30.0f, 0, 1.0f, false, 0.0f},  // 0.4 < 0.45
        {"faster blurs more", 35.0f, 0, 1.0f, false, 0.5f},
        {"up to the look's maximum", 60.0f, 0, 1.0f, false, 0.8f},
        {"one boost", 30.0f, 1, 1.0f, false, 0.7f},
        {"two boosts, cut to 1", 30.0f, 2, 1.0f, false, 1.0f},
        {"looking half across the car", 60.0f, 0, 0.5f, false, 0.4f},
        {"looking back", 60.0f, 2, -1.0f, false, 0.0f},
        {"finished", 60.0f, 2, 1.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mLayer->enterTrack();
        mCar.mSpeed = c.speed;
        mCar.mBoosts = c.boosts;
        mRace.mRacerInfo[0].mFinishReason = c.finished ? kFinishReason_CrossedFinish : 0;
        Look(c.facing);
        mLayer->update();
        EXPECT_NEAR(mLayer->mIntensity[0], 0.03f * c.target, 1e-6f);
        EXPECT_EQ(mLayer->mIntensity[1], 0.0f) << "one local player";
    }
    EXPECT_EQ(mLayer->mNumPass, 3);
    EXPECT_FLOAT_EQ(mLayer->mOffset, 8.0f);
}

// A slow (or finished) racer's blur falls by 3 % a frame; the view is
// blurred while it is above 0.01, then anti-aliased again. A new track
// starts every view from nothing.
TEST_F(MotionBlurTest, ABlurFadesOutAndTheViewReturnsToAntiAliasing)
{
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "finished" : "slow");
        mLayer->mIntensity[0] = 0.5f;
        mCar.mSpeed = finished ? 60.0f : 10.0f;
        mRace.mRacerInfo[0].mFinishReason = finished ? kFinishReason_CrossedFinish : 0;
        // 0.5 x 0.97^n falls to 0.01 after 129 frames.
        for (int n = 0; n < 128; ++n) mLayer->update();
        EXPECT_NEAR(mLayer->mIntensity[0], 0.5f * std::pow(0.97f, 128.0f), 1e-5f);
        EXPECT_TRUE(LayerMotionBlur::active(0));
        mLayer->update();
        EXPECT_FALSE(LayerMotionBlur::active(0));
    }
    mRace.mRacerInfo[0].mFinishReason = 0;

    // Blurred views stop blurring when the layer is switched off.
    mLayer->mIntensity[0] = 0.5f;
    EXPECT_TRUE(LayerMotionBlur::active(0));
    LayerMotionBlur::toggleRender();
    EXPECT_FALSE(LayerMotionBlur::active(0));
    LayerMotionBlur::toggleRender();

    for (float& i : mLayer->mIntensity) i = 0.5f;
    mLayer->enterTrack();
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(LayerMotionBlur::active(p)) << p;
}

// Each frame the game runs draws the streaks' angle from the shared seed
// and steps their channel; a paused frame leaves both, and the seed.
TEST_F(MotionBlurTest, TheStreaksTurnFromTheSharedSeedOnlyWhileTheGameRuns)
{
    const unsigned int savedSeed = bDefaultSeed;
    bDefaultSeed = 12345;
    unsigned int seed = 12345;
    mLayer->mAnimFrame = 0;
    std::vector<int> frames;
    for (int n = 0; n < 4; ++n) {
        mLayer->update();
        EXPECT_FLOAT_EQ(mLayer->mAnimRotation, bRandom(360.0f, &seed));
        frames.push_back(mLayer->mAnimFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(bDefaultSeed, seed);

    SimHost::SetExists(true);
    SimHost::SetState(Sim::STATE_IDLE);
    const float angle = mLayer->mAnimRotation;
    mLayer->update();
    SimHost::SetExists(false);
    EXPECT_EQ(bDefaultSeed, seed);
    EXPECT_EQ(mLayer->mAnimRotation, angle);
    EXPECT_EQ(mLayer->mAnimFrame, 1);
    bDefaultSeed = savedSeed;
}

// The first corner of each quad drawn.
std::vector<std::pair<double, double>> QuadCorners()
{
    std::vector<std::pair<double, double>> corners;
    const std::vector<GXHostCall>& calls = GXHostCalls();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "GXBegin") continue;
        const int at = GXHostFind("GXPosition3f32", i);
        if (at >= 0) corners.emplace_back(calls[at].args[0], calls[at].args[1]);
    }
    return corners;
}

// The copies are averaged in the top-left corner, each shifted diagonally by
// the look's offset and weighted 255 / passes; one pass is a plain copy.
TEST_F(MotionBlurTest, TheCopiesAreShiftedDiagonallyAndOnePassIsOneUnshiftedCopy)
{
    const double W = VideoOutput::efbSizeX(), H = VideoOutput::efbSizeY();
    for (int passes : {1, 3}) {
        SCOPED_TRACE(passes);
        mLayer->mNumPass = passes;
        mLayer->enterLayer();
        GXHostClearLog();
        mLayer->accumulateMotion(0);
        const auto corners = QuadCorners();
        ASSERT_EQ(corners.size(), size_t(passes));
        for (int i = 0; i < passes; ++i) {
            EXPECT_NEAR(corners[i].first, 8.0 * i / W, 1e-6) << i;
            EXPECT_NEAR(corners[i].second, 8.0 * i / H, 1e-6) << i;
        }
        EXPECT_EQ(LastGXArgs("GXSetTevColor"), (std::vector<double>{GX_TEVREG0, 0, 0, 0, double(255 / passes)}));
        // The first copy replaces, the later ones add.
        const int first = GXHostFind("GXSetBlendMode");
        ASSERT_GE(first, 0);
        EXPECT_EQ(GXHostCalls()[first].args, (std::vector<double>{GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ZERO, GX_LO_COPY}));
        if (passes > 1) {
            EXPECT_EQ(LastGXArgs("GXSetBlendMode"), (std::vector<double>{GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_COPY}));
        }
    }
}

// The streaks are zoomed in about their centre (at most twice) and turned;
// at full intensity and no angle they are laid on as they are.
TEST_F(MotionBlurTest, TheStreakMatrixZoomsAndTurnsAboutTheCentre)
{
    struct Case {
        float intensity, rotation;
        float u, v;  // a texture coordinate
        float s, t;  // where the streaks are read for it
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.2f, 0.9f, 0.2f, 0.9f},   {0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f},
        {0.0f, 0.0f, 1.0f, 0.0f, 0.75f, 0.25f}, {-1.0f, 0.0f, 1.0f, 1.0f, 0.75f, 0.75f},  // zoom at most 2
        {1.0f, 90.0f, 1.0f, 0.5f, 0.5f, 0.0f},  {0.0f, 180.0f, 1.0f, 1.0f, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        Mtx m;
        LayerMotionBlur::streakMatrix(c.intensity, c.rotation, m);
        EXPECT_NEAR(m[0][0] * c.u + m[0][1] * c.v + m[0][3], c.s, 1e-5f) << c.intensity << " " << c.rotation;
        EXPECT_NEAR(m[1][0] * c.u + m[1][1] * c.v + m[1][3], c.t, 1e-5f) << c.intensity << " " << c.rotation;
    }
}

// Texture images are read where the console's memory is: not on the stack.
NamedTexture::Image gRedStreaks;

// Drawn on the rasteriser over a plain picture split between two players
// (player 1 above, player 2 below), only player 2 blurred: the streaks'
// channel of the frame is added and blended in by the intensity, and the
// top-left corner used as scratch is player 1's picture again afterwards.
TEST_F(MotionBlurTest, OnThePictureTheStreaksChannelIsBlendedInByTheIntensityAndTheScratchCornerComesBack)
{
    const u32 W = VideoOutput::efbSizeX(), H = VideoOutput::efbSizeY();
    const Viewport top = Engine::viewport(eViewport_Player1), bottom = Engine::viewport(eViewport_Player2);
    Engine::viewport(eViewport_Player1) = {0, 0, float(W), float(H / 2), 0, 0, W, H / 2};
    Engine::viewport(eViewport_Player2) = {0, float(H / 2), float(W), float(H / 2), 0, H / 2, W, H / 2};
    // Streaks of full red, no green or blue, opaque.
    NamedTexture streaks("SFX_SPEED", {255, 0, 0, 255}, gRedStreaks);
    const GXColor plain = {60, 100, 140, 255};
    struct Case {
        u8 frame;  // 0 shows the red channel, 1 the green
        float intensity;
        GXColor below;
    };
    const Case cases[] = {
        {0, 1.0f, {255, 255, 255, 255}},  // everything plus full red: white
        {0, 0.5f, {157, 177, 197, 255}},  // half of it over the picture
        {1, 1.0f, plain},                 // the averaged copies of a plain picture
    };
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    std::vector<GXColor> seen;
    for (const Case& c : cases) {
        GXHostEfbFill(plain, 0xFFFFFF);
        Engine::renderTexture(eRT_ScreenBlur).copyEFB();
        LayerManager::update();
        mLayer->mNumPass = 3;
        mLayer->mOffset = 0.0f;
        mLayer->mAnimRotation = 0.0f;
        mLayer->mAnimFrame = c.frame;
        mLayer->mIntensity[1] = c.intensity;
        mLayer->createPacket(1)->playerId = 1;
        mLayer->render();
        GXDrawDone();
        seen.push_back(GXHostEfbColour(W / 2, 3 * H / 4));
        seen.push_back(GXHostEfbColour(W / 8, H / 8));  // the scratch corner
        seen.push_back(GXHostEfbColour(W / 2, H / 4));
    }
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    Engine::viewport(eViewport_Player1) = top;
    Engine::viewport(eViewport_Player2) = bottom;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const GXColor below = seen[3 * i];
        EXPECT_NEAR(below.r, cases[i].below.r, 6);
        EXPECT_NEAR(below.g, cases[i].below.g, 6);
        EXPECT_NEAR(below.b, cases[i].below.b, 6);
        for (const GXColor& above : {seen[3 * i + 1], seen[3 * i + 2]}) {
            EXPECT_EQ(above.r, plain.r);
            EXPECT_EQ(above.g, plain.g);
            EXPECT_EQ(above.b, plain.b);
        }
    }
}

}  // namespace
