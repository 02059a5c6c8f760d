// What the developer link asks about the game's state in several places.
#pragma once

#include "frontend/FrontendServices.h"

namespace Mosk {

// Whether a front-end package has control (the newest one pushed holds it).
inline bool FrontEndHasControl() { return cFEng::mInstance != nullptr && cFEng::mInstance->FindPackageWithControl() != nullptr; }

}  // namespace Mosk
