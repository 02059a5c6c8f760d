// The base library's matrix and quaternion operations (row-vector convention).
#pragma once

#include "core/math/bVector.h"

void bMulMatrix(bMatrix4* out, const bMatrix4* a, const bMatrix4* b);  // out = b x a: apply b, then a
void bMulMatrix(bVector4* out, const bMatrix4* m, const bVector4* v);  // out = v . m
bool bInvertMatrix(bMatrix4* out, const bMatrix4* m);
void bTransposeMatrix(bMatrix4* out, const bMatrix4* m);
void bCopy(bMatrix4* out, const bMatrix4* m, const bVector3* t);       // rows 0-2 of m, row 3 (t, 1)
void bezier_basis(bMatrix4* out, const bMatrix4* g);
void bMatrixToQuaternion(bQuaternion* q, const bMatrix4* m);
