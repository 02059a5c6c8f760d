// Draws a demo track's loop seen from above, north up, as the track's map
// calibration frames it: the picture the minimap and the world map lay their
// icons on. A texel (u, v) of a square picture of N texels covers the map
// point ((u + 0.5) / N, (v + 0.5) / N) of the normalised map, which is the
// world point (x, z) = (y W + UL.y, x W + UL.x) for the calibration's upper
// left UL and width W: the inverse of the game's world-to-map conversion.
#pragma once

#include <string>
#include <vector>

#include "host/gx/GXEnum.h"
#include "lib/DemoTrackWriter.h"
#include "lib/TexturePackWriter.h"

namespace LoopMapWriter {

struct Look {
    GXColor Ground{40, 46, 40, 255};
    GXColor Road{170, 174, 184, 255};
    GXColor Edge{235, 235, 225, 255};
    // The road is drawn at least this many texels wide, so that a small
    // picture of a large map still shows it.
    float MinRoadTexels = 2.0f;
};

// The loop's distance from its centre line at the world point (x, z), in
// metres: straights along the box [0, 2r + l] x [0, 2r + s], corners of radius r.
float DistanceFromLoop(const DemoTrackWriter::Track& track, float x, float z);

// The RGBA picture, `size` texels square, row by row from the top; empty when
// the track has no loop or no map calibration.
std::vector<GXColor> DrawLoopMap(const DemoTrackWriter::Track& track, int size, const Look& look = {});

// The picture as a texture named `name` in the graphics format `format`.
TextureSource LoopMapTexture(const DemoTrackWriter::Track& track, const std::string& name, int size, u32 format,
                             const Look& look = {});

}  // namespace LoopMapWriter
