// The kernel's assertion: reports the given condition text under the kernel's
// own file name, wherever in the kernel it fails.
#pragma once

#include "core/Korb.hpp"

#define SimKernelAssert(cond, text) \
    do { if (!(cond)) bAssertFail(text, "Simulation.cpp", __LINE__); } while (0)
