// View-matrix helpers: look-at, axis rotations and rigid inverses.
#include <cmath>

#include "core/math/bAngle.h"
#include "render/eMath.h"

void eIdentity(bMatrix4* out)
{
    out->v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    out->v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    out->v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    out->v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

static bVector3 eUnit(const bVector3& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len <= 0.0f) return bVector3(0.0f, 0.0f, 0.0f);
    return bVector3(v.x / len, v.y / len, v.z / len);
}

static bVector3 eCross(const bVector3& a, const bVector3& b)
{
    return bVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

static float eDot(const bVector3& a, const bVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void eCreateLookAtMatrix(bMatrix4* out, const bVector3& eye, const bVector3& look, const bVector3& up)
{
    const bVector3 forward = eUnit(bVector3(look.x - eye.x, look.y - eye.y, look.z - eye.z));
    const bVector3 right = eUnit(eCross(forward, up));
    const bVector3 down = eCross(forward, right);
    // The axes are the columns: a world point times the matrix gives view coordinates.
    out->v0 = bVector4(right.x, down.x, forward.x, 0.0f);
    out->v1 = bVector4(right.y, down.y, forward.y, 0.0f);
    out->v2 = bVector4(right.z, down.z, forward.z, 0.0f);
    out->v3 = bVector4(-eDot(eye, right), -eDot(eye, down), -eDot(eye, forward), 1.0f);
}

static void eRotate(bMatrix4* out, const bMatrix4* in, unsigned short angle, int axis)
{
    // No turn is exactly no change (the sine tables give cos 0 a hair under 1).
    if (angle == 0) {
        *out = *in;
        return;
    }
    const float s = bSin(angle);
    const float c = bCos(angle);
    bMatrix4 r;
    eIdentity(&r);
    float* rows[3] = {&r.v0.x, &r.v1.x, &r.v2.x};
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    rows[a][a] = c;
    rows[a][b] = s;
    rows[b][a] = -s;
    rows[b][b] = c;
    eMulMatrix(out, in, &r);
}

void eRotateX(bMatrix4* out, const bMatrix4* in, unsigned short angle) { eRotate(out, in, angle, 0); }
void eRotateY(bMatrix4* out, const bMatrix4* in, unsigned short angle) { eRotate(out, in, angle, 1); }
void eRotateZ(bMatrix4* out, const bMatrix4* in, unsigned short angle) { eRotate(out, in, angle, 2); }

void eInvertTransformationMatrix(bMatrix4* out, const bMatrix4* in)
{
    const bMatrix4 m = *in;  // out may be in
    const bVector3 t(m.v3.x, m.v3.y, m.v3.z);
    out->v0 = bVector4(m.v0.x, m.v1.x, m.v2.x, 0.0f);
    out->v1 = bVector4(m.v0.y, m.v1.y, m.v2.y, 0.0f);
    out->v2 = bVector4(m.v0.z, m.v1.z, m.v2.z, 0.0f);
    out->v3 = bVector4(-eDot(t, bVector3(m.v0.x, m.v0.y, m.v0.z)), -eDot(t, bVector3(m.v1.x, m.v1.y, m.v1.z)),
                       -eDot(t, bVector3(m.v2.x, m.v2.y, m.v2.z)), 1.0f);
}

void eCreateAxisRotationMatrix(bMatrix4* out, const bVector3& axis, unsigned short angle)
{
    // Same sense as eRotateX/Y/Z: a row vector times the matrix turns about the axis.
    const float s = bSin(angle);
    const float c = bCos(angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    out->v0 = bVector4(t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f);
    out->v1 = bVector4(t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0.0f);
    out->v2 = bVector4(t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0.0f);
    out->v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}
