// Drawing one car: level of detail from its size on screen, the flags that
// force a level, flashing, the driver, the shadow's fade and the cop lights.
#include "RideFixture.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>

#include "camera/Camera.h"
#include "cars/CarDrawTweaks.h"
#include "cars/CarRenderGlobals.h"
#include "cars/CarRenderInfo.h"
#include "cars/CarServices.h"
#include "cars/FrontEndRenderingCar.h"
#include "database/DALManager.h"
#include "frontend/FEManager.h"
#include "main/GameFlowManager.h"
#include "render/DisplayFrame.h"
#include "render/LightMaterial.h"
#include "render/RenderModule.h"
#include "render/View.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/LayerManager.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"
#include "support/LoadedSolids.h"
#include "support/OpenViewScope.h"
#include "support/ScreenPrintfLines.h"
#include "world/FlatGround.h"
#include "world/WCollider.h"

using namespace CarFixture;

namespace {

TEST(CarLodTable, PixelsChooseTheLevelAndBlend)
{
    // The cases sit on and between the entries of a swap table. The level is the index of the
    // first entry the size reaches, and the blend runs from the level towards the next whole
    // number as the size falls through that band.
    struct Case {
        const int* table;
        int pixels;
        int level;
        float blend;
    };
    // Worked from the third row: 10 pixels miss the traffic car's entry of 25, so the level is 2.
    // The band from 25 down to 0 is 25 wide, which gives 2 + (1 - 10 / 25) = 2.6. Level 0 has no
    // blend, so 60 and 130 both give 0.
    const Case cases[] = {
        {TrafficCarBodyLodSwapSize, 30, 1, 1.8f},  // 1 + (1 - (30 - 25) / 25)
        {TrafficCarBodyLodSwapSize, 60, 0, 0.0f},
        {TrafficCarBodyLodSwapSize, 10, 2, 2.0f + (1.0f - 10.0f / 25.0f)},
        {CarBodyLodSwapSize, 130, 0, 0.0f},
        {CarBodyLodSwapSize, 120, 0, 0.0f},  // not below the first entry
        {CarBodyLodSwapSize, 22, 2, 2.0f + (1.0f - 2.0f / 5.0f)},
        {CarBodyLodSwapSize, 7, 4, 4.0f + (1.0f - 7.0f / 10.0f)},
    };
    // The pixel count is printed on failure because it tells the rows of one table apart.
    for (const Case& c : cases) {
        const CarLodStep step = CarLodFromPixels(c.table, c.pixels);
        EXPECT_EQ(step.level, c.level) << c.pixels;
        EXPECT_NEAR(step.blend, c.blend, 1e-5f) << c.pixels;
    }
}

TEST(CarShadowFade, HeightAndAttitudeFadeTheShadow)
{
    // The fade counts how much shadow is lost: 0 keeps it whole and 1 removes it. Heights below
    // the ground clamp to 0, and 3 m is already past the point where it reaches 1.
    EXPECT_EQ(CarShadowHeightFade(-0.2f), 0.0f);
    EXPECT_FLOAT_EQ(CarShadowHeightFade(0.75f), 0.5f);
    EXPECT_EQ(CarShadowHeightFade(3.0f), 1.0f);
    // The arguments are the up axis's vertical part, the height fade and the car's own fade. Half
    // of 255 is 127.5, which is cut to 127, not rounded to 128.
    EXPECT_EQ(CarShadowAlpha(1.0f, 0.0f, 1.0f), 255);
    EXPECT_EQ(CarShadowAlpha(-1.0f, 0.5f, 1.0f), 127) << "a car on its roof still shades";
    EXPECT_EQ(CarShadowAlpha(1.0f, 0.0f, 0.5f), 127);
    EXPECT_EQ(CarShadowAlpha(1.0f, 1.0f, 1.0f), 0);
    EXPECT_EQ(CarShadowAlpha(2.0f, 0.0f, 1.0f), 255) << "clamped";
    const bVector3 p(0.0f, 0.0f, 0.0f), up(0.0f, 0.0f, 1.0f);
    // What counts is the distance along the up axis, with 20 itself excluded. The near point is
    // about 20.5 m away in a straight line, yet passes because its height differs by 19.9.
    const bVector3 near(5.0f, 0.0f, 19.9f), far(0.0f, 0.0f, -20.0f);
    EXPECT_TRUE(DotPassesTest(&p, &near, &up));
    EXPECT_FALSE(DotPassesTest(&p, &far, &up));
}

TEST(CopLights, FlickerFollowsItsFormulas)
{
    // Adding half a pi to a sine's angle makes it a cosine, so a flicker with no time offset
    // starts at its peak when t is 0.
    const float halfPi = std::numbers::pi_v<float> * 0.5f;
    for (float t : {0.0f, 0.13f, 0.4f, 1.7f}) {
        // The wave is offset by 3.0 for a second argument of 2, and by 1.5 for a last argument of
        // 1 in the white light below, so lights with different numbers run out of step.
        EXPECT_NEAR(coplightflicker(t, 2), std::sin((t + 3.0f) * 12.0f + halfPi), 1e-5f) << t;
        // Squaring keeps the fast pulse between 0 and 1. The slower sine then decides whether red
        // or blue may show it.
        const float s = std::pow(std::sin(24.0f * t + halfPi), 2.0f);
        const float red = std::sin(8.0f * t + halfPi) > 0.2f ? s : 0.0f;
        // Blue's gate is half a turn from red's, so the two sines have opposite signs and cannot
        // both exceed 0.2. At t = 0 red's gate is 1 and blue's is -1, which lights red alone.
        const float blue = std::sin(8.0f * t + std::numbers::pi_v<float> + halfPi) > 0.2f ? s : 0.0f;
        EXPECT_NEAR(coplightflicker2(t, 0, 5), red, 1e-5f) << t;
        EXPECT_NEAR(coplightflicker2(t, 1, 5), blue, 1e-5f) << t;
        // This light has no gate. Its pulse is multiplied by a signed wave, so the result may be
        // negative; at t = 0 it is the cosine of 18, about 0.66.
        EXPECT_NEAR(coplightflicker2(t, 2, 1), s * std::sin((t + 1.5f) * 12.0f + halfPi), 1e-5f) << t;
    }
}

// A car 10 m ahead of player 1's camera, one fake model per level in a slot.
class CarRenderPassTest : public RideTest {
protected:
    // Builds the car first, then its render info from the car's address, and last the view and
    // camera that Draw uses. The car lies along the camera's axis, so a test's distance is simply
    // the car's x coordinate.
    void SetUp() override
    {
        RideTest::SetUp();
        ride.Init(CarType(0), CarRenderUsage_Player, 0, 0, 0);
        info = std::make_unique<CarRenderInfo>(&ride);
        // The widest range, A to E, leaves the choice to the size on screen. Tests that check
        // clamping narrow it themselves.
        info->mMinLodLevel = CARPART_LOD_A;
        info->mMaxLodLevel = CARPART_LOD_E;
        // The box is 4 m long, 2 m wide and 1.4 m high, with the car's origin on its floor. The
        // shadow's corners and the test for a camera inside the car are checked against these
        // numbers.
        info->AABBMin = bVector3(-2.0f, -1.0f, 0.0f);
        info->AABBMax = bVector3(2.0f, 1.0f, 1.4f);
        info->mRadius = 2.5f;
        view = View::Get(EVIEW_PLAYER1);
        // The third argument is the view's H, which scales sizes on screen. The pixel counts
        // quoted in the tests hold for 300.
        openView.emplace(view, &camera, 300.0f);
        camera.CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
        camera.CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
        for (int i = 0; i < 4; ++i) eIdentity(&identities[i]);
    }
    // Undoes what tests leave in globals, including tests that stop early at a failed assertion.
    // The render info goes before the view and before the base fixture's own teardown.
    void TearDown() override
    {
        // The words hold addresses of models inside the fixture's solids, which the render info
        // does not own, so they are zeroed before it is destroyed.
        for (auto& slot : info->mCarPartModels)
            for (CarPartModel& word : slot) word = 0;
        info.reset();
        openView.reset();
        // -1 means that no level is forced. A test may set ForceCarLOD and rely on this line to
        // put it back.
        ForceCarLOD = ForceTireLOD = -1;
        SetNISRaceDriverVisible(1);
        RideTest::TearDown();
    }
    // Only level `lod` of the slot has a model (none with -1).
    void OnlyAt(int slot, int lod)
    {
        // The other levels are overwritten with 0, so a second call replaces the first. With lod 1
        // the slot holds 0, the model of solids[1], then zeros; with -1 no index matches and the
        // slot ends up empty.
        for (int l = 0; l < CARPART_LOD_NUM; ++l)
            info->mCarPartModels[slot][l] = l == lod ? reinterpret_cast<CarPartModel>(&solids[l].model) : 0;
    }
    // Parts handed to the view by one draw at `distance` ahead (`height` up).
    int Draw(float distance, unsigned int flags = 0, int* result = nullptr, float height = 0.0f)
    {
        // The same matrix serves as the body's and the engine's, and the position repeats its
        // translation, so the two must be changed together.
        bMatrix4 body;
        eIdentity(&body);
        body.v3 = bVector4(distance, 0.0f, height, 1.0f);
        const bVector3 position(distance, 0.0f, height);
        // mRenders keeps counting from one draw to the next, so the parts of this draw are the
        // difference.
        const int before = view->mRenders;
        // The 1.0f is the car's alpha, followed by its effect index, effect progress and world id
        // 7. These are the values that reach the car layer as draw parameters.
        const int r = info->Render(view, &position, &body, &body, identities, identities, identities, flags, 0, 0,
                                   bVector3(1.0f, 1.0f, 0.0f), false, 0, 0, 1.0f, 0, 0.0f, 7, nullptr, nullptr);
        // The return value and the count are separate answers: a flashing car returns 1 with no
        // part drawn, while a car that is out of sight returns 0.
        if (result != nullptr) *result = r;
        return view->mRenders - before;
    }
    // The level the slot was drawn at, or -1 when it was not drawn.
    int LevelDrawn(int slot, float distance, unsigned int flags = 0)
    {
        // Finds the level from outside by giving the slot a model at one level at a time until a
        // draw uses it. The slot keeps the last model tried, and up to CARPART_LOD_NUM draws are
        // made, each with its side effects.
        for (int lod = 0; lod < CARPART_LOD_NUM; ++lod) {
            OnlyAt(slot, lod);
            if (Draw(distance, flags) > 0) return lod;
        }
        return -1;
    }

    // The render info is built from this car's address, so the car has to outlive it. The camera
    // is likewise declared before the scope that opens the view with it.
    RideInfo ride;
    std::unique_ptr<CarRenderInfo> info;
    View* view = nullptr;
    Camera camera;
    std::optional<OpenViewScope> openView;
    // Four matrices, passed to Render as three different array arguments. They stay at identity
    // because these tests do not look at where the wheels stand.
    bMatrix4 identities[4];
    FakeSolid solids[CARPART_LOD_NUM];
};

// Against the body table, 214 pixels reach the first entry of 120 and give A, 42 lie between 25
// and 120 and give B, and 13 lie between 10 and 20 and give D.
TEST_F(CarRenderPassTest, NearCarsDrawTheFirstLevelAndFarOnesFewerDetails)
{
    // Radius 2.5 with H 300: 214 pixels at 6 m, 42 at 20 m, 13 at 60 m.
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 6.0f), CARPART_LOD_A);
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 20.0f), CARPART_LOD_B);
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 60.0f), CARPART_LOD_D);
    // The size still asks for level A, but the car's range now starts at B, so the choice is
    // raised to the first level the car has.
    info->mMinLodLevel = CARPART_LOD_B;
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 6.0f), CARPART_LOD_B) << "from the car's own first level";
    // Starting at -1 shows that the 0 checked below was written by the draw.
    int result = -1;
    // Level E is the last in the car's range, so a model is there for the smallest size, and
    // drawing nothing has to come from the size itself.
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_E);
    EXPECT_EQ(Draw(5000.0f, 0, &result), 0);
    EXPECT_EQ(result, 0) << "too small to see";
}

TEST_F(CarRenderPassTest, FlagsForceTheirLevelsAndDropTheWheels)
{
    // At 6 m the size alone would choose A. Flag 0x20 forces B and 0x10000 forces E, whatever the
    // distance says.
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 6.0f, 0x20), CARPART_LOD_B);
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 6.0f, 0x10000), CARPART_LOD_E);
    // The engine is emptied so that the counts below are of wheels alone.
    OnlyAt(CARSLOTID_ENGINE, -1);
    // The wheel slot has to be enabled before it is drawn. One slot serves both front wheels, so
    // its single model is drawn twice.
    ride.mPartsEnabled[CARSLOTID_FRONT_WHEEL] = 1;
    ride.mMaxTireLodLevel = CARPART_LOD_E;
    OnlyAt(CARSLOTID_FRONT_WHEEL, CARPART_LOD_A);
    EXPECT_EQ(Draw(6.0f), 2) << "both front wheels";
    EXPECT_EQ(Draw(6.0f, 0x20), 0);
    EXPECT_EQ(Draw(6.0f, 0x10000), 0);
}

TEST_F(CarRenderPassTest, ForcedLevelIsClampedIntoTheCarsRangeAndShownForThePlayer)
{
    // The draws print to a shared list of screen lines, so it is emptied before the text is
    // checked.
    ClearScreenPrintf();
    info->mMaxLodLevel = CARPART_LOD_C;
    // 4 is level E, beyond the car's last level C, and is pulled back to C. The tyres have a
    // separate override, still at -1, so they report A from the size on screen.
    ForceCarLOD = 4;
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 6.0f), CARPART_LOD_C);
    EXPECT_TRUE(ScreenShows("Car LOD: C  Tire LOD: A")) << "the tyres keep their own level";
    ClearScreenPrintf();
    // The usage is read when the car is drawn, so changing it after the render info was built is
    // enough to silence the line.
    ride.mMyCarRenderUsage = CarRenderUsage_AIRacer;
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, 6.0f), CARPART_LOD_C);
    EXPECT_EQ(ShownScreenLineCount(), 0) << "only the player's car says so";
    ride.mMyCarRenderUsage = CarRenderUsage_Player;
}

TEST_F(CarRenderPassTest, SplitScreenViewsSeeCarsSmallerAndTheCameraInsideTheCarDrawsNothing)
{
    // A distance at which the car measures between 25 and 35 pixels: level B
    // alone, but under 25 (level C) at seven tenths.
    float distance = 0.0f;
    // Walking outwards stops at the first match, near the top of the range. That matters: 33
    // pixels become 23.1 at seven tenths, inside C's band of 20 to 25, while 27 would become 18.9
    // and fall to D.
    for (float d = 10.0f; d < 60.0f && distance == 0.0f; d += 0.25f) {
        const bVector3 at(d, 0.0f, 0.0f);
        const int pixels = view->GetPixelSize(&at, info->mRadius);
        if (pixels > 26 && pixels < 34) distance = d;
    }
    // Without a distance found, the checks below would measure a car standing at the camera.
    ASSERT_GT(distance, 0.0f);
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, distance), CARPART_LOD_B);
    const EVIEWMODE savedMode = ViewMode::CurrentViewMode;
    // The mode is global and affects the size used for the level, not the view's own GetPixelSize,
    // so the same distance now gives the next level.
    ViewMode::CurrentViewMode = EVIEWMODE_TWOH;
    EXPECT_EQ(LevelDrawn(CARSLOTID_ENGINE, distance), CARPART_LOD_C);
    ViewMode::CurrentViewMode = savedMode;

    // The camera 2 m behind the car's centre, inside its box: nothing in the
    // first player's view, drawn in the second's.
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_A);
    // At 2 m the box spans x from 0 to 4 with its floor at 0, so the camera sits exactly on its
    // rear face and floor. The edges therefore count as inside.
    int result = -1;
    EXPECT_EQ(Draw(2.0f, 0, &result), 0);
    EXPECT_EQ(result, 0);
    View* second = View::Get(EVIEW_PLAYER2);
    // The second view shares the camera and H, so the view's identity is the one thing that
    // differs between the two draws.
    const OpenViewScope secondOpen(second, &camera, view->H);
    // Draw uses the fixture's view member, so the views are swapped to aim it at the second one.
    // They are swapped back before the scope ends, since the fixture expects player 1's view
    // there.
    std::swap(view, second);
    EXPECT_EQ(Draw(2.0f, 0, &result), 1);
    EXPECT_EQ(result, 1);
    std::swap(view, second);
}

TEST_F(CarRenderPassTest, FlashingCarIsSeenButNotDrawn)
{
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_A);
    // With an interval of 0.1 the car is in the hidden part of its flash. Render still returns 1,
    // which keeps "in sight" apart from "parts drawn".
    info->mFlashing = true;
    info->mFlashInterval = 0.1f;
    int result = -1;
    EXPECT_EQ(Draw(6.0f, 0, &result), 0);
    EXPECT_EQ(result, 1);
    // mFlashing stays true here; an interval of 0 is enough to have the car drawn again.
    info->mFlashInterval = 0.0f;
    EXPECT_EQ(Draw(6.0f, 0, &result), 1);
}

// The view counts the cop cars it was asked to draw, seen or not, and those
// whose red light flashes; the next frame takes the counts from player 1's view.
TEST_F(CarRenderPassTest, CopCarsCountInTheViewThatDrawsThem)
{
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_A);
    // The type info lives on this test's stack and is lent to the render info, which outlives the
    // test body. The pointer is cleared at the end for that reason.
    CarTypeInfo type{};
    info->pCarTypeInfo = &type;
    // A row changes the usage, the lit lamp or the side of the camera the car is on. A racer or
    // traffic car with a red light adds to neither count, and a cop with a blue one adds to the
    // total alone.
    const struct {
        CarUsageType usage;
        unsigned int lights;
        float distance;  // 6 m ahead is drawn, 6 m behind is not
        unsigned int total, cherry;
    } cases[] = {
        {CAR_USAGE_TYPE_COP, VehicleFX::LIGHT_COPRED, 6.0f, 1, 1},
        {CAR_USAGE_TYPE_COP, VehicleFX::LIGHT_COPBLUE, 6.0f, 1, 0},
        {CAR_USAGE_TYPE_COP, VehicleFX::LIGHT_COPRED, -6.0f, 1, 1},
        {CAR_USAGE_TYPE_RACING, VehicleFX::LIGHT_COPRED, 6.0f, 0, 0},
        {CAR_USAGE_TYPE_TRAFFIC, VehicleFX::LIGHT_COPRED, 6.0f, 0, 0},
    };
    for (const auto& c : cases) {
        // The counts build up in the view, so they are zeroed for each row.
        view->NumCopsTotal = view->NumCopsCherry = 0;
        type.UsageType = c.usage;
        info->mOnLights = c.lights;
        const bVector3 position(c.distance, 0.0f, 0.0f);
        bMatrix4 body;
        eIdentity(&body);
        body.v3 = bVector4(c.distance, 0.0f, 0.0f, 1.0f);
        // The parts and the flares are drawn by separate calls, as for a real car in a view.
        // Together they must count the car once, not twice.
        Draw(c.distance);
        info->RenderFlaresOnCar(view, &position, &body, 0, 0, 0, 1);
        EXPECT_EQ(view->NumCopsTotal, c.total) << c.usage << " at " << c.distance;
        EXPECT_EQ(view->NumCopsCherry, c.cherry) << c.usage << " at " << c.distance;
    }
    // Different numbers for the two counts show that they are not mixed up on the way to the
    // globals.
    view->NumCopsTotal = 2;
    view->NumCopsCherry = 1;
    Render::PreDisplay();
    EXPECT_EQ(Render::NumCopsActiveTotal, 2);
    EXPECT_EQ(Render::NumCopsActiveCherry, 1);
    // PreDisplay empties the view's counts after taking them, so the next frame starts again from
    // zero. Both are unsigned, so a sum of 0 here means that neither kept its value.
    EXPECT_EQ(view->NumCopsTotal + view->NumCopsCherry, 0u);
    info->pCarTypeInfo = nullptr;
}

TEST_F(CarRenderPassTest, DriverHidesInTheFrontEndAndWhileACinematicHidesDrivers)
{
    // The slot is enabled and has a model at the level used at 6 m, so the first draw of 1 proves
    // that the zeros after it come from the hiding rules.
    ride.mPartsEnabled[CARSLOTID_DRIVER] = 1;
    OnlyAt(CARSLOTID_DRIVER, CARPART_LOD_A);
    EXPECT_EQ(Draw(6.0f), 1);
    SetNISRaceDriverVisible(0);
    EXPECT_EQ(Draw(6.0f), 0);
    // Drivers are made visible again before the game state changes, so the next zero is due to the
    // front end alone.
    SetNISRaceDriverVisible(1);
    const GameFlowState saved = TheGameFlowManager.CurrentGameFlowState;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    EXPECT_EQ(Draw(6.0f), 0);
    TheGameFlowManager.CurrentGameFlowState = saved;
}

// What reaches the car layer for each part drawn: the part's solid, the
// matrix it was posed at (the engine at the engine's), the level and blend
// of the car's size on screen, and the car's own draw parameters.
TEST_F(CarRenderPassTest, EachPartReachesTheCarLayerWithItsSolidMatrixLevelAndBlend)
{
    LayerScope layers;
    Rendering::LayerManager::init();
    auto* parts = Rendering::LayerManager::get<Rendering::LayerCar>(Rendering::LAYER_CAR);
    // The body has to be enabled to be drawn, unlike the engine here. Both get a model at B, the
    // level used at 20 m.
    ride.mPartsEnabled[CARSLOTID_BODY] = 1;
    OnlyAt(CARSLOTID_BODY, CARPART_LOD_B);
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_B);
    const float distance = 20.0f;
    const bVector3 at(distance, 0.0f, 0.0f);
    // The expected blend comes from the same two functions the draw relies on. For 42 pixels it is
    // 1 + (1 - 17 / 95), about 1.82.
    const CarLodStep step = CarLodFromPixels(CarBodyLodSwapSize, view->GetPixelSize(&at, info->mRadius));
    ASSERT_EQ(step.level, CARPART_LOD_B);
    bMatrix4 body, engine;
    eIdentity(&body);
    body.v3 = bVector4(distance, 0.0f, 0.0f, 1.0f);
    engine = body;
    // Half a metre of extra height is what tells the engine's packet from the body's.
    engine.v3.z = 0.5f;
    info->mDistanceTraveled = 12.5f;
    // The flag sends the parts to the car layer as packets while it is set, so it is raised just
    // for this call.
    bInLayerCar = true;
    // An alpha of 0.5 becomes 127 in the packet, as 127.5 is cut. The 3, 0.25 and 7 should arrive
    // unchanged as effect index, effect progress and world id.
    EXPECT_EQ(info->Render(view, &at, &body, &engine, identities, identities, identities, 0, 0, 0,
                           bVector3(1.0f, 1.0f, 0.0f), false, 0, 0, 0.5f, 3, 0.25f, 7, nullptr, nullptr),
              1);
    bInLayerCar = false;
    ASSERT_EQ(parts->packetCount(0), 2u) << "the body and the engine";
    for (unsigned int i = 0; i < 2; ++i) {
        const Rendering::PacketCarPart& part = *parts->packet(0, i);
        EXPECT_EQ(part.solid, &solids[CARPART_LOD_B].solid);
        EXPECT_EQ(part.lod, CARPART_LOD_B);
        EXPECT_FLOAT_EQ(part.shader_lod, step.blend);
        EXPECT_EQ(part.carRenderParams.worldid, 7u);
        EXPECT_EQ(part.carRenderParams.alphaFade, 127);
        EXPECT_EQ(part.carRenderParams.fxIndex, 3);
        EXPECT_FLOAT_EQ(part.carRenderParams.fxProgress, 0.25f);
        EXPECT_FLOAT_EQ(part.carRenderParams.distanceTraveled, 12.5f);
        EXPECT_FLOAT_EQ(part.localToWorld.v3.x, distance);
    }
    // The body is drawn first, so it is packet 0. Its matrix stood at height 0, and the 0.02 is
    // what the draw added; the engine gets no such lift.
    EXPECT_FLOAT_EQ(parts->packet(0, 0)->localToWorld.v3.z, 0.02f) << "the body at the car's, raised for the depth bias";
    EXPECT_FLOAT_EQ(parts->packet(0, 1)->localToWorld.v3.z, 0.5f) << "the engine at its own";
    Rendering::LayerManager::purgeAll();
}

// A part without its model draws the standard debug cube in its place.
TEST_F(CarRenderPassTest, APartWithoutItsModelDrawsTheDebugCube)
{
    // The cube has to be loaded before InitStandardModels, which looks it up. The list is also
    // declared first so that it outlives the layers and the packets that point at its solid.
    LoadedSolidList cube(OneSolidList(MakeBoxSolid("DEBUG_LOD_CUBE", 0.5f, 0.5f, 0.5f, "DEBUG_CUBE")));
    InitStandardModels();
    ASSERT_NE(StandardDebugModel.Solid, nullptr);
    EXPECT_EQ(StandardCubeModel.Solid, StandardDebugModel.Solid);
    LayerScope layers;
    Rendering::LayerManager::init();
    auto* parts = Rendering::LayerManager::get<Rendering::LayerCar>(Rendering::LAYER_CAR);
    bMatrix4 at;
    eIdentity(&at);
    at.v3 = bVector4(10.0f, 0.0f, 0.0f, 1.0f);
    bInLayerCar = true;
    // The second argument is the part's model word; 0 means there is none, which is what brings in
    // the cube.
    info->RenderPart(view, 0, &at, 0, CARPART_LOD_A, 1.0f, nullptr, nullptr);
    bInLayerCar = false;
    ASSERT_EQ(parts->packetCount(0), 1u);
    EXPECT_EQ(parts->packet(0, 0)->solid, StandardDebugModel.Solid);
    Rendering::LayerManager::purgeAll();
    // The standard models let go of the cube's solid before the list that holds it is unloaded at
    // the end of the test.
    StandardCubeModel.UnInit();
    StandardDebugModel.UnInit();
}

TEST_F(CarRenderPassTest, TheShadowLiesOnTheGroundAndFadesWithHeight)
{
    LayerScope layers;
    Rendering::LayerManager::init();
    auto* shadows = Rendering::LayerManager::get<Rendering::LayerCarContactShadow>(Rendering::LAYER_CAR_CONTACT_SHADOW);
    TextureInfo texture{};
    // The render info borrows the address of a local texture, so the pointer is cleared before the
    // test returns.
    info->ShadowTexture = &texture;
    const bMatrix4 savedWorldView = view->PlatInfo->WorldViewMatrix;
    eIdentity(&view->PlatInfo->WorldViewMatrix);
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_A);
    // bInLayerCar is not set here, yet a packet arrives: the contact shadow goes to a layer of its
    // own.
    Draw(6.0f);
    ASSERT_EQ(shadows->packetCount(0), 1u);
    const Rendering::PacketCarContactShadow& flat = *shadows->packet(0, 0);
    EXPECT_EQ(flat.alpha, 255) << "upright on the ground";
    EXPECT_EQ(flat.texture, &texture);
    // The patch is a grid of three by three points. Point 0 is the rear corner, 2 m behind the
    // car's centre, and point 8 is the opposite corner, where the texture coordinate has reached
    // 1.
    EXPECT_FLOAT_EQ(flat.pos[0].x, 6.0f - 2.0f) << "the box's rear corner";
    EXPECT_FLOAT_EQ(flat.pos[8].y, 1.0f);
    EXPECT_EQ(flat.uvs[8].x, 1.0f);

    // This empties the layer, so the checks on the packet that flat refers to have to come first.
    // The draws that follow add nothing, so the count can stay at zero without another purge.
    Rendering::LayerManager::purgeAll();
    Draw(6.0f, 0x20);
    EXPECT_EQ(shadows->packetCount(0), 0u) << "none at the forced level B";
    info->mIsShadowAllowed = false;
    Draw(6.0f);
    EXPECT_EQ(shadows->packetCount(0), 0u);
    // Shadows are allowed again before the next case, otherwise its zero would prove nothing about
    // the number of racers.
    info->mIsShadowAllowed = true;
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 3);
    Draw(6.0f);
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
    EXPECT_EQ(shadows->packetCount(0), 0u) << "three local racers cast none";
    view->PlatInfo->WorldViewMatrix = savedWorldView;
    info->ShadowTexture = nullptr;
    Rendering::LayerManager::purgeAll();
}

// The shadow's depth bias pulls every point of it towards the camera by the
// car's bias factor, wherever the car stands in the world: the patch stays
// where it lies on screen.
TEST_F(CarRenderPassTest, TheShadowsDepthBiasScalesAboutTheCamera)
{
    LayerScope layers;
    Rendering::LayerManager::init();
    auto* shadows = Rendering::LayerManager::get<Rendering::LayerCarContactShadow>(Rendering::LAYER_CAR_CONTACT_SHADOW);
    TextureInfo texture{};
    info->ShadowTexture = &texture;
    const bMatrix4 savedWorldView = view->PlatInfo->WorldViewMatrix;
    // With an identity world-to-view matrix, the packet's matrix is the depth bias alone, and its
    // results can be compared in world coordinates.
    eIdentity(&view->PlatInfo->WorldViewMatrix);
    // The camera stands away from the origin on three axes. At the origin, scaling about the
    // camera and scaling about the world's origin would give the same points.
    const bVector3 eye(-1.0f, 0.5f, 0.25f);
    camera.CurrentKey.Position = eye;
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_A);
    Draw(8.0f);
    ASSERT_EQ(shadows->packetCount(0), 1u);
    const Rendering::PacketCarContactShadow& packet = *shadows->packet(0, 0);
    // From the eye to the car at (8, 0, 0) is 9, 0.5 and 0.25 m along the axes, so d is about
    // 9.017. Pulling that 0.333 m closer gives a factor f of about 0.963.
    const float d = std::sqrt(9.0f * 9.0f + 0.5f * 0.5f + 0.25f * 0.25f);
    const float f = (d - 0.333f) / d;
    const auto& m = packet.modelViewMtx;
    for (int i = 0; i < 9; ++i) {
        const bVector3& p = packet.pos[i];
        // A rear corner at x = 6 lies 7 m in front of the eye, so it should move to -1 + 7 *
        // 0.963, about 5.74.
        const float want[3] = {eye.x + (p.x - eye.x) * f, eye.y + (p.y - eye.y) * f, eye.z + (p.z - eye.z) * f};
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(m[r][0] * p.x + m[r][1] * p.y + m[r][2] * p.z + m[r][3], want[r], 1e-4f)
                << "point " << i << ", axis " << r;
    }
    camera.CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
    view->PlatInfo->WorldViewMatrix = savedWorldView;
    info->ShadowTexture = nullptr;
    Rendering::LayerManager::purgeAll();
}

// The shadow's two mid-side points lie on the ground the car's collider
// finds (here a road falling 0.1 m a metre to the car's left); a car whose
// ground lies 20 m or more below it keeps them at its own height.
TEST_F(CarRenderPassTest, TheShadowsSidesLieOnTheGroundTheColliderFinds)
{
    LayerScope layers;
    Rendering::LayerManager::init();
    FlatGround ground({}, 0.1f);
    auto* shadows = Rendering::LayerManager::get<Rendering::LayerCarContactShadow>(Rendering::LAYER_CAR_CONTACT_SHADOW);
    TextureInfo texture{};
    info->ShadowTexture = &texture;
    const bMatrix4 savedWorldView = view->PlatInfo->WorldViewMatrix;
    eIdentity(&view->PlatInfo->WorldViewMatrix);
    // The collider is made by Create and given back with Destroy. The render info just borrows it,
    // so its pointer is cleared first.
    WCollider* collider = WCollider::Create(0, WCollider::kColliderShape_Cylinder, WCollider::kGather_All, 0);
    // The tests stand the car at 6 m and at 30 m. Both are 12 m from the centre at 18, well within
    // the radius of 30, so one refresh covers the two places.
    collider->Refresh(UMath::Vector3{0.0f, 0.0f, 18.0f}, 30.0f, false);  // round both places, in the simulation's axes
    info->mWCollider = collider;
    OnlyAt(CARSLOTID_ENGINE, CARPART_LOD_A);

    int drawn = -1;
    EXPECT_EQ(Draw(6.0f, 0, &drawn), 1);
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(shadows->packetCount(0), 1u);
    const Rendering::PacketCarContactShadow& sloped = *shadows->packet(0, 0);
    // The box reaches 1 m to either side, and a slope of 0.1 over that metre gives 0.1 up on the
    // right and 0.1 down on the left.
    EXPECT_NEAR(sloped.pos[3].z, 0.1f, 1e-4f) << "the right side, a metre to the right";
    EXPECT_NEAR(sloped.pos[5].z, -0.1f, 1e-4f) << "the left side";
    EXPECT_EQ(sloped.pos[0].z, 0.0f) << "the corners take the heights under the wheels";

    Rendering::LayerManager::purgeAll();
    // At 20.5 m the ground under the sides lies 20.4 and 20.6 m below the car, both past the limit
    // of 20, so the points take the car's own height exactly.
    Draw(30.0f, 0, &drawn, 20.5f);
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(shadows->packetCount(0), 1u);
    EXPECT_EQ(shadows->packet(0, 0)->pos[3].z, 20.5f) << "a road over 20 m below is another level";
    EXPECT_EQ(shadows->packet(0, 0)->pos[5].z, 20.5f);
    Rendering::LayerManager::purgeAll();
    // At 19 m the right side's ground is 18.9 m below, within the limit, so the point returns to
    // the road's height of 0.1.
    Draw(30.0f, 0, &drawn, 19.0f);
    ASSERT_EQ(shadows->packetCount(0), 1u);
    EXPECT_NEAR(shadows->packet(0, 0)->pos[3].z, 0.1f, 1e-4f) << "19 m above it, still this car's road";

    info->mWCollider = nullptr;
    WCollider::Destroy(collider);
    view->PlatInfo->WorldViewMatrix = savedWorldView;
    info->ShadowTexture = nullptr;
    Rendering::LayerManager::purgeAll();
}

// The front end's cars: drawn from the list in each pass with the matrices
// the garage left, at their first level.
class FrontEndCarTest : public CarRenderPassTest {
protected:
    // The front end's car builds a render info of its own from the same ride, so the measurements
    // are copied from the base fixture's to keep the same size on screen.
    void SetUp() override
    {
        CarRenderPassTest::SetUp();
        car = std::make_unique<FrontEndRenderingCar>(&ride, EVIEW_PLAYER1);
        CarRenderInfo* shown = car->RenderInfo;
        shown->AABBMin = info->AABBMin;
        shown->AABBMax = info->AABBMax;
        shown->mRadius = info->mRadius;
        shown->mMinLodLevel = CARPART_LOD_A;
        shown->mMaxLodLevel = CARPART_LOD_E;
        // The engine gets a model at every level, so a test can blank the ones it does not want
        // and see which level was asked for.
        for (int lod = 0; lod < CARPART_LOD_NUM; ++lod)
            shown->mCarPartModels[CARSLOTID_ENGINE][lod] = reinterpret_cast<CarPartModel>(&solids[lod].model);
        // The third row is the car's up axis, along which a pass moves the matrix. The fourth row
        // and Position hold the same place and have to agree.
        car->BodyMatrix.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
        car->BodyMatrix.v3 = bVector4(6.0f, 0.0f, 0.0f, 1.0f);
        car->Position = bVector3(6.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        // The car may be missing if the set-up failed, and a front end car may have no render
        // info. The words are zeroed because the solids belong to the fixture.
        if (car != nullptr && car->RenderInfo != nullptr)
            for (auto& slot : car->RenderInfo->mCarPartModels)
                for (CarPartModel& word : slot) word = 0;
        // The car goes before the base fixture takes down the view and the ride it was built on.
        car.reset();
        CarRenderPassTest::TearDown();
    }
    int Pass(int reflection, int stamping)
    {
        const int before = view->mRenders;
        RenderFrontEndCars(view, reflection, stamping, 0);
        return view->mRenders - before;
    }
    std::unique_ptr<FrontEndRenderingCar> car;
};

TEST_F(FrontEndCarTest, ListedCarsDrawWithTheMatrixTheGarageLeft)
{
    EXPECT_EQ(Pass(0, 0), 1);
    // The pass leaves the garage's matrix changed: 0.2 lower along the up axis, from 0 to -0.2.
    // biased_local_world keeps what was really drawn.
    EXPECT_FLOAT_EQ(car->BodyMatrix.v3.z, -0.2f) << "moved back along its third row";
    EXPECT_FLOAT_EQ(car->RenderInfo->biased_local_world.v3.x, 6.0f) << "drawn where the garage put it";
    car->Visible = 0;
    EXPECT_EQ(Pass(0, 0), 0);
    EXPECT_EQ(Pass(0, 1), 0);
}

// A frame's passes (picking, the car, its mirror) all draw the matrix the
// garage set: the move one pass leaves does not sink the next, while a
// matrix the garage writes between passes is drawn as written.
TEST_F(FrontEndCarTest, EveryPassOfAFrameDrawsTheGaragesMatrix)
{
    ASSERT_EQ(Pass(0, 0), 1);
    // Copied, not referenced, because the next pass overwrites the matrix.
    const bMatrix4 first = car->RenderInfo->biased_local_world;
    // The mirror's pass draws without the depth bias's 0.02 lift.
    for (auto [reflection, lift] : {std::pair{0, 0.0f}, std::pair{1, 0.02f}}) {
        ASSERT_EQ(Pass(reflection, 0), 1);
        const bVector4& at = car->RenderInfo->biased_local_world.v3;
        EXPECT_TRUE(at.x == first.v3.x && at.y == first.v3.y) << "pass " << reflection;
        EXPECT_NEAR(at.z + lift, first.v3.z, 1e-5f) << "pass " << reflection;
        // If a pass took the moved matrix as its starting point, the height would go on to -0.4
        // and -0.6 and the car would sink with each pass.
        EXPECT_FLOAT_EQ(car->BodyMatrix.v3.z, -0.2f) << "each pass leaves the matrix moved back";
    }
    // Both the place and the height differ from what the last pass left, so the matrix is taken as
    // newly written. The usual 0.2 is then taken from 0.7, leaving 0.5.
    car->BodyMatrix.v3 = bVector4(6.5f, 0.0f, 0.7f, 1.0f);
    ASSERT_EQ(Pass(0, 0), 1);
    EXPECT_FLOAT_EQ(car->RenderInfo->biased_local_world.v3.x, 6.5f) << "the garage's new matrix";
    EXPECT_FLOAT_EQ(car->BodyMatrix.v3.z, 0.5f);
}

TEST_F(FrontEndCarTest, StampingDrawsLevelBAndTheCarLotHasNoMirror)
{
    // With B as the sole model, the stamping pass can draw something just when it forces level B.
    // The plain pass asks for A and finds none.
    for (int lod = 0; lod < CARPART_LOD_NUM; ++lod)
        if (lod != CARPART_LOD_B) car->RenderInfo->mCarPartModels[CARSLOTID_ENGINE][lod] = 0;
    EXPECT_EQ(Pass(0, 1), 1);
    EXPECT_EQ(Pass(0, 0), 0) << "level A without stamping";
    // Level A is put back because the mirror passes below are drawn at it; without it a zero would
    // say nothing about the garage.
    car->RenderInfo->mCarPartModels[CARSLOTID_ENGINE][CARPART_LOD_A] =
        reinterpret_cast<CarPartModel>(&solids[0].model);
    // The manager is local and installed as the global instance, so the saved one has to be put
    // back before the test ends.
    FEManager manager;
    FEManager* saved = FEManager::mInstance;
    FEManager::mInstance = &manager;
    manager.mGarageType = GARAGETYPE_CAR_LOT;
    EXPECT_EQ(Pass(1, 0), 0);
    manager.mGarageType = GARAGETYPE_NONE;
    EXPECT_GT(Pass(1, 0), 0);
    FEManager::mInstance = saved;
}

// The paint shop's passes: stamping asks for the car-skin groups alone (the
// skin-only bit of 0x24), picking adds 0x40, which the picking layer needs.
TEST_F(FrontEndCarTest, StampingAndPickingPassesMarkThePartsForTheirLayers)
{
    LayerScope layers;
    Rendering::LayerManager::init();
    eLightMaterial plain;
    plain.NameHash = kDefaultLightMaterialHash;
    eLightMaterialEntry skin[1] = {{0xD6D6080Au, &plain}};  // "CARSKIN"
    // The skin group is added to the solids at all levels, so the test does not depend on which
    // one a pass picks.
    for (FakeSolid& s : solids) {
        s.solid.LightMaterialTable = skin;
        s.solid.NumLightMaterials = 1;
    }
    auto* stamped = Rendering::LayerManager::get<Rendering::LayerCarStamping>(Rendering::LAYER_CAR_STAMPING);
    auto* picked = Rendering::LayerManager::get<Rendering::LayerCarPicking>(Rendering::LAYER_CAR_PICKING);
    // The layer is emptied before a pass is run, so the count returned is of that pass alone.
    const auto count = [&](auto* layer, int stamping, int picking) {
        Rendering::LayerManager::purgeAll();
        RenderFrontEndCars(view, 0, stamping, picking);
        return layer->packetCount(0);
    };
    bInLayerCarStamping = true;
    // Of the 0x24 that stamping passes, 0x20 forces level B and the remaining 0x04 asks for the
    // skin groups alone. The plain pass has neither, so this layer gets nothing from it.
    EXPECT_EQ(count(stamped, 1, 0), 1u);
    EXPECT_EQ(count(stamped, 0, 0), 0u) << "a plain pass draws no skin alone";
    bInLayerCarStamping = false;
    TextureInfo paint{};
    TextureInfo* savedPaint = PaintTexture;
    // The picking passes run with a local texture as the global paint texture, so the saved one is
    // restored before that texture goes out of scope.
    PaintTexture = &paint;
    bInLayerCarPicking = true;
    // Picking with stamping makes the flags 0x64. The second call leaves out 0x40 and shows that
    // 0x24 by itself does not reach the picking layer.
    EXPECT_EQ(count(picked, 1, 1), 1u);
    EXPECT_EQ(count(picked, 1, 0), 0u);
    bInLayerCarPicking = false;
    PaintTexture = savedPaint;
    // The material table and its material are locals of this test, while the solids belong to the
    // fixture, so the solids must let go of them here.
    for (FakeSolid& s : solids) {
        s.solid.LightMaterialTable = nullptr;
        s.solid.NumLightMaterials = 0;
    }
    Rendering::LayerManager::purgeAll();
}

TEST_F(FrontEndCarTest, WheelsComeFromTheCarsAttributesRaisedByTheDrop)
{
    // The odd starting values show that the lookup writes the vector itself; w becomes 1, which
    // makes the hub a point that a matrix can move.
    bVector4 hub(9.0f, 9.0f, 9.0f, 9.0f), lowered(0.0f, 0.0f, 0.0f, 0.0f);
    float radius = -1.0f;
    ASSERT_EQ(car->LookupWheelPosition(2, &hub), 1);
    EXPECT_EQ(car->LookupWheelRadius(2, radius), 1);
    EXPECT_EQ(hub.w, 1.0f);
    // The drop is in inches: 10 * 0.0254 is 0.254 m. The wheel rises by that much in the car's own
    // space, which is how the body comes to sit lower over it.
    car->mRideInfo.mRideHeightDrop = 10.0f;
    car->LookupWheelPosition(2, &lowered);
    EXPECT_NEAR(lowered.z - hub.z, 0.254f, 1e-6f);

    // A car without a ride gets no render info, though it still joins the list. The lookups answer
    // 0, and the pass has to step over it and draw the other car.
    FrontEndRenderingCar empty(nullptr, EVIEW_PLAYER1);
    EXPECT_EQ(empty.RenderInfo, nullptr);
    EXPECT_EQ(FrontEndRenderingCarList.GetTail(), &empty) << "listed";
    EXPECT_EQ(empty.LookupWheelPosition(0, &hub), 0);
    EXPECT_EQ(empty.LookupWheelRadius(0, radius), 0);
    EXPECT_EQ(Pass(0, 0), 1) << "only the car with render data";
}

}  // namespace
