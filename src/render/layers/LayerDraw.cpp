// What every layer does around its draws: graphics reset, fog and the
// player view's viewport and projection.
#include "render/layers/Layer.h"

#include "host/gx/GX.h"
#include "render/GraphicsStartUp.h"
#include "render/RenderEngine.h"
#include "render/VisualLook.h"

namespace Rendering {

namespace {
constexpr float kFogNear = 0.25f;
constexpr float kFogFar = 10000.0f;
}  // namespace

void SetLayerFog(bool fog)
{
    // A look without a fog colour reads the shared default data: transparent black.
    const GXColor colour = Engine::colorFromTellux(envVisLook.FogColour(0));
    GXSetFog(fog ? GX_FOG_LIN : GX_FOG_NONE, envVisLook.FogStart(), envVisLook.FogEnd(), kFogNear, kFogFar, colour);
}

void SelectPlayerView(unsigned int view)
{
    Engine::setViewport(int(eViewport_Player1 + view));
    Engine::setProjection(int(eProjection_Player1 + view));
}

void ResetLayerGraphicsState() { __InitGXlite(); }

}  // namespace Rendering
