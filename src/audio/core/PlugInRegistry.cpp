// The plug-in registry and the conversion of parameter defaults.
#include "audio/core/PlugInRegistry.h"

#include <cstddef>
#include <cstring>

#include "audio/core/GuidList.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Keeps a linked list of plug-in descriptors keyed by GUID and answers lookups from it.
// Registration searches the list first, so a GUID stays tied to the first descriptor that claimed
// it. Enumeration walks the same list through one cursor held in the registry, so two walks cannot
// be interleaved. Tool-side records are linked to the descriptors in a separate step, and a
// parameter without such a record has a null name.
PlugInRegistry* PlugInRegistry::CreateInstance(System* system)
{
    PlugInRegistry* registry = nullptr;
    system->New2(&registry, nullptr, 0, 16, system->mpAllocator, 0);
    if (!registry) return nullptr;
    registry->mpSystem = system;
    registry->mpEnumerator = nullptr;
    return registry;
}

PlugInDescRunTime* PlugInRegistry::RegisterPlugInRunTime(PlugInDescRunTime* desc)
{
    if (PlugInDescRunTime* known = GetPlugInHandle(desc->guid)) return known;
    // Reached only by a newly accepted descriptor; one refused above is left as it came.
    OptimizeDefaultValues(desc);
    // The list links through a node inside the descriptor, so desc must stay alive and in place
    // while it is registered.
    mPlugInDescRunTimeList.Push(&desc->listNode);
    return desc;
}

PlugInDescRunTime* PlugInRegistry::GetPlugInHandle(uint32_t guid) const
{
    return FindListedGuid<PlugInDescRunTime>(mPlugInDescRunTimeList, guid);
}

int PlugInRegistry::EnumerateGuid(uint32_t* guid)
{
    if (!mpEnumerator) return 0;
    *guid = DescOfListNode<PlugInDescRunTime>(mpEnumerator)->guid;
    mpEnumerator = mpEnumerator->pnext;
    return 1;
}

void PlugInRegistry::RegisterParameterDescToolSide(PlugInDescRunTime* desc, const ParameterDescToolSide* params,
                                                   const EventDescToolSide* events)
{
    const uint32_t n = NumParameterDescs(desc);
    // A null array leaves the existing links as they are. Addresses are stored, not contents, so
    // the arrays must outlive the links.
    for (uint32_t i = 0; i < n && params; ++i) desc->pParameterDescRunTime[i].pParameterDescToolSide = &params[i];
    for (uint32_t e = 0; e < desc->numEvents && events; ++e) desc->pEventDescRunTime[e].pEventDescToolSide = &events[e];
}

const char* PlugInRegistry::GetParameterNameSaf(const ParameterDescRunTime* param)
{
    return param->pParameterDescToolSide ? param->pParameterDescToolSide->pNameSaf : nullptr;
}

const char* PlugInRegistry::GetEnumMemberNameSaf(const EnumDesc* desc, uint32_t index)
{
    return index < desc->numMembers ? desc->pEnumMemberDesc[index].pNameSaf : nullptr;
}

const char* PlugInRegistry::GetParameterUnits(const ParameterDescRunTime* param)
{
    static const char* const kNames[] = {"",        "linear",       "pitch ratio", "time ratio", "dB",   "seconds",
                                         "milliseconds", "hertz", "meters",      "degrees",    "bytes"};
    // Unit 4 gives "dB" and unit 10 "bytes"; 11 and above lie past the table and give an empty
    // string, not null.
    return param->unit < sizeof(kNames) / sizeof(kNames[0]) ? kNames[param->unit] : "";
}

}}}  // namespace qv::audio::core
