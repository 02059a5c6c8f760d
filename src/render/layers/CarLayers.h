// The car layers: the car itself (and its mirrored and preview twins), its
// shadow into the player's shadow map, the contact patch under it, the
// reflection map made from the blurred screen, the boost marks and trails,
// and the customisation screens' picking pass.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "host/gx/GX.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"
#include "render/layers/WorldLayers.h"
#include "render/layers/WorldPackets.h"

namespace Rendering {

// Light materials the car layer tells apart, by the hash of their name.
enum eLightMaterialID : u32 {
    ELMID_BRAKELIGHT = 0x05BC3A3C,
    ELMID_DECAL = 0x02A05578,
    ELMID_DAMAGE = 0x56681DDE,
    ELMID_CHROME = 0x54949AFD,
    ELMID_PLAINNOTHING = 0x010CB64A,
    ELMID_LICENSEPLATE = 0x4C95C6F8,
    ELMID_MAGSILVER = 0x22719FA9,
    ELMID_TRAFFIC = 0x19E0ECBE,
    ELMID_RUBBER = 0x78743CA1,
    ELMID_DULLPLASTIC = 0x0FEDEE40,
    ELMID_DEFAULT = 0x2C420D64,
};

// The car stage programs.
enum eCarShader {
    kCarShaderFull = 0,
    kCarShaderPaint = 1,
    kCarShaderFast = 2,
    kCarShaderSuperFast = 3,
    kCarShaderChrome = 4,
    kCarShaderDamage = 5,
    kCarShaderDecal = 6,
    kCarShaderPlain = 7,
    kCarShaderBrakeLight = 8,
    kCarShaderWheelSelect = 9,
    kCarShaderNone = 10,
};

// The program of a part's material and shading level, and its sort category;
// `hasPaint` picks the paint program for the default material.
int CarShaderFor(u32 lightMaterialNameHash, float shaderLod, bool hasPaint);
u32 CarSortCategory(u32 lightMaterialNameHash, float shaderLod);

// Shared drawing state of the car layers.
extern int prevCarShader;
extern u8 prevCarId;
extern bool lightDirty;
extern bool forceStateUpdate;
extern u8 sSwapMode[16];
extern bool sSwapDirty;
// Raised by the customisation screens while they show the body shop's masking.
extern bool BodyShopActive;

class LayerCar : public ToggledLayer<PacketCarPart, 250, 4> {
public:
    LayerCar();
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketCarPart& packet) override;

    static void changeSwapMode(int stage, GXTevSwapSel swap);
    static void resetSwapMode(bool force);
    static void noLightingSetup();
    const bVector3& lightingSetup(const PacketCarPart& packet);

    // The stage programs; each sends nothing when its state is loaded.
    void shaderFull(const PacketCarPart& packet);
    void shaderPaint(const PacketCarPart& packet);
    void shaderFast(const PacketCarPart& packet);
    void shaderSuperFast(const PacketCarPart& packet);
    void shaderChrome(const PacketCarPart& packet);
    void shaderDamage(const PacketCarPart& packet);
    void shaderDecal(const PacketCarPart& packet);
    void shaderPlain(const PacketCarPart& packet);
    void shaderBrakeLight(const PacketCarPart& packet);
    void shaderWheelSelect(const PacketCarPart& packet);
    // Timed effect stages from `stage` on; the new stage count.
    int applyCarEffects(const PacketCarPart& packet, GXTexMapID map, GXTexCoordID coord, int stage, bool fromAlpha);

    TextureInfo* mTextureSpecular = nullptr;
    TextureInfo* mTextureFresnel = nullptr;
    TextureInfo* mTextureReflection = nullptr;
    TextureInfo* mTextureShadow = nullptr;
    TextureInfo* mTextureChrome = nullptr;
    TextureInfo* mTextureWhite = nullptr;
    GXColor mColorKeyLight = {255, 255, 255, 255};
    GXColor mColorFillLight = {0, 0, 0, 255};
    bVector2 mTrackShadowMin;
    bVector2 mTrackShadowMax;
    bVector3 mSunWorldPosition;
    Attrib::Gen::visuallook mVisualLook;

private:
    void texGenSpecular(const PacketCarPart& packet, GXTexCoordID coord);
    void texGenReflection(const PacketCarPart& packet, GXTexCoordID coord, bool flipT);
    void texGenTrackShadow(const PacketCarPart& packet, GXTexCoordID coord);
    void lodFadeConstant(const PacketCarPart& packet);
};

class LayerCarMirror : public LayerCar {};

class LayerCarPreview : public LayerCar {
public:
    void enterView(unsigned int view) override;
    void leaveView(unsigned int view) override;
};

class LayerCarShadow : public Layer<PacketCarPart, 50, 4> {
public:
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void leaveView(unsigned int view) override;
    void renderPacket(const PacketCarPart& packet) override;

    GXColor mCarShadowColor = {0, 0, 0, 255};
    bMatrix4 mMatScaleOffset;
};

class LayerCarContactShadow : public ToggledLayer<PacketCarContactShadow, 50, 4> {
public:
    LayerCarContactShadow() : ToggledLayer(false, true) {}
    void enterLayer() override;
    void leaveLayer() override;
    void leaveView(unsigned int) override {}
    void renderPacket(const PacketCarContactShadow& packet) override;

    float mIntensity = 1.0f;
};

class LayerCarReflection : public Layer<PacketCarReflection, 1, 4> {
public:
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int) override {}
    void leaveView(unsigned int view) override;
    void renderPacket(const PacketCarReflection& packet) override;
    void blur(int rt);
    void drawBlurPass(int rt, float (*offsetMat)[3][4], int n);
};

class LayerCarBoost : public ToggledLayer<PacketCarBoost, 200, 4> {
public:
    LayerCarBoost() : ToggledLayer(true, true) {}
    void enterTrack() override;
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketCarBoost& packet) override;

    TextureInfo* mTextureMark = nullptr;
    TextureInfo* mTextureMarkElectric = nullptr;
    TextureInfo* mTextureSide = nullptr;
    TextureInfo* mTextureSideElectric = nullptr;
};

class LayerCarPicking : public Layer<PacketCarPart, 50, 1> {
public:
    void enterLayer() override;
    void leaveLayer() override;
    void renderPacket(const PacketCarPart& packet) override;
};

}  // namespace Rendering
