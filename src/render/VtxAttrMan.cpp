// Vertex attribute formats and the descriptor cache.
#include "render/VtxAttrMan.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GD.h"
#include "host/gx/GX.h"

namespace {

// Translates 16-bit vertex codes into GX descriptor lists and caches them in a single heap
// instance. init must come before instance, and setVtxAttrFmt has to program the formats before
// geometry using them is drawn. setCurrent and setCurrentGD share the cached lists, but only
// setCurrent tracks the active one and skips repeated requests. In this helper, a clear bit 3
// makes an attribute direct whatever its width bit says.
GXAttrType TypeOf(unsigned short code, int widthBit)
{
    if ((code & 0x8) == 0) return GX_DIRECT;
    return (code & (1u << widthBit)) != 0 ? GX_INDEX16 : GX_INDEX8;
}

struct Fmt {
    GXVtxFmt fmt;
    GXAttr attr;
    GXCompCnt count;
    GXCompType type;
    // Fraction bits of the fixed-point types: with 11, an S16 of 2048 means 1.0; with 6, an S8 of
    // 64 does.
    u8 frac;
};

// In format order; within a format: position, normal, colour, texture coordinates.
constexpr Fmt kVtxFormats[] = {
    {GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0},
    {GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_TEX1, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_TEX2, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_TEX3, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_TEX4, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_TEX5, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_TEX6, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT0, GX_VA_TEX7, GX_TEX_ST, GX_F32, 0},
    {GX_VTXFMT1, GX_VA_POS, GX_POS_XYZ, GX_F32, 0},
    {GX_VTXFMT1, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6},
    {GX_VTXFMT1, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0},
    {GX_VTXFMT1, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT1, GX_VA_TEX1, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT1, GX_VA_TEX2, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT1, GX_VA_TEX3, GX_TEX_ST, GX_S16, 11},
    // The packed morph vertex.
    {GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_S16, 8},
    {GX_VTXFMT3, GX_VA_NRM, GX_NRM_XYZ, GX_S8, 6},
    {GX_VTXFMT3, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0},
    {GX_VTXFMT3, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT3, GX_VA_TEX1, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT3, GX_VA_TEX2, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT3, GX_VA_TEX3, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT4, GX_VA_POS, GX_POS_XYZ, GX_F32, 0},
    {GX_VTXFMT4, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0},
    {GX_VTXFMT4, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA4, 0},
    {GX_VTXFMT4, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11},
    {GX_VTXFMT5, GX_VA_POS, GX_POS_XYZ, GX_F32, 0},
    {GX_VTXFMT5, GX_VA_NBT, GX_NRM_NBT, GX_F32, 0},
    {GX_VTXFMT5, GX_VA_TEX0, GX_TEX_ST, GX_S16, 11},
};

}  // namespace

// The active index starts one past the last valid index, so the first setCurrent cannot match and
// always sends its descriptor.
VtxAttrMan::VtxAttrMan() : mVtxDesc{}, mActiveIndex(msVtxDescMax) {}

void VtxAttrMan::init()
{
    bAssert(msInstance == NULL);
    void* memory = operator new(sizeof(VtxAttrMan), kMemCategory_Render, "VtxAttrMan", 0);
    bAssert(memory != nullptr);
    msInstance = new (memory) VtxAttrMan();
}

VtxAttrMan* VtxAttrMan::instance()
{
    bAssert(msInstance != NULL);
    return msInstance;
}

void VtxAttrMan::shutdown()
{
    if (msInstance == nullptr) return;
    // The instance owns the lists, so they go first; entries for codes never used are null, which
    // operator delete accepts.
    for (GXVtxDescList* entries : msInstance->mVtxDesc) ::operator delete(entries);
    // The object was built with placement new, so its destructor is called by hand before the
    // memory is released.
    msInstance->~VtxAttrMan();
    ::operator delete(msInstance);
    msInstance = nullptr;
}

GXVtxDescList* VtxAttrMan::newVtxAttr(unsigned short code) const
{
    // At most ten entries are filled: position, normal, triple, two colours, four texture
    // coordinates and the terminator.
    void* memory = operator new(sizeof(GXVtxDescList) * kMaxListEntries, kMemCategory_Render, "VtxAttrMan Entry", 0);
    bAssert(memory != nullptr);
    GXVtxDescList* entries = static_cast<GXVtxDescList*>(memory);
    int n = 0;
    // Code 2560 has bits 9 and 11 set and bit 3 clear, which gives direct position, colour 0 and
    // texture coordinate 0.
    const GXAttrType pos = TypeOf(code, 4), nrm = TypeOf(code, 5), clr = TypeOf(code, 6), tex = TypeOf(code, 7);
    entries[n++] = {GX_VA_POS, pos};
    if (code & (1u << 8)) entries[n++] = {GX_VA_NRM, nrm};
    // The triple has no width bit of its own and takes the normal's index type.
    if (code & (1u << 15)) entries[n++] = {GX_VA_NBT, nrm};
    if (code & (1u << 9)) entries[n++] = {GX_VA_CLR0, clr};
    if (code & (1u << 10)) entries[n++] = {GX_VA_CLR1, clr};
    for (int t = 0; t < 4; ++t)
        if (code & (1u << (11 + t))) entries[n++] = {static_cast<GXAttr>(GX_VA_TEX0 + t), tex};
    entries[n] = {GX_VA_NULL, GX_NONE};
    return entries;
}

GXVtxDescList* VtxAttrMan::list(int index, unsigned short code)
{
    // Codes that differ only in bits 0 to 2 share an entry, which works because newVtxAttr ignores
    // those bits.
    if (mVtxDesc[index] == nullptr) mVtxDesc[index] = newVtxAttr(code);
    return mVtxDesc[index];
}

void VtxAttrMan::setCurrent(unsigned short code)
{
    // Code 2560 gives index 320; the largest 16-bit code gives 8191, the last slot.
    const int index = code >> 3;
    bAssert(index < msVtxDescMax);
    if (index == mActiveIndex) return;
    mActiveIndex = index;
    GXVtxDescList* entries = list(index, code);
    // GXSetVtxDescv changes only the attributes it lists, so without this clear those of the
    // previous layout would stay enabled.
    GXClearVtxDesc();
    GXSetVtxDescv(entries);
}

void VtxAttrMan::setCurrentGD(unsigned short code)
{
    const int index = code >> 3;
    bAssert(index < msVtxDescMax);
    GDSetVtxDescv(list(index, code));
}

void VtxAttrMan::setVtxAttrFmt()
{
    // The out-of-range index makes the next setCurrent send its descriptor even for the same code.
    mActiveIndex = msVtxDescMax;
    for (const Fmt& f : kVtxFormats) GXSetVtxAttrFmt(f.fmt, f.attr, f.count, f.type, f.frac);
}
