// The render targets, the split-screen view mode and the current target.
#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "main/GameFlowManager.h"
#include "render/RenderServices.h"
#include "render/View.h"

// Keeps the rectangles and Active flags of the render targets in step with the number of players
// on screen. SetScreenBuffers writes every field of the table, so it has to run before the rest.
// ViewMode::Update turns the attached camera movers into a mode; MaybeChangeViewMode then picks
// that mode or the tweak override, places the player targets and switches targets and views on or
// off together. eSetCurrentRenderTarget sends one entry to GX and remembers it, while the
// orthographic projection uses the target it is passed, not the remembered one.
eRenderTarget RenderTargets[TOTAL_RENDER_TARGETS];
float TweakViewOffsetX = 0.0f;
float TweakViewOffsetY = 0.0f;

namespace {

eRenderTarget* sCurrentRenderTarget = nullptr;

bool IsGameFlowInGame() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING; }

// Indexed by TARGET_ID, so the order must follow that enumeration.
const char* const kTargetNames[TOTAL_RENDER_TARGETS] = {
    "TARGET_FLAYER",
    "TARGET_PLAYER1",
    "TARGET_PLAYER2",
    "TARGET_PLAYER3",
    "TARGET_PLAYER4",
    "TARGET_PLAYER1_CAR_SHADOW_MAP",
    "TARGET_PLAYER2_CAR_SHADOW_MAP",
    "TARGET_PLAYER3_CAR_SHADOW_MAP",
    "TARGET_PLAYER4_CAR_SHADOW_MAP",
    "TARGET_PLAYER1_CAR_STAMPING_MAP",
};

void SetTarget(int id, int active, int x, int y, int w, int h, int frameW, int frameH, FILTER_ID filter, u8 alpha)
{
    eRenderTarget& t = RenderTargets[id];
    t.ID = static_cast<TARGET_ID>(id);
    t.Name = kTargetNames[id];
    t.Active = active;
    t.ScissorX = x;
    t.ScissorY = y;
    t.ScissorW = w;
    t.ScissorH = h;
    t.FrameAddress = 0;
    t.FrameWidth = frameW;
    t.FrameHeight = frameH;
    t.CopyFilterID = filter;
    t.BackgroundColour = {0, 0, 0, alpha};
    t.ClearBackground = 1;
    // The matrix pointers start on the shared identity matrix rather than null; nothing may write
    // through them while they point there.
    t.WorldClip = &eMathIdentityMatrix;
    t.WorldView = &eMathIdentityMatrix;
    t.ViewScreen = &eMathIdentityMatrix;
}

// The scissor rectangle and, when `frame` is set, the frame size of a player target.
void Place(int id, int x, int y, int w, int h, bool frame)
{
    eRenderTarget& t = RenderTargets[id];
    t.ScissorX = x;
    t.ScissorY = y;
    t.ScissorW = w;
    t.ScissorH = h;
    // Without `frame` the viewport keeps its earlier size and only the origin and the clipping
    // change.
    if (frame) {
        t.FrameWidth = w;
        t.FrameHeight = h;
    }
}

}  // namespace

void SetScreenBuffers()
{
    const int w = VideoOutput::efbSizeX();
    const int h = VideoOutput::efbSizeY();
    SetTarget(TARGET_FLAYER, 1, 0, 0, w, h, w, h, FILTER_DEFAULT, 255);
    SetTarget(TARGET_PLAYER1, 1, 0, 0, w, h, w, h, FILTER_DEFAULT, 255);
    for (int id = TARGET_PLAYER2; id <= TARGET_PLAYER4; ++id) SetTarget(id, 0, 0, h / 2, w, h / 2, w, h / 2, FILTER_DEFAULT, 255);
    // The scissor leaves a border of 4 pixels inside the 512 square: 4 + 504 + 4 = 512.
    for (int id = TARGET_PLAYER1_CAR_SHADOW_MAP; id <= TARGET_PLAYER4_CAR_SHADOW_MAP; ++id)
        SetTarget(id, 0, 4, 4, 504, 504, 512, 512, FILTER_SHADOWMAP, 0);
    SetTarget(TARGET_PLAYER1_CAR_STAMPING_MAP, 0, 0, 0, 512, 512, 512, 512, FILTER_OFF, 0);
}

eRenderTarget* eGetRenderTarget(int id)
{
    bAssert(id >= 0 && id < TOTAL_RENDER_TARGETS);
    return &RenderTargets[id];
}

TextureInfo* eGetRenderTargetTextureInfo(unsigned int) { return nullptr; }

void ViewMode::Update()
{
    // Indexed by view id, so entry 0 stays unused. The views must already exist, because the
    // result of View::Get is used unchecked.
    bool has[5] = {};
    for (int v = EVIEW_PLAYER1; v <= EVIEW_PLAYER4; ++v) has[v] = View::Get(v)->GetGameCameraMover() != nullptr;
    // Players count only without gaps from player 1: movers on views 1 and 3 give EVIEWMODE_ONE,
    // and a mover on view 2 alone gives EVIEWMODE_NONE. EVIEWMODE_TWOV and EVIEWMODE_ONE_RVM never
    // come out of this derivation.
    if (has[1] && has[2] && has[3] && has[4])
        CurrentViewMode = EVIEWMODE_FOURHV;
    else if (has[1] && has[2] && has[3])
        CurrentViewMode = EVIEWMODE_THREEHV;
    else if (has[1] && has[2])
        CurrentViewMode = EVIEWMODE_TWOH;
    else
        CurrentViewMode = has[1] ? EVIEWMODE_ONE : EVIEWMODE_NONE;
}

void MaybeChangeViewMode()
{
    ViewMode::RenderingViewMode =
        ViewMode::TweakerViewMode != EVIEWMODE_NONE ? ViewMode::TweakerViewMode : ViewMode::CurrentViewMode;
    View::Get(EVIEW_CAR_STAMPING_MAP)->Active = 1;
    RenderTargets[TARGET_PLAYER1_CAR_STAMPING_MAP].Active = 1;

    const int w = VideoOutput::efbSizeX(), h = VideoOutput::efbSizeY();
    // On a 640 by 480 buffer the halves are 320 and 240, so in EVIEWMODE_TWOH player 1 gets rows 0
    // to 239 and player 2 rows 240 to 479.
    const int w2 = w >> 1, h2 = h >> 1;
    int players = 0;  // player views made active
    int shadows = 0;  // shadow views made active
    switch (ViewMode::RenderingViewMode) {
    case EVIEWMODE_NONE:
    case EVIEWMODE_ONE:
        Place(TARGET_PLAYER1, 0, 0, w, h, true);
        Place(TARGET_PLAYER2, 0, 0, 0, 0, true);
        players = 1;
        // Without a mode player 1 is still drawn, but no car shadow map is.
        shadows = ViewMode::RenderingViewMode == EVIEWMODE_ONE ? 1 : 0;
        break;
    case EVIEWMODE_TWOH:
        Place(TARGET_PLAYER1, 0, 0, w, h2, true);
        Place(TARGET_PLAYER2, 0, h2, w, h2, true);
        players = shadows = 2;
        break;
    case EVIEWMODE_TWOV:
        Place(TARGET_PLAYER1, 0, 0, w2, h, false);
        Place(TARGET_PLAYER2, w2, 0, w2, h, false);
        players = shadows = 2;
        break;
    case EVIEWMODE_THREEHV:
        Place(TARGET_PLAYER1, 0, 0, w, h2, true);
        Place(TARGET_PLAYER2, 0, h2, w2, h2, true);
        Place(TARGET_PLAYER3, w2, h2, w2, h2, true);
        players = shadows = 3;
        break;
    case EVIEWMODE_FOURHV:
        Place(TARGET_PLAYER1, 0, 0, w2, h2, true);
        Place(TARGET_PLAYER2, w2, 0, w2, h2, true);
        Place(TARGET_PLAYER3, 0, h2, w2, h2, true);
        Place(TARGET_PLAYER4, w2, h2, w2, h2, true);
        players = shadows = 4;
        break;
    // EVIEWMODE_ONE_RVM has no case of its own and ends here too.
    default:
        bAssertFail("0", KORB_FILE, __LINE__);
    }
    // Relies on the player and shadow ids being consecutive in both enumerations. With three
    // players, i = 3 switches off view and target of player 4 and its shadow map.
    for (int i = 0; i < 4; ++i) {
        const int player = i < players ? 1 : 0;
        const int shadow = i < shadows ? 1 : 0;
        View::Get(EVIEW_PLAYER1 + i)->Active = static_cast<signed char>(player);
        RenderTargets[TARGET_PLAYER1 + i].Active = player;
        View::Get(EVIEW_CAR_SHADOW_MAP_P1 + i)->Active = static_cast<signed char>(shadow);
        RenderTargets[TARGET_PLAYER1_CAR_SHADOW_MAP + i].Active = shadow;
    }
}

eRenderTarget* eGetCurrentRenderTarget() { return sCurrentRenderTarget; }

void eSetCurrentRenderTarget(eRenderTarget* target)
{
    // Targets are switched by hand only outside the race.
    bAssert(!IsGameFlowInGame());
    // Stored before the null test: passing null clears the current target and leaves the GX state
    // as it was.
    sCurrentRenderTarget = target;
    if (target == nullptr) return;
    // The origin comes from the scissor and the size from the frame. The tweak offsets move the
    // viewport only; the scissor below stays put.
    GXSetViewport(static_cast<f32>(target->ScissorX + TweakViewOffsetX),
                  static_cast<f32>(target->ScissorY + TweakViewOffsetY), static_cast<f32>(target->FrameWidth),
                  static_cast<f32>(target->FrameHeight), 0.0f, 1.0f);
    GXFlush();
    GXSetScissor(target->ScissorX, target->ScissorY, target->ScissorW, target->ScissorH);
    GXSetCopyClear(target->BackgroundColour, 0xFFFFFF);
    eSetCopyFilter(target->CopyFilterID, target->CopyFilterID != FILTER_OFF);
}

void eSetOrthographicScreenQuadProjection(eRenderTarget* target)
{
    Mtx44 projection;
    // Top is the smaller y, so y grows downwards and one unit is one frame-buffer pixel. The
    // negative far plane makes z run from 0 at the front to 16777215 at the back.
    C_MTXOrtho(projection, static_cast<f32>(target->ScissorY), static_cast<f32>(target->ScissorY + target->ScissorH),
               static_cast<f32>(target->ScissorX), static_cast<f32>(target->ScissorX + target->ScissorW), 0.0f,
               -16777215.0f);
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetProjection(projection, GX_ORTHOGRAPHIC);
    GXFlush();
}
