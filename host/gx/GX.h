// The graphics processor calls the game makes, as a recorder: each call is
// kept in the call log (GXHostLog.h) with its arguments; nothing is drawn yet.
#pragma once

#include "host/os/OSTypes.h"

typedef f32 Mtx[3][4];
typedef f32 Mtx44[4][4];

struct GXColor {
    u8 r, g, b, a;
};

// The texture object: what a bound texture image gives the drawing calls.
struct GXTexObj {
    const void* image;
    u16 width, height;
    u32 format;
    u32 minFilter, magFilter;
};

enum GXPrimitive : u32 { GX_QUADS = 0x80, GX_TRIANGLES = 0x90, GX_TRIANGLESTRIP = 0x98 };
enum GXVtxFmt : u32 { GX_VTXFMT0 = 0, GX_VTXFMT1, GX_VTXFMT2 };
enum GXAttr : u32 { GX_VA_POS = 9, GX_VA_NRM = 10, GX_VA_CLR0 = 11, GX_VA_TEX0 = 13 };
enum GXAttrType : u32 { GX_NONE = 0, GX_DIRECT = 1, GX_INDEX8 = 2, GX_INDEX16 = 3 };
enum GXCompCnt : u32 { GX_POS_XYZ = 1, GX_CLR_RGBA = 1, GX_TEX_ST = 1 };
enum GXCompType : u32 { GX_F32 = 4, GX_RGBA8 = 5 };
enum GXChannelID : u32 { GX_COLOR0A0 = 4 };
enum GXColorSrc : u32 { GX_SRC_REG = 0, GX_SRC_VTX = 1 };
enum GXTexCoordID : u32 { GX_TEXCOORD0 = 0, GX_TEXCOORD_NULL = 0xFF };
enum GXTexGenType : u32 { GX_TG_MTX2x4 = 1 };
enum GXTexGenSrc : u32 { GX_TG_TEX0 = 4 };
enum GXTexMtx : u32 { GX_IDENTITY = 60 };
enum GXTexMapID : u32 { GX_TEXMAP0 = 0, GX_TEXMAP_NULL = 0xFF };
enum GXTevStageID : u32 { GX_TEVSTAGE0 = 0 };
// Stage operations: MODULATE is texture times vertex colour and alpha;
// MODULATE_VTXALPHA is texture colour times vertex colour with the vertex alpha.
enum GXTevMode : u32 { GX_MODULATE = 0, GX_DECAL = 1, GX_BLEND = 2, GX_REPLACE = 3, GX_PASSCLR = 4, GX_MODULATE_VTXALPHA = 5 };
enum GXBlendMode : u32 { GX_BM_NONE = 0, GX_BM_BLEND = 1 };
enum GXBlendFactor : u32 { GX_BL_ZERO = 0, GX_BL_ONE = 1, GX_BL_SRCALPHA = 4, GX_BL_INVSRCALPHA = 5 };
enum GXLogicOp : u32 { GX_LO_CLEAR = 0, GX_LO_NOOP = 5 };
enum GXCompare : u32 { GX_NEVER = 0, GX_LESS = 1, GX_EQUAL = 2, GX_LEQUAL = 3, GX_ALWAYS = 7 };
enum GXCullMode : u32 { GX_CULL_NONE = 0, GX_CULL_FRONT = 1, GX_CULL_BACK = 2 };
enum GXProjectionType : u32 { GX_PERSPECTIVE = 0, GX_ORTHOGRAPHIC = 1 };
enum GXTexFilter : u32 { GX_NEAR = 0, GX_LINEAR = 1 };
enum GXPosNrmMtx : u32 { GX_PNMTX0 = 0 };

void GXDrawDone();
void GXAbortFrame();
void GXFlush();

void GXClearVtxDesc();
void GXSetVtxDesc(GXAttr attr, GXAttrType type);
void GXSetVtxAttrFmt(GXVtxFmt fmt, GXAttr attr, u32 count, GXCompType type, u8 frac);
void GXSetNumChans(u8 count);
void GXSetChanCtrl(GXChannelID chan, BOOL lighting, GXColorSrc ambSrc, GXColorSrc matSrc, u32 lightMask,
                   u32 diffuse, u32 attenuation);
void GXSetNumTexGens(u8 count);
void GXSetTexCoordGen(GXTexCoordID coord, GXTexGenType type, GXTexGenSrc src, u32 mtx);
void GXSetNumTevStages(u8 count);
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID color);
void GXSetTevOp(GXTevStageID stage, GXTevMode mode);
void GXSetBlendMode(GXBlendMode type, GXBlendFactor src, GXBlendFactor dst, GXLogicOp op);
void GXSetZMode(BOOL compareEnable, GXCompare func, BOOL updateEnable);
void GXSetCullMode(GXCullMode mode);
void GXLoadPosMtxImm(const Mtx m, u32 id);
void GXSetCurrentMtx(u32 id);
void GXSetProjection(const Mtx44 m, GXProjectionType type);

void GXInitTexObj(GXTexObj* obj, const void* image, u16 width, u16 height, u32 format, u32 wrapS, u32 wrapT,
                  BOOL mipmap);
void GXInitTexObjFilter(GXTexObj* obj, GXTexFilter minFilter, GXTexFilter magFilter);
void GXLoadTexObj(const GXTexObj* obj, GXTexMapID map);

void GXBegin(GXPrimitive prim, GXVtxFmt fmt, u16 count);
void GXPosition3f32(f32 x, f32 y, f32 z);
void GXColor1u32(u32 rgba);
void GXTexCoord2f32(f32 s, f32 t);
void GXEnd();

// Matrix helpers the drawing code uses.
void MTXIdentity(Mtx m);
void MTXOrtho(Mtx44 m, f32 top, f32 bottom, f32 left, f32 right, f32 nearZ, f32 farZ);
