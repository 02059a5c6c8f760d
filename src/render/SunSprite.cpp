// Placing the sun sprite (see SunSprite.h).
#include "render/SunSprite.h"

#include "core/hash/bStringHash.h"
#include "main/GameFlowManager.h"
#include "render/RenderEngine.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/eMath.h"
#include "render/layers/EffectPackets.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerType.h"
#include "render/layers/WorldLayers.h"

namespace {
// A fading sun stays drawn down to this visibility, wherever it is.
constexpr float kMinVisibility = 0.01f;
// The sprite takes the look's sun scale as its half-size in pixels and the
// key light's colour.
}

// Fills the corners and colour but not the texture, which eRenderSun sets afterwards. player
// indexes SunVisibility unchecked, so the caller must have ranged it.
void eBuildSunPacket(Rendering::PacketSun* packet, float x, float y, int player)
{
    const float s = envVisLook.SunScale();
    // The corners run round the square's edge in screen pixels: centre (320, 240) with s = 50
    // spans 270 to 370 across and 190 to 290 down.
    packet->pos[0] = bVector3(x - s, y - s, 0.0f);
    packet->pos[1] = bVector3(x + s, y - s, 0.0f);
    packet->pos[2] = bVector3(x + s, y + s, 0.0f);
    packet->pos[3] = bVector3(x - s, y + s, 0.0f);
    GXColor colour = Rendering::Engine::colorFromTellux(envVisLook.KeyLightColour());
    // Visibility fades only the alpha, and the cast drops the fraction: 255 at 0.5 gives 127.
    colour.a = u8(colour.a * Rendering::SunVisibility[player]);
    packet->color = colour;
}

void eRenderSun(View* view)
{
    using namespace Rendering;
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return;
    const int player = view->PlayerID;
    // The number picks the viewport and indexes the per-player arrays, so other views must leave
    // first.
    if (player < 0 || player > 3) return;
    const Viewport& vp = Engine::viewport(int(eViewport_Player1) + player);
    const bVector3 sun(envVisLook.Sun0(), envVisLook.Sun1(), envVisLook.Sun2());
    bVector3 screen, viewSpace;
    view->GetScreenPosition(&screen, &sun, &vp);
    eMulVector(&viewSpace, &view->GetPlatInfo()->WorldViewMatrix, &sun);
    // Stored before the early return below, so the position stays current even when no packet is
    // made. z is view-space depth, negative behind the camera.
    SunScreenPosition[player] = bVector3(screen.x, screen.y, viewSpace.z);
    const bool onScreen = viewSpace.z >= 0.0f && vp.isPointInside(screen.x, screen.y);
    // Both tests must fail to skip drawing: an off-screen sun at 0.5 still gets a packet.
    if (!onScreen && SunVisibility[player] < kMinVisibility) return;
    auto* packet = static_cast<PacketSun*>(LayerManager::get(LAYER_SUN)->createPacket(unsigned(player)));
    eBuildSunPacket(packet, screen.x, screen.y, player);
    packet->texture = GetTextureInfo(bStringHash(eVisualLookText(envVisLook.SunTexture())), 1, 0);
}
