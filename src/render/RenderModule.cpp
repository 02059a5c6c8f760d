// The render module's start-up and per-frame hooks.
#include "render/RenderModule.h"

#include "anim/AnimEngine.h"
#include "cars/CarRenderInfo.h"
#include "cars/VehicleRenderConn.h"
#include "host/gx/GXHostLog.h"
#include "host/sc/SC.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "render/DisplayFrame.h"
#include "render/FrameSync.h"
#include "render/GraphicsStartUp.h"
#include "render/LightFlare.h"
#include "render/RenderEngine.h"
#include "render/TextureMemory.h"
#include "render/particles/AcidEffect.h"
#include "render/VideoOutput.h"
#include "render/VtxAttrMan.h"
#include "host/gx/GX.h"
#include "render/ScreenEffectDB.h"
#include "render/TextureAnim.h"
#include "render/Vantor.h"
#include "render/View.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

namespace Render {

// Keeps the shown car of up to four views and the last frame's cop counts, and runs the renderer's
// start-up, shutdown and per-frame steps. PreDisplay fills these globals from the player and
// render connection lists before the views are drawn, and turns the cherry count into
// RenderModifier; PostDisplay advances texture animations and screen effects afterwards. Slot i -
// 1 of each array belongs to view i. The cached widescreen answer and a small random generator
// also live here.
bVector3 Ppos[4];
bVector3 Pdir[4];
void* Pcar[4] = {};
s32 NumCopsActiveView = 0;
s32 NumCopsActiveTotal = 0;
s32 NumCopsActiveCherry = 0;
float RenderModifier = 1.0f;

namespace {
void InitEngine() { eInitEngine(); }

struct InitStep {
    const char* name;
    void (*run)();
};
// The engine finds the views made; the flare pool and the animation engine
// start on a running engine.
const InitStep kInitSteps[] = {
    {"View::AllocateViews", View::AllocateViews},
    {"eInitEngine", InitEngine},
    {"eInitLightFlarePool", eInitLightFlarePool},
    {"InitZYLAnimEngine", InitZYLAnimEngine},
};
}  // namespace

void Init()
{
    GXHostRecord("Render::Init");
    for (const InitStep& step : kInitSteps) {
        // The name is logged before the step runs, so a start-up that stops part way leaves the
        // running step as the last name.
        GXHostRecord(step.name);
        step.run();
    }
}

void Shutdown()
{
    GXHostRecord("Render::Shutdown");
    // Waits for the graphics processor to finish its queued commands, which may still use what the
    // calls below free.
    GXDrawDone();
    Rendering::Engine::shutdown();
    Rendering::TextureMemory::shutdown();
    FrameSync::shutdown();
    VtxAttrMan::shutdown();
    VideoOutput::shutdown();
    _GxInitialized = 0;
    // What counts frames and draws numbers starts again as at power-on, so
    // that a game started after this one draws as the first did.
    eFrameCounter = 0;
    eForgetLightFlareBlinks();
    ForgetEmitterRandomSeed();
    CarRenderInfo::ForgetRun();
}

void PreDisplay()
{
    // Views 1 to 4 fill slots 0 to 3; a null view leaves its slot as it was.
    for (int i = 1; i <= 4; ++i) UpdateGlobalRenderCarInfo(View::Get(i), &Pdir[i - 1], &Ppos[i - 1], &Pcar[i - 1]);
    UpdateLightFlareParameters();
    View* view = View::Get(EVIEW_PLAYER1);
    // The counts are taken over before the view's own are zeroed, so the next frame counts from
    // nothing.
    NumCopsActiveView = s32(view->NumCopsInView);
    NumCopsActiveTotal = s32(view->NumCopsTotal);
    NumCopsActiveCherry = s32(view->NumCopsCherry);
    view->NumCopsInView = view->NumCopsTotal = view->NumCopsCherry = 0;
    // One cherry-lit cop gives 0.8 and three give 0.4; four would give 0.2, so the floor of 0.25
    // holds from there on.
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

// Goes from the view to its player by render port, from the player to its simulated object, and
// from that to the render connection with the same world ID. The first match ends each search.
void UpdateGlobalRenderCarInfo(View* view, bVector3* dir, bVector3* pos, void** car)
{
    if (view == nullptr) return;
    IPlayer* owner = nullptr;
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        if (player->GetRenderPort() == view->GetID()) {
            owner = player;
            break;
        }
    }
    const ISimable* simable = owner != nullptr ? owner->GetSimable() : nullptr;
    if (simable == nullptr) return;
    const unsigned int worldID = simable->GetWorldID();
    for (int i = 0; i < VehicleRenderConn::kMaxConns; ++i) {
        VehicleRenderConn* conn = VehicleRenderConn::GetConn(i);
        // Only a loaded, shown player car is followed.
        if (conn == nullptr || conn->mState <= VehicleRenderConn::S_Loading || conn->mHide ||
            conn->GetUsage() != CarRenderUsage_Player || conn->GetWorldID() != worldID)
            continue;
        bMatrix4 matrix;
        conn->GetRenderMatrix(&matrix);
        *car = conn;
        *pos = bVector3(matrix.v3.x, matrix.v3.y, matrix.v3.z);
        *dir = bVector3(matrix.v0.x, matrix.v0.y, matrix.v0.z);
        return;
    }
}

namespace {
// -1 until the console's settings have been read.
int sWidescreen = -1;
}  // namespace

bool eIsWidescreen()
{
    if (sWidescreen < 0) {
        // Blocks until the settings can be read, so that no early answer is kept.
        while (SCCheckStatus() != SC_STATUS_READY) {
        }
        sWidescreen = SCGetAspectRatio() == SC_ASPECT_RATIO_16x9 ? 1 : 0;
    }
    return sWidescreen != 0;
}

void eForgetWidescreen() { sWidescreen = -1; }

PhotoMode gPhotoMode;

// Bits 0 to 15 of the product become the next state and bits 8 to 23 are returned. With the
// starting values the product is 0xF874AF01, so 0xAF01 is kept and 0x74AF (29871) returned.
u32 RRandom::Fixed()
{
    const u32 product = fastRandom * randSeed;
    fastRandom = product & 0xFFFF;
    return (product >> 8) & 0xFFFF;
}
