// The command stream's encoder and field layouts.
#include "host/gx/GXStream.h"

#include <cassert>

namespace {

// Turns state changes, primitives and list calls into byte commands, and reads state commands
// back. One table, built once, gives each state opcode a string of field letters; the encoder and
// the decoder both walk that string, so widths and offsets agree without being written twice.
// Primitive heads and list calls are laid down by hand and have no entry in the table. The
// remaining functions work from a vertex descriptor and a format to the number of bytes a vertex
// takes in the stream.
struct Layouts {
    const char* op[256] = {};
    u8 size[256] = {};
    Layouts() {
        op[GX_OP_VTXDESC] = "WH";
        op[GX_OP_VTXATTRFMT] = "BBBBB";
        op[GX_OP_ARRAY] = "BWH";
        op[GX_OP_INVVTXCACHE] = "";
        op[GX_OP_POSMTX] = "BFFFFFFFFFFFF";
        op[GX_OP_NRMMTX] = "BFFFFFFFFF";
        op[GX_OP_TEXMTX24] = "BFFFFFFFF";
        op[GX_OP_TEXMTX34] = "BFFFFFFFFFFFF";
        op[GX_OP_CURMTX] = "B";
        op[GX_OP_PROJECTION] = "BFFFFFF";
        op[GX_OP_VIEWPORT] = "FFFFFF";
        op[GX_OP_SCISSOR] = "HHHH";
        op[GX_OP_CULLMODE] = "B";
        op[GX_OP_NUMCHANS] = "B";
        op[GX_OP_CHANCTRL] = "BBBBBBB";
        op[GX_OP_CHANAMB] = "BW";
        op[GX_OP_CHANMAT] = "BW";
        op[GX_OP_LIGHT] = "BWFFFFFFFFFFFF";
        op[GX_OP_NUMTEXGENS] = "B";
        op[GX_OP_TEXCOORDGEN] = "BBBBBB";
        op[GX_OP_TEXCOORDSCALE] = "BHBHB";
        op[GX_OP_TEXLOOKUP] = "BBBBBFFFBBB";
        op[GX_OP_TEXIMGATTR] = "BHHB";
        op[GX_OP_TEXIMGPTR] = "BW";
        op[GX_OP_TEXCACHED] = "BWBWB";
        op[GX_OP_TEXTLUT] = "BWB";
        op[GX_OP_LOADTLUT] = "WWH";
        op[GX_OP_INVTEX] = "";
        op[GX_OP_TEXMODESYNC] = "";
        op[GX_OP_NUMTEVSTAGES] = "B";
        op[GX_OP_TEVORDER] = "BBBB";
        op[GX_OP_TEVCOLORIN] = "BBBBB";
        op[GX_OP_TEVALPHAIN] = "BBBBB";
        op[GX_OP_TEVCOLOROP] = "BBBBBB";
        op[GX_OP_TEVALPHAOP] = "BBBBBB";
        op[GX_OP_TEVCOLOR] = "BW";
        op[GX_OP_TEVKCOLOR] = "BW";
        op[GX_OP_KCOLORSEL] = "BB";
        op[GX_OP_KALPHASEL] = "BB";
        op[GX_OP_SWAPMODE] = "BBB";
        op[GX_OP_SWAPTABLE] = "BBBBB";
        op[GX_OP_NUMINDSTAGES] = "B";
        op[GX_OP_INDTEXORDER] = "BBB";
        op[GX_OP_INDTEXSCALE] = "BBB";
        op[GX_OP_INDTEXMTX] = "BFFFFFFB";
        op[GX_OP_TEVINDIRECT] = "BBBBBBBBBB";
        op[GX_OP_FOG] = "BFFFFW";
        op[GX_OP_BLENDMODE] = "BBBB";
        op[GX_OP_ZMODE] = "BBB";
        op[GX_OP_ZCOMPLOC] = "B";
        op[GX_OP_ALPHACOMPARE] = "BBBBB";
        op[GX_OP_COLORUPDATE] = "B";
        op[GX_OP_ALPHAUPDATE] = "B";
        op[GX_OP_DSTALPHA] = "BB";
        op[GX_OP_DITHER] = "B";
        op[GX_OP_PIXELFMT] = "BB";
        op[GX_OP_FIELDMODE] = "BB";
        // Anti-aliasing flag, 12 sample points (x, y), vertical-filter flag, 7 coefficients.
        op[GX_OP_COPYFILTER] = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";
        op[GX_OP_COPYCLEAR] = "WW";
        op[GX_OP_TEXCOPYSRC] = "HHHH";
        op[GX_OP_TEXCOPYDST] = "HHBB";
        op[GX_OP_COPYTEX] = "WB";
        op[GX_OP_DISPCOPYSRC] = "HHHH";
        op[GX_OP_DISPCOPYDST] = "HH";
        op[GX_OP_DISPCOPYYSCALE] = "F";
        op[GX_OP_DISPCOPYGAMMA] = "B";
        op[GX_OP_COPYDISP] = "WB";
        op[GX_OP_PIXMODESYNC] = "";
        op[GX_OP_DRAWSYNC] = "H";
        op[GX_OP_MISC] = "BW";
        for (int i = 0; i < 256; ++i) {
            // An opcode with no layout keeps a null string and size 0, whereas an empty string
            // marks a real command without fields and gets size 1.
            if (!op[i]) continue;
            // Counting starts at 1 for the opcode byte, so "BWH" comes to 1 + 1 + 4 + 2 = 8.
            u32 n = 1;
            for (const char* c = op[i]; *c; ++c) n += *c == 'B' ? 1 : *c == 'H' ? 2 : 4;
            // GXEncodeFields writes into the fixed array of a GXCommand without checking space, so
            // every layout has to fit these limits; raise the constants before adding a longer
            // one.
            assert(n <= GX_CMD_MAX_BYTES && std::strlen(op[i]) <= GX_CMD_MAX_FIELDS);
            size[i] = static_cast<u8>(n);
        }
    }
};
// The table is built on the first call, so code that encodes a command during static
// initialisation still finds it filled in.
const Layouts& Table() {
    static const Layouts table;
    return table;
}

}  // namespace

const char* GXHostOpLayout(u8 op) { return Table().op[op]; }
u32 GXHostOpSize(u8 op) { return Table().size[op]; }

// Field i is written with the width that letter i of the layout asks for, right after the opcode.
// Only the first `size` bytes of the result hold data.
GXCommand GXEncodeFields(GXHostOp op, const GXField* fields, u32 count) {
    GXCommand c;
    const char* layout = GXHostOpLayout(op);
    // The loop indexes the layout by the field number, so the count must equal the layout's
    // length. Primitives, list calls and the no-op have no layout and cannot go through here.
    assert(layout && std::strlen(layout) == count);
    c.bytes[c.size++] = op;
    for (u32 i = 0; i < count; ++i) {
        const u32 v = fields[i].bits;
        switch (layout[i]) {
        // Only the low 8 bits are kept, so -1 is stored as 0xFF and decodes as 255.
        case 'B': c.bytes[c.size++] = static_cast<u8>(v); break;
        case 'H': GXHostWriteTo<u16>(c.bytes + c.size, static_cast<u16>(v)); c.size += 2; break;
        // W and F share this path because a GXField already holds a float as its bits.
        default: GXHostWriteTo<u32>(c.bytes + c.size, v); c.size += 4; break;
        }
    }
    return c;
}

GXCommand GXEncode(GXHostOp op, std::initializer_list<GXField> fields) {
    return GXEncodeFields(op, fields.begin(), static_cast<u32>(fields.size()));
}

// The format goes into the low three bits of the opcode, so the primitive's code must have those
// bits clear: 0x90 with format 2 gives 0x92.
GXCommand GXEncodePrimitive(GXPrimitive prim, GXVtxFmt fmt, u16 count) {
    GXCommand c;
    c.bytes[0] = static_cast<u8>(prim | (fmt & 7));
    GXHostWriteTo<u16>(c.bytes + 1, count);
    c.size = 3;
    return c;
}

// The address is kept in 32 bits, so the list must lie in the low 4 GiB for the consumer to get
// the same pointer back.
GXCommand GXEncodeCall(const void* list, u32 size) {
    GXCommand c;
    c.bytes[0] = GX_OP_CALL;
    GXHostWriteTo<u32>(c.bytes + 1, static_cast<u32>(reinterpret_cast<uintptr_t>(list)));
    GXHostWriteTo<u32>(c.bytes + 5, size);
    c.size = 9;
    return c;
}

// Returns the number of fields read. The opcode must have a layout, and `fields` needs room for
// all of them, which GX_CMD_MAX_FIELDS entries give. Narrow fields are zero-extended and floats
// come back as bits, so the reader converts signed and float values itself.
u32 GXDecodeFields(const u8* p, u32* fields) {
    const char* layout = GXHostOpLayout(p[0]);
    u32 n = 0;
    const u8* q = p + 1;
    for (; layout[n]; ++n) {
        switch (layout[n]) {
        case 'B': fields[n] = *q++; break;
        case 'H': fields[n] = GXHostRead<u16>(q); q += 2; break;
        default: fields[n] = GXHostRead<u32>(q); q += 4; break;
        }
    }
    return n;
}

GXHostVtxDesc GXHostDescFromList(const GXVtxDescList* list) {
    GXHostVtxDesc d;
    // A null list gives a descriptor with nothing in it, and an attribute named twice keeps its
    // last type.
    for (; list && list->attr != GX_VA_NULL; ++list)
        if (list->attr < GX_VA_MAX_ATTR) d.type[list->attr] = static_cast<u8>(list->type & 3);
    return d;
}

// Sixteen attributes of two bits fill each word, the rest going to `hi`: attribute 17 with type 3
// sets bits 2 and 3 of `hi`, that is 0xC.
GXCommand GXEncodeVtxDesc(const GXHostVtxDesc& desc) {
    u32 lo = 0, hi = 0;
    for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a) {
        if (a < 16) lo |= u32(desc.type[a] & 3) << (2 * a);
        else hi |= u32(desc.type[a] & 3) << (2 * (a - 16));
    }
    return GXEncode(GX_OP_VTXDESC, {lo, hi});
}

u32 GXHostFmtSlot(GXAttr attr) { return attr == GX_VA_NBT ? u32(GX_VA_NRM) : u32(attr); }

bool GXHostValidAttrFmt(u32 slot, u32 cnt, u32 type) {
    if (slot >= GX_VA_MAX_ATTR) return false;
    // For colours the type names a packed pixel format, so it has a limit of its own; the others
    // use number types that end at GX_F32.
    if (slot == GX_VA_CLR0 || slot == GX_VA_CLR1) return cnt <= GX_CLR_RGBA && type <= GX_RGBA8;
    return cnt <= (slot == GX_VA_NRM ? u32(GX_NRM_NBT3) : 1u) && type <= GX_F32;
}

u32 GXHostNormalCount(const GXHostVtxDesc& desc, const GXHostAttrFmt& fmt) {
    // A normal-binormal-tangent in the descriptor counts as three vectors whatever the format
    // says.
    if (desc.type[GX_VA_NBT] != GX_NONE) return 3;
    if (desc.type[GX_VA_NRM] == GX_NONE) return 0;
    return fmt.cnt == GX_NRM_XYZ ? 1 : 3;
}

namespace {
u32 CompBytes(u32 type) { return type == GX_U8 || type == GX_S8 ? 1 : type == GX_F32 ? 4 : 2; }
u32 ColourBytes(u32 type) {
    switch (type) {
    case GX_RGB565: case GX_RGBA4: return 2;
    case GX_RGB8: case GX_RGBA6: return 3;
    default: return 4;
    }
}
}  // namespace

// The tests lean on the order of GXAttr: everything up to GX_VA_TEX7MTXIDX is a one-byte matrix
// index, and what is left at the end is a texture coordinate. A position of three floats takes 3 *
// 4 = 12 bytes; three normals in 16-bit components take 3 * 3 * 2 = 18.
u32 GXHostAttrElementSize(GXAttr attr, const GXHostVtxDesc& desc, const GXHostAttrFmt& fmt) {
    if (attr <= GX_VA_TEX7MTXIDX) return 1;
    if (attr == GX_VA_POS) return (fmt.cnt == GX_POS_XY ? 2 : 3) * CompBytes(fmt.type);
    if (attr == GX_VA_NRM || attr == GX_VA_NBT) return 3 * GXHostNormalCount(desc, fmt) * CompBytes(fmt.type);
    if (attr == GX_VA_CLR0 || attr == GX_VA_CLR1) return ColourBytes(fmt.type);
    return (fmt.cnt == GX_TEX_S ? 1 : 2) * CompBytes(fmt.type);
}

// Direct attributes add their data and indexed ones only their index. A direct float XYZ position
// (12), an 8-bit normal index (1) and a direct RGBA8 colour (4) make 17 bytes.
u32 GXHostVertexSize(const GXHostVtxDesc& desc, const GXHostVtxFmt& fmt) {
    u32 size = 0;
    for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a) {
        const GXAttr attr = static_cast<GXAttr>(a);
        if (attr == GX_VA_NBT) continue;  // counted with the normal
        u32 type = desc.type[a];
        // The loop skips GX_VA_NBT, so its type has to be taken over here or the vectors would not
        // be counted.
        if (attr == GX_VA_NRM && desc.type[GX_VA_NBT] != GX_NONE) type = desc.type[GX_VA_NBT];
        if (type == GX_NONE) continue;
        const GXHostAttrFmt& f = fmt.attr[GXHostFmtSlot(attr)];
        // Matrix indices sit in the stream as a single byte even when their type is not GX_DIRECT.
        if (type == GX_DIRECT || attr <= GX_VA_TEX7MTXIDX) {
            size += GXHostAttrElementSize(attr, desc, f);
        } else {
            const u32 width = type == GX_INDEX8 ? 1 : 2;
            // Three separate indices for a normal-binormal-tangent given as NBT3.
            const bool three = attr == GX_VA_NRM && GXHostNormalCount(desc, f) == 3 && f.cnt == GX_NRM_NBT3;
            size += three ? 3 * width : width;
        }
    }
    return size;
}
