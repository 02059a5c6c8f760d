// One process-wide instance of a type, created on first use and reached
// from everywhere; a traits class decides where its memory comes from.
#pragma once

#include <new>

#include "core/memory/MemCategory.h"
#include "core/Korb.hpp"
#include "core/thread/ThreadTime.h"

enum eSingletonThreadOwnerShipTransfer {
    kSingletonThreadOwnerShipTransfer_None = 0,
};

// The instance lives in a static buffer reserved for exactly one T (needed
// by the memory manager, which cannot allocate itself).
template <typename T>
struct StaticMemorySingletonTypeTraits {
    static void Construct(T*& instance, const char*, const xcore::MemCategoryID&)
    {
        xcoreAssertMsg(instance == nullptr, "instance == NULL");
        instance = new (sBuffer) T();
    }
    alignas(T) static inline unsigned char sBuffer[sizeof(T)];
};

// The instance is allocated from a memory category (categorised array
// allocation, flags 0x101, alignment 4); a failed allocation leaves it null.
template <typename T>
struct DynamicMemorySingletonTypeTraits {
    static void Construct(T*& instance, const char* name, const xcore::MemCategoryID& category);
};

template <typename T, typename Traits>
class SingletonHolder {
public:
    // Creates the instance if there is none; returns it.
    static T* Instance(const xcore::MemCategoryID& category)
    {
        if (sInstance == nullptr) {
            Traits::Construct(sInstance, sName, category);
            sCreationThreadID = Qx::Thread::GetThreadId();
        }
        return Get(kSingletonThreadOwnerShipTransfer_None);
    }

    static T* Get(eSingletonThreadOwnerShipTransfer)
    {
        xcoreAssertMsg(sInstance != nullptr, "sInstance != NULL");
        return sInstance;
    }

    static inline T* sInstance = nullptr;
    static inline Qx::Thread::ThreadId sCreationThreadID = nullptr;
    static const char* sName;  // defined once per holder
};
