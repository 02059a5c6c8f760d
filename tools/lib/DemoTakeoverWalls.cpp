// A track's takeover walls and posters (see DemoTakeoverWalls.h).
#include "lib/DemoTakeoverWalls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "lib/GXDisplayListWriter.h"
#include "lib/GXTextureWriter.h"
#include "lib/SceneryFields.h"

namespace DemoTakeoverWalls {

namespace {

// Each texture made here spans its quad once, so neither direction needs to repeat.
constexpr s8 kClampBoth = 0;
// Positions, normals and texture coordinates 0 to 3, each indexed: the four
// coordinates (diffuse, light map, decal, mask) all run 0 to 1 along and up
// the wall.
constexpr u16 kWallStripCode = GX_CODE_INDEXED | GX_CODE_POS16 | GX_CODE_NRM16 | GX_CODE_TEX16 | GX_CODE_NRM |
                               GX_CODE_TEX0 | (GX_CODE_TEX0 << 1) | (GX_CODE_TEX0 << 2) | (GX_CODE_TEX0 << 3) | 3;
// Positions are stored at 256 to the metre about the quad's middle, so a 200 m wall reaches 100 m
// or 25600 each way, within the 32767 of an s16.
constexpr float kMaxWallLength = 200.0f;  // positions keep within what their 16-bit fields hold

// Returns false in every case, so a check can report and refuse in one statement.
bool Complain(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: track '%s': takeover: %s\n", path.c_str(), what);
    return false;
}

// Nothing is written until both entries have proved to be numbers, so a refused pair leaves `out`
// as it was.
bool ReadPair(const nlohmann::json& j, float out[2])
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out[0] = j[0].get<float>();
    out[1] = j[1].get<float>();
    return true;
}

// "along", "across" and "lap" are required: a missing one is looked up as null, which is not a
// number. The object test comes first because `value` throws on other types.
bool ReadPoster(const nlohmann::json& p, DemoTakeoverPoster& poster)
{
    if (!p.is_object() || !p.value("along", nlohmann::json()).is_number() ||
        !p.value("across", nlohmann::json()).is_number() || !p.value("lap", nlohmann::json()).is_number())
        return false;
    // A "lastLap" of another type has to be refused here, as the typed `value` lookup below would
    // throw on it.
    if (p.contains("lastLap") && !p["lastLap"].is_boolean()) return false;
    if (p.contains("faces") && !ReadPair(p["faces"], poster.faces)) return false;
    poster.along = p["along"].get<float>();
    poster.across = p["across"].get<float>();
    poster.lap = p["lap"].get<float>();
    poster.lastLap = p.value("lastLap", false);
    return true;
}

// The hoarding's frame round the poster, metres; the poster stands this far in front of it.
constexpr float kBoardFrame = 0.3f;
// The gap keeps the poster's face and its hoarding out of one plane, where they would flicker
// through each other.
constexpr float kPosterStandOff = 0.03f;

}  // namespace

// Unlike the showroom's reader, this doesn't reset `takeover`: what the caller set beforehand,
// such as a prefix, serves as the default. Walls and posters are appended, so the caller passes a
// struct without any. After a refusal it may be partly filled.
bool Read(const std::string& path, const std::string& blockJson, DemoTakeover& takeover)
{
    using scenery_fields::ReadColour;
    using scenery_fields::ReadName;
    using scenery_fields::ReadNumber;
    const nlohmann::json j = nlohmann::json::parse(blockJson, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.value("walls", nlohmann::json()).is_array())
        return Complain(path, "needs an object with an array \"walls\"");
    // Posters are optional, and an absent array is read as an empty one; "walls" has to be there,
    // though it may be empty.
    const nlohmann::json posters = j.value("posters", nlohmann::json::array());
    if (!posters.is_array()) return Complain(path, "\"posters\" is an array");
    // Textures and solids are named from it; the longest name has 13 more characters.
    if (!ReadName(j, "prefix", takeover.prefix) || takeover.prefix.size() > 16)
        return Complain(path, "the prefix has 1 to 16 characters");
    if (j.contains("quarterTurns")) {
        if (!j["quarterTurns"].is_number_integer() || j["quarterTurns"].get<int>() < 0 || j["quarterTurns"].get<int>() > 3)
            return Complain(path, "\"quarterTurns\" is 0 to 3");
        takeover.quarterTurns = j["quarterTurns"].get<int>();
    }
    // `colour` paints the wall texture; `boardColour` paints the texture that poster faces and
    // hoardings share.
    if (!ReadColour(j, "colour", takeover.colour) || !ReadColour(j, "boardColour", takeover.boardColour))
        return Complain(path, "a colour is four whole numbers from 0 to 255");
    takeover.height = j.value("height", takeover.height);
    if (!(takeover.height > 0.5f && takeover.height < 30.0f)) return Complain(path, "walls are 0.5 to 30 m high");
    for (const nlohmann::json& w : j["walls"]) {
        DemoTakeoverWall wall;
        if (!w.is_object() || !ReadPair(w.value("along", nlohmann::json()), wall.along) ||
            !ReadPair(w.value("lap", nlohmann::json()), wall.lap) || !w.value("across", nlohmann::json()).is_number())
            return Complain(path, "each wall needs \"along\" and \"lap\" (each from and to) and \"across\"");
        wall.across = w["across"].get<float>();
        // "along" may run either way: from 50 to 10 is a 40 m wall. The order still matters, as
        // the texture starts at the first end.
        const float length = std::fabs(wall.along[1] - wall.along[0]);
        if (!(length >= 1.0f && length <= kMaxWallLength)) return Complain(path, "a wall is 1 to 200 m long");
        // A stretch can't cross the start line: 0.95 to 0.05 is refused, and so is one whose two
        // ends are equal.
        if (!(wall.lap[0] >= 0.0f && wall.lap[0] < wall.lap[1] && wall.lap[1] <= 1.0f))
            return Complain(path, "a wall's stretch of the lap runs forward within 0 to 1");
        takeover.walls.push_back(wall);
    }
    if (j.contains("posterSize") && !ReadPair(j["posterSize"], takeover.posterSize))
        return Complain(path, "\"posterSize\" is a width and a height");
    // The size is checked even when the block gives none, so the values used later have passed the
    // limits whatever their source.
    if (!(takeover.posterSize[0] >= 0.5f && takeover.posterSize[0] <= 30.0f && takeover.posterSize[1] >= 0.5f &&
          takeover.posterSize[1] <= 30.0f) ||
        !ReadNumber(j, "posterRaise", takeover.posterRaise, 0.0f, 20.0f))
        return Complain(path, "a poster is 0.5 to 30 m wide and high, its foot 0 to 20 m up");
    for (const nlohmann::json& p : posters) {
        DemoTakeoverPoster poster;
        if (!ReadPoster(p, poster))
            return Complain(path, "each poster needs \"along\", \"across\" and \"lap\" (\"lastLap\" is true or false, "
                                  "\"faces\" an x and a z)");
        // A poster has one place on the lap where a wall has a stretch. 0 is accepted and 1 is
        // not.
        if (!(poster.lap >= 0.0f && poster.lap < 1.0f)) return Complain(path, "a poster's place on the lap is within 0 to 1");
        // Without a way to face, one on the line would face neither way.
        const bool facing = std::hypot(poster.faces[0], poster.faces[1]) > 0.01f;
        // With no way given, the side of the line it stands on decides, so `across` must be
        // clearly to one side.
        if (!facing && !(std::fabs(poster.across) >= 0.5f))
            return Complain(path, "a poster faces a way, or stands 0.5 m or more to a side of the line it faces");
        takeover.posters.push_back(poster);
    }
    // The race updates its posters only while it has walls to paint.
    if (!takeover.posters.empty() && takeover.walls.empty())
        return Complain(path, "posters need at least one wall beside them");
    return true;
}

// The key of a wall is the hash of its name. `Pieces` puts it on the solid and `Records` on the
// lap data, and the match between the two rests on both passing the same index. A changed prefix
// or wall order therefore changes the keys, and the two outputs must be made again together.
unsigned int Guid(const DemoTakeover& takeover, int wall)
{
    char name[48];
    std::snprintf(name, sizeof(name), "%s_TAKEOVER_WALL_%02d", takeover.prefix.c_str(), wall);
    return bStringHash(name);
}

unsigned int PosterGuid(const DemoTakeover& takeover, int poster)
{
    // A 16-character prefix, the 17 fixed characters and two digits make 35, well within the
    // buffer.
    char name[48];
    std::snprintf(name, sizeof(name), "%s_TAKEOVER_POSTER_%02d", takeover.prefix.c_str(), poster);
    return bStringHash(name);
}

namespace {

// An upright quad from `a` to `b` (render axes, on the ground) between
// heights `bottom` and `top`, about its middle on the ground, facing across
// the road; every texture coordinate runs 0 to 1 along and up it.
// A picture's texture is upright on it (its first row at the top), a
// wall's runs up from its foot.
SolidSource Quad(const std::string& name, const std::string& texture, const bVector3& a, const bVector3& b,
                 float bottom, float top, bVector3* centre, float* radius, bool picture = false)
{
    *centre = bVector3((a.x + b.x) / 2, (a.y + b.y) / 2, 0.0f);
    *radius = std::hypot(b.x - a.x, b.y - a.y) / 2 + top;
    SolidSource s;
    s.Name = name;
    s.Textures.push_back(texture);
    // Bottom then top at each end.
    const bVector3 corners[4] = {bVector3(a.x, a.y, bottom), bVector3(a.x, a.y, top), bVector3(b.x, b.y, bottom),
                                 bVector3(b.x, b.y, top)};
    // t is 1 at the foot of a picture and 0 at its top, which puts row 0 uppermost. For a wall it
    // is the other way round.
    const float foot = picture ? 1.0f : 0.0f;
    const float st[4][2] = {{0, foot}, {0, 1 - foot}, {1, foot}, {1, 1 - foot}};
    const bVector3 facing = CoordSys::SimPointToRender(0.0f, 0.0f, 1.0f);
    GXDisplayListWriter dl;
    // Bottom and top at one end, then at the other, is the order in which a strip of four vertices
    // makes two triangles that fill the quad.
    dl.begin(GX_TRIANGLESTRIP, kWallStripCode, 4);
    for (int k = 0; k < 4; ++k) {
        // Only x and y are taken relative to the centre. The centre lies on the ground, so heights
        // are already relative to it.
        const float p[3] = {corners[k].x - centre->x, corners[k].y - centre->y, corners[k].z};
        for (int i = 0; i < 3; ++i) {
            // 256 steps to the metre, rounded to the nearest: a corner 20 m from the middle is
            // stored as 5120.
            s.Plat.Positions.push_back(static_cast<s16>(std::lround(p[i] * 256.0f)));
            // The first corner starts the box, so whatever the fields held before has no part in
            // it. The box stays in metres, unlike the stored positions.
            s.AABBMin[i] = k == 0 ? p[i] : std::min(s.AABBMin[i], p[i]);
            s.AABBMax[i] = k == 0 ? p[i] : std::max(s.AABBMax[i], p[i]);
        }
        // Normals are signed bytes in which 64 means 1.0.
        s.Plat.Normals.insert(s.Plat.Normals.end(), {static_cast<s8>(facing.x * 64), static_cast<s8>(facing.y * 64),
                                                     static_cast<s8>(facing.z * 64)});
        // One copy of a texture is 2048 steps. Each corner adds a single pair, which all four
        // texture coordinates share.
        for (float c : st[k]) s.Plat.UVs.push_back(static_cast<s16>(c * 2048.0f));
        GXVertexIndices v;
        // Positions, normals and coordinate pairs are each added once per corner, so the corner's
        // number is the index into all three. Adding to one array without the others would break
        // this.
        v.pos = v.normal = static_cast<u16>(k);
        for (u16& t : v.tex) t = static_cast<u16>(k);
        dl.vertex(v);
    }
    SolidStripSource strip;
    strip.TextureNumber = 0;
    strip.NumVerts = 4;
    // The same code that laid out the display list's vertices above; with another, the list would
    // be read wrongly.
    strip.VtxDescAndFmt = kWallStripCode;
    strip.DisplayList = dl.finish();
    s.Plat.Strips.push_back(strip);
    s.Plat.PolygroupSizes.push_back(1);
    return s;
}

// A point of the surfaces' own frame (simulation x and z) on the ground,
// turned with them about the origin, in render axes.
bVector3 Place(const DemoTakeover& takeover, float x, float z)
{
    // Each turn takes (x, z) to (-z, x): (10, 4) becomes (-4, 10), then (-10, -4). The new x is
    // held in `turned` because z still needs the old one. The mask brings any count within 0 to 3.
    for (int k = 0; k < (takeover.quarterTurns & 3); ++k) {
        const float turned = -z;
        z = x;
        x = turned;
    }
    return CoordSys::SimPointToRender(x, 0.0f, z);
}

std::string Numbered(const DemoTakeover& takeover, const char* what, int n)
{
    char name[48];
    std::snprintf(name, sizeof(name), "%s_%s_%02d", takeover.prefix.c_str(), what, n);
    return name;
}

}  // namespace

// `index` must be that of an existing wall, as it isn't checked. The radius returned is half the
// length plus the height: 24 for a wall 40 m long and 4 m high, which covers the 20.4 m from the
// centre on the ground to a top corner.
SolidSource Solid(const DemoTakeover& takeover, int index, bVector3* centre, float* radius)
{
    const DemoTakeoverWall& wall = takeover.walls[size_t(index)];
    const float x0 = takeover.straightStart + wall.along[0], x1 = takeover.straightStart + wall.along[1];
    return Quad(Numbered(takeover, "WALL", index), takeover.WallTexture(),
                Place(takeover, x0, wall.across), Place(takeover, x1, wall.across),
                0.0f, takeover.height, centre, radius);
}

// Walls come first in their own order, then a face and a hoarding for each poster. Walls and faces
// get the key their record carries; a hoarding is given none, so nothing ties it to a record.
std::vector<DemoTakeoverPiece> Pieces(const DemoTakeover& takeover)
{
    std::vector<DemoTakeoverPiece> pieces;
    for (int i = 0; i < int(takeover.walls.size()); ++i) {
        DemoTakeoverPiece wall;
        wall.solid = Solid(takeover, i, &wall.centre, &wall.radius);
        wall.top = takeover.height;
        wall.guid = Guid(takeover, i);
        pieces.push_back(wall);
    }
    const float halfWidth = takeover.posterSize[0] / 2, foot = takeover.posterRaise,
                top = takeover.posterRaise + takeover.posterSize[1];
    for (int i = 0; i < int(takeover.posters.size()); ++i) {
        const DemoTakeoverPoster& p = takeover.posters[size_t(i)];
        const float x = takeover.straightStart + p.along;
        // f: the way the face looks (simulation x and z); the poster runs
        // across it, from the left of one looking at it to his right.
        float fx = p.faces[0], fz = p.faces[1];
        // Without a direction the poster looks towards the line at z 0: one at `across` 6 faces
        // (0, -1), one at -6 faces (0, 1).
        if (std::hypot(fx, fz) <= 0.01f) fx = 0.0f, fz = p.across > 0.0f ? -1.0f : 1.0f;
        const float len = std::hypot(fx, fz);
        // The length is above 0.01 here, since the line before has replaced anything shorter, so
        // the division can't be by zero.
        fx /= len, fz /= len;
        // For a face looking along (0, -1) this gives (-1, 0): the poster's left end, at a
        // negative run, lies at the larger x.
        const float rx = fz, rz = -fx;
        // `run` goes along the poster from its middle and `back` goes away from the side it faces.
        // At `across` 6 facing the line, a `back` of 0.03 gives z 6.03, farther from the line.
        auto at = [&](float run, float back) {
            return Place(takeover, x + rx * run - fx * back, p.across + rz * run - fz * back);
        };
        DemoTakeoverPiece face, board;
        face.solid = Quad(Numbered(takeover, "POSTER", i), takeover.BoardTexture(), at(-halfWidth, 0.0f),
                          at(halfWidth, 0.0f), foot, top, &face.centre, &face.radius, true);
        face.top = top;
        face.guid = PosterGuid(takeover, i);
        // The hoarding a little behind it.
        const float frame = halfWidth + kBoardFrame;
        // The hoarding starts at the ground however high the poster is raised, and goes past the
        // face by the frame's width at both sides and the top. Its texture looks the same either
        // way up, so it needs no picture flag.
        board.solid = Quad(Numbered(takeover, "BOARD", i), takeover.BoardTexture(), at(-frame, kPosterStandOff),
                           at(frame, kPosterStandOff), 0.0f, top + kBoardFrame, &board.centre, &board.radius);
        board.top = top + kBoardFrame;
        pieces.push_back(face);
        pieces.push_back(board);
    }
    return pieces;
}

std::vector<TextureSource> Textures(const DemoTakeover& takeover)
{
    constexpr int w = 64, h = 16;
    std::vector<GXColor> face(w * h, takeover.colour);
    const GXColor band = {u8(takeover.colour.r * 3 / 4), u8(takeover.colour.g * 3 / 4), u8(takeover.colour.b * 3 / 4),
                          255};
    // Every fourth row is a band at three quarters of the colour, which makes four stripes along
    // the wall over its height.
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; ++x) face[y * w + x] = band;
    std::vector<GXColor> mask(w * 4);
    // Alpha climbs along the wall from 0 in the first column to 255 in the last. Dividing by w - 1
    // is what lets it reach 255: 63 * 255 / 63, where dividing by 64 would stop at 251.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < w; ++x) mask[y * w + x] = {255, 255, 255, u8(x * 255 / (w - 1))};
    const std::vector<GXColor> clear(8 * 8, GXColor{0, 0, 0, 0});
    // The mask and the clear pattern need RGBA8 for their alpha, which RGB565 doesn't store. Their
    // names are fixed, while the wall's and the board's come from the takeover.
    std::vector<TextureSource> textures = {TwoSidedTexture(takeover.WallTexture(), w, h, GX_TF_RGB565, 1, kClampBoth, face),
                                           TwoSidedTexture("TRANSITION", w, 4, GX_TF_RGBA8, 1, kClampBoth, mask),
                                           TwoSidedTexture("PATTERN00", 8, 8, GX_TF_RGBA8, 1, kClampBoth, clear)};
    if (!takeover.posters.empty()) {
        // A pale face in a frame of the hoarding's colour, darker.
        constexpr int b = 32;
        const GXColor& c = takeover.boardColour;
        const GXColor frame = {u8(c.r / 3), u8(c.g / 3), u8(c.b / 3), 255};
        std::vector<GXColor> board(b * b, c);
        // A border two texels wide on each side of 32, so the pale face is 28 by 28.
        for (int y = 0; y < b; ++y)
            for (int x = 0; x < b; ++x)
                if (x < 2 || y < 2 || x >= b - 2 || y >= b - 2) board[size_t(y * b + x)] = frame;
        textures.push_back(TwoSidedTexture(takeover.BoardTexture(), b, b, GX_TF_RGB565, 1, kClampBoth, board));
    }
    return textures;
}

// One record for each wall, then one for each poster. The loops have to count as `Pieces` does,
// since the index is what gives a record and its solid the same key.
TakeoverWriter Records(const DemoTakeover& takeover)
{
    TakeoverWriter records;
    for (size_t i = 0; i < takeover.walls.size(); ++i) {
        const DemoTakeoverWall& wall = takeover.walls[i];
        records.records.push_back({Guid(takeover, int(i)), {wall.lap[0], wall.lap[1], 1.0f, 0u, 0u}});
    }
    // A poster's effect: 1 shows the logo on every lap, 2 on the last lap only.
    for (size_t i = 0; i < takeover.posters.size(); ++i) {
        const DemoTakeoverPoster& poster = takeover.posters[i];
        // A poster's lap goes in twice, as a stretch without length, where a wall gives its start
        // and end.
        records.records.push_back(
            {PosterGuid(takeover, int(i)), {poster.lap, poster.lap, 1.0f, 0u, poster.lastLap ? 2u : 1u}});
    }
    return records;
}

}  // namespace DemoTakeoverWalls
