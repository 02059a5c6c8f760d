// The developer tools link's network core and its singleton holder.
// Interim: the constructor and its one field, until the link is built.
#include "devlink/NetworkCore.h"

#include "core/memory/MemoryOperators.h"
#include "core/singleton/DynamicMemorySingleton.h"

namespace ZYL {

namespace {
// The implementation object of the link; empty until the link is built.
struct NetworkCoreImplementation {
    u32 mState = 0;
};
}  // namespace

NetworkCore::NetworkCore()
    : mImplementation(new (kMemCategory_System, "NetworkCore Implementation", MEM_PERM) NetworkCoreImplementation())
{
}

}  // namespace ZYL

template <>
const char* TheNetworkingCoreHolder::sName = "ZYL::TheNetworkingCore";
