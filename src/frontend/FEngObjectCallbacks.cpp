// The object walks of a package's load and unload: see FEngObjectCallbacks.h.
#include "frontend/FEngObjectCallbacks.h"

#include "frontend/FEngRenderInterim.h"
#include "frontend/MoviePlayerInterim.h"
#include "frontend/feng/FEGroup.h"

namespace {
constexpr unsigned long kButtonFlag = 0x10000000;
}

bool FEngMovieStarter::Callback(FEObject* obj)
{
    if (obj->Type != FE_Movie) return true;
    mStarted = obj;
    return false;
}

bool FEngMovieStopper::Callback(FEObject* obj)
{
    if (obj->Type != FE_Movie) return true;
    if (gMoviePlayer != nullptr) gMoviePlayer->Stop();
    MoviePlayer_ShutDown();
    return false;
}

bool FEngHidePCObjects::Callback(FEObject* obj)
{
    if ((obj->Flags & kPCOnlyFlags) == 0) return true;
    obj->Flags |= FF_Hidden;
    obj->Flags &= ~kButtonFlag;
    obj->Flags |= FF_DirtyFlags;
    return true;
}

bool FEngTransferFlagsToChildren::Callback(FEObject* obj)
{
    const unsigned long carried = obj->Flags & FlagToTransfer;
    if (obj->Type != FE_Group || carried == 0) return true;
    for (FEObject* child = static_cast<FEGroup*>(obj)->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        child->Flags |= carried;
        Callback(child);
    }
    return true;
}

bool RenderObjectDisconnect::Callback(FEObject* obj)
{
    if (pFEngRenderer != nullptr) pFEngRenderer->RemoveCachedRender(obj);
    return true;
}

bool ObjectDirtySetter::Callback(FEObject* obj)
{
    obj->Flags |= FF_DirtyFlags;
    if (cFEngRender::mInstance != nullptr) cFEngRender::mInstance->RemoveCachedRender(obj);
    return true;
}
