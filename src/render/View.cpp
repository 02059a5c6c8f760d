// Views, their camera-mover lists, the view mode and render-space matrix helpers.
#include "render/View.h"

#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "render/eMath.h"

namespace {
View sViews[View::kNumViews] = {View(0), View(1), View(2), View(3),  View(4), View(5),
                                View(6), View(7), View(8), View(9), View(10)};
}

View::View(int id)
{
    ID = id;
    Active = id == PLAYER1 || id == 0 || id == 10;
    static Camera* const kPlayerCameras[] = {&Player1Camera, &Player2Camera, &Player3Camera, &Player4Camera};
    if (id >= PLAYER1 && id <= PLAYER4) pCamera = kPlayerCameras[id - PLAYER1];
}

View* View::Get(int id)
{
    if (id < 0 || id >= kNumViews) return nullptr;
    return &sViews[id];
}

eView::~eView() { CameraMoverList.InitList(); }

CameraMover* eView::GetCameraMover() { return CameraMoverList.IsEmpty() ? nullptr : CameraMoverList.GetHead(); }

void View::AttachGameCameraMover(CameraMover* mover) { CameraMoverList.AddHead(mover); }

void View::UnattachGameCameraMover(CameraMover* camera_mover)
{
    // A mover that is not linked here has stale links: unlinking it would
    // cut whatever list they point into, so it is only reported.
    if (CameraMoverList.TraversebList(camera_mover) == 0) {
        bWarningFail("CameraMoverList.IsInList(camera_mover)", KORB_FILE, __LINE__);
        return;
    }
    CameraMoverList.Remove(camera_mover);
}

void ViewMode::Update()
{
    bool has[5] = {};
    for (int v = View::PLAYER1; v <= View::PLAYER4; ++v) has[v] = View::Get(v)->GetGameCameraMover() != nullptr;
    if (has[1] && has[2] && has[3] && has[4])
        CurrentViewMode = EVIEWMODE_FOURHV;
    else if (has[1] && has[2] && has[3])
        CurrentViewMode = EVIEWMODE_THREEHV;
    else if (has[1] && has[2])
        CurrentViewMode = EVIEWMODE_TWOH;
    else
        CurrentViewMode = has[1] ? EVIEWMODE_ONE : EVIEWMODE_NONE;
    static const int kActivePlayerViews[] = {1, 1, 1, 2, 2, 3, 4};
    for (int v = View::PLAYER1; v <= View::PLAYER4; ++v) View::Get(v)->Active = v <= kActivePlayerViews[CurrentViewMode];
}

void eViewPlatInterface::Render(eModel* model, bMatrix4* local, unsigned int flags, bMatrix4*)
{
    ++mRenders;
    if (sRenderRecorder != nullptr) sRenderRecorder(this, model, local, flags);
}

void eViewPlatInterface::Render(const ePoly* poly, TextureInfo* texture, const bMatrix4*, int)
{
    ++mPolyRenders;
    if (sPolyRecorder != nullptr) sPolyRecorder(this, poly, texture);
}

void eTranslate(bMatrix4* out, const bMatrix4* in, const bVector3* by)
{
    *out = *in;
    out->v3.x += by->x;
    out->v3.y += by->y;
    out->v3.z += by->z;
}
