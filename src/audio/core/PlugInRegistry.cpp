// The plug-in registry's creation (interim; see PlugInRegistry.h).
#include "audio/core/PlugInRegistry.h"

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

PlugInRegistry* PlugInRegistry::CreateInstance(System* system)
{
    PlugInRegistry* registry = nullptr;
    system->New2(&registry, "qv::audio::core::PlugInRegistry", 0, 4, nullptr, 1);
    return registry;
}

}}}  // namespace qv::audio::core
