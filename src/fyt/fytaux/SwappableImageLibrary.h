// Numbered image libraries for swappable images: each library is an asset
// package of images, loaded on demand into textures that controls share
// through counted references; released textures and libraries wait in
// resource queues until the render side destroys them.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/thread/AtomicInt.h"
#include "core/thread/SpinLock.h"
#include "fyt/fytaux/CoreContainers.h"
#include "fyt/fytaux/IAsset.h"
#include "fyt/fytaux/ITexture.h"
#include "fyt/fytaux/ResourceQueue.h"
#include "fyt/fytaux/TaskList.h"

namespace Qx::fytaux::runtime {

class TextureRegistrar;

// One library item's texture, shared by the controls that show it.
class TextureRef {
public:
    explicit TextureRef(ResourceQueue<ITexture>* queue);
    // Leaves its registrar, queues its texture and waits out a running load.
    ~TextureRef();
    TextureRef(const TextureRef&) = delete;
    TextureRef& operator=(const TextureRef&) = delete;

    void AddRef() { m_uRefCount.Increment(); }
    // The last reference destroys it.
    void Release();
    ITexture* GetTexture() const { return m_pTexture; }
    bool IsCreated() const { return m_pTexture != nullptr; }
    // Starts the asset's load on the first call; whether the asset is there.
    bool ProcessLoad(IAssetPackage* pPackage, unsigned long nID);
    // Makes the texture from the arrived asset and ends the load.
    void CreateFromAsset(ITextureFactory* pTextureFactory);

    Qx::Thread::AtomicInt<long> m_uRefCount;
    ITexture* m_pTexture;
    ResourceQueue<ITexture>* m_pQueue;
    TextureRegistrar* m_pRegistrar;
    ITask* m_pLoadTask;
    bool m_bLoadProcessed;

    static Qx::Thread::AtomicInt<long> snInstanceCount;
};

// A library's texture references by item id.
class TextureRegistrar {
public:
    TextureRegistrar() = default;
    ~TextureRegistrar() { Clear(); }
    TextureRegistrar(const TextureRegistrar&) = delete;
    TextureRegistrar& operator=(const TextureRegistrar&) = delete;

    // Takes a reference; a second reference for an id replaces the first.
    void Register(unsigned long id, TextureRef* ref);
    // The reference with one more count for the caller, or null.
    TextureRef* Get(unsigned long id);
    void Unregister(TextureRef* ref);
    void Unregister(unsigned long id);
    // Gives one reference back for every entry, whatever its state.
    void Clear();

    std::unordered_map<uint32_t, TextureRef*, std::hash<uint32_t>, std::equal_to<uint32_t>,
                       CoreStdAllocator<std::pair<const uint32_t, TextureRef*>>>
        m_Map;
    Qx::Thread::SpinLock m_MapLock;
};

class SwappableImageLibrary {
public:
    enum LoadType {
        LoadType_Sync = 0,   // loaded when first asked for
        LoadType_Async = 1,  // loaded when first drawn
    };

    // The library holds the package until it goes; the name is copied.
    SwappableImageLibrary(IAssetPackage* package, ITextureFactory* textureFactory, ResourceQueue<ITexture>* queue,
                          LoadType loadType, const char* resName);
    ~SwappableImageLibrary();
    SwappableImageLibrary(const SwappableImageLibrary&) = delete;
    SwappableImageLibrary& operator=(const SwappableImageLibrary&) = delete;

    // The item's reference with one count for the caller.
    TextureRef* GetTexture(unsigned long uId);

    TextureRegistrar m_Registrar;
    IAssetPackage* m_pPackage;
    ITextureFactory* m_pTextureFactory;
    ResourceQueue<ITexture>* m_pQueue;
    LoadType m_eLoadType;
    char* m_szResName;

    static Qx::Thread::AtomicInt<long> snInstanceCount;
};

// The libraries by number, and the queues of what waits to be destroyed.
class SwappableImageLibrarySet {
public:
    explicit SwappableImageLibrarySet(ITextureFactory* textureFactory) : m_pTextureFactory(textureFactory) {}
    ~SwappableImageLibrarySet();
    SwappableImageLibrarySet(const SwappableImageLibrarySet&) = delete;
    SwappableImageLibrarySet& operator=(const SwappableImageLibrarySet&) = delete;

    // The host fills the set: the set owns the library (made on allocator 0);
    // one it replaces waits in the library queue.
    void AddLibrary(unsigned long id, SwappableImageLibrary* library);
    SwappableImageLibrary* GetLibrary(unsigned long id);
    // Render side: queued libraries, then queued textures, then the pending unloads.
    void DestroyQueuedTextures();

    ResourceQueue<ITexture> m_TextureQueue;
    ResourceQueue<SwappableImageLibrary> m_LibraryQueue;
    std::unordered_map<uint32_t, SwappableImageLibrary*, std::hash<uint32_t>, std::equal_to<uint32_t>,
                       CoreStdAllocator<std::pair<const uint32_t, SwappableImageLibrary*>>>
        m_Libraries;
    Qx::Thread::SpinLock m_LibrariesLock;
    ITextureFactory* m_pTextureFactory;
};

}  // namespace Qx::fytaux::runtime
