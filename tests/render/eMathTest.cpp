// Tests of the renderer's 4x4 matrix routines.
#include "render/eMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "support/MathFixtures.h"


// Checks the matrix and sine routines against values worked out by hand or by a second route, such
// as a plain triple loop or a matrix multiplied by its inverse. At reads a matrix as sixteen
// floats in a row, element (i, j) at i * 4 + j, and Times sends a row vector through a matrix;
// most of the checks go through one of the two. The tests share no state, so they can run in any
// order.
static float At(const bMatrix4& m, int i, int j) { return reinterpret_cast<const float*>(&m)[i * 4 + j]; }

TEST(eMath, MulMatrixIsTheRowMajorProduct)
{
    const bMatrix4 a = Rows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    const bMatrix4 b = Rows({2, 0, 1, 0}, {0, 1, 0, 3}, {1, 1, 1, 1}, {0, 2, 0, 1});
    bMatrix4 out;
    eMulMatrix(&out, &a, &b);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float want = 0;
            // For element (0, 0) this is 1*2 + 2*0 + 3*1 + 4*0 = 5. Small whole numbers are exact
            // in a float, so the comparison can be exact too.
            for (int k = 0; k < 4; ++k) want += At(a, i, k) * At(b, k, j);
            EXPECT_EQ(At(out, i, j), want) << i << "," << j;
        }
    }
    // Here the output is also the second factor. A product that wrote its elements straight out
    // would read back values it had already replaced.
    bMatrix4 alias = b;
    eMulMatrix(&alias, &a, &alias);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(At(alias, i / 4, i % 4), At(out, i / 4, i % 4));
}

TEST(eMath, MulVectorUsesRowVectors)
{
    // The last row holds the offset, so x = 1*1 + 1*10 = 11. With column vectors x would stay 1
    // and w would become 61, which tells the two conventions apart.
    const bMatrix4 m = Rows({1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {10, 20, 30, 1});
    bVector4 v(1, 1, 1, 1);
    eMulVector(&v, &m, &v);
    EXPECT_EQ(v.x, 11.0f);
    EXPECT_EQ(v.y, 22.0f);
    EXPECT_EQ(v.z, 33.0f);
    EXPECT_EQ(v.w, 1.0f);
}

TEST(eMath, InvertNeedsPivoting)
{
    // A zero in the first pivot position: elimination must swap rows.
    const bMatrix4 m = Rows({0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 2}, {0, 0, 4, 0});
    bMatrix4 inv, product;
    EXPECT_EQ(eInvertMatrix(&inv, &m), &inv);
    eMulMatrix(&product, &inv, &m);
    // The non-zero entries are 1, 2 and 4, whose reciprocals a float holds exactly, so the product
    // must be the identity without a tolerance.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(At(product, i, j), i == j ? 1.0f : 0.0f);
}

static bVector4 Times(const bMatrix4& m, float x, float y, float z, float w)
{
    // The vector is both input and output of the multiplication, so every use of this helper also
    // relies on eMulVector working in place.
    bVector4 v(x, y, z, w);
    eMulVector(&v, &m, &v);
    return v;
}

TEST(eMath, LookAtPutsTheEyeAtTheOriginLookingDownZWithYDown)
{
    bMatrix4 m;
    // The target lies ten units from the eye along +y, so it must land at z = 10 in the view. The
    // other two points are one unit from the eye along a world axis.
    eCreateLookAtMatrix(&m, bVector3(1, 2, 3), bVector3(1, 12, 3), bVector3(0, 0, 1));
    const bVector4 eye = Times(m, 1, 2, 3, 1);
    const bVector4 look = Times(m, 1, 12, 3, 1);
    const bVector4 above = Times(m, 1, 2, 4, 1);
    const bVector4 right = Times(m, 2, 2, 3, 1);
    EXPECT_NEAR(eye.x, 0, 1e-5f);
    EXPECT_NEAR(eye.y, 0, 1e-5f);
    EXPECT_NEAR(eye.z, 0, 1e-5f);
    EXPECT_NEAR(look.z, 10, 1e-5f);
    EXPECT_NEAR(above.y, -1, 1e-5f);  // up in the world is -y in the view
    EXPECT_NEAR(right.x, 1, 1e-5f);   // looking along +y with z up, +x is to the right
}

TEST(eMath, AxisRotationsAgreeWithTheAxisRotationMatrixTurnedBack)
{
    // The axis rotation turns the other way from eRotateX/Y/Z.
    const bMatrix4 start = Rows({1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 10, 0}, {1, 1, 1, 1});
    // A full turn is 0x10000, so this is about 25.6 degrees: no symmetric angle that would hide a
    // swapped sine and cosine.
    const unsigned short angle = 0x1234;
    struct Case {
        void (*rotate)(bMatrix4*, const bMatrix4*, unsigned short);
        bVector3 axis;
    };
    for (const Case& c : {Case{eRotateX, bVector3(1, 0, 0)}, Case{eRotateY, bVector3(0, 1, 0)},
                          Case{eRotateZ, bVector3(0, 0, 1)}}) {
        bMatrix4 viaAxis, r, viaRotate;
        // The negated angle wraps in sixteen bits, 0x1234 becoming 0xEDCC, which is the same turn
        // taken the other way.
        eCreateAxisRotationMatrix(&r, c.axis, static_cast<unsigned short>(-angle));
        eMulMatrix(&viaAxis, &start, &r);
        c.rotate(&viaRotate, &start, angle);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(At(viaRotate, i / 4, i % 4), At(viaAxis, i / 4, i % 4), 1e-4f) << i;
    }
    // A quarter turn about z takes x to -y here, and to +y with eCreateRotationZ.
    bMatrix4 r;
    eCreateAxisRotationMatrix(&r, bVector3(0, 0, 1), 0x4000);
    bVector4 v = Times(r, 1, 0, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, -1, 1e-5f);
    eCreateRotationZ(&r, 16384);
    v = Times(r, 1, 0, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 1, 1e-5f);
}

TEST(eMath, InvertTransformationUndoesARigidMatrix)
{
    bMatrix4 m, inv, product;
    eCreateLookAtMatrix(&m, bVector3(5, -3, 2), bVector3(0, 4, 1), bVector3(0, 0, 1));
    eInvertTransformationMatrix(&inv, &m);
    eMulMatrix(&product, &m, &inv);
    // In a flat index the diagonal is 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(At(product, i / 4, i % 4), i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
    eInvertTransformationMatrix(&m, &m);  // in place
    // A byte comparison is stricter than a float one: even 0 against -0 would fail. The in-place
    // result must therefore match the separate one bit for bit.
    EXPECT_EQ(std::memcmp(&m, &inv, sizeof(bMatrix4)), 0);
}

TEST(eMath, SineReducesItsAngleToTheFirstQuarter)
{
    const float twoPi = 6.28318548f;
    EXPECT_NEAR(eSin(twoPi + 0.5f), eSin(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(eSin(-0.5f), -eSin(0.5f));
    // The angles cover each quarter of the turn: 0.5 is in the first, 2.5 in the second, 4.0 in
    // the third. -7.0 and 100.0 reduce to about 5.57 and 5.75, both in the fourth.
    const struct {
        float x, want;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.47942554f}, {1.57079637f, 1.0f}, {2.5f, 0.59847214f}, {4.0f, -0.7568025f},
                 {-7.0f, -0.6569866f}, {100.0f, -0.50636564f}};
    for (const auto& c : cases) EXPECT_NEAR(eSin(c.x), c.want, 1e-5f) << c.x;
    // Angles too far out to step off whole turns still give an answer.
    EXPECT_TRUE(std::isnan(eSin(std::numeric_limits<float>::infinity())));
    // Neighbouring floats near 1e20 lie much further apart than a whole turn, so no particular
    // sine can be expected, only one within range.
    EXPECT_LE(std::fabs(eSin(1e20f)), 1.0f);
}

TEST(eMath, TranslationsRotationsAndTheirInverses)
{
    const bVector3 v(3, -4, 5);
    bMatrix4 t, inv;
    eCreateTranslationMatrix(&t, &v);
    eInvertTransformationMatrix(&inv, &t);
    const bMatrix4 want = Rows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-3, 4, -5, 1});
    EXPECT_EQ(std::memcmp(&inv, &want, sizeof want), 0);

    // eTranslate is m . T(v): the offset is applied after m.
    bMatrix4 r, moved;
    eCreateRotationZ(&r, 16384);
    eTranslate(&moved, &r, &v);
    // The rotation takes (1, 0, 0) to (0, 1, 0), and the offset (3, -4, 5) then gives (3, -3, 5).
    // Offsetting first would give (4, 4, 5).
    const bVector4 p = Times(moved, 1, 0, 0, 1);
    EXPECT_NEAR(p.x, 3, 1e-5f);
    EXPECT_NEAR(p.y, -3, 1e-5f);
    EXPECT_NEAR(p.z, 5, 1e-5f);

    // A quarter turn about y takes z to x; a point keeps w = 1 and its vector form writes no w.
    eCreateRotationY(&r, 16384);
    bVector3 q(0, 0, 1);
    eMulVector(&q, &r, &q);
    EXPECT_NEAR(q.x, 1, 1e-5f);
    EXPECT_NEAR(q.z, 0, 1e-5f);
    EXPECT_NEAR(ePowf(2.0f, 10.0f), 1024.0f, 0.0f);
}

TEST(eMath, LookAtMapsAPointOntoItsOwnAxes)
{
    const bVector3 eye(1, 2, 3), target(4, -2, 3), up(0, 0, 1);
    bMatrix4 m;
    eCreateLookAtMatrix(&m, eye, target, up);
    // Target minus eye is (3, -4, 0), of length 5, hence (0.6, -0.8, 0).
    const bVector3 f(0.6f, -0.8f, 0.0f);          // towards the target
    const bVector3 s(-0.8f, -0.6f, 0.0f);         // cross(-up, f)
    const bVector3 u(0.0f, 0.0f, -1.0f);          // cross(f, s)
    const bVector3 p(7, 1, -2);
    // d is (6, -1, -5), so the expected view position is (-4.2, 5, 4.4), one dot product for each
    // axis.
    const bVector3 d(p.x - eye.x, p.y - eye.y, p.z - eye.z);
    const bVector4 out = Times(m, p.x, p.y, p.z, 1);
    EXPECT_NEAR(out.x, d.x * s.x + d.y * s.y + d.z * s.z, 1e-5f);
    EXPECT_NEAR(out.y, d.x * u.x + d.y * u.y + d.z * u.z, 1e-5f);
    EXPECT_NEAR(out.z, d.x * f.x + d.y * f.y + d.z * f.z, 1e-5f);
}

TEST(eMath, ConversionToTheGraphicsLibraryLayoutTransposes)
{
    const bMatrix4 m = Rows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    float gx[3][4];
    eConvertToGX34(gx, &m);
    // Row i of the result is column i of the matrix, so the first row is 1, 5, 9, 13. The fourth
    // column has no place in three rows and is dropped.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(gx[i][j], At(m, j, i)) << i << "," << j;
}

TEST(eMath, ProjectionOfAPoint)
{
    const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const float proj[7] = {0, 2, 0, 2, 0, -1, -2};
    const float viewport[6] = {10, 20, 640, 480, 0, 1};
    float x, y, z;
    // A point in the eye plane cannot be projected.
    eProject(5, 5, 0, identity, proj, viewport, &x, &y, &z);
    // All three outputs are written even in this case; x, y and z have no value before the call.
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, -2.0f);
    // (1, 1, -2): xc = 2, yc = 2, zc = 0, wc = 1/2.
    eProject(1, 1, -2, identity, proj, viewport, &x, &y, &z);
    // This comes to x = 650 and y = 20, the right and top edges of the viewport.
    EXPECT_FLOAT_EQ(x, 10 + 320 + 0.5f * 320 * 2);
    EXPECT_FLOAT_EQ(y, 20 + 240 - 0.5f * 240 * 2);
    EXPECT_FLOAT_EQ(z, 1.0f);
}
