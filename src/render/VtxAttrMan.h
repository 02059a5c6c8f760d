// Vertex layouts: the attribute formats programmed into the graphics
// processor and a descriptor per vertex code, built on first use and kept.
//
// A vertex code: bits 0-2 the attribute format the geometry was written for
// (not part of the descriptor); bit 3 indexed; bits 4-7 16-bit indices for
// position, normal, colour and texture coordinates when indexed; bits 8-15
// normal, colour 0, colour 1, texture coordinates 0-3 and the
// normal-binormal-tangent triple present. The position is always present.
#pragma once

#include "host/gx/GXEnum.h"

class VtxAttrMan {
public:
    static constexpr int msVtxDescMax = 8192;
    // Room a descriptor list has (it ends on GX_VA_NULL).
    static constexpr int kMaxListEntries = 27;

    static void init();
    static VtxAttrMan* instance();
    static bool exists() { return msInstance != nullptr; }
    // Frees the instance and its lists (tests start afresh with it).
    static void shutdown();

    // Makes the code's descriptor current; nothing is sent when it already is.
    void setCurrent(unsigned short code);
    // Writes the code's descriptor into the display list being built; the
    // current descriptor is neither read nor changed.
    void setCurrentGD(unsigned short code);
    // A new descriptor list for the code.
    GXVtxDescList* newVtxAttr(unsigned short code) const;
    // Programs the formats and forgets the current descriptor, since another
    // module may have changed either.
    void setVtxAttrFmt();

    int activeIndex() const { return mActiveIndex; }

private:
    VtxAttrMan();
    GXVtxDescList* list(int index, unsigned short code);

    GXVtxDescList* mVtxDesc[msVtxDescMax];
    int mActiveIndex;
    static inline VtxAttrMan* msInstance = nullptr;
};

// The immediate polygons' codes: position, colour 0 and texture coordinate 0,
// all direct, format 0; and the same with texture coordinate 1.
constexpr unsigned short kVtxCodePosClrTex0 = 2560;
constexpr unsigned short kVtxCodePosClrTex01 = 6656;
