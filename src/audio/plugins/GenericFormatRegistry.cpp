// The generic player's format registry: found or made as a system object,
// it owns copies of the registered formats and frees them with itself.
#include "audio/plugins/GenericFormatRegistry.h"

#include <new>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Keeps one list of formats per audio system, in the order they were registered. GetInstance finds
// the registry or makes it and hands the system this release function, so its life ends with the
// system object. RegisterFormat fills the list until a player sets the in-use flag, and Identify
// then only reads it. The list entries are the registry's own copies, freed here one by one before
// the registry itself.
void ReleaseGenericFormatRegistry(System* system, void* object, uint32_t)
{
    auto* registry = static_cast<GenericFormatRegistry*>(object);
    for (GenericFormatDesc* f = registry->mpFormatList; f;) {
        // Read before the entry is freed, since the link lies inside it.
        GenericFormatDesc* next = f->pNext;
        system->New2Free(f, nullptr);
        f = next;
    }
    registry->~GenericFormatRegistry();
    system->New2Free(registry, nullptr);
}
}  // namespace

GenericFormatRegistry* GenericFormatRegistry::GetInstance(System* system)
{
    if (void* known = system->LocateObject(kObjectGuid)) return static_cast<GenericFormatRegistry*>(known);
    void* mem = system->New2Alloc("GenericFormatRegistry", sizeof(GenericFormatRegistry), 8, nullptr, 0);
    if (!mem) return nullptr;
    auto* registry = new (mem) GenericFormatRegistry();
    registry->mpSystem = system;
    // If the system does not take the object, nothing would release it later, so it is destroyed
    // here and the caller gets null.
    if (system->AddObject(kObjectGuid, registry, &ReleaseGenericFormatRegistry) != 0) {
        registry->~GenericFormatRegistry();
        system->New2Free(mem, nullptr);
        return nullptr;
    }
    return registry;
}

int GenericFormatRegistry::RegisterFormat(const GenericFormatDesc& desc)
{
    if (mInUseFlag.load()) return 0;
    void* mem = mpSystem->New2Alloc("GenericFormatDesc", sizeof(GenericFormatDesc), 4, nullptr, 0);
    if (!mem) return 0;
    auto* copy = new (mem) GenericFormatDesc(desc);
    // The caller's link may point anywhere; the copy becomes the new end of the list.
    copy->pNext = nullptr;
    // Appending keeps registration order, which is also the order Identify tries. When two formats
    // accept the same data, the one registered earlier wins.
    GenericFormatDesc** end = &mpFormatList;
    while (*end) end = &(*end)->pNext;
    *end = copy;
    // Both sizes only grow: after formats needing 64 and then 16 bytes the value is still 64.
    if (desc.maxIdSize > mMaxIdentifySize) mMaxIdentifySize = desc.maxIdSize;
    if (desc.parserStateSize > mMaxParserContextSize) mMaxParserContextSize = desc.parserStateSize;
    return 1;
}

// Called with however many bytes have arrived, so identify functions must cope with short data. An
// entry without such a function is never chosen.
const GenericFormatDesc* GenericFormatRegistry::Identify(const void* data, uint32_t size) const
{
    for (const GenericFormatDesc* f = mpFormatList; f; f = f->pNext)
        if (f->pIdentifyFn && f->pIdentifyFn(data, size) == 0) return f;
    return nullptr;
}

}}}  // namespace qv::audio::core
