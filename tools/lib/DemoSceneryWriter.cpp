// The demo track's scenery (see DemoSceneryWriter.h).
#include "lib/DemoSceneryWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "lib/ChunkWriter.h"
#include "lib/GXTextureWriter.h"
#include "lib/RoadNetworkWriter.h"
#include "lib/SceneryFields.h"
#include "lib/SceneryWriter.h"
#include "lib/SolidWriter.h"
#include "lib/TexturePackWriter.h"
#include "lib/WorldAnimWriter.h"
#include "render/TextureInfo.h"

using scenery_fields::ReadColour;
using scenery_fields::ReadName;
using scenery_fields::ReadNumber;

namespace {

constexpr s8 kTwoSided = 0x2;           // texture flag: the face is drawn from either side
constexpr s8 kWrapBoth = 3;             // tiles in s and t
constexpr u16 kRoadStripFlags = 0x50;   // a road, with its specular highlight
constexpr float kRoadHeight = 0.02f;    // the road lies just above the ground it is drawn on
// A curve is drawn as eight straight pieces, so nine cross lines and eighteen points; a straight
// segment needs just its two ends.
constexpr int kCornerSteps = 8;
constexpr float kGroundHalf = 100.0f;   // a ground tile solid's half size
constexpr float kGroundScale = 2.0f;    // each instance draws it twice as large
// BuildTree puts up to this many codes in a node's ChildCodes, so it must not exceed that array's
// size.
constexpr int kMaxTreeChildren = 10;

bool ComplainScenery(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: track '%s': scenery: %s\n", path.c_str(), what);
    return false;
}

// The road across s (edge lines near both sides, a dashed centre line) and
// along t (one dash and one gap per copy).
TextureSource RoadTexture(const DemoScenery& s)
{
    constexpr int w = 32, h = 64;
    std::vector<GXColor> rgba(w * h, s.roadColour);
    for (int y = 0; y < h; ++y) {
        // The edge lines are columns 2 and 29, each with two texels of road outside it. The centre
        // line fills columns 15 and 16 in rows 0 to 31, and the other 32 rows are the gap.
        rgba[y * w + 2] = rgba[y * w + w - 3] = s.markColour;
        if (y < h / 2) rgba[y * w + w / 2 - 1] = rgba[y * w + w / 2] = s.markColour;
    }
    return TwoSidedTexture(s.roadTexture, w, h, GX_TF_RGB565, 4, kWrapBoth, rgba);
}

TextureSource GroundTexture(const DemoScenery& s)
{
    constexpr int w = 64, cell = 16;
    std::vector<GXColor> rgba(w * w);
    // The parity of the cell's column plus row picks the colour: texel (20, 5) is in cell (1, 0)
    // and takes the second one. Four cells each way is an even number, so the chequers also
    // alternate where the texture wraps.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) rgba[y * w + x] = s.groundColours[((x / cell) + (y / cell)) & 1];
    return TwoSidedTexture(s.groundTexture, w, w, GX_TF_RGB565, 4, kWrapBoth, rgba);
}

// From the zenith at s = 0 to the horizon at s = 1.
TextureSource SkyTexture(const DemoScenery& s)
{
    constexpr int w = 64, h = 4;
    std::vector<GXColor> rgba(w * h);
    // Works in int so that a channel may fall as well as rise, and reaches b exactly at the last
    // texel. From 200 to 74, texel 21 of 63 gives 200 - 42 = 158.
    auto mix = [](u8 a, u8 b, int i) { return u8(a + (int(b) - int(a)) * i / (w - 1)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba[y * w + x] = {mix(s.skyZenith.r, s.skyHorizon.r, x), mix(s.skyZenith.g, s.skyHorizon.g, x),
                               mix(s.skyZenith.b, s.skyHorizon.b, x), 255};
    TextureSource t = TwoSidedTexture(s.skyTexture, w, h, GX_TF_RGB565, 1, kWrapBoth, rgba);
    t.TilableUV = 2;  // around the dome only
    return t;
}

using Piece = DemoPlacedSolid;

// The road along one segment, as a strip of left and right edge points, in
// render axes about the piece's centre. t runs along the road, continuing
// from `along` metres so the dashes join from piece to piece.
Piece RoadPiece(const DemoScenery& s, const RoadNetworkWriter& roads, const WRoadSegment& seg, int index,
                float* along)
{
    // `along` is both read and advanced here, so the pieces must be made in the order of the road
    // for the dashes to meet.
    const bool curved = seg.IsCurved();
    const int steps = curved ? kCornerSteps : 1;
    std::vector<UMath::Vector3> centre;
    for (int k = 0; k <= steps; ++k) centre.push_back(roads.PointOnSegment(seg, float(k) / float(steps)));
    bVector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    std::vector<bVector3> points;
    std::vector<float> st;
    // Whole copies of the texture are dropped, which does not move the dashes but keeps t small
    // however long the road is. With 37 m behind it and a repeat of 15 m, a piece starts at 7 / 15
    // = 0.467.
    float t = std::fmod(*along, s.roadRepeat) / s.roadRepeat;
    for (int k = 0; k <= steps; ++k) {
        // The direction at a point is taken from its neighbours on both sides, so the edges turn
        // smoothly through a corner. At the ends the index is clamped and the direction comes from
        // the one neighbour there is.
        const UMath::Vector3& a = centre[size_t(std::max(k - 1, 0))];
        const UMath::Vector3& b = centre[size_t(std::min(k + 1, steps))];
        float dx = b.x - a.x, dz = b.z - a.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        dx /= len, dz /= len;
        // The first cross line keeps the t it started with; each later one adds the straight
        // distance from the point before, and `along` grows by the same amount.
        if (k > 0) {
            const UMath::Vector3& p = centre[size_t(k - 1)];
            const float step = std::hypot(centre[size_t(k)].x - p.x, centre[size_t(k)].z - p.z);
            t += step / s.roadRepeat;
            *along += step;
        }
        const float half = s.roadWidth / 2;
        // Left of the direction of travel first, in the simulation's axes (y up).
        const UMath::Vector3& c = centre[size_t(k)];
        // (dz, -dx) points to the right of travel. Driving along +x on a road 8 m wide, side -1
        // gives z + 4 and side 1 gives z - 4. The height is the constant above the ground, not the
        // segment's own.
        for (float side : {-1.0f, 1.0f}) {
            const bVector3 p = CoordSys::SimPointToRender(c.x + side * half * dz, kRoadHeight, c.z - side * half * dx);
            points.push_back(p);
            st.insert(st.end(), {side < 0 ? 0.0f : 1.0f, t});
            lo = bVector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = bVector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }
    Piece piece;
    // Centred on the ground plane alone: z stays 0, so the points below keep their height as it
    // is.
    piece.centre = bVector3((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0.0f);
    std::vector<float> xyz;
    for (const bVector3& p : points) xyz.insert(xyz.end(), {p.x - piece.centre.x, p.y - piece.centre.y, p.z});
    char name[32];
    // The segment's number keeps the names apart, which matters because WritePlaced refers to a
    // solid by the hash of its name.
    std::snprintf(name, sizeof(name), "DEMO_ROAD_%02d", index);
    piece.solid = MakeFlatStripSolid(name, xyz, st, s.roadTexture);
    piece.solid.Plat.StripFlags = kRoadStripFlags;
    // Half the diagonal of the ground box, so the circle about the centre reaches every edge
    // point, on a corner too.
    piece.radius = std::hypot(hi.x - lo.x, hi.y - lo.y) / 2;
    return piece;
}

// One square of ground, its texture repeated every groundRepeat metres once scaled.
SolidSource GroundSolid(const DemoScenery& s)
{
    const float h = kGroundHalf, n = kGroundHalf * kGroundScale / s.groundRepeat;
    // Corners in strip order: the two at low y, then the two at high y, giving two triangles that
    // share the middle pair. The positions are at half the final size, as each instance scales
    // them.
    return MakeFlatStripSolid("DEMO_GROUND_TILE", {-h, -h, 0, h, -h, 0, -h, h, 0, h, h, 0},
                              {0, 0, n, 0, 0, n, n, n}, s.groundTexture);
}

// The culling tree over the instances' boxes: nodes of at most ten children,
// grouped in order until one root remains; node 0 is the root.
std::vector<SceneryTreeNode> BuildTree(const std::vector<SceneryInstance>& instances)
{
    // A box with the code a parent stores for it: an instance's index as it is, or a node's index
    // negated.
    struct Item {
        short code;
        float min[3], max[3];
    };
    std::vector<Item> level;
    for (size_t i = 0; i < instances.size(); ++i) {
        Item item{short(i), {}, {}};
        for (int a = 0; a < 3; ++a) item.min[a] = instances[i].BBoxMin[a], item.max[a] = instances[i].BBoxMax[a];
        level.push_back(item);
    }
    // Slot 0 is kept for the root from the start, so the nodes below it are numbered from 1 and
    // their negated codes cannot be mistaken for instance 0.
    std::vector<SceneryTreeNode> nodes(1);
    for (;;) {
        // True once the level fits in one node, which then becomes the root. Twenty-five instances
        // first make nodes 1, 2 and 3 over 10, 10 and 5 of them; the next pass gathers codes -1,
        // -2 and -3 under node 0.
        const bool last = level.size() <= size_t(kMaxTreeChildren);
        std::vector<Item> up;
        for (size_t first = 0; first < level.size(); first += kMaxTreeChildren) {
            SceneryTreeNode node{};
            const size_t end = std::min(level.size(), first + kMaxTreeChildren);
            // An inside-out box, so that the first child's bounds replace it whatever they are.
            for (int a = 0; a < 3; ++a) node.BBoxMin[a] = 1e9f, node.BBoxMax[a] = -1e9f;
            for (size_t i = first; i < end; ++i) {
                node.ChildCodes[node.NumChildren++] = level[i].code;
                for (int a = 0; a < 3; ++a) {
                    node.BBoxMin[a] = std::min(node.BBoxMin[a], level[i].min[a]);
                    node.BBoxMax[a] = std::max(node.BBoxMax[a], level[i].max[a]);
                }
            }
            if (last) {
                nodes[0] = node;
                return nodes;
            }
            nodes.push_back(node);
            // The node was just pushed, so its index is the size less one. Codes are shorts, which
            // limits both instances and nodes to what a short can number.
            Item item{short(-short(nodes.size() - 1)), {}, {}};
            for (int a = 0; a < 3; ++a) item.min[a] = node.BBoxMin[a], item.max[a] = node.BBoxMax[a];
            up.push_back(item);
        }
        level = up;
    }
}

}  // namespace

// Starts again from the defaults, so nothing of an earlier track remains. `present` is set before
// the checks, so after a false return `s` may be half read and must not be used.
bool DemoSceneryWriter::Read(const std::string& path, const std::string& blockJson, DemoScenery& s)
{
    const nlohmann::json j = nlohmann::json::parse(blockJson, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return ComplainScenery(path, "not an object");
    s = DemoScenery{};
    s.present = true;
    // Stands in for a block that is left out, so the same reads run either way. It is a named
    // object because the references below may be bound to it for the rest of the function.
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& road = j.contains("road") ? j["road"] : none;
    const nlohmann::json& ground = j.contains("ground") ? j["ground"] : none;
    const nlohmann::json& light = j.contains("lightMap") ? j["lightMap"] : none;
    const nlohmann::json& sky = j.contains("sky") ? j["sky"] : none;
    if (!road.is_object() || !ground.is_object() || !light.is_object() || !sky.is_object())
        return ComplainScenery(path, "road, ground, lightMap and sky are objects");
    if (!ReadName(road, "texture", s.roadTexture) || !ReadName(ground, "texture", s.groundTexture) ||
        !ReadName(light, "texture", s.lightMap) || !ReadName(sky, "texture", s.skyTexture))
        return ComplainScenery(path, "a texture name has 1 to 31 characters");
    // The light is three bytes while ReadColour fills a GXColor, so it goes through a temporary
    // whose alpha is dropped afterwards.
    GXColor lightColour = {s.light[0], s.light[1], s.light[2], 255};
    if (!ReadColour(road, "colour", s.roadColour) || !ReadColour(road, "marks", s.markColour) ||
        !ReadColour(sky, "zenith", s.skyZenith) || !ReadColour(sky, "horizon", s.skyHorizon) ||
        !ReadColour(light, "light", lightColour))
        return ComplainScenery(path, "a colour is four whole numbers from 0 to 255");
    s.light[0] = lightColour.r, s.light[1] = lightColour.g, s.light[2] = lightColour.b;
    if (ground.contains("colours")) {
        const nlohmann::json& c = ground["colours"];
        if (!c.is_array() || c.size() != 2) return ComplainScenery(path, "the ground has two colours");
        // ReadColour looks a colour up by key, so the two array elements are given the names "a"
        // and "b" for it.
        const nlohmann::json pair = {{"a", c[0]}, {"b", c[1]}};
        if (!ReadColour(pair, "a", s.groundColours[0]) || !ReadColour(pair, "b", s.groundColours[1]))
            return ComplainScenery(path, "a colour is four whole numbers from 0 to 255");
    }
    // Texture coordinates and solid positions keep within what their 16-bit fields hold.
    if (!ReadNumber(road, "width", s.roadWidth, 1.0f, 30.0f) || !ReadNumber(road, "repeat", s.roadRepeat, 15.0f, 1000.0f))
        return ComplainScenery(path, "the road is 1 to 30 m wide and repeats its texture every 15 m or more");
    // The lower limit comes to 2 * 100 * 2 / 30 = 13.33 from the ground tile constants; the 13.4
    // in the message is written by hand and has to follow them.
    if (!ReadNumber(ground, "repeat", s.groundRepeat, 2 * kGroundHalf * kGroundScale / 30.0f, 1000.0f) ||
        !ReadNumber(ground, "beyond", s.groundBeyond, 0.0f, 5000.0f))
        return ComplainScenery(path, "the ground repeats its texture every 13.4 m or more and runs at most 5000 m beyond");
    if (!ReadNumber(sky, "radius", s.skyRadius, 10.0f, 127.0f)) return ComplainScenery(path, "the sky's radius is 10 to 127 m");
    // The takeover reader takes JSON text, as this function does, so the block is turned back into
    // text for it.
    if (j.contains("takeover") && !DemoTakeoverWalls::Read(path, j["takeover"].dump(), s.takeover)) return false;
    return true;
}

// Writes the section's textures, then its solids, then the instances that place them. Solids name
// their textures and instances name their solids, so a name changed in one step has to change in
// the others.
void DemoSceneryWriter::AddSection(ChunkWriter& out, const DemoScenery& s, const RoadNetworkWriter& roads, int section,
                                   float minX, float maxX, float minZ, float maxZ, const DemoRoadside& roadside)
{
    TexturePackWriter pack("DEMO_SCENERY");
    pack.Add(RoadTexture(s));
    pack.Add(GroundTexture(s));
    pack.Add(UniformLightMap(s.lightMap, s.light));
    if (!s.takeover.walls.empty())
        for (TextureSource& t : DemoTakeoverWalls::Textures(s.takeover)) pack.Add(t);
    if (!roadside.Empty()) pack.Add(DemoRoadsideWriter::Texture(roadside));
    pack.Write(out, TextureDataPlace::Inside);

    std::vector<Piece> pieces;
    // Carried through all the segments by RoadPiece, so that each piece takes up the dashes where
    // the one before left them.
    float along = 0.0f;
    const std::vector<WRoadSegment> segments = roads.BuildSegments();
    for (size_t i = 0; i < segments.size(); ++i) pieces.push_back(RoadPiece(s, roads, segments[i], int(i), &along));
    AddTakeover(pieces, s.takeover);
    for (DemoRoadsideWriter::Drawn& d : DemoRoadsideWriter::Solids(roadside))
        pieces.push_back({std::move(d.solid), d.centre, d.radius});
    const SolidSource ground = GroundSolid(s);
    const float tile = 2 * kGroundHalf * kGroundScale;
    const float x0 = minX - s.groundBeyond, z0 = minZ - s.groundBeyond;
    // Rounded up, so the tiles cover the whole width and any excess lies on the high side. An
    // extent of 600 m with 150 m beyond is 900 m, which takes three 400 m tiles.
    const int cols = int(std::ceil((maxX - minX + 2 * s.groundBeyond) / tile));
    const int rows = int(std::ceil((maxZ - minZ + 2 * s.groundBeyond) / tile));
    // Every tile is a piece of its own with the same solid. The factor 0.7072 is just over half
    // the square root of 2, so the radius, about 283 m for a 400 m tile, reaches the corners.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            pieces.push_back({ground, CoordSys::SimPointToRender(x0 + (col + 0.5f) * tile, 0.0f, z0 + (row + 0.5f) * tile),
                              tile * 0.7072f, kGroundScale});

    SolidListWriter solids;
    solids.Filename = "DEMO_SCENERY.BIN";
    solids.GroupName = "DEMO_SCENERY";
    // The ground is among the pieces once for each tile, so its copies are passed over by name and
    // the solid is added once after the loop. No other piece may therefore use the ground's name.
    for (const Piece& p : pieces)
        if (p.solid.Name != ground.Name) solids.Solids.push_back(p.solid);
    solids.Solids.push_back(ground);
    // The animated sign's meshes, found by its nodes' model names.
    for (SolidSource& sign : WorldAnimWriter::DemoSignSolids(s.roadTexture)) solids.Solids.push_back(std::move(sign));
    solids.Write(out);

    WritePlaced(out, section, pieces, s.lightMap);
}

// Every texel is palette entry 0 of both palettes (256 IA8 entries each,
// the first palette then the second).
TextureSource DemoSceneryWriter::UniformLightMap(const std::string& name, const unsigned char light[3])
{
    constexpr int size = 8;
    TextureSource t;
    t.Name = name;
    t.Width = t.Height = size;
    t.Format = GX_TF_C8 | 0x80000000u;  // palette entries are IA8
    t.CompressionType = TEXCOMP_8BIT_RGB24_A8;
    const std::vector<GXColor> rgba(size * size, GXColor{0, 0, 0, 255});
    t.Image = GXTextureWrite(rgba.data(), size, size, GX_TF_C8).image;
    // The first entry holds light[0] in its low byte and light[1] in its high byte; the second
    // holds light[2] and a full 0xFF. Light {10, 20, 30} is stored as 256 pairs 10, 20 and then
    // 256 pairs 30, 255, or 1024 bytes.
    const u16 entries[2] = {u16(light[1] << 8 | light[0]), u16(0xFF00 | light[2])};
    for (u16 entry : entries)
        for (int i = 0; i < 256; ++i) {
            t.Palette.push_back(u8(entry & 0xFF));
            t.Palette.push_back(u8(entry >> 8));
        }
    t.Flags = kTwoSided;
    return t;
}

void DemoSceneryWriter::WritePlaced(ChunkWriter& out, int section, const std::vector<DemoPlacedSolid>& pieces,
                                    const std::string& lightMapName)
{
    SceneryWriter::Section scenery;
    scenery.number = section;
    const unsigned int lightMap = bStringHash(lightMapName.c_str());
    // Infos, instances and light maps are filled side by side, one of each for every piece, so an
    // index means the same piece in all three.
    for (const Piece& p : pieces) {
        // A type of its own for each piece: culling sizes it from the type's centre.
        const unsigned int model = bStringHash(p.solid.Name.c_str());
        SceneryInfo info = SceneryWriter::MakeInfo(p.solid.Name.c_str(), {0, model, 0, 0}, p.radius);
        info.Center[0] = p.centre.x, info.Center[1] = p.centre.y, info.Center[2] = p.centre.z;
        // The instance refers to its type by the index the info is about to get, so this has to
        // run before the info is pushed below.
        SceneryInstance instance =
            SceneryWriter::MakeInstance(int(scenery.infos.size()), p.centre.x, p.centre.y, p.centre.z);
        // Scale on the diagonal enlarges the solid without turning it. This is how a ground solid
        // of 200 m becomes a tile of 400 m.
        for (int r = 0; r < 3; ++r) instance.Rotation[r][r] = p.scale;
        instance.SceneryGUID = p.guid;
        // A piece with a GUID is flagged as well; zero means it has none.
        instance.CustomFlags = p.guid != 0 ? 1 : 0;
        for (int a = 0; a < 3; ++a) {
            const float c = a == 0 ? p.centre.x : a == 1 ? p.centre.y : p.centre.z;
            // Sideways the box reaches the radius, and up and down the piece's height, both above
            // and below its centre. A centre at z = 0 with height 5 gives -5 to 5.
            const float reach = a == 2 ? p.height : p.radius;
            instance.BBoxMin[a] = c - reach;
            instance.BBoxMax[a] = c + reach;
        }
        scenery.infos.push_back(info);
        scenery.instances.push_back(instance);
        scenery.lightMaps.push_back(lightMap);
    }
    // Built once all instances are in, because its codes are their indices: the list must not be
    // reordered afterwards. BuildTree needs at least one instance, as the root is made from a
    // group of them.
    scenery.tree = BuildTree(scenery.instances);
    SceneryWriter::WriteSection(out, scenery);
}

void DemoSceneryWriter::AddTakeover(std::vector<DemoPlacedSolid>& pieces, const DemoTakeover& takeover)
{
    for (DemoTakeoverPiece& t : DemoTakeoverWalls::Pieces(takeover)) {
        // The solid is moved out of `t`, so it must not be read from there afterwards. The GUID
        // makes WritePlaced flag the instance, and `top` becomes the vertical reach of its culling
        // box.
        DemoPlacedSolid piece{std::move(t.solid), t.centre, t.radius};
        piece.guid = t.guid;
        piece.height = t.top;
        pieces.push_back(std::move(piece));
    }
}

// Writes the sky's texture and its dome, with no instance: unlike the pieces of AddSection, the
// dome does not go through WritePlaced.
void DemoSceneryWriter::AddSky(ChunkWriter& out, const DemoScenery& s, const std::string& regionBundleName)
{
    TexturePackWriter pack(regionBundleName);
    pack.Add(SkyTexture(s));
    pack.Write(out, TextureDataPlace::Inside);
    SolidListWriter solids;
    solids.Filename = "SKYDOME.BIN";
    solids.GroupName = "SKYDOME";
    // One ring from the horizon to the zenith: the texture's s runs down it.
    SolidSource dome = MakeDomeSolid("SKYDOME", s.skyRadius, 1, 16, s.skyTexture);
    solids.Solids.push_back(dome);
    solids.Write(out);
}
