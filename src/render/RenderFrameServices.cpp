// The renderer's start-up and per-frame calls.
// Interim: least forms (see RenderFrameServices.h).
#include "render/RenderFrameServices.h"

#include "anim/AnimPlayer.h"
#include "platform/gamefile/bFile.h"
#include "render/View.h"
#include "world/DynamicSurface.h"

namespace {
IVisualTreatment* sVisualTreatment = nullptr;
}  // namespace

IVisualTreatment* IVisualTreatment::Get() { return sVisualTreatment; }

void IVisualTreatment::Update(View* view)
{
    const int id = static_cast<eView*>(view)->ID;
    if (id >= 0 && id < 5) ++mViewUpdates[id];
}

void OpenVisualTreatment()
{
    static IVisualTreatment treatment;
    sVisualTreatment = &treatment;
}

void RenderConn::UpdateLoading() {}

void RenderConn::InitServices() { CallLog::Record("RenderConn::InitServices"); }
void RenderConn::RestoreServices() { CallLog::Record("RenderConn::RestoreServices"); }
// The laid road patches age with the frame, and the global cinematic scene
// plays on.
void RenderConn::UpdateServices(float dt)
{
    DynamicSurface::Update(dt);
    TheAnimPlayer.UpdateTime(dt);
}
