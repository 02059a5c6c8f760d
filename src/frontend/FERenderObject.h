// The cached draw of one packaged-screen image: its quads, built once through
// the object's matrix and replayed as FEng packets while the object is unchanged.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "render/ePoly.h"

class FEObject;
struct TextureInfo;

// The vertex format of FEng packets; a polygon with a mask adds kFEngMaskBit.
constexpr unsigned short kFEngVertexFormat = 0x0A00;
constexpr unsigned short kFEngMaskBit = 0x1000;
namespace Rendering {
class PacketFEng;
}

class FERenderPoly : public bTNode<FERenderPoly> {
public:
    // Corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) at depth z, through the matrix.
    void SetVertices(float x0, float y0, float x1, float y1, float z, const bMatrix4* matrix);
    void SetUVs(float ua, float va, float ub, float vb);
    void SetUVsMask(const float* uvs);
    // Each corner's position, UV, mask UV and colour; the depth is dropped.
    void BuildPoly(Rendering::PacketFEng* packet) const;

    TextureInfo* m_pTexture = nullptr;      // null: the object's
    TextureInfo* m_pTextureMask = nullptr;  // null: no mask
    ePoly m_Poly = {};
    bool mInUse = false;
};

class FERenderObject : public bTNode<FERenderObject> {
public:
    static constexpr unsigned int kBuilt = 0x2;

    FERenderObject(FEObject* owner, TextureInfo* texture) : mpobOwner(owner), mpobTexture(texture) {}
    ~FERenderObject();
    FERenderObject(const FERenderObject&) = delete;
    FERenderObject& operator=(const FERenderObject&) = delete;

    // Room for n polygons: a larger array replaces the old one.
    void AllocPolies(unsigned int n);
    FERenderPoly* AddPoly(float x0, float y0, float x1, float y1, float z, float ua, float va, float ub, float vb,
                          const unsigned int* colours);
    FERenderPoly* AddPolyWithRotatedMask(float x0, float y0, float x1, float y1, float z, float ua, float va, float ub,
                                         float vb, const float* maskUVs, const unsigned int* colours,
                                         TextureInfo* base, TextureInfo* mask);
    // One FEng packet per polygon in use; marks the draw built.
    void Render();
    void Clear();

    FEObject* mpobOwner;
    unsigned int mulFlags = 0;
    unsigned int mulNumTimesRendered = 0;
    TextureInfo* mpobTexture;
    FERenderPoly* mobPolyList = nullptr;
    unsigned int mPolyCount = 0;
    bMatrix4 mstTransform = {};
    unsigned int miAllocSize = 0;

private:
    FERenderPoly* TakePoly();
};
