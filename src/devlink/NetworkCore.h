// The developer tools link's network core, created once during start-up.
// Interim: the constructor and its one field, until the link is built.
#pragma once

namespace ZYL {

class NetworkCore {
public:
    NetworkCore();
    // The implementation object; null when its allocation failed.
    void* GetImplementation() const { return mImplementation; }

private:
    void* mImplementation;
};

}  // namespace ZYL

#include "core/singleton/SingletonHolder.h"

// The holder that start-up creates the network core through (category Debug).
typedef SingletonHolder<ZYL::NetworkCore, DynamicMemorySingletonTypeTraits<ZYL::NetworkCore>> TheNetworkingCoreHolder;
template <>
const char* TheNetworkingCoreHolder::sName;
