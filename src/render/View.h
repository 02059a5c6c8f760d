// The renderer's views (player views 1 to 4 and the others, 11 in all) and
// the platform view interface that draws models.
// Interim: views exist with no camera or mover until cameras are attached.
#pragma once

#include "core/math/bVector.h"
#include "render/eMath.h"

class Camera;
class CameraMover;
class eModel;

class View {
public:
    static constexpr int kNumViews = 11;
    enum { PLAYER1 = 1, PLAYER2 = 2, PLAYER3 = 3, PLAYER4 = 4 };
    // The view with that id, or null out of range.
    static View* Get(int id);
    // The view's first (game) camera mover, or null.
    CameraMover* GetGameCameraMover() { return mGameCameraMover; }

    Camera* pCamera = nullptr;
    CameraMover* mGameCameraMover = nullptr;
};

class eViewPlatInterface {
public:
    // Draws a model with a transform in the view (interim: counts the calls).
    void Render(eModel* model, bMatrix4* local, unsigned int flags, bMatrix4* world);
    int mRenders = 0;
};

// Render-space matrix helpers.
void eTranslate(bMatrix4* out, const bMatrix4* in, const bVector3* by);
