// The packets of the effect layers drawn after the opaque world: the sun
// sprite and lens-flare quads, light flares and recorded particle lists.
#pragma once

#include "core/math/bVector.h"
#include "host/gx/GXEnum.h"
#include "render/ePoly.h"
#include "render/layers/Packet.h"
#include "render/layers/PacketDisplayList.h"

struct TextureInfo;

namespace Rendering {

// A screen-space quad (the sun or a lens-flare element).
class PacketSun : public Packet {
public:
    void render() const;
    TextureInfo* texture = nullptr;
    bVector3 pos[4];  // screen-space corners
    _GXColor color = {255, 255, 255, 255};
};

// An additive world-space quad.
class PacketLightFlare : public Packet {
public:
    void render() const;
    TextureInfo* texture = nullptr;
    ePoly poly;
};

// A particle system's recorded display list.
class PacketParticle : public PacketDisplayList {
public:
    TextureInfo* texture = nullptr;
};

}  // namespace Rendering
