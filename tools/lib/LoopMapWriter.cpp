// The demo loop's map picture: see LoopMapWriter.h.
#include "lib/LoopMapWriter.h"

#include <algorithm>
#include <cmath>

#include "lib/GXTextureWriter.h"

namespace LoopMapWriter {

namespace {
// Each texel averages this many samples a side, so the thin road keeps its width.
constexpr int kSamples = 3;

// The road is as wide as its lanes together; a track whose lanes add up to nothing gets 7 metres.
float RoadWidth(const DemoTrackWriter::Track& track)
{
    float width = 0.0f;
    for (const DemoTrackWriter::Track::Lane& lane : track.lanes) width += lane.width;
    return width > 0.0f ? width : 7.0f;
}

u8 Blend(u8 a, u8 b, float t) { return static_cast<u8>(std::lround(a + (static_cast<float>(b) - a) * t)); }
}  // namespace

float DistanceFromLoop(const DemoTrackWriter::Track& t, float x, float z)
{
    // The centre line is the inner box [r, r + l] x [r, r + s] grown by r.
    const float r = t.cornerRadius;
    // With r 20, l 100 and s 50 the box is x 20 to 120, z 20 to 70. The point (8, 4) is 12 and 16
    // outside it, so 20 away and exactly on the rounded corner.
    const float x0 = r, x1 = r + t.longStraight, z0 = r, z1 = r + t.shortStraight;
    const float dx = std::max({x0 - x, 0.0f, x - x1}), dz = std::max({z0 - z, 0.0f, z - z1});
    float signedToBox = std::sqrt(dx * dx + dz * dz);
    // Inside the box the distance counts as negative: the centre (70, 45) gives -25, and |-25 -
    // 20| = 45 metres to the line.
    if (signedToBox == 0.0f) signedToBox = -std::min({x - x0, x1 - x, z - z0, z1 - z});
    return std::fabs(signedToBox - r);
}

std::vector<GXColor> DrawLoopMap(const DemoTrackWriter::Track& t, int size, const Look& look)
{
    const float w = t.mapWidthMetres;
    // No loop, no map width or no size gives an empty picture, which LoopMapTexture tests for.
    if (!t.hasLoop || !(w > 0.0f) || size <= 0) return {};
    const float metresPerTexel = w / static_cast<float>(size);
    // On a small picture the road is widened to MinRoadTexels so it stays visible: at 10 metres a
    // texel, a minimum of 2 draws a 7-metre road 20 metres wide.
    const float half = std::max(RoadWidth(t), look.MinRoadTexels * metresPerTexel) / 2.0f;
    // The painted edge lines take the outer sixth of each side of the road.
    const float edge = half * (5.0f / 6.0f);
    std::vector<GXColor> out(static_cast<size_t>(size) * static_cast<size_t>(size), look.Ground);
    for (int v = 0; v < size; ++v) {
        for (int u = 0; u < size; ++u) {
            int road = 0, lines = 0;
            for (int sv = 0; sv < kSamples; ++sv)
                for (int su = 0; su < kSamples; ++su) {
                    const float nx = (u + (su + 0.5f) / kSamples) / static_cast<float>(size);
                    const float ny = (v + (sv + 0.5f) / kSamples) / static_cast<float>(size);
                    // The picture's downward axis is the track's x and its rightward axis is z, so
                    // the coordinates and mapUpperLeft's entries are swapped here.
                    const float d = DistanceFromLoop(t, ny * w + t.mapUpperLeft[1], nx * w + t.mapUpperLeft[0]);
                    road += d <= half ? 1 : 0;
                    lines += d <= half && d > edge ? 1 : 0;
                }
            if (road == 0) continue;
            const float all = kSamples * kSamples;
            // The line share is taken of the road samples alone, since the ground is mixed in
            // afterwards by cover. Six road samples with two on a line give a share of 1/3 and a
            // cover of 2/3.
            const float lineShare = static_cast<float>(lines) / static_cast<float>(road);
            const GXColor surface{Blend(look.Road.r, look.Edge.r, lineShare), Blend(look.Road.g, look.Edge.g, lineShare),
                                  Blend(look.Road.b, look.Edge.b, lineShare), 255};
            const float cover = static_cast<float>(road) / all;
            GXColor& texel = out[static_cast<size_t>(v) * static_cast<size_t>(size) + static_cast<size_t>(u)];
            texel = {Blend(texel.r, surface.r, cover), Blend(texel.g, surface.g, cover),
                     Blend(texel.b, surface.b, cover), Blend(texel.a, surface.a, cover)};
        }
    }
    return out;
}

TextureSource LoopMapTexture(const DemoTrackWriter::Track& track, const std::string& name, int size, u32 format,
                             const Look& look)
{
    TextureSource texture;
    texture.Name = name;
    const std::vector<GXColor> rgba = DrawLoopMap(track, size, look);
    // The texture then has its name but no image, size or format set here.
    if (rgba.empty()) return texture;
    texture.Width = texture.Height = size;
    texture.Format = format;
    const GXTextureData data = GXTextureWrite(rgba.data(), static_cast<u32>(size), static_cast<u32>(size), format);
    texture.Image = data.image;
    // Palette entries are stored low byte first: 0x1234 becomes 0x34, 0x12.
    for (u16 entry : data.palette) {
        texture.Palette.push_back(static_cast<u8>(entry & 0xFF));
        texture.Palette.push_back(static_cast<u8>(entry >> 8));
    }
    return texture;
}

}  // namespace LoopMapWriter
