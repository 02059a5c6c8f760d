// The graphics processor calls the game makes. State calls become commands
// in the command stream (the FIFO, or the display list being recorded); the
// consumer decodes the stream into processor state and hands each primitive,
// with its fetched vertices, to the back end (GXHostState.h). Every call is
// also kept in the call log (GXHostLog.h). The stream format is described in
// host/gx/README.md.
#pragma once

#include "host/gx/GXEnum.h"

// --- FIFO and sync ----------------------------------------------------------------
// When the consumer and the retraces run: GXHostTiming.h.
// Takes the command FIFO (32-byte aligned, a multiple of 32 bytes, at least
// GX_HOST_FIFO_MIN_SIZE; another is refused with a report); before it,
// commands go to a FIFO of the host's own.
GXFifoObj* GXInit(void* base, u32 size);
GXFifoObj* GXGetCPUFifo();
void GXGetFifoPtrs(const GXFifoObj* fifo, void** readPtr, void** writePtr);
// Hands what was written to the consumer.
void GXFlush();
// Returns once every queued command has been consumed.
void GXDrawDone();
// Drops the commands not yet consumed.
void GXAbortFrame();
// Stops the consumer at `address` in the FIFO (one outside it is ignored
// with a report) and raises the breakpoint callback once it gets there.
void GXEnableBreakPt(void* address);
void GXDisableBreakPt();
GXBreakPtCallback GXSetBreakPtCallback(GXBreakPtCallback callback);
// Raises the draw-sync callback with `token` when the consumer reaches it.
void GXSetDrawSync(u16 token);
GXDrawSyncCallback GXSetDrawSyncCallback(GXDrawSyncCallback callback);
u32 GXGetOverflowCount();
void GXPixModeSync();
void GXTexModeSync();
void GXSetMisc(GXMiscToken token, u32 value);

// --- display lists --------------------------------------------------------------------
// Redirects the commands that follow into `list` (32-byte aligned, a
// multiple of 32 bytes long).
void GXBeginDisplayList(void* list, u32 size);
// Ends the redirection: the recorded size padded to 32 bytes, or 0 when the
// list overflowed, the begin was refused, or nothing was being recorded.
u32 GXEndDisplayList();
void GXCallDisplayList(const void* list, u32 size);

// --- vertices ---------------------------------------------------------------------------
void GXClearVtxDesc();
void GXSetVtxDesc(GXAttr attr, GXAttrType type);
void GXSetVtxDescv(const GXVtxDescList* list);
void GXSetVtxAttrFmt(GXVtxFmt fmt, GXAttr attr, GXCompCnt count, GXCompType type, u8 frac);
void GXSetVtxAttrFmtv(GXVtxFmt fmt, const GXVtxAttrFmtList* list);
void GXSetArray(GXAttr attr, const void* base, u8 stride);
void GXInvalidateVtxCache();

// Immediate vertices: GXBegin, then each vertex's components in descriptor
// order, then GXEnd.
void GXBegin(GXPrimitive prim, GXVtxFmt fmt, u16 count);
void GXEnd();
void GXPosition3f32(f32 x, f32 y, f32 z);
void GXPosition2f32(f32 x, f32 y);
void GXPosition3s16(s16 x, s16 y, s16 z);
void GXPosition1x8(u8 index);
void GXPosition1x16(u16 index);
void GXNormal3f32(f32 x, f32 y, f32 z);
void GXNormal3s16(s16 x, s16 y, s16 z);
void GXNormal3s8(s8 x, s8 y, s8 z);
void GXNormal1x8(u8 index);
void GXNormal1x16(u16 index);
void GXColor4u8(u8 r, u8 g, u8 b, u8 a);
void GXColor3u8(u8 r, u8 g, u8 b);
// 0xRRGGBBAA.
void GXColor1u32(u32 rgba);
void GXColor1u16(u16 packed);
void GXColor1x8(u8 index);
void GXColor1x16(u16 index);
void GXTexCoord2f32(f32 s, f32 t);
void GXTexCoord2s16(s16 s, s16 t);
void GXTexCoord1f32(f32 s);
void GXTexCoord1x8(u8 index);
void GXTexCoord1x16(u16 index);
void GXMatrixIndex1x8(u8 index);

// The write-gather pipe: every write goes straight into the command stream
// (into the open primitive between GXBegin and GXEnd).
struct GXWGPipe {
    struct U8 { void operator=(::u8 v) const; } u8;
    struct S8 { void operator=(::s8 v) const; } s8;
    struct U16 { void operator=(::u16 v) const; } u16;
    struct S16 { void operator=(::s16 v) const; } s16;
    struct U32 { void operator=(::u32 v) const; } u32;
    struct S32 { void operator=(::s32 v) const; } s32;
    struct F32 { void operator=(::f32 v) const; } f32;
};
extern GXWGPipe GXWGFifo;

// --- matrices and raster set-up -----------------------------------------------------
void GXLoadPosMtxImm(const Mtx m, u32 id);
void GXLoadNrmMtxImm(const Mtx m, u32 id);
void GXLoadTexMtxImm(const Mtx m, u32 id, GXTexMtxType type);
void GXSetCurrentMtx(u32 id);
void GXSetProjection(const Mtx44 m, GXProjectionType type);
void GXSetViewport(f32 left, f32 top, f32 width, f32 height, f32 nearZ, f32 farZ);
void GXSetScissor(u32 left, u32 top, u32 width, u32 height);
void GXSetCullMode(GXCullMode mode);

// --- lighting -------------------------------------------------------------------------------
void GXSetNumChans(u8 count);
void GXSetChanCtrl(GXChannelID chan, GXBool enable, GXColorSrc ambSrc, GXColorSrc matSrc, u32 lightMask,
                   GXDiffuseFn diffuse, GXAttnFn attenuation);
void GXSetChanAmbColor(GXChannelID chan, GXColor colour);
void GXSetChanMatColor(GXChannelID chan, GXColor colour);
void GXInitLightColor(GXLightObj* light, GXColor colour);
void GXInitLightPos(GXLightObj* light, f32 x, f32 y, f32 z);
void GXInitLightDir(GXLightObj* light, f32 nx, f32 ny, f32 nz);
void GXInitLightAttn(GXLightObj* light, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2);
// A specular light shining along (nx, ny, nz): placed far away against that
// direction, with the half-angle between it and the viewer as its direction.
void GXInitSpecularDir(GXLightObj* light, f32 nx, f32 ny, f32 nz);
void GXLoadLightObjImm(const GXLightObj* light, GXLightID id);

// --- texture-coordinate generation --------------------------------------------------------
void GXSetNumTexGens(u8 count);
void GXSetTexCoordGen2(GXTexCoordID coord, GXTexGenType type, GXTexGenSrc src, u32 mtx, GXBool normalize,
                       u32 postMtx);
// The same without normalisation or post matrix.
void GXSetTexCoordGen(GXTexCoordID coord, GXTexGenType type, GXTexGenSrc src, u32 mtx);

// --- textures and palettes -------------------------------------------------------------------
void GXInitTexObj(GXTexObj* obj, const void* image, u16 width, u16 height, GXTexFmt format, GXTexWrapMode wrapS,
                  GXTexWrapMode wrapT, GXBool mipmap);
void GXInitTexObjCI(GXTexObj* obj, const void* image, u16 width, u16 height, GXTexFmt format,
                    GXTexWrapMode wrapS, GXTexWrapMode wrapT, GXBool mipmap, u32 tlut);
void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter minFilter, GXTexFilter magFilter, f32 minLOD, f32 maxLOD,
                     f32 lodBias, GXBool biasClamp, GXBool edgeLOD, GXAnisotropy maxAniso);
// Changes only the two filters.
void GXInitTexObjFilter(GXTexObj* obj, GXTexFilter minFilter, GXTexFilter magFilter);
void GXInitTexObjMaxAniso(GXTexObj* obj, GXAnisotropy maxAniso);
void GXInitTexObjData(GXTexObj* obj, const void* image);
void GXInitTexObjTlut(GXTexObj* obj, u32 tlut);
void* GXGetTexObjData(const GXTexObj* obj);
u16 GXGetTexObjWidth(const GXTexObj* obj);
u16 GXGetTexObjHeight(const GXTexObj* obj);
GXTexFmt GXGetTexObjFmt(const GXTexObj* obj);
GXBool GXGetTexObjMipMap(const GXTexObj* obj);
GXTexWrapMode GXGetTexObjWrapS(const GXTexObj* obj);
GXTexWrapMode GXGetTexObjWrapT(const GXTexObj* obj);
GXTexFilter GXGetTexObjMinFilt(const GXTexObj* obj);
GXTexFilter GXGetTexObjMagFilt(const GXTexObj* obj);
f32 GXGetTexObjMinLOD(const GXTexObj* obj);
f32 GXGetTexObjMaxLOD(const GXTexObj* obj);
f32 GXGetTexObjLODBias(const GXTexObj* obj);
GXBool GXGetTexObjBiasClamp(const GXTexObj* obj);
GXBool GXGetTexObjEdgeLOD(const GXTexObj* obj);
GXAnisotropy GXGetTexObjMaxAniso(const GXTexObj* obj);
u32 GXGetTexObjTlut(const GXTexObj* obj);
void GXLoadTexObj(const GXTexObj* obj, GXTexMapID map);

void GXInitTlutObj(GXTlutObj* obj, const void* palette, GXTlutFmt format, u16 numEntries);
void* GXGetTlutObjData(const GXTlutObj* obj);
GXTlutFmt GXGetTlutObjFmt(const GXTlutObj* obj);
u16 GXGetTlutObjNumEntries(const GXTlutObj* obj);
void GXLoadTlut(const GXTlutObj* obj, u32 tlut);

void GXInitTexCacheRegion(GXTexRegion* region, GXBool is32bMipmap, u32 tmemEven, GXTexCacheSize sizeEven,
                          u32 tmemOdd, GXTexCacheSize sizeOdd);
void GXInitTlutRegion(GXTlutRegion* region, u32 tmem, GXTlutSize size);
GXTexRegionCallback GXSetTexRegionCallback(GXTexRegionCallback callback);
GXTlutRegionCallback GXSetTlutRegionCallback(GXTlutRegionCallback callback);
void GXInvalidateTexAll();
// Bytes of an image of that size and format: with `mipmap`, `maxLOD` levels
// (at least one, none below 1 x 1); each level rounded up to whole tiles.
u32 GXGetTexBufferSize(u16 width, u16 height, u32 format, GXBool mipmap, u8 maxLOD);

// --- texture environment -----------------------------------------------------------------
void GXSetNumTevStages(u8 count);
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, u32 map, GXChannelID colour);
void GXSetTevColorIn(GXTevStageID stage, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d);
void GXSetTevAlphaIn(GXTevStageID stage, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d);
void GXSetTevColorOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out);
void GXSetTevAlphaOp(GXTevStageID stage, GXTevOp op, GXTevBias bias, GXTevScale scale, GXBool clamp,
                     GXTevRegID out);
// A whole-stage preset, made of the four calls above.
void GXSetTevOp(GXTevStageID stage, GXTevMode mode);
void GXSetTevColor(GXTevRegID reg, GXColor colour);
void GXSetTevKColor(GXTevKColorID reg, GXColor colour);
void GXSetTevKColorSel(GXTevStageID stage, GXTevKColorSel sel);
void GXSetTevKAlphaSel(GXTevStageID stage, GXTevKAlphaSel sel);
void GXSetTevSwapMode(GXTevStageID stage, GXTevSwapSel rasSwap, GXTevSwapSel texSwap);
void GXSetTevSwapModeTable(GXTevSwapSel table, GXTevColorChan red, GXTevColorChan green, GXTevColorChan blue,
                           GXTevColorChan alpha);

// Indirect stages.
void GXSetNumIndStages(u8 count);
void GXSetIndTexOrder(GXIndTexStageID stage, GXTexCoordID coord, GXTexMapID map);
void GXSetIndTexCoordScale(GXIndTexStageID stage, GXIndTexScale scaleS, GXIndTexScale scaleT);
void GXSetIndTexMtx(GXIndTexMtxID id, const f32 offset[2][3], s8 scaleExp);
void GXSetTevIndirect(GXTevStageID stage, GXIndTexStageID indStage, GXIndTexFormat format, GXIndTexBiasSel bias,
                      GXIndTexMtxID mtx, GXIndTexWrap wrapS, GXIndTexWrap wrapT, GXBool addPrev, GXBool utcLOD,
                      GXIndTexAlphaSel alpha);
// Presets made of GXSetTevIndirect: no indirect lookup, and a warp by the
// indirect texture's offsets.
void GXSetTevDirect(GXTevStageID stage);
void GXSetTevIndWarp(GXTevStageID stage, GXIndTexStageID indStage, GXBool signedOffsets, GXBool replaceMode,
                     GXIndTexMtxID mtx);

// --- pixel operations ---------------------------------------------------------------------------
void GXSetFog(GXFogType type, f32 startZ, f32 endZ, f32 nearZ, f32 farZ, GXColor colour);
void GXSetBlendMode(GXBlendMode type, GXBlendFactor src, GXBlendFactor dst, GXLogicOp op);
void GXSetZMode(GXBool compareEnable, GXCompare func, GXBool updateEnable);
void GXSetZCompLoc(GXBool beforeTex);
void GXSetAlphaCompare(GXCompare comp0, u8 ref0, GXAlphaOp op, GXCompare comp1, u8 ref1);
void GXSetColorUpdate(GXBool enable);
void GXSetAlphaUpdate(GXBool enable);
void GXSetDstAlpha(GXBool enable, u8 alpha);
void GXSetDither(GXBool enable);
void GXSetPixelFmt(GXPixelFmt pixelFmt, GXZFmt16 zFmt);
void GXSetFieldMode(GXBool fieldMode, GXBool halfAspect);

// --- copies and peeks (the copying itself comes with the rasteriser) ---------------------------
void GXSetCopyFilter(GXBool antiAlias, const u8 samplePattern[12][2], GXBool verticalFilter,
                     const u8 coefficients[7]);
void GXSetCopyClear(GXColor colour, u32 clearZ);
void GXSetTexCopySrc(u16 left, u16 top, u16 width, u16 height);
void GXSetTexCopyDst(u16 width, u16 height, GXTexFmt format, GXBool boxFilter);
void GXCopyTex(void* dest, GXBool clear);
void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height);
void GXSetDispCopyDst(u16 width, u16 height);
void GXSetDispCopyYScale(f32 yScale);
void GXSetDispCopyGamma(u32 gamma);
f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight);
void GXCopyDisp(void* dest, GXBool clear);
void GXPeekARGB(u16 x, u16 y, u32* colour);
void GXPeekZ(u16 x, u16 y, u32* z);

// --- counters (they read 0 on the host) --------------------------------------------------------
void GXSetGPMetric(GXPerf0 perf0, GXPerf1 perf1);
void GXClearGPMetric();
void GXReadGPMetric(u32* count0, u32* count1);
void GXSetVCacheMetric(GXVCachePerf attr);
void GXClearVCacheMetric();
void GXReadVCacheMetric(u32* check, u32* miss, u32* stall);
void GXClearPixMetric();
void GXReadPixMetric(u32* topIn, u32* topOut, u32* bottomIn, u32* bottomOut, u32* clearIn, u32* copyClocks);

