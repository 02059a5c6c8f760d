// The demo track's takeover walls (see DemoTakeoverWalls.h).
#include "lib/DemoTakeoverWalls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "lib/GXDisplayListWriter.h"
#include "lib/GXTextureWriter.h"

namespace DemoTakeoverWalls {

namespace {

constexpr s8 kClampBoth = 0;
// Positions, normals and texture coordinates 0 to 3, each indexed: the four
// coordinates (diffuse, light map, decal, mask) all run 0 to 1 along and up
// the wall.
constexpr u16 kWallStripCode = GX_CODE_INDEXED | GX_CODE_POS16 | GX_CODE_NRM16 | GX_CODE_TEX16 | GX_CODE_NRM |
                               GX_CODE_TEX0 | (GX_CODE_TEX0 << 1) | (GX_CODE_TEX0 << 2) | (GX_CODE_TEX0 << 3) | 3;
constexpr float kMaxWallLength = 200.0f;  // positions keep within what their 16-bit fields hold

bool Complain(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: track '%s': takeover: %s\n", path.c_str(), what);
    return false;
}

bool ReadPair(const nlohmann::json& j, float out[2])
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out[0] = j[0].get<float>();
    out[1] = j[1].get<float>();
    return true;
}

}  // namespace

bool Read(const std::string& path, const std::string& blockJson, DemoTakeover& takeover)
{
    const nlohmann::json j = nlohmann::json::parse(blockJson, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.value("walls", nlohmann::json()).is_array())
        return Complain(path, "needs an object with an array \"walls\"");
    takeover.height = j.value("height", takeover.height);
    if (!(takeover.height > 0.5f && takeover.height < 30.0f)) return Complain(path, "walls are 0.5 to 30 m high");
    for (const nlohmann::json& w : j["walls"]) {
        DemoTakeoverWall wall;
        if (!w.is_object() || !ReadPair(w.value("along", nlohmann::json()), wall.along) ||
            !ReadPair(w.value("lap", nlohmann::json()), wall.lap) || !w.value("across", nlohmann::json()).is_number())
            return Complain(path, "each wall needs \"along\" and \"lap\" (each from and to) and \"across\"");
        wall.across = w["across"].get<float>();
        const float length = std::fabs(wall.along[1] - wall.along[0]);
        if (!(length >= 1.0f && length <= kMaxWallLength)) return Complain(path, "a wall is 1 to 200 m long");
        if (!(wall.lap[0] >= 0.0f && wall.lap[0] < wall.lap[1] && wall.lap[1] <= 1.0f))
            return Complain(path, "a wall's stretch of the lap runs forward within 0 to 1");
        takeover.walls.push_back(wall);
    }
    return true;
}

unsigned int Guid(int wall)
{
    char name[32];
    std::snprintf(name, sizeof(name), "DEMO_TAKEOVER_WALL_%02d", wall);
    return bStringHash(name);
}

SolidSource Solid(const DemoTakeover& takeover, int index, bVector3* centre, float* radius)
{
    const DemoTakeoverWall& wall = takeover.walls[size_t(index)];
    const float x0 = takeover.straightStart + wall.along[0], x1 = takeover.straightStart + wall.along[1];
    const bVector3 a = CoordSys::SimPointToRender(x0, 0.0f, wall.across), b = CoordSys::SimPointToRender(x1, 0.0f, wall.across);
    *centre = bVector3((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0f);
    *radius = std::hypot(b.x - a.x, b.y - a.y) / 2 + takeover.height;

    char name[32];
    std::snprintf(name, sizeof(name), "DEMO_WALL_%02d", index);
    SolidSource s;
    s.Name = name;
    s.Textures.push_back(takeover.texture);
    // One quad, bottom then top at each end, facing across the road.
    const bVector3 corners[4] = {a, bVector3(a.x, a.y, takeover.height), b, bVector3(b.x, b.y, takeover.height)};
    const float st[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const bVector3 facing = CoordSys::SimPointToRender(0.0f, 0.0f, 1.0f);
    GXDisplayListWriter dl;
    dl.begin(GX_TRIANGLESTRIP, kWallStripCode, 4);
    for (int k = 0; k < 4; ++k) {
        const float p[3] = {corners[k].x - centre->x, corners[k].y - centre->y, corners[k].z};
        for (int i = 0; i < 3; ++i) {
            s.Plat.Positions.push_back(static_cast<s16>(std::lround(p[i] * 256.0f)));
            s.AABBMin[i] = k == 0 ? p[i] : std::min(s.AABBMin[i], p[i]);
            s.AABBMax[i] = k == 0 ? p[i] : std::max(s.AABBMax[i], p[i]);
        }
        s.Plat.Normals.insert(s.Plat.Normals.end(), {static_cast<s8>(facing.x * 64), static_cast<s8>(facing.y * 64),
                                                     static_cast<s8>(facing.z * 64)});
        for (float c : st[k]) s.Plat.UVs.push_back(static_cast<s16>(c * 2048.0f));
        GXVertexIndices v;
        v.pos = v.normal = static_cast<u16>(k);
        for (u16& t : v.tex) t = static_cast<u16>(k);
        dl.vertex(v);
    }
    SolidStripSource strip;
    strip.TextureNumber = 0;
    strip.NumVerts = 4;
    strip.VtxDescAndFmt = kWallStripCode;
    strip.DisplayList = dl.finish();
    s.Plat.Strips.push_back(strip);
    s.Plat.PolygroupSizes.push_back(1);
    return s;
}

std::vector<TextureSource> Textures(const DemoTakeover& takeover)
{
    constexpr int w = 64, h = 16;
    std::vector<GXColor> face(w * h, takeover.colour);
    const GXColor band = {u8(takeover.colour.r * 3 / 4), u8(takeover.colour.g * 3 / 4), u8(takeover.colour.b * 3 / 4),
                          255};
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; ++x) face[y * w + x] = band;
    std::vector<GXColor> mask(w * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < w; ++x) mask[y * w + x] = {255, 255, 255, u8(x * 255 / (w - 1))};
    const std::vector<GXColor> clear(8 * 8, GXColor{0, 0, 0, 0});
    return {TwoSidedTexture(takeover.texture, w, h, GX_TF_RGB565, 1, kClampBoth, face),
            TwoSidedTexture("TRANSITION", w, 4, GX_TF_RGBA8, 1, kClampBoth, mask),
            TwoSidedTexture("PATTERN00", 8, 8, GX_TF_RGBA8, 1, kClampBoth, clear)};
}

TakeoverWriter Records(const DemoTakeover& takeover)
{
    TakeoverWriter records;
    for (size_t i = 0; i < takeover.walls.size(); ++i) {
        const DemoTakeoverWall& wall = takeover.walls[i];
        records.records.push_back({Guid(int(i)), {wall.lap[0], wall.lap[1], 1.0f, 0u, 0u}});
    }
    return records;
}

}  // namespace DemoTakeoverWalls
