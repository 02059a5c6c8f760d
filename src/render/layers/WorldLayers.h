// The layers that draw the world: scenery (opaque, alpha, reflective), water,
// road and skid marks, pick-ups, smackable props and indicators, and the sky
// with the sun, light flares and particles drawn over it.
#pragma once

#include "host/gx/GX.h"
#include "render/layers/EffectPackets.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"
#include "render/layers/WorldPackets.h"

namespace Rendering {

// A layer that can be switched off from the debug menu, with its sort and fog.
template <typename PacketT, unsigned int Capacity, unsigned int Views>
class ToggledLayer : public Layer<PacketT, Capacity, Views> {
public:
    ToggledLayer(bool sort, bool fog)
    {
        this->mNeedSort = sort;
        this->mFog = fog;
    }
    static bool toggleRender() { return Layer<PacketT, Capacity, Views>::flipActive(); }
};

class LayerWorld : public ToggledLayer<PacketWorld, 2000, 4> {
public:
    LayerWorld() : ToggledLayer(true, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketWorld& packet) override;
};

class LayerWorldAlpha : public ToggledLayer<PacketWorldAlpha, 2000, 4> {
public:
    LayerWorldAlpha() : ToggledLayer(true, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketWorldAlpha& packet) override;
};

class LayerWorldReflection : public ToggledLayer<PacketWorldReflection, 1600, 4> {
public:
    LayerWorldReflection() : ToggledLayer(true, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketWorldReflection& packet) override;
    static void shaderReflection();
};

class LayerWorldWater : public ToggledLayer<PacketWorldWater, 50, 4> {
public:
    LayerWorldWater() : ToggledLayer(true, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketWorldWater& packet) override;
    // Texture matrix 5: the surface projected for the specular texture.
    void updateProj(const PacketWorldWater& packet);
    void shaderWater();
    TextureInfo* mDiffuseWaterTexture = nullptr;
    TextureInfo* mSpecularWaterTexture = nullptr;
};

class LayerRoad : public ToggledLayer<PacketRoad, 200, 4> {
public:
    enum eShaderRoad { eShaderRoad_Full = 0, eShaderRoad_NoShadow = 1, eShaderRoad_Invalid = 2 };
    static constexpr int kSpecLookupWidth = 256;

    LayerRoad();
    void update() override {}
    void enterTrack() override { updateSpecLookupTexture(); }
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketRoad& packet) override;
    // The specular power curve as a 256 x 1 texture: texel i is (i / 255) ^ power.
    void updateSpecLookupTexture();
    // The curve for that power and colour (0..255 a channel) into a tiled image.
    static void fillSpecLookup(u8* tiled, float power, float red, float green, float blue);
    void shaderFull();
    void shaderNoShadow();

    GXTexObj mSpecLookupTexObj;
    eShaderRoad mShader = eShaderRoad_Invalid;
    u8* mSpecLookupImage = nullptr;  // tiled RGBA8, 32-byte aligned
};

class LayerSkids : public ToggledLayer<PacketSkids, 128, 4> {
public:
    LayerSkids() : ToggledLayer(false, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketSkids& packet) override;
};

class LayerPickUp : public ToggledLayer<PacketPickUp, 500, 4> {
public:
    LayerPickUp() : ToggledLayer(false, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketPickUp& packet) override;
    // Sun light, colours and the environment basis of one pick-up; the sun in
    // view space comes back through `sunViewPosition`.
    void lightingSetup(const PacketPickUp& packet, bVector3* sunViewPosition);
    _GXColor mColorKeyLight = {0, 0, 0, 0};
    _GXColor mColorFillLight = {0, 0, 0, 0};
    bVector3 mSunWorldPosition;
};

class LayerSmackable : public ToggledLayer<PacketSmackable, 500, 4> {
public:
    LayerSmackable() : ToggledLayer(false, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketSmackable& packet) override;
    void lightingSetup(unsigned int view);
    TextureInfo* mTextureShadow = nullptr;
    _GXColor mColorKeyLight = {0, 0, 0, 0};
    _GXColor mColorFillLight = {0, 0, 0, 0};
    bVector2 mTrackShadowMin;
    bVector2 mTrackShadowMax;
    bVector3 mSunWorldPosition;
    bMatrix4 mScaleOffset;  // world x and y to 0..1 over the shadow texture
};

class LayerIndicator : public Layer<PacketIndicator, 100, 4> {
public:
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketIndicator& packet) override;
};

class LayerSky : public ToggledLayer<PacketSky, 100, 4> {
public:
    LayerSky() : ToggledLayer(false, false) {}
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketSky& packet) override;
};

class LayerSun : public ToggledLayer<PacketSun, 100, 4> {
public:
    LayerSun() : ToggledLayer(false, false) {}
    void enterLayer() override;
    void leaveLayer() override;
    // Draws in the player's orthographic view and measures the sun's visibility.
    void enterView(unsigned int view) override;
    void renderPacket(const PacketSun& packet) override;
};

class LayerLightFlare : public ToggledLayer<PacketLightFlare, 200, 4> {
public:
    LayerLightFlare() : ToggledLayer(false, false) {}
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketLightFlare& packet) override;
};

class LayerParticle : public ToggledLayer<PacketParticle, 1000, 4> {
public:
    LayerParticle() : ToggledLayer(false, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketParticle& packet) override;
};

// The sun's visibility per player view (0..1), eased towards what the
// depth copy around the sun shows; the sun renderer's screen position
// (x, y and view-space depth) per player view.
extern float SunVisibility[4];
extern bVector3 SunScreenPosition[4];

// The sun visibility copy rectangle's corner: centred on the sun (on even
// pixels) and shifted to stay inside the viewport.
void SunCopyOrigin(float sunX, float sunY, const struct Viewport& vp, int width, int height, int* left, int* top);
// One step of the visibility towards the measured fraction of clear texels.
float SunVisibilityStep(float old, float target, float k);
// Visible (far-plane) texels of a tiled depth copy of width x height; the
// size must match the tiles.
int CountClearDepthTexels(const u8* data, unsigned int dataSize, int width, int height);

}  // namespace Rendering
