// The registry that maps plug-in GUIDs to their descriptors.
#pragma once

#include <cstdint>

#include "audio/core/List.h"
#include "audio/core/PlugIn.h"

namespace qv { namespace audio { namespace core {

class System;

class PlugInRegistry {
public:
    // Null when its memory cannot be had.
    static PlugInRegistry* CreateInstance(System* system);

    // The descriptor now registered under its GUID: a second descriptor
    // with a GUID already present is refused in favour of the first.
    PlugInDescRunTime* RegisterPlugInRunTime(PlugInDescRunTime* desc);
    PlugInDescRunTime* GetPlugInHandle(uint32_t guid) const;
    void EnumerateReset() { mpEnumerator = mPlugInDescRunTimeList.phead; }
    // 1 and the next GUID (newest registration first), or 0 at the end.
    int EnumerateGuid(uint32_t* guid);
    // Links each run-time parameter and event descriptor to the tool-side
    // record of the same index.
    void RegisterParameterDescToolSide(PlugInDescRunTime* desc, const ParameterDescToolSide* params,
                                       const EventDescToolSide* events);
    // The descriptor of attribute i: it follows the constructor parameters.
    static const ParameterDescRunTime* GetAttribute(const PlugInDescRunTime* desc, int i)
    {
        return &desc->pParameterDescRunTime[desc->numConstructorParameters + i];
    }
    static const char* GetParameterNameSaf(const ParameterDescRunTime* param);
    static const char* GetEnumMemberNameSaf(const EnumDesc* desc, uint32_t index);
    static const char* GetParameterUnits(const ParameterDescRunTime* param);
    // Registers every plug-in class of the core with its tool-side records.
    // Only the profiler needs them all; the game registers what its patches use.
    void RegisterAllPlugIns();

    ListQueue mPlugInDescRunTimeList;
    ListNode* mpEnumerator = nullptr;
    System* mpSystem = nullptr;
};


}}}  // namespace qv::audio::core
