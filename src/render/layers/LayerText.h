// The text layer the disc-error screen draws its message through.
// Interim: the text is kept, not drawn, until the front-end layers are built.
#pragma once

#include "render/layers/Layer.h"
#include "render/layers/Packets.h"

namespace Rendering {

class LayerText : public Layer<PacketText, 200, 1> {
public:
    void enterLayer() override {}
    void leaveLayer() override {}
    void enterView(unsigned int) override {}
    // Interim: keeps the packet's text as the last one drawn.
    void renderPacket(const PacketText& packet) override;
    // The text of the last packet drawn (wide, null-terminated).
    unsigned short mLastRendered[256] = {};
};

}  // namespace Rendering
