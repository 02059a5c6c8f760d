/*
 * Sends the package's allocations to the functions installed in rcmp_sys; until they are set,
 * Alloc gives null and Free does nothing.
 */
#include "frontend/rcmp/RcmpSystem.h"

namespace RCMP {

RCMP_SYSTEM rcmp_sys = {nullptr, nullptr, 0};

void* Alloc(const char* name, unsigned int size, unsigned int alignment, unsigned int alignmentOffset)
{
    if (rcmp_sys.AllocMemFunc == nullptr) return nullptr;
    return rcmp_sys.AllocMemFunc(name, size, alignment, alignmentOffset, rcmp_sys.m_DefaultMemDir);
}

void Free(void* p)
{
    if (p != nullptr && rcmp_sys.FreeMemFunc != nullptr) rcmp_sys.FreeMemFunc(p);
}

}  // namespace RCMP
