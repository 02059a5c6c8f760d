// The network core: made once at start-up, it gives the socket library the
// game's memory, starts it and finds the machine's address as text.
#pragma once

#include "core/qx/QxAllocator.h"

namespace ZYL {

class NetworkCore {
public:
    class Implementation {
    public:
        Implementation();
        // The socket library's memory: 32-byte aligned from the debug
        // category; the run's first block is asked for with flag 1. Running
        // out is fatal.
        static void* MEM2HeapAlloc(unsigned long name, long size);
        static void FreeFromMEM2(unsigned long name, void* memory, long size);
        // The allocator the blocks come from; null means the debug category's.
        static inline Qx::Allocator::ICoreAllocator* spAllocator = nullptr;
        static inline bool sFirstAllocation = true;

        bool mInited;  // the socket library was started
        char mIP[17];  // dotted decimal, or "Unavailable!"
    };

    NetworkCore();
    Implementation* GetImplementation() const { return pImpl; }

private:
    Implementation* pImpl;
};

}  // namespace ZYL

#include "core/singleton/SingletonHolder.h"

// The holder that start-up creates the network core through (category Debug).
typedef SingletonHolder<ZYL::NetworkCore, DynamicMemorySingletonTypeTraits<ZYL::NetworkCore>> TheNetworkingCoreHolder;
template <>
const char* TheNetworkingCoreHolder::sName;
