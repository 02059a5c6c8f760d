// The categorised allocation entry points: operator new forms that name a
// memory category, the container library's forms and its category hooks.
#pragma once

#include <cstddef>

#include "core/memory/MemCategory.h"

// The categorised forms are noexcept: a request with kMB_ALLOW_FAIL may
// return null, so new-expressions test the result before constructing.
void* operator new(size_t size, xcore::MemCategoryID category, const char* name, u32 flags) noexcept;
void* operator new[](size_t size, xcore::MemCategoryID category, const char* name, u32 flags) noexcept;
void* operator new(size_t size, xcore::MemCategoryID category, const char* name, u32 flags, u32 align,
                   u32 alignOffset) noexcept;
void* operator new[](size_t size, xcore::MemCategoryID category, const char* name, u32 flags, u32 align,
                     u32 alignOffset) noexcept;
// Matching forms, called only when a constructor throws; they free by address.
void operator delete(void* block, xcore::MemCategoryID, const char*, u32) noexcept;
void operator delete[](void* block, xcore::MemCategoryID, const char*, u32) noexcept;
void operator delete(void* block, xcore::MemCategoryID, const char*, u32, u32, u32) noexcept;
void operator delete[](void* block, xcore::MemCategoryID, const char*, u32, u32, u32) noexcept;

// Container library forms: always the container category ("QxSTL").
void* operator new[](size_t size, const char* name, int flags, unsigned debugFlags, const char* file, int line) noexcept;
void* operator new[](size_t size, size_t alignment, size_t alignmentOffset, const char* name, int flags,
                     unsigned debugFlags, const char* file, int line) noexcept;

// Category hooks of the container library; category index 0 means "QxSTL".
void* XCore_QxSTL_Category_Alloc(size_t size, u32 categoryIndex, const char* name, u32 flags);
void* XCore_QxSTL_Category_AlignAlloc(size_t size, u32 categoryIndex, u32 align, u32 alignOffset, const char* name,
                                      u32 flags);
void XCore_QxSTL_Category_Free(void* block, size_t size, u32 categoryIndex);

namespace xcore {
// When set, plain operator new (no category) is refused with an assertion.
// Off on this host, where the C++ library and the test framework allocate
// through it.
extern bool gRefuseDefaultNew;
}  // namespace xcore
