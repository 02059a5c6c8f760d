// Quick splines: Catmull-Rom curves through control points loaded from data chunks, with measured length.
#pragma once

#include "core/CoreTypes.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"

struct bChunk;

enum QuickSplineEndPointType : s32 {
    QUICKSPLINE_LOOP = 0,
    QUICKSPLINE_LINE = 1,
    QUICKSPLINE_EXTRAPOLATED = 2,
};

enum QuickSplineBasisType : s32 {
    QUICKSPLINE_OVERHAUSER = 0,
};

// Chunk ids of quick-spline data.
constexpr unsigned int BCHUNK_VELD_QUICKSPLINE_PACK = 0x8003B000u;      // one BCHUNK_VELD_QUICKSPLINE per spline
constexpr unsigned int BCHUNK_VELD_QUICKSPLINE = 0x8003B001u;           // an instance chunk, then a points chunk
constexpr unsigned int BCHUNK_VELD_QUICKSPLINE_INSTANCE = 0x0003B002u;  // the QuickSpline record, 16-byte aligned
constexpr unsigned int BCHUNK_VELD_QUICKSPLINE_POINTS = 0x0003B003u;    // MaxControlPoints + 3 points, 16-byte aligned

// The curve and its on-disc record (the three pointers are set on load).
// Points carry the distance along the curve in w.
class QuickSpline {
public:
    u32 nHash;
    QuickSplineEndPointType EndPointType;
    QuickSplineBasisType BasisType;
    float MaxParam;
    float MinParam;
    float Length;  // 0 until measured
    s8 ControlPointsDirty;  // the phantom end points must be rebuilt
    s8 BufferWasAllocated;
    s8 MinControlPoints;
    u16 MaxControlPoints;  // capacity, not counting the three phantom points
    u16 NumControlPoints;
    bVector4* pControlPointBuffer;  // P[-1], then the points, then two phantom points
    bVector4* pControlPoints;       // P[0]
    bMatrix4* pBasisMatricies;      // position, first and second derivative bases

    // Wires the record to its points (P[-1] first).
    void MemoryImageLoad(bVector4* points);
    // The point (basis 0), first (1) or second (2) derivative at parameter t.
    void GetPoint(bVector4* out, float t, int basis);
    void GetPoint(bVector3* out, float t, int basis);
    float ClampParam(float t) const;
    // Measures the curve with `samples` steps per segment and writes the
    // distance along it into each point's w.
    void CalibrateLength(int samples);
    void FixupEndpoints();
    void GenerateExtrapolatedControlPoints(bVector4 out[4], int first) const;
    void EvaluateSpline(bVector4* out, float u, int basis, const bVector4* points) const;

    static void InitBasisMatricies();
};
static_assert(sizeof(QuickSpline) == 44);
static_assert(offsetof(QuickSpline, MaxParam) == 12 && offsetof(QuickSpline, ControlPointsDirty) == 24 &&
              offsetof(QuickSpline, MaxControlPoints) == 28 && offsetof(QuickSpline, NumControlPoints) == 30 &&
              offsetof(QuickSpline, pControlPointBuffer) == 32 && offsetof(QuickSpline, pBasisMatricies) == 40);

extern bMatrix4 OverhauserBasisMatricies[3];
extern bool BasisMatrixInitDone;
// Every loaded spline.
extern bPList<QuickSpline> LoadedSplineList;

int LoaderQuickSpline(bChunk* chunk);
int UnloaderQuickSpline(bChunk* chunk);
void UnloadSpline(QuickSpline* spline);
