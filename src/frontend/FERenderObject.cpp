// Cached draws of packaged-screen images: see FERenderObject.h.
#include "frontend/FERenderObject.h"

#include "core/Korb.hpp"
#include "core/math/bMatrix.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "render/layers/LayersFrontEnd.h"

void FERenderPoly::SetVertices(float x0, float y0, float x1, float y1, float z, const bMatrix4* matrix)
{
    // The caller must pass a depth of exactly 1.
    bAssertMsg(z == 1.0f, "z == 1.0f");
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        // The fourth component of 1 lets the matrix's translation act on the corner.
        const bVector4 p(corners[i][0], corners[i][1], z, 1.0f);
        bVector4 t;
        bMulMatrix(&t, matrix, &p);
        m_Poly.Vertices[i] = bVector3(t.x, t.y, t.z);
    }
}

// Pairs run in the same corner order as SetVertices, so UV and position match by index.
void FERenderPoly::SetUVs(float ua, float va, float ub, float vb)
{
    const float uvs[4][2] = {{ua, va}, {ub, va}, {ub, vb}, {ua, vb}};
    for (int i = 0; i < 4; ++i) {
        m_Poly.UVs[i][0] = uvs[i][0];
        m_Poly.UVs[i][1] = uvs[i][1];
    }
}

// Reads eight floats, u then v for each corner. Each corner has its own pair, so a turned mask can
// be expressed, which the two-corner form of SetUVs cannot do.
void FERenderPoly::SetUVsMask(const float* uvs)
{
    for (int i = 0; i < 4; ++i) {
        m_Poly.UVsMask[i][0] = uvs[i * 2];
        m_Poly.UVsMask[i][1] = uvs[i * 2 + 1];
    }
}

void FERenderPoly::BuildPoly(Rendering::PacketFEng* packet) const
{
    for (int i = 0; i < 4; ++i) {
        Rendering::PacketFEng::Vertex& v = packet->vertices[i];
        v.pos = bVector2(m_Poly.Vertices[i].x, m_Poly.Vertices[i].y);
        v.uv = bVector2(m_Poly.UVs[i][0], m_Poly.UVs[i][1]);
        v.uvMask = bVector2(m_Poly.UVsMask[i][0], m_Poly.UVsMask[i][1]);
        v.color = m_Poly.Colours[i];
    }
}

FERenderObject::~FERenderObject()
{
    delete[] mobPolyList;
}

// Grows only. With room for 4, asking for 2 keeps the array and its polygons, while asking for 6
// discards them and starts the count at 0, so room must be made before polygons are added.
void FERenderObject::AllocPolies(unsigned int n)
{
    if (n <= miAllocSize) return;
    delete[] mobPolyList;
    mobPolyList = new (kMemCategory_FE, "FERenderPoly", 0) FERenderPoly[n];
    bAssert(mobPolyList != nullptr);
    miAllocSize = n;
    mPolyCount = 0;
}

FERenderPoly* FERenderObject::TakePoly()
{
    bAssertMsg(mPolyCount < miAllocSize, "FERenderObject mobPolyList doesn't have enough polys! max: %d \n",
               static_cast<int>(miAllocSize));
    FERenderPoly* poly = &mobPolyList[mPolyCount++];
    poly->mInUse = true;
    // Slots are reused after Clear, which leaves their textures in place. Without this reset a
    // plain quad could be drawn with the mask of an earlier one.
    poly->m_pTexture = nullptr;
    poly->m_pTextureMask = nullptr;
    return poly;
}

FERenderPoly* FERenderObject::AddPoly(float x0, float y0, float x1, float y1, float z, float ua, float va, float ub,
                                      float vb, const unsigned int* colours)
{
    FERenderPoly* poly = TakePoly();
    // The corners are stored already transformed, so mstTransform must be set before this call,
    // and a later change to it does not move this quad.
    poly->SetVertices(x0, y0, x1, y1, z, &mstTransform);
    poly->SetUVs(ua, va, ub, vb);
    for (int i = 0; i < 4; ++i) poly->m_Poly.Colours[i] = colours[i];
    return poly;
}

FERenderPoly* FERenderObject::AddPolyWithRotatedMask(float x0, float y0, float x1, float y1, float z, float ua,
                                                     float va, float ub, float vb, const float* maskUVs,
                                                     const unsigned int* colours, TextureInfo* base, TextureInfo* mask)
{
    FERenderPoly* poly = AddPoly(x0, y0, x1, y1, z, ua, va, ub, vb, colours);
    poly->SetUVsMask(maskUVs);
    poly->m_pTexture = base;
    poly->m_pTextureMask = mask;
    return poly;
}

// Leaves the stored quads untouched, so it can run again without rebuilding them.
void FERenderObject::Render()
{
    for (unsigned int i = 0; i < mPolyCount && mobPolyList[i].mInUse; ++i) {
        const FERenderPoly& poly = mobPolyList[i];
        Rendering::PacketFEng* packet = Rendering::NewFEngPacket();
        poly.BuildPoly(packet);
        // A masked polygon gets 0x0A00 | 0x1000 = 0x1A00.
        packet->vtxFmtAndDesc = kFEngVertexFormat | (poly.m_pTextureMask != nullptr ? kFEngMaskBit : 0);
        packet->texture = poly.m_pTexture != nullptr ? poly.m_pTexture : mpobTexture;
        packet->mask = poly.m_pTextureMask;
    }
    ++mulNumTimesRendered;
    mulFlags |= kBuilt;
}

// Keeps the array for the next build; only the use marks, the counters and the built flag are
// reset.
void FERenderObject::Clear()
{
    for (unsigned int i = 0; i < miAllocSize; ++i) mobPolyList[i].mInUse = false;
    mPolyCount = 0;
    mulNumTimesRendered = 0;
    mulFlags &= ~kBuilt;
}
