// The demo tracks: a closed loop of two long and two short straights joined
// by four 90-degree corners, on flat ground, streamed as one section.
#include "lib/DemoTrackWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/math/bCoordSys.h"
#include "lib/BundleWriter.h"
#include "lib/CollisionPackWriter.h"
#include "lib/GridIslandWriter.h"
#include "lib/JsonSources.h"
#include "lib/RoadNetworkWriter.h"
#include "lib/StreamingTableWriter.h"
#include "lib/TaggedGroupWriter.h"
#include "lib/TrackDataWriter.h"
#include "lib/VisibleSectionWriter.h"
#include "world/ScenerySectionNumbers.h"
#include "lib/WorldAnimWriter.h"
#include "lib/WorldMapWriter.h"

namespace fs = std::filesystem;

namespace {

// Corner handles of a quarter circle drawn as one cubic curve.
constexpr float kHandleFactor = 0.5523f;
// The article number of the ground tiles.
constexpr unsigned short kGroundArticle = 1;
// How deep a parameter map's area splits the grid: cells of a metre or two.
constexpr int kAreaDepth = 10;

bool Complain(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: track '%s': %s\n", path.c_str(), what);
    return false;
}

// Straights are laid as several equal segments, none longer than this. A
// race measures its legs along the road from segment to segment, and a leg
// whose two ends lie on one segment would measure nothing: the demo races'
// markers (the start at 100 m along the start straight, checkpoints at 300 m
// and 550 m, the finish at 750 m) each lie on a segment of their own, while
// the segment that holds the circuit's line stays long (a segment record
// holds at most 1000 m in any case).
constexpr float kMaxSegmentLength = 220.0f;

// The loop in simulation axes (x and z level, y up), run counter-clockwise
// seen from above: node 0 starts the first long straight, heading +x. Each
// straight is one or more straight segments, each corner one curved segment.
void MakeLoop(const DemoTrackWriter::Track& t, RoadNetworkWriter& roads)
{
    const float r = t.cornerRadius, l = t.longStraight, s = t.shortStraight;
    const UMath::Vector3 starts[4] = {{r, 0, 0}, {2 * r + l, 0, r}, {r + l, 0, 2 * r + s}, {0, 0, r + s}};
    const UMath::Vector3 ends[4] = {{r + l, 0, 0}, {2 * r + l, 0, r + s}, {r, 0, 2 * r + s}, {0, 0, r}};
    const float lengths[4] = {l, s, l, s};
    const UMath::Vector3 dirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    RoadNetworkWriter::Profile profile;
    profile.middleZone = t.middleZone;
    for (const DemoTrackWriter::Track::Lane& lane : t.lanes) profile.lanes.push_back({lane.type, lane.width, lane.offset});
    roads.profiles = {profile};
    RoadNetworkWriter::Road road;
    road.scale = static_cast<unsigned short>(t.roadScale);
    roads.roads = {road};
    std::vector<bool> cornerStarts;
    for (int side = 0; side < 4; ++side) {
        const int pieces = std::max(1, static_cast<int>(std::ceil(lengths[side] / kMaxSegmentLength)));
        const UMath::Vector3 &a = starts[side], &b = ends[side];
        for (int k = 0; k < pieces; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(pieces);
            roads.nodes.push_back({{a.x + f * (b.x - a.x), 0, a.z + f * (b.z - a.z)}, 0});
            cornerStarts.push_back(false);
        }
        roads.nodes.push_back({b, 0});
        cornerStarts.push_back(true);
    }
    const float handle = kHandleFactor * r;
    const int count = static_cast<int>(roads.nodes.size());
    int side = 0;
    for (int i = 0; i < count; ++i) {
        RoadNetworkWriter::Segment seg;
        seg.nodes[0] = i;
        seg.nodes[1] = (i + 1) % count;
        seg.road = 0;
        if (cornerStarts[static_cast<size_t>(i)]) {
            const UMath::Vector3 in = dirs[side], out = dirs[(side + 1) % 4];
            seg.startControl = {in.x * handle, 0, in.z * handle};
            seg.endControl = {-out.x * handle, 0, -out.z * handle};
            ++side;
        }
        roads.segments.push_back(seg);
    }
}

// One parameter map of the source: its name, field types and one set of values.
bool ReadSetValues(const nlohmann::json& set, const ParameterMapWriter::Layer& layer, std::vector<float>& values)
{
    if (!set.is_array() || set.size() != layer.fieldTypes.size()) return false;
    for (const nlohmann::json& v : set) {
        if (!v.is_number()) return false;
        values.push_back(v.get<float>());
    }
    return true;
}

bool ReadPair(const nlohmann::json& pair, float out[2])
{
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) return false;
    out[0] = pair[0].get<float>(), out[1] = pair[1].get<float>();
    return out[0] < out[1];
}

// A map's areas: each a stretch of the straight and the set it reads.
bool ReadParameterAreas(const nlohmann::json& m, ParameterMapWriter::Layer& layer,
                        std::vector<DemoTrackWriter::Track::Stretch>& stretches)
{
    const nlohmann::json areas = m.value("areas", nlohmann::json::array());
    if (!areas.is_array()) return false;
    for (const nlohmann::json& a : areas) {
        DemoTrackWriter::Track::Stretch s;
        std::vector<float> values;
        if (!a.is_object() || !ReadPair(a.value("along", nlohmann::json()), s.along) ||
            !ReadPair(a.value("across", nlohmann::json()), s.across) ||
            !ReadSetValues(a.value("set", nlohmann::json()), layer, values))
            return false;
        ParameterMapWriter::AddSet(layer, values);
        stretches.push_back(s);
    }
    return true;
}

bool ReadParameterMap(const nlohmann::json& m, ParameterMapWriter::Layer& layer)
{
    const nlohmann::json fields = m.is_object() ? m.value("fields", nlohmann::json()) : nlohmann::json();
    const nlohmann::json set = m.is_object() ? m.value("set", nlohmann::json()) : nlohmann::json();
    layer.name = m.is_object() ? m.value("name", std::string()) : std::string();
    if (layer.name.empty() || !fields.is_array() || fields.empty() || !set.is_array() || set.size() != fields.size())
        return false;
    std::vector<float> values;
    for (size_t f = 0; f < fields.size(); ++f) {
        const std::string type = fields[f].is_string() ? fields[f].get<std::string>() : std::string();
        if ((type != "int" && type != "float") || !set[f].is_number()) return false;
        layer.fieldTypes.push_back(type == "int" ? PARAMETER_FIELD_INT : PARAMETER_FIELD_FLOAT);
        layer.fieldOffsets.push_back(static_cast<int>(4 * f));
        values.push_back(set[f].get<float>());
    }
    layer.setSize = static_cast<int>(4 * fields.size());
    ParameterMapWriter::AddSet(layer, values);
    return true;
}

bVector3 ToRender(const UMath::Vector3& sim)
{
    bVector3 out;
    CoordSys::SimToRender(out, bVector3(sim.x, sim.y, sim.z));
    return out;
}

// The stream file's tables for one section of chunks, seen from within
// `radius` of `centre` (render x and y): the section under its number and,
// for a race, under its split-screen number too (a split-screen race streams
// that one in its place; the demo has no lighter scenery for it, so it holds
// the same).
bool StreamOneSection(ChunkWriter& sectionChunks, int number, const bVector2& centre, float radius,
                      const std::string& discBundle, bool splitScreen, StreamingTableWriter& streaming)
{
    // The section ends on whole chunks, so that the file reads as one chunk
    // stream through the zeros the streaming file puts between sections.
    sectionChunks.AddPaddingChunk(16);
    char name[8];
    std::snprintf(name, sizeof(name), "%c%d", 'A' + number / 100 - 1, number % 100);
    StreamingTableWriter::Section section;
    section.name = name;
    section.number = number;
    section.data = sectionChunks.GetBuffer();
    section.centre = centre;
    section.radius = radius;
    streaming.AddSection(section);
    if (splitScreen) {
        section.number = Get2PlayerSectionNumber(number);
        section.name = GetScenerySectionName(section.number);
        streaming.AddSection(section);
    }
    if (!discBundle.empty()) streaming.AddDiscBundle({discBundle, {number}});
    return streaming.Layout();
}

// The one drivable section, seen from itself, over an outline in render x and y.
VisibleSectionWriter OneVisibleSection(int number, const std::vector<bVector2>& outline)
{
    VisibleSectionWriter visible;
    visible.regionSections = {number};
    visible.boundaries = {{number, outline}};
    visible.drivables = {{number, {number}}};
    return visible;
}

// The front end's region: the room streamed as one section, visible from
// anywhere in it, and the markers. The front end is never split.
bool BuildRoomRegion(const DemoTrackWriter::Track& t, std::vector<unsigned char>& regionBundle,
                     std::vector<unsigned char>& streamFile)
{
    ChunkWriter sectionChunks;
    DemoShowroomWriter::AddSection(sectionChunks, t.room, t.section);
    StreamingTableWriter streaming;
    const float h = t.room.half;
    if (!StreamOneSection(sectionChunks, t.section, bVector2(0.0f, 0.0f), std::sqrt(2.0f) * h, std::string(),
                          false, streaming))
        return false;
    streamFile = streaming.GetStreamFile();
    BundleWriter bundle;
    OneVisibleSection(t.section, {bVector2(-h, -h), bVector2(-h, h), bVector2(h, h), bVector2(h, -h)})
        .WriteContainer(bundle);
    streaming.WriteTables(bundle);
    TrackDataWriter::WriteMarkers(bundle, t.markers);
    // The takeover records, loaded with the region before the room's surfaces look them up.
    if (!t.room.takeover.walls.empty()) DemoTakeoverWalls::Records(t.room.takeover).WriteChunk(bundle);
    regionBundle = bundle.GetBundle(false);
    return true;
}

}  // namespace

bool DemoTrackWriter::Read(const std::string& path, Track& t)
{
    std::ifstream in(path);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Complain(path, "not a JSON object");
    if (!j.contains("trackNumber") || !j.contains("region")) return Complain(path, "needs trackNumber and region");
    t = Track{};
    t.trackNumber = j.value("trackNumber", 0);
    t.region = j.value("region", std::string());
    if (t.region.empty() || t.region.size() > 7 || t.region.find_first_of("/\\:.") != std::string::npos)
        return Complain(path, "the region is a name of 1 to 7 characters without a path");
    for (const nlohmann::json& m : j.value("markers", nlohmann::json::array())) {
        const std::string name = m.is_object() ? m.value("name", std::string()) : std::string();
        const nlohmann::json at = m.is_object() ? m.value("position", nlohmann::json::array()) : nlohmann::json();
        if (name.empty() || !at.is_array() || at.size() != 3 || !at[0].is_number() || !at[1].is_number() ||
            !at[2].is_number())
            return Complain(path, "a marker needs a name and a position of three numbers");
        const nlohmann::json turn = m.value("angle", nlohmann::json(0));
        const long long angle = turn.is_number_integer() ? turn.get<long long>() : -1;
        if (angle < 0 || angle > 0xFFFF) return Complain(path, "a marker's angle is a whole number from 0 to 65535");
        TrackDataWriter::Marker marker;
        marker.name = name;
        marker.position = ToRender({at[0].get<float>(), at[1].get<float>(), at[2].get<float>()});
        marker.angle = static_cast<unsigned short>(angle);
        t.markers.push_back(marker);
    }
    if (const nlohmann::json cal = j.value("mapCalibration", nlohmann::json()); !cal.is_null()) {
        const nlohmann::json ul = cal.is_object() ? cal.value("upperLeft", nlohmann::json()) : nlohmann::json();
        const nlohmann::json w = cal.is_object() ? cal.value("widthMetres", nlohmann::json()) : nlohmann::json();
        if (!ul.is_array() || ul.size() != 2 || !ul[0].is_number() || !ul[1].is_number() || !w.is_number() ||
            !(w.get<float>() > 0))
            return Complain(path, "the map calibration needs an upper-left of two numbers and a positive width");
        t.hasMapCalibration = true;
        t.mapUpperLeft[0] = ul[0].get<float>();
        t.mapUpperLeft[1] = ul[1].get<float>();
        t.mapWidthMetres = w.get<float>();
    }
    for (const nlohmann::json& m : j.value("parameterMaps", nlohmann::json::array())) {
        t.parameterMaps.emplace_back();
        t.parameterStretches.emplace_back();
        if (!ReadParameterMap(m, t.parameterMaps.back()))
            return Complain(path, "a parameter map needs a name, \"int\" or \"float\" fields and as many values");
        if (!ReadParameterAreas(m, t.parameterMaps.back(), t.parameterStretches.back()))
            return Complain(path, "a parameter map's area needs \"along\" and \"across\" (each from and to) and a set");
    }
    t.section = j.value("section", t.section);
    if (!j.contains("loop")) {
        if (j.contains("room") && !DemoShowroomWriter::Read(path, j["room"].dump(), t.room)) return false;
        return true;
    }
    if (j.contains("room")) return Complain(path, "a track with a loop has no room");
    t.hasLoop = true;
    const nlohmann::json& loop = j["loop"];
    t.longStraight = loop.value("longStraight", t.longStraight);
    t.shortStraight = loop.value("shortStraight", t.shortStraight);
    t.cornerRadius = loop.value("cornerRadius", t.cornerRadius);
    const nlohmann::json profile = j.value("profile", nlohmann::json::object());
    t.middleZone = profile.value("middleZone", t.middleZone);
    for (const nlohmann::json& lane : profile.value("lanes", nlohmann::json::array()))
        t.lanes.push_back({lane.value("type", 1), lane.value("width", 3.5f), lane.value("offset", 1.75f)});
    t.roadScale = j.value("road", nlohmann::json::object()).value("scale", t.roadScale);
    const nlohmann::json grid = j.value("grid", nlohmann::json::object());
    t.gridCell = grid.value("cell", t.gridCell);
    t.gridMargin = grid.value("margin", t.gridMargin);
    const nlohmann::json ground = j.value("ground", nlohmann::json::object());
    t.surface = ground.value("surface", t.surface);
    t.groundTile = ground.value("tile", t.groundTile);
    if (ground.contains("origin")) {
        const nlohmann::json& o = ground["origin"];
        if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number())
            return Complain(path, "the ground's \"origin\" is two numbers");
        t.groundOrigin[0] = o[0].get<float>(), t.groundOrigin[1] = o[1].get<float>();
    }
    const nlohmann::json start = j.value("start", nlohmann::json::object());
    t.startMarker = start.value("marker", t.startMarker);
    t.startAlong = start.value("along", t.startAlong);
    t.discBundle = j.value("discBundle", std::string());
    if (const nlohmann::json sign = j.value("sign", nlohmann::json::object()); sign.contains("at")) {
        const nlohmann::json& at = sign["at"];
        if (!at.is_array() || at.size() != 3 || !at[0].is_number() || !at[1].is_number() || !at[2].is_number())
            return Complain(path, "the sign's \"at\" is three numbers");
        t.signAt = {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
    }
    if (t.discBundle.size() > 10) return Complain(path, "the disc bundle's name has more than 10 characters");
    if (t.lanes.empty() || t.lanes.size() > 15) return Complain(path, "a profile needs 1 to 15 lanes");
    if (!(t.cornerRadius > 0 && t.longStraight > 0 && t.shortStraight > 0 && t.gridCell > 0 && t.gridMargin >= 0))
        return Complain(path, "the loop's sizes must be positive");
    // Ground strips keep their 16-bit coordinates within 256 m of their centre.
    if (!(t.groundTile > 0 && t.groundTile <= 500)) return Complain(path, "a ground tile is at most 500 m across");
    if (t.startAlong < 0 || t.startAlong > t.longStraight) return Complain(path, "the start lies off the start straight");
    if (j.contains("scenery") && !DemoSceneryWriter::Read(path, j["scenery"].dump(), t.scenery)) return false;
    if (j.contains("roadside") && !DemoRoadsideWriter::Read(path, j["roadside"].dump(), t.roadside)) return false;
    t.scenery.takeover.straightStart = t.cornerRadius;
    return true;
}

bool DemoTrackWriter::ReadAll(const std::string& srcDir, std::vector<Track>& tracks)
{
    for (const fs::path& file : JsonSourcesIn(fs::path(srcDir) / "tracks")) {
        Track t;
        if (!Read(file.string(), t)) return false;
        tracks.push_back(t);
    }
    return true;
}

std::vector<TrackInfo> DemoTrackWriter::MakeTrackInfos(const std::vector<Track>& tracks)
{
    std::vector<TrackInfo> infos;
    for (const Track& t : tracks) {
        infos.push_back(TrackDataWriter::MakeTrackInfo(t.trackNumber, t.region.c_str()));
        if (t.hasMapCalibration) {
            infos.back().TrackMapCalibrationUpperLeft = bVector2(t.mapUpperLeft[0], t.mapUpperLeft[1]);
            infos.back().TrackMapCalibrationMapWidthMetres = t.mapWidthMetres;
        }
    }
    return infos;
}

bool DemoTrackWriter::BuildRegion(const Track& t, std::vector<unsigned char>& regionBundle,
                                  std::vector<unsigned char>& streamFile)
{
    if (!t.hasLoop && t.room.present) return BuildRoomRegion(t, regionBundle, streamFile);
    if (!t.hasLoop) {
        // Markers alone: the front end's track places its cars by them.
        if (t.markers.empty()) return false;
        BundleWriter bundle;
        TrackDataWriter::WriteMarkers(bundle, t.markers);
        regionBundle = bundle.GetBundle(false);
        streamFile.clear();
        return true;
    }
    RoadNetworkWriter roads;
    MakeLoop(t, roads);

    // The grid: the loop's box and the margin, in whole cells, one island.
    const float maxX = 2 * t.cornerRadius + t.longStraight, maxZ = 2 * t.cornerRadius + t.shortStraight;
    const float x0 = -t.gridMargin, z0 = -t.gridMargin;
    const unsigned int cols = static_cast<unsigned int>(std::ceil((maxX + 2 * t.gridMargin) / t.gridCell));
    const unsigned int rows = static_cast<unsigned int>(std::ceil((maxZ + 2 * t.gridMargin) / t.gridCell));
    if (rows * cols > 0xFFFF) return false;
    WorldMapWriter map;
    map.SetGrid(x0, z0, t.gridCell, rows, cols);
    map.islands = {WGridIsland{static_cast<unsigned short>(t.section), 0, 0, static_cast<unsigned short>(cols),
                               static_cast<unsigned short>(rows)}};

    // The ground: square tiles of one flat article, covering the grid.
    CollisionPackWriter pack;
    pack.section = t.section;
    CollisionPackWriter::Article ground;
    ground.number = kGroundArticle;
    const float half = t.groundTile / 2;
    ground.strips = {CollisionPackWriter::FlatSquare(half)};
    ground.surfaces = {t.surface};
    pack.articles = {ground};
    const float width = cols * t.gridCell, depth = rows * t.gridCell;
    struct Tile {
        float x, z;
    };
    // The lattice's first line at or before the grid's corner, on each axis.
    const auto firstLine = [&t](float origin, float corner) {
        return std::isnan(origin) ? corner : origin - std::ceil((origin - corner) / t.groundTile) * t.groundTile;
    };
    const float tx0 = firstLine(t.groundOrigin[0], x0), tz0 = firstLine(t.groundOrigin[1], z0);
    std::vector<Tile> tiles;
    for (float z = tz0 + half; z - half < z0 + depth; z += t.groundTile)
        for (float x = tx0 + half; x - half < x0 + width; x += t.groundTile) tiles.push_back({x, z});
    // The kerbs, jumps and walls, each an article of its own after the
    // ground's; a tile they lie on has an article of its own, open under them.
    const std::vector<DemoRoadsideWriter::Placed> roadside =
        DemoRoadsideWriter::Collision(t.roadside, kGroundArticle + 1, t.surface);
    unsigned short nextArticle = static_cast<unsigned short>(kGroundArticle + 1 + roadside.size());
    for (const Tile& tile : tiles) {
        UMath::Matrix4 m = UMath::Matrix4::kIdentity;
        m.v3 = {tile.x, 0.0f, tile.z, 1.0f};
        CollisionPackWriter::Article open = ground;
        open.strips = DemoRoadsideWriter::GroundAround(tile.x, tile.z, half, roadside);
        if (!open.strips.empty()) {
            open.number = nextArticle++;
            pack.articles.push_back(open);
        }
        pack.instances.push_back(
            CollisionPackWriter::MakeInstance(open.strips.empty() ? kGroundArticle : open.number, m,
                                              {half, 1.0f, half}, half * 1.4143f));
    }
    for (const DemoRoadsideWriter::Placed& p : roadside) {
        pack.articles.push_back(p.article);
        pack.instances.push_back(p.instance);
    }
    GridIslandWriter island;
    island.section = t.section;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned int col = 0; col < cols; ++col) {
            GridIslandWriter::Node& node = island.AddNode(row, col, cols);
            const float cx0 = x0 + col * t.gridCell, cz0 = z0 + row * t.gridCell;
            for (size_t i = 0; i < tiles.size(); ++i) {
                const bool overlaps = cx0 < tiles[i].x + half && cx0 + t.gridCell > tiles[i].x - half &&
                                      cz0 < tiles[i].z + half && cz0 + t.gridCell > tiles[i].z - half;
                if (overlaps) node.lists[WGrid_kInstance].push_back((static_cast<unsigned int>(t.section) << 16) | i);
            }
            for (size_t k = 0; k < roadside.size(); ++k) {
                const float* b = roadside[k].box;
                if (cx0 < b[2] && cx0 + t.gridCell > b[0] && cz0 < b[3] && cz0 + t.gridCell > b[1])
                    node.lists[WGrid_kInstance].push_back((static_cast<unsigned int>(t.section) << 16) |
                                                          (tiles.size() + k));
            }
        }
    }
    roads.ListSegments(island, map.layout);

    // The streamed section: the collision pack, the grid island, the scenery
    // and the animated sign where the source puts it, else beside the first
    // corner. The sign comes after the scenery's meshes, its own among them:
    // its tree asks its models' names (which its sound is found by) as it loads.
    ChunkWriter sectionChunks;
    pack.WriteChunk(sectionChunks);
    island.WriteChunk(sectionChunks);
    if (t.scenery.present)
        DemoSceneryWriter::AddSection(sectionChunks, t.scenery, roads, t.section, 0, maxX, 0, maxZ, t.roadside);
    const UMath::Vector3 signAt =
        std::isnan(t.signAt.x) ? UMath::Vector3{-t.gridMargin / 2, 0.0f, -t.gridMargin / 2} : t.signAt;
    WorldAnimWriter::AddSection(sectionChunks, static_cast<unsigned int>(t.section),
                                WorldAnimWriter::DemoTrees(static_cast<unsigned int>(t.section), ToRender(signAt)));
    // The tree's records leave the stream off a word pair: StreamOneSection
    // pads the section to whole chunks.
    StreamingTableWriter streaming;
    const bVector3 centre = ToRender({maxX / 2, 0, maxZ / 2});
    if (!StreamOneSection(sectionChunks, t.section, bVector2(centre.x, centre.y),
                          std::sqrt(maxX * maxX + maxZ * maxZ) / 2, t.discBundle, true, streaming))
        return false;
    streamFile = streaming.GetStreamFile();

    // The one drivable section: the grid's outline, in render x and y.
    std::vector<bVector2> outline;
    for (const UMath::Vector3& corner : {UMath::Vector3{x0, 0, z0}, UMath::Vector3{x0, 0, z0 + depth},
                                         UMath::Vector3{x0 + width, 0, z0 + depth}, UMath::Vector3{x0 + width, 0, z0}}) {
        const bVector3 p = ToRender(corner);
        outline.push_back(bVector2(p.x, p.y));
    }
    VisibleSectionWriter visible = OneVisibleSection(t.section, outline);

    // The parameter maps: their set over the grid, in render x and y, and
    // their areas' sets on the straight (which runs along x from the first
    // corner's end).
    ParameterMapWriter maps;
    for (size_t m = 0; m < t.parameterMaps.size(); ++m) {
        ParameterMapWriter::Layer layer = t.parameterMaps[m];
        layer.left = std::min(outline[0].x, outline[2].x), layer.right = std::max(outline[0].x, outline[2].x);
        layer.top = std::min(outline[0].y, outline[2].y), layer.bottom = std::max(outline[0].y, outline[2].y);
        std::vector<ParameterMapWriter::Area> areas;
        for (const Track::Stretch& s : t.parameterStretches[m]) {
            const bVector3 a = ToRender({t.cornerRadius + s.along[0], 0, s.across[0]});
            const bVector3 b = ToRender({t.cornerRadius + s.along[1], 0, s.across[1]});
            areas.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y),
                             static_cast<int>(areas.size()) + 1});
        }
        if (!areas.empty()) ParameterMapWriter::BuildAreas(layer, areas, kAreaDepth);
        maps.layers.push_back(layer);
    }

    // The start: on the first long straight, facing along it (+x in the
    // simulation, the render angle of -90 degrees).
    TrackDataWriter::Marker start;
    start.name = t.startMarker;
    start.position = ToRender({t.cornerRadius + t.startAlong, 0, 0});
    start.angle = 0xC000;

    BundleWriter bundle;
    TaggedGroupWriter tree(0);
    map.AddTo(tree, TaggedGroupWriter::kRoot);
    roads.AddTo(tree, TaggedGroupWriter::kRoot);
    WorldMapWriter::WriteChunk(bundle, tree.Build());
    visible.WriteContainer(bundle);
    if (!maps.layers.empty()) maps.WriteChunk(bundle);
    streaming.WriteTables(bundle);
    std::vector<TrackDataWriter::Marker> markers = {start};
    markers.insert(markers.end(), t.markers.begin(), t.markers.end());
    TrackDataWriter::WriteMarkers(bundle, markers);
    // The takeover records, loaded with the region before its sections' walls and posters look them up.
    if (t.scenery.present && !t.scenery.takeover.walls.empty()) DemoTakeoverWalls::Records(t.scenery.takeover).WriteChunk(bundle);
    if (t.scenery.present) DemoSceneryWriter::AddSky(bundle, t.scenery, "TRACKS\\" + t.region + ".BUN");
    regionBundle = bundle.GetBundle(false);
    return true;
}

bool DemoTrackWriter::WriteRegions(const std::vector<Track>& tracks, const std::string& discDir)
{
    for (const Track& t : tracks) {
        if (!t.hasLoop && !t.room.present && t.markers.empty()) continue;
        std::vector<unsigned char> region, stream;
        if (!BuildRegion(t, region, stream)) return Complain(t.region, "cannot build its region");
        const fs::path folder = fs::path(discDir) / "TRACKS";
        if (!ChunkWriter::WriteBytes((folder / (t.region + ".BUN")).string().c_str(), region) ||
            (!stream.empty() &&
             !ChunkWriter::WriteBytes((folder / ("STREAM" + t.region + ".BUN")).string().c_str(), stream)))
            return Complain(t.region, "cannot write its bundles");
    }
    return true;
}
