// The rendering engine's render textures, viewports and projections, and
// CPU reads of copied textures.
#include "render/RenderEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "camera/Camera.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "host/sc/SC.h"
#include "main/GameFlowManager.h"
#include "render/PaintTextures.h"
#include "render/TextureInfo.h"
#include "support/FrameSyncScope.h"
#include "tests/render/EfbPattern.h"

namespace {

using namespace Rendering;

// Gives each test a freshly started engine inside its own FrameSyncScope and puts the global
// settings back afterwards. A test may call Start again halfway through to get the other screen
// shape.
class RenderEngineTest : public ::testing::Test {
protected:
    void SetUp() override { Start(false); }
    void TearDown() override
    {
        // The engine is shut down before mScope is reset because it was started inside that scope.
        // The aspect ratio and the game flow state are globals, so later tests would inherit them
        // if they were not put back here.
        GXHostSetBackEnd(nullptr);
        Engine::shutdown();
        mScope.reset();
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
    }
    void Start(bool widescreen)
    {
        // Shutting down first lets Start run both on a fresh fixture and over an engine that is
        // already up. The aspect ratio is set before Engine::init and updateViewports, so both run
        // under the chosen screen shape.
        Engine::shutdown();
        mScope.reset();
        SCHostSetAspectRatio(widescreen ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        GXHostReset();
        mScope.emplace();
        SetScreenBuffers();
        Engine::init();
        Engine::updateViewports(true);
    }
    template <typename F>
    static void FillEfb(F colour)
    {
        FillEfbWith(colour);
    }
    // Each value wraps to eight bits, so the pattern repeats every 256 pixels either way, but
    // direct neighbours always differ. Pixel (37, 22) gives red 111, green 110 and blue 37 ^ 22 =
    // 51.
    static GXColor Pattern(u32 x, u32 y) { return GXColor{u8(x * 3), u8(y * 5), u8(x ^ y), 255}; }
    // Alpha goes in the top byte, the layout PeekARGB is compared with: the colour 111, 110, 51,
    // 255 packs to 0xFF6F6E33.
    static u32 Argb(GXColor c) { return u32(c.a) << 24 | u32(c.r) << 16 | u32(c.g) << 8 | c.b; }

    std::optional<FrameSyncScope> mScope;
    // Read when the fixture is constructed, which is before SetUp and so before a test can change
    // the state.
    GameFlowState mSavedState = TheGameFlowManager.CurrentGameFlowState;
};

TEST_F(RenderEngineTest, RenderTexturesHaveTheirFormatsSizes)
{
    Engine* engine = Engine::get();
    engine->initFrontEndRenderTextures();
    // The byte count is width times height times the texel size: 320 x 240 at one byte is 76800,
    // 96 x 96 at two bytes is 18432 and 128 x 128 at four bytes is 65536.
    const struct {
        eRT rt;
        u16 w, h;
        u32 format, bytes;
    } rows[] = {
        {eRT_ScreenI8, 320, 240, GX_TF_I8, 76800},
        {eRT_CarPicking, 640, 480, GX_CTF_R8, 307200},
        {eRT_SunVisibilityP1, 16, 16, GX_TF_Z24X8, 1024},
        {eRT_CarReflectionP1, 96, 96, GX_TF_RGB565, 18432},
        {eRT_CarPreview, 128, 128, GX_TF_RGBA8, 65536},
    };
    for (const auto& r : rows) {
        const RenderTexture& t = Engine::renderTexture(r.rt);
        EXPECT_EQ(t.mSize, r.bytes) << r.rt;
        EXPECT_EQ(t.mTextureW, r.w) << r.rt;
        EXPECT_EQ(t.mTextureH, r.h) << r.rt;
        EXPECT_EQ(t.mFormat, r.format) << r.rt;
        ASSERT_NE(t.mTexture, nullptr) << r.rt;
        // The texture samples straight from the copy's buffer, so whatever copyEFB writes is what
        // gets drawn, with no second transfer.
        EXPECT_EQ(t.mTexture->ImageData, t.mBuffer) << r.rt;
    }
    // The car preview halves a 256 x 256 source; the picking copy samples as I8.
    EXPECT_EQ(Engine::renderTexture(eRT_CarPreview).mSrcW, 256);
    EXPECT_EQ(Engine::renderTexture(eRT_CarPreview).mBoxFilter, 1);
    EXPECT_EQ(Engine::renderTexture(eRT_CarPicking).mTexture->PlatInfo->Format, u32(GX_TF_I8));
    EXPECT_STREQ(Engine::renderTexture(eRT_Bloom).mTexture->DebugName, "RT_TEXTURE_3");
    ASSERT_NE(CarPaintBG, nullptr);
    EXPECT_EQ(CarPaintBG->Width, 512);
    EXPECT_EQ(LogoPaintMemcard->Height, 256);

    // Leaving the front end frees its seven textures and the paint textures.
    engine->deinitFrontEndRenderTextures();
    for (eRT rt : {eRT_CarPicking, eRT_CarStamping, eRT_LogoStamping, eRT_CarBlur, eRT_CarPreview, eRT_FEAA1, eRT_FEAA2})
        EXPECT_EQ(Engine::renderTexture(rt).mBuffer, nullptr) << rt;
    // The screen blur texture is not one of the front end's, so it has to survive.
    EXPECT_NE(Engine::renderTexture(eRT_ScreenBlur).mBuffer, nullptr);
    // The paint globals must go back to null, or code that tests them would follow pointers to
    // freed textures.
    EXPECT_EQ(PaintGradientMap, nullptr);
    EXPECT_EQ(CarPaintBG, nullptr);
    EXPECT_EQ(LogoPaintBG, nullptr);
    EXPECT_EQ(LogoPaintMemcard, nullptr);
}

TEST_F(RenderEngineTest, TheLastTwoFrontEndAntiAliasingTexturesAreNeverMade)
{
    Engine::get()->initFrontEndRenderTextures();
    EXPECT_EQ(Engine::renderTexture(eRT_FEAA3).mBuffer, nullptr);
    // The death checks run in a child process, so this one carries on to the clean-up below. A
    // copy into a texture with no buffer must stop on its assertion.
    EXPECT_DEATH(Engine::renderTexture(eRT_FEAA4).copyEFB(), "mBuffer!=NULL");
    // eRT_Count is one past the last valid index.
    EXPECT_DEATH(Engine::renderTexture(eRT_Count), "rt > eRT_Invalid && rt < eRT_Count");
    Engine::get()->deinitFrontEndRenderTextures();
}

TEST_F(RenderEngineTest, PeekReadsCopiedTexelsAndStaysInside)
{
    Engine::get()->initFrontEndRenderTextures();
    FillEfb(Pattern);
    const RenderTexture& rgba = Engine::renderTexture(eRT_CarStamping);  // 512 x 512 RGBA8
    const RenderTexture& r8 = Engine::renderTexture(eRT_CarPicking);     // 640 x 480 R8
    // Both copies clear the frame buffer after them.
    rgba.copyEFB();
    // Waits for the copy to finish. Refilling the frame buffer or reading the texels before that
    // could mix the two fills.
    GXDrawDone();
    FillEfb(Pattern);
    r8.copyEFB();
    GXDrawDone();

    const struct {
        u16 x, y;
    } texels[] = {{0, 0}, {1, 0}, {3, 3}, {4, 1}, {37, 22}, {511, 511}, {300, 5}};
    for (const auto& t : texels) {
        EXPECT_EQ(rgba.PeekARGB(t.x, t.y), Argb(Pattern(t.x, t.y))) << t.x << "," << t.y;
        // Coordinates round up: the texel before (x, y) is at x/w, y/h minus a little.
        if (t.x == 0 || t.y == 0) continue;
        // Half a texel before the target must round up to it: for x = 37, u * 512 is 36.5, which
        // becomes 37, where truncation would read 36. Coordinates of zero are skipped above
        // because they would turn negative and fall outside.
        const float u = (float(t.x) - 0.5f) / 512.0f, v = (float(t.y) - 0.5f) / 512.0f;
        EXPECT_EQ(rgba.PeekARGB(u, v), Argb(Pattern(t.x, t.y))) << t.x << "," << t.y;
        const u32 red = Pattern(t.x, t.y).r;
        // The picking texture has only 480 rows, which leaves out the texel at (511, 511).
        if (t.y < 480) {
            // A one-channel texel comes back repeated in all four bytes. Red 111 is 0x6F and reads
            // as 0x6F6F6F6F.
            EXPECT_EQ(r8.PeekARGB((float(t.x) - 0.5f) / 640.0f, (float(t.y) - 0.5f) / 480.0f), red * 0x01010101u)
                << t.x << "," << t.y;
        }
    }
    // Outside the texture: nothing, and no read past the buffer.
    const struct {
        float u, v;
    } outside[] = {{1.0f, 0.5f}, {0.5f, 1.0f}, {-0.01f, 0.5f}, {0.5f, -0.25f}, {NAN, 0.5f}};
    for (const auto& o : outside) {
        EXPECT_EQ(rgba.PeekARGB(o.u, o.v), 0u) << o.u << "," << o.v;
        EXPECT_EQ(r8.PeekARGB(o.u, o.v), 0u) << o.u << "," << o.v;
    }
    EXPECT_EQ(rgba.PeekARGB(u16(512), u16(3)), 0u);
    EXPECT_EQ(rgba.PeekARGB(u16(3), u16(512)), 0u);
    // The whole-number form gives 0 for the R8 texture even inside it, although the pattern's red
    // at (3, 3) is 9. Only the fractional form reads that format.
    EXPECT_EQ(r8.PeekARGB(u16(3), u16(3)), 0u);
    // Just below 1 rounds up past the last texel and reads the last one.
    EXPECT_EQ(rgba.PeekARGB(0.9999f, 0.9999f), Argb(Pattern(511, 511)));
    const u32 lastRed = Pattern(639, 479).r;
    EXPECT_EQ(r8.PeekARGB(0.99999f, 0.99999f), lastRed * 0x01010101u);
    Engine::get()->deinitFrontEndRenderTextures();
}

TEST_F(RenderEngineTest, ASunVisibilityCopyOfAClearedFrameReadsAllOnes)
{
    FillEfb([](u32, u32) { return GXColor{0, 0, 0, 0}; });
    RenderTexture& sun = Engine::renderTexture(eRT_SunVisibilityP2);
    sun.setSrc(100, 100, 16, 16);
    // Fills the buffer with another value first, so the 0xFF bytes can only have come from the
    // copy. The loop below covers all four bytes of each texel, including the one beside the
    // 24-bit depth.
    std::memset(sun.mBuffer, 0x5A, sun.mSize);
    sun.copyEFB();
    GXDrawDone();
    const u8* bytes = static_cast<const u8*>(sun.mBuffer);
    for (u32 i = 0; i < sun.mSize; ++i) ASSERT_EQ(bytes[i], 0xFF) << i;
}

TEST_F(RenderEngineTest, CameraFieldOfViewIsClampedAndPlayerAspectFollowsTheScreen)
{
    Camera* cam = View::Get(EVIEW_PLAYER1)->GetCamera();
    const struct {
        u16 fov;
        float degrees;
    } fovs[] = {{0, 1.0f}, {100, 1.0f}, {0x4000, 90.0f}, {0x8000, 179.0f}, {0xFFFF, 179.0f}};
    for (const auto& f : fovs) {
        cam->CurrentKey.FieldOfView = f.fov;
        Engine::updateProjections(true, 0, 0, 0, 0);
        EXPECT_FLOAT_EQ(View::Get(EVIEW_PLAYER1)->FovDegrees, f.degrees) << f.fov;
    }
    cam->CurrentKey.FieldOfView = 0x3000;
    const auto aspect = [](const bMatrix4& m) { return m.v1.y / m.v0.x; };
    for (const bool wide : {false, true}) {
        Start(wide);
        // Set after Start, because Start recomputes the viewports and would overwrite it.
        Engine::viewport(eViewport_Player1) = Viewport{0, 0, 320, 480, 0, 0, 320, 480};
        Engine::updateProjections(true, 0, 0, 0, 0);
        const Mtx44& p = Engine::projection(eProjection_Player1).matrix;
        const float widen = wide ? 4.0f / 3.0f : 1.0f;
        // In a perspective matrix the y scale over the x scale is the picture's width over its
        // height. The half-width player rectangle gives 320 / 480 = 0.667, and a wide screen
        // stretches that by 4/3 to 0.889.
        EXPECT_NEAR(p[1][1] / p[0][0], 320.0f / 480.0f * widen, 1e-4f) << wide;
        EXPECT_EQ(Engine::projection(eProjection_Player1).type, GX_PERSPECTIVE);
        // These two views follow the shape of the whole screen and not the player's narrowed
        // rectangle.
        for (int id : {int(EVIEW_FLAILER), int(EVIEW_CAR_STAMPING_MAP)})
            EXPECT_NEAR(aspect(View::Get(id)->GetPlatInfo()->ViewScreenMatrix), wide ? 16.0f / 9.0f : 4.0f / 3.0f, 1e-4f)
                << wide << " view " << id;
    }
}

TEST_F(RenderEngineTest, APlayerViewSeesWhatIsInFrontOfItsCameraWithinItsRange)
{
    View* view = View::Get(EVIEW_PLAYER1);
    CameraParams& key = view->GetCamera()->CurrentKey;
    // An identity matrix puts the camera at the origin, so the points below can be read directly
    // as camera coordinates.
    key.Matrix.v0 = bVector4(1, 0, 0, 0);
    key.Matrix.v1 = bVector4(0, 1, 0, 0);
    key.Matrix.v2 = bVector4(0, 0, 1, 0);
    key.Matrix.v3 = bVector4(0, 0, 0, 1);
    key.FieldOfView = 0x2000;  // 45 degrees
    key.NearZ = 1.0f;
    key.FarZ = 1000.0f;
    Engine::updateProjections(true, 0, 0, 0, 0);
    // The camera looks along its z; y is down on screen.
    const struct {
        bVector3 point;
        bool visible;
    } points[] = {
        {bVector3(0, 0, 10), true},     {bVector3(3, -3, 10), true},  {bVector3(0, 0, -10), false},
        {bVector3(0, 0, 0.5f), false},  {bVector3(0, 0, 1500), false}, {bVector3(20, 0, 10), false},
        {bVector3(-20, 0, 10), false},  {bVector3(0, 20, 10), false},  {bVector3(0, -20, 10), false},
    };
    for (const auto& p : points)
        EXPECT_EQ(view->GetVisibleStateSB(&p.point, nullptr) == EVISIBLESTATE_FULL, p.visible)
            << p.point.x << "," << p.point.y << "," << p.point.z;
    const bVector4& near = view->GetPlatInfo()->ClippingPlanes[4];
    // With a normal of length 1 the plane equation gives a true distance, which can be compared
    // with a radius.
    EXPECT_NEAR(near.x * near.x + near.y * near.y + near.z * near.z, 1.0f, 1e-5f);
}

TEST_F(RenderEngineTest, UpdatingWithoutViewsLeavesTheViewProjectionsAlone)
{
    // Plants a value that no real projection would hold, so any write to these entries shows up.
    // The full-screen entry gets the same value and is expected to lose it.
    for (int p = eProjection_Player1Ortho; p < eProjection_Count; ++p) {
        Engine::projection(p).matrix[0][0] = 1234.0f;
        Engine::projection(p).type = GX_PERSPECTIVE;
    }
    Engine::projection(eProjection_FullScreen).matrix[0][0] = 1234.0f;
    Engine::updateProjections(false, 0, 0, 0, 0);
    EXPECT_NE(Engine::projection(eProjection_FullScreen).matrix[0][0], 1234.0f);
    for (int p = eProjection_Player1Ortho; p < eProjection_Count; ++p) {
        EXPECT_EQ(Engine::projection(p).matrix[0][0], 1234.0f) << p;
        EXPECT_EQ(Engine::projection(p).type, GX_PERSPECTIVE) << p;
    }
}

TEST_F(RenderEngineTest, FullScreenTilesSplitTheRows)
{
    // Clip-space y of a frame-buffer row under the full-screen projection.
    const auto clipY = [](float row) {
        const Mtx44& m = Engine::projection(eProjection_FullScreen).matrix;
        return (m[1][1] * row + m[1][3]) / (m[3][1] * row + m[3][3]);
    };
    // With one column and two rows, tile 0 stretches rows 0 to 240 over the full clip range and
    // tile 1 does the same for rows 240 to 480.
    const struct {
        int tile;
        float top, bottom;
    } tiles[] = {{0, 0, 240}, {1, 240, 480}};
    for (const auto& t : tiles) {
        Engine::updateProjections(true, 1, 2, 0, t.tile);
        EXPECT_NEAR(clipY(t.top), 1.0f, 1e-5f) << t.tile;
        EXPECT_NEAR(clipY(t.bottom), -1.0f, 1e-5f) << t.tile;
    }
    // A player's tiles stay inside the player's own rectangle.
    Engine::viewport(eViewport_Player1) = Viewport{320, 240, 320, 240, 320, 240, 320, 240};
    Engine::updateProjections(true, 2, 2, 1, 1);
    const Mtx44& m = Engine::projection(eProjection_Player1Ortho).matrix;
    EXPECT_NEAR(m[0][0] * 480.0f + m[0][3], -1.0f, 1e-5f);
    EXPECT_NEAR(m[0][0] * 640.0f + m[0][3], 1.0f, 1e-5f);
    EXPECT_NEAR(m[1][1] * 360.0f + m[1][3], 1.0f, 1e-5f);
    // Restored afterwards: the whole screen again.
    Engine::updateProjections(true, 0, 0, 0, 0);
    EXPECT_NEAR(clipY(0), 1.0f, 1e-5f);
    EXPECT_NEAR(clipY(480), -1.0f, 1e-5f);
}

TEST_F(RenderEngineTest, FrontEndViewIsCentredOnAWideScreenAndRacingSkipsRepeatedViewports)
{
    Start(true);
    GXHostClearLog();
    Engine::setViewForFE();
    const int load = GXHostFind("GXLoadPosMtxImm");
    ASSERT_GE(load, 0);
    // This refers into the call log itself, so it must be read before the log is cleared again
    // below.
    const std::vector<double>& m = GXHostCalls()[size_t(load)].args;
    // The 640 units of front end width are scaled by 0.75 and shifted by 80, running from 80 to
    // 560 with equal margins. Height keeps its scale of 1.
    EXPECT_NEAR(m[0] * 0 + m[3], 80.0, 1e-3);
    EXPECT_NEAR(m[0] * 640 + m[3], 560.0, 1e-3);
    EXPECT_NEAR(m[5], 1.0, 1e-6);

    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    GXHostClearLog();
    Engine::setViewport(eViewport_CarPreview);
    Engine::setViewport(eViewport_CarPreview);
    Engine::setViewport(eViewport_FullScreen);
    // While racing, the second identical request is dropped, so three calls send two viewports.
    EXPECT_EQ(GXHostCount("GXSetViewport"), 2u);
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    GXHostClearLog();
    Engine::setViewport(eViewport_CarPreview);
    Engine::setViewport(eViewport_CarPreview);
    // In the front end a repeat is sent again, and the remembered viewport stays invalid.
    EXPECT_EQ(GXHostCount("GXSetViewport"), 2u);
    EXPECT_EQ(Engine::get()->mCachedViewport, eViewport_Invalid);
}

TEST_F(RenderEngineTest, TelluxColoursReadRedFromTheTopByte)
{
    // Four different bytes expose any swapped pair. Alpha is the lowest byte here, unlike in the
    // Argb helper above, which puts it on top.
    const GXColor c = Engine::colorFromTellux(0x11223344ul);
    EXPECT_EQ(c.r, 0x11);
    EXPECT_EQ(c.g, 0x22);
    EXPECT_EQ(c.b, 0x33);
    EXPECT_EQ(c.a, 0x44);
}

}  // namespace
