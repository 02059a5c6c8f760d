// Inside the rasteriser: the frame buffer, the vertex pipeline's output,
// set-up triangles, the texture cache and the sampler, shared by its files.
#pragma once

#include <memory>
#include <vector>

#include "host/gx/GXRaster.h"

// Exact stand-ins for the library's rounding on the pixel and set-up paths,
// where a call costs more than the arithmetic: std::lround of a value from 0
// to 2^30, and std::floor of one within +-2^23.
inline s32 GXRasterRound(f32 v) { return s32(double(v) + 0.5); }
inline s32 GXRasterFloor(f32 v) {
    const s32 i = s32(v);
    return f32(i) > v ? i - 1 : i;
}
// std::lround of a value within +-2^23: there the fraction left by
// truncation is exact, and halves round away from zero.
inline s32 GXRasterRoundSigned(f32 v) {
    const s32 i = s32(v);
    const f32 fraction = v - f32(i);
    return i + (fraction >= 0.5f) - (fraction <= -0.5f);
}

// The per-pixel paths are built twice, for any x86-64 processor and for one
// with AVX2 (the same SSE arithmetic in three-operand forms, with fewer
// moves), and the program takes the second where the processor has it.
// Not FMA: a fused multiply-add rounds once and would change pixels.
// clang (the fuzz build's compiler) fails on cloned functions in 32-bit code:
// there the paths are built once.
#if defined(__clang__)
#define GX_RASTER_PIXEL_PATH
#else
#define GX_RASTER_PIXEL_PATH __attribute__((target_clones("avx2", "default")))
#endif

// --- frame buffer --------------------------------------------------------------
constexpr u32 GX_RASTER_TILE = 64;  // tile side in pixels
constexpr u32 GX_RASTER_TILES_X = (GX_EFB_WIDTH + GX_RASTER_TILE - 1) / GX_RASTER_TILE;
constexpr u32 GX_RASTER_TILES_Y = (GX_EFB_HEIGHT + GX_RASTER_TILE - 1) / GX_RASTER_TILE;
constexpr u32 GX_RASTER_TILES = GX_RASTER_TILES_X * GX_RASTER_TILES_Y;
constexpr u32 GX_DEPTH_MAX = 0xFFFFFF;

// On cache lines of its own, so tiles side by side share none.
struct alignas(64) GXRasterEfb {
    GXColor colour[GX_EFB_WIDTH * GX_EFB_HEIGHT];
    u32 depth[GX_EFB_WIDTH * GX_EFB_HEIGHT];
};
GXRasterEfb& GXRasterFrame();
// A colour or depth as the pixel format keeps it: RGBA6 six bits a channel,
// RGB565 five-six-five, alpha 0xFF without an alpha channel; Z16 the top 16
// bits of the depth. Narrow fields widen again by repeating their top bits.
inline u8 GXRasterWiden(u8 v, u32 bits) {
    return u8((v >> (8 - bits) << (8 - bits)) | (v >> (8 - bits) >> (2 * bits - 8)));
}
inline GXColor GXRasterNarrowColour(u32 pixelFmt, GXColor c) {
    if (pixelFmt == GX_PF_RGBA6_Z24)
        return {GXRasterWiden(c.r, 6), GXRasterWiden(c.g, 6), GXRasterWiden(c.b, 6), GXRasterWiden(c.a, 6)};
    if (pixelFmt == GX_PF_RGB565_Z16) return {GXRasterWiden(c.r, 5), GXRasterWiden(c.g, 6), GXRasterWiden(c.b, 5), 255};
    return {c.r, c.g, c.b, 255};
}
inline u32 GXRasterNarrowDepth(u32 pixelFmt, u32 depth) {
    return pixelFmt == GX_PF_RGB565_Z16 ? (depth & 0xFFFF00) | (depth >> 16) : depth;
}

// --- vertex pipeline ---------------------------------------------------------------
struct GXRasterVertex {
    f32 clip[4];
    f32 colour[2][4];  // channel outputs, 0 to 255
    f32 tex[8][3];     // s, t, q
};
// Works out only the colour channels (bit per channel) and texture
// coordinates (bit per coordinate) asked for; the others read 0 and (0, 0, 1).
void GXRasterTransform(const GXHostState& state, const GXHostVertex& in, GXRasterVertex* out, u32 channels = 3,
                       u32 coords = 0xFF);
// What a draw that reads `channelsRead` and `coordsRead` needs worked out:
// with the channels and coordinates the coordinates it reads are made from.
void GXRasterTransformNeeds(const GXHostState& state, u32 channelsRead, u32 coordsRead, u32* channels, u32* coords);

// --- textures ------------------------------------------------------------------------
// A decoded image with every level it samples, from the texture cache.
struct GXRasterTexture {
    u32 image = 0, bytes = 0;  // the main memory it was decoded from
    u32 width = 0, height = 0, format = 0, levels = 0;
    std::vector<u16> palette;  // a colour-index image's palette entries, as decoded
    u32 tlutFormat = 0;
    bool unreadable = false;
    u32 offset[12] = {}, levelWidth[12] = {}, levelHeight[12] = {};
    std::vector<GXColor> texels;
    // The bytes it was decoded from, and the invalidation it was last found
    // unchanged at: an invalidation only makes it compare them again.
    std::vector<u8> source;
    u32 checkedAt = 0;
};
// What an unreadable texture samples as: opaque magenta.
constexpr GXColor GX_RASTER_UNREADABLE = {255, 0, 255, 255};

// The cached decode of a texture map (decoded on first use).
const GXRasterTexture* GXRasterTextureFor(const GXHostState& state, u32 map);
// Drops every cached texture, or those that overlap [address, address + size).
// A dropped texture is no longer found, but stays readable by the draws that
// hold it until GXRasterReleaseTextures, which the back end calls once no
// draw is left.
void GXRasterDropTextures();
// GXInvalidateTexAll: each cached texture compares the memory it was decoded
// from on its next use and is dropped and decoded again only if it changed.
void GXRasterInvalidateTextures();
u32 GXRasterTextureCount();
void GXRasterDropTexturesIn(u32 address, u32 size);
// Puts a texture decoded elsewhere (a copy's) into the cache, as found
// unchanged at the latest invalidation.
void GXRasterKeepTexture(std::unique_ptr<GXRasterTexture> texture);
void GXRasterReleaseTextures();
// The same, keeping those in `held` (sorted by address).
void GXRasterReleaseTexturesBut(const std::vector<const GXRasterTexture*>& held);
u32 GXRasterDroppedTextureCount();

// Samples a 2 x 2 quad (pixels (0,0), (1,0), (0,1), (1,1)) at normalised
// coordinates; the level of detail comes from the differences across it,
// or across (lodS, lodT) when given. Only the pixels in `mask` are filtered.
// A quad's level of detail, kept for the quad's next sample: one with the
// same coordinates for its differences, texture size and settings reuses it.
// Where a quad's bilinear reads fall in one level: each corner's texel
// (across, then down) for each pixel as an offset into the level, whether
// every pixel's second texel across follows its first (a row is then one
// 8-byte read), and the weights in 1/256 of the second texel across (w)
// and down (v), in 16-bit lanes as the reads take them; with the
// coordinates, level size and wrap modes they were worked out for.
struct GXRasterFootprint {
    bool valid = false, adjacent = false;
    bool centred = false;  // every weight 0: each pixel reads its first texel alone
    f32 s[4], t[4];
    s32 w, h;
    u32 wrapS, wrapT;
    alignas(16) u32 texel[4][4];  // [corner][pixel]
    // [pixels 0-1 or 2-3] then across: [256 - w or w][four lanes a pixel],
    // down: [first or second pixel][(256 - v, v) four times].
    alignas(16) s16 across[2][2][8], down[2][2][8];
};
struct GXRasterLodMemo {
    bool valid = false;
    f32 key[13];  // s and t of the differences, width, height, bias, min and max LOD
    u8 flags[3];  // edge LOD, anisotropy, bias clamp
    f32 lod, axis[2];
    u32 taps;
    // Kept for the quad's next read of a texture of the same size at the
    // same coordinates: the first and the second level it mixes.
    GXRasterFootprint footprint[2];
};
void GXRasterSampleQuad(const GXRasterTexture& texture, const GXHostTexMap& map, const f32 s[4], const f32 t[4],
                        GXColor out[4], const f32* lodS = nullptr, const f32* lodT = nullptr, u32 mask = 0xF,
                        GXRasterLodMemo* memo = nullptr);
// What a quad of a map filtered bilinearly within and between its levels,
// without anisotropy, reads at normalised coordinates (its four pixels'):
// the first level, the second, and the second's weight in 1/256, as
// GXRasterSampleQuad decides them.
void GXRasterQuadLevels(const GXRasterTexture& texture, const GXHostTexMap& map, const f32 ls[4], const f32 lt[4],
                        u32 out[3]);
// Two maps that read alike at any coordinate apart from their texels: the
// same sizes of every level, filters, wraps and level-of-detail settings.
bool GXRasterSamplesAlike(const GXRasterTexture& a, const GXHostTexMap& ma, const GXRasterTexture& b,
                          const GXHostTexMap& mb);
// GXRasterSampleQuad for `n` alike maps at the same coordinates (no
// separate LOD coordinates), each into its `out`: they share the level of
// detail and the footprints, so each further map costs its texel reads.
void GXRasterSampleQuadsAlike(const GXRasterTexture* const texture[], const GXHostTexMap* const map[], u32 n,
                              const f32 s[4], const f32 t[4], GXColor* const out[], u32 mask, GXRasterLodMemo* memo);

// --- set-up and pixels ----------------------------------------------------------------
constexpr u32 GX_RASTER_MAX_STAGES = 16, GX_RASTER_MAX_IND = 4;

// One half (colour or alpha) of a combiner stage's arithmetic.
struct GXRasterTevOp {
    u8 op = GX_TEV_ADD, shift = 8;  // the shift back to whole units, after the scale
    bool compare = false, subtract = false;
    s32 bias = 0;          // in 1/256
    s32 lo = 0, hi = 255;  // the clamp
};
// A quad's stages read their values from rows of [channel red to alpha]
// [pixel]; the first rows start from the draw: PREV and REG0-2, the
// konstant colours K0-K3, and three rows of constants.
constexpr u32 GX_RASTER_TEV_START_ROWS = 11;
// A combiner stage's settings as each pixel reads them, worked out once a
// primitive, so that a quad runs the stages deciding as little as it can:
// where its inputs lie among the values a quad holds (swaps and konstant
// selections included), what it does besides its arithmetic, and the
// arithmetic of its colour and alpha halves as the SSE2 lanes take it.
struct GXRasterStagePlan {
    u8 in[4][4] = {};                // for inputs a to d, the value (4 row + channel) red to alpha read
    u8 colourOut = 0, alphaOut = 3;  // the values red and alpha are written to (green, blue follow red)
    u32 steps = 0;                   // what it does besides the add or subtract (bit per step)
    u8 kind = 0;  // which form of the arithmetic runs it
    u8 ras = 2;   // rasterised colour: channel 0 or 1, 2 none, 3 bump alpha, 4 bump alpha widened
    u8 slot = 0;  // the row its texel is laid out in (for a read now, the first of its group's)
    u8 group[GX_MAX_TEXMAP] = {}, groupSize = 0;  // maps read alike in one go with this one's, itself first
    bool indirect = false, textured = false;
    f32 size[2] = {1, 1};  // the texture's width and height, when textured
    GXRasterTevOp colourOp, alphaOp;
    // Red, green and blue take the colour half's arithmetic, alpha the alpha
    // half's, lane by lane: [0] red and green, [1] blue and alpha. In 16-bit
    // lanes: d 2^(8 - shift) + bias 2^(8 - shift) / 256 +- (lerp + round) /
    // 2^shift, the division a multiply-high by 2^(16 - shift). In 32-bit
    // lanes: the bias with the half that rounds, and the negation of a
    // subtract. Then the clamps.
    alignas(16) u16 round16[2][8] = {}, divide[2][8] = {};
    alignas(16) s16 sign[2][8] = {}, dScale[2][8] = {}, biasScaled[2][8] = {};
    alignas(16) s32 round[2][4] = {};
    alignas(16) s16 low[2][8] = {}, high[2][8] = {}, negate[2][8] = {};
    // c's weights m and 256 - m, when c reads only the draw's konstants and
    // constants.
    alignas(16) s16 weight[2][8] = {}, rest[2][8] = {};
};
// How a quad's values start: the rows (bit per row) it takes from `lanes`,
// those read before a stage writes them (the registers until the stages are
// planned), and the rasterised channels it lays out (bit 0, bit 1).
struct GXRasterTevStart {
    u16 rows = 0xF;
    u8 channels = 0;
    alignas(16) s16 lanes[GX_RASTER_TEV_START_ROWS][4][4] = {};
};

// A draw whose rows of pixels can be shaded eight at a time with the
// processor's AVX2 (GXRasterDrawSpans): up to eight stages, none comparing
// or indirect, reading the draw's constants, the registers, the rasterised
// channels and plain bilinear reads, of one level or mipmapped (without
// anisotropy), under clamp or a repeat on sides of a power of two. The post
// effects' full-screen passes draw so, and most of the scene. Worked out
// with the stages' plans.
constexpr u32 GX_RASTER_SPAN_STAGES = 8, GX_RASTER_SPAN_SLOTS = 8;
struct GXRasterSpanStage {
    // For inputs a to d of red to alpha, the value read: 0-15 a register's
    // channel (4 register + channel), 16-43 a constant, 48-55 a rasterised
    // channel's (48 + 4 channel + component), 64 + 4 slot + channel a texel
    // read.
    u8 in[4][4] = {};
    u8 colourOut = 0, alphaOut = 3;  // the register values written (green and blue follow red)
    // The maps read now, at `coord`, into slots `slot` on (the first map's
    // footprint serving them all), scaled by the first map's size.
    u8 reads = 0, slot = 0, coord = 0;
    bool mip = false;  // they read the levels each quad's level of detail picks
    u8 coordsOf = 0;   // the first stage that reads at the same coordinate and size (itself if none)
    u8 map[GX_MAX_TEXMAP] = {};
    f32 size[2] = {1, 1};
    // Colour, then alpha: r = clamp(d 2^(8 - shift) + biasScaled +- ((lerp +
    // round16) >> shift), lo, hi) in narrow form, or clamp((256 d +- lerp +
    // round) >> shift, lo, hi) when it halves (wide).
    // How the half's channels' results come: worked out (0), the same for
    // every pixel (1, `fixed`: its inputs are all the draw's or an earlier
    // fixed result), d clamped (2: a, b and c read zero), or worked out
    // without a scale, bias, subtract or clamp of a, b and c (3: inputs
    // known to lie within 0-255).
    struct Half {
        s32 shift = 8, round16 = 128, biasScaled = 0, round = 128, lo = 0, hi = 255;
        bool subtract = false, wide = false;
        u8 form = 0;
    } half[2];
    s32 fixed[4] = {};
};
struct GXRasterSpan {
    bool on = false;
    bool test = false, write = false;  // compares its depths (other than ALWAYS); writes them
    bool alphaTest = false;            // its alpha compare may discard pixels
    bool mip = false;                  // a stage reads mipmapped
    u8 stages = 0;
    u8 channels = 0;  // the rasterised channels the stages read (bit 0, bit 1)
    u16 regsRead = 0;  // the register values read before a stage writes them (bit per value)
    s32 value[44] = {};  // the registers as the stages start, then the konstants and constants
    GXRasterSpanStage stage[GX_RASTER_SPAN_STAGES];
};

// The pixel state one primitive draws with: the combiner's stages with
// their textures, the indirect stages, and the operations after the combiner.
struct GXRasterDraw {
    u8 numStages = 1, numInd = 0;
    GXHostTevStage stage[GX_RASTER_MAX_STAGES];
    // Worked out from the settings around them, as is `tevStart`
    // (GXRasterSameSettings compares what lies between).
    GXRasterStagePlan plan[GX_RASTER_MAX_STAGES];
    GXRasterSpan span;
    const GXRasterTexture* texture[GX_MAX_TEXMAP] = {};
    GXHostTexMap map[GX_MAX_TEXMAP];
    u8 indOrder[GX_RASTER_MAX_IND][2] = {}, indScale[GX_RASTER_MAX_IND][2] = {};
    s32 indMtx[3][2][3] = {};  // in 1/1024
    s8 indMtxScale[3] = {};
    s16 reg[4][4] = {};        // PREV, REG0-2 as the frame starts the stages
    GXRasterTevStart tevStart;  // the quad's values as the stages start
    u8 konst[4][4] = {}, swap[4][4] = {};
    u8 coordsUsed = 0;         // texture coordinates any stage reads
    u8 channelsUsed = 0;       // rasterised colour channels (bit 0, bit 1) any stage reads
    u8 alphaCompare[5] = {GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0};
    u8 fogType = 0;
    f32 fog[4] = {};
    u8 fogColour[3] = {};
    bool perspective = true;
    u8 blend[4] = {GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY};
    u8 dstAlpha[2] = {};
    u8 zCompare = 1, zFunc = GX_LEQUAL, zUpdate = 1, zEarly = 1, colourUpdate = 1, alphaUpdate = 1, pixelFmt = 0;
    s32 clip[4] = {};  // scissor within the frame buffer: x0, y0, x1, y1 (exclusive)
};
// Whether the alpha compare can discard a pixel: both compares ALWAYS pass
// every one, unless XOR joins them.
inline bool GXRasterAlphaTested(const GXRasterDraw& d) {
    const u8* a = d.alphaCompare;
    return a[0] != GX_ALWAYS || a[3] != GX_ALWAYS || a[2] == GX_AOP_XOR;
}
// The rasterised channel a stage's channel choice reads: 0, 1, or 2 for none.
inline u32 GXRasterChannelOf(u32 channel) {
    if (channel == GX_COLOR0 || channel == GX_ALPHA0 || channel == GX_COLOR0A0) return 0;
    if (channel == GX_COLOR1 || channel == GX_ALPHA1 || channel == GX_COLOR1A1) return 1;
    return 2;
}
// The draw state from the processor state (stage counts clamped, with a report).
void GXRasterDrawFor(const GXHostState& state, GXRasterDraw* draw);
// The same without the stages' plans and the quad's start (`plan`,
// `tevStart`), into a value-initialised draw.
void GXRasterSettingsFor(const GXHostState& state, GXRasterDraw* draw);
// Whether two value-initialised draws hold the same settings, byte for byte
// (the plans aside): the one planned may then serve for both.
bool GXRasterSameSettings(const GXRasterDraw& a, const GXRasterDraw& b);
// Works out the stages' plans from their settings (GXRasterDrawFor calls it).
void GXRasterPlanStages(GXRasterDraw* draw);

// A set-up triangle: positions in 1/16 pixel, wound clockwise on screen.
struct GXRasterTriangle {
    u32 draw;
    s32 x[3], y[3];
    s64 area;
    s32 box[4];           // pixels x0, y0, x1, y1 (exclusive), within the draw's clip
    bool topLeft[3];      // edge i runs from vertex i to vertex i + 1
    f32 z[3], invW[3];    // depth 0 to 0xFFFFFF; 1 / w
    f32 colour[3][2][4];  // channel colours / w
    GXColor flat[2];      // a channel of one whole-number colour at every vertex
    u8 flatChannels;      // which channels are flat (bit 0, bit 1)
    f32 tex[3][8][3];     // s / w, t / w, q / w
};

// A triangle's edge functions at the pixel centre (X0, Y0), in 1/16 pixel:
// edge i runs from vertex i to vertex i + 1, E = ex (X - xi) + ey (Y - yi)
// (the rasteriser steps it from pixel to pixel rather than recomputing it).
// Returns whether every value they reach from there to (X1, Y1) fits 32
// bits with room for the steps.
inline bool GXRasterEdges(const GXRasterTriangle& t, s64 X0, s64 Y0, s64 X1, s64 Y1, s64 ex[3], s64 ey[3], s64 e[3]) {
    auto abs = [](s64 v) { return v < 0 ? -v : v; };
    auto larger = [](s64 a, s64 b) { return a > b ? a : b; };
    bool narrow = true;
    for (u32 i = 0; i < 3; ++i) {
        const u32 j = (i + 1) % 3;
        ex[i] = -s64(t.y[j] - t.y[i]);
        ey[i] = s64(t.x[j] - t.x[i]);
        e[i] = ex[i] * (X0 - t.x[i]) + ey[i] * (Y0 - t.y[i]);
        const s64 reach = abs(ex[i]) * larger(abs(X0 - t.x[i]), abs(X1 - t.x[i])) +
                          abs(ey[i]) * larger(abs(Y0 - t.y[i]), abs(Y1 - t.y[i]));
        narrow = narrow && reach < (s64(1) << 30);
    }
    return narrow;
}

// Clips a primitive's triangles to the view volume and guard band, culls
// them and sets them up; appends what remains.
void GXRasterSetUp(const GXHostState& state, const GXHostPrimitive& primitive, u32 draw, const GXRasterDraw& d,
                   std::vector<GXRasterTriangle>* out);
// Draws a triangle's pixels inside one tile.
void GXRasterDrawTile(const GXRasterTriangle& triangle, const GXRasterDraw& draw, u32 tile);
// The same within rows [r0, r1) of the frame buffer, r0 and r1 even: the
// pixels GXRasterDrawTile draws there, the same to the byte.
void GXRasterDrawTileRows(const GXRasterTriangle& triangle, const GXRasterDraw& draw, u32 tile, s32 r0, s32 r1);
// The same as GXRasterDrawTileRows for a draw whose span plan is on, eight
// pixels of a row at a time, the same to the byte; false (nothing drawn)
// where the processor has no AVX2 or spans are turned off.
bool GXRasterDrawSpans(const GXRasterTriangle& triangle, const GXRasterDraw& draw, u32 tile, s32 r0, s32 r1);
// Turns the span path on or off (on by default; tests compare the two), and
// counts the triangles it has drawn in a tile.
void GXRasterSetSpans(bool on);
u64 GXRasterSpanDraws();
// Whether a draw's depths come out the same without its colours: its
// depth test and write come before the combiner, or no alpha compare
// discards pixels after it.
bool GXRasterDepthStandsAlone(const GXRasterDraw& draw);
// Draws only the depths a triangle writes inside one tile (for a draw whose
// depths stand alone): the same depths as GXRasterDrawTile, no colour written.
void GXRasterDrawTileDepth(const GXRasterTriangle& triangle, const GXRasterDraw& draw, u32 tile);

// --- the combiner and the pixel operations ----------------------------------------------
// Per pixel of a quad: the rasterised channel colours, the texture
// coordinates (normalised s, t) and the stages' samples and registers.
struct GXRasterQuadInputs {
    GXColor channel[2][4];
    f32 s[8][4], t[8][4];
};
// Runs the combiner's stages on a quad's pixels, with the indirect stages
// first; returns the colours. Textures are read for the pixels in `mask`
// alone (the others read transparent black), and only their colours count.
void GXRasterCombine(const GXRasterDraw& d, const GXRasterQuadInputs& in, u32 mask, GXColor out[4]);
// One combiner stage's arithmetic on one channel (exposed for the tables of
// cases): inputs a, b, c (0-255), d (signed), the op, bias, scale and clamp.
s32 GXRasterTevChannel(s32 a, s32 b, s32 c, s32 d, u32 op, u32 bias, u32 scale, bool clamp);
// A depth or alpha compare of `value` against `reference`.
inline bool GXRasterCompare(u32 func, u32 value, u32 reference) {
    switch (func) {
    case GX_NEVER: return false;
    case GX_LESS: return value < reference;
    case GX_EQUAL: return value == reference;
    case GX_LEQUAL: return value <= reference;
    case GX_GREATER: return value > reference;
    case GX_NEQUAL: return value != reference;
    case GX_GEQUAL: return value >= reference;
    default: return true;
    }
}
// The alpha compare on a combined alpha.
bool GXRasterAlphaPasses(const GXRasterDraw& d, u8 alpha);
// Fog on a combined colour at a depth (0 to 0xFFFFFF).
GXColor GXRasterFog(const GXRasterDraw& d, GXColor colour, f32 depth);
// The same on a quad's four pixels at once.
void GXRasterFogQuad(const GXRasterDraw& d, GXColor colour[4], const f32 depth[4]);
// Blending or the logic operation with the stored colour, destination alpha
// and the update masks; returns the colour to store.
GXColor GXRasterBlend(const GXRasterDraw& d, GXColor source, GXColor stored);
// The same on a quad's pixels in `mask`, stored into the frame buffer's
// colours from `stored`, the quad's first pixel.
void GXRasterBlendQuad(const GXRasterDraw& d, const GXColor source[4], u32 mask, GXColor* stored);

// --- copies ----------------------------------------------------------------------------
// A texture or display copy out of the frame buffer: checked, a refusal
// reported (a refused copy writes nothing), then made from the frame buffer
// as it stands.
bool GXRasterCopyAccepted(const GXHostState& state, bool display, u32 dest);
void GXRasterMakeCopy(const GXHostState& state, bool display, u32 dest);
// An accepted copy made in parts of whole destination rows (of tiles, for
// a texture copy), which workers may make side by side, then finished on
// one thread: the textures it overwrites are dropped, and a texture copy's
// texels, decoded as a draw samples one level of its size and format, are
// kept in the cache in their place.
struct GXRasterCopyJob {
    GXRasterCopyJob(const GXHostState& state, bool display, u32 dest, u32 parts);
    void makePart(u32 part);
    void finish();

    const GXHostState& state;
    bool display;
    u32 dest, parts = 0, rows = 0;
    std::unique_ptr<GXRasterTexture> texture;
};
// The frame-buffer rectangle a texture copy reads (x0, y0, x1, y1, exclusive, within it).
void GXRasterCopyRect(const GXHostState& state, s32 rect[4]);
// A rectangle of the frame buffer (x0, y0, x1, y1, exclusive, within it)
// set to one colour and depth.
struct GXRasterFill {
    s32 rect[4] = {};
    GXColor colour{};
    u32 depth = 0;
};
// The clear that may follow a copy: its source rectangle, the clear colour
// and depth as the pixel format keeps them.
GXRasterFill GXRasterClearOf(const GXHostState& state, bool display);
