// The renderer's 4x4 matrix product, vector transform and general inverse.
#include "render/eMath.h"

static float* eRow(bMatrix4* m, int i) { return &(&m->v0)[i].x; }
static const float* eRow(const bMatrix4* m, int i) { return &(&m->v0)[i].x; }

void eMulMatrix(bMatrix4* out, const bMatrix4* a, const bMatrix4* b)
{
    bMatrix4 t;  // out may be a or b
    for (int i = 0; i < 4; ++i) {
        const float* ai = eRow(a, i);
        float* ti = eRow(&t, i);
        for (int j = 0; j < 4; ++j) {
            ti[j] = ai[0] * eRow(b, 0)[j] + ai[1] * eRow(b, 1)[j] + ai[2] * eRow(b, 2)[j] + ai[3] * eRow(b, 3)[j];
        }
    }
    *out = t;
}

void eMulVector(bVector4* out, const bMatrix4* m, const bVector4* v)
{
    const bVector4 s = *v;  // out may be v
    out->x = s.x * m->v0.x + s.y * m->v1.x + s.z * m->v2.x + s.w * m->v3.x;
    out->y = s.x * m->v0.y + s.y * m->v1.y + s.z * m->v2.y + s.w * m->v3.y;
    out->z = s.x * m->v0.z + s.y * m->v1.z + s.z * m->v2.z + s.w * m->v3.z;
    out->w = s.x * m->v0.w + s.y * m->v1.w + s.z * m->v2.w + s.w * m->v3.w;
}

// Gauss-Jordan elimination with partial pivoting. A singular matrix has no
// inverse: out becomes the identity (never left undefined) and false returns.
bool eInvertMatrix(bMatrix4* out, const bMatrix4* m)
{
    float a[4][4], inv[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = eRow(m, i)[j];
            inv[i][j] = i == j ? 1.0f : 0.0f;
        }
    }
    bool invertible = true;
    for (int c = 0; c < 4 && invertible; ++c) {
        int pivot = c;
        float best = a[c][c] < 0.0f ? -a[c][c] : a[c][c];
        for (int r = c + 1; r < 4; ++r) {
            const float v = a[r][c] < 0.0f ? -a[r][c] : a[r][c];
            if (v > best) {
                best = v;
                pivot = r;
            }
        }
        if (best == 0.0f) {
            invertible = false;
            break;
        }
        if (pivot != c) {
            for (int j = 0; j < 4; ++j) {
                float t = a[c][j];
                a[c][j] = a[pivot][j];
                a[pivot][j] = t;
                t = inv[c][j];
                inv[c][j] = inv[pivot][j];
                inv[pivot][j] = t;
            }
        }
        const float r = 1.0f / a[c][c];
        for (int j = 0; j < 4; ++j) {
            a[c][j] *= r;
            inv[c][j] *= r;
        }
        for (int i = 0; i < 4; ++i) {
            if (i == c) continue;
            const float f = a[i][c];
            for (int j = 0; j < 4; ++j) {
                a[i][j] -= f * a[c][j];
                inv[i][j] -= f * inv[c][j];
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) eRow(out, i)[j] = invertible ? inv[i][j] : (i == j ? 1.0f : 0.0f);
    }
    return invertible;
}
