// The demo loop's kerbs, jumps and walls (see DemoRoadside.h).
#include "lib/DemoRoadside.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/math/bCoordSys.h"
#include "lib/GXTextureWriter.h"
#include "world/WCollisionTri.h"

namespace DemoRoadsideWriter {

namespace {

// Turns a track's JSON block of kerbs, jumps and walls into collision articles with their
// instances, drawn solids and the striped texture they share. Read checks every run and size
// first, and the later steps rely on that, since RunOf divides by a run's length. Collision and
// Solids each rebuild the geometry from the same Run helpers, so what is driven on and what is
// seen agree. GroundAround takes the list Collision returned and cuts the rolled-on footprints out
// of a square of ground, so Collision has to run before it.
constexpr s8 kWrapBoth = 3;
// Draw divides metres along by this: a point 10 m along gets the texture coordinate 2.5.
constexpr float kStripeRepeat = 4.0f;    // metres of a piece under one red and one white stripe
constexpr float kMaxDrawnLength = 48.0f; // a drawn piece's texture coordinates keep within 16 of 0
constexpr float kBoxMargin = 1.0f;       // the grid lists a thing in every cell this near it

bool Complain(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: track '%s': roadside: %s\n", path.c_str(), what);
    return false;
}

bool ReadPoint(const nlohmann::json& j, const char* name, float out[2])
{
    // A missing name gives a null value here, which then fails the array test. value() throws on
    // anything but an object, so ReadRun tests is_object before it calls this.
    const nlohmann::json p = j.value(name, nlohmann::json());
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
    out[0] = p[0].get<float>(), out[1] = p[1].get<float>();
    return true;
}

bool ReadSize(const nlohmann::json& j, const char* name, float& value, float low, float high)
{
    // An absent size is accepted and leaves the caller's default in place. A size that is present
    // has to be a number within low and high, both included.
    if (!j.contains(name)) return true;
    if (!j[name].is_number()) return false;
    value = j[name].get<float>();
    return value >= low && value <= high;
}

// A thing's run on the ground: from, to, and its length (0.5 to 200 m).
bool ReadRun(const nlohmann::json& j, float from[2], float to[2])
{
    if (!j.is_object() || !ReadPoint(j, "from", from) || !ReadPoint(j, "to", to)) return false;
    const float length = std::hypot(to[0] - from[0], to[1] - from[1]);
    // The lower bound also keeps RunOf from dividing by zero.
    return length >= 0.5f && length <= 200.0f;
}

// A run in the simulation's axes, where y is up: the second number of a JSON point is z. dir and
// across are unit vectors, so offsets along them are in metres.
struct Run {
    UMath::Vector3 from, dir, across;  // across: to the left of dir
    float length;
};

Run RunOf(const float from[2], const float to[2])
{
    // For example, from (0, 0) to (10, 0) gives length 10, dir (1, 0, 0) and across (0, 0, 1).
    Run r;
    r.from = {from[0], 0.0f, from[1]};
    r.length = std::hypot(to[0] - from[0], to[1] - from[1]);
    r.dir = {(to[0] - from[0]) / r.length, 0.0f, (to[1] - from[1]) / r.length};
    // Left and right pairs in this order make the strip's first face look up.
    r.across = {-r.dir.z, 0.0f, r.dir.x};
    return r;
}

UMath::Vector3 At(const Run& r, float along, float across, float height)
{
    // The height is absolute, not added to the run's. along may pass the run's length, as a jump's
    // falling side does.
    return {r.from.x + r.dir.x * along + r.across.x * across, height, r.from.z + r.dir.z * along + r.across.z * across};
}

// Cross sections of a strip: each (along, height), from its right edge to its left, `half` to each side.
std::vector<UMath::Vector3> Sections(const Run& r, float half, const std::vector<std::pair<float, float>>& at)
{
    // Two points for each section, in the order a triangle strip needs; Draw also counts on these
    // pairs. Swapping right and left would turn the faces downwards.
    std::vector<UMath::Vector3> points;
    for (const auto& [along, height] : at) {
        points.push_back(At(r, along, -half, height));
        points.push_back(At(r, along, half, height));
    }
    return points;
}

// The article holding `points` as one strip (or `barrier` as a wall) about
// their box's middle on the ground, and the instance that places it there.
Placed Place(unsigned short number, const std::vector<UMath::Vector3>& points, const std::string& surface,
             bool barrier)
{
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const UMath::Vector3& p : points) {
        const float v[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], v[a]), hi[a] = std::max(hi[a], v[a]);
    }
    // The centre stays at height 0, so the local points keep their heights above the ground and
    // only x and z become relative.
    const UMath::Vector3 centre = {(lo[0] + hi[0]) / 2, 0.0f, (lo[2] + hi[2]) / 2};
    Placed placed;
    placed.article.number = number;
    placed.article.surfaces = {surface};
    const auto local = [&centre](const UMath::Vector3& p) { return UMath::Vector3{p.x - centre.x, p.y, p.z - centre.z}; };
    // A wall is given by just two points, the bottom at one end and the top at the other; a strip
    // uses all of its points.
    if (barrier) {
        // Solid from either side: a car that comes round its end is stopped too.
        placed.article.barriers.push_back({local(points[0]), local(points[1]), 0, WCollisionTri::kSurface_TwoSided});
    } else {
        CollisionPackWriter::Strip strip;
        for (const UMath::Vector3& p : points) strip.verts.push_back({local(p)});
        placed.article.strips.push_back(strip);
    }
    // The box is centred on the ground, so its half-height is the full height of the top plus the
    // margin. A kerb 10 m long along x, 1 m wide and 0.1 m high gets half-extents of 6, 1.1 and
    // 1.5.
    const UMath::Vector3 half = {(hi[0] - lo[0]) / 2 + kBoxMargin, hi[1] + kBoxMargin, (hi[2] - lo[2]) / 2 + kBoxMargin};
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {centre.x, 0.0f, centre.z, 1.0f};
    placed.instance = CollisionPackWriter::MakeInstance(number, m, half, std::hypot(half.x, half.z));
    placed.box[0] = centre.x - half.x, placed.box[1] = centre.z - half.z;
    placed.box[2] = centre.x + half.x, placed.box[3] = centre.z + half.z;
    placed.rolledOn = !barrier;
    // Unlike the box, the footprint has no margin: GroundAround cuts the ground by it, and a
    // margin would open a gap of 1 m around the strip.
    placed.footprint[0] = lo[0], placed.footprint[1] = lo[2], placed.footprint[2] = hi[0], placed.footprint[3] = hi[2];
    return placed;
}

// A drawn piece through `points` (pairs across, in order along), each pair
// `alongs` metres along the thing, so the stripes run on from piece to piece.
Drawn Draw(const std::string& name, const std::string& texture, const std::vector<UMath::Vector3>& points,
           const std::vector<float>& alongs)
{
    // These bounds are taken after the change to render axes, where x and y lie on the ground and
    // z is the height. Centre and radius are therefore horizontal, and the heights stay absolute.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    std::vector<bVector3> render;
    for (const UMath::Vector3& p : points) {
        render.push_back(CoordSys::SimPointToRender(p.x, p.y, p.z));
        lo[0] = std::min(lo[0], render.back().x), lo[1] = std::min(lo[1], render.back().y);
        hi[0] = std::max(hi[0], render.back().x), hi[1] = std::max(hi[1], render.back().y);
    }
    Drawn d;
    d.centre = bVector3((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, 0.0f);
    d.radius = std::hypot(hi[0] - lo[0], hi[1] - lo[1]) / 2 + 1.0f;
    std::vector<float> xyz, st;
    // Even points get 0 across and odd ones 1, and both points of a pair share one entry of
    // alongs, so alongs needs one entry for every two points. A piece from 0 to 10 m gets 0, 0,
    // 2.5, 2.5 along.
    for (size_t i = 0; i < render.size(); ++i) {
        xyz.insert(xyz.end(), {render[i].x - d.centre.x, render[i].y - d.centre.y, render[i].z});
        st.insert(st.end(), {float(i % 2), alongs[i / 2] / kStripeRepeat});
    }
    d.solid = MakeFlatStripSolid(name, xyz, st, texture);
    return d;
}

// Cuts [0, length] into pieces short enough to draw.
std::vector<std::pair<float, float>> DrawnPieces(float length)
{
    // 100 m gives three pieces of about 33.3 m, and 48 m still gives one. A piece's end and the
    // next one's start come from the same expression, so no gap opens between them.
    const int n = std::max(1, int(std::ceil(length / kMaxDrawnLength)));
    std::vector<std::pair<float, float>> pieces;
    for (int k = 0; k < n; ++k) pieces.push_back({length * k / n, length * (k + 1) / n});
    return pieces;
}

}  // namespace

bool Read(const std::string& path, const std::string& blockJson, DemoRoadside& r)
{
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line refuses.
    const nlohmann::json j = nlohmann::json::parse(blockJson, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Complain(path, "not an object");
    // Clears what the caller passed in, so that sizes left out of the JSON get the struct's
    // defaults. After a failure below, r holds the things read up to then. The surface and texture
    // names are not read from the block.
    r = DemoRoadside{};
    const nlohmann::json none = nlohmann::json::array();
    for (const nlohmann::json& k : j.value("kerbs", none)) {
        DemoRoadside::Kerb kerb;
        if (!ReadRun(k, kerb.from, kerb.to) || !ReadSize(k, "width", kerb.width, 0.1f, 5.0f) ||
            !ReadSize(k, "height", kerb.height, 0.005f, 0.2f))
            return Complain(path, "a kerb runs 0.5 to 200 m \"from\" and \"to\", 0.1 to 5 m wide, 0.005 to 0.2 m high");
        r.kerbs.push_back(kerb);
    }
    for (const nlohmann::json& k : j.value("jumps", none)) {
        DemoRoadside::Jump jump;
        if (!ReadRun(k, jump.from, jump.to) || !ReadSize(k, "width", jump.width, 1.0f, 20.0f) ||
            !ReadSize(k, "rise", jump.rise, 0.1f, 5.0f) || !ReadSize(k, "fall", jump.fall, 0.5f, 50.0f))
            return Complain(path, "a jump's ramp runs 0.5 to 200 m \"from\" and \"to\", 1 to 20 m wide, rising 0.1 to "
                                  "5 m and falling over 0.5 to 50 m");
        r.jumps.push_back(jump);
    }
    for (const nlohmann::json& k : j.value("walls", none)) {
        DemoRoadside::Wall wall;
        if (!ReadRun(k, wall.from, wall.to) || !ReadSize(k, "height", wall.height, 0.2f, 10.0f))
            return Complain(path, "a wall runs 0.5 to 200 m \"from\" and \"to\" and is 0.2 to 10 m high");
        r.walls.push_back(wall);
    }
    return true;
}

std::vector<Placed> Collision(const DemoRoadside& r, unsigned short firstArticle, const std::string& groundSurface)
{
    std::vector<Placed> placed;
    // Numbers run on through kerbs, jumps and walls: from 10, two kerbs, a jump and a wall take
    // 10, 11, 12 and 13. The caller's next free number is firstArticle plus the size of the
    // result.
    unsigned short number = firstArticle;
    for (const DemoRoadside::Kerb& k : r.kerbs) {
        const Run run = RunOf(k.from, k.to);
        placed.push_back(Place(number++, Sections(run, k.width / 2, {{0.0f, k.height}, {run.length, k.height}}),
                               r.kerbSurface, false));
    }
    for (const DemoRoadside::Jump& k : r.jumps) {
        const Run run = RunOf(k.from, k.to);
        // Three sections make the ramp and its falling side one strip. With a run of 10 m, a rise
        // of 1 and a fall of 5, the heights are 0, 1 and 0 at 0, 10 and 15 m.
        placed.push_back(Place(number++,
                               Sections(run, k.width / 2, {{0.0f, 0.0f}, {run.length, k.rise}, {run.length + k.fall, 0.0f}}),
                               groundSurface, false));
    }
    for (const DemoRoadside::Wall& k : r.walls) {
        const Run run = RunOf(k.from, k.to);
        placed.push_back(Place(number++, {At(run, 0.0f, 0.0f, 0.0f), At(run, run.length, 0.0f, k.height)}, groundSurface,
                               true));
    }
    return placed;
}

std::vector<CollisionPackWriter::Strip> GroundAround(float x, float z, float half, const std::vector<Placed>& placed)
{
    struct Rect {
        float x0, z0, x1, z1;
    };
    // Starts with the whole square, and each footprint then splits whatever rectangles are left,
    // so overlapping footprints are handled too.
    std::vector<Rect> rects = {{x - half, z - half, x + half, z + half}};
    bool cut = false;
    for (const Placed& p : placed) {
        if (!p.rolledOn) continue;
        const Rect hole = {p.footprint[0], p.footprint[1], p.footprint[2], p.footprint[3]};
        std::vector<Rect> kept;
        for (const Rect& r : rects) {
            // The comparisons are strict, so a footprint that merely touches a rectangle's edge
            // leaves it whole.
            if (!(hole.x0 < r.x1 && hole.x1 > r.x0 && hole.z0 < r.z1 && hole.z1 > r.z0)) {
                kept.push_back(r);
                continue;
            }
            cut = true;
            // Whole-width bands before and after the hole across, then the pieces beside it.
            const float z0 = std::max(r.z0, hole.z0), z1 = std::min(r.z1, hole.z1);
            // A square from 0 to 10 with a hole at x 4 to 6, z 3 to 5 leaves bands at z 0 to 3 and
            // 5 to 10, and pieces at x 0 to 4 and 6 to 10 between them. The strict tests drop
            // empty pieces where the hole reaches an edge.
            if (r.z0 < z0) kept.push_back({r.x0, r.z0, r.x1, z0});
            if (z1 < r.z1) kept.push_back({r.x0, z1, r.x1, r.z1});
            if (r.x0 < hole.x0) kept.push_back({r.x0, z0, hole.x0, z1});
            if (hole.x1 < r.x1) kept.push_back({hole.x1, z0, r.x1, z1});
        }
        rects = kept;
    }
    std::vector<CollisionPackWriter::Strip> strips;
    // When no footprint overlaps the square, the result is empty rather than the square itself.
    if (!cut) return strips;
    for (const Rect& r : rects) {
        // As the flat square's: the first face looks up.
        CollisionPackWriter::Strip strip;
        // The vertices are relative to the square's centre (x, z), while the rectangles are in
        // track coordinates.
        strip.verts = {{{r.x0 - x, 0.0f, r.z0 - z}}, {{r.x0 - x, 0.0f, r.z1 - z}}, {{r.x1 - x, 0.0f, r.z0 - z}},
                       {{r.x1 - x, 0.0f, r.z1 - z}}};
        strips.push_back(strip);
    }
    return strips;
}

std::vector<Drawn> Solids(const DemoRoadside& r)
{
    std::vector<Drawn> drawn;
    char name[32];
    for (size_t i = 0; i < r.kerbs.size(); ++i) {
        const DemoRoadside::Kerb& k = r.kerbs[i];
        const Run run = RunOf(k.from, k.to);
        int piece = 0;
        // Only the drawing is cut into pieces; Collision keeps a kerb as one strip. A run of 200 m
        // is drawn as five pieces of 40 m.
        for (const auto& [a, b] : DrawnPieces(run.length)) {
            std::snprintf(name, sizeof(name), "DEMO_KERB_%02d_%02d", int(i), piece++);
            drawn.push_back(Draw(name, r.texture, Sections(run, k.width / 2, {{a, k.height}, {b, k.height}}), {a, b}));
        }
    }
    for (size_t i = 0; i < r.jumps.size(); ++i) {
        const DemoRoadside::Jump& k = r.jumps[i];
        const Run run = RunOf(k.from, k.to);
        std::snprintf(name, sizeof(name), "DEMO_JUMP_%02d", int(i));
        drawn.push_back(Draw(name, r.texture,
                             Sections(run, k.width / 2, {{0.0f, 0.0f}, {run.length, k.rise}, {run.length + k.fall, 0.0f}}),
                             {0.0f, run.length, run.length + k.fall}));
    }
    for (size_t i = 0; i < r.walls.size(); ++i) {
        const DemoRoadside::Wall& k = r.walls[i];
        const Run run = RunOf(k.from, k.to);
        int piece = 0;
        // The pairs Draw expects are upright here, so the texture's across coordinate runs from 0
        // at the ground to 1 at the wall's top.
        for (const auto& [a, b] : DrawnPieces(run.length)) {
            std::snprintf(name, sizeof(name), "DEMO_BARRIER_%02d_%02d", int(i), piece++);
            // Bottom then top at each end: the face stands along the wall's line.
            drawn.push_back(Draw(name, r.texture,
                                 {At(run, a, 0.0f, 0.0f), At(run, a, 0.0f, k.height), At(run, b, 0.0f, 0.0f),
                                  At(run, b, 0.0f, k.height)},
                                 {a, b}));
        }
    }
    return drawn;
}

TextureSource Texture(const DemoRoadside& r)
{
    // Sixteen rows are red and sixteen light, so with 4 m to a repeat each stripe is 2 m long. The
    // coordinates along a thing pass 1, so the image has to repeat in that direction.
    constexpr int w = 8, h = 32;
    std::vector<GXColor> rgba(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgba[y * w + x] = y < h / 2 ? GXColor{200, 36, 32, 255} : GXColor{235, 235, 230, 255};
    return TwoSidedTexture(r.texture, w, h, GX_TF_RGB565, 1, kWrapBoth, rgba);
}

}  // namespace DemoRoadsideWriter
