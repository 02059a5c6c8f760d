// The base library's matrix and quaternion operations, on top of the renderer's matrix routines.
#include "core/math/bMatrix.h"

#include "core/math/bScalar.h"
#include "host/gx/MTX.h"
#include "render/eMath.h"

// Wraps the renderer's matrix routines and adds transposition, curve coefficients and conversion
// between matrices and quaternions. Vectors are rows, so in a product the left matrix acts first;
// this function takes its operands the other way round and swaps them for the renderer.
// bMatrixToQuaternion and GetMatrix share one sign convention and must be changed together.
void bMulMatrix(bMatrix4* out, const bMatrix4* a, const bMatrix4* b)
{
    eMulMatrix(out, b, a);
}

void bMulMatrix(bVector4* out, const bMatrix4* m, const bVector4* v)
{
    eMulVector(out, m, v);
}

bool bInvertMatrix(bMatrix4* out, const bMatrix4* m)
{
    // The renderer's inverse gives the identity for a singular matrix.
    const bool invertible = C_MTX44Inverse(reinterpret_cast<const float(*)[4]>(m), reinterpret_cast<float(*)[4]>(out)) != 0;
    if (!invertible) eIdentity(out);
    return invertible;
}

void bTransposeMatrix(bMatrix4* out, const bMatrix4* m)
{
    const bMatrix4 s = *m;  // out may be m
    out->v0 = bVector4(s.v0.x, s.v1.x, s.v2.x, s.v3.x);
    out->v1 = bVector4(s.v0.y, s.v1.y, s.v2.y, s.v3.y);
    out->v2 = bVector4(s.v0.z, s.v1.z, s.v2.z, s.v3.z);
    out->v3 = bVector4(s.v0.w, s.v1.w, s.v2.w, s.v3.w);
}

void bCopy(bMatrix4* out, const bMatrix4* m, const bVector3* t)
{
    out->v0 = m->v0;
    out->v1 = m->v1;
    out->v2 = m->v2;
    // Row 3 is replaced whole, so any translation in m is dropped and w becomes 1.
    out->v3 = bVector4(t->x, t->y, t->z, 1.0f);
}

void bezier_basis(bMatrix4* out, const bMatrix4* g)
{
    // Cubic Bezier weights for the powers (t^3, t^2, t, 1), with the control points as the rows of
    // g. At t = 0 only row 3 counts and gives the first point; at t = 1 the rows sum to (0, 0, 0,
    // 1), the last point.
    bMatrix4 basis;
    basis.v0 = bVector4(-1.0f, 3.0f, -3.0f, 1.0f);
    basis.v1 = bVector4(3.0f, -6.0f, 3.0f, 0.0f);
    basis.v2 = bVector4(-3.0f, 3.0f, 0.0f, 0.0f);
    basis.v3 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    eMulMatrix(out, &basis, g);
}

// Row i, column j, both from 0; this relies on the sixteen floats lying without gaps.
static float bElement(const bMatrix4* m, int i, int j) { return (&(&m->v0)[i].x)[j]; }

void bMatrixToQuaternion(bQuaternion* q, const bMatrix4* m)
{
    const float trace = m->v0.x + m->v1.y + m->v2.z;
    if (trace > 0.0f) {
        // For a rotation s is 2w, so r is 1 / (4w) and each difference below, such as 4xw, yields
        // one component. A quarter turn about z has trace 1: s is 1.414, and w and z come out as
        // 0.707.
        const float s = bSqrt(trace + 1.0f);
        const float r = 0.5f / s;
        q->w = s * 0.5f;
        q->x = r * (m->v1.z - m->v2.y);
        q->y = r * (m->v2.x - m->v0.z);
        q->z = r * (m->v0.y - m->v1.x);
        return;
    }
    // The largest diagonal element; ties keep the lower index.
    int k = m->v1.y > m->v0.x ? 1 : 0;
    if (m->v2.z > bElement(m, k, k)) k = 2;
    // j and l follow k cyclically; swapping them would flip the sign of w.
    const int j = (k + 1) % 3, l = (k + 2) % 3;
    // Here s is twice component k, the largest of x, y and z, which keeps the divisor large. A
    // half turn about x has diagonal (1, -1, -1), so s is 2 and x is 1.
    const float s = bSqrt(bElement(m, k, k) - bElement(m, j, j) - bElement(m, l, l) + 1.0f);
    const float r = s == 0.0f ? 0.0f : 0.5f / s;
    float c[3];
    c[k] = s * 0.5f;
    c[j] = r * (bElement(m, k, j) + bElement(m, j, k));
    c[l] = r * (bElement(m, k, l) + bElement(m, l, k));
    q->w = r * (bElement(m, j, l) - bElement(m, l, j));
    q->x = c[0];
    q->y = c[1];
    q->z = c[2];
}

void bQuaternion::GetMatrix(bMatrix4* m) const
{
    // Each term is a product of two components, so q and -q give the same matrix.
    m->v0 = bVector4(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f);
    m->v1 = bVector4(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f);
    m->v2 = bVector4(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f);
    m->v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}
