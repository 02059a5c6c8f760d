// Road surface attributes as the wheel force model reads them.
// Interim: a thin surface type over the generated simsurface class until the
// physics core's own surface type exists.
#pragma once

#include "attrib/gen/AttribGen.h"

class SimSurface : public Attrib::Gen::simsurface {
public:
    SimSurface() {}
    explicit SimSurface(const Attrib::Instance& other) : Attrib::Gen::simsurface(other) {}

    static const SimSurface kNull;  // no surface: every wheel effect reads zero
};
