// The movie package's system record: its memory functions and the shared enumerations.
#pragma once

#include <cstddef>
#include <new>

namespace RCMP {

enum LOAD_ENUM { STREAM = 0, PRELOAD = 1, FROM_MEM = 2 };
enum SOUND_ENUM { SOUND_ON = 0, SOUND_OFF = 1 };

struct RCMP_SYSTEM {
    void* (*AllocMemFunc)(const char* name, unsigned int size, unsigned int alignment, unsigned int alignmentOffset,
                          int memoryArea);
    void (*FreeMemFunc)(void* p);
    int m_DefaultMemDir;  // the memory area of every allocation
};
extern RCMP_SYSTEM rcmp_sys;

// Every object of the package lives in memory from the installed functions.
void* Alloc(const char* name, unsigned int size, unsigned int alignment = 0, unsigned int alignmentOffset = 0);
void Free(void* p);

template <typename T, typename... Args>
T* New(Args&&... args)
{
    void* p = Alloc("", sizeof(T), alignof(T));
    return p == nullptr ? nullptr : new (p) T(static_cast<Args&&>(args)...);
}
template <typename T>
void Delete(T* p)
{
    if (p == nullptr) return;
    p->~T();
    Free(p);
}

}  // namespace RCMP
