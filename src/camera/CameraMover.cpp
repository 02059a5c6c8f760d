// The camera mover base: linking into the view, taking over its camera, and
// the preculler switch of the movers that look where the culling does not.
#include "camera/CameraMover.h"

#include "render/CinematicTuning.h"
#include "render/View.h"
#include "world/WCollider.h"

// Ties a mover to its view: construction borrows the view's camera and enables the mover,
// destruction disables it and destroys its collider. RenderDash travels with that state, written
// to the camera on Enable and read back on Disable. A static counter follows the movers whose type
// switches the preculler off.
float Tweak_TopologyMargin[2] = {0.45f, 0.45f};

CameraMover::CameraMover(int view, CameraMoverTypes type)
    : Type(type), ViewID(view), Enabled(0), pView(nullptr), pCamera(nullptr), RenderDash(0),
      mCollider(WCollider::Create(0, WCollider::kColliderShape_Sphere, 0x1c, 0x80)), mWPos(0.025f),
      fAccumulatedClearance(0.0f), mLastAdjust(0.0f), mSumErrorAdjust(0.0f), mZoom(1.0f),
      mCameraRotation(0.0f, 0.0f)
{
    Next = Prev = this;  // not in any list yet
    if (view != -1) {
        pView = View::Get(view);
        pCamera = pView != nullptr ? pView->pCamera : nullptr;
        if (pCamera != nullptr) {
            pCamera->CurrentKey.FarZ = 10000.0f;
            // Taken before Enable, which writes RenderDash to the camera and would otherwise store
            // the initial 0.
            RenderDash = pCamera->RenderDash;
        }
        Enable();
    }
    // Counted even for view -1. The destructor repeats the test, so Type must not change in
    // between or the count drifts.
    if (DoesCameraTypeDisablePreculler(type)) ++DisablePrecullerCounter;
}

CameraMover::~CameraMover()
{
    WCollider::Destroy(mCollider);
    if (DoesCameraTypeDisablePreculler(Type)) --DisablePrecullerCounter;
    // In a destructor this runs CameraMover's own Disable, not an override.
    Disable();
}

void CameraMover::Enable()
{
    if (Enabled) return;
    Enabled = 1;
    if (pCamera != nullptr && !Camera::StopUpdating) pCamera->RenderDash = RenderDash;
    if (pView != nullptr) pView->AttachGameCameraMover(this);
    ViewMode::Update();
    if (pCamera != nullptr) pCamera->CurrentKey.NearZ = 0.25f;
}

void CameraMover::Disable()
{
    if (!Enabled) return;
    Enabled = 0;
    if (pCamera != nullptr) RenderDash = pCamera->RenderDash;
    if (pView != nullptr) pView->UnattachGameCameraMover(this);
    ViewMode::Update();
}

bVector3* CameraMover::GetTarget() const { return pCamera != nullptr ? &pCamera->CurrentKey.Target : nullptr; }

bool CameraMover::DoesCameraTypeDisablePreculler(CameraMoverTypes type)
{
    return type == CM_DEBUG_WORLD || type == CM_TRACK_CAR;
}
