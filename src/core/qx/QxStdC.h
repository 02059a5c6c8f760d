// Standard utilities of the shared packages: the registry of OS-wide globals,
// a 32-bit pattern fill and bounded string copy and length.
#pragma once

#include <cstddef>

#include "host/os/OSThread.h"

namespace Qx {
namespace StdC {

// Link of the OS-wide globals list; the head links to itself when empty.
struct OSGlobalNode {
    OSGlobalNode* mpPrev;
    OSGlobalNode* mpNext;
};

struct OSGlobalManager {
    OSGlobalNode mOSGlobalList;
    unsigned long mRefCount;
    OSMutex mcsLock;
};

extern unsigned long gOSGlobalRefs;           // references to the global system
extern OSGlobalManager* gpOSGlobalManager;    // null while the system is down

// Adds a reference; the first one builds the manager in static storage.
bool InitOSGlobalSystem();
// Drops a reference; the last one takes the manager down.
void ShutdownOSGlobalSystem();

// Fills n bytes with the pattern as it lies in memory big-endian, repeated
// from dst whatever its alignment.
void MemFill32(void* dst, unsigned int pattern, unsigned int n);
// Copies until n characters are copied or src ends; terminates dst only when
// fewer than n were copied.
char* StringnCopy(char* dst, const char* src, unsigned long n);
size_t Strlen(const char* text);

}  // namespace StdC
}  // namespace Qx
