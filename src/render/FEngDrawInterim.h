// The front end's part of the frame's drawing: whether the packaged screens
// are drawn, and the packets the packaged screens make for the FEng and
// movie layers.
// Interim: the switch, and a record of the packets in place of the FEng and
// movie layers' own, until those layers are built.
#pragma once

#include "core/math/bVector.h"

struct TextureInfo;
class FEString;
class FEngFont;

extern bool DrawFEng;

namespace Rendering {

enum eFEngFX {
    eFEngFX_None = 0,
    eFEngFX_Blur = 1,
    eFEngFX_Glass = 2,
};

// One FEng packet: geometry (four corners) or a String drawn through its font.
// Interim: the FEng layer's packet, recorded.
struct PacketFEngInterim {
    struct Vertex {
        bVector2 pos;
        bVector2 uv;
        bVector2 uvMask;
        unsigned int color;
    };
    unsigned short vtxFmtAndDesc;
    TextureInfo* texture;
    TextureInfo* mask;
    FEString* string;
    FEngFont* font;
    unsigned int stringColor;
    bMatrix4 stringMatrix;
    eFEngFX fx;
    Vertex vertices[4];
};

// One movie-layer packet: the routine that draws the movie.
// Interim: the movie layer's packet, recorded.
struct PacketMovieInterim {
    void (*draw)();
};

// A cleared packet of the frame; past the layer's capacity the newest
// takes the last place, as in every layer.
PacketFEngInterim* CreateFEngPacketInterim();
PacketMovieInterim* CreateMoviePacketInterim();
// The packets made since the last purge, in order.
unsigned int FEngPacketCountInterim();
const PacketFEngInterim& FEngPacketInterim(unsigned int i);
unsigned int MoviePacketCountInterim();
const PacketMovieInterim& MoviePacketInterim(unsigned int i);
// A new frame: no packets.
void PurgeFEngPacketsInterim();

}  // namespace Rendering
