// The renderer's views (player views 1 to 4 and the others, 11 in all), the
// split-screen view mode and the platform view interface that draws models.
// Interim: a view holds its camera and its camera-mover list; the player
// views are wired to the four player cameras; no render target or matrices
// yet. Deriving the view mode also sets which player views are active, as
// applying it will.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "render/eMath.h"

class Camera;
class CameraMover;
class eModel;
struct ePoly;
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

class eViewPlatInterface {
public:
    // Draws a model with a transform in the view (interim: counts the calls
    // and hands each to a host test's recorder when one is set).
    void Render(eModel* model, bMatrix4* local, unsigned int flags, bMatrix4* world);
    int mRenders = 0;
    static inline void (*sRenderRecorder)(eViewPlatInterface* view, eModel* model, const bMatrix4* local,
                                          unsigned int flags) = nullptr;
    // Draws a textured polygon placed by the matrix (interim: counts the
    // calls and hands each to a host test's recorder when one is set).
    void Render(const ePoly* poly, TextureInfo* texture, const bMatrix4* matrix, int flags);
    int mPolyRenders = 0;
    static inline void (*sPolyRecorder)(eViewPlatInterface* view, const ePoly* poly, const TextureInfo* texture) = nullptr;

    // Non-zero when the point is in the view.
    // Interim: there are no view matrices yet, so every point is in view
    // unless a host test stands in its own oracle.
    int GetVisibleStateSB(const bVector3* position, bMatrix4* matrix)
    {
        (void)matrix;
        return sVisibilityOracle != nullptr ? sVisibilityOracle(this, position) : 1;
    }
    static inline int (*sVisibilityOracle)(const eViewPlatInterface* view, const bVector3* position) = nullptr;
};

class eView : public eViewPlatInterface {
public:
    eView() = default;
    // The movers belong to the actions and screens that made them: a view
    // going away at exit unlinks them and destroys none.
    ~eView();
    eView(const eView&) = delete;
    eView& operator=(const eView&) = delete;

    // The first camera mover attached to the view, or null.
    CameraMover* GetCameraMover();
    // Interim: there are no view matrices yet, so every model is large
    // enough and wholly in view unless a host test stands in its own box
    // oracle.
    int GetPixelSize(const bVector3* /*position*/, float /*radius*/) const { return 0x7FFFFFFF; }
    // 0: the box is outside the view, 1: partly inside, 2: wholly inside.
    int GetVisibleState(const bVector3* min, const bVector3* max, const bMatrix4* matrix) const
    {
        (void)matrix;
        return sBoxVisibilityOracle != nullptr ? sBoxVisibilityOracle(this, min, max) : 2;
    }
    static inline int (*sBoxVisibilityOracle)(const eView* view, const bVector3* min, const bVector3* max) = nullptr;
    float H = 1.0f;  // projection scale: pixels across of one metre at one metre away
    int PixelMinSize = 0;  // smaller models are not drawn
    // Projected size in pixels of an object of that size at that distance.
    float GetPixelSize(float size, float distance) const
    {
        return distance <= 0.5f * size ? 2.0f * H : size * H / distance;
    }

    int ID = 0;
    signed char Active = 0;
    Camera* pCamera = nullptr;
    bTList<CameraMover> CameraMoverList;
};

class View : public eView {
public:
    static constexpr int kNumViews = 11;
    enum { PLAYER1 = 1, PLAYER2 = 2, PLAYER3 = 3, PLAYER4 = 4 };

    explicit View(int id);
    // The view with that id, or null out of range.
    static View* Get(int id);
    // The view's first (game) camera mover, or null.
    CameraMover* GetGameCameraMover() { return GetCameraMover(); }
    // Puts the mover at the front of the list: it becomes the game camera mover.
    void AttachGameCameraMover(CameraMover* mover);
    // Unlinks the mover; one that is not in this view's list is reported.
    void UnattachGameCameraMover(CameraMover* mover);
    bool AmIinATunnel(int) const { return false; }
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
    // Derives the mode from which player views have a camera mover (and
    // makes the mode's player views active).
    static void Update();
    static inline EVIEWMODE CurrentViewMode = EVIEWMODE_NONE;
};

// Render-space matrix helpers.
void eTranslate(bMatrix4* out, const bMatrix4* in, const bVector3* by);
