/*
 * Loads library items into counted textures that several controls can share, and destroys them in
 * stages. GetTexture returns the registered reference for an item, or makes and registers a new
 * one; ProcessLoad then polls its asset load, and CreateFromAsset turns the result into a texture.
 * When the last count goes, the reference leaves its registrar and queues its texture rather than
 * destroying it. DestroyQueuedTextures empties the queues. The registrar's map and the set's map
 * each have their own lock.
 */
#include "fyt/fytaux/SwappableImageLibrary.h"

#include <cstring>

#include "core/thread/ThreadTime.h"
#include "fyt/fytaux/NewDelete.h"
#include "fyt/fytaux/SwappableImageFactory.h"
#include "fyt/fytaux/TaskAsyncLoad.h"

namespace Qx::fytaux::runtime {

Qx::Thread::AtomicInt<long> TextureRef::snInstanceCount(0);
Qx::Thread::AtomicInt<long> SwappableImageLibrary::snInstanceCount(0);

namespace {

// With 1 ms sleeps, 500 waits limit the destructor's wait for a running load to about half a
// second.
constexpr int kTextureRefLoadWaits = 500;
constexpr Qx::Thread::ThreadTime kTextureRefLoadWaitMs = 1;

}  // namespace

// ---- TextureRef

TextureRef::TextureRef(ResourceQueue<ITexture>* queue)
    : m_uRefCount(1), m_pTexture(nullptr), m_pQueue(queue), m_pRegistrar(nullptr), m_pLoadTask(nullptr),
      m_bLoadProcessed(false)
{
    snInstanceCount.Increment();
}

TextureRef::~TextureRef()
{
    if (m_pRegistrar) m_pRegistrar->Unregister(this);
    if (m_pTexture && m_pQueue) m_pQueue->Unload(m_pTexture, false);
    if (m_pLoadTask) {
        for (int i = 0; i < kTextureRefLoadWaits && !m_pLoadTask->IsFinished(); ++i)
            Qx::Thread::ThreadSleep(kTextureRefLoadWaitMs);
        bool final = false;
        // A task still present means its output was never handed to a texture, so the asset is
        // deleted here along with it.
        FYTAUX_DELETE(static_cast<IAsset*>(m_pLoadTask->GetOutput(final)), kFytAuxAllocatorCore);
        FYTAUX_DELETE(m_pLoadTask, kFytAuxAllocatorCore);
    }
    m_pTexture = nullptr;
    m_pQueue = nullptr;
    m_pRegistrar = nullptr;
    m_pLoadTask = nullptr;
    snInstanceCount.Decrement();
}

void TextureRef::Release()
{
    // The object may be gone after this, so a caller must not use it once its own count is given
    // back.
    if (m_uRefCount.Decrement() == 0) FYTAUX_DELETE(this, kFytAuxAllocatorCore);
}

bool TextureRef::ProcessLoad(IAssetPackage* pPackage, unsigned long nID)
{
    if (!m_pLoadTask) {
        m_pLoadTask = FYTAUX_NEW("TaskAsyncLoad") TaskAsyncLoad<IAssetPackage>(pPackage, static_cast<long>(nID));
        // AttemptUnload reads this flag to tell a started load from one never begun; it stays set
        // after the task is deleted.
        m_bLoadProcessed = true;
    }
    if (!m_pLoadTask) return false;
    m_pLoadTask->Process(nullptr);
    return m_pLoadTask->IsFinished();
}

void TextureRef::CreateFromAsset(ITextureFactory* pTextureFactory)
{
    if (m_pTexture || !m_pLoadTask) return;
    bool final = false;
    auto* asset = static_cast<IAsset*>(m_pLoadTask->GetOutput(final));
    if (asset) {
        // The texture takes the asset; without a factory nothing will.
        if (pTextureFactory) m_pTexture = pTextureFactory->CreateTexture(asset);
        else FYTAUX_DELETE(asset, kFytAuxAllocatorCore);
    }
    FYTAUX_DELETE(m_pLoadTask, kFytAuxAllocatorCore);
    // Cleared so that the destructor neither waits on the task nor deletes it a second time.
    m_pLoadTask = nullptr;
}

// ---- TextureRegistrar

void TextureRegistrar::Register(unsigned long id, TextureRef* ref)
{
    if (!ref) return;
    // The registration holds its own count, so a new reference goes from 1 to 2 here.
    ref->AddRef();
    m_MapLock.Lock();
    const auto it = m_Map.find(static_cast<uint32_t>(id));
    if (it == m_Map.end()) {
        m_Map.emplace(static_cast<uint32_t>(id), ref);
        ref->m_pRegistrar = this;
    } else {
        it->second = ref;
    }
    m_MapLock.Unlock();
}

TextureRef* TextureRegistrar::Get(unsigned long id)
{
    m_MapLock.Lock();
    const auto it = m_Map.find(static_cast<uint32_t>(id));
    TextureRef* ref = it == m_Map.end() ? nullptr : it->second;
    if (ref) ref->AddRef();
    m_MapLock.Unlock();
    return ref;
}

void TextureRegistrar::Unregister(TextureRef* ref)
{
    m_MapLock.Lock();
    // The ids are collected first because erasing from the map inside the loop would invalidate
    // its iterator. One reference may stand under several ids.
    CoreVector<uint32_t> ids;
    for (const auto& entry : m_Map)
        if (entry.second == ref) ids.push_back(entry.first);
    for (uint32_t id : ids) Unregister(id);
    m_MapLock.Unlock();
}

// Takes no lock, because the overload above calls it with m_MapLock held, and gives no count back.
void TextureRegistrar::Unregister(unsigned long id) { m_Map.erase(static_cast<uint32_t>(id)); }

void TextureRegistrar::Clear()
{
    m_MapLock.Lock();
    for (auto it = m_Map.begin(); it != m_Map.end();) {
        TextureRef* ref = it->second;
        it = m_Map.erase(it);
        // Told first, so that its end does not come back for the lock.
        ref->m_pRegistrar = nullptr;
        ref->Release();
    }
    m_Map.clear();
    m_MapLock.Unlock();
}

// ---- SwappableImageLibrary

SwappableImageLibrary::SwappableImageLibrary(IAssetPackage* package, ITextureFactory* textureFactory,
                                             ResourceQueue<ITexture>* queue, LoadType loadType, const char* resName)
    : m_pPackage(package), m_pTextureFactory(textureFactory), m_pQueue(queue), m_eLoadType(loadType),
      m_szResName(nullptr)
{
    snInstanceCount.Increment();
    Qx::Allocator::ICoreAllocator* allocator = FytAuxGetAllocator(kFytAuxAllocatorCore);
    if (resName && allocator) {
        // The terminator is included, so "abc" takes 4 bytes. The destructor measures the name
        // again for Free, so its length must not change.
        const std::size_t n = std::strlen(resName) + 1;
        m_szResName = static_cast<char*>(allocator->Alloc(n, "SwappableImageLibrary::m_szResName", 0));
        if (m_szResName) std::memcpy(m_szResName, resName, n);
    }
}

SwappableImageLibrary::~SwappableImageLibrary()
{
    snInstanceCount.Decrement();
    // The references go before the package: a load still running needs it.
    m_Registrar.Clear();
    if (m_pPackage) m_pPackage->Release();
    m_pPackage = nullptr;
    if (m_szResName)
        if (Qx::Allocator::ICoreAllocator* allocator = FytAuxGetAllocator(kFytAuxAllocatorCore))
            allocator->Free(m_szResName, std::strlen(m_szResName) + 1);
    m_szResName = nullptr;
}

TextureRef* SwappableImageLibrary::GetTexture(unsigned long uId)
{
    // Get has already added the caller's count.
    if (TextureRef* known = m_Registrar.Get(uId)) return known;
    TextureRef* ref = FYTAUX_NEW("fytaux:TextureRef") TextureRef(m_pQueue);
    if (!ref) return nullptr;
    // The texture itself is made at the first draw, once the asset is there.
    if (m_eLoadType == LoadType_Sync && m_pPackage)
        while (!ref->ProcessLoad(m_pPackage, uId)) Qx::Thread::ThreadSleep(0);
    // With LoadType_Sync and a package, the loop above has blocked until the asset arrived, so
    // other controls find the item only after that. Otherwise the load has not started yet.
    m_Registrar.Register(uId, ref);
    return ref;
}

// ---- SwappableImageLibrarySet

SwappableImageLibrarySet::~SwappableImageLibrarySet()
{
    m_LibrariesLock.Lock();
    // The check means that a library entered under two numbers, or already waiting in the queue,
    // is queued once and so deleted once.
    for (auto& entry : m_Libraries) m_LibraryQueue.Unload(entry.second, true);
    m_Libraries.clear();
    m_LibrariesLock.Unlock();
    // The libraries give their textures to the texture queue as they go.
    m_LibraryQueue.Destroy();
    m_TextureQueue.Destroy();
}

void SwappableImageLibrarySet::AddLibrary(unsigned long id, SwappableImageLibrary* library)
{
    if (!library) return;
    m_LibrariesLock.Lock();
    SwappableImageLibrary*& slot = m_Libraries[static_cast<uint32_t>(id)];
    // A replaced library stays alive until the library queue is next destroyed. Adding the same
    // library under its number again queues nothing.
    if (slot && slot != library) m_LibraryQueue.Unload(slot, true);
    slot = library;
    m_LibrariesLock.Unlock();
}

SwappableImageLibrary* SwappableImageLibrarySet::GetLibrary(unsigned long id)
{
    // The lock covers only the lookup. The returned pointer carries no count, so it must not be
    // kept after a replaced library's queue is destroyed.
    m_LibrariesLock.Lock();
    const auto it = m_Libraries.find(static_cast<uint32_t>(id));
    SwappableImageLibrary* library = it == m_Libraries.end() ? nullptr : it->second;
    m_LibrariesLock.Unlock();
    return library;
}

void SwappableImageLibrarySet::DestroyQueuedTextures()
{
    // Libraries go first because their destructors can queue textures, which the next line then
    // destroys. Textures that UnloadQueuedItems adds to the queue wait for the next call.
    m_LibraryQueue.Destroy();
    m_TextureQueue.Destroy();
    SwappableImage::UnloadQueuedItems();
}

}  // namespace Qx::fytaux::runtime
