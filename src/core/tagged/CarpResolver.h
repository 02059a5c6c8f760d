// The CARP resolver: turns tag references inside typed data of a resolved group tree into pointers.
#pragma once

#include "core/tagged/UGroup.h"

namespace CARP {

// Resolves the tag references of one data record held by `group`.
typedef void (*TagResolverFunction)(const UData* data, const UGroup* group);

struct TagResolverNode {
    u32 fTag;  // a data record type
    TagResolverFunction fFunc;
};

// The resolver table: one entry per data type that carries tag references,
// sorted by tag.
struct TagResolverMap {
    enum { kCapacity = 16 };
    TagResolverNode fNodes[kCapacity];
    int fCount;
};

extern TagResolverMap gDataResolverMap;
extern bool gHaveInitialized;
extern bool gResolving;       // true while a group's data is being resolved
extern u32 gDeltaAddress;     // the delta of the current resolution

// Data type of collision instances: "ci" and two blanks.
constexpr u32 kCollisionInstanceType = 0x63692020;
constexpr u32 kCollisionInstanceSize = 64;
constexpr u32 kCollisionInstanceTagRefOffset = 28;

// One 32-bit field of typed data: a tag before resolution, a pointer after.
// 0 means no reference; 0xFFFFFFFF names the group holding the data.
struct TagReference {
    u32 fData;

    // Resolves the field in place against the group that holds the data.
    void Resolve(const UGroup* group);
    void* GetPointer() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(fData)); }
};
static_assert(sizeof(TagReference) == 4);

// Walks a tree resolving each group's data with the resolver table.
class CarpResolver : public UGroup::Processor {
public:
    u32 fDeltaAddress = 0;

    bool StartGroup(const UGroup* group) override;
};

void InitResolvers();
void ResolveTagReferences(const UGroup* root, u32 delta);
void ResolveData(const UGroup* group, const UData* data);
void CollisionInstanceResolver(const UData* data, const UGroup* group);

}  // namespace CARP
