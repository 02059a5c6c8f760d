// The post effects over the finished world picture: bloom (the bright parts,
// blurred at quarter size, added back) and colour correction (each player's
// view multiplied by the look's correction texture).
#pragma once

#include "host/gx/GXEnum.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

namespace Rendering {

class RenderTexture;

class LayerBloom : public Layer<PacketBloom, 1, 1> {
public:
    static constexpr int kThresholdTexels = 256;

    LayerBloom();
    static bool toggleRender() { return flipActive(); }
    void enterTrack() override { updateThresholdTexture(); }
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketBloom& packet) override;
    void threshold();
    void blur();
    void drawBlurPass(float (*matrices)[3][4], int count) const;
    void restoreTopLeft();
    void addBloom();
    // Rebuilds the luminance threshold curve from the look's centre and half-width.
    void updateThresholdTexture();
    // The curve's texel i (every channel) for that centre and half-width.
    static u8 thresholdTexel(int i, int centre, int halfWidth);

    RenderTexture* mRTBlur = nullptr;
    RenderTexture* mRTBloom = nullptr;
    RenderTexture* mRTTopLeft = nullptr;
    GXColor mIntensityColor = {0, 0, 0, 0};
    float mMtxRgbToY[2][3] = {{0.3f, 0.59f, 0.11f}, {0.0f, 0.0f, 0.0f}};
    GXTexObj mThresholdTexObj = {};
    u8* mThresholdImage = nullptr;  // tiled RGBA8, 256 x 1
};

class LayerColorCorrection : public Layer<PacketColorCorrection, 1, 4> {
public:
    static bool toggleRender() { return flipActive(); }
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketColorCorrection& packet) override;
};

}  // namespace Rendering
