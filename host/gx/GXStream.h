// The command stream: one encoder shared by the graphics calls, the display-
// list builder and the data writers, and the field layouts the consumer
// reads back. Format in host/gx/README.md.
#pragma once

#include <cstring>
#include <initializer_list>

#include "host/gx/GXEnum.h"

// Opcodes. 0x00, 0x40 and the primitives are the console's; the state
// commands in between are ours.
enum GXHostOp : u8 {
    GX_OP_NOP = 0x00,
    GX_OP_VTXDESC = 0x01, GX_OP_VTXATTRFMT, GX_OP_ARRAY, GX_OP_INVVTXCACHE,
    GX_OP_POSMTX = 0x08, GX_OP_NRMMTX, GX_OP_TEXMTX24, GX_OP_TEXMTX34, GX_OP_CURMTX, GX_OP_PROJECTION,
    GX_OP_VIEWPORT, GX_OP_SCISSOR, GX_OP_CULLMODE,
    GX_OP_NUMCHANS = 0x14, GX_OP_CHANCTRL, GX_OP_CHANAMB, GX_OP_CHANMAT, GX_OP_LIGHT,
    GX_OP_NUMTEXGENS = 0x1C, GX_OP_TEXCOORDGEN, GX_OP_TEXCOORDSCALE,
    GX_OP_TEXLOOKUP = 0x20, GX_OP_TEXIMGATTR, GX_OP_TEXIMGPTR, GX_OP_TEXCACHED, GX_OP_TEXTLUT, GX_OP_LOADTLUT,
    GX_OP_INVTEX, GX_OP_TEXMODESYNC,
    GX_OP_NUMTEVSTAGES = 0x28, GX_OP_TEVORDER, GX_OP_TEVCOLORIN, GX_OP_TEVALPHAIN, GX_OP_TEVCOLOROP,
    GX_OP_TEVALPHAOP, GX_OP_TEVCOLOR, GX_OP_TEVKCOLOR, GX_OP_KCOLORSEL, GX_OP_KALPHASEL, GX_OP_SWAPMODE,
    GX_OP_SWAPTABLE,
    GX_OP_NUMINDSTAGES = 0x34, GX_OP_INDTEXORDER, GX_OP_INDTEXSCALE, GX_OP_INDTEXMTX, GX_OP_TEVINDIRECT,
    GX_OP_CALL = 0x40,
    GX_OP_FOG = 0x41, GX_OP_BLENDMODE, GX_OP_ZMODE, GX_OP_ZCOMPLOC, GX_OP_ALPHACOMPARE, GX_OP_COLORUPDATE,
    GX_OP_ALPHAUPDATE, GX_OP_DSTALPHA, GX_OP_DITHER, GX_OP_PIXELFMT, GX_OP_FIELDMODE,
    GX_OP_COPYFILTER = 0x50, GX_OP_COPYCLEAR, GX_OP_TEXCOPYSRC, GX_OP_TEXCOPYDST, GX_OP_COPYTEX,
    GX_OP_DISPCOPYSRC, GX_OP_DISPCOPYDST, GX_OP_DISPCOPYYSCALE, GX_OP_DISPCOPYGAMMA, GX_OP_COPYDISP,
    GX_OP_PIXMODESYNC,
    GX_OP_DRAWSYNC = 0x60, GX_OP_MISC
};

// The most fields any command has, and its largest encoded size.
constexpr u32 GX_CMD_MAX_FIELDS = 40;
constexpr u32 GX_CMD_MAX_BYTES = 64;

// One field of a command: an integer or the bits of a float.
struct GXField {
    u32 bits;
    GXField() : bits(0) {}
    GXField(u32 v) : bits(v) {}
    GXField(s32 v) : bits(static_cast<u32>(v)) {}
    GXField(f32 v) { std::memcpy(&bits, &v, 4); }
    f32 f() const {
        f32 v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
};

// One encoded command.
struct GXCommand {
    u8 bytes[GX_CMD_MAX_BYTES];
    u32 size = 0;
};

// The layout of a state command's fields after its opcode, one letter per
// field: B 8-bit, H 16-bit, W 32-bit, F float; null for opcodes that are not
// state commands.
const char* GXHostOpLayout(u8 op);
// Bytes the command takes, opcode included (0 when it is not a state command).
u32 GXHostOpSize(u8 op);

// A colour as one field: 0xRRGGBBAA.
inline u32 GXColourField(GXColor c) { return u32(c.r) << 24 | u32(c.g) << 16 | u32(c.b) << 8 | c.a; }

// Encodes a state command; the fields must match its layout.
GXCommand GXEncode(GXHostOp op, std::initializer_list<GXField> fields);
GXCommand GXEncodeFields(GXHostOp op, const GXField* fields, u32 count);
// A primitive's head (opcode | format, 16-bit count); its vertices follow.
GXCommand GXEncodePrimitive(GXPrimitive prim, GXVtxFmt fmt, u16 count);
// A list call: 0x40, the 32-bit address, the 32-bit size.
GXCommand GXEncodeCall(const void* list, u32 size);
// Reads the fields of the state command at `p` (its opcode first).
u32 GXDecodeFields(const u8* p, u32* fields);

// Numbers in the stream are in host order; these read and write them at any alignment.
template <typename T>
inline T GXHostRead(const u8* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void GXHostWriteTo(u8* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// --- vertex descriptors and formats ------------------------------------------------
// A vertex descriptor: the type of each attribute, two bits each.
struct GXHostVtxDesc {
    u8 type[GX_VA_MAX_ATTR] = {};
};
// The descriptor a list names (attributes not listed are GX_NONE).
GXHostVtxDesc GXHostDescFromList(const GXVtxDescList* list);
GXCommand GXEncodeVtxDesc(const GXHostVtxDesc& desc);

struct GXHostAttrFmt {
    u8 cnt = 0, type = 0, frac = 0;
};
// The attribute formats of one vertex format. The normal and the normal-
// binormal-tangent share one entry, as they share one array. Until a format
// is programmed it holds floats and 8-bit RGBA colours.
struct GXHostVtxFmt {
    GXHostAttrFmt attr[GX_VA_MAX_ATTR];
    GXHostVtxFmt() {
        attr[GX_VA_POS] = {GX_POS_XYZ, GX_F32, 0};
        attr[GX_VA_NRM] = {GX_NRM_XYZ, GX_F32, 0};
        attr[GX_VA_CLR0] = attr[GX_VA_CLR1] = {GX_CLR_RGBA, GX_RGBA8, 0};
        for (u32 t = GX_VA_TEX0; t <= GX_VA_TEX7; ++t) attr[t] = {GX_TEX_ST, GX_F32, 0};
    }
};
// The format slot that holds `attr` (GX_VA_NBT shares GX_VA_NRM's).
u32 GXHostFmtSlot(GXAttr attr);
// Whether a count and a component type are ones the attribute in that slot can have.
bool GXHostValidAttrFmt(u32 slot, u32 cnt, u32 type);
// Bytes one vertex takes in the stream with this descriptor and format.
u32 GXHostVertexSize(const GXHostVtxDesc& desc, const GXHostVtxFmt& fmt);
// Bytes of one element of a direct attribute (also what an index points at).
u32 GXHostAttrElementSize(GXAttr attr, const GXHostVtxDesc& desc, const GXHostAttrFmt& fmt);
// The number of normal vectors a vertex carries (0, 1, or 3 with binormal and tangent).
u32 GXHostNormalCount(const GXHostVtxDesc& desc, const GXHostAttrFmt& fmt);
