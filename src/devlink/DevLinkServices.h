// The developer tools link's start-up and frame calls: starting the link, screen print and debug tools.
// Interim: the debug vehicle selection and debug world are empty objects made
// once; the link start is in MoskInterface.h.
#pragma once

namespace Mosk {
extern int HostInstanceCount;  // host (tests): link objects created
}  // namespace Mosk

void InitScreenPrintf();

// The debug vehicle-selection object; made by the first Init, later calls do nothing.
class DebugVehicleSelection {
public:
    static void Init();
    // Once a frame from the world service. Interim: enters the call log.
    static void Service();
    static inline DebugVehicleSelection* mThis = nullptr;
};

// The debug-world object; made by the first Init, later calls do nothing.
class DebugWorld {
public:
    static void Init();
    // Once a frame from the world service. Interim: enters the call log.
    static void Service();
    static inline DebugWorld* mThis = nullptr;
};
