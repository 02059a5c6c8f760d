// The render list's buffers, their hand-over between the threads, and the
// deferred deletion of movie files.
#include "fyt/render/FytRenderList.h"

#include <cstring>
#include <new>

#include "fyt/FytPool.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderables.h"

// Null before Initialize and after Shutdown. The FytRenderList functions test it, so without a set
// they record and draw nothing, while Destroy frees the file at once.
FytRenderListSet* gpRenderListSet = nullptr;

// Shared by all buffers: a ring of the last ten closing sizes, so the threshold follows the recent
// frames and not one buffer's own history.
uint32_t FytRenderBuffer::suSizes[10];
uint32_t FytRenderBuffer::suCloseCount = 0;
uint32_t FytRenderBuffer::suShrinkThreshold = 4;

// ---- FytRenderListArray

FytRenderListArray::FytRenderListArray(unsigned n) { Reserve(n); }

FytRenderListArray::~FytRenderListArray()
{
    if (first) gpNonGCPoolManager->Deallocate(first, capacity * sizeof(void*));
}

void FytRenderListArray::Reserve(unsigned n)
{
    // The array never shrinks. When the pool refuses, the old block and capacity stay as they
    // were, so a caller has to compare size and capacity again.
    if (n <= capacity) return;
    auto** grown = static_cast<void**>(gpNonGCPoolManager->Allocate(n * sizeof(void*)));
    if (!grown) return;
    // Taken before first moves, because Size() is computed from first and last.
    const unsigned size = Size();
    if (first) {
        std::memcpy(grown, first, size * sizeof(void*));
        gpNonGCPoolManager->Deallocate(first, capacity * sizeof(void*));
    }
    first = grown;
    last = grown + size;
    capacity = n;
}

void FytRenderListArray::Add(void* v)
{
    // Growing by half plus two lets an empty array grow too: 0, 2, 5, 9. If growth fails, the test
    // below drops the entry.
    if (Size() == capacity) Reserve(capacity + capacity / 2 + 2);
    if (Size() < capacity) *last++ = v;
}

bool FytRenderListArray::Find(const void* v, void*** where) const
{
    for (void** p = first; p != last; ++p)
        if (*p == v) {
            if (where) *where = p;
            return true;
        }
    return false;
}

void FytRenderListArray::Remove(const void* v)
{
    // out never runs ahead of p, so one pass compacts the entries in place.
    void** out = first;
    for (void** p = first; p != last; ++p)
        if (*p != v) *out++ = *p;
    last = out;
}

// ---- FytRenderElement

FytRenderElement::FytRenderElement(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
                                   FytRenderableGeometry* geometry)
    : mInfo(info), mpGeometry(geometry), mpRenderable(renderable), mpRenderItem(const_cast<FytRenderItem*>(item))
{
    // The element owns one reference to each non-null object and gives it up in the destructor.
    if (mpRenderable) mpRenderable->AddRef();
    if (mpGeometry) mpGeometry->AddRef();
    if (mpRenderItem) FytRenderItem::AddReference(mpRenderItem);
}

FytRenderElement::~FytRenderElement()
{
    if (mpRenderable) mpRenderable->Release();
    if (mpGeometry) mpGeometry->Release();
    if (mpRenderItem) FytRenderItem::ReleaseReference(mpRenderItem);
}

void FytRenderElement::CopyFrom(const FytRenderElement& other)
{
    if (this == &other) return;
    // Afterwards both elements own their own references. The new ones are taken before the old
    // ones are dropped, so nothing that both share is freed in between.
    if (other.mpRenderable) other.mpRenderable->AddRef();
    if (other.mpGeometry) other.mpGeometry->AddRef();
    if (other.mpRenderItem) FytRenderItem::AddReference(other.mpRenderItem);
    if (mpRenderable) mpRenderable->Release();
    if (mpGeometry) mpGeometry->Release();
    if (mpRenderItem) FytRenderItem::ReleaseReference(mpRenderItem);
    mInfo = other.mInfo;
    mpRenderable = other.mpRenderable;
    mpGeometry = other.mpGeometry;
    mpRenderItem = other.mpRenderItem;
}

void FytRenderElement::DestroyEffect()
{
    if (!mpRenderable && !mpGeometry && mInfo.meMaskOper == FytMaskRenderOperation_Subtract &&
        gFytFuncs.pfnDestroyEffect)
        gFytFuncs.pfnDestroyEffect(mInfo.mpEffect);
}

bool FytRenderElement::Contains(const FytFile* file) const
{
    // String and custom control renderables report no file, so for them only the geometry decides.
    return (mpRenderable && mpRenderable->GetFile() == file) || (mpGeometry && mpGeometry->GetFile() == file);
}

// ---- FytRenderBuffer

FytRenderBuffer::FytRenderBuffer()
{
    // Resets the statistics shared by all buffers; a set builds its three together, before the
    // first close is recorded.
    std::memset(suSizes, 0, sizeof(suSizes));
    suCloseCount = 0;
    suShrinkThreshold = 4;
    mList = static_cast<FytRenderElement*>(gpNonGCPoolManager->Allocate(4 * sizeof(FytRenderElement)));
    muCapacity = mList ? 4 : 0;
}

FytRenderBuffer::~FytRenderBuffer()
{
    // UnsafeClear returns early while this flag is set, and the elements' references would then
    // never be released.
    mbRendering = false;
    UnsafeClear();
    if (mList) gpNonGCPoolManager->Deallocate(mList, muCapacity * sizeof(FytRenderElement));
}

// Elements move bytewise: their references travel with them.
bool FytRenderBuffer::MoveTo(unsigned capacity)
{
    // The capacity must be at least muSize. On failure the old block stays in use.
    auto* grown = static_cast<FytRenderElement*>(gpNonGCPoolManager->Allocate(capacity * sizeof(FytRenderElement)));
    if (!grown) return false;
    if (mList) {
        std::memcpy(static_cast<void*>(grown), static_cast<const void*>(mList), muSize * sizeof(FytRenderElement));
        gpNonGCPoolManager->Deallocate(mList, muCapacity * sizeof(FytRenderElement));
    }
    mList = grown;
    muCapacity = capacity;
    return true;
}

void FytRenderBuffer::Add(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
                          FytRenderableGeometry* geometry)
{
    // A full buffer doubles, 4 to 8 to 16. If the pool is out, the element is dropped before it
    // takes any reference.
    if (muSize == muCapacity && !MoveTo(muCapacity ? muCapacity * 2 : 4)) return;
    FytRenderElement* slot = &mList[muSize];
    std::memset(static_cast<void*>(slot), 0, sizeof(*slot));
    new (slot) FytRenderElement(info, item, renderable, geometry);
    ++muSize;
}

void FytRenderBuffer::Clear()
{
    // Render keeps this lock until EndRender, so a clear from another thread waits for the frame
    // being drawn.
    mLock.Lock();
    UnsafeClear();
    mLock.Unlock();
}

void FytRenderBuffer::UnsafeClear()
{
    if (mbRendering) return;
    for (uint32_t i = 0; i < muSize; ++i) {
        // Effects are handed back here and not after drawing, because a completed buffer may be
        // drawn several times before it is reused.
        mList[i].DestroyEffect();
        mList[i].~FytRenderElement();
    }
    muSize = 0;
    mbClosed = false;
}

void FytRenderBuffer::SetCloseSize(unsigned size)
{
    // Ten closes with one of size 90 and nine of 30 set the threshold to 90 at the tenth, and it
    // holds until the twentieth. It never falls below 4.
    suSizes[suCloseCount % 10] = size;
    ++suCloseCount;
    if (suCloseCount % 10 != 0) return;
    uint32_t largest = 4;
    for (uint32_t s : suSizes)
        if (s > largest) largest = s;
    suShrinkThreshold = largest;
}

void FytRenderBuffer::Close()
{
    SetCloseSize(muSize);
    // Memory is given back only when the frame is well below the recent peak. With a threshold of
    // 64 and a capacity of 128, size 41 gives 63 and shrinks to 64, while size 42 gives 64.5 and
    // keeps the block.
    if (1.5f * static_cast<float>(muSize + 1) < static_cast<float>(suShrinkThreshold) &&
        muCapacity > suShrinkThreshold)
        Shrink(suShrinkThreshold);
    mbClosed = true;
}

void FytRenderBuffer::Shrink(unsigned n)
{
    // MoveTo copies muSize elements, so the new block must hold them; the strict test also leaves
    // a free slot.
    if (muSize < n && n < muCapacity) MoveTo(n);
}

void FytRenderBuffer::Render(unsigned levelMask)
{
    // A cleared buffer, or one still being recorded, is not closed and draws nothing.
    if (!mbClosed) return;
    for (uint32_t i = 0; i < muSize; ++i) mList[i].Render(levelMask);
}

bool FytRenderBuffer::Contains(const FytFile* file) const
{
    for (uint32_t i = 0; i < muSize; ++i)
        if (mList[i].Contains(file)) return true;
    return false;
}

// ---- FytRenderListSet

FytRenderListSet::~FytRenderListSet()
{
    for (FytRenderBuffer& b : mLists) {
        b.mbRendering = false;
        b.Clear();
    }
    // With the buffers emptied, no element refers to a queued file any more, so this call drains
    // the queue.
    ReleaseFileQueue();
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor.
void* FytRenderListSet::operator new(std::size_t size) noexcept
{
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(size) : nullptr;
}

void FytRenderListSet::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, size);
}

bool FytRenderListSet::Open()
{
    // Publishes the frame just recorded before the index moves on.
    Close();
    ++muCurrent;
    // The next buffer can still be in use when drawing lags. While frame 3 is drawn from buffer 0
    // and frame 5 is the current one, frame 6 would need buffer 0 again, so the index steps back
    // and the caller gets false.
    if (GetList()->IsRendering()) {
        --muCurrent;
        return false;
    }
    GetList()->Clear();
    return true;
}

void FytRenderListSet::Close()
{
    FytRenderBuffer* current = GetList();
    // Open closes as well, so after an explicit Close this test keeps the same size from being
    // recorded twice.
    if (!current->mbClosed) current->Close();
    // Advanced only after the buffer is closed, since Render starts from this index and an open
    // buffer draws nothing.
    muComplete = muCurrent;
    ReleaseFileQueue();
}

void FytRenderListSet::Add(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
                           FytRenderableGeometry* geometry)
{
    if (mbStop) return;
    GetList()->Add(info, item, renderable, geometry);
}

void FytRenderListSet::Render(unsigned levelMask)
{
    // Remembered separately, because muComplete may advance during drawing and EndRender has to
    // unlock this same buffer.
    muRender = muComplete;
    FytRenderBuffer& buffer = mLists[muRender % 3];
    // Held beyond this call: every Render needs an EndRender, or the next Clear of this buffer
    // blocks.
    buffer.mLock.Lock();
    buffer.mbRendering = true;
    buffer.Render(levelMask);
}

void FytRenderListSet::EndRender()
{
    FytRenderBuffer& buffer = mLists[muRender % 3];
    // Without a matching Render the flag is false, and a lock that is not held is not released.
    if (buffer.mbRendering) {
        buffer.mbRendering = false;
        buffer.mLock.Unlock();
    }
    muRender = 0;
}

void FytRenderListSet::Stop()
{
    // Set before the clearing, so that elements added from now on are dropped and do not refill a
    // cleared buffer.
    mbStop = true;
    for (FytRenderBuffer& b : mLists) b.Clear();
    ReleaseFileQueue();
}

bool FytRenderListSet::Contains(const FytFile* file) const
{
    for (const FytRenderBuffer& b : mLists)
        if (b.Contains(file)) return true;
    return false;
}

bool FytRenderListSet::AttemptDestroy(FytFile* file)
{
    if (Contains(file)) return false;
    FytFileDelete(file);
    return true;
}

void FytRenderListSet::Destroy(FytFile* file)
{
    mQueueLock.Lock();
    // A second queue entry for the same file would lead to a second deletion.
    const bool queued = mFileFreeQueue.Find(file, nullptr);
    mQueueLock.Unlock();
    if (queued || AttemptDestroy(file)) return;
    mQueueLock.Lock();
    mFileFreeQueue.Add(file);
    mQueueLock.Unlock();
}

void FytRenderListSet::ReleaseFileQueue()
{
    mQueueLock.Lock();
    for (void** p = mFileFreeQueue.first; p != mFileFreeQueue.last; ++p) {
        auto* file = static_cast<FytFile*>(*p);
        if (file->mRefCount != 0) {
            *p = nullptr;  // taken again: it lives on
        } else if (!Contains(file)) {
            FytFileDelete(file);
            *p = nullptr;
        }
    }
    // Settled entries were only nulled during the walk, so the loop's pointers stayed valid; they
    // are compacted here in one go. Files still being drawn remain for the next Close.
    mFileFreeQueue.Remove(nullptr);
    mQueueLock.Unlock();
}

// ---- FytRenderList

void FytRenderList::Initialize()
{
    gRenderListLock.Lock();
    // Tested under the lock, so that two threads starting together create one set.
    if (!gpRenderListSet) gpRenderListSet = new FytRenderListSet();
    gRenderListLock.Unlock();
}

bool FytRenderList::Open() { return gpRenderListSet && gpRenderListSet->Open(); }

void FytRenderList::Add(const FytRenderInfo& info, const FytRenderItem* item, IFytRenderable* renderable,
                        FytRenderableGeometry* geometry)
{
    if (gpRenderListSet) gpRenderListSet->Add(info, item, renderable, geometry);
}

void FytRenderList::Close()
{
    if (gpRenderListSet) gpRenderListSet->Close();
}

void FytRenderList::StartRender() {}

void FytRenderList::Render(unsigned levelMask)
{
    gRenderListLock.Lock();
    if (gpRenderListSet) gpRenderListSet->Render(levelMask);
    gRenderListLock.Unlock();
}

void FytRenderList::EndRender()
{
    if (gpRenderListSet) gpRenderListSet->EndRender();
}

void FytRenderList::Stop()
{
    if (gpRenderListSet) gpRenderListSet->Stop();
}

bool FytRenderList::IsStopped() { return gpRenderListSet && gpRenderListSet->mbStop; }

void FytRenderList::Restart()
{
    if (gpRenderListSet) gpRenderListSet->mbStop = false;
}

void FytRenderList::Shutdown()
{
    gRenderListLock.Lock();
    FytRenderListSet* set = gpRenderListSet;
    // Cleared before the delete, so a FytRenderList::Destroy reached from the set's destructor
    // frees its file directly and does not queue it in a dying set.
    gpRenderListSet = nullptr;
    delete set;
    gRenderListLock.Unlock();
}

void FytRenderList::Destroy(FytFile* file)
{
    // Null must stop here: string and control renderables return a null file, so Contains would
    // match them.
    if (!file) return;
    if (!gpRenderListSet)
        FytFileDelete(file);
    else
        gpRenderListSet->Destroy(file);
}
