// Splines: quick-spline packs loaded and evaluated, cubic segments, and the one-dimensional blends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/ChunkWriter.h"
#include "lib/SplineWriter.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/spline/QuickSpline.h"
#include "core/spline/SplineMap.h"
#include "core/spline/UMathSpline.h"
#include "core/spline/USpline.h"

namespace {

// A pack stream at a 16-byte aligned address, loaded; unloaded when done.
struct LoadedPack {
    // Sixteen bytes longer than the stream, so the aligned copy always fits: rounding up skips at
    // most 15. The pack pointer refers into this buffer, so a copied LoadedPack would unload the
    // original's pack again.
    std::vector<unsigned char> storage;
    bChunk* pack;
    // Pass load as false to damage the pack before calling the loader; the destructor then does
    // not unload it.
    explicit LoadedPack(const SplineWriter& w, bool load = true)
    {
        ChunkWriter cw;
        w.WritePack(cw);
        storage.resize(cw.GetSize() + 16);
        // An address ending in 8, for example, becomes 0x17 after adding 15 and 0x10 after
        // masking, which skips 8 bytes.
        pack = reinterpret_cast<bChunk*>((reinterpret_cast<uintptr_t>(storage.data()) + 15) & ~uintptr_t(15));
        std::memcpy(pack, cw.GetBuffer().data(), cw.GetSize());
        if (load) {
            EXPECT_EQ(LoaderQuickSpline(pack), 1);
        }
        loaded = load;
    }
    // Runs before storage is destroyed, so the splines leave the loaded list while their memory is
    // still valid.
    ~LoadedPack()
    {
        if (loaded) UnloaderQuickSpline(pack);
    }
    bool loaded;
    // Steps over i sibling chunks, then takes the record from the first child of that spline. The
    // index must be below the number of splines written, as the walk has no end check.
    QuickSpline* Spline(int i)
    {
        bChunk* c = pack->GetFirstChunk();
        while (i-- > 0) c = c->GetNext();
        return reinterpret_cast<QuickSpline*>(c->GetFirstChunk()->GetAlignedData(16));
    }
};

void ExpectPoint(QuickSpline* s, float t, float x, float y, float z)
{
    bVector3 p;
    // A last argument of 0 asks for the position; the line test passes 1 to get the derivative.
    s->GetPoint(&p, t, 0);
    EXPECT_NEAR(p.x, x, 1e-5f) << "t=" << t;
    EXPECT_NEAR(p.y, y, 1e-5f) << "t=" << t;
    EXPECT_NEAR(p.z, z, 1e-5f) << "t=" << t;
}

// Points one unit apart make x equal to the parameter, so expected values can be read straight
// from t.
const std::vector<bVector3> kLine = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
// The sides are 4 long, so the straight perimeter is 16, the lower bound for the loop's length
// below.
const std::vector<bVector3> kSquare = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};

TEST(QuickSpline, LineThroughPointsAndItsLength)
{
    SplineWriter w;
    w.AddSpline(0x1111, QUICKSPLINE_LINE, 0, 3, kLine, 0, 6);
    LoadedPack pack(w);
    QuickSpline* s = pack.Spline(0);
    // One extra point lies before the first real one, so the curve has a neighbour to use at its
    // start.
    EXPECT_EQ(s->pControlPoints, s->pControlPointBuffer + 1);
    EXPECT_EQ(s->pBasisMatricies, OverhauserBasisMatricies);
    ExpectPoint(s, 1.0f, 1, 0, 0);
    ExpectPoint(s, 1.5f, 1.5f, 0, 0);
    ExpectPoint(s, -2.0f, 0, 0, 0);  // clamped to the ends
    ExpectPoint(s, 9.0f, 3, 0, 0);
    bVector4 d;
    s->GetPoint(&d, 1.5f, 1);
    EXPECT_NEAR(d.x, 1.0f, 1e-5f);

    s->CalibrateLength(8);
    EXPECT_NEAR(s->Length, 3.0f, 1e-5f);
    // Calibration stores the distance from the start in w; with unit spacing that is the point's
    // index.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s->pControlPoints[i].w, static_cast<float>(i), 1e-5f);
    EXPECT_EQ(s->ControlPointsDirty, 0);
}

TEST(QuickSpline, LoopWrapsAndExtrapolationContinues)
{
    SplineWriter w;
    w.AddSpline(0x2222, QUICKSPLINE_LOOP, 0, 4, kSquare, 16);
    w.AddSpline(0x3333, QUICKSPLINE_EXTRAPOLATED, 0, 3, kLine);
    LoadedPack pack(w);
    QuickSpline* loop = pack.Spline(0);
    // Adding MaxParam goes once round: 0.5 and 4.5 must give the same place. The samples fall in
    // different segments.
    for (float t : {0.5f, 1.25f, 3.75f}) {
        bVector4 a, b;
        loop->GetPoint(&a, t, 0);
        loop->GetPoint(&b, loop->MaxParam + t, 0);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    ExpectPoint(loop, 4.0f, 0, 0, 0);  // back at the start
    EXPECT_GT(loop->Length, 16.0f);    // the curve bulges out of the square
    EXPECT_NEAR(loop->pControlPoints[4].w, loop->Length, 1e-4f);  // the phantom point carries the loop's length

    QuickSpline* ext = pack.Spline(1);
    // Outside 0 to 3 this type carries on at the end slope, where the plain line type stops at its
    // end points.
    ExpectPoint(ext, -1.0f, -1, 0, 0);
    ExpectPoint(ext, -1.5f, -1.5f, 0, 0);
    ExpectPoint(ext, 4.5f, 4.5f, 0, 0);
}

TEST(QuickSpline, ListedWhileLoaded)
{
    // Counts are compared with this starting value, so splines already in the list do not matter.
    const int before = LoadedSplineList.TraversebList(nullptr);
    SplineWriter w;
    w.AddSpline(0x4444, QUICKSPLINE_LINE, 0, 3, kLine);
    w.AddSpline(0x5555, QUICKSPLINE_LINE, 0, 3, kLine);
    {
        LoadedPack pack(w);
        EXPECT_EQ(LoadedSplineList.TraversebList(nullptr), before + 2);
        EXPECT_EQ(bPList<QuickSpline>::GetObject(LoadedSplineList.GetTail()), pack.Spline(1));
        // One spline is taken out by hand, and the pack is still unloaded at the end of the scope.
        // The final count shows that the second removal takes nothing else from the list.
        UnloadSpline(pack.Spline(0));
        EXPECT_EQ(LoadedSplineList.TraversebList(nullptr), before + 1);
        EXPECT_EQ(bPList<QuickSpline>::GetObject(LoadedSplineList.GetTail())->nHash, 0x5555u);
    }
    EXPECT_EQ(LoadedSplineList.TraversebList(nullptr), before);
    // A chunk with another ID is declined with 0, not treated as an error.
    bChunk other = {0x8003B100u, 0};
    EXPECT_EQ(LoaderQuickSpline(&other), 0);
    EXPECT_EQ(UnloaderQuickSpline(&other), 0);
}

void PrintFailure(const char* text) { std::fputs(text, stderr); }

TEST(QuickSplineDeathTest, BadPacksAreRejected)
{
    bAssertFailFunction = PrintFailure;
    SplineWriter w;
    w.AddSpline(0x6666, QUICKSPLINE_LINE, 0, 3, kLine);
    {
        // Each damaged field is put back before the next one is changed, so each assertion has a
        // single cause. The loader runs in a child process, so this copy is never loaded.
        LoadedPack p(w, false);
        p.pack->GetFirstChunk()->ID = 0x8003B00Fu;
        EXPECT_DEATH(LoaderQuickSpline(p.pack), "BCHUNK_VELD_QUICKSPLINE == c->GetID\\(\\)");
        p.pack->GetFirstChunk()->ID = BCHUNK_VELD_QUICKSPLINE;
        p.pack->GetFirstChunk()->GetFirstChunk()->GetNext()->ID = 0x0003B004u;
        EXPECT_DEATH(LoaderQuickSpline(p.pack), "BCHUNK_VELD_QUICKSPLINE_POINTS == pControlPoints->GetID\\(\\)");
        p.pack->GetFirstChunk()->GetFirstChunk()->GetNext()->ID = BCHUNK_VELD_QUICKSPLINE_POINTS;
        p.pack->GetFirstChunk()->GetFirstChunk()->Size = 0x10000;
        EXPECT_DEATH(LoaderQuickSpline(p.pack), "instance chunk runs past its spline");
    }
    {
        LoadedPack p(w, false);
        // The loader wants three points beyond the declared count, hence 40 + 3 = 43 in the
        // message.
        p.Spline(0)->MaxControlPoints = 40;  // more points than the points chunk holds
        EXPECT_DEATH(LoaderQuickSpline(p.pack), "points chunk holds fewer than 43 points");
    }
    {
        LoadedPack p(w, false);
        // Four points span parameters 0 to 3 on a line, so 6 lies beyond the data.
        p.Spline(0)->MaxParam = 6;  // evaluation would read past the points
        EXPECT_DEATH(LoaderQuickSpline(p.pack), "line range .* over 4 points");
    }
    bAssertFailFunction = nullptr;
}

UMath::Matrix4 Rows(UMath::Vector4 a, UMath::Vector4 b, UMath::Vector4 c, UMath::Vector4 d) { return {a, b, c, d}; }

TEST(USpline, BezierAndCatmullRomSegments)
{
    USpline s;
    EXPECT_EQ(s.fSplineType, USpline::kSpline_Invalid);
    // The end point is the third argument and the last control point the fourth. In curve order x
    // runs 0, 1, 2, 3, giving 1.5 halfway and 3 at the end.
    s.BuildSplineEx({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {2, 0, 0});  // rows p1, p2, p4, p3
    EXPECT_EQ(s.fSplineType, USpline::kSpline_Bezier);
    UMath::Vector4 v;
    s.EvaluateSpline(0.5f, v);
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.w, 1.0f);
    s.EvaluateSpline(1.0f, v);
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    s.EvaluateTangent(0.3f, v);
    // The derivative of these evenly spaced points is 3, so a result of 1 shows that the tangent
    // is normalised.
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_EQ(s.EvaluateCurvatureXZ(0.5f), 0.0f);

    USpline still;
    still.BuildSplineEx({5, 0, 5}, {5, 0, 5}, {5, 0, 5}, {5, 0, 5});
    // Coincident points have no direction: the curvature becomes the fixed value 1000 and the
    // tangent zero.
    EXPECT_EQ(still.EvaluateCurvatureXZ(0.5f), 1000.0f);
    still.EvaluateTangent(0.5f, v);
    EXPECT_EQ(v.x, 0.0f);

    // A left turn in the horizontal plane has positive curvature.
    USpline turn;
    turn.BuildSplineEx({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 0});
    EXPECT_GT(turn.EvaluateCurvatureXZ(0.5f), 0.0f);

    USpline cr;
    cr.fSplineType = USpline::kSpline_CatMulRom;
    cr.fSplineMat = Rows({0, 0, 0, 0}, {1, 2, 0, 0}, {2, 2, 0, 0}, {3, 0, 0, 0});
    cr.EvaluateSpline(0.0f, v);  // the halved basis passes through the second point
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    cr.EvaluateSpline(1.0f, v);
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    cr.EvaluateDerivative(0.0f, v);  // (P2 - P0) / 2
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
}

TEST(USpline, BuildOnlyWithAtMostOnePoint)
{
    USpline s;
    // With two points already listed, BuildSplineEx must leave both the type and the identity
    // matrix untouched.
    s.fSplinePtList.push_back({0, 0, 0, 0});
    s.fSplinePtList.push_back({1, 0, 0, 0});
    s.BuildSplineEx({0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {2, 0, 0});
    EXPECT_EQ(s.fSplineType, USpline::kSpline_Invalid);
    EXPECT_EQ(std::memcmp(&s.fSplineMat, &UMath::Matrix4::kIdentity, sizeof(UMath::Matrix4)), 0);
}

TEST(USpline, BezierLiteAndOneDimensionalBlends)
{
    UMath::Vector4 v;
    // The weights at 0.5 are 1/8, 3/8, 3/8, 1/8, so x = (12 + 4) / 8 = 2 and y = (12 + 12) / 8 =
    // 3.
    UBezierLite::Evaluate(Rows({0, 0, 0, 0}, {0, 4, 0, 0}, {4, 4, 0, 0}, {4, 0, 0, 0}), 0.5f, v);
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_FLOAT_EQ(v.y, 3.0f);
    EXPECT_EQ(v.w, 1.0f);

    bMatrix4 m;
    // Each row holds a key in x and a value in y. The unclamped call takes a 0 to 1 parameter; the
    // clamped one takes a key, so 3 maps to (3 - 1) / (5 - 1) = 0.5.
    m.v0 = bVector4(1, 10, 0, 0);
    m.v1 = bVector4(2, 20, 0, 0);
    m.v2 = bVector4(3, 20, 0, 0);
    m.v3 = bVector4(5, 30, 0, 0);
    EXPECT_FLOAT_EQ(UMath::GetValueFromSpline(0.5f, m), 0.125f * 10 + 0.375f * 20 + 0.375f * 20 + 0.125f * 30);
    EXPECT_EQ(UMath::GetValueFromSplineClamped(1.0f, m), 10.0f);
    EXPECT_EQ(UMath::GetValueFromSplineClamped(-7.0f, m), 10.0f);
    EXPECT_EQ(UMath::GetValueFromSplineClamped(5.5f, m), 30.0f);
    EXPECT_FLOAT_EQ(UMath::GetValueFromSplineClamped(3.0f, m), UMath::GetValueFromSpline(0.5f, m));
    EXPECT_FLOAT_EQ(UMath::EvaluateSpline1D(0.5f, {0, 1, 1, 0}), 0.75f);

    bMatrix4 unit;
    unit.v0 = bVector4(0, 0, 0, 0);
    unit.v1 = bVector4(0, 0.5f, 0, 0);
    unit.v2 = bVector4(0, 1.5f, 0, 0);  // overshoots 1 near the end
    unit.v3 = bVector4(0, 1, 0, 0);
    EXPECT_EQ(UMath::SplineLerp(-1.0f, unit, 10.0f, 20.0f), 10.0f);
    // At 0.8 the y values blend to 0.048 + 0.576 + 0.512 = 1.136, which would pass 20 without the
    // limit.
    EXPECT_EQ(UMath::SplineLerp(0.8f, unit, 10.0f, 20.0f), 20.0f);  // kept to hi
    UMath::Matrix4 same;
    // Copied bytewise because the two matrix types are distinct; both overloads must agree on the
    // same numbers.
    std::memcpy(&same, &unit, sizeof(same));
    EXPECT_EQ(UMath::SplineLerp(0.3f, same, 10.0f, 20.0f), UMath::SplineLerp(0.3f, unit, 10.0f, 20.0f));

    SplineMap map;
    EXPECT_EQ(map.mLastIndex, 0);
    EXPECT_EQ(map.mCurve.v3.w, 0.0f);
}

}  // namespace
