// Heap-backed vector: growable storage from the System memory category.
#pragma once

#include "core/containers/UTLVector.h"
#include "core/memory/MemoryOperators.h"

namespace UTL {

template <typename T, unsigned int Align>
class FastVector : public Vector<T, Align> {
public:
    FastVector() {}
    ~FastVector() override { this->clear(); }

    // Raw array space: elements are constructed only as they are inserted.
    T* AllocVectorSpace(unsigned long count, unsigned long /*alignment*/) override
    {
        return static_cast<T*>(operator new[](count * sizeof(T), kMemCategory_System, "AllocVectorSpace", MEM_PERM));
    }
    void FreeVectorSpace(T* space, unsigned long /*count*/) override { operator delete[](space); }
};

}  // namespace UTL
