// The renderer's 4x4 matrix routines (row-major, row vectors); the renderer grows around them.
#pragma once

#include "core/math/bVector.h"

void eMulMatrix(bMatrix4* out, const bMatrix4* a, const bMatrix4* b);  // out = a x b
void eMulVector(bVector4* out, const bMatrix4* m, const bVector4* v);  // out = v . m
bool eInvertMatrix(bMatrix4* out, const bMatrix4* m);                   // false for a singular m

// View-matrix helpers (row vectors; a view looks along +z with y down).
void eIdentity(bMatrix4* out);
// The view matrix of an eye at eye looking at look, with up the world's up.
void eCreateLookAtMatrix(bMatrix4* out, const bVector3& eye, const bVector3& look, const bVector3& up);
// out = in x R, R the rotation by a 16-bit angle about the axis.
void eRotateX(bMatrix4* out, const bMatrix4* in, unsigned short angle);
void eRotateY(bMatrix4* out, const bMatrix4* in, unsigned short angle);
void eRotateZ(bMatrix4* out, const bMatrix4* in, unsigned short angle);
// The inverse of a rotation-plus-translation matrix.
void eInvertTransformationMatrix(bMatrix4* out, const bMatrix4* in);
// The rotation by a 16-bit angle about a unit axis (translation row (0, 0, 0, 1)).
void eCreateAxisRotationMatrix(bMatrix4* out, const bVector3& axis, unsigned short angle);
