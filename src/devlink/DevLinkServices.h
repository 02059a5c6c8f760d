// The developer tools link's start-up and frame calls: starting the link, screen print and debug tools.
// Interim: empty; the link start is in MoskInterface.h.
#pragma once

namespace Mosk {
extern int HostInstanceCount;  // host (tests): link objects created
}  // namespace Mosk

void InitScreenPrintf();
namespace DebugVehicleSelection { void Init(); }
namespace DebugWorld { void Init(); }
