// The off-screen police arrow's placement: the whole matrix the arrow model
// is drawn with is in render axes, its rows forward (at the cop), side, up
// and the place on the ellipsoid round the pursued car.
#include "CopManagerTestSupport.h"

#include <optional>
#include <vector>

#include "camera/CameraMover.h"
#include "core/math/bCoordSys.h"
#include "gameplay/GRaceStatus.h"
#include "render/DisplayFrame.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"

namespace {

using namespace CopTest;

// A pursued car with a body the arrow can be placed round (the stub body's
// frame: forward +z, right +x, a 1 m box).
struct PursuedCar : PursuitTest::Perp {
    using Perp::Perp;
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
};

std::vector<bMatrix4> gDrawn;
struct Colour {
    int r, g, b, a;
};
std::vector<Colour> gColours;

class CopArrowTest : public CopTest::Fixture {
protected:
    void SetUp() override
    {
        CopTest::Fixture::SetUp();
        mRace.reset();
        GRaceStatus::Init();
        mLayers.emplace();
        Rendering::LayerManager::init();
        mSavedSolid = mManager->mCopArrow->Solid;
        mManager->mCopArrow->Solid = &mArrow.solid;
        // No cop is in sight (every cop stands more than 3 m from the origin
        // on some axis) while the arrows round the car are.
        const bVector4 box[6] = {{1, 0, 0, 3}, {-1, 0, 0, 3}, {0, 1, 0, 3}, {0, -1, 0, 3}, {0, 0, 1, 3}, {0, 0, -1, 3}};
        for (int id = 0; id < NUM_EVIEWS; ++id) {
            mSavedWorldView[id] = View::Get(id)->PlatInfo->WorldViewMatrix;
            eIdentity(&View::Get(id)->PlatInfo->WorldViewMatrix);
            for (int p = 0; p < 6; ++p) {
                mSavedPlanes[id][p] = View::Get(id)->PlatInfo->ClippingPlanes[p];
                View::Get(id)->PlatInfo->ClippingPlanes[p] = box[p];
            }
        }
    }
    // Draws the arrows as the frame does; the matrices and colours the
    // indicator layer was given, in drawing order.
    void RenderArrows(eView* view)
    {
        Rendering::LayerManager::purgeAll();
        bInStuffIndicator = true;
        mManager->RenderCopIcons(view);
        bInStuffIndicator = false;
        gDrawn.clear();
        gColours.clear();
        auto* layer = Rendering::LayerManager::get<Rendering::LayerIndicator>(Rendering::LAYER_INDICATOR);
        for (unsigned int i = 0; i < layer->packetCount(0); ++i) {
            const Rendering::PacketIndicator& p = *layer->packet(0, i);
            bMatrix4 m;
            bVector4* rows[4] = {&m.v0, &m.v1, &m.v2, &m.v3};
            for (int r = 0; r < 4; ++r)
                *rows[r] = bVector4(p.modelViewMtx[0][r], p.modelViewMtx[1][r], p.modelViewMtx[2][r], r == 3 ? 1.0f : 0.0f);
            gDrawn.push_back(m);
            gColours.push_back({p.color.r, p.color.g, p.color.b, p.color.a});
        }
    }
    void TearDown() override
    {
        for (int id = 0; id < NUM_EVIEWS; ++id) {
            View::Get(id)->PlatInfo->WorldViewMatrix = mSavedWorldView[id];
            for (int p = 0; p < 6; ++p) View::Get(id)->PlatInfo->ClippingPlanes[p] = mSavedPlanes[id][p];
        }
        mManager->mCopArrow->Solid = mSavedSolid;
        Rendering::LayerManager::purgeAll();
        mLayers.reset();
        mManager->ResetCopsForRestart(false);
        Collect();
        mPool.clear();
        GRaceStatus::Shutdown();
        CopTest::Fixture::TearDown();
    }
    bVector4 mSavedPlanes[NUM_EVIEWS][6];
    bMatrix4 mSavedWorldView[NUM_EVIEWS];
    FakeSolid mArrow;
    eSolid* mSavedSolid = nullptr;
    std::optional<LayerScope> mLayers;
};

void ExpectRow(const bVector4& row, float x, float y, float z, float w, const char* what)
{
    EXPECT_NEAR(row.x, x, 1e-4f) << what;
    EXPECT_NEAR(row.y, y, 1e-4f) << what;
    EXPECT_NEAR(row.z, z, 1e-4f) << what;
    EXPECT_NEAR(row.w, w, 1e-4f) << what;
}

TEST_F(CopArrowTest, TheArrowIsDrawnInRenderAxesPointingAtTheCop)
{
    PursuedCar car({0.0f, 0.0f, 0.0f}, Level("level"));
    car.mHeat = 0.5f;
    ASSERT_NE(GRaceStatus::Get().AddSimablePlayer(&car), nullptr);
    // Simulation (x, y, z) is render (z, -x, y). The car is 1.5 m wide for
    // the arrows (0.5 m added across) and 1 m long and high; the arrow
    // stands 1.2 times that far out towards the cop.
    struct Case {
        V3 cop;
        V3 forward, side, place;  // render axes
    };
    const Case cases[] = {
        {{10.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.8f, 0.0f}},
        {{0.0f, 0.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.2f, 0.0f, 0.0f}},
        {{-6.0f, 0.0f, 8.0f}, {0.8f, 0.6f, 0.0f}, {-0.6f, 0.8f, 0.0f}, {1.0733126f, 0.8049845f, 0.0f}},
    };
    for (const Case& c : cases) mManager->GetPursuitActivity(&car)->AddVehicle(&Pool(c.cop, true));
    eView view;
    view.SetID(EVIEW_PLAYER1, "EVIEW_PLAYER1");
    RenderArrows(&view);
    // The cops are drawn from the last to join to the first.
    ASSERT_EQ(gDrawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[2 - i];
        const bMatrix4& m = gDrawn[static_cast<size_t>(i)];
        ExpectRow(m.v0, c.forward.x, c.forward.y, c.forward.z, 0.0f, "forward");
        ExpectRow(m.v1, c.side.x, c.side.y, c.side.z, 0.0f, "side");
        ExpectRow(m.v2, 0.0f, 0.0f, 1.0f, 0.0f, "up");
        ExpectRow(m.v3, c.place.x, c.place.y, c.place.z, 1.0f, "place");
    }
}

// Below heat 0.8 an arrow is white, opaque up to 7 m from the car and fading
// to 60 at 25 m; a cop farther than 25 m gets none.
TEST_F(CopArrowTest, ArrowsFadeWithTheCopsDistanceUpTo25Metres)
{
    PursuedCar car({0.0f, 0.0f, 0.0f}, Level("level"));
    car.mHeat = 0.79f;
    ASSERT_NE(GRaceStatus::Get().AddSimablePlayer(&car), nullptr);
    struct Case {
        float distance;
        int alpha;
    };
    const Case cases[] = {{5.0f, 255}, {7.0f, 255}, {16.0f, 157}, {25.0f, 60}};
    mManager->GetPursuitActivity(&car)->AddVehicle(&Pool({0.0f, 0.0f, 26.0f}, true));
    for (const Case& c : cases) mManager->GetPursuitActivity(&car)->AddVehicle(&Pool({0.0f, 0.0f, c.distance}, true));
    eView view;
    view.SetID(EVIEW_PLAYER1, "EVIEW_PLAYER1");
    RenderArrows(&view);
    ASSERT_EQ(gColours.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[3 - i];
        const Colour& got = gColours[static_cast<size_t>(i)];
        EXPECT_EQ(got.r + got.g + got.b, 3 * 255) << c.distance << " m";
        EXPECT_EQ(got.a, c.alpha) << c.distance << " m";
    }
}

// From heat 0.8 the arrow flashes red with the icon cycler in green and
// blue: shown while the flash timer is past 0.1 s, and the timer starts
// again once past 0.2 s.
TEST_F(CopArrowTest, AtHighHeatTheArrowFlashesWithTheFlashTimer)
{
    PursuedCar car({0.0f, 0.0f, 0.0f}, Level("level"));
    car.mHeat = 0.8f;
    ASSERT_NE(GRaceStatus::Get().AddSimablePlayer(&car), nullptr);
    mManager->GetPursuitActivity(&car)->AddVehicle(&Pool({0.0f, 0.0f, 20.0f}, true));
    CopIconCycler = 77;
    struct Case {
        float timer;
        int alpha;
        float timerAfter;
    };
    const Case cases[] = {{0.05f, 0, 0.05f}, {0.15f, 255, 0.15f}, {0.25f, 255, 0.0f}};
    eView view;
    view.SetID(EVIEW_PLAYER1, "EVIEW_PLAYER1");
    for (const Case& c : cases) {
        gColours.clear();
        mManager->mCopFlashTimer = c.timer;
        RenderArrows(&view);
        ASSERT_EQ(gColours.size(), 1u);
        EXPECT_EQ(gColours[0].r, 255) << c.timer;
        EXPECT_EQ(gColours[0].g, 77) << c.timer;
        EXPECT_EQ(gColours[0].b, 77) << c.timer;
        EXPECT_EQ(gColours[0].a, c.alpha) << c.timer;
        EXPECT_FLOAT_EQ(mManager->mCopFlashTimer, c.timerAfter) << c.timer;
    }
    CopIconCycler = 0;
}

}  // namespace
