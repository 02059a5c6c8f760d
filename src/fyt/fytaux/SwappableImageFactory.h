// Swappable images: a custom control that draws its clip's placeholder
// geometry with an image chosen at run time. The clip names it with the
// members "_nLib" (library number) and "_nItem" (item number); the factory
// is registered with the core like any custom-control factory.
#pragma once

#include <cstdint>

#include "core/thread/AtomicInt.h"
#include "fyt/fytaux/CoreContainers.h"
#include "fyt/fytaux/IEffect.h"
#include "fyt/fytaux/SwappableImageLibrary.h"

namespace Qx::fytaux::runtime {

class SwappableImage : public ICustomControl {
public:
    static constexpr unsigned short kNone = 0xFFFF;

    SwappableImage(SwappableImageLibrarySet* libraries, FytValue* clip, unsigned short library, unsigned short item);
    // Its texture reference is let go later, on the render side, once no
    // load of it is running (see UnloadQueuedItems).
    ~SwappableImage() override;

    // Either number kNone empties the control.
    void SetIds(unsigned short uLib, unsigned short uItem);
    void SetUnused();
    // Nothing until the texture exists; the first draw after the asset
    // arrives makes it.
    void Render(BaseRenderParams& params, IGeometry* pBounds) override;

    // Releases the references of destroyed images whose loads have ended.
    static void UnloadQueuedItems();
    static void DestroyQueue();

    unsigned short m_uLibrary;
    unsigned short m_uItem;
    TextureRef* m_pTexture;
    FytValue* m_pMovieClip;
    uint32_t m_uFramesLoaded;
    uint32_t m_uFadeFrames;
    SwappableImageLibrarySet* m_pLibrarySet;

    static Qx::Thread::AtomicInt<long> snInstanceCount;
};

// The pending release of a destroyed image's texture reference.
struct SwappableImageUnloader {
    // True when done: nothing was held, or the reference could be let go.
    bool AttemptUnload();

    SwappableImageLibrarySet* m_pLibrarySet;
    uint32_t m_uLibrary;
    uint32_t m_uItem;
    TextureRef* m_pTexture;
};

// Appended on the simulation side, worked through on the render side; it
// is guarded by its own lock.
extern CoreVector<SwappableImageUnloader>* spSwappableImageUnloaderQueue;

// Finishes the item's load: when its asset is there, makes the texture,
// unloads the asset and drops the registration's reference. Whether it did.
bool ProcessLoad(SwappableImageLibrarySet* set, unsigned int uLib, unsigned int uItem, TextureRef* ref);

class SwappableImageFactory : public ICustomControlFactory {
public:
    // Takes the library set (made on allocator 0).
    SwappableImageFactory(SwappableImageLibrarySet* libraries, uint32_t maxInstances);
    // Every image and unloader must have let go of its texture first.
    ~SwappableImageFactory() override;

    // Null without "_nItem" and "_nLib", or with mnMaxInstances images alive.
    ICustomControl* CreateCustomControl(FytValue* clip, ICustomControl* previous) override;
    void RenderRelease() override { DestroyQueuedTextures(); }
    void SimulationRelease() override {}
    void OnUnload(FytValue*) override {}
    void DestroyQueuedTextures();

    SwappableImageLibrarySet* m_pLibraries;
    uint32_t mnMaxInstances;
};

}  // namespace Qx::fytaux::runtime
