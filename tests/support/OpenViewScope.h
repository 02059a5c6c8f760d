// A view that sees everything for one scope: no clipping planes, the given
// camera and screen height; all three are put back when the scope ends.
#pragma once

#include "render/View.h"

class OpenViewScope {
public:
    OpenViewScope(View* view, Camera* camera, float h) : mView(view), mCamera(view->pCamera), mH(view->H)
    {
        for (int p = 0; p < 6; ++p) {
            mPlanes[p] = view->PlatInfo->ClippingPlanes[p];
            view->PlatInfo->ClippingPlanes[p] = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
        }
        view->pCamera = camera;
        view->H = h;
    }
    ~OpenViewScope()
    {
        mView->pCamera = mCamera;
        mView->H = mH;
        for (int p = 0; p < 6; ++p) mView->PlatInfo->ClippingPlanes[p] = mPlanes[p];
    }
    OpenViewScope(const OpenViewScope&) = delete;
    OpenViewScope& operator=(const OpenViewScope&) = delete;

private:
    View* mView;
    Camera* mCamera;
    float mH;
    bVector4 mPlanes[6];
};
