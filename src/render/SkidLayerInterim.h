// The renderer's skid layer: one packet a frame for each skid set drawn.
// Interim: the layer that draws the packets joins with the renderer's layers;
// until then a layer is installed by whoever draws them (none: nothing drawn).
#pragma once

#include "core/math/bVector.h"

struct TextureInfo;

namespace Rendering {

struct PacketSkids {
    unsigned short numSegments = 0;
    bVector3 pos[8][2];  // the two edge points of each segment
    unsigned char alpha[8] = {};
    TextureInfo* texture = nullptr;
};

class LayerSkids {
public:
    virtual ~LayerSkids() {}
    // A new packet drawn this frame in the view with that index; null when full.
    virtual PacketSkids* createPacket(int viewIndex) = 0;
};

namespace LayerManager {
inline LayerSkids* sSkidLayer = nullptr;
inline LayerSkids* getSkidLayer() { return sSkidLayer; }
}  // namespace LayerManager

}  // namespace Rendering
