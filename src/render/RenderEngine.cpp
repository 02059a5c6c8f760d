// The render textures, viewports and projections shared by the layers.
#include "render/RenderEngine.h"

#include <cmath>
#include <new>

#include "camera/Camera.h"
#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "main/GameFlowManager.h"
#include "render/PaintTextures.h"
#include "render/VideoOutput.h"
#include "render/VtxAttrMan.h"

namespace Rendering {

namespace {

// How one render texture is made; sizes of 0 are the frame buffer's.
struct RenderTextureRow {
    const char* tag;
    GXTexFmt format;
    int w, h;  // negative: the frame buffer divided by -w, -h
    eVFilter vfilter;
    GXTexFilter filter;
    int srcX, srcY, srcW, srcH;  // negative: the frame buffer divided by -srcW, -srcH
    // `box` goes to the copy's destination setup and `clear` to its clear colour. The rows that
    // set `box` are those whose source is twice the texture in both directions, such as 256x256
    // copied down to 128x128.
    bool box, clear;
};

constexpr int kFrame = -1, kHalf = -2, kQuarter = -4;

// Indexed directly by eRT, so the rows must stay in the order of that enum; a row added or moved
// on its own would give the ones after it the wrong format and size.
const RenderTextureRow kRows[eRT_Count] = {
    {"RT-I8", GX_TF_I8, kHalf, kHalf, eVFilter_Off, GX_LINEAR, 0, 0, kFrame, kFrame, true, false},
    {"RT-Blur", GX_TF_RGB565, kHalf, kHalf, eVFilter_Blur, GX_LINEAR, 0, 0, kFrame, kFrame, true, false},
    {"RT-TopLeft", GX_TF_RGBA8, kQuarter, kQuarter, eVFilter_Off, GX_NEAR, 0, 0, kQuarter, kQuarter, false, false},
    {"RT-Bloom", GX_TF_RGB565, kQuarter, kQuarter, eVFilter_Bloom, GX_LINEAR, 0, 0, kQuarter, kQuarter, false, false},
    {"RT-CarPicking", GXTexFmt(GX_CTF_R8), kFrame, kFrame, eVFilter_Off, GX_NEAR, 0, 0, kFrame, kFrame, false, true},
    {"RT-CarStamping", GX_TF_RGBA8, 512, 512, eVFilter_Off, GX_NEAR, 0, 0, 512, 512, false, true},
    {"RT-LogoStamping", GXTexFmt(GX_CTF_RA8), 256, 256, eVFilter_Off, GX_NEAR, 0, 0, 256, 256, false, true},
    {"RT-CarBlur", GX_TF_RGBA8, 128, 128, eVFilter_Off, GX_LINEAR, 0, 0, 128, 128, false, true},
    {"RT-CarPreviewTool", GX_TF_RGBA8, 128, 128, eVFilter_Off, GX_LINEAR, 0, 0, 256, 256, true, true},
    {"RT-ShadowMap", GX_TF_RGB565, 128, 128, eVFilter_ShadowMap, GX_LINEAR, 0, 0, 256, 256, true, true},
    {"RT-ShadowMap", GX_TF_RGB565, 128, 128, eVFilter_ShadowMap, GX_LINEAR, 0, 0, 256, 256, true, true},
    {"RT-ShadowMap", GX_TF_RGB565, 128, 128, eVFilter_ShadowMap, GX_LINEAR, 0, 0, 256, 256, true, true},
    {"RT-ShadowMap", GX_TF_RGB565, 128, 128, eVFilter_ShadowMap, GX_LINEAR, 0, 0, 256, 256, true, true},
    // The sun layer sets the sources of the sun-visibility copies.
    {"RT-SunVisibility", GX_TF_Z24X8, 16, 16, eVFilter_Off, GX_NEAR, 0, 0, 0, 0, false, false},
    {"RT-SunVisibility", GX_TF_Z24X8, 16, 16, eVFilter_Off, GX_NEAR, 0, 0, 0, 0, false, false},
    {"RT-SunVisibility", GX_TF_Z24X8, 16, 16, eVFilter_Off, GX_NEAR, 0, 0, 0, 0, false, false},
    {"RT-SunVisibility", GX_TF_Z24X8, 16, 16, eVFilter_Off, GX_NEAR, 0, 0, 0, 0, false, false},
    {"RT-Grayscale", GX_TF_I8, kFrame, kFrame, eVFilter_Off, GX_NEAR, 0, 0, kFrame, kFrame, false, false},
    {"RT-FEAA", GX_TF_RGBA8, kFrame, kFrame, eVFilter_Off, GX_LINEAR, 0, 0, kFrame, kFrame, false, true},
    {"RT-FEAA", GX_TF_RGBA8, kFrame, kFrame, eVFilter_Off, GX_LINEAR, 0, 0, kFrame, kFrame, false, true},
    {nullptr, GX_TF_RGBA8, 0, 0, eVFilter_Invalid, GX_NEAR, 0, 0, 0, 0, false, false},  // never made
    {nullptr, GX_TF_RGBA8, 0, 0, eVFilter_Invalid, GX_NEAR, 0, 0, 0, 0, false, false},  // never made
    {"RT-CarReflection", GX_TF_RGB565, 96, 96, eVFilter_Blur, GX_LINEAR, 0, 0, 96, 96, false, true},
    {"RT-CarReflection", GX_TF_RGB565, 96, 96, eVFilter_Blur, GX_LINEAR, 0, 0, 96, 96, false, true},
    {"RT-CarReflection", GX_TF_RGB565, 96, 96, eVFilter_Blur, GX_LINEAR, 0, 0, 96, 96, false, true},
    {"RT-CarReflection", GX_TF_RGB565, 96, 96, eVFilter_Blur, GX_LINEAR, 0, 0, 96, 96, false, true},
};

// Shared by the front end's init and deinit, so a texture added here is both made and released.
const eRT kFrontEndRows[] = {eRT_CarPicking, eRT_CarStamping, eRT_LogoStamping, eRT_CarBlur,
                             eRT_CarPreview, eRT_FEAA1,       eRT_FEAA2};

// A negative size is a divisor of the frame buffer: -2 with a 640 wide frame gives 320, and the
// integer division drops a remainder. Sizes of zero and above come back unchanged, so 512 stays
// 512.
u16 Measure(int size, int frame) { return u16(size < 0 ? frame / -size : size); }

// The scissor becomes the same rectangle cut to whole pixels. A caller that wants a tighter
// scissor has to overwrite it afterwards, as updateViewports does for the shadow map.
void SetRect(Viewport& vp, float x, float y, float w, float h)
{
    vp = {x, y, w, h, u32(x), u32(y), u32(w), u32(h)};
}

// Players drawn in the current split-screen mode.
int PlayerCount()
{
    switch (ViewMode::RenderingViewMode) {
    case EVIEWMODE_TWOH:
    case EVIEWMODE_TWOV: return 2;
    case EVIEWMODE_THREEHV: return 3;
    case EVIEWMODE_FOURHV: return 4;
    default: return 1;
    }
}

// Row i of the GX matrix becomes vector i with no transposing; ToArray is the exact reverse.
// updateClipPlanes depends on both keeping this order.
void CopyMatrix(const Mtx44 m, bMatrix4* out)
{
    bVector4* rows[4] = {&out->v0, &out->v1, &out->v2, &out->v3};
    for (int i = 0; i < 4; ++i) *rows[i] = bVector4(m[i][0], m[i][1], m[i][2], m[i][3]);
}

void ToArray(const bMatrix4& m, float out[4][4])
{
    const bVector4* rows[4] = {&m.v0, &m.v1, &m.v2, &m.v3};
    for (int i = 0; i < 4; ++i) out[i][0] = rows[i]->x, out[i][1] = rows[i]->y, out[i][2] = rows[i]->z, out[i][3] = rows[i]->w;
}

// The view's perspective from its camera into `m`, copied into the view.
void ViewPerspective(eView* view, float aspect, Mtx44 m, int nx, int ny, int sx, int sy)
{
    // The camera must exist. Besides filling `m`, this updates the view's field of view, screen
    // matrices and clip planes, which is why updateProjections also calls it for views that have
    // no projection entry.
    Camera* cam = view->GetCamera();
    bAssertMsg(cam, "cam");
    // The camera stores the angle as a fraction of a turn in 65536ths: 16384 becomes 90 degrees.
    // The limits of 1 and 179 keep the tangent taken from half the angle above zero and finite,
    // and FovDegrees receives the limited value.
    float fovy = float(cam->CurrentKey.FieldOfView) * 360.0f / 65536.0f;
    if (fovy < 1.0f) fovy = 1.0f;
    if (fovy > 179.0f) fovy = 179.0f;
    // Callers pass the aspect for a 4:3 screen; 4/3 times 4/3 is 16/9.
    if (VideoOutput::widescreen()) aspect *= 4.0f / 3.0f;
    Engine::mtxPersp(m, fovy, aspect, cam->CurrentKey.NearZ, cam->CurrentKey.FarZ, nx, ny, sx, sy);
    view->FovDegrees = fovy;
    eViewPlatInfo* plat = view->GetPlatInfo();
    bAssert(plat != nullptr);
    // The screen matrix has to be stored before updateClipPlanes runs, because the planes are
    // built from it. When tiling is on, it is the matrix of one tile, so the planes bound that
    // tile and not the whole view.
    CopyMatrix(m, &plat->ViewScreenMatrix);
    CopyMatrix(m, &plat->ZBiasedViewScreenMatrix);
    Engine::updateClipPlanes(view);
}

}  // namespace

Engine::Engine()
{
    PSMTXIdentity(mIdentity);
    // msInstance is assigned only once the constructor has returned, so the textures are made
    // through `this`; a call through get() at this point would fail its assertion.
    initGlobalRenderTextures();
    mCachedViewport = eViewport_Invalid;
}

void Engine::init()
{
    bAssertMsg(msInstance == nullptr, "msInstance == NULL");
    // The memory comes from a direct call of the tagged operator new, and the object is then built
    // in place. shutdown mirrors this with an explicit destructor call followed by operator
    // delete.
    void* memory = operator new(sizeof(Engine), kMemCategory_Render, "Rendering::Engine", 0, 32, 0);
    bAssert(memory != nullptr);
    msInstance = new (memory) Engine();
}

Engine* Engine::get()
{
    bAssertMsg(msInstance != nullptr, "msInstance != NULL");
    return msInstance;
}

void Engine::shutdown()
{
    // Calling it with no instance does nothing. Clearing the pointer at the end is what lets init
    // pass its assertion and build a new engine.
    if (msInstance == nullptr) return;
    msInstance->~Engine();
    operator delete(msInstance);
    msInstance = nullptr;
}

// Sizes are measured against the frame buffer at the moment of the call, so the video output must
// already have its final dimensions. A texture made earlier does not follow a later change of
// size.
void Engine::makeRenderTexture(eRT rt)
{
    const RenderTextureRow& row = kRows[rt];
    const int W = VideoOutput::efbSizeX(), H = VideoOutput::efbSizeY();
    RenderTexture& texture = mRenderTextures[rt];
    const u16 w = Measure(row.w, W), h = Measure(row.h, H);
    texture.init(rt, row.format, w, h, row.vfilter, row.filter, row.tag);
    // Only the source's width and height go through Measure; its offsets are used as they stand in
    // the row.
    texture.setSrc(u16(row.srcX), u16(row.srcY), Measure(row.srcW, W), Measure(row.srcH, H));
    texture.setDst(w, h, row.box);
    texture.setClearColor(row.clear, GXColor{0, 0, 0, 0});
}

void Engine::initGlobalRenderTextures()
{
    for (eRT rt : {eRT_ScreenI8, eRT_ScreenBlur, eRT_ScreenTopLeft, eRT_Bloom}) makeRenderTexture(rt);
    // Adding `i` to the P1 entries requires the four players' values to be consecutive in eRT. All
    // four sets are made whatever the split-screen mode.
    for (int i = 0; i < 4; ++i) {
        makeRenderTexture(eRT(eRT_ShadowMapP1 + i));
        makeRenderTexture(eRT(eRT_CarReflectionP1 + i));
    }
    for (int i = 0; i < 4; ++i) makeRenderTexture(eRT(eRT_SunVisibilityP1 + i));
    makeRenderTexture(eRT_Grayscale);
}

void Engine::initFrontEndRenderTextures()
{
    CallLog::Record("Rendering::Engine::initFrontEndRenderTextures");
    for (eRT rt : kFrontEndRows) makeRenderTexture(rt);
    // Each pointer must be null before it is filled. A second call without
    // deinitFrontEndRenderTextures in between would otherwise overwrite the pointer and lose the
    // texture it held.
    bAssertMsg(PaintGradientMap == nullptr, "PaintGradientMap==NULL");
    PaintGradientMap = CreateGradientTexture();
    bAssertMsg(CarPaintBG == nullptr, "CarPaintBG==NULL");
    CarPaintBG = CreateCarPaintTexture("CAR_PAINT_FE", GX_TF_RGBA8);
    bAssertMsg(LogoPaintBG == nullptr, "LogoPaintBG==NULL");
    LogoPaintBG = CreateLogoPaintTexture("LOGO_PAINT_FE", GX_TF_IA8);
    bAssertMsg(LogoPaintMemcard == nullptr, "LogoPaintMemcard==NULL");
    LogoPaintMemcard = CreateLogoPaintTexture("LOGO_PAINT_FE_MEMCARD", GX_TF_IA8);
}

void Engine::deinitFrontEndRenderTextures()
{
    CallLog::Record("Rendering::Engine::deinitFrontEndRenderTextures");
    // Only the front end's entries are released; the ones made by the constructor stay usable. The
    // paint pointers below are set to null so that the next init passes its assertions.
    for (eRT rt : kFrontEndRows) mRenderTextures[rt].deinit();
    DestroyGradientTexture(PaintGradientMap);
    PaintGradientMap = nullptr;
    DestroyCarPaintTexture(CarPaintBG);
    CarPaintBG = nullptr;
    DestroyLogoPaintTexture(LogoPaintBG);
    LogoPaintBG = nullptr;
    DestroyLogoPaintTexture(LogoPaintMemcard);
    LogoPaintMemcard = nullptr;
}

// Hands out the engine's own entry, so changes made through the reference are seen by all later
// users, and the reference must not be kept past shutdown.
RenderTexture& Engine::renderTexture(int rt)
{
    bAssertMsg(rt > eRT_Invalid && rt < eRT_Count, "rt > eRT_Invalid && rt < eRT_Count");
    return get()->mRenderTextures[rt];
}

Viewport& Engine::viewport(int vp)
{
    bAssertMsg(vp > eViewport_Invalid && vp < eViewport_Count, "vp > eViewport_Invalid && vp < eViewport_Count");
    return get()->mViewports[vp];
}

Projection& Engine::projection(int p)
{
    bAssertMsg(p > eProjection_Invalid && p < eProjection_Count, "p > eProjection_Invalid && p < eProjection_Count");
    return get()->mProjections[p];
}

void Engine::setViewport(int viewport)
{
    bAssertMsg(viewport > eViewport_Invalid && viewport < eViewport_Count,
               "viewport > eViewport_Invalid && viewport < eViewport_Count");
    Engine* engine = get();
    // The cache compares the index and not the rectangle, so while racing, new numbers under the
    // current index reach GX only after another viewport has been set in between. Outside racing
    // the cache is emptied and the call goes through, which also makes the first call of a race
    // send its viewport.
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) {
        if (viewport == engine->mCachedViewport) return;
        engine->mCachedViewport = eViewport(viewport);
    } else {
        engine->mCachedViewport = eViewport_Invalid;
    }
    const Viewport& vp = engine->mViewports[viewport];
    GXSetViewport(vp.x, vp.y, vp.w, vp.h, 0, 1);
    GXSetScissor(vp.scissorX, vp.scissorY, vp.scissorW, vp.scissorH);
}

// Unlike setViewport there is no cache: the matrix is sent on each call, so a change made by
// updateProjections takes effect at the next call even for the same index.
void Engine::setProjection(int projection)
{
    bAssertMsg(projection > eProjection_Invalid && projection < eProjection_Count,
               "projection > eProjection_Invalid && projection < eProjection_Count");
    const Projection& p = get()->mProjections[projection];
    GXSetProjection(p.matrix, p.type);
}

void Engine::setViewForFE()
{
    const float efbW = float(VideoOutput::efbSizeX());
    // On a 640 wide frame buffer in widescreen, uiW is 853.3. The translation adds 106.7 and the
    // scale of 0.75 then applies to the sum, so x = 0 lands on 80 and x = 640 on 560: 480 pixels
    // wide with equal margins. At 4:3 the shift is 0 and the scale 1.
    const float uiW = VideoOutput::widescreen() ? efbW * 4.0f / 3.0f : efbW;
    const GXRenderModeObj* mode = VideoOutput::renderMode();
    const float yScale = float(mode->viHeight / mode->efbHeight);
    Mtx m;
    PSMTXTrans(m, (uiW - efbW) / 2.0f, 0, 0);
    PSMTXScaleApply(m, m, efbW / uiW, yScale, 1.0f);
    // The matrix counts on pixel units, so the full-screen viewport and projection are selected
    // with it. Drawing that follows must use position matrix 0.
    GXLoadPosMtxImm(m, GX_PNMTX0);
    setViewport(eViewport_FullScreen);
    setProjection(eProjection_FullScreen);
}

namespace {
// Corners run top left, bottom left, bottom right, top right in a space with y down, and the
// texture spans 0 to 1 whatever the size of the quad.
void DrawQuad(float w, float h, unsigned long colour, float z)
{
    VtxAttrMan::instance()->setCurrent(0xA00);
    const float corners[4][4] = {{0, 0, 0, 0}, {0, h, 0, 1}, {w, h, 1, 1}, {w, 0, 1, 0}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    // The vertex layout selected above has to match what is sent here, position, then colour, then
    // texture coordinate, and the loop must send the four vertices announced to GXBegin; a
    // mismatch would make the GPU misread the command stream.
    for (const auto& c : corners) {
        GXPosition3f32(c[0], c[1], z);
        GXColor1u32(u32(colour));
        GXTexCoord2f32(c[2], c[3]);
    }
    GXEnd();
}
}  // namespace

// The size is in frame buffer pixels from the top-left corner, so a scale of 0.5 covers a quarter
// of the area. It expects a pixel-unit projection such as eProjection_FullScreen, while
// drawQuadNormalized expects eProjection_Normalized.
void Engine::drawQuadScreen(float scale, unsigned long colour, float z)
{
    DrawQuad(scale * float(VideoOutput::efbSizeX()), scale * float(VideoOutput::efbSizeY()), colour, z);
}

void Engine::drawQuadNormalized(unsigned long colour, float z) { DrawQuad(1, 1, colour, z); }

// Bytes are taken from the top down: 0xFF8040C0 gives red 255, green 128, blue 64 and alpha 192.
GXColor Engine::colorFromTellux(unsigned long value)
{
    return GXColor{u8(value >> 24), u8(value >> 16), u8(value >> 8), u8(value)};
}

// Run this before updateProjections, which reads the rectangles stored here for its orthographic
// ranges and its aspect ratios.
void Engine::updateViewports(bool views)
{
    Engine* engine = get();
    const float W = float(VideoOutput::efbSizeX()), H = float(VideoOutput::efbSizeY());
    Viewport* vp = engine->mViewports;
    SetRect(vp[eViewport_FullScreen], 0, 0, W, H);
    SetRect(vp[eViewport_CarPreview], 0, 0, 256, 256);
    SetRect(vp[eViewport_ShadowMap], 0, 0, 256, 256);
    // The scissor is inset 4 pixels on each side, 4 + 248 = 252 out of 256, so drawing leaves a
    // border around the shadow map untouched.
    vp[eViewport_ShadowMap].scissorX = vp[eViewport_ShadowMap].scissorY = 4;
    vp[eViewport_ShadowMap].scissorW = vp[eViewport_ShadowMap].scissorH = 248;
    SetRect(vp[eViewport_TopLeftEighth], 0, 0, W / 4, H / 4);
    SetRect(vp[eViewport_CarStamping], 0, 0, 512, 512);
    SetRect(vp[eViewport_LogoStamping], 0, 0, 256, 256);
    SetRect(vp[eViewport_CarBlur], 0, 0, 128, 128);
    SetRect(vp[eViewport_CarReflection], 0, 0, 96, 96);
    if (!views) return;
    // All four player views are read whatever the split-screen mode, so each must have a render
    // target, even when fewer players are drawn.
    for (int i = 0; i < 4; ++i) {
        const eRenderTarget* target = View::Get(EVIEW_PLAYER1 + i)->GetRenderTarget();
        bAssert(target != nullptr);
        SetRect(vp[eViewport_Player1 + i], float(target->ScissorX), float(target->ScissorY), float(target->ScissorW),
                float(target->ScissorH));
    }
}

void Engine::mtxOrtho(Mtx44 m, float t, float b, float l, float r, float n, float f, int numSubRectX,
                      int numSubRectY, int subRectX, int subRectY)
{
    // Counts of 0 or 1 both mean no tiling, and the tile position is then ignored.
    if (numSubRectX <= 1 && numSubRectY <= 1) {
        C_MTXOrtho(m, t, b, l, r, n, f);
        return;
    }
    // Tiles are measured from the rectangle's own top-left corner, so a
    // split-screen player's tiles cover that player's view.
    const float nx = float(numSubRectX > 1 ? numSubRectX : 1), ny = float(numSubRectY > 1 ? numSubRectY : 1);
    // `t` is the smaller value, as y runs down, so the height is b - t. For a 640x480 rectangle in
    // a 2x2 grid, tile (1, 0) spans x 320 to 640 and y 0 to 240.
    const float w = r - l, h = b - t;
    C_MTXOrtho(m, t + float(subRectY) * h / ny, t + float(subRectY + 1) * h / ny, l + float(subRectX) * w / nx,
               l + float(subRectX + 1) * w / nx, n, f);
}

void Engine::mtxPersp(Mtx44 m, float fovy, float aspect, float n, float f, int numSubRectX, int numSubRectY,
                      int subRectX, int subRectY)
{
    // These limits are wider than the ones in ViewPerspective and protect direct callers: an angle
    // of 0 or 180 degrees or a near distance of 0 would lead to a division by zero or an unusable
    // matrix.
    fovy = fovy < 0.1f ? 0.1f : fovy > 179.9f ? 179.9f : fovy;
    n = n < 0.01f ? 0.01f : n;
    f = f < 0.01f ? 0.01f : f;
    if (numSubRectX <= 1 && numSubRectY <= 1) {
        C_MTXPerspective(m, fovy, aspect, n, f);
        return;
    }
    const float nx = float(numSubRectX > 1 ? numSubRectX : 1), ny = float(numSubRectY > 1 ? numSubRectY : 1);
    // Half the angle in radians. The sine ratio below is its cotangent, which makes `t` the near
    // distance times the tangent: 90 degrees with a near distance of 1 gives t = 1.
    const float half = fovy * 3.14159265f / 360.0f;
    const float t = n / (std::sin(half + 3.14159265f / 2.0f) / std::sin(half));
    const float r = t * aspect;
    // The tiles cut up one near-plane rectangle seen from one eye point, so their images join
    // without a seam. With t = 1, r = 1.33 and a 2x2 grid, tile (1, 0) runs from top 1 to bottom 0
    // and from left 0 to right 1.33.
    C_MTXFrustum(m, t - 2 * t * float(subRectY) / ny, t - 2 * t * float(subRectY + 1) / ny,
                 -r + 2 * r * float(subRectX) / nx, -r + 2 * r * float(subRectX + 1) / nx, n, f);
}

void Engine::updateProjections(bool all, int numSubRectX, int numSubRectY, int subRectX, int subRectY)
{
    Engine* engine = get();
    Projection* p = engine->mProjections;
    const int n = PlayerCount();
    const Viewport* vp = engine->mViewports;
    const float W = float(VideoOutput::efbSizeX()), H = float(VideoOutput::efbSizeY());
    // The rectangle's y is passed as the top and y + h as the bottom, which gives the projection y
    // down. Untiled entries pass counts of 0, so mtxOrtho ignores the tile position.
    const auto ortho = [&](int index, const Viewport& v, float nearZ, float farZ, bool tiled) {
        p[index].type = GX_ORTHOGRAPHIC;
        mtxOrtho(p[index].matrix, v.y, v.y + v.h, v.x, v.x + v.w, nearZ, farZ, tiled ? numSubRectX : 0,
                 tiled ? numSubRectY : 0, subRectX, subRectY);
    };
    const Viewport full = {0, 0, W, H, 0, 0, u32(W), u32(H)};
    // GX measures near and far along negative z, so the far value of -100000 makes z from 0 to
    // 100000 visible here. The entries with a far value of 1 show z from 0 down to -1 instead.
    ortho(eProjection_FullScreen, full, 0, -100000, true);
    ortho(eProjection_Normalized, Viewport{0, 0, 1, 1, 0, 0, 1, 1}, 0, 1, false);
    ortho(eProjection_FullScreenNoTile, full, 0, 1, false);
    ortho(eProjection_TopLeftEighth, vp[eViewport_TopLeftEighth], 0, 1, false);
    ortho(eProjection_CarStamping, vp[eViewport_CarStamping], 0, 1, false);
    ortho(eProjection_LogoStamping, vp[eViewport_LogoStamping], 0, 1, false);
    // What follows needs the views and their cameras; the entries above depend on the frame buffer
    // and fixed rectangles alone.
    if (!all) return;

    for (int i = 0; i < n; ++i) ortho(eProjection_Player1Ortho + i, vp[eViewport_Player1 + i], 0, 1, true);
    for (int i = 0; i < n; ++i) {
        const Viewport& v = vp[eViewport_Player1 + i];
        Projection& proj = p[eProjection_Player1 + i];
        proj.type = GX_PERSPECTIVE;
        // The aspect comes from the player's rectangle, so updateViewports(true) must have filled
        // it or the height would be zero. A 640x240 half gives 2.67.
        ViewPerspective(View::Get(EVIEW_PLAYER1 + i), v.w / v.h, proj.matrix, numSubRectX, numSubRectY, subRectX,
                        subRectY);
    }
    // These two views have no entry in the projection table. The matrix is dropped, and the call
    // is made for what ViewPerspective stores in the view itself.
    for (int id : {int(EVIEW_FLAILER), int(EVIEW_CAR_STAMPING_MAP)}) {
        Mtx44 m;
        ViewPerspective(View::Get(id), 4.0f / 3.0f, m, numSubRectX, numSubRectY, subRectX, subRectY);
    }
    for (int i = 0; i < n; ++i) {
        // Only the type is set for shadow maps. Their matrices are not written here, and the
        // planes come from whatever screen matrix the view holds at this point.
        p[eProjection_ShadowMapP1 + i].type = GX_ORTHOGRAPHIC;
        updateClipPlanes(View::Get(EVIEW_CAR_SHADOW_MAP_P1 + i));
    }
    const Viewport& preview = vp[eViewport_CarPreview];
    p[eProjection_CarPreview].type = GX_PERSPECTIVE;
    ViewPerspective(View::Get(EVIEW_CAR_PREVIEW), preview.w / preview.h, p[eProjection_CarPreview].matrix, numSubRectX,
                    numSubRectY, subRectX, subRectY);
}

// Reads the camera's current matrix and the view's ViewScreenMatrix, so both must be up to date.
// Perspective views reach it through ViewPerspective, the shadow map views directly.
void Engine::updateClipPlanes(eView* view)
{
    Camera* cam = view->GetCamera();
    bAssertMsg(cam, "cam");
    eViewPlatInfo* plat = view->GetPlatInfo();
    bAssert(plat != nullptr);
    // The camera looks down its z with y down; the clip space has both flipped.
    bMatrix4& wv = plat->WorldViewMatrix;
    wv = cam->CurrentKey.Matrix;
    // Points multiply this matrix from the left as rows, so the y and z of each row hold what
    // feeds view y and z. Negating them in all four rows, translation included, flips the two
    // axes.
    for (bVector4* row : {&wv.v0, &wv.v1, &wv.v2, &wv.v3}) row->y = -row->y, row->z = -row->z;
    float a[4][4], s[4][4], c[4][4];
    ToArray(wv, a);
    ToArray(plat->ViewScreenMatrix, s);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            // The screen matrix is laid out for column vectors and the world-view matrix for row
            // vectors; transposing one of them lets the two be multiplied. Column j of the result
            // is clip coordinate j.
            for (int k = 0; k < 4; ++k) sum += a[i][k] * s[j][k];  // × transpose(ViewScreen)
            c[i][j] = sum;
        }
    CopyMatrix(c, &plat->WorldClipMatrix);
    // A point is inside when w + sign * coordinate is not negative. Column 3 holds w, so adding or
    // subtracting another column gives the plane's four terms, with the normal pointing into the
    // view.
    const auto plane = [&](int col, float sign) {
        bVector4 v(c[0][3] + sign * c[0][col], c[1][3] + sign * c[1][col], c[2][3] + sign * c[2][col],
                   c[3][3] + sign * c[3][col]);
        return v;
    };
    // The order is left, right, top, bottom, far, near. GX clip depth runs from -w at the near
    // plane to 0 at the far plane, so the far test is -z >= 0 and the near test is w + z >= 0.
    bVector4 planes[6] = {plane(0, 1), plane(0, -1), plane(1, -1), plane(1, 1),
                          bVector4(-c[0][2], -c[1][2], -c[2][2], -c[3][2]), plane(2, 1)};
    for (int i = 0; i < 6; ++i) {
        bVector4& v = planes[i];
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // Dividing all four terms by the normal's length makes a plane test return a true
        // distance. A plane with no normal becomes all zeros instead of dividing by zero.
        const float k = length > 0 ? 1.0f / length : 0.0f;
        plat->ClippingPlanes[i] = bVector4(v.x * k, v.y * k, v.z * k, v.w * k);
    }
}

}  // namespace Rendering
