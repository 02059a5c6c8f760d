// The stamping layer: paint strokes on the car body, drawn with every body
// part unwrapped into its 512 x 512 texture space and the brush projected from
// the player's view, and brush strokes on the 256 x 256 logo canvas.
#pragma once

#include "render/RenderTexture.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

namespace Rendering {

// Where the brush lands: brush coordinates = rotate(scale * (p + t)) about
// the brush centre, with the roll in 16-bit angle units.
struct StampBrush {
    float s = 1.0f;  // brush scale: one brush covers 1/s units
    float sx = 1.0f, sy = 1.0f;
    float tx = 0.0f, ty = 0.0f;
    unsigned short roll = 0;
};

// The body brush in view space; false when the cursor is over no surface
// (the depth then leaves no scale to project with).
bool CarStampBrush(const PacketCarStampingPart& packet, bool widescreen, StampBrush* brush);
// The logo brush in canvas coordinates.
StampBrush LogoStampBrush(const PacketCarStampingPart& packet, bool widescreen);
// The brush roll of a cursor roll in degrees.
unsigned short StampBrushRoll(float degrees);
// out = rotate(roll about (0.5, 0.5)) . scale(scaleX, scaleY) . translate(tx, ty), as a 3 x 4 texture matrix.
void StampBrushMatrix(float scaleX, float scaleY, float tx, float ty, unsigned short roll, float out[3][4]);

// The stages of a body stroke (brush on map 1, or its value picking the
// gradient on map 4; mask on 2, background on 5; channel alpha the facing) and
// of a logo stroke (brush on 1, safe zone on 2). The brush colour is constant 0.
void CarPaintStages(bool gradient, bool mirroring);
void LogoPaintStages(bool mirroring);

// One quad of (0, 0)-(w, h) with texture coordinates (0, 0)-(1, 1), both sent directly.
void StampQuad(float w, float h);

class LayerCarStamping : public Layer<PacketCarStampingPart, 50, 1> {
public:
    // The depth measured under a cursor over no surface.
    static constexpr u32 kNoSurfaceDepth = 0xFFFFFF;

    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketCarStampingPart& packet) override;
    void setupBackground(const PacketCarStampingPart& packet);
    void shaderCarPaint(const PacketCarStampingPart& packet);
    void shaderLogoPaint(const PacketCarStampingPart& packet);

    bool mBackgroundSet = false;
    s32 mRenderTarget = eRT_CarStamping;
    TextureInfo* mTextureSafezone = nullptr;
};

}  // namespace Rendering
