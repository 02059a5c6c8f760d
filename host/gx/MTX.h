// The matrix and vector library that goes with the graphics calls.
//
// Conventions (host/gx/README.md has them with the projection and viewport
// formulas): a `Mtx` is 3 rows of 4, a `Mtx44` 4 rows of 4, both row-major;
// a point is a column vector, so p' = M * p and the translation is column 3.
// Every routine writes through its output argument only, and the output may
// be one of the inputs.
#pragma once

#include "host/gx/GXEnum.h"

struct Vec {
    f32 x, y, z;
};

// 3 x 4 matrices.
void PSMTXIdentity(Mtx m);
// ab = a * b (affine: the missing row of both is (0, 0, 0, 1)).
void PSMTXConcat(const Mtx a, const Mtx b, Mtx ab);
// dst = m * (src, 1).
void PSMTXMultVec(const Mtx m, const Vec* src, Vec* dst);
void PSMTXTrans(Mtx m, f32 x, f32 y, f32 z);
// dst = translation(x, y, z) * src.
void PSMTXTransApply(const Mtx src, Mtx dst, f32 x, f32 y, f32 z);
void PSMTXScale(Mtx m, f32 x, f32 y, f32 z);
// dst = scale(x, y, z) * src.
void PSMTXScaleApply(const Mtx src, Mtx dst, f32 x, f32 y, f32 z);

// 4 x 4 matrices.
void PSMTX44Identity(Mtx44 m);
void PSMTX44Copy(const Mtx44 src, Mtx44 dst);
// ab = a * b.
void PSMTX44Concat(const Mtx44 a, const Mtx44 b, Mtx44 ab);
// General inverse by elimination with partial pivoting: 1, or 0 for a
// singular matrix, whose `inv` is then left as it was.
u32 C_MTX44Inverse(const Mtx44 m, Mtx44 inv);

// Projections for GXSetProjection. Near and far are distances in front of
// the eye (the eye looks down -z); clip z/w is -1 at near and 0 at far.
void C_MTXOrtho(Mtx44 m, f32 top, f32 bottom, f32 left, f32 right, f32 nearZ, f32 farZ);
// fovY in degrees.
void C_MTXPerspective(Mtx44 m, f32 fovY, f32 aspect, f32 nearZ, f32 farZ);
void C_MTXFrustum(Mtx44 m, f32 top, f32 bottom, f32 left, f32 right, f32 nearZ, f32 farZ);

// Texture projections (3 x 4, for GXLoadTexMtxImm): an eye-space point maps
// to (s, t, q); after the divide by q, the view's edges land on
// translate +- scale.
void C_MTXLightOrtho(Mtx m, f32 top, f32 bottom, f32 left, f32 right, f32 scaleS, f32 scaleT, f32 transS,
                     f32 transT);
void C_MTXLightPerspective(Mtx m, f32 fovY, f32 aspect, f32 scaleS, f32 scaleT, f32 transS, f32 transT);

// dst = src / |src|; a zero vector stays zero.
void PSVECNormalize(const Vec* src, Vec* dst);
// The mirror image of the incident direction `src` in the surface of
// `normal`: both are normalised first, dst = u - 2 (u . n) n, normalised.
void C_VECReflect(const Vec* src, const Vec* normal, Vec* dst);
