/*
 * Builds a counted geometry record by placement new in a gpNonGCPoolManager block, and takes it
 * apart again when its count reaches zero.
 */
#include "fyt/FytRenderableGeometry.h"

#include <new>

#include "fyt/FytPool.h"
#include "fyt/FytUserFunctions.h"

FytRenderableGeometry* FytRenderableGeometry::Create(void* renderUnit, FytFile* file)
{
    void* block = gpNonGCPoolManager->Allocate(sizeof(FytRenderableGeometry));
    if (!block) return nullptr;
    auto* g = new (block) FytRenderableGeometry();
    g->mRenderUnit = renderUnit;
    g->mpFile = file;
    return g;
}

void FytRenderableGeometry::Release()
{
    if (--mnRefCount > 0) return;
    if (gFytFuncs.pfnFreeRenderingUnit) gFytFuncs.pfnFreeRenderingUnit(mRenderUnit);
    // The destructor is called by hand because the block belongs to the pool.
    this->~FytRenderableGeometry();
    gpNonGCPoolManager->Deallocate(this, sizeof(FytRenderableGeometry));
}
