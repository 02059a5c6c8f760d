// A matrix that moves by (x, y): bMatrix4 leaves its elements unset.
#pragma once

#include "core/math/bVector.h"

inline bMatrix4 TranslationMatrix(float x, float y)
{
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(x, y, 0.0f, 1.0f);
    return m;
}
