// The texture-compression allocator: see PlenkShape.h.
#include "frontend/plenk/PlenkShape.h"

namespace PlenkShape {

// Passes each call to whatever MemObject::sAllocator is at that moment; without one, allocation
// gives null and freeing does nothing.
GstAllocator gGstAllocator;

void* GstAllocator::Alloc(size_t size, const Qx::TagValuePair& options)
{
    if (MemObject::sAllocator == nullptr) return nullptr;
    // Put ahead of the caller's list. It lives on the stack, so it is valid only during the call.
    Qx::TagValuePair tagged(3u, 0);
    tagged.mNext = &options;
    return MemObject::sAllocator->Alloc(size, tagged);
}

void GstAllocator::Free(void* p, size_t size)
{
    if (MemObject::sAllocator != nullptr) MemObject::sAllocator->Free(p, size);
}

int GstAllocator::AddRef() { return MemObject::sAllocator != nullptr ? MemObject::sAllocator->AddRef() : 0; }
int GstAllocator::Release() { return MemObject::sAllocator != nullptr ? MemObject::sAllocator->Release() : 0; }

}  // namespace PlenkShape
