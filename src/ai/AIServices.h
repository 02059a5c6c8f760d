// AI calls of the kernel, cameras and events: look-back and avoidables.
#pragma once

#include "ai/AIAvoidable.h"
#include "ai/AIMath.h"
#include "core/com/UCOM.h"
#include "physics/PhysicsTypes.h"

