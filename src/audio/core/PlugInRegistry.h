// The registry that maps plug-in GUIDs to their descriptors.
// Interim: only its creation, an empty registry, until plug-ins are built.
#pragma once

namespace qv { namespace audio { namespace core {

class System;

class PlugInRegistry {
public:
    // Null when its memory cannot be had.
    static PlugInRegistry* CreateInstance(System* system);

    void* mpFirst = nullptr;  // the descriptors, none yet
};

}}}  // namespace qv::audio::core
