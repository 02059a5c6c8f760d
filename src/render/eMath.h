// The renderer's matrix and vector routines, shared with cameras, cars and
// scenery. Matrices are row-major with row vectors (v' = v . M, translation in
// row 3); rotation angles are 16-bit, 65536 to the turn.
#pragma once

#include "core/math/bVector.h"

// The shared identity and zero matrices, filled by eMathInit at start-up.
extern bMatrix4 eMathIdentityMatrix;
extern bMatrix4 eMathZeroMatrix;
void eMathInit();

void eIdentity(bMatrix4* out);
void eMulMatrix(bMatrix4* out, const bMatrix4* a, const bMatrix4* b);  // out = a . b; out may alias an input
// out = v . m with all four components; out may be v.
void eMulVector(bVector4* out, const bMatrix4* m, const bVector4* v);
// out = v . m taking w = 1; only x, y, z are written; out may be v.
void eMulVector(bVector3* out, const bMatrix4* m, const bVector3* v);

void eCreateTranslationMatrix(bMatrix4* out, const bVector3* v);
void eTranslate(bMatrix4* out, const bMatrix4* m, const bVector3* v);  // out = m . T(v)
void eCreateRotationY(bMatrix4* out, unsigned short angle);
void eCreateRotationZ(bMatrix4* out, unsigned short angle);
// out = m . R, R the rotation about that axis.
void eRotateX(bMatrix4* out, const bMatrix4* m, unsigned short angle);
void eRotateY(bMatrix4* out, const bMatrix4* m, unsigned short angle);
void eRotateZ(bMatrix4* out, const bMatrix4* m, unsigned short angle);
// The rotation about a unit axis; it turns the opposite way from eRotateZ
// about (0, 0, 1).
void eCreateAxisRotationMatrix(bMatrix4* out, const bVector3& axis, unsigned short angle);
// Maps a world point p to ((p - eye).s, (p - eye).u, (p - eye).f): f looks at
// the target, s to the right of it and u down the screen.
void eCreateLookAtMatrix(bMatrix4* out, const bVector3& eye, const bVector3& target, const bVector3& up);

// The general inverse; a singular m gives the identity.
bMatrix4* eInvertMatrix(bMatrix4* out, const bMatrix4* m);
// The inverse of a rotation plus translation (scale is not undone).
bMatrix4* eInvertTransformationMatrix(bMatrix4* out, const bMatrix4* m);

// The sine of x radians by range reduction and an odd polynomial.
float eSin(float x);
// x to the power y, worked in double precision.
float ePowf(float x, float y);

// The graphics library's 3 x 4 layout: the transpose of m's upper three columns.
void eConvertToGX34(float out[3][4], const bMatrix4* m);
// Loads m as position and normal matrix id, makes id current and returns the
// converted matrix (a static buffer).
float (*eLoadPosMtxImm(const bMatrix4* m, unsigned int id))[4];

// Projects (x, y, z) through a 3 x 4 model-view matrix and a perspective
// projection (type, p1..p6) into viewport (x, y, w, h, near, far). A point in
// the eye plane gives (0, 0, -2).
void eProject(float x, float y, float z, const float mv[3][4], const float proj[7], const float viewport[6],
              float* sx, float* sy, float* sz);
// A world point to the screen through the world-to-view and view-to-screen
// matrices; in widescreen the picture's x is stretched about w/2 by 4/3.
void eRotTransPers(bVector3* out, const bVector3* in, const bMatrix4* worldView, const bMatrix4* viewScreen,
                   float x0, float y0, float w, float h, float nearZ, float farZ);

// The widescreen option of the player's settings.
bool eIsWidescreenOption();
