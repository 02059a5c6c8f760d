// 4x4 matrices for the host (row vectors, translation in row 3), the 2-D
// affine conversions, and the stack of clip transforms a render pass starts from.
#pragma once

#include <cstdint>

#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytColor.h"

namespace FytMath {

struct Mat44_t {
    float m[16];
};

struct ClipTransform_t {
    Mat44_t Pos44;
    FytColorHelperScale vColorMul4;
    FytColorHelperTranslate vColorAdd4;
    uint32_t padding0;
    uint32_t padding1;
};

void MatMakeIdentity(Mat44_t* out);
void MatConvert(Mat44_t* out, const FytMatrix* in);
void MatConvert(FytMatrix* out, const Mat44_t* in);
// The affine product B then A; out's z row and column stay as they were.
void MatMul2d(Mat44_t* out, const Mat44_t* A, const Mat44_t* B);
// out = B x A. Both products copy their inputs first, so out may be A or B.
void MatMul3d(Mat44_t* out, const Mat44_t* A, const Mat44_t* B);
// Radians; only the four elements of the rotation change.
void MatRotateXAxis(Mat44_t* out, float angle);
void MatRotateYAxis(Mat44_t* out, float angle);

void ClipStackInit(unsigned long capacity);
void ClipStackShutdown();
void ClipStackMakeUnit();
ClipTransform_t* _ClipStackGetTop();

extern void* m_pAllocatedBase;
extern ClipTransform_t* m_pStackBase;
extern uint16_t m_nStackCapacity;
extern uint16_t m_nStackCount;

}  // namespace FytMath
