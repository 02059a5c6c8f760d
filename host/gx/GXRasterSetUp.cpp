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
using ClipVertex = GXRasterVertex;

// The guard band: geometry within this many viewport half-sizes of the
// viewport's centre is drawn without clipping at the sides.
constexpr f32 GUARD = 8.0f;
// Below this w a vertex is behind the eye.
constexpr f32 MIN_W = 1e-6f;
constexpr u32 MAX_CLIPPED = 16;

// Distance of a vertex inside clip plane `plane` (inside when >= 0).
[[gnu::always_inline]] inline f32 Plane(const ClipVertex& v, u32 plane) {
    const f32 x = v.clip[0], y = v.clip[1], z = v.clip[2], w = v.clip[3];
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
    for (u32 i = 0; i < 4; ++i) r.clip[i] = a.clip[i] + (b.clip[i] - a.clip[i]) * t;
    for (u32 k = 0; k < 2; ++k)
        for (u32 i = 0; i < 4; ++i) r.colour[k][i] = a.colour[k][i] + (b.colour[k][i] - a.colour[k][i]) * t;
    for (u32 k = 0; k < 8; ++k)
        for (u32 i = 0; i < 3; ++i) r.tex[k][i] = a.tex[k][i] + (b.tex[k][i] - a.tex[k][i]) * t;
    return r;
}

// Sutherland-Hodgman against every plane; returns the vertex count.
u32 Clip(ClipVertex* poly, u32 n) {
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
    for (f32 c : v.clip)
        if (!std::isfinite(c)) return false;
    return true;
}

struct Screen {
    f32 x, y, z, invW;
};

// Through the viewport; false for a point far off the buffer (or not
// finite), which draws nothing.
bool Project(const f32* vp, const ClipVertex& v, Screen* out) {
    const f32 invW = 1.0f / v.clip[3];
    out->invW = invW;
    out->x = vp[0] + vp[2] * 0.5f + v.clip[0] * invW * vp[2] * 0.5f;
    out->y = vp[1] + vp[3] * 0.5f - v.clip[1] * invW * vp[3] * 0.5f;
    const f32 depth = vp[5] + v.clip[2] * invW * (vp[5] - vp[4]);
    out->z = std::clamp(depth, 0.0f, 1.0f) * f32(GX_DEPTH_MAX);
    return std::fabs(out->x) < 1e5f && std::fabs(out->y) < 1e5f && std::isfinite(out->z);
}

// Appends the triangle unless it is degenerate, culled or off the clip.
void SetUpTriangle(const GXHostState& s, const ClipVertex* v[3], const Screen* p[3], u32 draw, const GXRasterDraw& d,
                   std::vector<GXRasterTriangle>* out) {
    s32 x[3], y[3];
    for (u32 i = 0; i < 3; ++i) {
        x[i] = GXRasterRoundSigned(p[i]->x * 16.0f);
        y[i] = GXRasterRoundSigned(p[i]->y * 16.0f);
    }
    s64 area = s64(x[1] - x[0]) * (y[2] - y[0]) - s64(y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return;
    // Clockwise on screen (y down) is front-facing: a positive area here.
    const bool front = area > 0;
    if (s.cullMode == GX_CULL_ALL || (s.cullMode == GX_CULL_FRONT && front) || (s.cullMode == GX_CULL_BACK && !front))
        return;
    u32 order[3] = {0, 1, 2};
    if (!front) {
        std::swap(order[1], order[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        area = -area;
    }
    // Pixels whose centres (16 i + 8) can fall inside.
    const s32 x0 = std::min({x[0], x[1], x[2]}), x1 = std::max({x[0], x[1], x[2]});
    const s32 y0 = std::min({y[0], y[1], y[2]}), y1 = std::max({y[0], y[1], y[2]});
    auto first = [](s32 a) { return (a - 8 + 15) >> 4; };
    auto last = [](s32 a) { return ((a - 8) >> 4) + 1; };
    const s32 box[4] = {std::max(first(x0), d.clip[0]), std::max(first(y0), d.clip[1]), std::min(last(x1), d.clip[2]),
                        std::min(last(y1), d.clip[3])};
    if (box[0] >= box[2] || box[1] >= box[3]) return;

    // Built where it stays; only what the draw reads is filled in.
    GXRasterTriangle& t = out->emplace_back();
    t.draw = draw;
    t.area = area;
    for (u32 i = 0; i < 3; ++i) t.x[i] = x[i], t.y[i] = y[i];
    for (u32 i = 0; i < 4; ++i) t.box[i] = box[i];
    // A channel of the same whole-number colour at all three corners reads
    // that colour at every pixel: what interpolation gives, without its cost.
    t.flatChannels = 0;
    for (u32 c = 0; c < 2; ++c) {
        if (!(d.channelsUsed & (1u << c))) continue;
        bool flat = true;
        for (u32 k = 0; k < 4; ++k) {
            const f32 a = v[0]->colour[c][k];
            flat = flat && a == v[1]->colour[c][k] && a == v[2]->colour[c][k] && a == f32(s32(a));
        }
        if (!flat) continue;
        t.flatChannels |= u8(1u << c);
        const f32* a = v[0]->colour[c];
        t.flat[c] = {u8(a[0]), u8(a[1]), u8(a[2]), u8(a[3])};
    }
    const u32 interpolated = d.channelsUsed & ~u32(t.flatChannels);
    for (u32 i = 0; i < 3; ++i) {
        const ClipVertex& cv = *v[order[i]];
        const Screen& sp = *p[order[i]];
        t.z[i] = sp.z;
        t.invW[i] = sp.invW;
        for (u32 c = 0; c < 2; ++c)
            if (interpolated & (1u << c))
                for (u32 k = 0; k < 4; ++k) t.colour[i][c][k] = cv.colour[c][k] * sp.invW;
        for (u32 used = d.coordsUsed; used; used &= used - 1) {
            const u32 c = u32(__builtin_ctz(used));
            for (u32 k = 0; k < 3; ++k) t.tex[i][c][k] = cv.tex[c][k] * sp.invW;
        }
        // Top-left rule: an edge running right along the top, or up on the left.
        const u32 j = (i + 1) % 3;
        const s32 dx = t.x[j] - t.x[i], dy = t.y[j] - t.y[i];
        t.topLeft[i] = (dy == 0 && dx > 0) || dy < 0;
    }
}

// Clips a triangle that crosses a plane of the view volume or guard band.
void Polygon(const GXHostState& s, ClipVertex* poly, u32 draw, const GXRasterDraw& d,
             std::vector<GXRasterTriangle>* out) {
    const u32 n = Clip(poly, 3);
    if (!n) return;
    Screen screen[MAX_CLIPPED];
    for (u32 i = 0; i < n; ++i)
        if (!Project(s.viewport, poly[i], &screen[i])) return;
    for (u32 i = 1; i + 1 < n; ++i) {
        const ClipVertex* v[3] = {&poly[0], &poly[i], &poly[i + 1]};
        const Screen* p[3] = {&screen[0], &screen[i], &screen[i + 1]};
        SetUpTriangle(s, v, p, draw, d, out);
    }
}

// A transformed vertex, projected once for every triangle it is a corner of.
struct SetUpVertex {
    ClipVertex clip;
    Screen screen;
    bool finite, inside, onScreen;
};

}  // namespace

void GXRasterSetUp(const GXHostState& s, const GXHostPrimitive& prim, u32 draw, const GXRasterDraw& d,
                   std::vector<GXRasterTriangle>* out) {
    const u32 n = static_cast<u32>(prim.vertices.size());
    // Kept from primitive to primitive, so a frame allocates nothing here.
    thread_local std::vector<SetUpVertex> verts;
    if (verts.size() < n) verts.resize(n);
    u32 channels, coords;
    GXRasterTransformNeeds(s, d.channelsUsed, d.coordsUsed, &channels, &coords);
    for (u32 i = 0; i < n; ++i) {
        SetUpVertex& sv = verts[i];
        ClipVertex& cv = sv.clip;
        GXRasterTransform(s, prim.vertices[i], &cv, channels, coords);
        for (u32 c = 0; c < 2; ++c)
            if (channels & (1u << c))
                for (f32& v : cv.colour[c]) v = std::isfinite(v) ? std::clamp(v, 0.0f, 255.0f) : 0.0f;
        sv.finite = Finite(cv);
        bool inside = true;
        for (u32 plane = 0; plane < 7; ++plane) inside &= Plane(cv, plane) >= 0;
        sv.inside = inside;
        sv.onScreen = sv.finite && inside && Project(s.viewport, cv, &sv.screen);
    }
    // Triangles keep the first one's winding (host/gx/README.md).
    auto triangle = [&](u32 a, u32 b, u32 c) {
        const SetUpVertex* corner[3] = {&verts[a], &verts[b], &verts[c]};
        for (const SetUpVertex* sv : corner)
            if (!sv->finite) return;
        // Most triangles lie inside every plane and pass whole.
        if (corner[0]->inside && corner[1]->inside && corner[2]->inside) {
            for (const SetUpVertex* sv : corner)
                if (!sv->onScreen) return;
            const ClipVertex* v[3] = {&corner[0]->clip, &corner[1]->clip, &corner[2]->clip};
            const Screen* p[3] = {&corner[0]->screen, &corner[1]->screen, &corner[2]->screen};
            SetUpTriangle(s, v, p, draw, d, out);
            return;
        }
        ClipVertex poly[MAX_CLIPPED];
        poly[0] = corner[0]->clip, poly[1] = corner[1]->clip, poly[2] = corner[2]->clip;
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
