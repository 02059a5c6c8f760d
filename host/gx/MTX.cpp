// The matrix and vector library: plain single-precision arithmetic.
#include "host/gx/MTX.h"

#include <cmath>
#include <cstring>

namespace {
// Builds, combines and applies row-major matrices for column vectors, so in a product a * b it is
// b that acts on the point first. Routines that would read an input after overwriting it work from
// a local copy, which lets the output be one of the inputs. The projection builders clear the
// matrix and then set the few non-zero terms; their edges must differ (r != l, t != b, f != n),
// since the differences are divisors. C_MTX44Inverse is the one routine that reports failure.
constexpr f32 kPi = 3.14159265f;

// Cotangent of half the vertical field of view given in degrees.
f32 HalfFovCot(f32 fovY) {
    // Halved and turned into radians: 90 degrees gives 45, whose cotangent is 1. An angle of 0
    // would divide by a zero sine.
    const f32 half = fovY * 0.5f * kPi / 180.0f;
    return std::cos(half) / std::sin(half);
}
}  // namespace

void PSMTXIdentity(Mtx m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void PSMTXConcat(const Mtx a, const Mtx b, Mtx ab) {
    Mtx t;
    // The missing bottom row of b is (0, 0, 0, 1), so a's translation enters column 3 alone,
    // multiplied by that 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            t[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + (c == 3 ? a[r][3] : 0.0f);
    std::memcpy(ab, t, sizeof t);
}

void PSMTXMultVec(const Mtx m, const Vec* src, Vec* dst) {
    // Copied first because dst may be src, and y and z still need the old x.
    const Vec v = *src;
    dst->x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3];
    dst->y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3];
    dst->z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3];
}

void PSMTXTrans(Mtx m, f32 x, f32 y, f32 z) {
    PSMTXIdentity(m);
    m[0][3] = x, m[1][3] = y, m[2][3] = z;
}

void PSMTXTransApply(const Mtx src, Mtx dst, f32 x, f32 y, f32 z) {
    if (src != dst) std::memcpy(dst, src, sizeof(Mtx));
    // A translation applied from the left leaves the 3 x 3 part alone and simply adds to column 3.
    dst[0][3] += x, dst[1][3] += y, dst[2][3] += z;
}

void PSMTXScale(Mtx m, f32 x, f32 y, f32 z) {
    PSMTXIdentity(m);
    m[0][0] = x, m[1][1] = y, m[2][2] = z;
}

void PSMTXScaleApply(const Mtx src, Mtx dst, f32 x, f32 y, f32 z) {
    const f32 s[3] = {x, y, z};
    // Scaling from the left multiplies whole rows, translation included. Each element depends on
    // itself alone, so working in place needs no copy.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) dst[r][c] = src[r][c] * s[r];
}

void PSMTX44Identity(Mtx44 m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void PSMTX44Copy(const Mtx44 src, Mtx44 dst) {
    if (src != dst) std::memmove(dst, src, sizeof(Mtx44));
}

void PSMTX44Concat(const Mtx44 a, const Mtx44 b, Mtx44 ab) {
    Mtx44 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
    std::memcpy(ab, t, sizeof t);
}

u32 C_MTX44Inverse(const Mtx44 m, Mtx44 inv) {
    // Gauss-Jordan on [m | identity]: the row steps that turn the left half into the identity turn
    // the right half into the inverse. Working here also keeps `inv` untouched on failure.
    f32 a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            a[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // The largest entry left in the column becomes the pivot, which limits rounding error and
        // avoids dividing by a zero on the diagonal.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (a[pivot][col] == 0.0f) return 0;
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        const f32 scale = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0f) continue;
            // Saved because the loop below clears a[r][col] on its way, while later columns still
            // need the factor.
            const f32 f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inv[r][c] = a[r][4 + c];
    return 1;
}

void C_MTXOrtho(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f) {
    std::memset(m, 0, sizeof(Mtx44));
    m[0][0] = 2.0f / (r - l);
    m[0][3] = -(r + l) / (r - l);
    m[1][1] = 2.0f / (t - b);
    m[1][3] = -(t + b) / (t - b);
    // With n = 1 and f = 3 the row is -0.5 z - 1.5: z = -1 gives -1 and z = -3 gives 0.
    m[2][2] = -1.0f / (f - n);
    m[2][3] = -f / (f - n);
    m[3][3] = 1.0f;
}

void C_MTXFrustum(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f) {
    std::memset(m, 0, sizeof(Mtx44));
    m[0][0] = 2.0f * n / (r - l);
    m[0][2] = (r + l) / (r - l);
    m[1][1] = 2.0f * n / (t - b);
    m[1][2] = (t + b) / (t - b);
    m[2][2] = -n / (f - n);
    m[2][3] = -(f * n) / (f - n);
    // Makes w = -z, the distance in front of the eye, so the later divide by w produces the
    // perspective.
    m[3][2] = -1.0f;
}

void C_MTXPerspective(Mtx44 m, f32 fovY, f32 aspect, f32 n, f32 f) {
    const f32 cot = HalfFovCot(fovY);
    std::memset(m, 0, sizeof(Mtx44));
    m[0][0] = cot / aspect;
    m[1][1] = cot;
    m[2][2] = -n / (f - n);
    m[2][3] = -(f * n) / (f - n);
    m[3][2] = -1.0f;
}

void C_MTXLightOrtho(Mtx m, f32 t, f32 b, f32 l, f32 r, f32 scaleS, f32 scaleT, f32 transS, f32 transT) {
    std::memset(m, 0, sizeof(Mtx));
    m[0][0] = 2.0f / (r - l) * scaleS;
    m[0][3] = -(r + l) / (r - l) * scaleS + transS;
    m[1][1] = 2.0f / (t - b) * scaleT;
    m[1][3] = -(t + b) / (t - b) * scaleT + transT;
    // q is the constant 1, so the divide changes nothing. With l = -10, r = 10 and both scaleS and
    // transS 0.5, x = -10 lands on s = 0 and x = 10 on s = 1.
    m[2][3] = 1.0f;
}

void C_MTXLightPerspective(Mtx m, f32 fovY, f32 aspect, f32 scaleS, f32 scaleT, f32 transS, f32 transT) {
    const f32 cot = HalfFovCot(fovY);
    std::memset(m, 0, sizeof(Mtx));
    // q = -z, so the translations ride on the z column.
    m[0][0] = cot / aspect * scaleS;
    m[0][2] = -transS;
    m[1][1] = cot * scaleT;
    m[1][2] = -transT;
    m[2][2] = -1.0f;
}

void PSVECNormalize(const Vec* src, Vec* dst) {
    const Vec v = *src;
    const f32 len2 = v.x * v.x + v.y * v.y + v.z * v.z;
    // Also taken by a vector so short that its squares underflow to zero.
    if (len2 == 0.0f) {
        *dst = {0, 0, 0};
        return;
    }
    const f32 k = 1.0f / std::sqrt(len2);
    *dst = {v.x * k, v.y * k, v.z * k};
}

void C_VECReflect(const Vec* src, const Vec* normal, Vec* dst) {
    Vec u, n;
    PSVECNormalize(src, &u);
    PSVECNormalize(normal, &n);
    // Twice the part of u along n: going down at (0.71, -0.71, 0) onto n = (0, 1, 0) gives d =
    // -1.41 and the result (0.71, 0.71, 0). A zero normal gives d = 0 and leaves the direction
    // unchanged.
    const f32 d = 2.0f * (u.x * n.x + u.y * n.y + u.z * n.z);
    const Vec r = {u.x - d * n.x, u.y - d * n.y, u.z - d * n.z};
    PSVECNormalize(&r, dst);
}
