// Registers the software plug-ins that are built with the system's plug-in
// registry, with their tool-side records.
#pragma once

namespace qv { namespace audio { namespace core {

class PlugInRegistry;

void RegisterSoftwarePlugIns(PlugInRegistry* registry);

}}}  // namespace qv::audio::core
