// The sun's lens flare: ten sprites along the line from the sun's place on
// screen through the screen centre, faded by how much of the sun shows.
#include <algorithm>
#include <cmath>

#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "render/LightFlare.h"
#include "render/RenderEngine.h"
#include "render/RenderFrameServices.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/layers/EffectPackets.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"

// Draws the sun's flare for one player's view as a row of turned square sprites. The three tables
// share one index: size, place along the line from sun to centre, and colour. eRenderLensFlare
// leaves early when there is nothing to show, works out one angle and one alpha for the whole
// flare, then fills a sun-layer packet for each element whose texture exists.
float LensFlareSize[kLensFlareElements] = {24, 36, 30, 24, 54, 36, 30, 54, 32, 48};
float LensFlareRat[kLensFlareElements] = {1.2f, 1.27f, 1.4f, 1.49f, 1.55f, 1.6f, 1.65f, 1.7f, 1.8f, 1.82f};
unsigned long LensFlareCol[kLensFlareElements] = {0x00FF00FF, 0x00FFFF00, 0x00FF0000, 0x0000FFFF, 0x00FFFFFF,
                                                  0x0000FF00, 0x000000FF, 0x00FFFF00, 0x00000000, 0x00FF00FF};

namespace {

constexpr unsigned int kLensFlareAlphaKey = 0xABA913DEu;

}  // namespace

void eRenderLensFlare(View* view)
{
    // IDs 1 to 4 become the player index 0 to 3 used below for the sun arrays and the viewport.
    if (!gApplyVisualLook || view == nullptr || view->ID < 1 || view->ID > 4) return;
    const GameFlowState state = TheGameFlowManager.GetState();
    if (state == GAMEFLOW_STATE_IN_FRONTEND || state == GAMEFLOW_STATE_LOADING_FRONTEND ||
        state == GAMEFLOW_STATE_LOADING_REGION || state == GAMEFLOW_STATE_LOADING_TRACK)
        return;
    if (IVisualTreatment::Get() == nullptr) return;
    const int v = view->ID - 1;
    const float visibility = Rendering::SunVisibility[v];
    if (visibility < 0.01f) return;
    const void* lookAlpha = envVisLook.IsValid() ? envVisLook.GetAttributePointer(kLensFlareAlphaKey, 0) : nullptr;
    // The look's value scales the visibility; without one the factor is 1.
    const float alpha = visibility * (lookAlpha != nullptr ? *static_cast<const float*>(lookAlpha) : 1.0f);
    const bVector3& sun = Rendering::SunScreenPosition[v];
    const Rendering::Viewport& vp = Rendering::Engine::viewport(int(Rendering::eViewport_Player1) + v);
    const float cx = vp.x + vp.w * 0.5f, cy = vp.y + vp.h * 0.5f;
    const int width = view->GetRenderTarget() != nullptr ? view->GetPixelWidth() : 0;
    // The turn grows with the sun's place across the target, in degrees made radians: a FlareSweep
    // of 90 with the sun halfway across gives 45 degrees. Without a usable width there is no turn.
    const float turn = FlareSweep * (width > 0 ? sun.x / float(width) : 0.0f) * (3.14159265f / 180.0f);
    const float c = std::cos(turn), s = std::sin(turn);
    // Clamped as an integer before narrowing, so an alpha above 1 stays at 255 instead of
    // wrapping.
    const u8 a = u8(std::clamp(int(255.0f * alpha), 0, 255));
    for (int k = 0; k < kLensFlareElements; ++k) {
        const int number = envVisLook.IsValid() ? int(envVisLook.LensFlareTexture(unsigned(k))) : k;
        TextureInfo* texture = eLightFlareTexture(number);
        if (texture == nullptr) {
            OSReport("Light flare tex %i not found\n", k);
            continue;
        }
        const float size = LensFlareSizeTweak * LensFlareSize[k];
        // Ratio 0 is the sun and 1 the centre, so the table's values, all between 1 and 2, fall on
        // the far side. With the sun at 100, the centre at 320 and ratio 1.2, x = 364.
        const float x = sun.x + LensFlareRat[k] * (cx - sun.x), y = sun.y + LensFlareRat[k] * (cy - sun.y);
        // Two perpendicular half-edges, so a size of 24 makes a sprite 48 across.
        const float ux = size * c, uy = size * s, vx = -size * s, vy = size * c;
        Rendering::PacketSun* packet = static_cast<Rendering::PacketSun*>(
            Rendering::LayerManager::get(Rendering::LAYER_SUN)->createPacket(unsigned(v)));
        packet->texture = texture;
        // The corners run in order around the square.
        packet->pos[0] = bVector3(x - ux - vx, y - uy - vy, 0.0f);
        packet->pos[1] = bVector3(x + ux - vx, y + uy - vy, 0.0f);
        packet->pos[2] = bVector3(x + ux + vx, y + uy + vy, 0.0f);
        packet->pos[3] = bVector3(x - ux + vx, y - uy + vy, 0.0f);
        GXColor colour = Rendering::Engine::colorFromTellux(LensFlareCol[k]);
        // The table's colours have 0 in their top byte, so the alpha comes from the visibility
        // instead.
        colour.a = a;
        packet->color = colour;
    }
}
