// The categorised construction of heap-allocated singletons.
#pragma once

#include "core/memory/MemoryOperators.h"
#include "core/singleton/SingletonHolder.h"

// Takes raw memory for one T from the given category and builds the object in it with placement
// new; if the allocation returns null, so does the instance.
template <typename T>
void DynamicMemorySingletonTypeTraits<T>::Construct(T*& instance, const char* name,
                                                    const xcore::MemCategoryID& category)
{
    xcoreAssertMsg(instance == nullptr, "instance == NULL");
    void* memory = operator new[](sizeof(T), category, name, 0x101, 4, 0);
    instance = memory != nullptr ? new (memory) T() : nullptr;
}
