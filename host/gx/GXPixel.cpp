// Pixel operations, the copy set-up, copies and peeks. The copies reach the
// back end through the command stream; the peeks ask it directly.
#include <cstdint>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostWrite.h"

// Turns pixel and copy settings into commands, and answers peeks straight from the back end. The
// setters and copies first log their arguments, then encode them into one command for GXHostEmit,
// so a call stays in the log even when a failed display list swallows its command. No setting is
// kept here: a copy works with whatever state the stream has set before it, so its source,
// destination and clear values must be sent first. Emitting also ends a primitive left open, with
// a fault.
void GXSetFog(GXFogType type, f32 startZ, f32 endZ, f32 nearZ, f32 farZ, GXColor colour) {
    GXHostRecord("GXSetFog", {double(type), startZ, endZ, nearZ, farZ, double(colour.r), double(colour.g),
                              double(colour.b), double(colour.a)});
    // The colour travels as a single field here, while the log keeps its four components as
    // separate arguments.
    GXHostEmit(GXEncode(GX_OP_FOG, {type, startZ, endZ, nearZ, farZ, GXColourField(colour)}));
}

void GXSetBlendMode(GXBlendMode type, GXBlendFactor src, GXBlendFactor dst, GXLogicOp op) {
    GXHostRecord("GXSetBlendMode", {double(type), double(src), double(dst), double(op)});
    GXHostEmit(GXEncode(GX_OP_BLENDMODE, {type, src, dst, op}));
}

void GXSetZMode(GXBool compareEnable, GXCompare func, GXBool updateEnable) {
    GXHostRecord("GXSetZMode", {double(compareEnable), double(func), double(updateEnable)});
    GXHostEmit(GXEncode(GX_OP_ZMODE, {compareEnable, func, updateEnable}));
}

void GXSetZCompLoc(GXBool beforeTex) {
    GXHostRecord("GXSetZCompLoc", {double(beforeTex)});
    GXHostEmit(GXEncode(GX_OP_ZCOMPLOC, {beforeTex}));
}

void GXSetAlphaCompare(GXCompare comp0, u8 ref0, GXAlphaOp op, GXCompare comp1, u8 ref1) {
    GXHostRecord("GXSetAlphaCompare", {double(comp0), double(ref0), double(op), double(comp1), double(ref1)});
    GXHostEmit(GXEncode(GX_OP_ALPHACOMPARE, {comp0, ref0, op, comp1, ref1}));
}

void GXSetColorUpdate(GXBool enable) {
    GXHostRecord("GXSetColorUpdate", {double(enable)});
    GXHostEmit(GXEncode(GX_OP_COLORUPDATE, {enable}));
}

void GXSetAlphaUpdate(GXBool enable) {
    GXHostRecord("GXSetAlphaUpdate", {double(enable)});
    GXHostEmit(GXEncode(GX_OP_ALPHAUPDATE, {enable}));
}

void GXSetDstAlpha(GXBool enable, u8 alpha) {
    GXHostRecord("GXSetDstAlpha", {double(enable), double(alpha)});
    GXHostEmit(GXEncode(GX_OP_DSTALPHA, {enable, alpha}));
}

void GXSetDither(GXBool enable) {
    GXHostRecord("GXSetDither", {double(enable)});
    GXHostEmit(GXEncode(GX_OP_DITHER, {enable}));
}

void GXSetPixelFmt(GXPixelFmt pixelFmt, GXZFmt16 zFmt) {
    GXHostRecord("GXSetPixelFmt", {double(pixelFmt), double(zFmt)});
    GXHostEmit(GXEncode(GX_OP_PIXELFMT, {pixelFmt, zFmt}));
}

void GXSetFieldMode(GXBool fieldMode, GXBool halfAspect) {
    GXHostRecord("GXSetFieldMode", {double(fieldMode), double(halfAspect)});
    GXHostEmit(GXEncode(GX_OP_FIELDMODE, {fieldMode, halfAspect}));
}

// --- copies ------------------------------------------------------------------------------

void GXSetCopyFilter(GXBool antiAlias, const u8 samplePattern[12][2], GXBool verticalFilter,
                     const u8 coefficients[7]) {
    // Field 0 is the anti-alias flag, 1 to 24 the sample pattern, 25 the vertical filter flag and
    // 26 to 32 the coefficients: 1 + 24 + 1 + 7 = 33. The log uses the same positions, so a change
    // to one layout must be made in both.
    GXField fields[33];
    fields[0] = GXField(u32(antiAlias));
    fields[25] = GXField(u32(verticalFilter));
    double args[34];
    args[0] = antiAlias;
    for (u32 i = 0; i < 24; ++i) {
        // Flattens the 12 pairs row by row: i = 5 reads samplePattern[2][1] and lands in field 6.
        // A null pattern is sent as zeros, so the command keeps its length.
        const u8 v = samplePattern ? samplePattern[i / 2][i % 2] : 0;
        fields[1 + i] = GXField(u32(v));
        args[1 + i] = v;
    }
    args[25] = verticalFilter;
    for (u32 i = 0; i < 7; ++i) {
        // Null coefficients become zeros as well, whatever the filter flag says; the last one, i =
        // 6, fills field 32.
        const u8 v = coefficients ? coefficients[i] : 0;
        fields[26 + i] = GXField(u32(v));
        args[26 + i] = v;
    }
    GXHostRecordv("GXSetCopyFilter", args, 33);
    GXHostEmit(GXEncodeFields(GX_OP_COPYFILTER, fields, 33));
}

void GXSetCopyClear(GXColor colour, u32 clearZ) {
    GXHostRecord("GXSetCopyClear", {double(colour.r), double(colour.g), double(colour.b), double(colour.a), double(clearZ)});
    // The command carries the low 24 bits of the depth, so 0x1000000 becomes 0 instead of being
    // clamped to the maximum. The log keeps the value as it was passed.
    GXHostEmit(GXEncode(GX_OP_COPYCLEAR, {GXColourField(colour), clearZ & 0xFFFFFF}));
}

// Texture copies have their own source and destination state, apart from the display copy's, so
// setting one kind leaves the other as it was.
void GXSetTexCopySrc(u16 left, u16 top, u16 width, u16 height) {
    GXHostRecord("GXSetTexCopySrc", {double(left), double(top), double(width), double(height)});
    GXHostEmit(GXEncode(GX_OP_TEXCOPYSRC, {left, top, width, height}));
}

void GXSetTexCopyDst(u16 width, u16 height, GXTexFmt format, GXBool boxFilter) {
    GXHostRecord("GXSetTexCopyDst", {double(width), double(height), double(format), double(boxFilter)});
    GXHostEmit(GXEncode(GX_OP_TEXCOPYDST, {width, height, format, boxFilter}));
}

void GXCopyTex(void* dest, GXBool clear) {
    GXHostRecord("GXCopyTex", {GXHostAddress(dest), double(clear)});
    // The command holds a 32-bit address, so dest must lie in the low 4 GB of a 64-bit host. The
    // log entry is made from the whole pointer.
    GXHostEmit(GXEncode(GX_OP_COPYTEX, {u32(reinterpret_cast<uintptr_t>(dest)), clear}));
}

void GXSetDispCopySrc(u16 left, u16 top, u16 width, u16 height) {
    GXHostRecord("GXSetDispCopySrc", {double(left), double(top), double(width), double(height)});
    GXHostEmit(GXEncode(GX_OP_DISPCOPYSRC, {left, top, width, height}));
}

void GXSetDispCopyDst(u16 width, u16 height) {
    GXHostRecord("GXSetDispCopyDst", {double(width), double(height)});
    GXHostEmit(GXEncode(GX_OP_DISPCOPYDST, {width, height}));
}

void GXSetDispCopyYScale(f32 yScale) {
    GXHostRecord("GXSetDispCopyYScale", {yScale});
    GXHostEmit(GXEncode(GX_OP_DISPCOPYYSCALE, {yScale}));
}

void GXSetDispCopyGamma(u32 gamma) {
    GXHostRecord("GXSetDispCopyGamma", {double(gamma)});
    GXHostEmit(GXEncode(GX_OP_DISPCOPYGAMMA, {gamma}));
}

// Pure arithmetic, neither logged nor sent: 480 output lines from 448 give about 1.071. A zero
// efbHeight returns 1 and so avoids the division.
f32 GXGetYScaleFactor(u16 efbHeight, u16 xfbHeight) {
    return efbHeight ? static_cast<f32>(xfbHeight) / static_cast<f32>(efbHeight) : 1.0f;
}

void GXCopyDisp(void* dest, GXBool clear) {
    GXHostRecord("GXCopyDisp", {GXHostAddress(dest), double(clear)});
    // Narrows the address to 32 bits just as GXCopyTex does, so the same limit holds for display
    // buffers.
    GXHostEmit(GXEncode(GX_OP_COPYDISP, {u32(reinterpret_cast<uintptr_t>(dest)), clear}));
}

// Peeks read the rasteriser's frame buffer once the work queued before them is
// drawn; the recorder keeps no pixels and reads 0.
void GXPeekARGB(u16 x, u16 y, u32* colour) {
    GXHostRecord("GXPeekARGB", {double(x), double(y)});
    // Starting from zero gives the result for a missing back end, and for one whose peek returns
    // false without writing; the return value is not looked at.
    u32 argb = 0, z = 0;
    if (GXHostBackEnd* backEnd = GXHostCurrentBackEnd()) backEnd->peek(x, y, &argb, &z);
    // A null pointer is accepted: the peek is still logged and made, and its result dropped.
    if (colour) *colour = argb;
}

void GXPeekZ(u16 x, u16 y, u32* depth) {
    GXHostRecord("GXPeekZ", {double(x), double(y)});
    // The back end's peek hands back colour and depth together, so both need somewhere to go
    // although the depth alone is returned.
    u32 argb = 0, z = 0;
    if (GXHostBackEnd* backEnd = GXHostCurrentBackEnd()) backEnd->peek(x, y, &argb, &z);
    if (depth) *depth = z;
}
