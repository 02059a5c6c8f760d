// The front end's showroom, where the garage shows the car: a square room
// round the car's marker, drawn and never collided with. Its tiled floor is
// lit under the car and darkens towards the walls, and lets the car's mirror
// image below it show through; walls with a band of lamps along their top,
// and a ceiling of lamp panels; before the walls, the takeover's wall and
// poster that the garage previews its choices on. Colours and sizes come from the track
// source's "room" block; the images are made here.
#pragma once

#include <string>

#include "host/gx/GXEnum.h"
#include "lib/DemoTakeoverWalls.h"

class ChunkWriter;

struct DemoShowroom {
    bool present = false;
    std::string floorTexture = "SHOWROOM_FLOOR";
    float half = 12.8f;  // metres from the car's marker to each wall
    int tiles = 16;      // floor tiles from wall to wall
    GXColor tileColours[2] = {{94, 94, 96, 255}, {82, 82, 84, 255}};
    GXColor grout = {40, 40, 41, 255};
    // How much of the floor's own colour covers what lies under it (the
    // car's mirror image), of 255.
    unsigned char floorAlpha = 176;
    float edgeLight = 0.2f;  // the light left on the floor in its corners, of the light under the car
    std::string wallTexture = "SHOWROOM_WALL";
    float height = 6.0f;  // metres, floor to ceiling
    int panels = 4;       // wall panels along each wall
    GXColor wallColour = {60, 60, 62, 255};
    GXColor seamColour = {30, 30, 31, 255};
    GXColor lampColour = {240, 232, 204, 255};
    std::string ceilingTexture = "SHOWROOM_CEILING";
    int lampsAcross = 4;  // ceiling lamp panels from wall to wall
    std::string lightMap = "SHOWROOM_LIGHTMAP";
    unsigned char light[3] = {128, 128, 128};  // as DemoScenery's: 128 leaves a texel as it is
    // Where the garage previews the world takeover: a wall the chosen
    // texture wipes over and a poster the logo pops onto ("along" runs over
    // the room's x, "across" is its z; the floor is the ground).
    DemoTakeover takeover;
};

namespace DemoShowroomWriter {
// Reads the "room" block of a track source (JSON text of the block); false
// with a message on standard error when it is refused.
bool Read(const std::string& path, const std::string& blockJson, DemoShowroom& room);
// The streamed section's chunks: texture pack, solid list and scenery
// section `section`, the room centred on the render origin with its floor
// at height 0, with its takeover surfaces (whose records the region holds).
void AddSection(ChunkWriter& out, const DemoShowroom& room, int section);
}  // namespace DemoShowroomWriter
