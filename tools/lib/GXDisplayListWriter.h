// Writes display lists of the graphics processor for solid data and test
// fixtures: triangle strips, quads and triangles, their vertices direct or as
// indices of the widths a 16-bit vertex code names, padded to 32 bytes. It
// uses the graphics host's own encoder, so lists and consumer agree.
#pragma once

#include <vector>

#include "host/gx/GXStream.h"

// Bits of a vertex code: format in bits 0-2, indexed, the 16-bit index
// widths, and the attributes present besides the position.
enum GXVertexCodeBit : u16 {
    GX_CODE_INDEXED = 1 << 3,
    GX_CODE_POS16 = 1 << 4,
    GX_CODE_NRM16 = 1 << 5,
    GX_CODE_CLR16 = 1 << 6,
    GX_CODE_TEX16 = 1 << 7,
    GX_CODE_NRM = 1 << 8,
    GX_CODE_CLR0 = 1 << 9,
    GX_CODE_CLR1 = 1 << 10,
    GX_CODE_TEX0 = 1 << 11,  // texture coordinates 1 to 3 follow in bits 12 to 14
    GX_CODE_NBT = 1 << 15,
};

// The indices of one vertex of an indexed list.
struct GXVertexIndices {
    u16 pos = 0, normal = 0, colour[2] = {}, tex[4] = {};
};

class GXDisplayListWriter {
public:
    // Starts a primitive of `count` vertices in the format the code names.
    void begin(GXPrimitive prim, u16 vtxCode, u16 count);
    // One vertex of an indexed code: its indices, in descriptor order with the code's widths.
    void vertex(const GXVertexIndices& indices);
    // Direct vertex data, component by component in descriptor order.
    template <typename T>
    void put(T value) {
        u8 b[sizeof(T)];
        GXHostWriteTo<T>(b, value);
        mBytes.insert(mBytes.end(), b, b + sizeof(T));
    }
    // A state command or a list call.
    void command(const GXCommand& command);
    // The list, padded with no-ops to a multiple of 32 bytes.
    std::vector<u8> finish();
    const std::vector<u8>& bytes() const { return mBytes; }

private:
    std::vector<u8> mBytes;
    u16 mCode = 0;
};
