// The network core.
#include "devlink/NetworkCore.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/singleton/DynamicMemorySingleton.h"
#include "devlink/sockets/QxSockets.h"

namespace ZYL {

namespace {
// The library's configuration takes plain numbers for names and sizes.
void* SOAllocHook(u32 name, s32 size) { return NetworkCore::Implementation::MEM2HeapAlloc(name, size); }
void SOFreeHook(u32 name, void* block, s32 size) { NetworkCore::Implementation::FreeFromMEM2(name, block, size); }

Qx::Allocator::ICoreAllocator* Allocator()
{
    Qx::Allocator::ICoreAllocator* allocator = NetworkCore::Implementation::spAllocator;
    return allocator != nullptr ? allocator : xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Debug);
}
}  // namespace

void* NetworkCore::Implementation::MEM2HeapAlloc(unsigned long, long size)
{
    const unsigned int flags = sFirstAllocation ? 1u : 0u;
    sFirstAllocation = false;
    void* memory = size >= 0 ? Allocator()->Alloc(static_cast<size_t>(size), "NetworkCore_Alloc", flags, 32, 0) : nullptr;
    bAssertMsg(memory != nullptr, "MEM2HeapAlloc: Memory allocation failed!\n");
    return memory;
}

void NetworkCore::Implementation::FreeFromMEM2(unsigned long, void* memory, long size)
{
    if (memory != nullptr) Allocator()->Free(memory, static_cast<size_t>(size < 0 ? 0 : size));
}

NetworkCore::Implementation::Implementation() : mInited(false), mIP{}
{
    Qx::Sockets::Manager manager;
    manager.Init();
    Qx::Sockets::gSOConfig.alloc = SOAllocHook;
    Qx::Sockets::gSOConfig.free = SOFreeHook;
    Qx::Sockets::gSocketSystemInitialized = true;
    bSNPrintf(mIP, sizeof(mIP), "%s", "Unavailable!");
    if (SOInit(&Qx::Sockets::gSOConfig) < 0) return;
    if (SOStartup() != 0) return;
    Qx::Sockets::Address address = {8, SO_AF_INET, 0, 0};
    // Without an address (no link yet) the text stays "Unavailable!".
    if (Qx::Sockets::IPAddress::GetCurrentMachineAddress(address, 0xFFFFFFFFul, SO_AF_INET))
        bSNPrintf(mIP, sizeof(mIP), "%s", SOInetNtoA(address.sin_addr));
    mInited = true;
}

NetworkCore::NetworkCore()
    : pImpl(new (kMemCategory_System, "NetworkCore Implementation", MEM_PERM) Implementation())
{
}

}  // namespace ZYL

template <>
const char* TheNetworkingCoreHolder::sName = "ZYL::TheNetworkingCore";
