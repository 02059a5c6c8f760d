// The two per-frame calls: the update, which advances the simulation target
// and records its drawing into a free render buffer, and the render call,
// which plays the newest finished buffer and frees what the update side
// queued for the render thread.
#include "fyt/FytRuntime.h"

#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/render/FytDecoupleTraversal.h"
#include "fyt/render/FytMath.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGC.h"
#include "fyt/value/FytValueVector.h"

namespace {

constexpr int kFileSnapshotSize = 128;

// References to the target's movie files for a scope, so none is destroyed
// while the scope works with them.
class FytFileSnapshot {
public:
    explicit FytFileSnapshot(const FytTarget* target)
    {
        if (target && target->mpLoader) target->mpLoader->GetFileVector(mFiles, kFileSnapshotSize);
    }
    void Release()
    {
        for (FytSharedPtr<FytFile>& f : mFiles) f.reset();
    }

private:
    FytSharedPtr<FytFile> mFiles[kFileSnapshotSize];
};

}  // namespace

void FytUpdate(unsigned deltaTime, FytAnimLevelE eAnimLevels)
{
    FytSimLock lock;
    FytFileSnapshot files(FytTarget::GetTargetSim());
    FytAnimationTarget* pool = FytSimAnimationTarget();
    if (FytSavedInputPlaybackActive()) {
        FytSavedInputPlaybackStep(deltaTime, eAnimLevels);
    } else if (pool && pool->GetRootMovie()) {
        if (pool->_tick(deltaTime, eAnimLevels)) FytSavedInputScreenGrab();
    } else {
        // Nothing on the root: the linker alone, so a movie asked for still arrives.
        FytSimLinkerUpdate();
        gnCurTick += 1;
        if (pool) pool->mnQueuedInputs = 0;
    }
    if (gpValuesToRelease) gpValuesToRelease->ReleaseValues();
    if (gbGarbageCollectThisFrame) {
        FytGC::CleanUnreachable();
        gbGarbageCollectThisFrame = false;
    }
    files.Release();
    if (FytRenderList::Open()) {
        _FytInternalRender(eAnimLevels);
        FytRenderList::Close();
    }
}

void _FytInternalRender(FytAnimLevelE eAnimLevels)
{
    FytRenderItem::suCurrentRenderAnimLevel = 0;
    FytTarget* target = FytTarget::GetTargetRender();
    FytAnimationTarget* pool = target ? target->mpPool : nullptr;
    if (!pool) return;
    FytFileSnapshot files(target);
    // The walk starts from a unit transform of its own.
    const bool pushed = FytMath::_ClipStackGetTop() && FytMath::m_nStackCount + 1 < FytMath::m_nStackCapacity;
    if (pushed) {
        ++FytMath::m_nStackCount;
        FytMath::ClipStackMakeUnit();
    }
    const FytDisplayListState* levels = pool->mDisplayList.getState();
    if (levels && levels->pHead)
        FytDecoupleTreeTraversal(levels->pHead, 0, gpRenderingContext, FytMaskRenderOperation_None, 0, eAnimLevels,
                                 true);
    if (pushed) --FytMath::m_nStackCount;
}

void FytRender(unsigned long, FytAnimLevelE eAnimLevels)
{
    FytRenderList::StartRender();
    FytRenderList::Render(eAnimLevels);
    FytFreeOutstandingCustomControls();
    sFreeTextureQueue.DequeueAndFreeAll(gFytFuncs.pfnFreeTexture);
    FytRenderList::EndRender();
}
