// The layers laid over a player's finished picture: the full-screen fade
// tint, multiplied in, and the camera flashes' sprites, added.
#pragma once

#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

namespace Rendering {

class LayerScreenTint : public Layer<PacketScreenTint, 1, 4> {
public:
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketScreenTint& packet) override;
};

class LayerFlash : public Layer<PacketFlash, 10, 4> {
public:
    void enterLayer() override;
    void leaveLayer() override;
    void enterView(unsigned int view) override;
    void renderPacket(const PacketFlash& packet) override { packet.render(); }
};

}  // namespace Rendering
