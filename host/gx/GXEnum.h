// The graphics processor's types, objects and enumerations. Values that data
// or the game's own numbers depend on are the console's (texture formats,
// primitive opcodes, texture-matrix ids, fog types); every other value is
// ours and defined only here.
#pragma once

#include "host/os/OSTypes.h"

// Defines the vocabulary shared by the code that issues graphics commands and the decoder that
// reads them back. Many values are more than labels: they are packed into opcodes and bit fields,
// used as row numbers or array indices, or narrowed to a byte on decoding, so changing one means
// checking those uses too. Some enumerations reuse a number for different meanings, which only the
// accompanying attribute or stage half can tell apart. The descriptor structures carry the
// settings in plain form, two of them with a fixed size.
typedef f32 Mtx[3][4];
typedef f32 Mtx44[4][4];
// A Mtx or Mtx44 argument decays to this type, and the number of rows is lost on the way.
typedef f32 (*MtxPtr)[4];
// A byte, not a bool, so assignments are not reduced to 0 or 1: 2 stays 2, and 256 becomes 0.
typedef u8 GXBool;
constexpr GXBool GX_FALSE = 0;
constexpr GXBool GX_TRUE = 1;

struct GXColor {
    u8 r, g, b, a;
};
typedef GXColor _GXColor;

// --- geometry ---------------------------------------------------------------
// Primitive opcodes as they stand in the command stream; the vertex format
// goes in the low three bits.
enum GXPrimitive : u32 { GX_QUADS = 0x80, GX_TRIANGLES = 0x90, GX_TRIANGLESTRIP = 0x98 };
// Eight formats fill the three free bits of a primitive opcode. GX_MAX_VTXFMT is a count, not a
// format: GX_TRIANGLES | 8 would be 0x98, a triangle strip.
enum GXVtxFmt : u32 {
    GX_VTXFMT0 = 0, GX_VTXFMT1, GX_VTXFMT2, GX_VTXFMT3, GX_VTXFMT4, GX_VTXFMT5, GX_VTXFMT6, GX_VTXFMT7,
    GX_MAX_VTXFMT
};
// The order fixes each attribute's two-bit place in the vertex descriptor command as well as its
// index in the decoder's arrays, so the numbers cannot be shuffled on one side alone.
enum GXAttr : u32 {
    GX_VA_PNMTXIDX = 0,
    GX_VA_TEX0MTXIDX, GX_VA_TEX1MTXIDX, GX_VA_TEX2MTXIDX, GX_VA_TEX3MTXIDX,
    GX_VA_TEX4MTXIDX, GX_VA_TEX5MTXIDX, GX_VA_TEX6MTXIDX, GX_VA_TEX7MTXIDX,
    GX_VA_POS = 9, GX_VA_NRM = 10, GX_VA_CLR0 = 11, GX_VA_CLR1 = 12,
    GX_VA_TEX0 = 13, GX_VA_TEX1, GX_VA_TEX2, GX_VA_TEX3, GX_VA_TEX4, GX_VA_TEX5, GX_VA_TEX6, GX_VA_TEX7,
    GX_VA_NBT = 21,
    GX_VA_MAX_ATTR = 22,
    GX_VA_NULL = 0xFF
};
// Has to fit in two bits. Zero means the attribute is absent from the vertex, and a primitive
// whose position is GX_NONE is dropped.
enum GXAttrType : u32 { GX_NONE = 0, GX_DIRECT = 1, GX_INDEX8 = 2, GX_INDEX16 = 3 };
// The same number means different things for different attributes: 1 is XYZ for a position, NBT
// for a normal, RGBA for a colour and ST for a texture coordinate. Never interpret a count without
// its attribute.
enum GXCompCnt : u32 {
    GX_POS_XY = 0, GX_POS_XYZ = 1,
    GX_NRM_XYZ = 0, GX_NRM_NBT = 1, GX_NRM_NBT3 = 2,
    GX_CLR_RGB = 0, GX_CLR_RGBA = 1,
    GX_TEX_S = 0, GX_TEX_ST = 1
};
// Numeric and colour types overlap too: 3 is GX_S16 for a position but GX_RGBA4 for a colour. That
// is why the decoder validates attribute, count and type together.
enum GXCompType : u32 {
    GX_U8 = 0, GX_S8 = 1, GX_U16 = 2, GX_S16 = 3, GX_F32 = 4,
    GX_RGB565 = 0, GX_RGB8 = 1, GX_RGBX8 = 2, GX_RGBA4 = 3, GX_RGBA6 = 4, GX_RGBA8 = 5
};
struct GXVtxDescList {
    GXAttr attr;
    GXAttrType type;
};
struct GXVtxAttrFmtList {
    GXAttr attr;
    GXCompCnt cnt;
    GXCompType compType;
    // Number of fraction bits in a fixed-point component: a GX_S16 value of 384 with frac 8 means
    // 384 / 256 = 1.5.
    u8 frac;
};

// --- matrices and raster set-up -----------------------------------------------
// Matrix ids are row addresses in matrix memory: three rows apart.
enum GXPosNrmMtx : u32 {
    // The last matrix takes rows 27 to 29 and ends just where GX_TEXMTX0 begins, as both kinds
    // share one memory. The id divided by three also selects the normal matrix.
    GX_PNMTX0 = 0, GX_PNMTX1 = 3, GX_PNMTX2 = 6, GX_PNMTX3 = 9, GX_PNMTX4 = 12,
    GX_PNMTX5 = 15, GX_PNMTX6 = 18, GX_PNMTX7 = 21, GX_PNMTX8 = 24, GX_PNMTX9 = 27
};
// These ids must stay below 64, since the decoder sends larger ones to the post-transform memory.
// GX_IDENTITY names rows 60 to 62, the last full matrix within the 64 rows.
enum GXTexMtx : u32 {
    GX_TEXMTX0 = 30, GX_TEXMTX1 = 33, GX_TEXMTX2 = 36, GX_TEXMTX3 = 39, GX_TEXMTX4 = 42,
    GX_TEXMTX5 = 45, GX_TEXMTX6 = 48, GX_TEXMTX7 = 51, GX_TEXMTX8 = 54, GX_TEXMTX9 = 57,
    GX_IDENTITY = 60
};
// Post-transform texture matrices live in a memory of their own.
enum GXPTTexMtx : u32 { GX_PTTEXMTX0 = 64, GX_PTTEXMTX19 = 64 + 19 * 3, GX_PTIDENTITY = 125 };
enum GXTexMtxType : u32 { GX_MTX3x4 = 0, GX_MTX2x4 = 1 };
// The projection command carries six numbers rather than sixteen, so the type is needed to know
// which matrix elements they are.
enum GXProjectionType : u32 { GX_PERSPECTIVE = 0, GX_ORTHOGRAPHIC = 1 };
enum GXCullMode : u32 { GX_CULL_NONE = 0, GX_CULL_FRONT = 1, GX_CULL_BACK = 2, GX_CULL_ALL = 3 };

// --- lighting and texture-coordinate generation --------------------------------
enum GXChannelID : u32 {
    // The first four ids name single channels and index the decoder's control table; their lowest
    // bit picks the ambient and material register. GX_COLOR0A0 and GX_COLOR1A1 stand for a colour
    // and alpha pair.
    GX_COLOR0 = 0, GX_COLOR1, GX_ALPHA0, GX_ALPHA1, GX_COLOR0A0, GX_COLOR1A1, GX_COLOR_ZERO,
    GX_ALPHA_BUMP, GX_ALPHA_BUMPN, GX_COLOR_NULL = 0xFF
};
enum GXColorSrc : u32 { GX_SRC_REG = 0, GX_SRC_VTX = 1 };
// One bit per light, to be combined into a mask: GX_LIGHT0 | GX_LIGHT2 is 0x05. The light load
// command wants a number from 0 to 7 instead, so GX_LIGHT3 has to be sent as 3.
enum GXLightID : u32 {
    GX_LIGHT_NULL = 0, GX_LIGHT0 = 0x01, GX_LIGHT1 = 0x02, GX_LIGHT2 = 0x04, GX_LIGHT3 = 0x08,
    GX_LIGHT4 = 0x10, GX_LIGHT5 = 0x20, GX_LIGHT6 = 0x40, GX_LIGHT7 = 0x80
};
enum GXDiffuseFn : u32 { GX_DF_NONE = 0, GX_DF_SIGN = 1, GX_DF_CLAMP = 2 };
enum GXAttnFn : u32 { GX_AF_SPEC = 0, GX_AF_SPOT = 1, GX_AF_NONE = 2 };
// A light as the game sets it up before loading it.
struct GXLightObj {
    GXColor color;
    f32 pos[3];
    f32 dir[3];
    f32 a[3];  // angle attenuation
    f32 k[3];  // distance attenuation
};
enum GXTexCoordID : u32 {
    GX_TEXCOORD0 = 0, GX_TEXCOORD1, GX_TEXCOORD2, GX_TEXCOORD3, GX_TEXCOORD4, GX_TEXCOORD5,
    GX_TEXCOORD6, GX_TEXCOORD7, GX_MAX_TEXCOORD, GX_TEXCOORD_NULL = 0xFF
};
// Bump types run on from GX_TG_BUMP0, one per light, which takes up the values 2 to 9 before
// GX_TG_SRTG.
enum GXTexGenType : u32 { GX_TG_MTX3x4 = 0, GX_TG_MTX2x4 = 1, GX_TG_BUMP0 = 2, GX_TG_SRTG = 10 };
// Values 12 to 18 are the generated coordinates 0 to 6. Coordinate 7 has no value because it is
// the last one generated and nothing after it could read it.
enum GXTexGenSrc : u32 {
    GX_TG_POS = 0, GX_TG_NRM, GX_TG_BINRM, GX_TG_TANGENT,
    GX_TG_TEX0 = 4, GX_TG_TEX1, GX_TG_TEX2, GX_TG_TEX3, GX_TG_TEX4, GX_TG_TEX5, GX_TG_TEX6, GX_TG_TEX7,
    GX_TG_TEXCOORD0 = 12, GX_TG_COLOR0 = 19, GX_TG_COLOR1 = 20
};

// --- textures and palettes --------------------------------------------------------
enum GXTexMapID : u32 {
    GX_TEXMAP0 = 0, GX_TEXMAP1, GX_TEXMAP2, GX_TEXMAP3, GX_TEXMAP4, GX_TEXMAP5, GX_TEXMAP6, GX_TEXMAP7,
    GX_MAX_TEXMAP, GX_TEXMAP_NULL = 0xFF
};
// The low four bits of a depth format match the colour format with the same texel layout:
// GX_TF_Z16 (0x13) is laid out like GX_TF_IA8 (3). The C formats hold palette indices and need a
// palette loaded as well.
enum GXTexFmt : u32 {
    GX_TF_I4 = 0, GX_TF_I8 = 1, GX_TF_IA4 = 2, GX_TF_IA8 = 3, GX_TF_RGB565 = 4, GX_TF_RGB5A3 = 5,
    GX_TF_RGBA8 = 6, GX_TF_C4 = 8, GX_TF_C8 = 9, GX_TF_C14X2 = 10, GX_TF_CMPR = 14,
    GX_TF_Z8 = 0x11, GX_TF_Z16 = 0x13, GX_TF_Z24X8 = 0x16,
    // Formats a copy writes.
    GX_CTF_R4 = 0x20, GX_CTF_RA4 = 0x22, GX_CTF_RA8 = 0x23, GX_CTF_A8 = 0x27, GX_CTF_R8 = 0x28,
    GX_CTF_G8 = 0x29, GX_CTF_B8 = 0x2A, GX_CTF_RG8 = 0x2B, GX_CTF_GB8 = 0x2C
};
enum GXTlutFmt : u32 { GX_TL_IA8 = 0, GX_TL_RGB565 = 1, GX_TL_RGB5A3 = 2 };
// Palette names, not texture-memory addresses: a GXTlutRegionCallback supplies the region for one,
// and the load command carries that address.
enum GXTlut : u32 { GX_TLUT0 = 0, GX_TLUT15 = 15, GX_BIGTLUT0 = 16, GX_BIGTLUT3 = 19 };
// Palette sizes in units of 16 entries.
enum GXTlutSize : u32 { GX_TLUT_16 = 1, GX_TLUT_32 = 2, GX_TLUT_64 = 4, GX_TLUT_128 = 8, GX_TLUT_256 = 16 };
enum GXTexWrapMode : u32 { GX_CLAMP = 0, GX_REPEAT = 1, GX_MIRROR = 2 };
// Values from 2 up choose between mipmap levels and make sense only for minification. The odd ones
// filter linearly within a level: GX_LIN_MIP_NEAR blends texels but takes the nearest level.
enum GXTexFilter : u32 {
    GX_NEAR = 0, GX_LINEAR = 1, GX_NEAR_MIP_NEAR = 2, GX_LIN_MIP_NEAR = 3, GX_NEAR_MIP_LIN = 4, GX_LIN_MIP_LIN = 5
};
enum GXAnisotropy : u32 { GX_ANISO_1 = 0, GX_ANISO_2 = 1, GX_ANISO_4 = 2 };
enum GXTexCacheSize : u32 { GX_TEXCACHE_32K = 0, GX_TEXCACHE_128K = 1, GX_TEXCACHE_512K = 2, GX_TEXCACHE_NONE = 3 };

// A texture as the game describes it to the processor (32 bytes; the
// renderer's texture records hold two of these at fixed offsets).
struct GXTexObj {
    // A 32-bit number rather than a pointer, which would take eight bytes on a 64-bit host and
    // shift every field after it.
    u32 image;  // address of the image
    u16 width, height;
    f32 minLOD, maxLOD, lodBias;
    u32 tlut;  // palette slot of a colour-index texture
    u8 format;
    u8 wrapS, wrapT;
    u8 minFilter, magFilter;
    u8 flags;  // GX_TEXOBJ_* below
    u8 maxAniso;
    u8 pad;
};
static_assert(sizeof(GXTexObj) == 32, "texture object is 32 bytes");
// Bits for GXTexObj::flags that may be combined: a mipmapped texture with edge LOD has 1 | 4 = 5.
constexpr u8 GX_TEXOBJ_MIPMAP = 1, GX_TEXOBJ_BIAS_CLAMP = 2, GX_TEXOBJ_EDGE_LOD = 4, GX_TEXOBJ_CI = 8;

// A palette in main memory (12 bytes).
struct GXTlutObj {
    u32 data;
    u16 numEntries;
    u8 format;
    // The fields before it end at byte 7, which alignment alone would round up to 8; the padding
    // brings the record to its 12 bytes.
    u8 pad[5];
};
static_assert(sizeof(GXTlutObj) == 12, "palette object is 12 bytes");

// Texture-memory regions handed out by the region callbacks.
struct GXTexRegion {
    // Even and odd mipmap levels are cached in separate areas so that two neighbouring levels can
    // be read together.
    u32 tmemEven, tmemOdd;
    u8 sizeEven, sizeOdd;  // GXTexCacheSize
    u8 is32bMipmap;
    u8 pad;
};
struct GXTlutRegion {
    u32 tmem;
    u32 size;    // GXTlutSize
    u32 format;  // of the last palette loaded into it
};
// The region is returned by pointer, so it has to live in storage that outlasts the callback, not
// in a local variable.
typedef GXTexRegion* (*GXTexRegionCallback)(const GXTexObj* obj, GXTexMapID map);
typedef GXTlutRegion* (*GXTlutRegionCallback)(u32 tlut);

// --- texture environment -------------------------------------------------------
enum GXTevStageID : u32 {
    GX_TEVSTAGE0 = 0, GX_TEVSTAGE1, GX_TEVSTAGE2, GX_TEVSTAGE3, GX_TEVSTAGE4, GX_TEVSTAGE5, GX_TEVSTAGE6,
    GX_TEVSTAGE7, GX_TEVSTAGE8, GX_TEVSTAGE9, GX_TEVSTAGE10, GX_TEVSTAGE11, GX_TEVSTAGE12, GX_TEVSTAGE13,
    GX_TEVSTAGE14, GX_TEVSTAGE15, GX_MAX_TEVSTAGE
};
// Whole-stage presets: MODULATE is texture times vertex colour and alpha;
// MODULATE_VTXALPHA is texture colour times vertex colour with the vertex alpha.
enum GXTevMode : u32 { GX_MODULATE = 0, GX_DECAL = 1, GX_BLEND = 2, GX_REPLACE = 3, GX_PASSCLR = 4, GX_MODULATE_VTXALPHA = 5 };
// A stage takes four inputs a, b, c and d and yields d plus the blend of a and b by c. With ZERO,
// TEXC, RASC and ZERO the result is texture times vertex colour. GX_CC_ZERO is 15, so a
// zero-filled stage reads the previous colour, not zero.
enum GXTevColorArg : u32 {
    GX_CC_CPREV = 0, GX_CC_APREV, GX_CC_C0, GX_CC_A0, GX_CC_C1, GX_CC_A1, GX_CC_C2, GX_CC_A2,
    GX_CC_TEXC, GX_CC_TEXA, GX_CC_RASC, GX_CC_RASA, GX_CC_ONE, GX_CC_HALF, GX_CC_KONST, GX_CC_ZERO
};
// Numbered separately from the colour arguments: texture alpha is 4 here but 9 as GX_CC_TEXA, so
// the two sets cannot be exchanged.
enum GXTevAlphaArg : u32 {
    GX_CA_APREV = 0, GX_CA_A0, GX_CA_A1, GX_CA_A2, GX_CA_TEXA, GX_CA_RASA, GX_CA_KONST, GX_CA_ZERO
};
// The comparisons add c to d when a passes the test against b, in place of blending. Values 14 and
// 15 compare each component in the colour half of a stage and alpha in the alpha half.
enum GXTevOp : u32 {
    GX_TEV_ADD = 0, GX_TEV_SUB = 1,
    GX_TEV_COMP_R8_GT = 8, GX_TEV_COMP_R8_EQ, GX_TEV_COMP_GR16_GT, GX_TEV_COMP_GR16_EQ,
    GX_TEV_COMP_BGR24_GT, GX_TEV_COMP_BGR24_EQ, GX_TEV_COMP_RGB8_GT, GX_TEV_COMP_RGB8_EQ,
    GX_TEV_COMP_A8_GT = GX_TEV_COMP_RGB8_GT, GX_TEV_COMP_A8_EQ = GX_TEV_COMP_RGB8_EQ
};
enum GXTevBias : u32 { GX_TB_ZERO = 0, GX_TB_ADDHALF = 1, GX_TB_SUBHALF = 2 };
enum GXTevScale : u32 { GX_CS_SCALE_1 = 0, GX_CS_SCALE_2 = 1, GX_CS_SCALE_4 = 2, GX_CS_DIVIDE_2 = 3 };
enum GXTevRegID : u32 { GX_TEVPREV = 0, GX_TEVREG0 = 1, GX_TEVREG1 = 2, GX_TEVREG2 = 3 };
enum GXTevKColorID : u32 { GX_KCOLOR0 = 0, GX_KCOLOR1, GX_KCOLOR2, GX_KCOLOR3 };
// Values 0 to 7 are the constants (8 - n) / 8, so 3 is 5/8. From 0x10 on, the value is 0x10 + 4 *
// component + register: blue of K2 is 0x10 + 8 + 2 = 0x1A.
enum GXTevKColorSel : u32 {
    GX_TEV_KCSEL_1 = 0, GX_TEV_KCSEL_7_8, GX_TEV_KCSEL_3_4, GX_TEV_KCSEL_5_8, GX_TEV_KCSEL_1_2,
    GX_TEV_KCSEL_3_8, GX_TEV_KCSEL_1_4, GX_TEV_KCSEL_1_8,
    GX_TEV_KCSEL_K0 = 0x0C, GX_TEV_KCSEL_K1, GX_TEV_KCSEL_K2, GX_TEV_KCSEL_K3,
    GX_TEV_KCSEL_K0_R = 0x10, GX_TEV_KCSEL_K1_R, GX_TEV_KCSEL_K2_R, GX_TEV_KCSEL_K3_R,
    GX_TEV_KCSEL_K0_G, GX_TEV_KCSEL_K1_G, GX_TEV_KCSEL_K2_G, GX_TEV_KCSEL_K3_G,
    GX_TEV_KCSEL_K0_B, GX_TEV_KCSEL_K1_B, GX_TEV_KCSEL_K2_B, GX_TEV_KCSEL_K3_B,
    GX_TEV_KCSEL_K0_A, GX_TEV_KCSEL_K1_A, GX_TEV_KCSEL_K2_A, GX_TEV_KCSEL_K3_A
};
// Shares its numbering with the colour selection but has nothing at 0x0C to 0x0F, since those
// select a whole colour and alpha takes a single component.
enum GXTevKAlphaSel : u32 {
    GX_TEV_KASEL_1 = 0, GX_TEV_KASEL_7_8, GX_TEV_KASEL_3_4, GX_TEV_KASEL_5_8, GX_TEV_KASEL_1_2,
    GX_TEV_KASEL_3_8, GX_TEV_KASEL_1_4, GX_TEV_KASEL_1_8,
    GX_TEV_KASEL_K0_R = 0x10, GX_TEV_KASEL_K1_R, GX_TEV_KASEL_K2_R, GX_TEV_KASEL_K3_R,
    GX_TEV_KASEL_K0_G, GX_TEV_KASEL_K1_G, GX_TEV_KASEL_K2_G, GX_TEV_KASEL_K3_G,
    GX_TEV_KASEL_K0_B, GX_TEV_KASEL_K1_B, GX_TEV_KASEL_K2_B, GX_TEV_KASEL_K3_B,
    GX_TEV_KASEL_K0_A, GX_TEV_KASEL_K1_A, GX_TEV_KASEL_K2_A, GX_TEV_KASEL_K3_A
};
enum GXTevSwapSel : u32 { GX_TEV_SWAP0 = 0, GX_TEV_SWAP1, GX_TEV_SWAP2, GX_TEV_SWAP3 };
enum GXTevColorChan : u32 { GX_CH_RED = 0, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA };

// Indirect texturing.
enum GXIndTexStageID : u32 { GX_INDTEXSTAGE0 = 0, GX_INDTEXSTAGE1, GX_INDTEXSTAGE2, GX_INDTEXSTAGE3, GX_MAX_INDTEXSTAGE };
// Value n divides the coordinate by 2 to the power n: GX_ITS_32 is 5.
enum GXIndTexScale : u32 {
    GX_ITS_1 = 0, GX_ITS_2, GX_ITS_4, GX_ITS_8, GX_ITS_16, GX_ITS_32, GX_ITS_64, GX_ITS_128, GX_ITS_256
};
// The low two bits give the matrix, 1 to 3, in all three groups: GX_ITM_1 (2), GX_ITM_S1 (6) and
// GX_ITM_T1 (10) share matrix 1. Only the first group can be loaded; the S and T ids are ways of
// using a matrix.
enum GXIndTexMtxID : u32 {
    GX_ITM_OFF = 0, GX_ITM_0, GX_ITM_1, GX_ITM_2, GX_ITM_S0 = 5, GX_ITM_S1, GX_ITM_S2, GX_ITM_T0 = 9, GX_ITM_T1, GX_ITM_T2
};
enum GXIndTexFormat : u32 { GX_ITF_8 = 0, GX_ITF_5, GX_ITF_4, GX_ITF_3 };
enum GXIndTexBiasSel : u32 {
    GX_ITB_NONE = 0, GX_ITB_S, GX_ITB_T, GX_ITB_ST, GX_ITB_U, GX_ITB_SU, GX_ITB_TU, GX_ITB_STU
};
// GX_ITW_OFF leaves the coordinate unwrapped, while GX_ITW_0 at the other end removes it
// altogether.
enum GXIndTexWrap : u32 {
    GX_ITW_OFF = 0, GX_ITW_256, GX_ITW_128, GX_ITW_64, GX_ITW_32, GX_ITW_16, GX_ITW_0
};
enum GXIndTexAlphaSel : u32 { GX_ITBA_OFF = 0, GX_ITBA_S, GX_ITBA_T, GX_ITBA_U };

// --- pixel operations and copies ------------------------------------------------
enum GXFogType : u32 { GX_FOG_NONE = 0, GX_FOG_LIN = 2 };
enum GXBlendMode : u32 { GX_BM_NONE = 0, GX_BM_BLEND = 1, GX_BM_LOGIC = 2, GX_BM_SUBTRACT = 3 };
enum GXBlendFactor : u32 {
    GX_BL_ZERO = 0, GX_BL_ONE = 1, GX_BL_SRCCLR = 2, GX_BL_INVSRCCLR = 3, GX_BL_SRCALPHA = 4,
    GX_BL_INVSRCALPHA = 5, GX_BL_DSTALPHA = 6, GX_BL_INVDSTALPHA = 7,
    // As a source factor the colour factors read the destination colour.
    GX_BL_DSTCLR = GX_BL_SRCCLR, GX_BL_INVDSTCLR = GX_BL_INVSRCCLR
};
enum GXLogicOp : u32 {
    GX_LO_CLEAR = 0, GX_LO_AND, GX_LO_REVAND, GX_LO_COPY, GX_LO_INVAND, GX_LO_NOOP, GX_LO_XOR, GX_LO_OR,
    GX_LO_NOR, GX_LO_EQUIV, GX_LO_INV, GX_LO_REVOR, GX_LO_INVCOPY, GX_LO_INVOR, GX_LO_NAND, GX_LO_SET
};
// Built from three bits, less 1, equal 2 and greater 4, so a test passes when the bit for the
// outcome is set: GX_LEQUAL is 1 | 2 = 3 and GX_NEQUAL is 1 | 4 = 5.
enum GXCompare : u32 {
    GX_NEVER = 0, GX_LESS = 1, GX_EQUAL = 2, GX_LEQUAL = 3, GX_GREATER = 4, GX_NEQUAL = 5, GX_GEQUAL = 6, GX_ALWAYS = 7
};
// Joins the results of the two alpha comparisons into one pass or fail.
enum GXAlphaOp : u32 { GX_AOP_AND = 0, GX_AOP_OR, GX_AOP_XOR, GX_AOP_XNOR };
// Only GX_PF_RGBA6_Z24 keeps an alpha channel in the frame buffer, so destination-alpha blending
// depends on it.
enum GXPixelFmt : u32 { GX_PF_RGB8_Z24 = 0, GX_PF_RGBA6_Z24 = 1, GX_PF_RGB565_Z16 = 2, GX_PF_Z24 = 3, GX_PF_Y8 = 4 };
enum GXZFmt16 : u32 { GX_ZC_LINEAR = 0, GX_ZC_NEAR = 1, GX_ZC_MID = 2, GX_ZC_FAR = 3 };
// The token is an index into the decoder's table of misc values, and tokens of 3 or more are
// ignored there; a new one needs that limit raised.
enum GXMiscToken : u32 { GX_MT_NULL = 0, GX_MT_XF_FLUSH = 1, GX_MT_DL_SAVE_CONTEXT = 2 };

// --- counters ---------------------------------------------------------------------
enum GXPerf0 : u32 { GX_PERF0_VERTICES = 0, GX_PERF0_TRIANGLES = 9, GX_PERF0_NONE = 35 };
enum GXPerf1 : u32 { GX_PERF1_VERTICES = 8, GX_PERF1_NONE = 22 };
enum GXVCachePerf : u32 { GX_VC_POS = 0, GX_VC_NRM, GX_VC_CLR0, GX_VC_ALL = 0xF };

// --- FIFO -----------------------------------------------------------------------
// The command FIFO: a ring in main memory the game hands to GXInit.
struct GXFifoObj {
    // Being a ring, the write pointer may stand below the read pointer: with size 0x1000, reading
    // at offset 0xF00 and writing at 0x100 leaves 0x200 bytes queued.
    u8* base;
    u32 size;
    u8* readPtr;
    u8* writePtr;
};
typedef void (*GXBreakPtCallback)();
// Tokens are 16 bits wide, and the decoder cuts the field to match: 0x12345 arrives as 0x2345.
typedef void (*GXDrawSyncCallback)(u16 token);
