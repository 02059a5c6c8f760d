// Primitive assembly, clipping and triangle set-up: triangles from quads and
// strips, clipped in clip space to the view volume (z / w from -1 to 0) and
// the guard band, projected through the viewport, snapped to 1/16 pixel,
// culled by their winding on screen and bounded by the scissor.
#include <algorithm>
#include <cmath>

#include "host/gx/GXRasterInternal.h"

namespace {

// What the clipper carries of a vertex: the position, both channel
// colours and every texture coordinate.
struct ClipVertex {
    f32 c[4];
    f32 colour[2][4];
    f32 tex[8][3];
};

// The guard band: geometry within this many viewport half-sizes of the
// viewport's centre is drawn without clipping at the sides.
constexpr f32 GUARD = 8.0f;
// Below this w a vertex is behind the eye.
constexpr f32 MIN_W = 1e-6f;
constexpr u32 MAX_CLIPPED = 16;

// Distance of a vertex inside clip plane `plane` (inside when >= 0).
[[gnu::always_inline]] inline f32 Plane(const ClipVertex& v, u32 plane) {
    const f32 x = v.c[0], y = v.c[1], z = v.c[2], w = v.c[3];
    switch (plane) {
    case 0: return w - MIN_W;
    case 1: return z + w;  // near: z / w >= -1
    case 2: return -z;     // far: z / w <= 0
    case 3: return GUARD * w - x;
    case 4: return GUARD * w + x;
    case 5: return GUARD * w - y;
    default: return GUARD * w + y;
    }
}

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, f32 t) {
    ClipVertex r;
    for (u32 i = 0; i < 4; ++i) r.c[i] = a.c[i] + (b.c[i] - a.c[i]) * t;
    for (u32 k = 0; k < 2; ++k)
        for (u32 i = 0; i < 4; ++i) r.colour[k][i] = a.colour[k][i] + (b.colour[k][i] - a.colour[k][i]) * t;
    for (u32 k = 0; k < 8; ++k)
        for (u32 i = 0; i < 3; ++i) r.tex[k][i] = a.tex[k][i] + (b.tex[k][i] - a.tex[k][i]) * t;
    return r;
}

// Sutherland-Hodgman against every plane; returns the vertex count.
u32 Clip(ClipVertex* poly, u32 n) {
    // Most triangles lie inside every plane and pass whole.
    bool inside = true;
    for (u32 i = 0; i < n; ++i)
        for (u32 plane = 0; plane < 7; ++plane) inside &= Plane(poly[i], plane) >= 0;
    if (inside) return n;
    ClipVertex scratch[MAX_CLIPPED];
    for (u32 plane = 0; plane < 7 && n >= 3; ++plane) {
        u32 m = 0;
        for (u32 i = 0; i < n; ++i) {
            const ClipVertex& a = poly[i];
            const ClipVertex& b = poly[(i + 1) % n];
            const f32 da = Plane(a, plane), db = Plane(b, plane);
            if (da >= 0 && m < MAX_CLIPPED) scratch[m++] = a;
            if ((da >= 0) != (db >= 0) && m < MAX_CLIPPED) scratch[m++] = Lerp(a, b, da / (da - db));
        }
        std::copy(scratch, scratch + m, poly);
        n = m;
    }
    return n >= 3 ? n : 0;
}

bool Finite(const ClipVertex& v) {
    for (f32 c : v.c)
        if (!std::isfinite(c)) return false;
    return true;
}

struct Screen {
    f32 x, y, z, invW;
};

void SetUpTriangle(const GXHostState& s, const ClipVertex* v[3], const Screen* p[3], u32 draw, const GXRasterDraw& d,
                   std::vector<GXRasterTriangle>* out) {
    GXRasterTriangle t;
    t.draw = draw;
    for (u32 i = 0; i < 3; ++i) {
        t.x[i] = s32(std::lround(p[i]->x * 16.0f));
        t.y[i] = s32(std::lround(p[i]->y * 16.0f));
    }
    t.area = s64(t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - s64(t.y[1] - t.y[0]) * (t.x[2] - t.x[0]);
    if (t.area == 0) return;
    // Clockwise on screen (y down) is front-facing: a positive area here.
    const bool front = t.area > 0;
    if (s.cullMode == GX_CULL_ALL || (s.cullMode == GX_CULL_FRONT && front) || (s.cullMode == GX_CULL_BACK && !front))
        return;
    u32 order[3] = {0, 1, 2};
    if (!front) {
        std::swap(order[1], order[2]);
        std::swap(t.x[1], t.x[2]);
        std::swap(t.y[1], t.y[2]);
        t.area = -t.area;
    }
    // A channel of the same whole-number colour at all three corners reads
    // that colour at every pixel: what interpolation gives, without its cost.
    t.flatChannels = 0;
    for (u32 c = 0; c < 2; ++c) {
        bool flat = true;
        for (u32 k = 0; k < 4; ++k) {
            const f32 x = v[0]->colour[c][k];
            flat = flat && x == v[1]->colour[c][k] && x == v[2]->colour[c][k] && x == f32(s32(x));
        }
        if (!flat) continue;
        t.flatChannels |= u8(1u << c);
        const f32* x = v[0]->colour[c];
        t.flat[c] = {u8(x[0]), u8(x[1]), u8(x[2]), u8(x[3])};
    }
    for (u32 i = 0; i < 3; ++i) {
        const ClipVertex& cv = *v[order[i]];
        const Screen& sp = *p[order[i]];
        t.z[i] = sp.z;
        t.invW[i] = sp.invW;
        for (u32 c = 0; c < 2; ++c)
            for (u32 k = 0; k < 4; ++k) t.colour[i][c][k] = cv.colour[c][k] * sp.invW;
        for (u32 c = 0; c < 8; ++c)
            if (d.coordsUsed & (1u << c))
                for (u32 k = 0; k < 3; ++k) t.tex[i][c][k] = cv.tex[c][k] * sp.invW;
        // Top-left rule: an edge running right along the top, or up on the left.
        const u32 j = (i + 1) % 3;
        const s32 dx = t.x[j] - t.x[i], dy = t.y[j] - t.y[i];
        t.topLeft[i] = (dy == 0 && dx > 0) || dy < 0;
    }
    // Pixels whose centres (16 i + 8) can fall inside.
    const s32 x0 = std::min({t.x[0], t.x[1], t.x[2]}), x1 = std::max({t.x[0], t.x[1], t.x[2]});
    const s32 y0 = std::min({t.y[0], t.y[1], t.y[2]}), y1 = std::max({t.y[0], t.y[1], t.y[2]});
    auto first = [](s32 a) { return (a - 8 + 15) >> 4; };
    auto last = [](s32 a) { return ((a - 8) >> 4) + 1; };
    t.box[0] = std::max(first(x0), d.clip[0]);
    t.box[1] = std::max(first(y0), d.clip[1]);
    t.box[2] = std::min(last(x1), d.clip[2]);
    t.box[3] = std::min(last(y1), d.clip[3]);
    if (t.box[0] >= t.box[2] || t.box[1] >= t.box[3]) return;
    out->push_back(t);
}

void Polygon(const GXHostState& s, ClipVertex* poly, u32 draw, const GXRasterDraw& d,
             std::vector<GXRasterTriangle>* out) {
    for (u32 i = 0; i < 3; ++i)
        if (!Finite(poly[i])) return;
    const u32 n = Clip(poly, 3);
    if (!n) return;
    const f32* vp = s.viewport;
    Screen screen[MAX_CLIPPED];
    for (u32 i = 0; i < n; ++i) {
        const f32 invW = 1.0f / poly[i].c[3];
        screen[i].invW = invW;
        screen[i].x = vp[0] + vp[2] * 0.5f + poly[i].c[0] * invW * vp[2] * 0.5f;
        screen[i].y = vp[1] + vp[3] * 0.5f - poly[i].c[1] * invW * vp[3] * 0.5f;
        const f32 depth = vp[5] + poly[i].c[2] * invW * (vp[5] - vp[4]);
        screen[i].z = std::clamp(depth, 0.0f, 1.0f) * f32(GX_DEPTH_MAX);
        // A viewport far off the buffer (or not finite) draws nothing.
        if (!(std::fabs(screen[i].x) < 1e5f && std::fabs(screen[i].y) < 1e5f) || !std::isfinite(screen[i].z)) return;
    }
    for (u32 i = 1; i + 1 < n; ++i) {
        const ClipVertex* v[3] = {&poly[0], &poly[i], &poly[i + 1]};
        const Screen* p[3] = {&screen[0], &screen[i], &screen[i + 1]};
        SetUpTriangle(s, v, p, draw, d, out);
    }
}

}  // namespace

void GXRasterSetUp(const GXHostState& s, const GXHostPrimitive& prim, u32 draw, const GXRasterDraw& d,
                   std::vector<GXRasterTriangle>* out) {
    const u32 n = static_cast<u32>(prim.vertices.size());
    std::vector<ClipVertex> verts(n);
    for (u32 i = 0; i < n; ++i) {
        GXRasterVertex rv;
        GXRasterTransform(s, prim.vertices[i], &rv);
        ClipVertex& cv = verts[i];
        std::copy(rv.clip, rv.clip + 4, cv.c);
        for (u32 c = 0; c < 2; ++c)
            for (u32 k = 0; k < 4; ++k) {
                const f32 v = rv.colour[c][k];
                cv.colour[c][k] = std::isfinite(v) ? std::clamp(v, 0.0f, 255.0f) : 0.0f;
            }
        for (u32 c = 0; c < 8; ++c) std::copy(rv.tex[c], rv.tex[c] + 3, cv.tex[c]);
    }
    // Triangles keep the first one's winding (host/gx/README.md).
    auto triangle = [&](u32 a, u32 b, u32 c) {
        ClipVertex poly[MAX_CLIPPED];
        poly[0] = verts[a], poly[1] = verts[b], poly[2] = verts[c];
        Polygon(s, poly, draw, d, out);
    };
    if (prim.prim == GX_TRIANGLES) {
        for (u32 i = 0; i + 2 < n; i += 3) triangle(i, i + 1, i + 2);
    } else if (prim.prim == GX_TRIANGLESTRIP) {
        for (u32 i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0) triangle(i, i + 1, i + 2);
            else triangle(i + 1, i, i + 2);
        }
    } else if (prim.prim == GX_QUADS) {
        for (u32 i = 0; i + 3 < n; i += 4) {
            triangle(i, i + 1, i + 2);
            triangle(i, i + 2, i + 3);
        }
    }
}
