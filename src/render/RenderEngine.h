// The console back end's shared render targets and screen geometry: the
// render textures layers copy the frame buffer into, and the viewports and
// projections they select by index.
#pragma once

#include "host/gx/GXEnum.h"
#include "render/RenderTexture.h"
#include "render/View.h"

namespace Rendering {

enum eViewport : int {
    eViewport_Invalid = -1,
    eViewport_FullScreen,
    eViewport_Player1, eViewport_Player2, eViewport_Player3, eViewport_Player4,
    eViewport_CarPreview, eViewport_ShadowMap, eViewport_TopLeftEighth, eViewport_CarStamping,
    eViewport_LogoStamping, eViewport_CarBlur, eViewport_CarReflection,
    eViewport_Count,
};
static_assert(eViewport_CarReflection == 11);

enum eProjection : int {
    eProjection_Invalid = -1,
    eProjection_FullScreen, eProjection_Normalized, eProjection_FullScreenNoTile, eProjection_TopLeftEighth,
    eProjection_CarStamping, eProjection_LogoStamping,
    eProjection_Player1Ortho, eProjection_Player2Ortho, eProjection_Player3Ortho, eProjection_Player4Ortho,
    eProjection_Player1, eProjection_Player2, eProjection_Player3, eProjection_Player4,
    eProjection_ShadowMapP1, eProjection_ShadowMapP2, eProjection_ShadowMapP3, eProjection_ShadowMapP4,
    eProjection_CarPreview,
    eProjection_Count,
};
static_assert(eProjection_Count == 19);

struct Projection {
    GXProjectionType type = GX_ORTHOGRAPHIC;
    Mtx44 matrix = {};
};

class Engine {
public:
    // Needs the video output.
    static void init();
    static Engine* get();
    // Frees the instance (tests start afresh with it).
    static void shutdown();

    // The rows made at engine start, then those the front end uses.
    void initGlobalRenderTextures();
    void initFrontEndRenderTextures();
    void deinitFrontEndRenderTextures();

    static RenderTexture& renderTexture(int rt);
    static Viewport& viewport(int vp);
    static Projection& projection(int p);
    // While racing, a viewport already set sends nothing.
    static void setViewport(int viewport);
    static void setProjection(int projection);
    // The front end's UI space: as wide as the frame buffer, drawn 3/4 as
    // wide and centred on a 16:9 screen.
    static void setViewForFE();
    // One textured quad over scale x the frame buffer, or over (0,0)-(1,1).
    static void drawQuadScreen(float scale, unsigned long colour, float z);
    static void drawQuadNormalized(unsigned long colour, float z);
    // An attribute colour 0xRRGGBBAA.
    static GXColor colorFromTellux(unsigned long value);

    // Refresh the tables; `views` also refreshes the entries that follow
    // the views and cameras. Sub-rectangle counts above 1 cut every tiled
    // projection to tile (subRectX, subRectY) of that grid, row 0 on top.
    static void updateViewports(bool views);
    static void updateProjections(bool all, int numSubRectX, int numSubRectY, int subRectX, int subRectY);
    static void mtxOrtho(Mtx44 m, float t, float b, float l, float r, float n, float f, int numSubRectX,
                         int numSubRectY, int subRectX, int subRectY);
    static void mtxPersp(Mtx44 m, float fovy, float aspect, float n, float f, int numSubRectX, int numSubRectY,
                         int subRectX, int subRectY);
    // The view's world-view and world-clip matrices and its six clipping planes.
    static void updateClipPlanes(eView* view);

    RenderTexture mRenderTextures[eRT_Count];
    Viewport mViewports[eViewport_Count];
    Projection mProjections[eProjection_Count];
    eViewport mCachedViewport = eViewport_Invalid;
    Mtx mIdentity;

private:
    Engine();
    void makeRenderTexture(eRT rt);
    static inline Engine* msInstance = nullptr;
};

}  // namespace Rendering
