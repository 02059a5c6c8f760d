// The eleven views: creation, wiring to cameras and targets, camera movers.
#include "render/View.h"

#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "render/BackEndGlobals.h"
#include "render/ScreenEffectDB.h"

namespace {

const char* const kViewNames[NUM_EVIEWS] = {
    "EVIEW_FLAILER",           "EVIEW_PLAYER1",           "EVIEW_PLAYER2",           "EVIEW_PLAYER3",
    "EVIEW_PLAYER4",           "EVIEW_CAR_SHADOW_MAP_P1", "EVIEW_CAR_SHADOW_MAP_P2", "EVIEW_CAR_SHADOW_MAP_P3",
    "EVIEW_CAR_SHADOW_MAP_P4", "EVIEW_CAR_STAMPING_MAP",  "EVIEW_CAR_PREVIEW",
};

// Wires one view: its target, camera, active flag and player.
void Wire(int id, int target, Camera* camera, bool active, int player)
{
    View* view = View::sViews[id];
    view->RenderTargetTable = eGetRenderTarget(target);
    view->pCamera = camera;
    view->Active = active ? 1 : 0;
    view->PlayerID = player;
}

}  // namespace

View* View::sViews[NUM_EVIEWS] = {};

eViewPlatInfo* GimmeMyViewPlatInfo(int id) { return &ViewPlatInfoTable[id]; }

eView::eView()
    : Name(nullptr),
      ID(0),
      PlayerID(-1),
      Active(0),
      LetterBox(0),
      H(0.0f),
      FovDegrees(45.0f),
      FovbAngle(45 * 65536 / 360),
      BlackAndWhiteMode(0),
      PixelMinSize(4),
      ViewDirection(0.0f, 0.0f, 0.0f),
      pCamera(nullptr),
      RenderTargetTable(nullptr)
{
}

eView::~eView() { CameraMoverList.InitList(); }

void eView::SetID(int id, const char* name)
{
    ID = id;
    Name = name;
    PlatInfo = GimmeMyViewPlatInfo(id);
}

CameraMover* eView::GetCameraMover() { return CameraMoverList.IsEmpty() ? nullptr : CameraMoverList.GetHead(); }

View::View(int id) { SetID(id, kViewNames[id]); }

void View::AllocateViews()
{
    if (sViews[0] != nullptr) return;
    for (int id = 0; id < NUM_EVIEWS; ++id) {
        void* memory = operator new(sizeof(View), kMemCategory_Render, "eView::eAllocateViews", 0);
        bAssert(memory != nullptr);
        sViews[id] = new (memory) View(id);
    }
    // Each player view carries its list of screen-effect requests.
    for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
        void* memory = operator new(sizeof(ScreenEffectDB), kMemCategory_Render, "ScreenEffectDB", 0);
        bAssert(memory != nullptr);
        sViews[id]->ScreenEffects = new (memory) ScreenEffectDB();
        sViews[id]->ScreenEffects->MyView = sViews[id];
    }
}

View* View::Get(int id)
{
    bAssert(id <= EVIEW_CAR_PREVIEW);
    // No view answers to EVIEW_NONE or below.
    if (id < 0) return nullptr;
    // Views answer from their first use, before or after the render start-up
    // creates and wires them.
    if (sViews[id] == nullptr) {
        AllocateViews();
        epInitViews();
    }
    return sViews[id];
}

void epInitViews()
{
    View::AllocateViews();
    bAssert(View::sViews[EVIEW_FLAILER]->GetID() == EVIEW_FLAILER);
    Wire(EVIEW_FLAILER, TARGET_FLAYER, &FlailerCamera, true, -1);
    Camera* const players[4] = {&Player1Camera, &Player2Camera, &Player3Camera, &Player4Camera};
    for (int i = 0; i < 4; ++i) {
        bAssert(View::sViews[EVIEW_PLAYER1 + i]->GetID() == EVIEW_PLAYER1 + i);
        Wire(EVIEW_PLAYER1 + i, TARGET_PLAYER1 + i, players[i], i == 0, i);
    }
    for (int i = 0; i < 4; ++i) {
        bAssert(View::sViews[EVIEW_CAR_SHADOW_MAP_P1 + i]->GetID() == (EVIEW_CAR_SHADOW_MAP_P1 + i));
        Wire(EVIEW_CAR_SHADOW_MAP_P1 + i, TARGET_PLAYER1_CAR_SHADOW_MAP + i, &CarShadowMapCamera[i], false, i);
    }
    bAssert(View::sViews[EVIEW_CAR_STAMPING_MAP]->GetID() == EVIEW_CAR_STAMPING_MAP);
    Wire(EVIEW_CAR_STAMPING_MAP, TARGET_PLAYER1_CAR_STAMPING_MAP, &Player1Camera, false, -1);
    bAssert(View::sViews[EVIEW_CAR_PREVIEW]->GetID() == EVIEW_CAR_PREVIEW);
    Wire(EVIEW_CAR_PREVIEW, TARGET_PLAYER1, &CarPreviewCamera, true, -1);
}

void View::AttachGameCameraMover(CameraMover* mover) { CameraMoverList.AddHead(mover); }

void View::UnattachGameCameraMover(CameraMover* camera_mover)
{
    // A mover that is not linked here has stale links: unlinking it would
    // cut whatever list they point into, so it is only reported.
    if (CameraMoverList.TraversebList(camera_mover) == 0) {
        bWarningFail("CameraMoverList.IsInList(camera_mover)", KORB_FILE, __LINE__);
        return;
    }
    CameraMoverList.Remove(camera_mover);
}
