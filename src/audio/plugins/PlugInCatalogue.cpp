// The static records of the software plug-in catalogue, expanded pass by pass
// from the one table.
#include "audio/plugins/PlugInCatalogue.h"

#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Channel maps, each list ending with (-1, -1).
#define QV_PLUGIN(C, ...) const ChannelMapPair C##Catalogue::sChannelMaps[] = {
// Each pass works alike: it defines the row macros it needs, lets the defaults header blank the
// others, expands the table, then clears the macros so the next pass can define them anew. A row
// added to the table therefore reaches every array without an edit here.
#define QV_CHANNELMAP(C, in, out) {in, out},
// Closes the array that QV_PLUGIN opened, so a class's rows must lie between its QV_PLUGIN and
// QV_PLUGIN_END. The end pair is needed because the map carries no count.
#define QV_PLUGIN_END(C) \
    {-1, -1}             \
    }                    \
    ;
#include "audio/plugins/PlugInCatalogueDefaults.h"
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"

// Enumerations: their members, then the record named after each.
#define QV_ENUM(C, E, display) const EnumMemberDesc k##C##E##Members[] = {
// The enumerator's own spelling becomes its name string. These arrays stand at namespace scope,
// outside the catalogue struct, so a value cannot name one of the struct's enumerators without
// qualifying it.
#define QV_ENUMMEMBER(C, E, name, display, value) {#name, display, display, value},
// The count is taken from the finished array, so the record has to follow it; three member rows
// give 3. An enumeration needs at least one member row, as an array cannot be empty.
#define QV_ENUM_END(C, E)                                                               \
    }                                                                                   \
    ;                                                                                   \
    const EnumDesc C##Catalogue::s##E##EnumDesc = {#E, #E, uint32_t(sizeof(k##C##E##Members) / \
                                                                    sizeof(EnumMemberDesc)),   \
                                                   k##C##E##Members};
#include "audio/plugins/PlugInCatalogueDefaults.h"
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"

// Run-time parameter descriptors: constructor parameters, attributes, then
// each event's parameters (one spare entry keeps every array non-empty).
#define QV_PLUGIN(C, ...) ParameterDescRunTime C##Catalogue::sParameterDescRunTime[] = {
// Only the core's limits go in here; the tool limits and the enumeration are dropped, so QV_NOENUM
// and QV_ENUMOF need not be defined yet. The indices in the header restart for attributes: with 2
// constructor parameters, attribute 0 is entry 2 of this array.
#define QV_PARAM(C, name, display, dir, type, unit, def, lo, hi, toolLo, toolHi, enumDesc) \
    {PARAMETERDIRECTION_##dir, PARAMETERTYPE_##type, UNIT_##unit, def, lo, hi, nullptr},
// The spare entry means that the array's size is one more than the number of parameters. The
// descriptor below compares against the size of one entry and stores null when only the spare is
// there.
#define QV_PLUGIN_END(C) \
    {}                   \
    }                    \
    ;
#include "audio/plugins/PlugInCatalogueDefaults.h"
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"

// Tool-side parameter descriptors, in the same order.
#define QV_NOENUM nullptr
// The class is spelled out, so a parameter can point at an enumeration that belongs to another
// catalogue struct.
#define QV_ENUMOF(C, E) &C##Catalogue::s##E##EnumDesc
// Registration hands this array over along with the run-time descriptor, so entry i here must
// describe entry i there. Expanding the same rows in the same order ensures that.
#define QV_PLUGIN(C, ...) const ParameterDescToolSide C##Catalogue::sParameterDescToolSide[] = {
// The name string is the enumerator's spelling, so renaming a row also changes the name that tools
// see.
#define QV_PARAM(C, name, display, dir, type, unit, def, lo, hi, toolLo, toolHi, enumDesc) \
    {#name, display, display, toolLo, toolHi, enumDesc},
// The same spare entry as in the run-time array keeps the two equal in length.
#define QV_PLUGIN_END(C) \
    {}                   \
    }                    \
    ;
#include "audio/plugins/PlugInCatalogueDefaults.h"
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"
#undef QV_NOENUM
#undef QV_ENUMOF

// Event descriptors: run-time parameter counts, then the tool side.
#define QV_PLUGIN(C, ...) EventDescRunTime C##Catalogue::sEventDescRunTime[] = {
// The parameter count comes from the event's own row and is not derived from its parameter rows,
// so a change to those must be made in both places.
#define QV_EVENT(C, name, paramEnum, display, count) {count, nullptr},
// The spare entry is not counted: the descriptor takes its number of events from NUM_EVENTS and
// stores null for this array when that is 0.
#define QV_PLUGIN_END(C) \
    {}                   \
    }                    \
    ;
#include "audio/plugins/PlugInCatalogueDefaults.h"
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"

#define QV_PLUGIN(C, ...) const EventDescToolSide C##Catalogue::sEventDescToolSide[] = {
// paramEnum is indexed, so a row must pass a string and not a bare name. An empty one becomes
// null, which lets a reader test the pointer alone.
#define QV_EVENT(C, name, paramEnum, display, count) {#name, paramEnum[0] ? paramEnum : nullptr, display, display},
// As on the run-time side, a class without events registers null in place of an array holding just
// the spare entry.
#define QV_PLUGIN_END(C) \
    {}                   \
    }                    \
    ;
#include "audio/plugins/PlugInCatalogueDefaults.h"
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"

// The descriptors themselves. Functions stay null until the class binds them.
#define QV_PLUGIN(C, guid, type, varIn, varOut, help)                                                            \
    PlugInModule C##Catalogue::sPlugInModule = {nullptr, nullptr, nullptr};                                      \
    const PlugInDescToolSide C##Catalogue::sPlugInDescToolSide = {help};                                         \
    PlugInDescRunTime C##Catalogue::sPlugInDescRunTime = {#C,                                                    \
                                                          nullptr,                                               \
                                                          nullptr,                                               \
                                                          &sPlugInModule,                                        \
                                                          sChannelMaps,                                          \
                                                          sizeof(sParameterDescRunTime) > sizeof(ParameterDescRunTime) ? sParameterDescRunTime : nullptr, \
                                                          NUM_EVENTS != 0 ? sEventDescRunTime : nullptr,              \
                                                          nullptr,                                               \
                                                          {},                                                    \
                                                          MakeGuid(guid),                                        \
                                                          type,                                                  \
                                                          NUM_CONSTRUCTORPARAMS,                                 \
                                                          NUM_ATTRIBUTES,                                        \
                                                          NUM_EVENTS,                                            \
                                                          varIn,                                                 \
                                                          varOut,                                                \
                                                          0};                                                    \
    PlugInDescRunTime* C##Catalogue::GetPlugInDescRunTime() { return &sPlugInDescRunTime; }                      \
    const PlugInDescToolSide* C##Catalogue::GetPlugInDescToolSide()                                              \
    {                                                                                                            \
        sPlugInDescRunTime.pPlugInDescToolSide = &sPlugInDescToolSide;                                           \
        /* Every array holds one spare entry: a class without parameters only sets the pointer. */ \
        const bool hasParameters = sizeof(sParameterDescRunTime) / sizeof(ParameterDescRunTime) > 1;             \
        if (hasParameters && System::spInstance)                                                                        \
            if (PlugInRegistry* r = System::spInstance->GetPlugInRegistry())                                     \
                r->RegisterParameterDescToolSide(&sPlugInDescRunTime, sParameterDescToolSide,                    \
                                                 NUM_EVENTS != 0 ? sEventDescToolSide : nullptr);                     \
        return &sPlugInDescToolSide;                                                                             \
    }
#include "audio/plugins/PlugInCatalogueDefaults.h"
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"

}}}  // namespace qv::audio::core
