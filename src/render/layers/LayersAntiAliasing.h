// Edge anti-aliasing of a player's view (a blurred copy blended in where the
// luminance steps between a pixel and the one below it) and the front end's
// super-sampled scene put back together from its two tiles.
#pragma once

#include "host/gx/GXEnum.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

namespace Rendering {

class RenderTexture;

class LayerAntiAliasing : public Layer<PacketAntiAliasing, 1, 4> {
public:
    LayerAntiAliasing();
    static bool toggleRender() { return flipActive(); }
    // The debug view of the edge mask, on and off.
    static bool changeEdge();
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketAntiAliasing& packet) override;

    RenderTexture* mRTI8 = nullptr;
    RenderTexture* mRTBlur = nullptr;
    float mOffsetX = 0.0f;
    float mOffsetY = 1.0f;
    GXTevScale mScale1 = GX_CS_SCALE_4;
    GXTevScale mScale2 = GX_CS_SCALE_2;
    static inline bool mShowEdge = false;
};

// The front end's scene is drawn in 1 x 2 tiles, each copied into its own texture.
class LayerFEAA : public Layer<PacketFEAA, 1, 1> {
public:
    static int getNumRectX() { return 1; }
    static int getNumRectY() { return 2; }
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketFEAA& packet) override;
    void drawQuad(float x, float y, float w, float h) const;
};

}  // namespace Rendering
