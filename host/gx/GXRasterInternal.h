// Inside the rasteriser: the frame buffer, the vertex pipeline's output,
// set-up triangles, the texture cache and the sampler, shared by its files.
#pragma once

#include <vector>

#include "host/gx/GXRaster.h"

// --- frame buffer --------------------------------------------------------------
constexpr u32 GX_RASTER_TILE = 32;  // tile side in pixels
constexpr u32 GX_RASTER_TILES_X = (GX_EFB_WIDTH + GX_RASTER_TILE - 1) / GX_RASTER_TILE;
constexpr u32 GX_RASTER_TILES_Y = (GX_EFB_HEIGHT + GX_RASTER_TILE - 1) / GX_RASTER_TILE;
constexpr u32 GX_RASTER_TILES = GX_RASTER_TILES_X * GX_RASTER_TILES_Y;
constexpr u32 GX_DEPTH_MAX = 0xFFFFFF;

struct GXRasterEfb {
    GXColor colour[GX_EFB_WIDTH * GX_EFB_HEIGHT];
    u32 depth[GX_EFB_WIDTH * GX_EFB_HEIGHT];
};
GXRasterEfb& GXRasterFrame();
// A colour or depth as the pixel format keeps it: RGBA6 six bits a channel,
// RGB565 five-six-five, alpha 0xFF without an alpha channel; Z16 the top 16
// bits of the depth. Narrow fields widen again by repeating their top bits.
GXColor GXRasterNarrowColour(u32 pixelFmt, GXColor colour);
u32 GXRasterNarrowDepth(u32 pixelFmt, u32 depth);

// --- vertex pipeline ---------------------------------------------------------------
struct GXRasterVertex {
    f32 clip[4];
    f32 colour[2][4];  // channel outputs, 0 to 255
    f32 tex[8][3];     // s, t, q
};
void GXRasterTransform(const GXHostState& state, const GXHostVertex& in, GXRasterVertex* out);

// --- textures ------------------------------------------------------------------------
// A decoded image with every level it samples, from the texture cache.
struct GXRasterTexture {
    u32 image = 0, bytes = 0;  // the main memory it was decoded from
    u32 width = 0, height = 0, format = 0, levels = 0;
    u32 tlutKey = 0;  // palette slot and loads, for colour-index formats
    bool unreadable = false;
    u32 offset[12] = {}, levelWidth[12] = {}, levelHeight[12] = {};
    std::vector<GXColor> texels;
};
// What an unreadable texture samples as: opaque magenta.
constexpr GXColor GX_RASTER_UNREADABLE = {255, 0, 255, 255};

// The cached decode of a texture map (decoded on first use).
const GXRasterTexture* GXRasterTextureFor(const GXHostState& state, u32 map);
// Drops every cached texture, or those that overlap [address, address + size).
void GXRasterDropTextures();
u32 GXRasterTextureCount();
void GXRasterDropTexturesIn(u32 address, u32 size);

// Samples a 2 x 2 quad (pixels (0,0), (1,0), (0,1), (1,1)) at normalised
// coordinates; the level of detail comes from the differences across it.
void GXRasterSampleQuad(const GXRasterTexture& texture, const GXHostTexMap& map, const f32 s[4], const f32 t[4],
                        GXColor out[4]);

// --- set-up and pixels ----------------------------------------------------------------
// The pixel state one primitive draws with.
enum : u8 { GX_RASTER_SRC_TEXTURE = 0, GX_RASTER_SRC_COLOUR = 1, GX_RASTER_SRC_CONSTANT = 2 };
struct GXRasterDraw {
    u8 source = GX_RASTER_SRC_CONSTANT;
    GXColor constant = {255, 255, 255, 255};
    const GXRasterTexture* texture = nullptr;
    GXHostTexMap map;
    u8 zCompare = 1, zFunc = GX_LEQUAL, zUpdate = 1, colourUpdate = 1, alphaUpdate = 1, pixelFmt = 0;
    s32 clip[4] = {};  // scissor within the frame buffer: x0, y0, x1, y1 (exclusive)
};

// A set-up triangle: positions in 1/16 pixel, wound clockwise on screen.
struct GXRasterTriangle {
    u32 draw;
    s32 x[3], y[3];
    s64 area;
    s32 box[4];           // pixels x0, y0, x1, y1 (exclusive), within the draw's clip
    bool topLeft[3];      // edge i runs from vertex i to vertex i + 1
    f32 z[3], invW[3];    // depth 0 to 0xFFFFFF; 1 / w
    f32 colour[3][4];     // colour / w
    f32 tex[3][3];        // s / w, t / w, q / w
};

// Clips a primitive's triangles to the view volume and guard band, culls
// them and sets them up; appends what remains.
void GXRasterSetUp(const GXHostState& state, const GXHostPrimitive& primitive, u32 draw, const GXRasterDraw& d,
                   std::vector<GXRasterTriangle>* out);
// Draws a triangle's pixels inside one tile.
void GXRasterDrawTile(const GXRasterTriangle& triangle, const GXRasterDraw& draw, u32 tile);

// --- copies ----------------------------------------------------------------------------
void GXRasterCopy(const GXHostState& state, bool display, u32 dest, bool clear);
