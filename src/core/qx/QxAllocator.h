// The allocator interfaces through which the shared packages receive memory.
#pragma once

#include <cstddef>

namespace Qx {

// One optional parameter of an allocation; parameters chain through mNext.
struct TagValuePair {
    unsigned int mTag;
    unsigned long mValue;  // one word, read signed or unsigned as the tag says
    const TagValuePair* mNext;

    TagValuePair(unsigned int tag, int value) : mTag(tag), mValue(static_cast<unsigned long>(value)), mNext(nullptr) {}
    TagValuePair(unsigned int tag, unsigned long value) : mTag(tag), mValue(value), mNext(nullptr) {}
    TagValuePair(const TagValuePair& other) = default;
    TagValuePair& operator=(const TagValuePair& other) = default;
};

// What an allocation's tag list asks for: 1 the name, 2 the alignment, 3 the
// alignment offset, 4 the flags; later tags of a number win, unknown ones
// are ignored.
struct AllocationTags {
    const char* name = nullptr;
    unsigned int alignment = 0;
    unsigned int alignmentOffset = 0;
    unsigned long flags = 0;
};
inline AllocationTags ReadAllocationTags(const TagValuePair& tags)
{
    AllocationTags out;
    for (const TagValuePair* tag = &tags; tag != nullptr; tag = tag->mNext) {
        switch (tag->mTag) {
        case 1: out.name = reinterpret_cast<const char*>(tag->mValue); break;
        case 2: out.alignment = static_cast<unsigned int>(tag->mValue); break;
        case 3: out.alignmentOffset = static_cast<unsigned int>(tag->mValue); break;
        case 4: out.flags = tag->mValue; break;
        default: break;
        }
    }
    return out;
}

namespace Allocator {

// The allocator that packages and containers hold; every memory category
// offers one.
class ICoreAllocator {
public:
    struct DebugParams {
        const char* mName;
    };

    virtual ~ICoreAllocator() {}
    virtual void* Alloc(size_t size, const char* name, unsigned int flags) = 0;
    virtual void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int align,
                        unsigned int alignOffset) = 0;
    virtual void Free(void* p, size_t size) = 0;
    // The debug forms allocate under the debug parameters' name.
    virtual void* AllocDebug(size_t size, const DebugParams& debugParams, unsigned int flags)
    {
        return Alloc(size, debugParams.mName, flags);
    }
    virtual void* AllocDebug(size_t size, const DebugParams& debugParams, unsigned int flags, unsigned int align,
                             unsigned int alignOffset)
    {
        return Alloc(size, debugParams.mName, flags, align, alignOffset);
    }

    // The process-wide default allocator, provided by the memory manager.
    static ICoreAllocator* GetDefaultAllocator();
};

// The shared packages' reference-counted allocator interface.
class IAllocator {
public:
    enum AllocFlags { MEM_TEMP = 0, MEM_PERM = 1 };

    virtual void* Alloc(size_t size, const TagValuePair& options) = 0;
    virtual void Free(void* p, size_t size) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;
    virtual ~IAllocator() {}
};

}  // namespace Allocator
}  // namespace Qx
