// Display lists for solid data and test fixtures.
#include "GXDisplayListWriter.h"

// Encodes primitives into a byte buffer. begin stores the vertex code, whose low three bits pick
// the format, and vertex then reads it to choose which indices to emit and how wide, so begin must
// come first.
void GXDisplayListWriter::begin(GXPrimitive prim, u16 vtxCode, u16 count) {
    mCode = vtxCode;
    command(GXEncodePrimitive(prim, static_cast<GXVtxFmt>(vtxCode & 7), count));
}

void GXDisplayListWriter::vertex(const GXVertexIndices& v) {
    auto index = [&](u16 value, u16 wideBit) {
        if (mCode & wideBit) put<u16>(value);
        else put<u8>(static_cast<u8>(value));
    };
    index(v.pos, GX_CODE_POS16);
    if (mCode & (GX_CODE_NRM | GX_CODE_NBT)) index(v.normal, GX_CODE_NRM16);
    if (mCode & GX_CODE_CLR0) index(v.colour[0], GX_CODE_CLR16);
    if (mCode & GX_CODE_CLR1) index(v.colour[1], GX_CODE_CLR16);
    for (u32 t = 0; t < 4; ++t)
        if (mCode & (GX_CODE_TEX0 << t)) index(v.tex[t], GX_CODE_TEX16);
}

void GXDisplayListWriter::command(const GXCommand& c) { mBytes.insert(mBytes.end(), c.bytes, c.bytes + c.size); }

// Pads the writer's own buffer before returning a copy: 33 bytes become 64, and an empty list
// stays empty.
std::vector<u8> GXDisplayListWriter::finish() {
    while (mBytes.size() % 32) mBytes.push_back(GX_OP_NOP);
    return mBytes;
}
