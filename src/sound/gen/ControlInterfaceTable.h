// Every control interface of ControlInterfaces.def as data: the writer of the
// sound-system images and the checks walk it, so images and wrappers agree.
#pragma once

#include <cstdint>

#include "audio/trel/Trel.h"

namespace Trel {

enum ControlInterfaceKind : uint8_t {
    CONTROLINTERFACE_FUNCTION = 0,
    CONTROLINTERFACE_CLASS = 1,
    CONTROLINTERFACE_GLOBAL = 2,
};

struct ControlInterfaceRow {
    const char* project;
    int16_t systemCrc;
    ControlInterfaceKind kind;
    const InterfaceId* id;
    InterfaceHandleData* handle;
    uint32_t memberDataWords;  // a class's parameters; 0 for the other kinds
};

struct ControlProject {
    const char* name;
    int16_t systemCrc;
};

extern const ControlInterfaceRow gControlInterfaces[];
extern const uint32_t gNumControlInterfaces;
extern const ControlProject gControlProjects[];
extern const uint32_t gNumControlProjects;

// Resolves every handle of the project in table order with the locking Set;
// the OR of the results (negative when a lookup failed).
Result CacheProjectHandles(const char* project);

}  // namespace Trel
