// Memory hooks of the attribute system: every allocation is charged to the
// Attrib category and accounted in the system's current and peak totals.
#pragma once

namespace ZYL {
// From the Attrib category's core allocator with flags 1; null on failure.
void* UserAttribAlloc(unsigned int bytes, const char* tag);
void UserAttribFree(void* pointer, unsigned int bytes, const char* tag);
}  // namespace ZYL

namespace Attrib {

extern unsigned int gCurrMemory;
extern unsigned int gPeakMemory;

// Adds (add true) or subtracts bytes from gCurrMemory, raising gPeakMemory.
void AllocationAccounting(unsigned int bytes, bool add);
// Accounted allocation through the user hook.
void* Alloc(unsigned int bytes, const char* tag);
// Accounts the release and frees when both pointer and size are non-zero.
void Free(void* pointer, unsigned int bytes, const char* tag);

}  // namespace Attrib
