/*
 * Draws a clip's placeholder geometry with a shared, counted texture. SetIds takes a reference
 * from the numbered library, and Render polls the load and makes the texture once the asset is
 * there. The destructor passes the reference to a global queue instead of releasing it, and
 * UnloadQueuedItems later works through that queue, keeping the entries whose load is still
 * running. One mutex guards the queue in all three functions that use it.
 */
#include "core/thread/Mutex.h"
#include "fyt/fytaux/NewDelete.h"
#include "fyt/fytaux/SwappableImageFactory.h"
#include "fyt/fytaux/TextureTables.h"

namespace Qx::fytaux::runtime {

Qx::Thread::AtomicInt<long> SwappableImage::snInstanceCount(0);
CoreVector<SwappableImageUnloader>* spSwappableImageUnloaderQueue = nullptr;

namespace {

// Destroyed images append on the simulation side while the render side
// rewrites the queue.
Qx::Thread::Mutex& UnloaderQueueLock()
{
    static Qx::Thread::Mutex sLock;
    return sLock;
}

}  // namespace

bool ProcessLoad(SwappableImageLibrarySet* set, unsigned int uLib, unsigned int uItem, TextureRef* ref)
{
    SwappableImageLibrary* library = set ? set->GetLibrary(uLib) : nullptr;
    // Polls the load once per call; false means nothing was changed below and the caller may try
    // again later.
    if (!library || !ref || !ref->ProcessLoad(library->m_pPackage, uItem)) return false;
    ref->CreateFromAsset(library->m_pTextureFactory);
    if (library->m_pPackage) library->m_pPackage->UnloadAsset(static_cast<long>(uItem));
    // Gives back the count that Register added, not the caller's: a new reference starts at 1,
    // registration makes it 2, and this returns it to 1.
    ref->Release();
    return true;
}

bool SwappableImageUnloader::AttemptUnload()
{
    if (!m_pTexture) return true;
    // A started load that has not yet become a texture must be finished first; a reference with a
    // texture, or whose load never began, can go at once.
    const bool releasable = m_pTexture->IsCreated() || !m_pTexture->m_bLoadProcessed;
    if (!releasable && !ProcessLoad(m_pLibrarySet, m_uLibrary, m_uItem, m_pTexture)) return false;
    m_pTexture->Release();
    m_pLibrarySet = nullptr;
    m_uLibrary = m_uItem = 0;
    m_pTexture = nullptr;
    return true;
}

SwappableImage::SwappableImage(SwappableImageLibrarySet* libraries, FytValue* clip, unsigned short library,
                               unsigned short item)
    : m_uLibrary(kNone), m_uItem(kNone), m_pTexture(nullptr), m_pMovieClip(clip), m_uFramesLoaded(0),
      m_uFadeFrames(0), m_pLibrarySet(libraries)
{
    snInstanceCount.Increment();
    SetIds(library, item);
}

SwappableImage::~SwappableImage()
{
    snInstanceCount.Decrement();
    Qx::Thread::Mutex& lock = UnloaderQueueLock();
    lock.Lock();
    if (!spSwappableImageUnloaderQueue)
        spSwappableImageUnloaderQueue = FYTAUX_NEW("SIUnloadQueue") CoreVector<SwappableImageUnloader>();
    // The numbers go along because finishing a load needs the library looked up again.
    if (spSwappableImageUnloaderQueue)
        spSwappableImageUnloaderQueue->push_back({m_pLibrarySet, m_uLibrary, m_uItem, m_pTexture});
    lock.Unlock();
    m_pTexture = nullptr;
}

void SwappableImage::SetUnused()
{
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    m_uLibrary = m_uItem = kNone;
}

void SwappableImage::SetIds(unsigned short uLib, unsigned short uItem)
{
    // One missing number empties both, so SetIds(3, 0xFFFF) leaves the control without an image.
    if (uLib == kNone || uItem == kNone) uLib = uItem = kNone;
    if (uLib == m_uLibrary && uItem == m_uItem) return;
    const bool unloading = m_uLibrary != kNone && m_uItem != kNone;
    const bool loading = uLib != kNone;
    if (unloading || loading) SetUnused();
    if (!loading) return;
    SwappableImageLibrary* library = m_pLibrarySet ? m_pLibrarySet->GetLibrary(uLib) : nullptr;
    // SetUnused has already reset both numbers to kNone, so a later call with the same pair is not
    // taken for unchanged and looks again.
    if (!library) return;
    m_pTexture = library->GetTexture(uItem);
    m_uLibrary = uLib;
    m_uItem = uItem;
    m_uFramesLoaded = 0;
}

void SwappableImage::Render(BaseRenderParams& params, IGeometry* pBounds)
{
    if (!m_pTexture) return;
    if (!m_pTexture->IsCreated() && !ProcessLoad(m_pLibrarySet, m_uLibrary, m_uItem, m_pTexture)) return;
    ITexture* texture = m_pTexture->GetTexture();
    if (!texture || !pBounds) return;
    SingleTextureTable table(texture);
    pBounds->SetTextureTable(&table);
    pBounds->ForceDispatch();
    pBounds->Render(params);
    // The table is a local object, so the geometry must not keep its address past this call.
    pBounds->SetTextureTable(nullptr);
}

void SwappableImage::UnloadQueuedItems()
{
    Qx::Thread::Mutex& lock = UnloaderQueueLock();
    lock.Lock();
    if (spSwappableImageUnloaderQueue && !spSwappableImageUnloaderQueue->empty()) {
        CoreVector<SwappableImageUnloader> waiting;
        for (SwappableImageUnloader& unloader : *spSwappableImageUnloaderQueue)
            if (!unloader.AttemptUnload()) waiting.push_back(unloader);
        spSwappableImageUnloaderQueue->swap(waiting);
    }
    lock.Unlock();
}

void SwappableImage::DestroyQueue()
{
    Qx::Thread::Mutex& lock = UnloaderQueueLock();
    lock.Lock();
    // Frees the entries without attempting them, so references still queued are not released here.
    FYTAUX_DELETE(spSwappableImageUnloaderQueue, kFytAuxAllocatorCore);
    spSwappableImageUnloaderQueue = nullptr;
    lock.Unlock();
}

}  // namespace Qx::fytaux::runtime
