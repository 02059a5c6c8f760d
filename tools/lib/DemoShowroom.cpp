// The front end's showroom (see DemoShowroom.h).
#include "lib/DemoShowroom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "lib/ChunkWriter.h"
#include "lib/DemoSceneryWriter.h"
#include "lib/SceneryFields.h"
#include "lib/SolidWriter.h"
#include "lib/TexturePackWriter.h"

using scenery_fields::ReadColour;
using scenery_fields::ReadName;
using scenery_fields::ReadNumber;

namespace {

constexpr s8 kRoomClamp = 0;  // a texture once across its face
constexpr s8 kRoomWrap = 3;   // a texture repeated in s and t
constexpr u16 kAlphaStrip = 0x8;  // strip flag: drawn blended, after the cars and their mirror images
// With the default 12.8 m from the middle to a wall, a texel is 0.2 m of floor, and each of the 16
// tiles is 8 texels or 1.6 m wide.
constexpr int kFloorSize = 128;   // texels from wall to wall
constexpr int kWallWidth = 64, kWallHeight = 128;
constexpr int kCeilingSize = 64;
// Solid positions keep within the 16-bit range the strips store them in,
// and texture coordinates within 16 copies.
constexpr float kMostHalf = 60.0f;
// Bounds the wall panels and ceiling lamps, which repeat by texture coordinate. The floor's tiles
// are painted into its texture instead, so their count doesn't stretch the coordinates.
constexpr int kMostRepeats = 15;

// Returns false in every case, so a check can print its reason and refuse the block in one return
// statement.
bool ComplainRoom(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: track '%s': room: %s\n", path.c_str(), what);
    return false;
}

// An absent name passes and leaves `value` at its default. A number written with a fraction, even
// 4.0, is refused. The range is judged after `value` is set, so on false it can hold a number
// outside `low` to `high`.
bool ReadRoomCount(const nlohmann::json& block, const char* name, int& value, int low, int high)
{
    if (!block.contains(name)) return true;
    if (!block[name].is_number_integer()) return false;
    value = block[name].get<int>();
    return value >= low && value <= high;
}

GXColor RoomScaled(GXColor c, float f, u8 alpha)
{
    auto channel = [f](u8 v) { return u8(std::clamp(std::lround(float(v) * f), 0L, 255L)); };
    return {channel(c.r), channel(c.g), channel(c.b), alpha};
}

// The whole floor once: tiles of two colours in a checker with grout between,
// the light full under the car and falling off towards the walls.
TextureSource FloorTexture(const DemoShowroom& r)
{
    std::vector<GXColor> rgba(kFloorSize * kFloorSize);
    const float tile = float(kFloorSize) / float(r.tiles), mid = float(kFloorSize) / 2;
    for (int y = 0; y < kFloorSize; ++y)
        for (int x = 0; x < kFloorSize; ++x) {
            // With 16 tiles, texel 8 starts tile 1 and is grout, and texels 9 to 15 take the
            // tile's colour. Whether the two tile numbers add up to odd or even makes the checker.
            const int tx = int(float(x) / tile), ty = int(float(y) / tile);
            const bool grout = x == int(float(tx) * tile) || y == int(float(ty) * tile);
            const GXColor base = grout ? r.grout : r.tileColours[(tx + ty) & 1];
            // 1 at the middle, edgeLight in the corners: the pool of light
            // the car stands in.
            const float d = std::hypot(float(x) + 0.5f - mid, float(y) + 0.5f - mid) / (mid * std::sqrt(2.0f));
            // The half-texel offsets keep d below 1 even in the corner texel (63.5 / 64, about
            // 0.99), so the power never gets a negative base. With `edgeLight` 0.2 the light is
            // about 0.99 at the middle, 0.33 halfway along a wall and 0.2 in the corners.
            const float light = r.edgeLight + (1.0f - r.edgeLight) * std::pow(1.0f - d, 1.5f);
            rgba[size_t(y * kFloorSize + x)] = RoomScaled(base, light, r.floorAlpha);
        }
    TextureSource t = TwoSidedTexture(r.floorTexture, kFloorSize, kFloorSize, GX_TF_RGBA8, 4, kRoomClamp, rgba);
    t.AlphaBlendType = 1;  // blended by its alpha over what was drawn before it
    return t;
}

// One wall panel, its top row first: a band of lamps under the ceiling that
// lights the wall below it, a seam at the panel's edge, a dark skirting.
TextureSource WallTexture(const DemoShowroom& r)
{
    std::vector<GXColor> rgba(kWallWidth * kWallHeight);
    constexpr int lampTop = 6, lampBottom = 12, skirting = kWallHeight - 8;
    for (int y = 0; y < kWallHeight; ++y)
        for (int x = 0; x < kWallWidth; ++x) {
            // The seam is on the left edge only, since the next copy's seam closes the right one.
            // Below the lamps the glow starts at 1.8 times the wall's colour in row 12 and fades
            // to about 1.3 times by row 30; the wall above and beside the lamps stays at 0.6.
            GXColor c;
            if (y >= lampTop && y < lampBottom && x >= 4 && x < kWallWidth - 4)
                c = r.lampColour;
            else if (x < 2 || y >= skirting)
                c = r.seamColour;
            else
                c = RoomScaled(r.wallColour, y < lampBottom ? 0.6f : 1.0f + 0.8f * std::exp(-float(y - lampBottom) / 18.0f),
                           255);
            rgba[size_t(y * kWallWidth + x)] = c;
        }
    return TwoSidedTexture(r.wallTexture, kWallWidth, kWallHeight, GX_TF_RGB565, 1, kRoomWrap, rgba);
}

// One lamp panel of the ceiling, in the middle of a dark square.
TextureSource CeilingTexture(const DemoShowroom& r)
{
    std::vector<GXColor> rgba(kCeilingSize * kCeilingSize, r.seamColour);
    // The lamp is 24 of 64 texels each way: with four across a 25.6 m ceiling, a 2.4 m lamp in
    // each 6.4 m square.
    for (int y = 20; y < 44; ++y)
        for (int x = 20; x < 44; ++x) rgba[size_t(y * kCeilingSize + x)] = r.lampColour;
    return TwoSidedTexture(r.ceilingTexture, kCeilingSize, kCeilingSize, GX_TF_RGB565, 1, kRoomWrap, rgba);
}

// A level square about its centre, its texture `repeats` times across.
SolidSource RoomSquare(const std::string& name, float half, float repeats, const std::string& texture)
{
    // The vertices lie at height 0 about the solid's own origin; the placed piece's centre is what
    // lifts the ceiling to its height.
    const float h = half, n = repeats;
    return MakeFlatStripSolid(name, {-h, -h, 0, h, -h, 0, -h, h, 0, h, h, 0}, {0, 0, n, 0, 0, n, n, n}, texture);
}

}  // namespace

bool DemoShowroomWriter::Read(const std::string& path, const std::string& blockJson, DemoShowroom& r)
{
    // Parsing is told not to throw, so malformed text comes back as a discarded value and meets
    // the same refusal as a non-object.
    const nlohmann::json j = nlohmann::json::parse(blockJson, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return ComplainRoom(path, "not an object");
    // Starting from the defaults means keys left out keep them and nothing stays from an earlier
    // read. A refusal further down leaves `r` partly filled with `present` already true, so go by
    // the result, not by `present`.
    r = DemoShowroom{};
    r.present = true;
    // An absent sub-block is read as this empty object, so the readers below need no case for it.
    // It must outlive the four references that may bind to it.
    const nlohmann::json none = nlohmann::json::object();
    const nlohmann::json& floor = j.contains("floor") ? j["floor"] : none;
    const nlohmann::json& walls = j.contains("walls") ? j["walls"] : none;
    const nlohmann::json& ceiling = j.contains("ceiling") ? j["ceiling"] : none;
    const nlohmann::json& light = j.contains("lightMap") ? j["lightMap"] : none;
    if (!floor.is_object() || !walls.is_object() || !ceiling.is_object() || !light.is_object())
        return ComplainRoom(path, "floor, walls, ceiling and lightMap are objects");
    if (!ReadName(floor, "texture", r.floorTexture) || !ReadName(walls, "texture", r.wallTexture) ||
        !ReadName(ceiling, "texture", r.ceilingTexture) || !ReadName(light, "texture", r.lightMap))
        return ComplainRoom(path, "a texture name has 1 to 31 characters");
    // The colour reader fills a GXColor, so the light's three bytes pass through one and its
    // fourth channel is dropped.
    GXColor lightColour = {r.light[0], r.light[1], r.light[2], 255};
    if (!ReadColour(floor, "grout", r.grout) || !ReadColour(walls, "colour", r.wallColour) ||
        !ReadColour(walls, "seams", r.seamColour) || !ReadColour(walls, "lamps", r.lampColour) ||
        !ReadColour(light, "light", lightColour))
        return ComplainRoom(path, "a colour is four whole numbers from 0 to 255");
    r.light[0] = lightColour.r, r.light[1] = lightColour.g, r.light[2] = lightColour.b;
    if (floor.contains("colours")) {
        const nlohmann::json& c = floor["colours"];
        if (!c.is_array() || c.size() != 2) return ComplainRoom(path, "the floor has two tile colours");
        // The colour reader looks a colour up by name, so the two array entries are put under
        // names of their own.
        const nlohmann::json pair = {{"a", c[0]}, {"b", c[1]}};
        if (!ReadColour(pair, "a", r.tileColours[0]) || !ReadColour(pair, "b", r.tileColours[1]))
            return ComplainRoom(path, "a colour is four whole numbers from 0 to 255");
    }
    if (!ReadNumber(j, "half", r.half, 4.0f, kMostHalf))
        return ComplainRoom(path, "the walls stand 4 to 60 m from the middle");
    // The limit is twice that of `half` because a wall's vertices are stored about its middle: at
    // 120 m they reach 60 m up and down.
    if (!ReadNumber(j, "height", r.height, 2.5f, 2 * kMostHalf)) return ComplainRoom(path, "the room is 2.5 to 120 m high");
    // Read as an int and narrowed only after the range check, so 256 is refused and not wrapped to
    // 0.
    int alpha = r.floorAlpha;
    if (!ReadRoomCount(floor, "tiles", r.tiles, 1, kFloorSize / 4) || !ReadRoomCount(floor, "alpha", alpha, 0, 255) ||
        !ReadNumber(floor, "edgeLight", r.edgeLight, 0.0f, 1.0f))
        return ComplainRoom(path, "the floor has 1 to 64 tiles across, an alpha of 0 to 255 and an edge light of 0 to 1");
    r.floorAlpha = u8(alpha);
    if (!ReadRoomCount(walls, "panels", r.panels, 1, kMostRepeats) ||
        !ReadRoomCount(ceiling, "lampsAcross", r.lampsAcross, 1, kMostRepeats))
        return ComplainRoom(path, "walls have 1 to 15 panels and the ceiling 1 to 15 lamps across");
    // The room's own names keep clear of the takeover's.
    r.takeover.prefix = "SHOWROOM_CTK";
    // The takeover reader prints its own reason for a refusal, so none is added here.
    if (j.contains("takeover") && !DemoTakeoverWalls::Read(path, j["takeover"].dump(), r.takeover)) return false;
    // This has to follow the takeover's read, which can change the prefix its texture names are
    // made from. It also runs when the block has no takeover.
    for (const std::string& name : {r.takeover.WallTexture(), r.takeover.BoardTexture()})
        if (name == r.floorTexture || name == r.wallTexture || name == r.ceilingTexture || name == r.lightMap)
            return ComplainRoom(path, "the takeover's textures are named apart from the room's");
    return true;
}

// Textures are written first, then the solids, then the section that places them. Solids and
// instances both come from `pieces`, so a surface added there gets its geometry and its place
// together. The takeover's records are not written here.
void DemoShowroomWriter::AddSection(ChunkWriter& out, const DemoShowroom& r, int section)
{
    TexturePackWriter pack("SHOWROOM");
    pack.Add(FloorTexture(r));
    pack.Add(WallTexture(r));
    pack.Add(CeilingTexture(r));
    pack.Add(DemoSceneryWriter::UniformLightMap(r.lightMap, r.light));
    // Testing the walls alone is enough, as the takeover reader refuses posters without walls.
    if (!r.takeover.walls.empty())
        for (TextureSource& t : DemoTakeoverWalls::Textures(r.takeover)) pack.Add(t);
    pack.Write(out, TextureDataPlace::Inside);

    // `reach` is the distance from the middle of the floor or ceiling to its corner, about 18.1 m
    // for a `half` of 12.8.
    const float h = r.half, reach = std::sqrt(2.0f) * h;
    std::vector<DemoPlacedSolid> pieces;
    DemoPlacedSolid floor{RoomSquare("SHOWROOM_FLOOR", h, 1.0f, r.floorTexture), bVector3(0, 0, 0), reach};
    // The flag must be set before the push, which copies the piece.
    floor.solid.Plat.Strips[0].Flags |= kAlphaStrip;
    pieces.push_back(floor);
    pieces.push_back({RoomSquare("SHOWROOM_CEILING", h, float(r.lampsAcross), r.ceilingTexture),
                      bVector3(0, 0, r.height), reach});
    // Each wall about its middle, from one corner to the next round the room.
    const float corners[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
    for (int w = 0; w < 4; ++w) {
        const float cx = (corners[w][0] + corners[w + 1][0]) / 2, cy = (corners[w][1] + corners[w + 1][1]) / 2;
        const float ax = corners[w][0] - cx, ay = corners[w][1] - cy, bx = corners[w + 1][0] - cx,
                    by = corners[w + 1][1] - cy, z = r.height / 2, n = float(r.panels);
        char name[32];
        std::snprintf(name, sizeof(name), "SHOWROOM_WALL_%d", w);
        DemoPlacedSolid wall{MakeFlatStripSolid(name, {ax, ay, -z, ax, ay, z, bx, by, -z, bx, by, z},
                                                {0, 1, 0, 0, n, 1, n, 0}, r.wallTexture),
                             bVector3(cx, cy, z), h};
        // The wall is centred at half the room's height, so its box has to reach that far up and
        // down. The default of 1 would cover only the middle 2 m of it.
        wall.height = z;
        pieces.push_back(wall);
    }
    // Added before the solid list is made, so that the list and the placed instances both include
    // the takeover's surfaces.
    DemoSceneryWriter::AddTakeover(pieces, r.takeover);

    SolidListWriter solids;
    solids.Filename = "SHOWROOM.BIN";
    solids.GroupName = "SHOWROOM";
    for (const DemoPlacedSolid& p : pieces) solids.Solids.push_back(p.solid);
    solids.Write(out);
    DemoSceneryWriter::WritePlaced(out, section, pieces, r.lightMap);
}
