// The demo cars' part shapes and the layout of their body skin. A part is a
// box whose top face may be drawn in (a cabin's sloping screens, a body's
// tumble-home) and moved, or a round prism about the car's width (a wheel).
// Every face is unwrapped into the part's own rectangle of the skin, so a
// stroke or a vinyl on the skin lands on that face alone; the skin and the
// garage's picking mask are painted from the same rectangles.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "lib/GXTextureWriter.h"
#include "lib/SolidWriter.h"

namespace DemoCarShapes {

// A rectangle of the skin in texture coordinates (0 to 1): u0, v0, u1, v1.
using SkinRect = std::array<float, 4>;

struct PartShape {
    float half[3] = {};    // half-extents in model axes (x forward, y left, z up)
    float centre[3] = {};
    float taper[3] = {};   // the top face drawn in from the front, the rear and each side
    float shift[2] = {};   // the top face moved along x and y
    int sides = 0;         // 0: a box; else a prism of that many sides about y
    SkinRect skin = {0.0f, 0.0f, 1.0f, 1.0f};
};

// The part's solid under `texture`, its top raised by `lift`; its morph
// vertices carry the drawn ones (positions, normals, texture coordinates).
SolidSource MakePartSolid(const std::string& name, const PartShape& shape, float lift, const std::string& texture);

// The rectangles of the skin the part's faces are unwrapped into.
std::vector<SkinRect> FaceRects(const PartShape& shape);

// A part's place in the skin and what is painted there: the region code the
// garage picks it by, whether its sides get door seams, and how dark it is
// (glass and tyres are dark under any paint; a wheel's hub stays light).
struct SkinArea {
    std::string slot;
    PartShape shape;
    int code = 0;
    bool doors = false;
    float shade = 1.0f;
};

// The skin painted over the layout: `rgb` with darker seams along each
// face's edges (and door lines), so the layout shows under any paint.
// Between the faces the image is `background`: a part's own skin, layered
// over the car's, is clear (green 0) there.
std::vector<GXColor> SkinImage(const std::vector<SkinArea>& areas, int size, GXColor rgb, GXColor background);
// The picking mask: green 16 × code inside each area, `fallback`'s elsewhere.
std::vector<GXColor> PickingImage(const std::vector<SkinArea>& areas, int size, int fallback);

// One mark of a vinyl: a band or a disc of `colour` on face `face` of a
// slot's part (0 top, 1 right side, 2 left side, 3 front, 4 back), placed in
// that face's own coordinates (0 to 1 along the car or round, across or up).
// A band is u0, v0, u1, v1; a disc is its centre u, v and its radius as a
// share of the face's shorter edge, in metres on the car (it is round there).
struct VinylMark {
    std::string slot;
    int face = 0;
    bool disc = false;
    std::array<float, 4> at = {};
    GXColor colour = {0xFF, 0xFF, 0xFF, 0xFF};
};

// A vinyl's skin: white (it multiplies the paint under it unchanged) but
// for its marks, laid over the same layout as the body skin.
std::vector<GXColor> VinylImage(const std::vector<SkinArea>& areas, int size, const std::vector<VinylMark>& marks);

}  // namespace DemoCarShapes
