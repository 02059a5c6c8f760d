// Small builders shared by the maths tests.
#pragma once

#include "core/math/bVector.h"

inline bMatrix4 Rows(bVector4 a, bVector4 b, bVector4 c, bVector4 d)
{
    bMatrix4 m;
    m.v0 = a;
    m.v1 = b;
    m.v2 = c;
    m.v3 = d;
    return m;
}
