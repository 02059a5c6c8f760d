// The front end's layers over the picture: the packaged screens' quads and
// strings, the vector UI's recorded lists with their masks, gradient maps and
// full-screen effects, the movie player's frames and the debug picture in the
// corner.
#pragma once

#include "render/RenderTexture.h"
#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

namespace Rendering {

// The whole frame buffer copied into that render texture.
void CopyScreenInto(eRT rt);
void LoadRT(eRT rt, GXTexMapID map);

// A packet of the FEng layer's view, for the packaged screens' renderer.
PacketFEng* NewFEngPacket();

class LayerFEng : public Layer<PacketFEng, 2000, 1> {
public:
    static bool toggleRender() { return flipActive(); }
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketFEng& packet) override;
    virtual void renderStringPacket(const PacketFEng& packet);
    virtual void renderPolyPacket(const PacketFEng& packet);

    void shaderModulate() const;
    void shaderModulateMask() const;
    void shaderBlendScreenPass1() const;
    void shaderBlendScreenPass2() const;
    // The picture so far, warped through "FE_GLASS_WARP".
    void fullScreenGlass() const;

private:
    // The packet's texture and shading by its blend type, then the packet.
    void renderTextured(const PacketFEng& packet);
};

class LayerFyt : public Layer<PacketFyt, 1000, 1> {
public:
    static bool toggleRender() { return flipActive(); }
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void leaveView(unsigned int view) override;
    void renderPacket(const PacketFyt& packet) override;

    void shaderZ() const;
    void shaderZMask() const;
    void shaderModulate() const;
    void shaderGradientMap() const;
    void shaderModulateAlphaMask() const;
    // The depth buffer becomes 0 everywhere, ready for masks.
    void clearZBuffer() const;
    // The texture at half strength burnt into the screen.
    void fullScreenlinearBurn() const;
    // The whole screen shows its own blurred picture.
    void fullScreenBlur() const;
    void drawBlurPass(float (*mtx)[3][4], int count) const;

    eRT mRTBlur = eRT_ScreenBlur;
    eRT mRTBloom = eRT_Bloom;
};

class LayerMovie : public Layer<PacketMovie, 10, 1> {
public:
    void enterLayer() override {}
    void leaveLayer() override;
    void renderPacket(const PacketMovie& packet) override;
};

class LayerDebugTexture : public Layer<PacketDebugTexture, 1, 1> {
public:
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketDebugTexture& packet) override;
};

}  // namespace Rendering
