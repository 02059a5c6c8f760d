// The world-takeover layers: taken-over surfaces wiping from their previous
// decal to the new one under a glowing edge, and posters growing from their
// centres. In the paint shop decals and posters are recoloured through the
// paint gradient map.
#pragma once

#include "render/layers/Layer.h"
#include "render/layers/WorldLayers.h"

namespace Rendering {

class LayerColortake : public ToggledLayer<PacketColortake, 500, 4> {
public:
    enum eShaderCTK { eShaderCTK_Transition = 0, eShaderCTK_Simple = 1, eShaderCTK_Invalid = 2 };

    LayerColortake() : ToggledLayer(true, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketColortake& packet) override;
    void shaderSimple();
    void shaderSimpleFE();
    void shaderTransition();
    void shaderTransitionFE();
    // A settled surface shows its previous decal until half way, then the current one.
    static bool showsPreviousDecal(const PacketColortake& packet) { return packet.progStart < 0.5f; }

    eShaderCTK mShader = eShaderCTK_Invalid;
};

class LayerColortakePoster : public Layer<PacketColortakePoster, 200, 4> {
public:
    LayerColortakePoster()
    {
        mNeedSort = false;
        mFog = true;
    }
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketColortakePoster& packet) override;
};

// The light map's strength over decals and over posters in the current
// visual look (0 to 1; a look without them leaves decals unlit).
float ColortakeDecalLightmapOpacity();
float ColortakePosterLightmapOpacity();

}  // namespace Rendering
