// Tests of the simulation maths: UMath helpers, VU0 operations, quaternions and angles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "core/umath/UQuat.h"
#include "core/umath/UVector3.h"

namespace {

struct AssertThrown : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns an assertion into an exception carrying its text.
class UMathAsserts : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOld = bAssertFailFunction;
        bAssertFailFunction = [](const char* text) { throw AssertThrown(text); };
    }
    void TearDown() override { bAssertFailFunction = mOld; }
    bAssertFailFunctionType mOld = nullptr;
};

u32 Bits(float f) { return std::bit_cast<u32>(f); }

void ExpectVec(const UMath::Vector3& v, float x, float y, float z, float tol = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

void ExpectVec(const UMath::Vector4& v, float x, float y, float z, float w, float tol = 1e-6f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
    EXPECT_NEAR(v.w, w, tol);
}

bool SameBits(const UMath::Matrix4& a, const UMath::Matrix4& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// A rotation plus translation to work on.
UMath::Matrix4 SomeTransform()
{
    UQuat q;
    UMath::Vector3 axis = {0.267261f, 0.534522f, 0.801784f};
    q.BuildAxisAngle(axis, 0.7f);
    UMath::Matrix4 m;
    VU0_quattom4(q, m);
    m.v3 = UMath::Vector4{3.0f, -2.0f, 5.0f, 1.0f};
    return m;
}

}  // namespace

TEST(UMathNormalize, ZeroVectorRulesDifferByMember)
{
    // 3-D and 4-D: a square root of 0 leaves the vector alone and returns 0.
    for (float x : {0.0f, 1e-6f}) {
        UMath::Vector3 v = {x, 0.0f, 0.0f};
        EXPECT_EQ(UMath::Normalize(v), 0.0f);
        EXPECT_EQ(v.x, x);
        UVector3 u(x, 0.0f, 0.0f);
        EXPECT_EQ(u.Normalize(), 0.0f);
        EXPECT_EQ(u.x, x);
        UMath::Vector4 w = {x, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(UMath::Normalize(w), 0.0f);
        EXPECT_EQ(w.x, x);
    }
    UMath::Vector3 v = {3.0f, 0.0f, 4.0f};
    EXPECT_FLOAT_EQ(UMath::Normalize(v), 5.0f);
    ExpectVec(v, 0.6f, 0.0f, 0.8f);

    // 2-D: divides by at least 1e-6, so a tiny vector is blown up to unit size.
    UMath::Vector2 tiny = {1e-6f, 0.0f};
    EXPECT_EQ(UMath::Normalize(tiny), 1e-6f);
    EXPECT_EQ(tiny.x, 1.0f);
    EXPECT_EQ(tiny.y, 0.0f);
    UMath::Vector2 zero = {0.0f, 0.0f};
    EXPECT_EQ(UMath::Normalize(zero), 1e-6f);
    EXPECT_EQ(zero.x, 0.0f);

    // VU0_v3unit: zero out at squared length 1e-6 and below.
    UMath::Vector3 out = {9.0f, 9.0f, 9.0f};
    VU0_v3unit(UMath::Vector3{9e-4f, 0.0f, 0.0f}, out);
    ExpectVec(out, 0.0f, 0.0f, 0.0f, 0.0f);
    VU0_v3unit(UMath::Vector3{0.0f, -2.0f, 0.0f}, out);
    ExpectVec(out, 0.0f, -1.0f, 0.0f);
}

TEST(UMathScalar, RoundClampRampLimitSignum)
{
    struct { float in; int out; } rounds[] = {{2.5f, 3}, {-2.5f, -3}, {-2.4f, -2}, {2.4f, 2}, {0.0f, 0}, {0.5f, 1}, {-0.5f, -1}};
    for (auto& c : rounds) EXPECT_EQ(UMath::RoundFloat(c.in), c.out) << c.in;

    for (float x : {-10.0f, 1.5f, 10.0f}) {
        EXPECT_EQ(UMath::Clamp(x, 2.0f, 1.0f), 2.0f) << x;
        EXPECT_EQ(UMath::Ramp(x, 5.0f, 5.0f), 0.0f) << x;
    }
    EXPECT_EQ(UMath::Ramp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(UMath::Ramp(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(UMath::Ramp(3.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(UMath::RampedLerp(10.0f, 20.0f, 0.5f, 0.0f, 1.0f), 15.0f);

    EXPECT_EQ(UMath::Limit(5.0f, 3.0f), 3.0f);
    EXPECT_EQ(UMath::Limit(-5.0f, -3.0f), -3.0f);
    EXPECT_EQ(UMath::Limit(2.0f, 3.0f), 2.0f);
    EXPECT_EQ(UMath::Limit(5.0f, -3.0f), 5.0f);  // opposite signs: no limit

    EXPECT_EQ(UMath::Signum(-0.1f), -1.0f);
    EXPECT_EQ(UMath::Signum(0.0f), 0.0f);
    float coin = UMath::SignumNoZero(0.0f);
    EXPECT_TRUE(coin == 1.0f || coin == -1.0f);
    EXPECT_EQ(UMath::SignumNoZero(-3.0f), -1.0f);

    EXPECT_EQ(UMath::Quadratic(2.0f, 1.0f, 2.0f, 3.0f, 4.0f), 1.0f + 4.0f + 12.0f + 32.0f);
    EXPECT_EQ(Bits(UMath::Conversions::MPH2MPS(1.0f)), 0x3EE4E11Eu);
    EXPECT_EQ(Bits(UMath::Conversions::DEG2ANGLE(1.0f)), 0x3B360B6Au);
    int pattern = 0x3F800000;
    EXPECT_EQ(IntAsFloat(pattern), 1.0f);
    EXPECT_EQ(kFloatScaleUp * kFloatScaleDown, 1.0f);
    EXPECT_EQ(Bits(kFloatScaleUp), 0x00800000u);
}

TEST(UMathScalar, IsNaNCountsInfinities)
{
    const float inf = std::bit_cast<float>(0x7F800000u);
    EXPECT_TRUE(UMath::IsNaN(inf));
    EXPECT_TRUE(UMath::IsNaN(-inf));
    EXPECT_TRUE(UMath::IsNaN(std::nanf("")));
    EXPECT_FALSE(UMath::IsNaN(3.4e38f));
    EXPECT_FALSE(UMath::IsNaN(UMath::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(UMath::IsNaN(UMath::Vector4{1.0f, 2.0f, 3.0f, inf}));
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    EXPECT_FALSE(UMath::IsNaN(m));
    m.v3.w = std::nanf("");
    EXPECT_TRUE(UMath::IsNaN(m));
}

// Infinity is the real +infinity, so a "smallest so far" search started at it
// takes its first candidate (a NaN start would compare false and never update).
TEST(UMathScalar, InfinityIsAboveEveryFiniteFloat)
{
    EXPECT_EQ(Bits(UMath::Infinity), 0x7F800000u);
    EXPECT_TRUE(3.4e38f < UMath::Infinity);
    EXPECT_TRUE(UMath::IsNaN(UMath::Infinity));
    float best = UMath::Infinity;
    for (float d : {7.0f, 3.0f, 5.0f}) {
        if (d < best) best = d;
    }
    EXPECT_EQ(best, 3.0f);
}

TEST(UMathVU0, ComponentOpsAndXyzMembersKeepW)
{
    UMath::Vector4 a = {1.0f, 2.0f, 3.0f, 4.0f}, b = {5.0f, 6.0f, 7.0f, 8.0f};
    UMath::Vector4 out = {0.0f, 0.0f, 0.0f, 42.0f};
    VU0_v4crossprodxyz(a, b, out);
    ExpectVec(out, 2.0f * 7.0f - 3.0f * 6.0f, 3.0f * 5.0f - 1.0f * 7.0f, 1.0f * 6.0f - 2.0f * 5.0f, 42.0f);
    VU0_v4addxyz(a, b, out);
    EXPECT_EQ(out.w, 42.0f);
    VU0_v4scaleaddxyz(a, 2.0f, b, out);
    ExpectVec(out, 7.0f, 10.0f, 13.0f, 42.0f);
    VU0_v4addscale(a, b, 0.5f, out);
    ExpectVec(out, 3.0f, 4.0f, 5.0f, 6.0f);
    VU0_v4lerp(a, b, 0.25f, out);
    ExpectVec(out, 2.0f, 3.0f, 4.0f, 5.0f);
    EXPECT_EQ(VU0_v4dotprod(a, b), 70.0f);
    EXPECT_EQ(VU0_v4dotprodxyz(a, b), 38.0f);

    // Cross product into one of its own inputs.
    UMath::Vector3 x = {1.0f, 0.0f, 0.0f}, y = {0.0f, 1.0f, 0.0f};
    VU0_v3crossprod(x, y, x);
    ExpectVec(x, 0.0f, 0.0f, 1.0f);

    UMath::Vector3 p = {3.0f, 100.0f, 4.0f}, q = {0.0f, -7.0f, 0.0f};
    EXPECT_EQ(VU0_v3distancesquarexz(p, q), 25.0f);
    EXPECT_EQ(VU0_v3distancexz(p, q), 5.0f);
    EXPECT_EQ(VU0_v3lengthxz(p), 5.0f);

    UMath::Vector2 s = {1.0f, 2.0f};
    UMath::Lerp(s, UMath::Vector2{3.0f, 6.0f}, 0.5f, s);
    EXPECT_EQ(s.x, 2.0f);
    EXPECT_EQ(s.y, 4.0f);
    EXPECT_EQ(UMath::Cross(UMath::Vector2{1.0f, 0.0f}, UMath::Vector2{0.0f, 1.0f}), 1.0f);
    EXPECT_GT(PTDir(UMath::Vector3{0, 0, 0}, UMath::Vector3{0, 0, 1}, UMath::Vector3{1, 0, 0}), 0.0f);
}

TEST(UMathVU0, Atan2InTurns)
{
    struct { float y, x, turns; } cases[] = {
        {1e-7f, -1.0f, -0.5f},  // y counts as 0: angle 0x8000 read as signed
        {0.0f, 1.0f, 0.0f},
        {1.0f, 0.0f, 0.25f},
        {-1.0f, 0.0f, -0.25f},
        {0.0f, 0.0f, 0.0f},
        {2.0f, 2.0f, 0.125f},
    };
    for (auto& c : cases) EXPECT_EQ(VU0_Atan2(c.y, c.x), c.turns) << c.y << "," << c.x;
}

TEST_F(UMathAsserts, ArcFunctionsAssertOutsideUnitRange)
{
    EXPECT_EQ(VU0_ACos(1.0f), 0.0f);
    EXPECT_NEAR(VU0_ASin(1.0f), 0.25f, 1e-7f);
    EXPECT_NEAR(VU0_ACos(-1.0f), 0.5f, 1e-7f);
    try {
        VU0_ACos(1.0001f);
        FAIL() << "no assertion";
    } catch (const AssertThrown& e) {
        EXPECT_NE(std::string(e.what()).find("ABS(x) <= 1.0f"), std::string::npos) << e.what();
    }
    EXPECT_THROW(VU0_ASin(-1.0001f), AssertThrown);
}

TEST(UMathMatrix, ProductsAndTransformsAllowAliasedOutputs)
{
    UMath::Matrix4 a = SomeTransform(), b;
    VU0_MATRIX4setyrot(b, 0.1f);
    b.v3 = UMath::Vector4{1.0f, 2.0f, 3.0f, 1.0f};

    UMath::Matrix4 separate, aliased = a;
    VU0_MATRIX4_mult(a, b, separate);
    VU0_MATRIX4_mult(aliased, b, aliased);
    EXPECT_TRUE(SameBits(separate, aliased));

    UMath::Matrix4 t = a, tt;
    VU0_MATRIX4_transpose(t, t);
    VU0_MATRIX4_transpose(t, tt);
    EXPECT_TRUE(SameBits(tt, a));

    // A point through a then b equals the point through a * b.
    UMath::Vector3 p = {0.5f, -1.5f, 2.0f}, viaBoth, step;
    VU0_MATRIX4_vect3mult(p, a, step);
    VU0_MATRIX4_vect3mult(step, b, viaBoth);
    VU0_MATRIX4_vect3mult(p, separate, p);
    ExpectVec(p, viaBoth.x, viaBoth.y, viaBoth.z, 1e-5f);

    // vect4mult with w = 1 is the point transform; the array form does each.
    UMath::Vector4 in[2] = {{0.5f, -1.5f, 2.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}, out[2];
    VU0_MATRIX4_vect4mult(in, separate, out, 2);
    ExpectVec(out[0], viaBoth.x, viaBoth.y, viaBoth.z, 1.0f, 1e-5f);
    ExpectVec(out[1], separate.v0.x, separate.v0.y, separate.v0.z, separate.v0.w);

    // OrthoInverse undoes the transform; the direction forms skip translation.
    UMath::Matrix4 inv = a, prod;
    OrthoInverse(inv);
    VU0_MATRIX4_mult(a, inv, prod);
    const UMath::Matrix4& I = UMath::Matrix4::kIdentity;
    for (int r = 0; r < 4; ++r) {
        const UMath::Vector4* row[] = {&prod.v0, &prod.v1, &prod.v2, &prod.v3};
        const UMath::Vector4* id[] = {&I.v0, &I.v1, &I.v2, &I.v3};
        ExpectVec(*row[r], id[r]->x, id[r]->y, id[r]->z, id[r]->w, 1e-5f);
    }
    UMath::Vector3 d = {0.0f, 1.0f, 0.0f}, rd, back;
    VU0_MATRIX3x4_vect3mult(d, a, rd);
    VU0_MATRIX3x4dotprod(rd, a, back);
    ExpectVec(back, 0.0f, 1.0f, 0.0f, 1e-6f);

    UMath::Matrix4 s = UMath::Matrix4::kIdentity;
    UMath::Scale(s, UMath::Vector3{2.0f, 3.0f, 4.0f});
    UMath::Matrix4 diag;
    VU0_MATRIX4Init(diag, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(SameBits(s, diag));
}

TEST(UMathQuat, ProductRotationAndMatrixConversions)
{
    UQuat qa, qb;
    qa.BuildAxisAngle(UMath::Vector3{0.0f, 1.0f, 0.0f}, 0.5f);
    qb.BuildAxisAngle(UMath::Vector3{0.6f, 0.0f, 0.8f}, 1.1f);

    UMath::Vector4 separate, aliased = qa;
    VU0_qmul(qa, qb, separate);
    VU0_qmul(aliased, qb, aliased);
    EXPECT_EQ(std::memcmp(&separate, &aliased, sizeof(separate)), 0);

    // The product rotates by a first, then by b.
    UMath::Vector3 v = {1.0f, 2.0f, 3.0f}, step, twice, once;
    VU0_v3quatrotate(qa, v, step);
    VU0_v3quatrotate(qb, step, twice);
    VU0_v3quatrotate(separate, v, once);
    ExpectVec(once, twice.x, twice.y, twice.z, 1e-5f);

    // The matrix of q transforms row vectors as q rotates them.
    UMath::Matrix4 m;
    VU0_quattom4(separate, m);
    UMath::Vector3 byMatrix;
    VU0_MATRIX3x4_vect3mult(v, m, byMatrix);
    ExpectVec(byMatrix, once.x, once.y, once.z, 1e-5f);
    UMath::Vector3 xAxis;
    VU0_ExtractXAxis3FromQuat(separate, xAxis);
    ExpectVec(xAxis, m.v0.x, m.v0.y, m.v0.z, 0.0f);

    // And back, through each branch of the conversion: the same rotation (q or -q).
    UQuat samples[4];
    samples[0] = separate;                                                  // trace > 0
    samples[1].BuildAxisAngle(UMath::Vector3{1.0f, 0.0f, 0.0f}, 3.0f);    // x largest
    samples[2].BuildAxisAngle(UMath::Vector3{0.0f, 0.6f, 0.8f}, 3.0f);    // z largest
    samples[3].BuildAxisAngle(UMath::Vector3{0.0f, 0.8f, 0.6f}, 3.0f);    // y largest
    for (const UQuat& q : samples) {
        UMath::Matrix4 qm;
        UMath::Vector4 back;
        VU0_quattom4(q, qm);
        VU0_m4toquat(qm, back);
        float sign = VU0_v4dotprod(back, q) < 0.0f ? -1.0f : 1.0f;
        ExpectVec(back, sign * q.x, sign * q.y, sign * q.z, sign * q.w, 1e-5f);
    }

    // A half turn about Y takes the m11 branch.
    UMath::Matrix4 half = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    UMath::Vector4 hq;
    VU0_m4toquat(half, hq);
    ExpectVec(hq, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);

    UMath::Vector4 conj;
    VU0_qtranspose(separate, conj);
    UMath::Vector4 ident;
    VU0_qmul(separate, conj, ident);
    ExpectVec(ident, 0.0f, 0.0f, 0.0f, 1.0f, 1e-6f);

    UMath::Vector3 moved;
    VU0_v3quatrotate_xlate(qa, v, v, moved);
    ExpectVec(moved, step.x + v.x, step.y + v.y, step.z + v.z, 1e-6f);
}

TEST(UMathQuat, DeltaAxisTakesAOntoB)
{
    UQuat q;
    UMath::Vector3 a = {0.0f, 0.0f, 1.0f};
    q.BuildDeltaAxis(a, a);
    ExpectVec(q, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    UMath::Vector3 b = {0.6f, 0.8f, 0.0f}, r;
    q.BuildDeltaAxis(a, b);
    VU0_v3quatrotate(q, a, r);
    ExpectVec(r, b.x, b.y, b.z, 1e-6f);

    // Opposite vectors: a half turn about an axis perpendicular to a, never the
    // zero quaternion (which would squash every vector it rotates to zero).
    UMath::Vector3 cases[] = {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    for (const UMath::Vector3& c : cases) {
        UMath::Vector3 opp = {-c.x, -c.y, -c.z};
        q.BuildDeltaAxis(c, opp);
        EXPECT_NEAR(VU0_v4lengthsquare(q), 1.0f, 1e-6f);
        EXPECT_EQ(q.w, 0.0f);
        VU0_v3quatrotate(q, c, r);
        ExpectVec(r, opp.x, opp.y, opp.z, 1e-6f);
    }
}

TEST(UMathAngles, VectorAnglesAndEuler)
{
    UVector3 x(1.0f, 0.0f, 0.0f);
    const UMath::Vector3 up = {0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(x.GetAngle(UMath::Vector3{0.0f, 0.0f, 2.0f}, up), -1.5707964f);
    EXPECT_FLOAT_EQ(x.GetAngle(UMath::Vector3{0.0f, 0.0f, -2.0f}, up), 1.5707964f);
    EXPECT_EQ(x.GetAngle(UMath::Vector3{3.0f, 0.0f, 0.0f}, up), 0.0f);
    EXPECT_FLOAT_EQ(std::fabs(x.GetAngle(UMath::Vector3{-1.0f, 0.0f, 0.0f}, up)), 3.1415927f);
    UVector3 tilted(1.0f, 5.0f, 0.0f);
    EXPECT_FLOAT_EQ(tilted.GetAngleXZ(UMath::Vector3{0.0f, -9.0f, 1.0f}), -1.5707964f);

    // Euler angles of a turn about y come back in turns (to the angle table's step).
    UMath::Matrix4 m;
    VU0_MATRIX4setyrot(m, 0.1f);
    UMath::Vector3 e;
    VU0_Matrix4ToEuler(m, e);
    ExpectVec(e, 0.0f, 0.1f, 0.0f, 2.0f / 65536.0f);
    // At the pole (a quarter turn about y) the z angle is dropped.
    VU0_MATRIX4setyrot(m, -0.25f);
    VU0_Matrix4ToEuler(m, e);
    EXPECT_NEAR(e.y, -0.25f, 1e-6f);
    EXPECT_EQ(e.z, 0.0f);
}
