// A track's takeover surfaces, from the "takeover" block of its scenery
// source: plain walls beside the road that the race leader paints over as he
// passes, and posters on hoardings where his logo pops on as he reaches
// them, each a scenery instance the takeover may customise, with its record
// in the track's takeover chunk. The garage's showroom has its own, which
// preview the wall texture and logo the player chooses.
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

// A poster stands upright on its hoarding, facing the way `faces` gives
// (by default the line across = 0: the start straight, or the room's middle).
struct DemoTakeoverPoster {
    float along = 0.0f;   // its middle, metres along as a wall's
    float across = 0.0f;  // its middle's simulation z
    float faces[2] = {};  // simulation x and z its face looks towards; (0, 0): towards across = 0
    float lap = 0.0f;     // where on the lap the leader's logo pops on
    bool lastLap = false; // only on the race's last lap (else on every lap)
};

struct DemoTakeover {
    std::string prefix = "DEMO";  // names the solids, textures and keys
    GXColor colour = {150, 146, 136, 255};  // the wall's own face, banded darker
    float height = 4.0f;
    float straightStart = 0.0f;  // simulation x where "along" begins: the loop's corner radius
    int quarterTurns = 0;        // the surfaces turned about the origin, a quarter turn (x to z) at a time
    std::vector<DemoTakeoverWall> walls;
    float posterSize[2] = {8.0f, 4.0f};  // width and height, metres
    float posterRaise = 1.0f;            // from the ground to the poster's foot
    GXColor boardColour = {222, 220, 212, 255};  // the hoarding's face, framed darker
    std::vector<DemoTakeoverPoster> posters;

    std::string WallTexture() const { return prefix + "_WALL"; }
    std::string BoardTexture() const { return prefix + "_BOARD"; }
};

// A surface's solid placed in the world: about its centre (render axes,
// on the ground), reaching `top` metres up.
struct DemoTakeoverPiece {
    SolidSource solid;
    bVector3 centre;
    float radius = 0.0f;
    float top = 0.0f;
    unsigned int guid = 0;  // its takeover record's key; 0 for a hoarding
};

namespace DemoTakeoverWalls {

// Reads the "takeover" block (JSON text of it); false with a message on
// standard error when it is refused.
bool Read(const std::string& path, const std::string& blockJson, DemoTakeover& takeover);
// The wall's and the poster's scenery instance keys.
unsigned int Guid(const DemoTakeover& takeover, int wall);
unsigned int PosterGuid(const DemoTakeover& takeover, int poster);
// Wall `wall`'s solid about its centre (render axes), that centre, and its radius.
SolidSource Solid(const DemoTakeover& takeover, int wall, bVector3* centre, float* radius);
// Every wall, then each poster's face and its hoarding.
std::vector<DemoTakeoverPiece> Pieces(const DemoTakeover& takeover);
// The walls' own face, the hoardings', the wipe's default mask "TRANSITION"
// (its alpha rising along the wall) and the neutral decal "PATTERN00" (clear).
std::vector<TextureSource> Textures(const DemoTakeover& takeover);
// The takeover chunk's records, one a wall then one a poster.
TakeoverWriter Records(const DemoTakeover& takeover);

}  // namespace DemoTakeoverWalls
