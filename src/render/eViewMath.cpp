// View-matrix routines: look-at, rigid inverse, the graphics library's matrix
// layout and the projection of a point to the screen.
#include <cmath>

#include "database/DALManager.h"
#include "host/gx/GX.h"
#include "render/eMath.h"

namespace {

// Builds and inverts view matrices, turns them into the graphics library's layout and projects
// points to the screen. The bMatrix4 form multiplies row vectors and keeps its translation in v3,
// while GX wants three rows of four with the translation in the last column. eRotTransPers runs
// the whole path: it converts the matrix, calls eProject and then applies the widescreen stretch.
constexpr int kDalWidescreen = 5057;
constexpr float eRot_gc_widthscale = 1.0f;
constexpr float eRot_gc_heightscale = 1.0f;
constexpr float eRot_gc_widthscale_wide = 1.33333337f;
constexpr float eRot_gc_heightscale_wide = 1.0f;

bVector3 Unit(const bVector3& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero-length vector comes back as zero instead of being divided by zero.
    if (len <= 0.0f) return bVector3(0.0f, 0.0f, 0.0f);
    return bVector3(v.x / len, v.y / len, v.z / len);
}

bVector3 Cross(const bVector3& a, const bVector3& b)
{
    return bVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

bool eIsWidescreenOption()
{
    int wide = 0;
    // A failed read counts as not widescreen.
    return DALManager::Get().GetInt(kDalWidescreen, wide) && wide != 0;
}

void eCreateLookAtMatrix(bMatrix4* out, const bVector3& eye, const bVector3& target, const bVector3& up)
{
    const bVector3 f = Unit(bVector3(target.x - eye.x, target.y - eye.y, target.z - eye.z));
    // Negating up makes the view's y axis point down: with f = (0, 0, 1) and up = (0, 1, 0), s is
    // (-1, 0, 0) and u is (0, -1, 0).
    const bVector3 s = Unit(Cross(bVector3(-up.x, -up.y, -up.z), f));
    const bVector3 u = Unit(Cross(f, s));
    bMatrix4 r;
    r.v0 = bVector4(s.x, u.x, f.x, 0.0f);
    r.v1 = bVector4(s.y, u.y, f.y, 0.0f);
    r.v2 = bVector4(s.z, u.z, f.z, 0.0f);
    r.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    bMatrix4 t;
    const bVector3 back(-eye.x, -eye.y, -eye.z);
    eCreateTranslationMatrix(&t, &back);
    // The eye is moved to the origin first and the axes are applied after; the other order would
    // rotate about the world's origin.
    eMulMatrix(out, &t, &r);
}

// Transposes the 3x3 part and undoes the translation before it. This is an inverse only for a
// rotation plus translation; a matrix with scale does not come back inverted.
bMatrix4* eInvertTransformationMatrix(bMatrix4* out, const bMatrix4* m)
{
    const bMatrix4 s = *m;  // out may be m
    bMatrix4 rt;
    rt.v0 = bVector4(s.v0.x, s.v1.x, s.v2.x, 0.0f);
    rt.v1 = bVector4(s.v0.y, s.v1.y, s.v2.y, 0.0f);
    rt.v2 = bVector4(s.v0.z, s.v1.z, s.v2.z, 0.0f);
    rt.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    bMatrix4 t;
    const bVector3 back(-s.v3.x, -s.v3.y, -s.v3.z);
    eCreateTranslationMatrix(&t, &back);
    eMulMatrix(out, &t, &rt);
    return out;
}

void eConvertToGX34(float out[3][4], const bMatrix4* m)
{
    // Reads the matrix as 16 floats in a row, so v3.x, at e[12], lands in out[0][3].
    const float* e = &m->v0.x;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) out[i][j] = e[j * 4 + i];
}

// Returns a shared static matrix, so the next call overwrites what an earlier caller still points
// at.
float (*eLoadPosMtxImm(const bMatrix4* m, unsigned int id))[4]
{
    static Mtx sMatrix;
    eConvertToGX34(sMatrix, m);
    GXLoadPosMtxImm(sMatrix, id);
    GXLoadNrmMtxImm(sMatrix, id);
    GXSetCurrentMtx(id);
    return sMatrix;
}

void eProject(float x, float y, float z, const float mv[3][4], const float proj[7], const float viewport[6],
              float* sx, float* sy, float* sz)
{
    const float vx = mv[0][0] * x + mv[0][1] * y + mv[0][2] * z + mv[0][3];
    const float vy = mv[1][0] * x + mv[1][1] * y + mv[1][2] * z + mv[1][3];
    const float vz = mv[2][0] * x + mv[2][1] * y + mv[2][2] * z + mv[2][3];
    // Depth zero cannot be divided by; the caller gets x and y of 0 and a z of -2 instead.
    if (vz == 0.0f) {
        *sx = 0.0f;
        *sy = 0.0f;
        *sz = -2.0f;
        return;
    }
    const float xc = vx * proj[1] + vz * proj[2];
    const float yc = vy * proj[3] + vz * proj[4];
    const float zc = vz * proj[5] + proj[6];
    const float wc = 1.0f / -vz;
    // For a viewport 640 wide at x 0, an xc * wc of 0.5 gives 320 + 160 = 480. The sign of yc is
    // turned because screen rows grow downwards.
    const float halfW = viewport[2] * 0.5f;
    const float halfH = viewport[3] * 0.5f;
    *sx = viewport[0] + halfW + wc * (halfW * xc);
    *sy = viewport[1] + halfH + wc * (halfH * -yc);
    *sz = viewport[5] + wc * (zc * (viewport[5] - viewport[4]));
}

void eRotTransPers(bVector3* out, const bVector3* in, const bMatrix4* worldView, const bMatrix4* viewScreen,
                   float x0, float y0, float w, float h, float nearZ, float farZ)
{
    const float* vs = &viewScreen->v0.x;
    // viewScreen is already in GX order, so its elements are picked without transposing, unlike
    // worldView. eProject does not read entry 0.
    const float proj[7] = {0.0f, vs[0], vs[2], vs[5], vs[6], vs[10], vs[11]};
    const float viewport[6] = {x0, y0, w, h, nearZ, farZ};
    float mv[3][4];
    eConvertToGX34(mv, worldView);
    eProject(in->x, in->y, in->z, mv, proj, viewport, &out->x, &out->y, &out->z);
    const bool wide = eIsWidescreenOption();
    const float wscale = wide ? eRot_gc_widthscale_wide : eRot_gc_widthscale;
    const float hscale = wide ? eRot_gc_heightscale_wide : eRot_gc_heightscale;
    // In widescreen with w = 640, x = 320 stays put and 560 moves to 640. The height scale is 1 in
    // both modes.
    out->x = wscale * (out->x - w * 0.5f) + w * 0.5f;
    out->y = hscale * (out->y - h * 0.5f) + h * 0.5f;
}
