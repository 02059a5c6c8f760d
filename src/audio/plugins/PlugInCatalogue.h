// The catalogue of the software plug-ins, expanded from PlugInCatalogueTable.h:
// for each class X a struct XCatalogue with the indices callers use
// (CONSTRUCTORPARAM_, ATTRIBUTE_, EVENT_ and each event's parameter
// positions), the value enumerations, and the static records the core reads
// (run-time and tool-side descriptors, channel maps, parameter and event
// descriptors, one record per enumeration). A plug-in class derives from its
// catalogue struct and binds its own functions into the descriptor when it
// hands it out.
#pragma once

#include <cfloat>
#include <cstdint>

#include "audio/core/PlugIn.h"

namespace qv { namespace audio { namespace core {

#define QV_PLUGIN(C, guid, type, varIn, varOut, help)                  \
    struct C##Catalogue {                                              \
        static PlugInDescRunTime* GetPlugInDescRunTime();              \
        static const PlugInDescToolSide* GetPlugInDescToolSide();      \
        static PlugInDescRunTime sPlugInDescRunTime;                   \
        static PlugInModule sPlugInModule;                             \
        static const ChannelMapPair sChannelMaps[];                    \
        static ParameterDescRunTime sParameterDescRunTime[];           \
        static EventDescRunTime sEventDescRunTime[];                   \
        static const PlugInDescToolSide sPlugInDescToolSide;           \
        static const ParameterDescToolSide sParameterDescToolSide[];   \
        static const EventDescToolSide sEventDescToolSide[];           \
        enum ConstructorParam {
#define QV_PARAM(C, name, ...) name,
#define QV_ATTRIBUTES(C) \
    NUM_CONSTRUCTORPARAMS \
    }                     \
    ;                     \
    enum Attribute {
#define QV_EVENTS(C)  \
    NUM_ATTRIBUTES    \
    }                 \
    ;                 \
    enum Event {
#define QV_EVENT(C, name, ...) name,
#define QV_EVENTS_END(C) \
    NUM_EVENTS           \
    }                    \
    ;
#define QV_EVENTPARAMS(C, E) enum E {
#define QV_EVENTPARAMS_END(C, E) \
    }                            \
    ;
#define QV_ENUM(C, E, display)          \
    static const EnumDesc s##E##EnumDesc; \
    enum E {
#define QV_ENUMMEMBER(C, E, name, display, value) name = value,
#define QV_ENUM_END(C, E) \
    }                     \
    ;
#define QV_CHANNELMAP(C, in, out)
#define QV_PLUGIN_END(C) \
    }                    \
    ;
#include "audio/plugins/PlugInCatalogueTable.h"
#include "audio/plugins/PlugInCatalogueUndef.h"

// The catalogue's descriptor of class T with T's own functions bound: its
// sizing, creation and processing, and its pre-processing when it runs in
// the input section.
template <typename T>
PlugInDescRunTime* BindPlugInDescRunTime()
{
    T::sPlugInDescRunTime.GetSize = &T::GetSize;
    T::sPlugInDescRunTime.CreateInstance = &T::CreateInstance;
    if constexpr (requires { &T::PreProcess; }) T::sPlugInModule.pPreProcessFn = &T::PreProcess;
    T::sPlugInModule.pProcessFn = &T::Process;
    return &T::sPlugInDescRunTime;
}

}}}  // namespace qv::audio::core
