// The middleware's global memory hooks, their first-use stubs and the
// runtime-library versions.
#include "platform/middleware/QvMemoryHooks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void* QvMallocMemStub(size_t size);
void* QvReallocMemStub(void* block, size_t size);
void QvFreeMemStub(void* block);
void* QvMallocMemAlignedStub(size_t size, size_t align);
void* QvReallocMemAlignedStub(void* block, size_t size, size_t align);
void QvFreeMemAlignedStub(void* block);

// Rewrites all three plain entries together, so blocks handed out by the new allocate meet the
// matching reallocate and free. An entry set earlier through a QvMemSet function is replaced too
// if a stub of this table still runs; a caller with its own hooks therefore sets all three.
void InstallGeneric()
{
    qvMemoryFunctions = {QvMallocGeneric, QvReallocGeneric, QvFreeGeneric};
}

// Separate from the plain table: using only the plain hooks leaves the aligned stubs in place, and
// the other way round.
void InstallAlignedGeneric()
{
    qvMemoryAlignedFunctions = {QvMallocAlignedGeneric, QvReallocAlignedGeneric, QvFreeAlignedGeneric};
}

// Each stub installs the runtime-library versions of its table, then
// forwards the call to the entry just installed.
void* QvMallocMemStub(size_t size)
{
    // The install must come first. Until it has run, the entry still points at this stub and the
    // forward would call itself without end.
    InstallGeneric();
    return qvMemoryFunctions.allocate(size);
}
void* QvReallocMemStub(void* block, size_t size)
{
    InstallGeneric();
    return qvMemoryFunctions.reallocate(block, size);
}
void QvFreeMemStub(void* block)
{
    InstallGeneric();
    qvMemoryFunctions.free(block);
}
void* QvMallocMemAlignedStub(size_t size, size_t align)
{
    InstallAlignedGeneric();
    return qvMemoryAlignedFunctions.allocate(size, align);
}
void* QvReallocMemAlignedStub(void* block, size_t size, size_t align)
{
    InstallAlignedGeneric();
    return qvMemoryAlignedFunctions.reallocate(block, size, align);
}
void QvFreeMemAlignedStub(void* block)
{
    InstallAlignedGeneric();
    qvMemoryAlignedFunctions.free(block);
}

// The two words in front of an aligned block: raw address, then size.
uintptr_t* AlignedHeader(void* block) { return static_cast<uintptr_t*>(block) - 2; }

}  // namespace

// Addresses of functions are constant initialisers, so both tables are filled before any
// constructor of a static object runs and such constructors can already allocate.
QvMemoryFunctionTable qvMemoryFunctions = {QvMallocMemStub, QvReallocMemStub, QvFreeMemStub};
QvMemoryAlignedFunctionTable qvMemoryAlignedFunctions = {QvMallocMemAlignedStub, QvReallocMemAlignedStub,
                                                         QvFreeMemAlignedStub};

// The setters store one entry without checking it, and the next call goes straight through it. The
// free hook has to accept the blocks that the allocate hook of the same table returns.
void QvMemSetMalloc(QvMallocFunction function) { qvMemoryFunctions.allocate = function; }
void QvMemSetRealloc(QvReallocFunction function) { qvMemoryFunctions.reallocate = function; }
void QvMemSetFree(QvFreeFunction function) { qvMemoryFunctions.free = function; }
void QvMemSetMallocAligned(QvMallocAlignedFunction function) { qvMemoryAlignedFunctions.allocate = function; }
void QvMemSetReallocAligned(QvReallocAlignedFunction function) { qvMemoryAlignedFunctions.reallocate = function; }
void QvMemSetFreeAligned(QvFreeFunction function) { qvMemoryAlignedFunctions.free = function; }

void* QvMalloc(size_t size) { return qvMemoryFunctions.allocate(size); }
void* QvRealloc(void* block, size_t size) { return qvMemoryFunctions.reallocate(block, size); }
void QvFree(void* block) { qvMemoryFunctions.free(block); }
void* QvMallocAligned(size_t size, size_t align) { return qvMemoryAlignedFunctions.allocate(size, align); }
void* QvReallocAligned(void* block, size_t size, size_t align)
{
    return qvMemoryAlignedFunctions.reallocate(block, size, align);
}
void QvFreeAligned(void* block) { qvMemoryAlignedFunctions.free(block); }

void* QvMallocGeneric(size_t size) { return std::malloc(size); }
void* QvReallocGeneric(void* block, size_t size) { return std::realloc(block, size); }
void QvFreeGeneric(void* block) { std::free(block); }

void* QvMallocAlignedGeneric(size_t size, size_t align)
{
    // Zero would divide by zero in the rounding below; 1 means no alignment demand.
    if (align == 0) align = 1;
    void* raw = std::malloc(size + align + 7);
    if (raw == nullptr) return nullptr;
    // Rounding raw + align + 7 down to a multiple of align lands at least 8 bytes past raw, room
    // for two 32-bit header words, and at most align + 7 past it, which the extra bytes requested
    // cover. With raw 0x1004 and align 32, 0x102B rounds down to 0x1020. Division instead of a
    // mask also allows alignments that are not powers of two.
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + align + 7) / align * align;
    void* block = reinterpret_cast<void*>(aligned);
    AlignedHeader(block)[1] = reinterpret_cast<uintptr_t>(raw);
    AlignedHeader(block)[0] = size;
    return block;
}

void* QvReallocAlignedGeneric(void* block, size_t size, size_t align)
{
    // A null block has no header to read, so this case must leave before the old size is fetched.
    if (block == nullptr) return QvMallocAlignedGeneric(size, align);
    if (size == 0) {
        QvFreeAlignedGeneric(block);
        return nullptr;
    }
    void* fresh = QvMallocAlignedGeneric(size, align);
    // The old block is still untouched here, so after a failed call the caller keeps it and its
    // contents.
    if (fresh == nullptr) return nullptr;
    const size_t oldSize = AlignedHeader(block)[0];
    // The smaller size bounds the copy: growing from 16 to 64 copies 16 bytes and leaves the rest
    // uninitialised, shrinking to 8 copies 8.
    std::memcpy(fresh, block, oldSize < size ? oldSize : size);
    QvFreeAlignedGeneric(block);
    return fresh;
}

void QvFreeAlignedGeneric(void* block)
{
    if (block == nullptr) return;
    // The C library only knows the raw address, so that is what goes back, not the aligned one.
    // The block must therefore come from the aligned generic versions, which wrote the header.
    std::free(reinterpret_cast<void*>(AlignedHeader(block)[1]));
}
