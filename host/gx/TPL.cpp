// Texture palette files bound in place.
#include "host/gx/TPL.h"

#include <cstdint>

namespace {
// Turns offsets within a loaded file into addresses by adding the file's own address, then reads
// images through them. TPLBind has to run first, as TPLGetHeader returns null for an unbound file
// and the texture object is filled from that header. Addresses are kept in 32-bit fields, so the
// file must lie in the low 4 GiB.
u32 Relocate(const void* base, u32 offset) {
    return static_cast<u32>(reinterpret_cast<uintptr_t>(base)) + offset;
}
// An offset is taken to be smaller than the file's address: for a file at 0x80000, 12 is unbound
// and 0x8000C is bound.
bool Bound(const TPLPalette* p) {
    return p->descriptorArray >= static_cast<u32>(reinterpret_cast<uintptr_t>(p));
}
}  // namespace

void TPLBind(TPLPalette* palette) {
    if (palette->versionNumber != TPL_VERSION || Bound(palette)) return;
    palette->descriptorArray = Relocate(palette, palette->descriptorArray);
    TPLDescriptor* d = reinterpret_cast<TPLDescriptor*>(static_cast<uintptr_t>(palette->descriptorArray));
    for (u32 i = 0; i < palette->numDescriptors; ++i) {
        d[i].textureHeader = Relocate(palette, d[i].textureHeader);
        if (d[i].clutHeader) d[i].clutHeader = Relocate(palette, d[i].clutHeader);
        // Follows the header field just relocated; as a bare offset it would point nowhere useful.
        TPLHeader* h = reinterpret_cast<TPLHeader*>(static_cast<uintptr_t>(d[i].textureHeader));
        h->data = Relocate(palette, h->data);
    }
}

TPLHeader* TPLGetHeader(TPLPalette* palette, u32 id) {
    if (!palette || !Bound(palette) || id >= palette->numDescriptors) return nullptr;
    TPLDescriptor* d = reinterpret_cast<TPLDescriptor*>(static_cast<uintptr_t>(palette->descriptorArray));
    return reinterpret_cast<TPLHeader*>(static_cast<uintptr_t>(d[id].textureHeader));
}

void TPLGetGXTexObjFromPalette(TPLPalette* palette, GXTexObj* obj, u32 id) {
    TPLHeader* h = TPLGetHeader(palette, id);
    if (!h) {
        // A missing entry still leaves `obj` initialised, with no image and a size of 0 by 0.
        GXInitTexObj(obj, nullptr, 0, 0, GX_TF_I4, GX_CLAMP, GX_CLAMP, GX_FALSE);
        return;
    }
    GXInitTexObj(obj, reinterpret_cast<const void*>(static_cast<uintptr_t>(h->data)), h->width, h->height,
                 static_cast<GXTexFmt>(h->format), static_cast<GXTexWrapMode>(h->wrapS),
                 static_cast<GXTexWrapMode>(h->wrapT), GX_FALSE);
    GXInitTexObjLOD(obj, static_cast<GXTexFilter>(h->minFilter), static_cast<GXTexFilter>(h->magFilter),
                    h->minLOD, h->maxLOD, h->lodBias, GX_FALSE, h->edgeLODEnable ? GX_TRUE : GX_FALSE, GX_ANISO_1);
}
