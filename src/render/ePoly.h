// A textured quadrilateral drawn straight away: four corners, texture
// coordinates for maps 0 and 1 and one colour for each corner, 0xRRGGBBAA;
// and one vertex of the front end's recorded primitives.
#pragma once

#include "core/math/bVector.h"

struct ePoly {
    // The 64 x 64 square at the origin, the whole texture, mid grey.
    ePoly()
        : Vertices{bVector3(0.0f, 0.0f, 0.0f), bVector3(64.0f, 0.0f, 0.0f), bVector3(64.0f, 64.0f, 0.0f),
                   bVector3(0.0f, 64.0f, 0.0f)},
          UVs{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}},
          Colours{0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u}
    {
    }

    bVector3 Vertices[4];
    float UVs[4][2];
    float UVsMask[4][2] = {};  // map 1, read by the multi-texture modes
    unsigned int Colours[4];
    unsigned char flags = 0;    // drawing flags of the front end's polygons
    unsigned char Flailer = 0;  // 1: drawn in the flailer's screen space

    // Corner `dest` becomes a copy of corner `src`.
    void CopyVertex(int src, int dest)
    {
        Vertices[dest] = Vertices[src];
        UVs[dest][0] = UVs[src][0];
        UVs[dest][1] = UVs[src][1];
        UVsMask[dest][0] = UVsMask[src][0];
        UVsMask[dest][1] = UVsMask[src][1];
        Colours[dest] = Colours[src];
    }
};

// One vertex of a front-end triangle strip or quad list.
struct ePolyVertex {
    float x, y, z;
    unsigned int colour;  // 0xRRGGBBAA
    float u, v, q, t;
};
