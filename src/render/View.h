// The renderer's eleven views (flailer, four players, four car shadow maps,
// car stamping, car preview), the ten render targets they draw into, the
// split-screen view mode and the view-level queries: visibility of a box or a
// point, on-screen size, screen position; immediate quads and the front
// end's recorded primitives.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "host/gx/GXEnum.h"
#include "render/eMath.h"

class Camera;
class CameraMover;
class eModel;
class ScreenEffectDB;
struct bBoundBox2D;
struct CustomWorldContext;
namespace Rendering {
struct CarRenderParams;
}
struct ePoly;
struct ePolyVertex;
struct TextureInfo;

enum EVIEW_ID {
    EVIEW_NONE = -1,
    EVIEW_FLAILER = 0,
    EVIEW_PLAYER1 = 1,
    EVIEW_PLAYER2 = 2,
    EVIEW_PLAYER3 = 3,
    EVIEW_PLAYER4 = 4,
    EVIEW_CAR_SHADOW_MAP_P1 = 5,
    EVIEW_CAR_SHADOW_MAP_P2 = 6,
    EVIEW_CAR_SHADOW_MAP_P3 = 7,
    EVIEW_CAR_SHADOW_MAP_P4 = 8,
    EVIEW_CAR_STAMPING_MAP = 9,
    EVIEW_CAR_PREVIEW = 10,
    NUM_EVIEWS = 11,
};

enum TARGET_ID {
    TARGET_FLAYER = 0,
    TARGET_PLAYER1 = 1,
    TARGET_PLAYER2 = 2,
    TARGET_PLAYER3 = 3,
    TARGET_PLAYER4 = 4,
    TARGET_PLAYER1_CAR_SHADOW_MAP = 5,
    TARGET_PLAYER2_CAR_SHADOW_MAP = 6,
    TARGET_PLAYER3_CAR_SHADOW_MAP = 7,
    TARGET_PLAYER4_CAR_SHADOW_MAP = 8,
    TARGET_PLAYER1_CAR_STAMPING_MAP = 9,
    TOTAL_RENDER_TARGETS = 10,
};

enum FILTER_ID {
    FILTER_OFF = 0,
    FILTER_DEFAULT = 1,
    FILTER_EFB_XFB = 2,
    FILTER_CUBE_FACES = 3,
    FILTER_SPHERE_MAP = 4,
    FILTER_REFLECTION = 5,
    FILTER_MOTIONBLUR = 6,
    FILTER_GLOWBLOOM = 7,
    FILTER_CONTRAST_INTENSITY = 8,
    FILTER_EFB_XFB_AA = 9,
    FILTER_PIXELATE = 10,
    FILTER_SHADOWMAP = 11,
    FILTER_TOTAL = 12,
};

enum eVisibleState { EVISIBLESTATE_NOT = 0, EVISIBLESTATE_PARTIAL = 1, EVISIBLESTATE_FULL = 2 };

// One render target: a rectangle of the frame buffer and the matrices of the
// view that last drew into it.
struct eRenderTarget {
    TARGET_ID ID;
    const char* Name;
    int Active;
    int ScissorX, ScissorY, ScissorW, ScissorH;  // frame-buffer pixels
    int FrameAddress;
    int FrameWidth, FrameHeight;  // viewport size
    FILTER_ID CopyFilterID;
    _GXColor BackgroundColour;
    int ClearBackground;
    bMatrix4* WorldClip;
    bMatrix4* WorldView;
    bMatrix4* ViewScreen;
};

// A view's matrices and clipping planes (n, d), inside positive; the
// rendering engine fills them every frame.
struct eViewPlatInfo {
    bMatrix4 WorldViewMatrix;
    bMatrix4 ViewScreenMatrix;
    bMatrix4 ZBiasedViewScreenMatrix;
    bMatrix4 WorldClipMatrix;
    bVector4 ClippingPlanes[6];

    // Sets the view's pixel scale and direction and points its target at
    // these matrices (the three floats are not used).
    void CalculateViewMatricies(class eView* view, float f1, float f2, float f3);
    void CreateViewMatricies(class eView* view, float f1, float f2, float f3);
};

extern eViewPlatInfo ViewPlatInfoTable[NUM_EVIEWS];
eViewPlatInfo* GimmeMyViewPlatInfo(int id);

namespace Rendering {
// A rectangle of the screen, as the rendering engine's viewport table keeps it.
struct Viewport {
    float x, y, w, h;
    unsigned int scissorX, scissorY, scissorW, scissorH;
    // Both edges count as inside.
    bool isPointInside(float px, float py) const;
};
}  // namespace Rendering

class eViewPlatInterface {
public:
    eViewPlatInfo* PlatInfo = nullptr;

    eViewPlatInfo* GetPlatInfo() const { return PlatInfo; }
    // A front-end batch: the front end's shading states are forced until it ends.
    void FEBeginBatchRender(int count);
    void FEEndBatchRender();
    // A mask shared by the polygons drawn until it ends; this platform sets
    // nothing up for it.
    void FEBeginSharedMaskRender(const ePoly* poly, TextureInfo* base, TextureInfo* mask, const bBoundBox2D& bounds);
    void FEEndSharedMaskRender(TextureInfo* mask);
    // The box (corners in the matrix's space, or world space without one)
    // against the six clipping planes; a missing corner is not visible.
    eVisibleState GetVisibleStateSB(const bVector3* min, const bVector3* max, const bMatrix4* matrix) const;
    // Fully visible only when strictly inside all six planes.
    eVisibleState GetVisibleStateSB(const bVector3* point, const bMatrix4* matrix) const;
    // The point's place on screen in the viewport (or the whole frame buffer
    // without one); z is its depth from 0 to 99800.
    void GetScreenPosition(bVector3* out, const bVector3* world, const Rendering::Viewport* viewport) const;

    // Submits a model: culled against the view, then routed into the layer
    // the frame's stuffing flags name. The blend matrices, blend data and
    // light cache are accepted and not used.
    void Render(eModel* model, bMatrix4* local_to_world, unsigned int flags, bMatrix4* blending_matricies,
                void* pca_blend_data = nullptr, void* pLightCache = nullptr,
                CustomWorldContext* pCustomWorldContext = nullptr, int model_lod = 0, float shader_lod = 1.0f,
                Rendering::CarRenderParams* pCarParams = nullptr);
    int mRenders = 0;  // models handed to this view
    // Draws the quad at once with the current position matrix in drawing
    // mode `use_previous_data` (100 keeps the shading, 122 alpha-tests, ...);
    // nothing without a quad or a texture.
    void Render(const ePoly* poly, TextureInfo* texture_info, int use_previous_data);
    // The same, placed by `matrix` (none: the view's matrix alone).
    void Render(const ePoly* poly, TextureInfo* texture_info, const bMatrix4* matrix, int use_previous_data,
                float unused = 0.0f);
    // Record one vector-UI packet for view 0; `maskState` -1 records nothing.
    void FERenderTriStrip(const ePolyVertex* verts, int numVertices, TextureInfo* texture_info,
                          TextureInfo* texture_info_mask, int maskState, unsigned int drawOrder);
    void FERenderQuadList(const ePolyVertex* verts, int numVertices, TextureInfo* texture_info, int maskState,
                          unsigned int drawOrder);
};

class eView : public eViewPlatInterface {
public:
    eView();
    // The movers belong to the actions and screens that made them: a view
    // going away at exit unlinks them and destroys none.
    ~eView();
    eView(const eView&) = delete;
    eView& operator=(const eView&) = delete;

    void SetID(int id, const char* name);
    int GetID() const { return ID; }
    Camera* GetCamera() const { return pCamera; }
    eRenderTarget* GetRenderTarget() const { return RenderTargetTable; }
    // The first camera mover attached to the view, or null.
    CameraMover* GetCameraMover();

    eVisibleState GetVisibleState(const bVector3* min, const bVector3* max, const bMatrix4* matrix) const
    {
        return GetVisibleStateSB(min, max, matrix);
    }
    // The model's bounding box; a model without one is not visible.
    eVisibleState GetVisibleState(const eModel* model, const bMatrix4* matrix) const;
    // On-screen size in pixels of an object of that radius at that distance.
    int GetPixelSize(float radius, float distance) const;
    // Of a sphere; 0 when it lies wholly behind the camera.
    int GetPixelSize(const bVector3* centre, float radius) const;
    // Of a box's bounding sphere; 0 when it lies wholly behind the camera.
    int GetPixelSize(const bVector3* min, const bVector3* max) const;
    // Moves the object along the line from the camera by `factor` and scales
    // it by the same, so it keeps its screen size but sorts at a new depth.
    void BiasMatrixForZSorting(bMatrix4* matrix, float factor) const;
    int GetPixelWidth() const;
    int GetPixelHeight() const;

    const char* Name;
    int ID;
    int PlayerID;
    signed char Active;
    signed char LetterBox;
    float H;  // projection scale: pixels across of one metre at one metre away
    float FovDegrees;
    unsigned short FovbAngle;
    int BlackAndWhiteMode;
    int PixelMinSize;  // smaller models are not drawn
    bVector3 ViewDirection;
    Camera* pCamera;
    bTList<CameraMover> CameraMoverList;
    eRenderTarget* RenderTargetTable;
};

class View : public eView {
public:
    static constexpr int kNumViews = NUM_EVIEWS;
    enum { PLAYER1 = 1, PLAYER2 = 2, PLAYER3 = 3, PLAYER4 = 4 };

    explicit View(int id);
    // Creates the eleven views (once).
    static void AllocateViews();
    // The view of that id; an id past the last view is fatal.
    static View* Get(int id);
    // The view's first (game) camera mover, or null.
    CameraMover* GetGameCameraMover() { return GetCameraMover(); }
    // Puts the mover at the front of the list: it becomes the game camera mover.
    void AttachGameCameraMover(CameraMover* mover);
    // Unlinks the mover; one that is not in this view's list is reported.
    void UnattachGameCameraMover(CameraMover* mover);
    bool AmIinATunnel(int) const { return false; }

    // Kept by the pursuit code; nothing counts them yet, so they stay 0.
    unsigned int NumCopsInView = 0;
    unsigned int NumCopsTotal = 0;
    unsigned int NumCopsCherry = 0;
    ScreenEffectDB* ScreenEffects = nullptr;

    static View* sViews[NUM_EVIEWS];
};

enum EVIEWMODE {
    EVIEWMODE_NONE = 0,
    EVIEWMODE_ONE = 1,
    EVIEWMODE_ONE_RVM = 2,
    EVIEWMODE_TWOH = 3,
    EVIEWMODE_TWOV = 4,
    EVIEWMODE_THREEHV = 5,
    EVIEWMODE_FOURHV = 6,
};

class ViewMode {
public:
    static EVIEWMODE GetCurrent() { return CurrentViewMode; }
    // Derives the mode from which player views have a camera mover.
    static void Update();
    static inline EVIEWMODE CurrentViewMode = EVIEWMODE_NONE;
    static inline EVIEWMODE TweakerViewMode = EVIEWMODE_NONE;  // a debug override; NONE leaves the derived mode
    static inline EVIEWMODE RenderingViewMode = EVIEWMODE_NONE;
};

// Applies the view mode to the player targets and views (once a frame).
void MaybeChangeViewMode();
// Wires the views to their targets and cameras.
void epInitViews();
// Fills the render-target table for the frame-buffer size.
void SetScreenBuffers();
extern eRenderTarget RenderTargets[TOTAL_RENDER_TARGETS];
// The target of that id; an id past the last target is fatal.
eRenderTarget* eGetRenderTarget(int id);
// The texture record of a render target under that name; none are kept, so null.
TextureInfo* eGetRenderTargetTextureInfo(unsigned int nameHash);
// Makes the target current: viewport, scissor, clear colour and copy filter.
void eSetCurrentRenderTarget(eRenderTarget* target);
eRenderTarget* eGetCurrentRenderTarget();
// An orthographic projection over the target's scissor rectangle.
void eSetOrthographicScreenQuadProjection(eRenderTarget* target);
// Screen offset of every viewport (a tweak).
extern float TweakViewOffsetX;
extern float TweakViewOffsetY;

// Positions the car-preview camera on the garage's car from the front-end camera attributes.
void eUpdateCarPreviewMap(eView* view);
