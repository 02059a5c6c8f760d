// The visual treatment (interim; see RenderFrameServices.h).
#include "render/RenderFrameServices.h"

#include "platform/gamefile/bFile.h"
#include "render/View.h"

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
