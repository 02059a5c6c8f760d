/*
 * Routes new and delete through gpNonGCPoolManager; because new is noexcept, a null result skips
 * construction.
 */
#include "fyt/FytRenderingContext.h"

#include "fyt/FytPool.h"

void* FytRenderingContext::operator new(std::size_t size) noexcept
{
    return gpNonGCPoolManager ? gpNonGCPoolManager->Allocate(size) : nullptr;
}

void FytRenderingContext::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, size);
}
