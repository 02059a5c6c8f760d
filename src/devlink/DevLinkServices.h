// The developer tools link's start-up and frame calls: starting the link,
// screen print and the tweak tool's world aids.
#pragma once

#include "devlink/DebugVehicleSelection.h"
#include "devlink/DebugWorld.h"
#include "devlink/ScreenPrintf.h"

namespace Mosk {
extern int HostInstanceCount;  // host (tests): link objects created
}  // namespace Mosk
