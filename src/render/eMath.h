// The renderer's 4x4 matrix routines (row-major, row vectors); the renderer grows around them.
#pragma once

#include "core/math/bVector.h"

void eMulMatrix(bMatrix4* out, const bMatrix4* a, const bMatrix4* b);  // out = a x b
void eMulVector(bVector4* out, const bMatrix4* m, const bVector4* v);  // out = v . m
bool eInvertMatrix(bMatrix4* out, const bMatrix4* m);                   // false for a singular m
