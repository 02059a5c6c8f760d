// The console back end's shadow of the graphics processor state that changes
// most often. Each setter compares with its cache and sends a command only on
// a change; the resets send unconditionally and make the cache true again.
// Code that sets one of these states straight through GX leaves the cache
// stale until the next reset (__InitGXlite or the single resets).
#pragma once

#include "core/CoreTypes.h"
#include "host/gx/GXEnum.h"

struct TextureInfo;

extern GXCullMode prevCullMode;
extern int prevTest, prevWrite;
extern int prevZCompLoc;
extern int _alphaOn;
extern int _alphaRef;
extern GXBlendMode prevMode;
extern GXBlendFactor prevSrc, prevDst;

// Depth test and write of blending textures (1 by default).
extern int SetBlendModeZTest;
extern int SetBlendModeZWrite;
// Set while the front end's packages draw: their textures draw without the depth test.
extern bool CurrentlyRenderingFENG;

enum { eGXPixelFmt888 = 0, eGXPixelFmt6666 = 1, eGXZFmt16 = 0 };

void eSetCulling(GXCullMode mode);
void eResetCulling();
void eSetZBuffering(int eEnable, int eWriteEnable);
void eResetZBuffering();
void eSetZCompLoc(int beforeTex);
void eResetZCompLoc();
void eSetColourUpdate(int bRGB, int bAlpha, bool force_update);
void eSetAlphaTest(int on);
void eSetAlphaRef(int ref);
void eResetAlphaTest();

void eResetBlendMode();
void eSetBlendModeSrcInvSrc();
void eSetBlendModeOneOne();
void eSetBlendModeSrcAlphaOne();
void eSetBlendModeNone();
void eSetBlendModeDirect(GXBlendMode mode, GXBlendFactor src, GXBlendFactor dst);
// Blend, alpha test and depth state a texture asks for.
void eSetBlendMode(TextureInfo* texture_info, unsigned char);

void eSetPixelFormat(int nPixelFormat, int nZFormat);
// Loads a copy filter of the FILTER_ID table with the render mode's sampling.
void eSetCopyFilter(int filter_index, bool enable);
extern const u8 CopyFilter[12][7];
void eSetBackgroundColor(GXColor colour);

// No indirect stages, every combiner stage direct.
void eResetIndirectTextureSetup();
void eLoadTevSwapTable();
// Loads the texture's scroll as the stage's texture matrix; returns 1.
int eSetTextureAnimation(TextureInfo* texture_info, int stage);
