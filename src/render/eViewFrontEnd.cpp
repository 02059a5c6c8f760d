// The front end's batch and shared-mask brackets of a view, and the vector
// UI's primitives, recorded as display lists of its layer.
#include "host/gx/GX.h"
#include "render/PaintTextures.h"
#include "render/PixelShaders.h"
#include "render/TextureInfo.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/ePoly.h"
#include "render/layers/LayerManager.h"
#include "render/layers/Packets.h"

// Records the vector UI's strips and quads as display-list packets of LAYER_FYT. Both primitive
// calls go through RecordFE, which creates the packet, records the vertices and hands the packet
// back so that the strip call can add its mask and gradient map. The batch brackets only switch
// ForceFERenderStates, and the shared-mask brackets do nothing.
void eViewPlatInterface::FEBeginBatchRender(int) { ForceFERenderStates = true; }

void eViewPlatInterface::FEEndBatchRender() { ForceFERenderStates = false; }

void eViewPlatInterface::FEBeginSharedMaskRender(const ePoly*, TextureInfo*, TextureInfo*, const bBoundBox2D&) {}

void eViewPlatInterface::FEEndSharedMaskRender(TextureInfo*) {}

namespace {

// The vector UI's depth for an element of that draw order; masks sort 1.5
// steps behind.
float FEDepth(int maskState, unsigned int drawOrder)
{
    // Draw order 4 gives 20000, or 27500 as a mask, which lies between orders 5 and 6.
    const float d = float(drawOrder);
    return maskState == 1 ? 5000.0f * (d + 1.5f) : 5000.0f * d;
}

Rendering::PacketFyt* RecordFE(GXPrimitive prim, const ePolyVertex* verts, int numVertices, TextureInfo* texture,
                               int maskState, unsigned int drawOrder)
{
    // Tested before createPacket, so an element with state -1 uses up no packet.
    if (maskState == -1) return nullptr;
    auto* packet = static_cast<Rendering::PacketFyt*>(Rendering::LayerManager::get(Rendering::LAYER_FYT)->createPacket(0));
    if (packet == nullptr) return nullptr;
    const float z = FEDepth(maskState, drawOrder);
    // Recorded in the layout the layer replays them with.
    VtxAttrMan::instance()->setCurrent(0x0a00);
    packet->beginDisplayList();
    // GX expects exactly this many vertices before GXEnd, each with position, colour and texture
    // coordinate in that order; the cast limits the count to 65535.
    GXBegin(prim, GX_VTXFMT0, static_cast<u16>(numVertices));
    for (int i = 0; i < numVertices; ++i) {
        GXPosition3f32(verts[i].x, verts[i].y, z);
        GXColor1u32(verts[i].colour);
        GXTexCoord2f32(verts[i].u, verts[i].v);
    }
    GXEnd();
    packet->endDisplayList();
    // The texture and mask state are plain fields of the packet, not part of the recorded list.
    packet->texture = texture;
    packet->maskState = maskState;
    return packet;
}

}  // namespace

void eViewPlatInterface::FERenderTriStrip(const ePolyVertex* verts, int numVertices, TextureInfo* texture_info,
                                          TextureInfo* texture_info_mask, int maskState, unsigned int drawOrder)
{
    Rendering::PacketFyt* packet =
        RecordFE(GX_TRIANGLESTRIP, verts, numVertices, texture_info, maskState, drawOrder);
    // Null means the element was skipped or no packet could be had; it is then simply not drawn.
    if (packet == nullptr) return;
    packet->alphaMask = texture_info_mask;
    // Only IA8 textures are given the gradient map; for others the field stays as RecordFE left
    // it.
    if (texture_info != nullptr && texture_info->ImageCompressionType == TEXCOMP_IA8)
        packet->gradientMap = PaintGradientMap;
}

void eViewPlatInterface::FERenderQuadList(const ePolyVertex* verts, int numVertices, TextureInfo* texture_info,
                                          int maskState, unsigned int drawOrder)
{
    // The returned packet is not needed, as quads take no mask texture or gradient map.
    RecordFE(GX_QUADS, verts, numVertices, texture_info, maskState, drawOrder);
}
