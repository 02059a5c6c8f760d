// Flat, pointer-style vector and rotation functions over the UMath records. Angles are in turns.
#pragma once

#include "core/umath/UMathTypes.h"

// The square root of x (not its reciprocal); 0 at or below 5e-11.
float rsqrt(float x);
float v3length(const UMath::Vector3* v);
float v3dotprod(const UMath::Vector3* a, const UMath::Vector3* b);
void v3crossprod(const UMath::Vector3* a, const UMath::Vector3* b, UMath::Vector3* dest);
// Unit vector; a zero-length source is copied unchanged.
void v3unit(const UMath::Vector3* src, UMath::Vector3* dest);
void v3add(int n, const UMath::Vector3* a, const UMath::Vector3* b, UMath::Vector3* dest);
void v3sub(int n, const UMath::Vector3* a, const UMath::Vector3* b, UMath::Vector3* dest);
void rsincos(const float* turns, float* sine, float* cosine);

// dest = src multiplied by the rotation about the named axis.
void MATRIX4_multxrot(const UMath::Matrix4* src, UMath::Matrix4* dest, float turns);
void MATRIX4_multyrot(const UMath::Matrix4* src, UMath::Matrix4* dest, float turns);
void MATRIX4_multzrot(const UMath::Matrix4* src, UMath::Matrix4* dest, float turns);
