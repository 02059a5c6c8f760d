// The demo track's takeover walls, from the "takeover" block of its scenery
// source: plain walls beside the loop that the race leader paints over as he
// passes, each a scenery instance the takeover may customise, with its
// stretch of the lap in the track's takeover chunk.
#pragma once

#include <string>
#include <vector>

#include "host/gx/GXEnum.h"
#include "lib/SolidWriter.h"
#include "lib/TakeoverWriter.h"
#include "lib/TexturePackWriter.h"

struct DemoTakeoverWall {
    float along[2] = {};  // metres along the loop's straights (from the corner end), in the direction of travel
    float across = 0.0f;  // the wall's simulation z
    float lap[2] = {};    // its stretch of the lap, as fractions of a lap from the start line
};

struct DemoTakeover {
    std::string texture = "DEMO_WALL";
    GXColor colour = {150, 146, 136, 255};  // the wall's own face, banded darker
    float height = 4.0f;
    float straightStart = 0.0f;  // simulation x where "along" begins: the loop's corner radius
    std::vector<DemoTakeoverWall> walls;
};

namespace DemoTakeoverWalls {

// Reads the "takeover" block (JSON text of it); false with a message on
// standard error when it is refused.
bool Read(const std::string& path, const std::string& blockJson, DemoTakeover& takeover);
// The wall's scenery instance key.
unsigned int Guid(int wall);
// Wall `wall`'s solid about its centre (render axes), that centre, and its radius.
SolidSource Solid(const DemoTakeover& takeover, int wall, bVector3* centre, float* radius);
// The walls' own face, the wipe's default mask "TRANSITION" (its alpha rising
// along the wall) and the neutral decal "PATTERN00" (clear).
std::vector<TextureSource> Textures(const DemoTakeover& takeover);
// The takeover chunk's records, one a wall.
TakeoverWriter Records(const DemoTakeover& takeover);

}  // namespace DemoTakeoverWalls
