// Physics info and the cinematic-camera manager start-up calls.
// Interim: empty until they are built.
#pragma once

namespace Physics { namespace Info { void Init(); } }
#include "camera/KIVManager.h"  // TheKIVManager
