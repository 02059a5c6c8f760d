/*
 * Makes swappable images for clips that name a library and an item, reuses the previous control
 * when its numbers are unchanged, and takes down the library set and the shared counters at the
 * end.
 */
#include "fyt/fytaux/SwappableImageFactory.h"

#include "fyt/fytaux/NewDelete.h"
#include "fyt/value/FytExtObject.h"

namespace Qx::fytaux::runtime {

SwappableImageFactory::SwappableImageFactory(SwappableImageLibrarySet* libraries, uint32_t maxInstances)
    : m_pLibraries(libraries), mnMaxInstances(maxInstances)
{
}

SwappableImageFactory::~SwappableImageFactory()
{
    FYTAUX_DELETE(m_pLibraries, kFytAuxAllocatorCore);
    m_pLibraries = nullptr;
    // Zeroed only after the set is deleted, because the destructors that run there lower these
    // counters.
    SwappableImage::snInstanceCount.SetValue(0);
    SwappableImageLibrary::snInstanceCount.SetValue(0);
    TextureRef::snInstanceCount.SetValue(0);
    SwappableImage::DestroyQueue();
}

ICustomControl* SwappableImageFactory::CreateCustomControl(FytValue* clip, ICustomControl* previous)
{
    long item = 0, library = 0;
    if (!FytValueHelper::GetMember(clip, "_nItem", &item) || !FytValueHelper::GetMember(clip, "_nLib", &library))
        return nullptr;
    // Only the low 16 bits count: -1 becomes 0xFFFF, which is kNone and gives an empty image, and
    // 65537 becomes 1.
    const auto lib16 = static_cast<unsigned short>(library & 0xFFFF);
    const auto item16 = static_cast<unsigned short>(item & 0xFFFF);
    auto* same = dynamic_cast<SwappableImage*>(previous);
    // Tested before the limit, so an unchanged image is kept even when the maximum is reached.
    if (same && same->m_uLibrary == lib16 && same->m_uItem == item16) return same;
    const long alive = SwappableImage::snInstanceCount.GetValue();
    // A negative count would become a huge unsigned number and refuse every image, hence the sign
    // test.
    if (alive >= 0 && static_cast<unsigned long>(alive) >= mnMaxInstances) return nullptr;
    return FYTAUX_NEW("SwappableImage") SwappableImage(m_pLibraries, clip, lib16, item16);
}

void SwappableImageFactory::DestroyQueuedTextures()
{
    if (m_pLibraries) m_pLibraries->DestroyQueuedTextures();
}

}  // namespace Qx::fytaux::runtime
