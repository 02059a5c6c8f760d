// The packets the model submission fills: one world packet per drawn solid
// (and its kinds for the road, water, props, markers, sky and the takeover
// decals), one car-part packet per polygon group of a car solid.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"
#include "host/gx/GXEnum.h"
#include "render/layers/Packet.h"

struct TextureInfo;
struct eStripEntry;
class eModel;
class eSolid;
class eView;

namespace Rendering {

// One solid of the static world in one view, drawn with its light map.
class PacketWorld : public Packet {
public:
    // -z of the solid's box centre in view space: opaque scenery draws near to far.
    void computeSortKey() override;
    u32 sortKey() const override { return mSortKey; }
    // Draws the solid with whatever shader the calling layer has set up.
    void render(bool useTextureBlend, bool useGDOpt, bool useTextureAnim) const;

    // Texture stages 0 to 2: light map (maps 6 and 7) times diffuse (map 0).
    static void shaderLightmap();
    static void shaderDebugDiffuse();
    static void shaderDebugAlpha();
    static void shaderDebugLightmap();
    static void shaderDebugLightmapNoDecal();
    static void shaderDebugOverdraw(bool useTextureBlend);

    eModel* model = nullptr;
    eSolid* solid = nullptr;
    TextureInfo* textureLightmap = nullptr;
    float modelViewMtx[3][4];
    u32 mSortKey = 0;
};

// Alpha scenery draws far to near.
class PacketWorldAlpha : public PacketWorld {
public:
    void computeSortKey() override;
};

class PacketWorldReflection : public PacketWorld {
public:
    float tgMtx[3][4];  // object position to reflection-texture coordinates
};

class PacketWorldWater : public PacketWorld {
public:
    eView* view = nullptr;
};

class PacketRoad : public PacketWorld {
public:
    // Unshadowed roads first, so the shader switches at most once a view.
    u32 sortKey() const override { return isInShadow ? 1u : 0u; }
    bool isInShadow = false;
    float shadowMapTexGenMatrix[3][4];
};

class PacketPickUp : public PacketWorld {
public:
    bMatrix4 l2w;
    eView* view = nullptr;
};

class PacketSmackable : public PacketWorld {
public:
    bMatrix4 l2w;
    eView* view = nullptr;
};

class PacketIndicator : public PacketWorld {
public:
    _GXColor color = {255, 255, 255, 255};
};

class PacketSky : public PacketWorld {};

// A wall being wiped with the leader's decal.
class PacketColortake : public PacketWorld {
public:
    // Surfaces in transition first, then settled ones, each group near to far.
    void computeSortKey() override;

    float progStart = 0.0f;
    float progEnd = 0.0f;
    TextureInfo* texInfoMask = nullptr;
    TextureInfo* currDecal = nullptr;
    TextureInfo* prevDecal = nullptr;
    bVector2 currDecalOffset;
    bVector2 prevDecalOffset;
};

// A poster popping the leader's logo.
class PacketColortakePoster : public PacketWorld {
public:
    TextureInfo* texPoster = nullptr;
    float progression = 0.0f;
};

// What one drawn car passes to each of its parts.
struct CarRenderParams {
    u32 worldid = 0xFFFFFFFFu;
    float distanceTraveled = 0.0f;
    u8 alphaFade = 255;
    u8 fxIndex = 0;
    float fxProgress = 0.0f;
    bool useDynamicMatrix = false;
    bool isWheel = false;
};

// One polygon group of a car solid.
class PacketCarPart : public Packet {
public:
    // The car's id above the program category: one car's parts of one
    // program follow each other.
    void computeSortKey() override;
    u32 sortKey() const override { return mSortKey; }
    // Matrices, vertex arrays and each strip's display list.
    void render() const;
    void setVertexArray() const;

    eView* view = nullptr;
    eSolid* solid = nullptr;
    bMatrix4 localToWorld;
    TextureInfo* diffuseMap = nullptr;
    TextureInfo* alphaMap = nullptr;
    TextureInfo* paintMap = nullptr;
    TextureInfo* maskMap = nullptr;
    eStripEntry* stripEntry = nullptr;
    u16 stripCount = 0;
    s32 lod = -1;
    float shader_lod = 1.0f;
    CarRenderParams carRenderParams;
    u32 lightMaterialNameHash = 0;
    GXCullMode cullMode = GX_CULL_NONE;
    float modelViewMtx[3][4];
    u32 mSortKey = 0;
};

}  // namespace Rendering
