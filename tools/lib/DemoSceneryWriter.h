// The demo track's scenery, drawn and never collided with: the road pieces
// of the loop and the ground tiles under it with their textures and light
// map (the streamed section's texture pack, solid list and scenery section),
// and the sky dome of the region bundle. Colours and sizes come from the
// track source's "scenery" block; the images are made here.
#pragma once

#include <string>
#include <vector>

#include "host/gx/GXEnum.h"
#include "lib/DemoRoadside.h"
#include "lib/DemoTakeoverWalls.h"
#include "lib/SolidWriter.h"
#include "lib/TexturePackWriter.h"

class ChunkWriter;
class RoadNetworkWriter;

struct DemoScenery {
    bool present = false;
    std::string roadTexture = "DEMO_ROAD";
    GXColor roadColour = {78, 78, 84, 255};
    GXColor markColour = {235, 235, 225, 255};
    float roadWidth = 8.0f;    // metres, edge to edge
    float roadRepeat = 16.0f;  // metres of road under one copy of its texture
    std::string groundTexture = "DEMO_GROUND";
    GXColor groundColours[2] = {{72, 112, 56, 255}, {80, 122, 60, 255}};
    float groundRepeat = 25.0f;  // metres of ground under one copy of its texture
    float groundBeyond = 1000.0f;  // how far the ground runs past the loop
    std::string lightMap = "DEMO_LIGHTMAP";
    // The light map's two palettes as the world shader reads them: the first
    // palette's intensity and alpha light red and green, the second's
    // intensity blue; 128 leaves a texel as it is.
    unsigned char light[3] = {128, 128, 128};
    std::string skyTexture = "DEMO_SKY";
    GXColor skyZenith = {84, 132, 214, 255};
    GXColor skyHorizon = {200, 200, 200, 255};
    float skyRadius = 120.0f;  // metres; the dome moves with the camera
    DemoTakeover takeover;     // the walls the race leader paints, if any
};

// A solid placed in a scenery section: its own scenery type, centred on its
// instance (render axes), scaled alike on every axis.
struct DemoPlacedSolid {
    SolidSource solid;
    bVector3 centre;
    float radius;
    float scale = 1.0f;
    unsigned int guid = 0;  // a takeover wall's key; 0 for the rest
    float height = 1.0f;    // how far its box reaches up and down from the centre
};

namespace DemoSceneryWriter {
// Reads the "scenery" block of a track source (JSON text of the block);
// false with a message on standard error when it is refused.
bool Read(const std::string& path, const std::string& blockJson, DemoScenery& scenery);
// The streamed section's chunks: texture pack, solid list, scenery section
// `section`, for the loop of `roads` (simulation axes, flat at height 0)
// and the ground over [minX, maxX] x [minZ, maxZ] and beyond, with the
// kerbs, jumps and walls of `roadside`.
void AddSection(ChunkWriter& out, const DemoScenery& scenery, const RoadNetworkWriter& roads, int section, float minX,
                float maxX, float minZ, float maxZ, const DemoRoadside& roadside);
// A light map of one light over every texel: palette entry 0 of both
// palettes, as the world shader reads them (see DemoScenery::light).
TextureSource UniformLightMap(const std::string& name, const unsigned char light[3]);
// The scenery section `section` placing each solid as an instance of a type
// of its own, every instance lit by the light map `lightMap`, under a
// culling tree over their boxes.
void WritePlaced(ChunkWriter& out, int section, const std::vector<DemoPlacedSolid>& pieces, const std::string& lightMap);
// Each takeover surface of `takeover` (walls, posters and their hoardings)
// as a placed solid, the customisable ones with their keys.
void AddTakeover(std::vector<DemoPlacedSolid>& pieces, const DemoTakeover& takeover);
// The region bundle's sky: the "SKYDOME" texture pack and solid list.
void AddSky(ChunkWriter& out, const DemoScenery& scenery, const std::string& regionBundleName);
}  // namespace DemoSceneryWriter
