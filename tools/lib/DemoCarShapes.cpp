// Building the demo cars' part meshes and painting their skin (see DemoCarShapes.h).
#include "lib/DemoCarShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lib/GXDisplayListWriter.h"
#include "render/eSolidPlat.h"

namespace DemoCarShapes {
namespace {

struct Vertex {
    float p[3];
    float n[3];
    float uv[2];
};

// A face as a run of strip vertices, in the order a triangle strip takes them.
using Run = std::vector<Vertex>;

float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Normalise(float* v)
{
    const float length = std::sqrt(Dot(v, v));
    if (length > 0.0f)
        for (int a = 0; a < 3; ++a) v[a] /= length;
}

// The winding of a run's first triangle: with the normal towards the viewer
// its corners go anticlockwise (in the car's right-handed axes), the winding
// the car's culling keeps, so a part shows its outer faces and drops the
// inner ones; wound the other way the car is drawn inside out, its far
// faces seen through the near ones.
void FaceOutwards(Run& run)
{
    if (run.size() < 3) return;
    float e1[3], e2[3], cross[3];
    for (int a = 0; a < 3; ++a) e1[a] = run[1].p[a] - run[0].p[a], e2[a] = run[2].p[a] - run[0].p[a];
    cross[0] = e1[1] * e2[2] - e1[2] * e2[1];
    cross[1] = e1[2] * e2[0] - e1[0] * e2[2];
    cross[2] = e1[0] * e2[1] - e1[1] * e2[0];
    // A repeated first vertex moves every triangle one place on, which turns each over.
    if (Dot(cross, run[0].n) < 0.0f) run.insert(run.begin(), run[0]);
}

// Skin coordinates of a point (nu, nv) of a face net of size w x h laid over `rect`.
void OnRect(const SkinRect& rect, float nu, float nv, float w, float h, float* uv)
{
    uv[0] = rect[0] + (rect[2] - rect[0]) * nu / w;
    uv[1] = rect[1] + (rect[3] - rect[1]) * nv / h;
}

// The box's six faces, each a quad whose corners are (sx, sy, top) with s = 0
// or 1 for the negative or positive side; the net puts the top in the middle,
// the sides above and below it, the front and back to its right and left,
// and the bottom (never seen) in a spare corner.
struct BoxFace {
    int corners[4][3];
    float normal[3];
};
constexpr BoxFace kBoxFaces[6] = {
    {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {0, 0, 1}},   // top
    {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {0, -1, 0}},  // right side
    {{{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}, {0, 1, 0}},   // left side
    {{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {1, 0, 0}},   // front
    {{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, {-1, 0, 0}},  // back
    {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 0, -1}},  // bottom
};

// Where a corner of face f lies in the net (units of the part's size).
void NetPoint(int f, const int* c, const float* h, float& nu, float& nv)
{
    const float x = h[0], y = h[1], z = h[2];
    const float along = 2.0f * z + 2.0f * x * float(c[0]), across = 2.0f * z + 2.0f * y * float(c[1]);
    switch (f) {
    case 0: nu = along, nv = across; break;
    case 1: nu = along, nv = 2.0f * z * float(c[2]); break;
    case 2: nu = along, nv = 2.0f * z + 2.0f * y + 2.0f * z * float(1 - c[2]); break;
    case 3: nu = 2.0f * z + 2.0f * x + 2.0f * z * float(1 - c[2]), nv = across; break;
    case 4: nu = 2.0f * z * float(c[2]), nv = across; break;
    default: nu = 2.0f * z * float(c[0]), nv = 2.0f * z * float(c[1]); break;
    }
}

// Where a box corner is: the bottom at the full half-extents, the top drawn
// in by the taper, moved by the shift and raised by the lift.
void BoxCorner(const PartShape& s, const int* c, float lift, float* p)
{
    if (c[2] == 0) {
        p[0] = c[0] ? s.half[0] : -s.half[0];
        p[1] = c[1] ? s.half[1] : -s.half[1];
        p[2] = -s.half[2];
    } else {
        p[0] = (c[0] ? s.half[0] - s.taper[0] : -s.half[0] + s.taper[1]) + s.shift[0];
        p[1] = (c[1] ? s.half[1] - s.taper[2] : -s.half[1] + s.taper[2]) + s.shift[1];
        p[2] = s.half[2] + lift;
    }
    for (int a = 0; a < 3; ++a) p[a] += s.centre[a];
}

std::vector<Run> BoxRuns(const PartShape& s, float lift)
{
    const float w = 2.0f * s.half[0] + 4.0f * s.half[2], h = 2.0f * s.half[1] + 4.0f * s.half[2];
    std::vector<Run> runs;
    for (int f = 0; f < 6; ++f) {
        const BoxFace& face = kBoxFaces[f];
        Vertex v[4];
        for (int k = 0; k < 4; ++k) {
            BoxCorner(s, face.corners[k], lift, v[k].p);
            float nu, nv;
            NetPoint(f, face.corners[k], s.half, nu, nv);
            OnRect(s.skin, nu, nv, w, h, v[k].uv);
        }
        // The face's own normal, tilted as its taper leans it.
        float e1[3], e2[3], n[3];
        for (int a = 0; a < 3; ++a) e1[a] = v[1].p[a] - v[0].p[a], e2[a] = v[3].p[a] - v[0].p[a];
        n[0] = e1[1] * e2[2] - e1[2] * e2[1];
        n[1] = e1[2] * e2[0] - e1[0] * e2[2];
        n[2] = e1[0] * e2[1] - e1[1] * e2[0];
        Normalise(n);
        if (Dot(n, face.normal) < 0.0f)
            for (float& a : n) a = -a;
        for (Vertex& corner : v) std::copy(n, n + 3, corner.n);
        Run run = {v[0], v[1], v[3], v[2]};
        FaceOutwards(run);
        runs.push_back(run);
    }
    return runs;
}

// A round prism about y: its tread unwrapped over the top half of its
// rectangle, its two ends as discs side by side in the bottom half.
std::vector<Run> PrismRuns(const PartShape& s)
{
    const int n = s.sides;
    const float r = s.half[0], w = s.half[1];
    const SkinRect& q = s.skin;
    const float midV = 0.5f * (q[1] + q[3]), midU = 0.5f * (q[0] + q[2]);
    std::vector<Run> runs;
    Run tread;
    for (int i = 0; i <= n; ++i) {
        const float a = 6.2831855f * float(i) / float(n), c = std::cos(a), sn = std::sin(a);
        for (int side = 0; side < 2; ++side) {
            Vertex v = {{s.centre[0] + r * c, s.centre[1] + (side ? w : -w), s.centre[2] + r * sn}, {c, 0.0f, sn}, {}};
            v.uv[0] = q[0] + (q[2] - q[0]) * float(i) / float(n);
            v.uv[1] = side ? midV : q[1];
            tread.push_back(v);
        }
    }
    FaceOutwards(tread);
    runs.push_back(tread);
    for (int side = 0; side < 2; ++side) {
        const float y = side ? w : -w;
        const float cu = side ? 0.5f * (q[0] + midU) : 0.5f * (midU + q[2]), cv = 0.5f * (midV + q[3]);
        const float ru = 0.25f * (q[2] - q[0]), rv = 0.25f * (q[3] - q[1]);
        Run cap;
        // Zig-zag across the disc: 0, 1, n-1, 2, n-2, ...
        for (int k = 0; k < n; ++k) {
            const int i = (k % 2 == 1) ? (k + 1) / 2 : (n - k / 2) % n;
            const float a = 6.2831855f * float(i) / float(n), c = std::cos(a), sn = std::sin(a);
            Vertex v = {{s.centre[0] + r * c, s.centre[1] + y, s.centre[2] + r * sn}, {0.0f, side ? 1.0f : -1.0f, 0.0f}, {}};
            v.uv[0] = cu + ru * c;
            v.uv[1] = cv + rv * sn;
            cap.push_back(v);
        }
        FaceOutwards(cap);
        runs.push_back(cap);
    }
    return runs;
}

s16 Fixed(float v, float scale) { return static_cast<s16>(std::lround(v * scale)); }
s8 Unit(float v) { return static_cast<s8>(std::lround(v * 64.0f)); }

constexpr u16 kPartStripCode =
    GX_CODE_INDEXED | GX_CODE_POS16 | GX_CODE_NRM16 | GX_CODE_TEX16 | GX_CODE_NRM | GX_CODE_TEX0 | 3;

}  // namespace

std::vector<SkinRect> FaceRects(const PartShape& shape)
{
    std::vector<SkinRect> out;
    const std::vector<Run> runs = shape.sides > 0 ? PrismRuns(shape) : BoxRuns(shape, 0.0f);
    for (const Run& run : runs) {
        SkinRect r = {1.0f, 1.0f, 0.0f, 0.0f};
        for (const Vertex& v : run) {
            r[0] = std::min(r[0], v.uv[0]), r[1] = std::min(r[1], v.uv[1]);
            r[2] = std::max(r[2], v.uv[0]), r[3] = std::max(r[3], v.uv[1]);
        }
        out.push_back(r);
    }
    return out;
}

SolidSource MakePartSolid(const std::string& name, const PartShape& shape, float lift, const std::string& texture)
{
    const std::vector<Run> runs = shape.sides > 0 ? PrismRuns(shape) : BoxRuns(shape, lift);
    SolidSource s;
    s.Name = name;
    s.Textures.push_back(texture);
    // The runs joined into one strip: each run's vertices once, joined by
    // repeating the last of one and the first of the next (twice when the
    // next would start on an odd triangle and so turn its winding over).
    std::vector<u16> order;
    bool first = true;
    for (const Run& run : runs) {
        const u16 base = static_cast<u16>(s.Plat.Positions.size() / 3);
        if (!order.empty()) {
            order.push_back(order.back());
            order.push_back(base);
            if (order.size() % 2 == 1) order.push_back(base);
        }
        for (size_t i = 0; i < run.size(); ++i) {
            const Vertex& v = run[i];
            eMorphVertexGC m = {};
            for (int a = 0; a < 3; ++a) {
                s.Plat.Positions.push_back(Fixed(v.p[a], 256.0f));
                s.Plat.Normals.push_back(Unit(v.n[a]));
                m.position[a] = Fixed(v.p[a], pos_compression_fraction_bit);
                m.normal[a] = Unit(v.n[a]);
                if (first) s.AABBMin[a] = s.AABBMax[a] = v.p[a];
                s.AABBMin[a] = std::min(s.AABBMin[a], v.p[a]);
                s.AABBMax[a] = std::max(s.AABBMax[a], v.p[a]);
            }
            first = false;
            for (int a = 0; a < 2; ++a) {
                s.Plat.UVs.push_back(Fixed(v.uv[a], 2048.0f));
                m.uv[a] = s.Plat.UVs.back();
            }
            s.Plat.MorphVertices.push_back(m);
            order.push_back(static_cast<u16>(base + i));
        }
    }
    if (order.size() > 255) std::fprintf(stderr, "demo car files: part %s has too many vertices\n", name.c_str());
    GXDisplayListWriter dl;
    dl.begin(GX_TRIANGLESTRIP, kPartStripCode, static_cast<u16>(order.size()));
    for (u16 index : order) {
        GXVertexIndices v;
        v.pos = v.normal = v.tex[0] = index;
        dl.vertex(v);
    }
    SolidStripSource strip;
    strip.TextureNumber = 0;
    strip.NumVerts = static_cast<u8>(std::min<size_t>(order.size(), 255));
    strip.VtxDescAndFmt = kPartStripCode;
    strip.DisplayList = dl.finish();
    s.Plat.Strips.push_back(strip);
    s.Plat.PolygroupSizes.push_back(1);
    return s;
}

namespace {

// The texel rectangle [x0, x1) x [y0, y1) a skin rectangle covers.
struct Texels {
    int x0, y0, x1, y1;
};
Texels Covered(const SkinRect& r, int size)
{
    const auto at = [size](float t) { return std::clamp(int(std::lround(t * float(size))), 0, size); };
    return {at(r[0]), at(r[1]), at(r[2]), at(r[3])};
}

GXColor Shaded(GXColor c, float f)
{
    return {u8(std::lround(c.r * f)), u8(std::lround(c.g * f)), u8(std::lround(c.b * f)), c.a};
}

}  // namespace

std::vector<GXColor> SkinImage(const std::vector<SkinArea>& areas, int size, GXColor rgb, GXColor background)
{
    std::vector<GXColor> image(size_t(size) * size, background);
    float shade = 1.0f;
    const auto put = [&](int x, int y, float f) {
        if (x >= 0 && y >= 0 && x < size && y < size) image[size_t(y) * size + x] = Shaded(rgb, f * shade);
    };
    for (const SkinArea& area : areas) {
        const std::vector<SkinRect> faces = FaceRects(area.shape);
        shade = area.shade;
        for (size_t f = 0; f < faces.size(); ++f) {
            const Texels t = Covered(faces[f], size);
            for (int y = t.y0; y < t.y1; ++y)
                for (int x = t.x0; x < t.x1; ++x) put(x, y, 1.0f);
            // A round part's ends (its runs after the tread) get a light hub.
            if (area.shape.sides > 0 && f > 0)
                for (int y = t.y0; y < t.y1; ++y)
                    for (int x = t.x0; x < t.x1; ++x) {
                        const float dx = (float(x - t.x0) + 0.5f) / float(t.x1 - t.x0) - 0.5f;
                        const float dy = (float(y - t.y0) + 0.5f) / float(t.y1 - t.y0) - 0.5f;
                        if (dx * dx + dy * dy < 0.09f) image[size_t(y) * size + x] = Shaded(rgb, 0.8f);
                    }
            // A dark seam round the face, so its panel's edges read at a distance.
            for (int x = t.x0; x < t.x1; ++x) put(x, t.y0, 0.55f), put(x, t.y1 - 1, 0.55f);
            for (int y = t.y0; y < t.y1; ++y) put(t.x0, y, 0.55f), put(t.x1 - 1, y, 0.55f);
            // The body's two sides (faces 1 and 2 of a box) carry door lines.
            if (area.doors && area.shape.sides == 0 && (f == 1 || f == 2))
                for (float at : {0.40f, 0.62f}) {
                    const int x = t.x0 + int(std::lround(at * float(t.x1 - t.x0)));
                    for (int y = t.y0; y < t.y1; ++y) put(x, y, 0.6f);
                }
        }
    }
    return image;
}

std::vector<GXColor> PickingImage(const std::vector<SkinArea>& areas, int size, int fallback)
{
    const u8 g0 = u8(16 * fallback);
    std::vector<GXColor> image(size_t(size) * size, GXColor{g0, g0, g0, 0xFF});
    for (const SkinArea& area : areas) {
        const Texels t = Covered(area.shape.skin, size);
        const u8 g = u8(16 * area.code);
        for (int y = t.y0; y < t.y1; ++y)
            for (int x = t.x0; x < t.x1; ++x) image[size_t(y) * size + x] = {g, g, g, 0xFF};
    }
    return image;
}

std::vector<GXColor> VinylImage(const std::vector<SkinArea>& areas, int size, const std::vector<VinylMark>& marks)
{
    std::vector<GXColor> image(size_t(size) * size, GXColor{0xFF, 0xFF, 0xFF, 0xFF});
    for (const VinylMark& mark : marks)
        for (const SkinArea& area : areas) {
            if (area.slot != mark.slot) continue;
            const std::vector<SkinRect> faces = FaceRects(area.shape);
            if (mark.face < 0 || size_t(mark.face) >= faces.size()) continue;
            const Texels t = Covered(faces[size_t(mark.face)], size);
            // A box's net packs more texels into a metre along than across,
            // so a disc is measured in metres: it is round on the car.
            const PartShape& p = area.shape;
            const float w = float(t.x1 - t.x0), h = float(t.y1 - t.y0);
            float wM = w, hM = h;
            if (p.sides == 0) {
                wM *= (2.0f * p.half[0] + 4.0f * p.half[2]) / (p.skin[2] - p.skin[0]);
                hM *= (2.0f * p.half[1] + 4.0f * p.half[2]) / (p.skin[3] - p.skin[1]);
            }
            const float r = mark.at[2] * std::min(wM, hM);
            for (int y = t.y0; y < t.y1; ++y)
                for (int x = t.x0; x < t.x1; ++x) {
                    const float u = (float(x - t.x0) + 0.5f) / w, v = (float(y - t.y0) + 0.5f) / h;
                    const float du = (u - mark.at[0]) * wM, dv = (v - mark.at[1]) * hM;
                    const bool in = mark.disc ? du * du + dv * dv <= r * r
                                              : u >= mark.at[0] && u < mark.at[2] && v >= mark.at[1] && v < mark.at[3];
                    if (in) image[size_t(y) * size + x] = mark.colour;
                }
        }
    return image;
}

}  // namespace DemoCarShapes
