// The shared packages' OS-global registry, pattern fill and string routines.
#include "core/qx/QxStdC.h"

#include <cstring>
#include <new>

#include "core/CoreTypes.h"
#include "host/os/OSInterrupt.h"

namespace Qx {
namespace StdC {

unsigned long gOSGlobalRefs = 0;
OSGlobalManager* gpOSGlobalManager = nullptr;

alignas(OSGlobalManager) static unsigned char sOSGlobalManagerStorage[sizeof(OSGlobalManager)];

bool InitOSGlobalSystem()
{
    const BOOL level = OSDisableInterrupts();
    const bool first = ++gOSGlobalRefs == 1;
    OSRestoreInterrupts(level);
    if (first) {
        OSGlobalManager* manager = new (sOSGlobalManagerStorage) OSGlobalManager;
        manager->mOSGlobalList.mpPrev = manager->mOSGlobalList.mpNext = &manager->mOSGlobalList;
        manager->mRefCount = 0;
        OSInitMutex(&manager->mcsLock);
        gpOSGlobalManager = manager;
    }
    return true;
}

void ShutdownOSGlobalSystem()
{
    const BOOL level = OSDisableInterrupts();
    const bool last = --gOSGlobalRefs == 0;
    OSRestoreInterrupts(level);
    if (last) gpOSGlobalManager = nullptr;
}

namespace {
// Brings the global system up at static initialisation and down at exit.
struct OSGlobalSystemAutoInit {
    OSGlobalSystemAutoInit() { InitOSGlobalSystem(); }
    ~OSGlobalSystemAutoInit() { ShutdownOSGlobalSystem(); }
} sOSGlobalSystemAutoInit;
}  // namespace

// Stores the pattern's top byte and rotates the next byte into place.
static inline unsigned char* PutRotating(unsigned char* p, u32& pattern)
{
    *p++ = static_cast<unsigned char>(pattern >> 24);
    pattern = (pattern << 8) | (pattern >> 24);
    return p;
}

// Stores one word, already in memory order, at an aligned address.
static inline unsigned char* PutWord(unsigned char* p, u32 word)
{
    std::memcpy(p, &word, 4);
    return p + 4;
}

void MemFill32(void* dst, unsigned int pattern, unsigned int n)
{
    unsigned char* p = static_cast<unsigned char*>(dst);
    u32 value = pattern;
    while ((reinterpret_cast<uintptr_t>(p) & 3) && n) {
        p = PutRotating(p, value);
        --n;
    }
    // The word as it lies in memory: most significant byte first.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    u32 word;
    std::memcpy(&word, bytes, 4);
    if ((reinterpret_cast<uintptr_t>(p) & 7) && n >= 4) {
        p = PutWord(p, word);
        n -= 4;
    }
    for (; n >= 64; n -= 64)
        for (int i = 0; i < 16; ++i) p = PutWord(p, word);
    for (; n >= 16; n -= 16)
        for (int i = 0; i < 4; ++i) p = PutWord(p, word);
    for (; n >= 4; n -= 4) p = PutWord(p, word);
    while (n--) p = PutRotating(p, value);
}

char* StringnCopy(char* dst, const char* src, unsigned long n)
{
    unsigned long i = 0;
    for (; i < n && src[i]; ++i) dst[i] = src[i];
    if (i < n) dst[i] = 0;
    return dst;
}

size_t Strlen(const char* text)
{
    size_t length = 0;
    while (text[length]) ++length;
    return length;
}

}  // namespace StdC
}  // namespace Qx
