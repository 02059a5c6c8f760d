// The renderer's debug keys.
#include "render/DebugTool.h"

#include "database/DALPauseStates.h"
#include "platform/input/KeyboardManager.h"
#include "render/EmitterSystem.h"
#include "render/FrameSync.h"
#include "render/layers/CarLayers.h"
#include "render/layers/ColortakeLayers.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/LayerMotionBlur.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/LayersPostEffects.h"
#include "render/layers/WorldLayers.h"

namespace Rendering {

namespace {

using KM = KeyboardManager;

// Turns key presses into changes of the renderer's debug state. DebugTool::init walks one table
// and registers each row with KeyboardManager, after which a press runs that row's action. An
// action flips a layer's own switch, steps or clamps one of DebugTool's static values, toggles the
// particle statistics, or asks for a pause. Gamma is also pushed to FrameSync at once; the other
// static values just wait to be read.
constexpr int kDebugGammaTop = 29;

void ApplyDebugGamma()
{
    // With no FrameSync yet the new value is only stored in msGamma; the next gamma key pressed
    // once it exists sends it on.
    if (FrameSync::exists()) FrameSync::instance()->setGamma(static_cast<unsigned int>(DebugTool::msGamma));
}

// Each steps its mode to the next value, wrapping to the first.
bool NextWorldTextureMode() { return DebugTool::msWorldTextureMode = (DebugTool::msWorldTextureMode + 1) % 6, true; }
// The comma operator binds looser than the assignment, so the mode is stored first and the
// function returns true even when the mode wraps to 0.
bool NextCarDebugMode() { return DebugTool::msCarDebugMode = (DebugTool::msCarDebugMode + 1) % 4, true; }
bool NextCarTextureMode() { return DebugTool::msCarTextureMode = (DebugTool::msCarTextureMode + 1) % 7, true; }
bool NextBloomMode() { return DebugTool::msBloomMode = (DebugTool::msBloomMode + 1) % 2, true; }
bool NextAnisoMode()
{
    // The sum is an int, so it needs the cast back. The 4 matches the number of enumerators: from
    // eAnisoMode_4 (3) the step gives 4 % 4 = 0, eAnisoMode_Normal.
    DebugTool::msAnisoMode = static_cast<DebugTool::eAnisoMode>((DebugTool::msAnisoMode + 1) % 4);
    return true;
}
bool NextOutputMode()
{
    // Starting from eOutputMode_Prod (2), presses give 3, 0, 1 and then 2 again.
    DebugTool::msOutputMode = static_cast<DebugTool::eOutputMode>((DebugTool::msOutputMode + 1) % 4);
    return true;
}

// Shows false while the game runs again.
bool DebugPauseKey()
{
    // Asks for the pause state on each press instead of keeping a flag, so the key still toggles
    // correctly after something else has paused or resumed the game.
    if (DALPauseStates::IsPaused()) {
        DALPauseStates::RequestUnPause();
        return false;
    }
    DALPauseStates::RequestPause(false);
    return true;
}

struct DebugKeyBinding {
    KM::eKey key;
    const char* label;
    // A plain function pointer, so an action has to be a free function or a static method.
    bool (*action)();
};

const DebugKeyBinding kDebugKeyBindings[] = {
    {KM::eKey_pageUp, "Gamma +", DebugTool::GammaInc},
    {KM::eKey_PageDown, "Gamma -", DebugTool::GammaDec},
    {KM::eKey_1, "Layer World", LayerWorld::toggleRender},
    {KM::eKey_2, "Layer Colortake", LayerColortake::toggleRender},
    {KM::eKey_3, "Layer Road", LayerRoad::toggleRender},
    {KM::eKey_4, "Layer WorldAlpha", LayerWorldAlpha::toggleRender},
    {KM::eKey_5, "Layer Skids", LayerSkids::toggleRender},
    {KM::eKey_6, "Layer Sky", LayerSky::toggleRender},
    {KM::eKey_7, "Layer Car", LayerCar::toggleRender},
    {KM::eKey_8, "Layer CarBoost", LayerCarBoost::toggleRender},
    {KM::eKey_9, "Layer Particle", LayerParticle::toggleRender},
    {KM::eKey_0, "Layer LightFlare", LayerLightFlare::toggleRender},
    {KM::eKey_Minus, "Layer CarContactShadow", LayerCarContactShadow::toggleRender},
    {KM::eKey_R, "Layer WorldReflection", LayerWorldReflection::toggleRender},
    {KM::eKey_J, "Layer WorldWater", LayerWorldWater::toggleRender},
    {KM::eKey_B, "Layer Bloom", LayerBloom::toggleRender},
    {KM::eKey_Q, "Layer AntiAliasing", LayerAntiAliasing::toggleRender},
    {KM::eKey_M, "Layer MotionBlur", LayerMotionBlur::toggleRender},
    {KM::eKey_O, "Layer Sun", LayerSun::toggleRender},
    {KM::eKey_F, "Layer FEng", LayerFEng::toggleRender},
    {KM::eKey_A, "Layer Fyt", LayerFyt::toggleRender},
    {KM::eKey_P, "Layer PickUp", LayerPickUp::toggleRender},
    {KM::eKey_S, "Layer Smackable", LayerSmackable::toggleRender},
    {KM::eKey_W, "Change World Texture Mode", NextWorldTextureMode},
    {KM::eKey_CapsLock, "Change Car Debug Mode", NextCarDebugMode},
    {KM::eKey_Tab, "Change Car Texture Mode", NextCarTextureMode},
    {KM::eKey_T, "Change Aniso Mode", NextAnisoMode},
    {KM::eKey_N, "Change Bloom Mode", NextBloomMode},
    {KM::eKey_Insert, "Color Correction", LayerColorCorrection::toggleRender},
    {KM::eKey_Space, "Pause", DebugPauseKey},
    {KM::eKey_Escape, "Output Mode", NextOutputMode},
    {KM::eKey_X, "FX Info", EmitterSystem::TogglePrintStats},
};

}  // namespace

void DebugTool::init()
{
    for (const DebugKeyBinding& b : kDebugKeyBindings)
        KM::AddFunction(b.key, b.label, b.action, KM::eKeyboardMode_Rendering);
}

bool DebugTool::GammaInc()
{
    // At 29 the value stays put but is still sent to FrameSync.
    if (msGamma < kDebugGammaTop) ++msGamma;
    ApplyDebugGamma();
    return true;
}

bool DebugTool::GammaDec()
{
    if (msGamma > 0) --msGamma;
    ApplyDebugGamma();
    return true;
}

}  // namespace Rendering
