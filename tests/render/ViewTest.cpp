// Tests of the views: split-screen modes on the render targets, the derived
// mode, visibility against clipping planes, pixel sizes, screen positions.
#include "render/View.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/Korb.hpp"

#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "database/DALManager.h"
#include "host/sc/SC.h"
#include "render/RenderServices.h"
#include "support/ScopedFEProfiles.h"

namespace {

// The smallest concrete mover. The tests need only its presence: constructing one attaches it to
// the view it names, and destroying it detaches it again.
struct Mover : CameraMover {
    using CameraMover::CameraMover;
    void Update(float) override {}
    void ResetState() override {}
};

struct Rect {
    int x, y, w, h, frameW, frameH;
};

// Returns the values and not the target, so a result taken before a mode change can be compared
// afterwards. Scissor and frame size are read separately because a mode may change one without the
// other.
Rect RectOf(int target)
{
    const eRenderTarget* t = eGetRenderTarget(target);
    return {t->ScissorX, t->ScissorY, t->ScissorW, t->ScissorH, t->FrameWidth, t->FrameHeight};
}

// Compares field by field, so that a failure names the mode, the target and the one value that is
// off.
void ExpectRect(int target, const Rect& want, const char* mode)
{
    const Rect got = RectOf(target);
    EXPECT_EQ(got.x, want.x) << mode << " target " << target;
    EXPECT_EQ(got.y, want.y) << mode << " target " << target;
    EXPECT_EQ(got.w, want.w) << mode << " target " << target;
    EXPECT_EQ(got.h, want.h) << mode << " target " << target;
    EXPECT_EQ(got.frameW, want.frameW) << mode << " target " << target;
    EXPECT_EQ(got.frameH, want.frameH) << mode << " target " << target;
}

// Views, targets, the player's camera and the view mode are globals. SetUp saves what the tests
// overwrite by hand, and TearDown restores it and rebuilds the rest.
class ViewTest : public ::testing::Test {
protected:
    // The options the data interfaces read.
    ScopedFEProfiles mProfiles;
    void SetUp() override
    {
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);  // a 4:3 picture
        // The widescreen answer is remembered, so a change of aspect ratio takes effect only after
        // it is forgotten. The two calls go together throughout these tests.
        eForgetWidescreen();
        SetScreenBuffers();
        mView = View::Get(EVIEW_PLAYER1);
        for (int p = 0; p < 6; ++p) mSavedPlanes[p] = mView->PlatInfo->ClippingPlanes[p];
        mSavedKey = Player1Camera.CurrentKey;
        mSavedH = mView->H;
    }
    void TearDown() override
    {
        for (int p = 0; p < 6; ++p) mView->PlatInfo->ClippingPlanes[p] = mSavedPlanes[p];
        Player1Camera.CurrentKey = mSavedKey;
        mView->H = mSavedH;
        // Both modes are cleared because the tweaker's, when set, wins over the current one.
        // MaybeChangeViewMode then applies the result to the views and targets.
        ViewMode::CurrentViewMode = EVIEWMODE_NONE;
        ViewMode::TweakerViewMode = EVIEWMODE_NONE;
        MaybeChangeViewMode();
        // Needed after the mode change, since the NONE mode leaves the targets of players 3 and 4
        // as the last test set them.
        SetScreenBuffers();
        DALManager::Get().Reset();
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
        eForgetWidescreen();
    }
    // Planes of a box 0 < x < 10, -5 < y < 5, -5 < z < 5.
    void Box()
    {
        // A point is inside a plane when x*a + y*b + z*c + d is positive. The second plane gives
        // 10 - x, which is 1 at x = 9 and -1 at x = 11.
        const bVector4 planes[6] = {{1, 0, 0, 0},  {-1, 0, 0, 10}, {0, 1, 0, 5},
                                    {0, -1, 0, 5}, {0, 0, 1, 5},   {0, 0, -1, 5}};
        for (int p = 0; p < 6; ++p) mView->PlatInfo->ClippingPlanes[p] = planes[p];
    }
    View* mView = nullptr;
    bVector4 mSavedPlanes[6];
    CameraParams mSavedKey;
    float mSavedH = 0.0f;
};

TEST_F(ViewTest, EachModePlacesThePlayerTargetsAndWakesItsViews)
{
    // 640 x 480 before the video output is set up.
    const Rect none = {0, 0, 0, 0, 0, 0};
    const Rect full = {0, 0, 640, 480, 640, 480};
    // Target lists the rectangles of players 1 to 4. NONE and ONE place them alike and differ only
    // in the shadow view of player 1. With three players the first has the whole upper half and
    // the others a quarter each.
    const struct {
        EVIEWMODE mode;
        const char* name;
        Rect target[4];
        bool unchanged[4];  // targets the mode leaves as they were
        int players, shadows;
    } cases[] = {
        {EVIEWMODE_NONE, "NONE", {full, none, {}, {}}, {false, false, true, true}, 1, 0},
        {EVIEWMODE_ONE, "ONE", {full, none, {}, {}}, {false, false, true, true}, 1, 1},
        {EVIEWMODE_TWOH,
         "TWOH",
         {{0, 0, 640, 240, 640, 240}, {0, 240, 640, 240, 640, 240}, {}, {}},
         {false, false, true, true},
         2,
         2},
        {EVIEWMODE_THREEHV,
         "THREEHV",
         {{0, 0, 640, 240, 640, 240}, {0, 240, 320, 240, 320, 240}, {320, 240, 320, 240, 320, 240}, {}},
         {false, false, false, true},
         3,
         3},
        {EVIEWMODE_FOURHV,
         "FOURHV",
         {{0, 0, 320, 240, 320, 240},
          {320, 0, 320, 240, 320, 240},
          {0, 240, 320, 240, 320, 240},
          {320, 240, 320, 240, 320, 240}},
         {false, false, false, false},
         4,
         4},
    };
    for (const auto& c : cases) {
        // Starts each mode from the default targets, so that the rectangles saved as before do not
        // depend on the previous row.
        SetScreenBuffers();
        Rect before[4];
        for (int i = 0; i < 4; ++i) before[i] = RectOf(TARGET_PLAYER1 + i);
        ViewMode::CurrentViewMode = c.mode;
        MaybeChangeViewMode();
        EXPECT_EQ(ViewMode::RenderingViewMode, c.mode);
        for (int i = 0; i < 4; ++i) {
            ExpectRect(TARGET_PLAYER1 + i, c.unchanged[i] ? before[i] : c.target[i], c.name);
            // Views and targets are switched together, and the player count alone decides: under
            // ONE, players 3 and 4 keep a rectangle but are inactive. The lookup relies on the ids
            // of the four players following one another.
            EXPECT_EQ(View::Get(EVIEW_PLAYER1 + i)->Active, i < c.players ? 1 : 0) << c.name << " player " << i;
            EXPECT_EQ(eGetRenderTarget(TARGET_PLAYER1 + i)->Active, i < c.players ? 1 : 0) << c.name;
            EXPECT_EQ(View::Get(EVIEW_CAR_SHADOW_MAP_P1 + i)->Active, i < c.shadows ? 1 : 0) << c.name << " shadow " << i;
            EXPECT_EQ(eGetRenderTarget(TARGET_PLAYER1_CAR_SHADOW_MAP + i)->Active, i < c.shadows ? 1 : 0) << c.name;
        }
        // The stamping map is active in every mode of the table, even NONE, although its target
        // starts inactive.
        EXPECT_EQ(View::Get(EVIEW_CAR_STAMPING_MAP)->Active, 1) << c.name;
        EXPECT_EQ(eGetRenderTarget(TARGET_PLAYER1_CAR_STAMPING_MAP)->Active, 1) << c.name;
    }

    // Side by side only the scissors move: the frames stay as four players left them.
    ViewMode::TweakerViewMode = EVIEWMODE_TWOV;
    // The current mode is still FOURHV from the last row, so this also shows that the tweaker's
    // mode takes precedence. No SetScreenBuffers call comes between, which is why the frames are
    // still 320 x 240.
    MaybeChangeViewMode();
    EXPECT_EQ(ViewMode::RenderingViewMode, EVIEWMODE_TWOV);
    ExpectRect(TARGET_PLAYER1, {0, 0, 320, 480, 320, 240}, "TWOV");
    ExpectRect(TARGET_PLAYER2, {320, 0, 320, 480, 320, 240}, "TWOV");
}

TEST_F(ViewTest, TheScreenBuffersStartAsTheTargetsTableSays)
{
    // Shadow maps keep a border of 4 pixels on each side of their 512: 4 + 504 + 4. Their
    // background and that of the stamping map have alpha 0, whereas the screen targets are opaque.
    const struct {
        int id;
        const char* name;
        int active;
        Rect rect;
        FILTER_ID filter;
        u8 alpha;
    } cases[] = {
        {TARGET_FLAYER, "TARGET_FLAYER", 1, {0, 0, 640, 480, 640, 480}, FILTER_DEFAULT, 255},
        {TARGET_PLAYER1, "TARGET_PLAYER1", 1, {0, 0, 640, 480, 640, 480}, FILTER_DEFAULT, 255},
        {TARGET_PLAYER3, "TARGET_PLAYER3", 0, {0, 240, 640, 240, 640, 240}, FILTER_DEFAULT, 255},
        {TARGET_PLAYER2_CAR_SHADOW_MAP, "TARGET_PLAYER2_CAR_SHADOW_MAP", 0, {4, 4, 504, 504, 512, 512},
         FILTER_SHADOWMAP, 0},
        {TARGET_PLAYER1_CAR_STAMPING_MAP, "TARGET_PLAYER1_CAR_STAMPING_MAP", 0, {0, 0, 512, 512, 512, 512},
         FILTER_OFF, 0},
    };
    for (const auto& c : cases) {
        const eRenderTarget* t = eGetRenderTarget(c.id);
        EXPECT_STREQ(t->Name, c.name);
        EXPECT_EQ(t->Active, c.active) << c.name;
        ExpectRect(c.id, c.rect, c.name);
        EXPECT_EQ(t->CopyFilterID, c.filter) << c.name;
        EXPECT_EQ(t->BackgroundColour.a, c.alpha) << c.name;
        EXPECT_EQ(t->ClearBackground, 1) << c.name;
        // Targets share the identity matrix until a view calculates its own matrices and points
        // its target at them.
        EXPECT_EQ(t->WorldView, &eMathIdentityMatrix) << c.name;
    }
    // The preview shares player 1's target; views name themselves.
    EXPECT_EQ(View::Get(EVIEW_CAR_PREVIEW)->GetRenderTarget(), eGetRenderTarget(TARGET_PLAYER1));
    EXPECT_STREQ(View::Get(EVIEW_CAR_SHADOW_MAP_P3)->Name, "EVIEW_CAR_SHADOW_MAP_P3");
    // Player ids count from zero, so the third player's shadow view has 2.
    EXPECT_EQ(View::Get(EVIEW_CAR_SHADOW_MAP_P3)->PlayerID, 2);
    // A full turn is 65536 units, so 8192 is 45 degrees.
    EXPECT_EQ(View::Get(EVIEW_CAR_PREVIEW)->FovbAngle, 8192);
    EXPECT_EQ(View::Get(EVIEW_FLAILER)->PixelMinSize, 4);
}

TEST_F(ViewTest, TheModeFollowsTheFirstPlayersWithoutAGap)
{
    // The mode is derived from which player views have a mover, and with none it is NONE.
    EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_NONE);
    Mover one(EVIEW_PLAYER1, CM_STILL);
    Mover two(EVIEW_PLAYER2, CM_STILL);
    Mover four(EVIEW_PLAYER4, CM_STILL);
    EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_TWOH);  // player 3 has none
    {
        // Fills the gap, so the count now runs on to player 4. The mover detaches at the end of
        // this block.
        Mover three(EVIEW_PLAYER3, CM_STILL);
        EXPECT_EQ(ViewMode::GetCurrent(), EVIEWMODE_FOURHV);
    }
    // A mover of another view is only reported: both lists stay whole.
    View::Get(EVIEW_PLAYER1)->UnattachGameCameraMover(&two);
    EXPECT_EQ(View::Get(EVIEW_PLAYER1)->GetGameCameraMover(), &one);
    EXPECT_EQ(View::Get(EVIEW_PLAYER2)->GetGameCameraMover(), &two);
}

TEST_F(ViewTest, BoxesAndPointsAgainstTheClippingPlanes)
{
    Box();
    // A box is FULL when no corner lies beyond a plane, NOT when it is wholly beyond at least one,
    // and PARTIAL otherwise. The last row is past three planes at once.
    const struct {
        bVector3 min, max;
        eVisibleState want;
    } boxes[] = {
        {{1, -1, -1}, {9, 1, 1}, EVISIBLESTATE_FULL},
        {{0, -1, -1}, {2, 1, 1}, EVISIBLESTATE_FULL},  // touching x = 0 from inside
        {{-1, -1, -1}, {2, 1, 1}, EVISIBLESTATE_PARTIAL},
        {{-3, -1, -1}, {-1, 1, 1}, EVISIBLESTATE_NOT},
        {{11, 6, 6}, {12, 7, 7}, EVISIBLESTATE_NOT},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(mView->GetVisibleState(&b.min, &b.max, nullptr), b.want) << b.min.x << ".." << b.max.x;
    const bVector3 corner(1, 1, 1);
    // A box with either corner missing counts as not visible and is not read.
    EXPECT_EQ(mView->GetVisibleState(&corner, nullptr, nullptr), EVISIBLESTATE_NOT);
    EXPECT_EQ(mView->GetVisibleState(nullptr, &corner, nullptr), EVISIBLESTATE_NOT);

    // A matrix moves the box first: 20 along x takes it out, -5 half out.
    bMatrix4 m;
    eIdentity(&m);
    const bVector3 lo(1, -1, -1), hi(3, 1, 1);
    // The box spans x 1 to 3. Moved by 20 it spans 21 to 23, past x = 10. Moved by -2 it spans -1
    // to 1 and is cut by x = 0.
    for (const auto& [dx, want] : {std::pair{20.0f, EVISIBLESTATE_NOT}, std::pair{-2.0f, EVISIBLESTATE_PARTIAL},
                                   std::pair{0.0f, EVISIBLESTATE_FULL}}) {
        m.v3.x = dx;
        EXPECT_EQ(mView->GetVisibleStateSB(&lo, &hi, &m), want) << dx;
    }
    // A turned box: a quarter turn about z takes x 1..3 to y 1..3.
    eCreateRotationZ(&m, 16384);
    // The offset goes in after the rotation is built. The turned box has x from -1 to 1, moved to
    // 4 to 6, well between the x planes, so the plane y = 5 alone makes it partial.
    m.v3 = bVector4(5, 0, 0, 1);
    const bVector3 wide(1, -1, -1), far(8, 1, 1);  // y 1..8 after turning: partly beyond y = 5
    EXPECT_EQ(mView->GetVisibleStateSB(&wide, &far, &m), EVISIBLESTATE_PARTIAL);

    // Points are judged more strictly than boxes: one exactly on a plane, such as x = 0 or x = 10,
    // is out, while a box touching x = 0 from inside is still FULL. The null passed below is the
    // matrix, not a second corner.
    const struct {
        bVector3 p;
        eVisibleState want;
    } points[] = {{{5, 0, 0}, EVISIBLESTATE_FULL}, {{0, 0, 0}, EVISIBLESTATE_NOT}, {{10, 0, 0}, EVISIBLESTATE_NOT},
                  {{5, 6, 0}, EVISIBLESTATE_NOT}};
    for (const auto& c : points) EXPECT_EQ(mView->GetVisibleStateSB(&c.p, nullptr), c.want) << c.p.x << "," << c.p.y;
}

TEST_F(ViewTest, PixelScaleAndSizes)
{
    eViewPlatInfo* info = mView->GetPlatInfo();
    // Must come first: it computes H from the field of view and the target's width, and points the
    // target at this view's matrix.
    info->CalculateViewMatricies(mView, 0, 0, 0);
    EXPECT_NEAR(mView->H, 554.26f, 0.05f);  // 320 / tan(30 degrees)
    EXPECT_EQ(mView->GetRenderTarget()->WorldView, &info->WorldViewMatrix);
    EXPECT_EQ(mView->GetPixelWidth(), 640);

    // The size is radius x H / distance, cut to a whole number: 554.26 / 10 gives 55.
    EXPECT_EQ(mView->GetPixelSize(1.0f, 10.0f), 55);
    EXPECT_EQ(mView->GetPixelSize(1.0f, 0.4f), 1108);  // nearer than half the radius: twice H

    Player1Camera.CurrentKey.Position = bVector3(0, 0, 0);
    Player1Camera.CurrentKey.Direction = bVector3(1, 0, 0);
    // Set after the matrices were calculated, which would have replaced it. A round H makes the
    // expected sizes easy to work out.
    mView->H = 100.0f;
    // The distance runs to the near side of the sphere, centre distance minus radius. It is
    // measured in a straight line and not along the view direction: the last sphere has no depth
    // at all, yet gives 6 - 2 = 4. The direction serves only to reject spheres wholly behind the
    // camera.
    const struct {
        bVector3 centre;
        float r;
        int want;
    } spheres[] = {
        {{-3, 0, 0}, 2.0f, 0},     // wholly behind
        {{-1, 0, 0}, 2.0f, 200},   // straddling the camera plane, nearer than r/2: twice H
        {{10, 0, 0}, 2.0f, 25},    // 2 x 100 / 8
        {{0, 0, 6}, 2.0f, 50},     // beside the camera: 2 x 100 / 4
    };
    for (const auto& s : spheres) EXPECT_EQ(mView->GetPixelSize(&s.centre, s.r), s.want) << s.centre.x;

    // A box's size is that of its bounding sphere, H once nearer than its radius.
    const bVector3 lo(9, -1, -1), hi(11, 1, 1);        // r = sqrt(3), d = 10 - sqrt(3)
    // The centre is (10, 0, 0) and half the diagonal is 1.732, so the size is 173.2 / 8.268, or 20
    // after truncation.
    EXPECT_EQ(mView->GetPixelSize(&lo, &hi), static_cast<int>(1.7320508f * 100.0f / (10.0f - 1.7320508f)));
    const bVector3 nearLo(1, -1, -1), nearHi(3, 1, 1);  // d = 2 - sqrt(3) < r
    EXPECT_EQ(mView->GetPixelSize(&nearLo, &nearHi), 100);
    // Separates the two limits. Here d is 1.268, where the sphere formula would give 136, but a
    // box is already held at H.
    const bVector3 closeLo(2, -1, -1), closeHi(4, 1, 1);  // r / 2 < d = 3 - sqrt(3) < r: still H for a box
    EXPECT_EQ(mView->GetPixelSize(&closeLo, &closeHi), 100);
    const bVector3 backLo(-9, -1, -1), backHi(-7, 1, 1);
    EXPECT_EQ(mView->GetPixelSize(&backLo, &backHi), 0);
}

TEST_F(ViewTest, ScreenPositionsStretchInWidescreen)
{
    // Identity matrices take the camera out of the result, leaving only the division by depth and
    // the mapping to the screen.
    eViewPlatInfo* info = mView->GetPlatInfo();
    eIdentity(&info->WorldViewMatrix);
    eIdentity(&info->ViewScreenMatrix);  // x and y kept, scaled by 1 / -z
    const bVector3 p(-1, 0, -2);
    bVector3 narrow, wide;
    mView->GetScreenPosition(&narrow, &p, nullptr);
    // x / -z is -1 / 2, and half the width times that is -160, measured from the centre at 320.
    EXPECT_FLOAT_EQ(narrow.x, 320.0f - 160.0f);
    SCHostSetAspectRatio(SC_ASPECT_RATIO_16x9);
    eForgetWidescreen();
    mView->GetScreenPosition(&wide, &p, nullptr);
    // Only the offset from the centre is stretched by 4/3: -160 becomes -213.3, so x moves from
    // 160 to 106.7. The height is unchanged.
    EXPECT_FLOAT_EQ(wide.x - 320.0f, (narrow.x - 320.0f) * 1.33333337f);
    EXPECT_FLOAT_EQ(wide.y, narrow.y);

    // The widescreen stretch about w/2 takes the centre nowhere and x = 0 to -w/6.
    bVector3 out;
    const bVector3 left(-1, 0, -1), centre(0, 0, -1);
    mView->GetScreenPosition(&out, &left, nullptr);
    EXPECT_NEAR(out.x, -640.0f / 6.0f, 1e-3f);
    mView->GetScreenPosition(&out, &centre, nullptr);
    EXPECT_FLOAT_EQ(out.x, 320.0f);

    // Starts at (10, 20) with size 100 x 50. All edges belong to the inside, so the far corner
    // (110, 70) still counts and half a unit beyond does not.
    const Rendering::Viewport vp = {10, 20, 100, 50, 0, 0, 0, 0};
    EXPECT_TRUE(vp.isPointInside(10, 20));
    EXPECT_TRUE(vp.isPointInside(110, 70));
    EXPECT_FALSE(vp.isPointInside(110.5f, 70));
    EXPECT_FALSE(vp.isPointInside(10, 19.5f));
}

TEST_F(ViewTest, ZBiasKeepsTheScreenSizeAtAScaledDepth)
{
    // The object is 4 away along x. A factor of 0.5 moves it to 1 + 4 x 0.5 = 3 and halves its
    // axes, so half the size at half the distance covers the same part of the screen. y does not
    // move because it equals the camera's.
    Player1Camera.CurrentKey.Position = bVector3(1, 1, 1);
    bMatrix4 m;
    eIdentity(&m);
    m.v3 = bVector4(5, 1, 1, 1);
    mView->BiasMatrixForZSorting(&m, 0.5f);
    EXPECT_FLOAT_EQ(m.v3.x, 3.0f);
    EXPECT_FLOAT_EQ(m.v3.y, 1.0f);
    EXPECT_FLOAT_EQ(m.v0.x, 0.5f);
    EXPECT_FLOAT_EQ(m.v2.z, 0.5f);
}

using ViewDeathTest = ViewTest;

// Death tests see the failure text on stderr.
void PrintViewFailure(const char* text) { std::fputs(text, stderr); }

TEST_F(ViewDeathTest, IndicesPastTheTablesAndUnknownModesAreFatal)
{
    const bAssertFailFunctionType saved = bAssertFailFunction;
    // Installed before the first death test, so that the child processes inherit it.
    bAssertFailFunction = PrintViewFailure;
    EXPECT_DEATH(View::Get(11), "id <= EVIEW_CAR_PREVIEW");
    EXPECT_DEATH(eGetRenderTarget(10), "TOTAL_RENDER_TARGETS");
    ViewMode::TweakerViewMode = EVIEWMODE_ONE_RVM;
    // The pattern is a regular expression, so the brackets are escaped to match a literal [0] in
    // the failure text.
    EXPECT_DEATH(MaybeChangeViewMode(), "\\[0\\]");
    // Only the child process died, so the unsupported mode is still set in this one and has to be
    // cleared.
    ViewMode::TweakerViewMode = EVIEWMODE_NONE;
    bAssertFailFunction = saved;
}

}  // namespace
