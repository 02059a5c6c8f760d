// The animation runtime's allocation hooks and the byte-order helpers of its
// data images.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"

namespace QxGL4Internal {

typedef void* (*MallocFunction)(size_t size, const char* name);
typedef void (*FreeFunction)(void* pointer, size_t size);

// Every allocation of the runtime goes through these two.
void* QxGL4Malloc(size_t size, const char* name);
void QxGL4Free(void* pointer, size_t size);

// The defaults forward to the installed overrides (nothing before the game
// installs them).
void* DefaultMalloc(size_t size, const char* name);
void DefaultFree(void* pointer, size_t size);

void SetMallocOverride(MallocFunction function);
void SetFreeOverride(FreeFunction function);

}  // namespace QxGL4Internal

namespace QxGL4 {

// Bank images are little-endian and so is this platform: both turn a field
// of the image into host order, which here leaves it as it is.
constexpr u16 htotus(u16 value) { return value; }
constexpr u32 htotul(u32 value) { return value; }

}  // namespace QxGL4
