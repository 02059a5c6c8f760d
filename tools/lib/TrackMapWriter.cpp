// The region maps: see TrackMapWriter.h.
#include "lib/TrackMapWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "lib/ChunkWriter.h"
#include "lib/GXTextureWriter.h"
#include "lib/LoopMapWriter.h"
#include "lib/TexturePackWriter.h"

namespace TrackMapWriter {

namespace {

// Draws each looped track from above and stores two images of it, the map and a contour overlay,
// in one streamed texture pack. BuildTrackMapFiles() reads the tracks and writes one file for each
// that has a loop. For each of them WriteTrackMapPack() gets the covered square from BoxOf() and
// passes the same square to DrawLoopRoads() twice, so the overlay lines up with the map pixel for
// pixel.
constexpr int kMapSide = 256;
constexpr GXColor kMapRoad = {236, 236, 228, 255};
constexpr GXColor kMapGround = {38, 52, 70, 255};
constexpr GXColor kContourRoad = {255, 200, 60, 255};
constexpr GXColor kContourClear = {0, 0, 0, 0};

// The lanes together make up the road, centred on the loop's line; a track with no lanes gives 0,
// and the minimum width in DrawLoopRoads() then applies.
float RoadHalfWidth(const DemoTrackWriter::Track& t)
{
    float width = 0.0f;
    for (const DemoTrackWriter::Track::Lane& lane : t.lanes) width += lane.width;
    return 0.5f * width;
}

TextureSource MapTexture(const std::string& name, const std::vector<GXColor>& pixels, int side)
{
    TextureSource texture;
    texture.Name = name;
    texture.Width = side;
    texture.Height = side;
    texture.Format = GX_TF_RGBA8;
    texture.Image = GXTextureWrite(pixels.data(), static_cast<u32>(side), static_cast<u32>(side), GX_TF_RGBA8).image;
    return texture;
}

}  // namespace

MapBox BoxOf(const DemoTrackWriter::Track& t)
{
    MapBox box;
    if (t.hasMapCalibration) {
        box.upperLeftZ = t.mapUpperLeft[0];
        box.upperLeftX = t.mapUpperLeft[1];
        box.widthMetres = t.mapWidthMetres;
        return box;
    }
    // With a corner radius of 50, straights of 200 and 100 and a margin of 10, the loop spans 300
    // by 200. The side is 320, and the corner lies at x = 150 - 160 = -10 and z = 100 - 160 = -60.
    const float maxX = 2 * t.cornerRadius + t.longStraight, maxZ = 2 * t.cornerRadius + t.shortStraight;
    box.widthMetres = std::max(maxX, maxZ) + 2 * t.gridMargin;
    box.upperLeftX = 0.5f * maxX - 0.5f * box.widthMetres;
    box.upperLeftZ = 0.5f * maxZ - 0.5f * box.widthMetres;
    return box;
}

std::vector<GXColor> DrawLoopRoads(const DemoTrackWriter::Track& t, int width, int height, const MapBox& box,
                                   GXColor road, GXColor ground, float minPixels)
{
    std::vector<GXColor> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), ground);
    // Written as a negated comparison so that a NaN width also returns plain ground.
    if (width <= 0 || height <= 0 || !(box.widthMetres > 0)) return pixels;
    const float metresPerPixel = box.widthMetres / static_cast<float>(std::max(width, height));
    // Thin roads are widened to stay visible. At 320 metres over 256 pixels a pixel is 1.25
    // metres, so a minimum of 3 pixels gives a half width of at least 1.875 metres.
    const float half = std::max(RoadHalfWidth(t), 0.5f * minPixels * metresPerPixel);
    for (int v = 0; v < height; ++v)
        for (int u = 0; u < width; ++u) {
            // The pixel's centre in the map plane: x of the image is z, y is x.
            const float z = box.upperLeftZ + (static_cast<float>(u) + 0.5f) / static_cast<float>(width) * box.widthMetres;
            const float x = box.upperLeftX + (static_cast<float>(v) + 0.5f) / static_cast<float>(height) * box.widthMetres;
            if (LoopMapWriter::DistanceFromLoop(t, x, z) <= half) pixels[static_cast<size_t>(v) * static_cast<size_t>(width) + u] = road;
        }
    return pixels;
}

std::vector<unsigned char> WriteTrackMapPack(const DemoTrackWriter::Track& t)
{
    const MapBox box = BoxOf(t);
    const std::string name = "TRACKS\\" + t.region + "\\TrackMaps.bin";
    std::vector<TextureSource> textures;
    textures.push_back(MapTexture("TRACK_MAP_UNLOCK_1", DrawLoopRoads(t, kMapSide, kMapSide, box, kMapRoad, kMapGround),
                                  kMapSide));
    // The contour: the roads alone, wider, over nothing.
    textures.push_back(MapTexture("CONTOUR_TRACKMAP_1024",
                                  DrawLoopRoads(t, kMapSide, kMapSide, box, kContourRoad, kContourClear, 3.0f), kMapSide));
    return WriteStreamingTexturePack(name, textures);
}

bool BuildTrackMapFiles(const std::string& srcDir, const std::string& discDir)
{
    std::vector<DemoTrackWriter::Track> tracks;
    if (!DemoTrackWriter::ReadAll(srcDir, tracks)) return false;
    for (const DemoTrackWriter::Track& t : tracks) {
        if (!t.hasLoop) continue;
        const std::filesystem::path path = std::filesystem::path(discDir) / "TRACKS" / t.region / "TrackMaps.bin";
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // An existing directory is not an error. The first failure ends the run, and files already
        // written for earlier tracks stay in place.
        if (ec || !ChunkWriter::WriteBytes(path.c_str(), WriteTrackMapPack(t))) return false;
    }
    return true;
}

}  // namespace TrackMapWriter
