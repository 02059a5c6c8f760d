// Memory hooks of the attribute system over the Attrib category's allocator.
#include "attrib/AttribAlloc.h"

#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"

namespace ZYL {

void* UserAttribAlloc(unsigned int bytes, const char* tag)
{
    // The category must match the one in UserAttribFree, so that a block returns to the allocator
    // it came from.
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Attrib)->Alloc(bytes, tag, 1);
}

void UserAttribFree(void* pointer, unsigned int bytes, const char* tag)
{
    (void)tag;
    xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Attrib)->Free(pointer, bytes);
}

}  // namespace ZYL

namespace Attrib {

unsigned int gCurrMemory = 0;
unsigned int gPeakMemory = 0;

void AllocationAccounting(unsigned int bytes, bool add)
{
    if (add) {
        gCurrMemory += bytes;
        // The peak does not fall with releases: adding 100 and 50, then releasing 100, leaves 50
        // current and 150 peak.
        if (gCurrMemory > gPeakMemory) gPeakMemory = gCurrMemory;
    } else {
        gCurrMemory -= bytes;
    }
}

void* Alloc(unsigned int bytes, const char* tag)
{
    AllocationAccounting(bytes, true);
    return ZYL::UserAttribAlloc(bytes, tag);
}

// The caller must pass the same size as to Alloc, because no size is stored with the block.
void Free(void* pointer, unsigned int bytes, const char* tag)
{
    AllocationAccounting(bytes, false);
    if (pointer != nullptr && bytes != 0) ZYL::UserAttribFree(pointer, bytes, tag);
}

}  // namespace Attrib
