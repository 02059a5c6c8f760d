// The renderables' lifetimes: pool storage, live counts and what each hands
// back to the host when its last reference goes.
#include "fyt/render/FytRenderables.h"

#include <cstring>
#include <new>

#include "fyt/FytPool.h"
#include "fyt/FytMemoryMetrics.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/scene/FytCIH.h"

int32_t FytRenderableGeometry::nRenderableGeometries = 0;
int32_t FytRenderableString::nRenderableStrings = 0;
int32_t FytRenderableCustomControl::nRenderableCustomControls = 0;
FytSafeQueueFixed* FytRenderableCustomControl::spFreeQueue = nullptr;

namespace {

// Renderables start with a count of 1, which belongs to the caller of Create. Null when the pool
// is out.
template <class T> T* FytMakeRenderable()
{
    void* block = gpNonGCPoolManager->Allocate(sizeof(T));
    return block ? new (block) T() : nullptr;
}

// T must be the object's exact type, since its size goes back to the pool. That is why each final
// class has its own DeleteThis.
template <class T> void FytFreeRenderable(const T* r)
{
    auto* self = const_cast<T*>(r);
    self->~T();
    gpNonGCPoolManager->Deallocate(self, sizeof(T));
}

char* FytCopyText(const char* text)
{
    // The terminator is counted, so "abc" takes 4 bytes.
    const std::size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(gpNonGCPoolManager->Allocate(static_cast<uint32_t>(n)));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void FytFreeText(char*& text)
{
    // The size is worked out again from the text, so a held string must not change its length in
    // place: "abc" gives back 4 bytes.
    if (text) gpNonGCPoolManager->Deallocate(text, static_cast<uint32_t>(std::strlen(text) + 1));
    text = nullptr;
}

void FytSetText(char*& held, const char* text)
{
    // strcmp and strlen both need a real string, so null is replaced first.
    if (!text) text = "";
    if (held && std::strcmp(held, text) == 0) return;
    // The old text is freed before the new one is copied, so text must not point into the middle
    // of held. If the copy fails, held is left null.
    FytFreeText(held);
    held = FytCopyText(text);
}

}  // namespace

FytRenderableGeometry* FytRenderableGeometry::Create(void* renderUnit, FytFile* file)
{
    FytRenderableGeometry* g = FytMakeRenderable<FytRenderableGeometry>();
    if (!g) return nullptr;
    g->mRenderUnit = renderUnit;
    // Stored without taking a reference. The render list asks GetFile instead, and holds back the
    // file's deletion while a buffer draws this geometry.
    g->mpFile = file;
    // Counted only after success, so it balances the decrement in the destructor.
    ++nRenderableGeometries;
    return g;
}

FytRenderableGeometry::~FytRenderableGeometry()
{
    if (gFytFuncs.pfnFreeRenderingUnit) gFytFuncs.pfnFreeRenderingUnit(mRenderUnit);
    --nRenderableGeometries;
}

void FytRenderableGeometry::DeleteThis() const { FytFreeRenderable(this); }

FytRenderableString* FytRenderableString::Create(void* hostString)
{
    FytRenderableString* s = FytMakeRenderable<FytRenderableString>();
    if (!s) return nullptr;
    s->mString = hostString;
    ++nRenderableStrings;
    return s;
}

FytRenderableString::~FytRenderableString()
{
    // The empty asset string is shared and does not belong to this object, so it is not handed
    // back.
    if (mString && mString != FytCIH::sEmptyAssetString && gFytFuncs.pfnDeallocateString)
        gFytFuncs.pfnDeallocateString(mString, 2);
    --nRenderableStrings;
}

void FytRenderableString::DeleteThis() const { FytFreeRenderable(this); }

FytRenderableCustomControl* FytRenderableCustomControl::Create(void* zid)
{
    FytRenderableCustomControl* c = FytMakeRenderable<FytRenderableCustomControl>();
    if (!c) return nullptr;
    c->mZid = zid;
    ++nRenderableCustomControls;
    return c;
}

FytRenderableCustomControl::~FytRenderableCustomControl()
{
    // The Z-id is queued and not destroyed here, because the last reference can go on a thread
    // other than the render thread.
    if (mZid && gFytFuncs.pfnDestroyCustomControlZid && spFreeQueue) spFreeQueue->Enqueue(mZid);
    FytFreeText(mszType);
    FytFreeText(mszTarget);
    FytFreeText(mszProperties);
    --nRenderableCustomControls;
}

void FytRenderableCustomControl::DeleteThis() const { FytFreeRenderable(this); }

void FytRenderableCustomControl::Set(const char* type, const char* target, const char* properties)
{
    // Until the first call mszType is null, so a control without a Z-id draws nothing.
    FytSetText(mszType, type);
    FytSetText(mszTarget, target);
    FytSetText(mszProperties, properties);
}
