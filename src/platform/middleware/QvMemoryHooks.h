// The middleware's six global memory hooks (plain and aligned allocate,
// reallocate and free) and the runtime-library versions behind them.
#pragma once

#include <cstddef>

typedef void* (*QvMallocFunction)(size_t size);
typedef void* (*QvReallocFunction)(void* block, size_t size);
typedef void (*QvFreeFunction)(void* block);
typedef void* (*QvMallocAlignedFunction)(size_t size, size_t align);
typedef void* (*QvReallocAlignedFunction)(void* block, size_t size, size_t align);

struct QvMemoryFunctionTable {
    QvMallocFunction allocate;
    QvReallocFunction reallocate;
    QvFreeFunction free;
};
struct QvMemoryAlignedFunctionTable {
    QvMallocAlignedFunction allocate;
    QvReallocAlignedFunction reallocate;
    QvFreeFunction free;
};

// Both start with stubs that install the runtime-library versions of their
// table on first use.
extern QvMemoryFunctionTable qvMemoryFunctions;
extern QvMemoryAlignedFunctionTable qvMemoryAlignedFunctions;

void QvMemSetMalloc(QvMallocFunction function);
void QvMemSetRealloc(QvReallocFunction function);
void QvMemSetFree(QvFreeFunction function);
void QvMemSetMallocAligned(QvMallocAlignedFunction function);
void QvMemSetReallocAligned(QvReallocAlignedFunction function);
void QvMemSetFreeAligned(QvFreeFunction function);

// Calls through the hooks.
void* QvMalloc(size_t size);
void* QvRealloc(void* block, size_t size);
void QvFree(void* block);
void* QvMallocAligned(size_t size, size_t align);
void* QvReallocAligned(void* block, size_t size, size_t align);
void QvFreeAligned(void* block);

// Runtime-library versions.
void* QvMallocGeneric(size_t size);
void* QvReallocGeneric(void* block, size_t size);
void QvFreeGeneric(void* block);
// The aligned block is preceded by the raw block's address and, before
// that, the requested size.
void* QvMallocAlignedGeneric(size_t size, size_t align);
void* QvReallocAlignedGeneric(void* block, size_t size, size_t align);
void QvFreeAlignedGeneric(void* block);
