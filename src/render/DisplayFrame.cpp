// The display frame: the producers stuff the layers for every usable view,
// then the layer manager draws them in one fixed order.
#include "render/DisplayFrame.h"

#include "ai/AICopManager.h"
#include "cars/CarDraw.h"
#include "cars/FrontEndRenderingCar.h"
#include "core/hash/bStringHash.h"
#include "devlink/MoskInterface.h"
#include "devlink/ScreenPrintf.h"
#include "devlink/ZYLWiiScreenshot.h"
#include "frontend/FEManager.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEngine.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceStatus.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"
#include "main/AutomatedTesters.h"
#include "main/DebugScreenStats.h"
#include "main/GameFlowManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "platform/startup/WiiHomeMenu.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/EmitterSystem.h"
#include "render/CarShadowMap.h"
#include "render/MousePointer.h"
#include "render/SunSprite.h"
#include "render/LightFlare.h"
#include "render/FrameSync.h"
#include "render/GraphicsStartUp.h"
#include "render/HighResScreenshot.h"
#include "render/LightPack.h"
#include "render/ModelSubmission.h"
#include "render/PaintTextures.h"
#include "render/PixelShaders.h"
#include "render/Profiler.h"
#include "render/RenderEngine.h"
#include "render/RenderFrameServices.h"
#include "render/RenderModule.h"
#include "render/RenderState.h"
#include "render/ScreenEffects.h"
#include "render/ScreenshotService.h"
#include "render/SkyDome.h"
#include "render/StampManager.h"
#include "render/TexturePack.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/VtxAttrMan.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerMotionBlur.h"
#include "sim/interfaces/INIS.h"
#include "world/SceneryCulling.h"
#include "world/SkidMarks.h"
#include "world/VisibleZones.h"
#include "world/WorldModel.h"

// Produces one frame per call of eDisplayFrame, from the retrace wait to the closing of the scene.
// Most producers only queue packets, which wait for renderFE or renderInGame near the end. The
// front end's preview, picking and painting passes instead render as soon as they are filled,
// because the car textures chosen there must be settled before the cars themselves are submitted.
// The bIn flags are shared state: each is raised around a producer call to tell the submission
// code where its models belong. Pointers, the home menu icon and screenshots come after the
// layers.
unsigned int eFrameCounter = 0;
bool inside_eDisplayFrame = false;
s32 WaitBufferSwapTime = 0;
s32 VifTime = 0;
s32 dummy_vif_time = 650000;  // about 9.92 ms; nothing measures it

bool EnableScreenShots = false;
int DumpPreviews = 0;
int PreFE_psReset = 1;
int DrawWorld = 1;
bool DrawFEng = true;
int EnableSky = 1;

bool bInLayerCar = false;
bool bInLayerCarMirror = false;
bool bInLayerCarPreview = false;
bool bInLayerCarPicking = false;
bool bInLayerCarStamping = false;
bool bInLayerCarShadow = false;
bool bInStuffPickUps = false;
bool bInStuffIndicator = false;
bool bInStuffSky = false;

bool PaintingActive = false;
int PaintMode = 0;
TextureInfo* PaintMaskingTexture = nullptr;
bool PaintMirroring = false;
u32 PaintMouseDepth = 0;
TextureInfo* PaintTexture = nullptr;
TextureInfo* LogoTexture = nullptr;

using namespace Rendering;

namespace {

// The screenshot service's working buffer, 128-byte aligned.
alignas(128) u8 sScreenshotWork[8192];
s32 shotsTaken = 0;
OSTick sFrameStartTick = 0;

GameFlowState FlowState() { return TheGameFlowManager.GetState(); }

bool InGameCinematic() { return UTL::Collections::Singleton<INIS>::mInstance != nullptr; }

// The view is active and draws into an active render target.
bool Usable(const eView* view)
{
    // Both switches are tested because a view can be active while its target is missing or
    // inactive; a null view is simply not usable.
    if (view == nullptr || !view->Active) return false;
    const eRenderTarget* target = view->GetRenderTarget();
    return target != nullptr && target->Active;
}

bool Usable(int id) { return Usable(View::Get(id)); }

// Runs one producer with its stuffing flag raised.
template <typename F>
void Stuffing(bool& flag, F produce)
{
    // The flag is set back to false, not to its earlier value, so a producer must not be wrapped
    // in the same flag again while it runs: the inner call would lower it for the rest of the
    // outer one.
    flag = true;
    produce();
    flag = false;
}

// The view's own perspective for the passes that draw at once.
void SetViewProjection(eView* view)
{
    // Selects the target before loading the projection. The matrix is copied row for row without a
    // transpose, so v0 becomes projection[0] and its w lands in projection[0][3]. Passes that
    // render at once need this, since they do not wait for the layer manager's own drawing.
    eSetCurrentRenderTarget(view->GetRenderTarget());
    const bMatrix4& m = view->GetPlatInfo()->ViewScreenMatrix;
    const bVector4* rows[4] = {&m.v0, &m.v1, &m.v2, &m.v3};
    Mtx44 projection;
    for (int i = 0; i < 4; ++i) {
        projection[i][0] = rows[i]->x;
        projection[i][1] = rows[i]->y;
        projection[i][2] = rows[i]->z;
        projection[i][3] = rows[i]->w;
    }
    GXSetProjection(projection, GX_PERSPECTIVE);
    GXFlush();
}

void StuffStamps()
{
    // Stamps are drawn straight into the stamping target, and only while loading or in the front
    // end; during a race this returns before touching any graphics state.
    const GameFlowState state = FlowState();
    if (state != GAMEFLOW_STATE_LOADING_REGION && state != GAMEFLOW_STATE_LOADING_TRACK &&
        state != GAMEFLOW_STATE_IN_FRONTEND)
        return;
    View* view = View::Get(EVIEW_CAR_STAMPING_MAP);
    if (!Usable(view)) return;
    eSetCurrentRenderTarget(view->GetRenderTarget());
    eSetOrthographicScreenQuadProjection(view->GetRenderTarget());
    eSetCulling(GX_CULL_NONE);
    eRenderStamps();
}

void UpdateVisualTreatment()
{
    IVisualTreatment* treatment = IVisualTreatment::Get();
    if (treatment == nullptr) return;
    const EVIEWMODE mode = ViewMode::GetCurrent();
    treatment->Update(View::Get(EVIEW_PLAYER1));
    // These comparisons rely on the order of the view mode enumerators: two-player modes come
    // first, then three, then four. A three-player mode passes the first two tests and fails the
    // last, so views 1 to 3 are updated.
    if (mode >= EVIEWMODE_TWOH) treatment->Update(View::Get(EVIEW_PLAYER2));
    if (mode >= EVIEWMODE_THREEHV) treatment->Update(View::Get(EVIEW_PLAYER3));
    if (mode == EVIEWMODE_FOURHV) treatment->Update(View::Get(EVIEW_PLAYER4));
}

void StuffCarShadows()
{
    // Car shadows are skipped outside racing and while the movie player needs the bandwidth.
    if (GiveTheMoviePlayerBandwidth() || FlowState() != GAMEFLOW_STATE_RACING) return;
    for (int id = EVIEW_CAR_SHADOW_MAP_P1; id <= EVIEW_CAR_SHADOW_MAP_P4; ++id) {
        View* view = View::Get(id);
        if (!Usable(view)) continue;
        // The shadow view's cars are submitted under the shadow flag, then one reflection packet
        // is queued for the same player. An unusable view gets neither.
        Stuffing(bInLayerCarShadow, [&] { DrawTestCars(view, 0, 1); });
        auto* packet = static_cast<PacketCarReflection*>(
            LayerManager::get(LAYER_CAR_REFLECTION)->createPacket(unsigned(view->PlayerID)));
        packet->playerId = view->PlayerID;
    }
}

void PaintLogo()
{
    // Packs the current brush, pattern, mirroring and mouse state into one stamping packet and
    // renders that layer immediately, so the logo target already holds the stroke when its texture
    // is handed out below.
    eSetPixelFormat(1, 0);
    auto* packet = static_cast<PacketCarStampingPart*>(LayerManager::get(LAYER_CAR_STAMPING)->createPacket(0));
    packet->isLogo = true;
    packet->brushMap = PaintBrushTexture;
    // With no logo background chosen yet, the brush paints over the WHITE texture.
    packet->bgMap = LogoPaintBG != nullptr ? LogoPaintBG : GetTextureInfo(bStringHash("WHITE"), 0, 0);
    packet->mirroring = PaintMirroring;
    packet->patternMap = PaintPatternTexture;
    packet->brushColor = PaintBrushColor;
    packet->brushSize = PaintBrushSize;
    packet->mouseXPos = PaintMouseXPos;
    packet->mouseYPos = PaintMouseYPos;
    packet->mouseRoll = PaintMouseRoll;
    LayerManager::get(LAYER_CAR_STAMPING)->render();
    // While the logo is being painted the car body keeps its ordinary paint background; only the
    // logo is read from the render target.
    PaintTexture = CarPaintBG;
    LogoTexture = Engine::renderTexture(eRT_LogoStamping).mTexture;
}

void FrontEndCarPasses()
{
    const bool customizing = CarCustomizeManager::IsCustomizeManagerActive();
    // The preview is redrawn on request, either by the debug switch or when the customise manager
    // needs one, and not in each frame.
    if (DumpPreviews || (customizing && gCarCustomizeManager.mNeedPreview)) {
        eSetPixelFormat(0, 0);
        View* view = View::Get(EVIEW_CAR_PREVIEW);
        if (Usable(view)) {
            SetViewProjection(view);
            Stuffing(bInLayerCarPreview, [&] { RenderFrontEndCars(view, 0, 0, 0); });
            LayerManager::get(LAYER_CAR_PREVIEW)->render();
        }
    }
    // Picking submits the same cars with the last argument set to 1 and renders them through their
    // own layer, using player 1's view.
    if (customizing) {
        eSetPixelFormat(0, 0);
        View* view = View::Get(EVIEW_PLAYER1);
        if (Usable(view)) {
            SetViewProjection(view);
            Stuffing(bInLayerCarPicking, [&] { RenderFrontEndCars(view, 0, 0, 1); });
            LayerManager::get(LAYER_CAR_PICKING)->render();
        }
    }
    View* stamping = View::Get(EVIEW_CAR_STAMPING_MAP);
    // Outside active painting both textures fall back to the stored backgrounds, so the cars stop
    // reading the stamping targets as soon as painting ends.
    if (!customizing || !PaintingActive || !stamping->Active) {
        PaintTexture = CarPaintBG;
        LogoTexture = LogoPaintBG;
        return;
    }
    eSetPixelFormat(1, 0);
    if (PaintMode == 0) {
        eSetPixelFormat(0, 0);
        // Body painting: the cars are rendered into the stamping target, and that target then
        // serves as the body's paint texture. The logo keeps its stored background, the reverse of
        // what PaintLogo does.
        Stuffing(bInLayerCarStamping, [&] { RenderFrontEndCars(stamping, 0, 1, 0); });
        LayerManager::get(LAYER_CAR_STAMPING)->render();
        PaintTexture = Engine::renderTexture(eRT_CarStamping).mTexture;
        LogoTexture = LogoPaintBG;
    } else if (PaintMode == 1) {
        PaintLogo();
    }
}

void StuffWorldAndCars(GrandSceneryCullInfo& cull)
{
    if (GiveTheMoviePlayerBandwidth()) return;
    eSetPixelFormat(0, 0);
    // The first pass queues sky, sun, scenery and world objects for the four player views; cars
    // and effects follow in a second pass over the same views, after the pixel shader reset. The
    // loops count through the ids, so the player views must stay consecutive.
    for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
        View* view = View::Get(id);
        if (!Usable(view)) continue;
        eRenderSky(view);
        eRenderSun(view);
        eRenderLensFlare(view);
        iSceneryCount = 0;  // the debug filter counts each view's solids afresh
        cull.StuffScenery(view, 0x20);
        DoSceneryDebug();
        RenderClans(view);
        Stuffing(bInStuffPickUps, [&] { RenderPickUps(view); });
        RenderVisibleZones(view);
        Stuffing(bInStuffSmackable, [&] { RenderWorldModels(static_cast<eView*>(view), 0); });
    }
    psReset(PS_RESET_ONLY);
    for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
        View* view = View::Get(id);
        if (!Usable(view)) continue;
        // Cars go in under bInLayerCar, but the particles, flares and backfire that follow must
        // not, so the flag is lowered before they are produced.
        Stuffing(bInLayerCar, [&] { DrawTestCars_NoFade(view, 0); });
        gEmitterSystem.Render(view, EmitterPostProcessingEffect_ALL);
        RenderVehicleFlares(view, 0, 0);
        RenderVehicleBackFire(view);
        eRenderWorldLightFlares(view, FLARE_NORM);
        eRenderLightFlarePool(view);
        Render::RenderDebugTopology(view);
        Stuffing(bInStuffIndicator, [&] {
            RenderCopIcons(view);
            if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->RenderPlayerIndicators(view);
        });
    }
    if (FlowState() != GAMEFLOW_STATE_IN_FRONTEND) return;
    // The front end shows its own cars. The car layer is purged first, so what the race car pass
    // above put there does not appear beside them.
    LayerManager::get(LAYER_CAR)->purge();
    for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
        View* view = View::Get(id);
        if (!Usable(view)) continue;
        SetViewProjection(view);
        Stuffing(bInLayerCar, [&] { RenderFrontEndCars(view, 0, 0, 0); });
        // The same cars again with the second argument set to 1 and the mirror flag raised, which
        // sends this copy to the mirror layer instead of the car layer.
        Stuffing(bInLayerCarMirror, [&] { RenderFrontEndCars(view, 1, 0, 0); });
        eSetCulling(GX_CULL_NONE);
    }
}

void StuffPostEffects()
{
    if (PreFE_psReset) psReset(PS_RESET_ONLY);
    // One bloom packet serves the whole frame, while the effects below are queued per player.
    LayerManager::get(LAYER_BLOOM)->createPacket(0);
    for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
        View* view = View::Get(id);
        if (!view->Active) continue;
        const int player = view->PlayerID;
        // A player gets motion blur or anti-aliasing in a frame, not both; colour correction
        // follows in either case. Anti-aliasing addresses its viewport one above the player
        // number, so player 0 uses viewport 1.
        if (LayerMotionBlur::active(player)) {
            auto* blur = static_cast<PacketMotionBlur*>(LayerManager::get(LAYER_MOTION_BLUR)->createPacket(player));
            blur->playerId = u32(player);
        } else {
            auto* aa = static_cast<PacketAntiAliasing*>(LayerManager::get(LAYER_ANTI_ALIASING)->createPacket(player));
            aa->viewport = eViewport(player + 1);
        }
        LayerManager::get(LAYER_COLOR_CORRECTION)->createPacket(player);
    }
}

void StuffFadesAndFlashes()
{
    // The fade's index is also its packet slot, so up to four fades can tint at the same time. A
    // missing or inactive fade queues nothing.
    for (int i = 0; i < 4; ++i) {
        FullScreenFade* fade = FullScreenFade::Get(i);
        if (fade == nullptr || !fade->IsActive()) continue;
        auto* tint = static_cast<PacketScreenTint*>(LayerManager::get(LAYER_SCREEN_TINT)->createPacket(i));
        tint->color = fade->GetCurrentTint();
    }
    for (int i = 0; i < 4; ++i)
        if (FlashFX* flash = FlashFX::Get(i)) flash->Render();
}

// Nothing clears the flailer's render target once it is active; a frame
// that finds it cleared has lost the front end's target.
void CheckFlailerTarget()
{
    // Remembers across frames that the target was once active. Until then a missing or inactive
    // target is accepted, so the first frames do not trip the assert.
    static bool seen = false;
    const eRenderTarget* target = View::Get(EVIEW_FLAILER)->GetRenderTarget();
    const bool active = target != nullptr && target->Active;
    if (seen) bAssert(active);
    seen = seen || active;
}

void StuffUserInterface()
{
    CheckFlailerTarget();
    if (Usable(EVIEW_FLAILER)) {
        // Raised only while the packaged screens are rendered, so other code can tell their
        // drawing from the debug text that follows.
        CurrentlyRenderingFENG = true;
        RenderFengToScreen();
        CurrentlyRenderingFENG = false;
    }
    DisplayDebugScreenPrints();
    // Any one of the three sources, a render target, a texture or a texture hash, is enough to
    // bring up the debug texture.
    if (PacketDebugTexture::msRT != -1 || PacketDebugTexture::msTexture != nullptr ||
        PacketDebugTexture::msTextureHash != 0)
        LayerManager::get(LAYER_DEBUG_TEXTURE)->createPacket(0);
}

void DrawPointers()
{
    // Pointers appear in the front end or on a paused game, never over a running race.
    if (FlowState() != GAMEFLOW_STATE_IN_FRONTEND && !TheGameFlowManager.IsPaused()) return;
    // The layers have just drawn with their own graphics state, so the state and the front-end
    // view are set up again before drawing directly.
    __InitGXlite();
    Engine::setViewForFE();
    cFEng* fe = cFEng::Get();
    if (fe == nullptr || fe->mFEng == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        const FEMouse& mouse = fe->mFEng->Mouse[i];
        if (!mouse.bIsConnected || !mouse.bIsEnabled) continue;
        CMousePointer& pointer = cMousePoly[i];
        // A connected mouse with no valid position is parked at -1000, -1000 rather than skipped,
        // so the rest of its pointer state is still brought up to date.
        pointer.X = mouse.bIsPosValid ? float(mouse.XPos) : -1000.0f;
        pointer.Y = mouse.bIsPosValid ? float(mouse.YPos) : -1000.0f;
        pointer.TextureHash = bStringHashUpper(mouse.sIcon != nullptr ? mouse.sIcon : "");
        pointer.S = mouse.fScale;
        pointer.R = float(mouse.Roll);
        pointer.HasInteraction = mouse.bHasInteraction;
        pointer.Render(View::Get(EVIEW_FLAILER), i);
    }
}

void DrawHomeMenuIcon()
{
    WiiHomeMenu* menu = WiiHomeMenu::mObj;
    if (menu == nullptr) return;
    __InitGXlite();
    Engine::setViewForFE();
    OSInitFastCast();
    // The icon is drawn only when the menu is available, but the view, vertex formats and state
    // are restored either way.
    if (menu->mAvailable) menu->DrawLockoutIcon();
    Engine::setViewForFE();
    VtxAttrMan::instance()->setVtxAttrFmt();
    __InitGXlite();
}

void ServiceScreenshots()
{
    if (EnableScreenShots) {
        // Waits until the graphics processor has finished, so the frame buffer handed to the
        // service holds the completed picture.
        GXDrawDone();
        SCREENSHOTService(FrameSync::instance()->getCurrentXFB(), sScreenshotWork, sizeof(sScreenshotWork));
        // A changed count means a shot was finished since the last look; only then does the
        // sub-pixel offset move, so consecutive shots sample different positions.
        if (g_screenshot_count != shotsTaken) {
            NextScreenshotOffset();
            shotsTaken = g_screenshot_count;
        }
    }
    Mosk::MoskScreenshot* shot = Mosk::MoskInterface::GetScreenshotPlugin();
    if (Mosk::MoskInterface::IsConnected() && shot != nullptr && shot->mIsTakingScreenshot)
        Mosk::MoskScreenShotService(VIHostShownFrameBuffer(), VIHostMode());
    HighResScreenshot::update();
    if (CTKTester* tester = CTKTester::getInstance()) tester->Service();
}

}  // namespace

void eDisplayFrame()
{
    // Off the console nothing else paces the frames: each waits for the
    // retrace, which also drives the warning screen.
    VIWaitForRetrace();
    // The strap screen takes over the display once it is initialised. The retrace wait above has
    // already run, so the frame rate holds even on this path.
    if (WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized) return;
    GXHostRecord("eDisplayFrame");
    // Before the graphics start (some tests run the loop without them) there
    // is nothing to draw with; the debug text still ages as if its package
    // had been drawn.
    if (!_GxInitialized) {
        ResetScreenPrintf();
        return;
    }
    // A nested call leaves without touching the flag, so the outer frame still owns it. The
    // earlier returns come before the flag is raised and therefore cannot leave it set.
    if (inside_eDisplayFrame) {
        OSReport("You've been a bad boy ! eDisplayFrame() can't be reentrant !");
        return;
    }
    inside_eDisplayFrame = true;

    // The object is static and outlives the frame, so it has to be emptied here or last frame's
    // views would still be in it.
    static GrandSceneryCullInfo cull;
    cull.Init();
    // Normally the world is culled before the scene opens. In a cinematic this waits until the
    // view matrices have been recalculated further down.
    if (!InGameCinematic()) SetupWorldCulling(&cull);
    sFrameStartTick = OSGetTick();

    if (EnableScreenShots) {
        SCREENSHOTSetRenderModeObj(VideoOutput::renderMode());
        GXSetDither(GX_FALSE);
    }
    eSetVisualEnvironmentLook();
    if (Mosk::MoskInterface::IsConnected()) GXSetDither(GX_FALSE);

    eBeginScene();
    if (Profiler::exists()) Profiler::instance()->newFrame();
    LayerManager::update();
    StuffStamps();

    const bool frontEnd = FlowState() == GAMEFLOW_STATE_IN_FRONTEND;
    // The front end skips this whole block unless one of its screens asks for the world; post
    // effects, fades and the interface still run below.
    if (!frontEnd || (FEManager::mInstance != nullptr && FEManager::mInstance->mRequireWorld)) {
        // Microseconds are scaled to 16.16 milliseconds: 500 microseconds give 500 * 65536 / 1000
        // = 32768, which is half a millisecond. The tick difference is widened before the
        // conversion, leaving room for the multiplication.
        WaitBufferSwapTime = s32(OSTicksToMicroseconds(OSTime(OSGetTick() - sFrameStartTick)) * 65536 / 1000);
        VifTime = dummy_vif_time;
        eLoadTevSwapTable();
        eSetCulling(GX_CULL_NONE);
        Render::PreDisplay();
        MaybeChangeViewMode();
        elBeginFrame();

        for (int id = EVIEW_CAR_SHADOW_MAP_P1; id <= EVIEW_CAR_SHADOW_MAP_P4; ++id)
            if (View::Get(id)->Active) CarShadowMap::updateView(View::Get(id));
        if (View::Get(EVIEW_CAR_PREVIEW)->Active) eUpdateCarPreviewMap(View::Get(EVIEW_CAR_PREVIEW));
        Engine::updateViewports(true);
        Engine::updateProjections(true, 0, 0, 0, 0);
        // Matrices are refreshed for all active views, not just the players', because the shadow,
        // preview and stamping passes below draw through views of their own.
        for (int id = 0; id < View::kNumViews; ++id) {
            View* view = View::Get(id);
            if (view->Active) view->GetPlatInfo()->CalculateViewMatricies(view, 0.0f, 0.0f, 0.0f);
        }
        UpdateVisualTreatment();
        if (Profiler::exists()) Profiler::instance()->finishSection("Crap", Profiler::eCategory_Debug);
        if (InGameCinematic()) SetupWorldCulling(&cull);
        StuffCarShadows();
        // Must come before the world and cars, since it chooses PaintTexture and LogoTexture,
        // which the car shaders read.
        FrontEndCarPasses();
        StuffWorldAndCars(cull);
    }

    StuffPostEffects();
    StuffFadesAndFlashes();
    StuffUserInterface();
    // Everything queued above is drawn here, so a packet created after this point misses the
    // frame.
    if (frontEnd)
        LayerManager::renderFE();
    else
        LayerManager::renderInGame();
    DrawPointers();
    DrawHomeMenuIcon();
    ServiceScreenshots();

    eEndScene();
    PrintParticleSystemStats();
    Render::PostDisplay();
    // Lowered only after the scene has closed; the frame counter then counts completed frames, not
    // attempts.
    inside_eDisplayFrame = false;
    ++eFrameCounter;
}

void NextScreenshotOffset()
{
    // The two offsets themselves record the position in the cycle, so no counter is needed. Each
    // call changes one axis: from (0.5, 0.5) both tests hold and X drops to 0, giving (0, 0.5).
    if (TweakViewOffsetX > 0.0f) {
        if (TweakViewOffsetY > 0.0f)
            TweakViewOffsetX = 0.0f;
        else
            TweakViewOffsetY = 0.5f;
    } else {
        if (TweakViewOffsetY > 0.0f)
            TweakViewOffsetY = 0.0f;
        else
            TweakViewOffsetX = 0.5f;
    }
}

void SetupWorldCulling(GrandSceneryCullInfo* cull)
{
    cull->Init();
    const GameFlowState state = FlowState();
    // With the world switched off or a region or track loading, no view is registered, yet
    // DoCulling still runs on the emptied object.
    if (DrawWorld && state != GAMEFLOW_STATE_LOADING_REGION && state != GAMEFLOW_STATE_LOADING_TRACK) {
        for (int id = EVIEW_PLAYER1; id <= EVIEW_PLAYER4; ++id) {
            View* view = View::Get(id);
            // A view without a camera has nothing to cull from and is left out.
            if (view != nullptr && view->Active && view->GetCamera() != nullptr) cull->SetupSceneryCullInfo(view, 0);
        }
    }
    cull->DoCulling();
}

void eRenderSky(View* view)
{
    if (!EnableSky) return;
    Stuffing(bInStuffSky, [&] { StuffSkyLayer(view); });
}

void RenderFengToScreen()
{
    // Tests the view again because this function is also declared for callers elsewhere, who need
    // not have checked it.
    if (Usable(EVIEW_FLAILER) && FEManager::mInstance != nullptr) FEManager::mInstance->Render();
}
