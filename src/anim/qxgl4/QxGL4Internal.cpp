// The animation runtime's allocation hooks.
#include "anim/qxgl4/QxGL4Internal.h"

namespace QxGL4Internal {

namespace {
// Sends the runtime's allocations through two replaceable hooks. Without a malloc hook requests
// return null, and without a free hook releases do nothing. Change the hooks as a pair, because
// blocks must go back to the allocator that made them.
MallocFunction sMallocOverride = nullptr;
FreeFunction sFreeOverride = nullptr;
}  // namespace

void* DefaultMalloc(size_t size, const char* name) { return sMallocOverride ? sMallocOverride(size, name) : nullptr; }

void DefaultFree(void* pointer, size_t size)
{
    if (sFreeOverride) sFreeOverride(pointer, size);
}

void* QxGL4Malloc(size_t size, const char* name) { return DefaultMalloc(size, name); }
void QxGL4Free(void* pointer, size_t size) { DefaultFree(pointer, size); }

void SetMallocOverride(MallocFunction function) { sMallocOverride = function; }
void SetFreeOverride(FreeFunction function) { sFreeOverride = function; }

}  // namespace QxGL4Internal
