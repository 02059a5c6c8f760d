// The CARP resolver: its table of data types, the tree walk and tag reference resolution.
#include "core/tagged/CarpResolver.h"

#include <cstdlib>

#include "core/Korb.hpp"

namespace CARP {

TagResolverMap gDataResolverMap;
bool gHaveInitialized = false;
bool gResolving = false;
u32 gDeltaAddress = 0;

static int TagResolverCompare(const void* a, const void* b)
{
    const u32 ta = static_cast<const TagResolverNode*>(a)->fTag, tb = static_cast<const TagResolverNode*>(b)->fTag;
    // Compared rather than subtracted, as the difference of two unsigned tags may not fit an int.
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

void InitResolvers()
{
    gDataResolverMap.fCount = 0;
    gDataResolverMap.fNodes[gDataResolverMap.fCount++] = {kCollisionInstanceType, CollisionInstanceResolver};
    qsort(gDataResolverMap.fNodes, gDataResolverMap.fCount, sizeof(TagResolverNode), TagResolverCompare);
    gHaveInitialized = true;
}

void TagReference::Resolve(const UGroup* group)
{
    // Zero stays zero in both modes, so a tag that found nothing on the first pass is not moved
    // later.
    if (fData == 0) return;
    if (gDeltaAddress != 0) {
        // A nonzero delta means the fields already hold pointers, which move with the image; tags
        // are looked up only when the delta is 0.
        fData += gDeltaAddress;
    } else if (fData == 0xFFFFFFFFu) {
        fData = static_cast<u32>(reinterpret_cast<uintptr_t>(group));
    } else {
        const UData* hit = group->DataLocateTag(fData);
        // A miss has two forms: null when the group has no array, DataEnd when no record matches.
        const bool found = hit != nullptr && hit != group->DataEnd();
        fData = found ? static_cast<u32>(reinterpret_cast<uintptr_t>(hit->GetDataConst())) : 0;
    }
}

void CollisionInstanceResolver(const UData* data, const UGroup* group)
{
    // The product is taken in 64 bits: 0x04000000 instances of 64 bytes would wrap to 0 in 32.
    // Three instances need 192 bytes and have their references at 28, 92 and 156.
    bAssertMsg(static_cast<u64>(data->fCount) * kCollisionInstanceSize <= data->fSize,
               "Tagged group: %u collision instances do not fit a payload of %u bytes", data->fCount,
               static_cast<u32>(data->fSize));
    char* element = static_cast<char*>(const_cast<void*>(data->GetDataConst()));
    for (u32 i = 0; i < data->fCount; ++i, element += kCollisionInstanceSize) {
        reinterpret_cast<TagReference*>(element + kCollisionInstanceTagRefOffset)->Resolve(group);
    }
}

void ResolveData(const UGroup* group, const UData* data)
{
    const u32 type = data->Type();
    // A type with no table entry is left as it is.
    for (int i = 0; i < gDataResolverMap.fCount; ++i) {
        if (gDataResolverMap.fNodes[i].fTag == type) {
            gDataResolverMap.fNodes[i].fFunc(data, group);
            return;
        }
    }
}

// Resolves every data record of the group, in order, with the walk's delta.
static void ProcessTagRefs(const UGroup* group, u32 delta)
{
    gResolving = true;
    // TagReference::Resolve takes no delta and reads this global, so it must be set before the
    // records are visited.
    gDeltaAddress = delta;
    for (const UData* d = group->DataBegin(); d != group->DataEnd(); ++d) ResolveData(group, d);
    gResolving = false;
}

bool CarpResolver::StartGroup(const UGroup* group)
{
    if (group->GetArray() != nullptr) ProcessTagRefs(group, fDeltaAddress);
    // The group's data has just been handled in one pass, so the walk is told to skip it;
    // returning true still lets it descend into the child groups.
    mSkipData = true;
    return true;
}

void ResolveTagReferences(const UGroup* root, u32 delta)
{
    // The table must be filled before the walk, or ResolveData would find no entry and leave the
    // references unresolved.
    if (!gHaveInitialized) InitResolvers();
    CarpResolver resolver;
    resolver.fDeltaAddress = delta;
    root->ProcessBreadthFirst(&resolver);
}

}  // namespace CARP
