// The render module's start-up and per-frame hooks.
#include "render/RenderModule.h"

#include "anim/AnimEngine.h"
#include "host/gx/GXHostLog.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "render/FrameProducersInterim.h"
#include "render/ScreenEffectDB.h"
#include "render/TextureAnim.h"
#include "render/Vantor.h"
#include "render/View.h"

namespace Render {

bVector3 Ppos[4];
bVector3 Pdir[4];
void* Pcar[4] = {};
s32 NumCopsActiveView = 0;
s32 NumCopsActiveTotal = 0;
s32 NumCopsActiveCherry = 0;
float RenderModifier = 1.0f;

void Init()
{
    GXHostRecord("Render::Init");
    View::AllocateViews();
    eInitEngine();
    eInitLightFlarePool();
    InitZYLAnimEngine();
}

void PreDisplay()
{
    for (int i = 1; i <= 4; ++i) UpdateGlobalRenderCarInfo(View::Get(i), &Pdir[i - 1], &Ppos[i - 1], &Pcar[i - 1]);
    UpdateLightFlareParameters();
    View* view = View::Get(EVIEW_PLAYER1);
    NumCopsActiveView = s32(view->NumCopsInView);
    NumCopsActiveTotal = s32(view->NumCopsTotal);
    NumCopsActiveCherry = s32(view->NumCopsCherry);
    view->NumCopsInView = view->NumCopsTotal = view->NumCopsCherry = 0;
    const float modifier = 1.0f - 0.2f * float(NumCopsActiveCherry);
    RenderModifier = modifier > 0.25f ? modifier : 0.25f;
}

void PostDisplay()
{
    UpdateTextureAnimations();
    UpdateAllScreenEFX();
    eResetLightFlarePool();
}

void RenderDebugTopology(View*) {}

float GetScrollTime()
{
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND) return TimeManager::RealTimer.GetSeconds();
    return TimeManager::WorldTimer.GetSeconds();
}

}  // namespace Render

// Interim: the vehicle render connections do not yet keep their loading
// state, usage or matrix, so no player car is found and nothing is written.
void UpdateGlobalRenderCarInfo(View*, bVector3*, bVector3*, void**) {}

PhotoMode gPhotoMode;

u32 RRandom::Fixed()
{
    const u32 product = fastRandom * randSeed;
    fastRandom = product & 0xFFFF;
    return (product >> 8) & 0xFFFF;
}
