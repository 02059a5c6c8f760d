// The display frame: its guard and counter, what each game state stuffs,
// the post-effect packets of the player views, logo painting, the scene's
// pixel format, the timings, the screenshot link and its offsets.
#include "render/DisplayFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/Camera.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "host/gx/GXHostLog.h"
#include "host/hio/HIO2.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/GraphicsStartUp.h"
#include "render/RenderEngine.h"
#include "render/PaintTextures.h"
#include "render/RenderState.h"
#include "render/RenderFrameServices.h"
#include "render/ScreenshotService.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "render/layers/ColortakeLayers.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/LayerMotionBlur.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersPostEffects.h"
#include "render/StampManager.h"
#include "platform/MainServices.h"
#include "support/LayerScope.h"
#include "support/RecordingSkidLayer.h"
#include "support/TestRenderConn.h"
#include "tests/render/GXCallLog.h"
#include "world/SkidMarks.h"

namespace {

using namespace Rendering;

// Global because the report hook is a lambda without captures and has nowhere else to store the
// text. SetUp empties it for every test.
std::vector<std::string> gFrameReports;

// Calls the frame again from inside the frame's drawing.
class ReenteringLayer : public LayerInterface {
public:
    void init() override {}
    void purge() override {}
    void update() override {}
    void render() override
    {
        // Counted before the nested call, so a count of 1 after the frame shows that the inner
        // call never reached the layers.
        ++mRenders;
        eDisplayFrame();
    }
    void enterTrack() override {}
    void leaveTrack() override {}
    void setType(int) override {}
    // Hands out the same member every time; the layer owns it, so a caller must not free it or
    // expect separate packets.
    Packet* createPacket(unsigned int) override { return &mPacket; }
    int mRenders = 0;
    Packet mPacket;
};

// Brings up the layers, render textures, views and screen buffers that a whole frame needs, then
// lets each test pick a game state and count the packets or calls the frame leaves behind. Nearly
// all of this is global, so what the tests change is restored in TearDown.
class DisplayFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installing a hook returns the one it replaces, which TearDown puts back.
        mSavedHook = OSHostSetReportHook([](const char* text) { gFrameReports.push_back(text); });
        gFrameReports.clear();
        LayerManager::init();
        Engine::get()->initFrontEndRenderTextures();
        epInitViews();
        SetScreenBuffers();
        IVisualTreatmentPlat::Init();
        // Other tests' renderer tuning is not overwritten by these looks.
        IVisualTreatment::Get()->NeedRefreshTelluxValues = false;
        // One player is the starting point; a test of the split screen changes it after SetUp.
        ViewMode::CurrentViewMode = EVIEWMODE_ONE;
        FEManager::mInstance = &mFE;
        mSavedFlow = TheGameFlowManager.CurrentGameFlowState;
        mSavedStarted = _GxInitialized;
        _GxInitialized = 1;  // the scope starts what the frame draws with
    }
    void TearDown() override
    {
        Engine::get()->deinitFrontEndRenderTextures();
        eSetPixelFormat(1, 0);  // the pixel-format cache's start pair, as the next tests expect
        TheGameFlowManager.CurrentGameFlowState = mSavedFlow;
        _GxInitialized = mSavedStarted;
        FEManager::mInstance = mSavedFE;
        // Tests point this global at a movie on their own stack, so it must not survive them.
        gMoviePlayer = nullptr;
        ViewMode::CurrentViewMode = EVIEWMODE_NONE;
        LayerManager::get<LayerMotionBlur>(LAYER_MOTION_BLUR)->enterTrack();
        // The painting switches are cleared here and not in the test, because TearDown also runs
        // when an assertion ends the test early.
        CarCustomizeManager::isCustomizeManagerActive = false;
        PaintingActive = false;
        PaintMode = 0;
        OSHostSetReportHook(mSavedHook);
    }
    // Writes the state field directly, so the frame sees it at once.
    static void State(GameFlowState state) { TheGameFlowManager.CurrentGameFlowState = state; }
    template <typename L>
    static unsigned int Packets(LayerType type, unsigned int view)
    {
        // The template type and the layer number are given separately, so the caller must pair
        // them correctly.
        return LayerManager::get<L>(type)->packetCount(view);
    }

    // Built with the fixture, before SetUp, and destroyed after TearDown, so both can use what it
    // provides.
    LayerScope mScope;
    FEManager mFE;
    // Read while the fixture is constructed, before SetUp points the global at mFE. It has to be
    // restored, since mFE dies with the fixture.
    FEManager* mSavedFE = FEManager::mInstance;
    OSHostReportHook mSavedHook = nullptr;
    GameFlowState mSavedFlow = GAMEFLOW_STATE_NONE;
    int mSavedStarted = 0;
};

TEST_F(DisplayFrameTest, ANestedFrameIsRefusedAndTheOuterFrameCarriesOn)
{
    State(GAMEFLOW_STATE_RACING);
    ReenteringLayer reentering;
    // Swaps the interface layer's slot for the re-entering one, so the nested call comes from the
    // middle of a real frame.
    LayerInterface* saved = LayerManager::msLayers[LAYER_FENG];
    LayerManager::msLayers[LAYER_FENG] = &reentering;
    const unsigned int frames = eFrameCounter;
    eDisplayFrame();
    // Put back before the checks, because the substitute lives on this function's stack.
    LayerManager::msLayers[LAYER_FENG] = saved;
    EXPECT_EQ(reentering.mRenders, 1);
    // Comparing the whole list proves that there was exactly one refusal and no other report.
    EXPECT_EQ(gFrameReports, std::vector<std::string>{"You've been a bad boy ! eDisplayFrame() can't be reentrant !"});
    EXPECT_EQ(eFrameCounter, frames + 1) << "only the outer frame counts";
    // The guard must be open again after the outer frame, or every later frame would be refused
    // too.
    EXPECT_FALSE(inside_eDisplayFrame);
    EXPECT_FLOAT_EQ(GetVifTime(), 650000.0f / 65536.0f);
}

// Global because the keep-alive lambda captures nothing.
int gKeepAlives = 0;

TEST_F(DisplayFrameTest, AStampCompressedInTheFrameKeepsTheLoopAliveAndItsNestedFrameIsRefused)
{
    State(GAMEFLOW_STATE_IN_FRONTEND);
    // S3TC takes half a byte per texel, so 8 x 8 texels need 32 bytes. The block is static and
    // 32-byte aligned, as GX texture memory must be.
    alignas(32) static u8 blocks[8 * 8 / 2];
    TextureInfo* out = eCreateTextureInfo();
    out->Setup("STAMP_OUT", blocks, 8, 8, TEXCOMP_S3TC, nullptr, 0, 0, 0, 0);
    eStampDef stamp;
    stamp.mOutputTexture = out;
    // Drops stamps left by other tests, so that the count of 0 after the frame speaks of this one
    // alone.
    TheStampManager.mNbStamp = 0;
    eGetStampManager()->AddStamp(stamp);
    View* view = View::Get(EVIEW_CAR_STAMPING_MAP);
    eRenderTarget& target = RenderTargets[TARGET_PLAYER1_CAR_STAMPING_MAP];
    // View and target are global objects; both flags are saved because the stamp needs both
    // switched on.
    const auto savedView = view->Active;
    const auto savedTarget = target.Active;
    view->Active = 1;  // stamps are drawn in the stamping view
    target.Active = 1;
    // The codec's keep-alive runs a frame of the main loop, as the loading screens do.
    const auto savedKeepAlive = gMainServices.UpdateCoreLoopFromBlockingTask;
    gKeepAlives = 0;
    gMainServices.UpdateCoreLoopFromBlockingTask = [] {
        ++gKeepAlives;
        eDisplayFrame();
    };
    const unsigned int frames = eFrameCounter;
    eDisplayFrame();
    // Restored straight after the frame, so no later blocking task runs the nested frame again.
    gMainServices.UpdateCoreLoopFromBlockingTask = savedKeepAlive;
    EXPECT_EQ(TheStampManager.mNbStamp, 0) << "the stamp was drawn";
    // How often the codec calls back is its own affair, so only "at least once" is required.
    EXPECT_GT(gKeepAlives, 0);
    // Guards the index below: an empty list would make reading element 0 undefined.
    ASSERT_FALSE(gFrameReports.empty());
    EXPECT_EQ(gFrameReports[0], "You've been a bad boy ! eDisplayFrame() can't be reentrant !");
    // However many nested frames were tried, the counter moves by one.
    EXPECT_EQ(eFrameCounter, frames + 1) << "the outer frame completes, alone";
    EXPECT_FALSE(inside_eDisplayFrame);
    view->Active = savedView;
    target.Active = savedTarget;
    eDestroyTextureInfo(out);
}

// Nothing clears the front end's render target once it is active; a frame
// that finds it cleared stops.
TEST_F(DisplayFrameTest, AFrontEndTargetClearedAfterUseStopsTheFrame)
{
    State(GAMEFLOW_STATE_IN_FRONTEND);
    eRenderTarget* target = eGetRenderTarget(TARGET_FLAYER);
    ASSERT_EQ(View::Get(EVIEW_FLAILER)->GetRenderTarget(), target);
    ASSERT_TRUE(target->Active);
    // The target has to be used once while active; the stop concerns a target that is cleared
    // after that.
    eDisplayFrame();
    // The block runs in a child process, so clearing the flag there does not disturb this one. The
    // child must die with "active" in its error output.
    EXPECT_DEATH(
        {
            target->Active = 0;
            eDisplayFrame();
        },
        "active");
}

TEST_F(DisplayFrameTest, TheFrontEndWithoutItsWorldStuffsOnlyEffectsAndInterface)
{
    State(GAMEFLOW_STATE_IN_FRONTEND);
    // Each view's update of the treatment takes 16 off a white flash.
    IVisualTreatment* treatment = IVisualTreatment::Get();
    // The flash serves as a counter of view updates: 255 afterwards means none, 239 means one.
    treatment->mWhiteFlash = 255;
    TestRenderConn car(5);
    // A car in this state is drawn by an ordinary race frame, as the next test shows, so zero
    // draws here come from the missing world.
    car.mState = VehicleRenderConn::S_Updated;
    eDisplayFrame();
    EXPECT_EQ(treatment->mWhiteFlash, 255) << "no view work";
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(car.mRenders + car.mShadowRenders, 0) << "no cars";
    EXPECT_EQ(Packets<LayerBloom>(LAYER_BLOOM, 0), 1u) << "post effects still made";
    EXPECT_EQ(Packets<LayerColorCorrection>(LAYER_COLOR_CORRECTION, 0), 1u);

    // The same front-end state, now asking for its world, gets exactly one view update.
    mFE.mRequireWorld = true;
    eDisplayFrame();
    EXPECT_EQ(treatment->mWhiteFlash, 255 - 16);
    // The treatment is shared between tests, so the flash is switched off again.
    treatment->mWhiteFlash = 0;
}

TEST_F(DisplayFrameTest, AMoviePlayingInTheRaceStuffsNoWorldOrCars)
{
    State(GAMEFLOW_STATE_RACING);
    MoviePlayer movie;
    // The movie has to be both playing and reachable through the global player for the frame to
    // notice it.
    movie.fStatus = MoviePlayer::kStatusPlaying;
    gMoviePlayer = &movie;
    TestRenderConn car(5);
    car.mState = VehicleRenderConn::S_Updated;
    eDisplayFrame();
    EXPECT_EQ(car.mShadowRenders, 0);
    EXPECT_EQ(car.mRenders, 0);
    EXPECT_EQ(Packets<LayerCarReflection>(LAYER_CAR_REFLECTION, 0), 0u);
    EXPECT_EQ(Packets<LayerBloom>(LAYER_BLOOM, 0), 1u);

    // The control case: state and car are unchanged, so the world and car work that now appears
    // was held back by the movie alone.
    gMoviePlayer = nullptr;
    eDisplayFrame();
    EXPECT_EQ(car.mShadowRenders, 1) << "one shadow view in one-player mode";
    EXPECT_EQ(car.mRenders, 1);
    // Asserted, not just expected, because the next line reads the packet itself.
    ASSERT_EQ(Packets<LayerCarReflection>(LAYER_CAR_REFLECTION, 0), 1u);
    EXPECT_EQ(LayerManager::get<LayerCarReflection>(LAYER_CAR_REFLECTION)->packet(0, 0)->playerId, 0);
}

TEST_F(DisplayFrameTest, TwoPlayersSideBySideUpdateTheTreatmentOfBothViews)
{
    State(GAMEFLOW_STATE_RACING);
    ViewMode::CurrentViewMode = EVIEWMODE_TWOV;
    IVisualTreatment* treatment = IVisualTreatment::Get();
    // With two views the flash drops by 2 x 16, from 255 to 223; updating only the first would
    // leave 239.
    treatment->mWhiteFlash = 255;
    eDisplayFrame();
    EXPECT_EQ(treatment->mWhiteFlash, 255 - 2 * 16) << "one update for each of the two views";
    treatment->mWhiteFlash = 0;

    // Each player view gets motion blur or anti-aliasing, and colour correction.
    LayerManager::get<LayerMotionBlur>(LAYER_MOTION_BLUR)->mIntensity[0] = 0.5f;
    // Only view 0 has an intensity, so it must get the blur and no anti-aliasing, while view 1
    // gets the reverse.
    eDisplayFrame();
    EXPECT_EQ(Packets<LayerMotionBlur>(LAYER_MOTION_BLUR, 0), 1u);
    EXPECT_EQ(Packets<LayerAntiAliasing>(LAYER_ANTI_ALIASING, 0), 0u);
    EXPECT_EQ(Packets<LayerMotionBlur>(LAYER_MOTION_BLUR, 1), 0u);
    ASSERT_EQ(Packets<LayerAntiAliasing>(LAYER_ANTI_ALIASING, 1), 1u);
    // The view index has to reach the packet as the matching viewport: index 1 is the second
    // player.
    EXPECT_EQ(LayerManager::get<LayerAntiAliasing>(LAYER_ANTI_ALIASING)->packet(1, 0)->viewport, eViewport_Player2);
    // Still 1 after two frames, so packets do not pile up from one frame to the next.
    EXPECT_EQ(Packets<LayerColorCorrection>(LAYER_COLOR_CORRECTION, 0), 1u);
    EXPECT_EQ(Packets<LayerColorCorrection>(LAYER_COLOR_CORRECTION, 1), 1u);
}

TEST_F(DisplayFrameTest, LogoPaintingWithoutABackgroundPaintsOnWhite)
{
    State(GAMEFLOW_STATE_IN_FRONTEND);
    mFE.mRequireWorld = true;
    // The customize manager, the painting switch and a mode of 1 together lead to a logo stamp;
    // the world is required as well.
    CarCustomizeManager::isCustomizeManagerActive = true;
    PaintingActive = true;
    PaintMode = 1;
    PaintBrushColor = 0x11223344;
    TextureInfo* savedLogo = LogoPaintBG;
    // Without a background the packet must fall back to the texture named WHITE, so that bgMap is
    // not left null.
    LogoPaintBG = nullptr;
    eDisplayFrame();
    // Restored before the assertions, so a failure cannot leave the global null for later tests.
    LogoPaintBG = savedLogo;
    ASSERT_EQ(Packets<LayerCarStamping>(LAYER_CAR_STAMPING, 0), 1u);
    const PacketCarStampingPart* stamp = LayerManager::get<LayerCarStamping>(LAYER_CAR_STAMPING)->packet(0, 0);
    EXPECT_TRUE(stamp->isLogo);
    EXPECT_EQ(stamp->bgMap, GetTextureInfo(bStringHash("WHITE"), 0, 0));
    // The brush colour must arrive in the packet bit for bit.
    EXPECT_EQ(stamp->brushColor, 0x11223344u);
    PaintBrushColor = 0xFFFFFFFF;
}

// Each case draws an empty scene and reads the last pixel format sent to GX. The front end appears
// twice, so the movie is the only difference between its two rows.
TEST_F(DisplayFrameTest, TheSceneIsDrawnInRgba6ExceptUnderAStartedMovie)
{
    const struct {
        GameFlowState state;
        bool movie;
        bool rgba6;
    } cases[] = {
        {GAMEFLOW_STATE_RACING, false, true},        {GAMEFLOW_STATE_LOADING_REGION, false, true},
        {GAMEFLOW_STATE_LOADING_TRACK, false, true}, {GAMEFLOW_STATE_IN_FRONTEND, false, true},
        {GAMEFLOW_STATE_IN_FRONTEND, true, false},   {GAMEFLOW_STATE_NONE, false, false},
    };
    MoviePlayer movie;
    movie.fStatus = MoviePlayer::kStatusPlaying;
    for (const auto& c : cases) {
        State(c.state);
        gMoviePlayer = c.movie ? &movie : nullptr;
        // Moves the cached format away from RGBA6 first; otherwise a scene that asks for the
        // format already set might send nothing to the log.
        eSetPixelFormat(0, 0);
        GXHostClearLog();
        eBeginScene();
        eEndScene();
        // An empty argument list means that the call was never logged, which is how the cases
        // without RGBA6 are recognised.
        const std::vector<double>& format = LastGXArgs("GXSetPixelFmt");
        if (c.rgba6)
            EXPECT_EQ(format, (std::vector<double>{GX_PF_RGBA6_Z24, GX_ZC_LINEAR})) << c.state;
        else
            EXPECT_TRUE(format.empty()) << c.state;
    }
}

// A race frame draws the skid marks in the player's view, and none behind it.
TEST_F(DisplayFrameTest, ARaceFrameDrawsTheSkidMarksInThePlayersView)
{
    State(GAMEFLOW_STATE_RACING);
    RecordingSkidLayer layer;
    // The recording layer takes the place of the skid layer, so the packets can be inspected after
    // the frame. It is local, so the slot must be restored before it goes.
    LayerInterface* saved = LayerManager::msLayers[LAYER_SKIDS];
    LayerManager::msLayers[LAYER_SKIDS] = &layer;
    InitClans();
    InitSkids(16);
    // Four metres of skid, 20 m up the road: three segments in one set.
    SkidMaker maker;
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
        const bVector3 p(x, 20.0f, 0.0f), d(0.0f, 0.1f, 0.0f);
        maker.MakeSkid(nullptr, &p, &d, 1, 1.0f, 0, -1);
    }
    Camera* camera = View::Get(EVIEW_PLAYER1)->pCamera;
    ASSERT_NE(camera, nullptr);
    // A full copy of the first player's camera, written back at the end, because both cases
    // overwrite its matrix.
    const Camera before = *camera;
    const struct {
        float lookY;
        size_t packets;
    } cases[] = {{20.0f, 1}, {-20.0f, 0}};
    for (const auto& c : cases) {
        bMatrix4 look;
        // The eye stands at x = 2, the middle of the skid, two units up. Looking towards y = 20
        // faces the marks; looking towards y = -20 turns its back on them.
        eCreateLookAtMatrix(&look, bVector3(2.0f, 0.0f, 2.0f), bVector3(2.0f, c.lookY, 0.0f), bVector3(0.0f, 0.0f, 1.0f));
        camera->SetCameraMatrix(look, 0.0f);
        // The recorder keeps adding to its lists, so they are emptied before each frame.
        layer.views.clear();
        layer.packets.clear();
        eDisplayFrame();
        EXPECT_EQ(layer.packets.size(), c.packets) << c.lookY;
        // The case behind the camera has no packet to inspect, and a failed count must not lead to
        // an out-of-range read.
        if (c.packets == 0 || layer.packets.empty()) continue;
        EXPECT_EQ(layer.views[0], 0) << "the first player's view";
        EXPECT_EQ(layer.packets[0].numSegments, 3);
        EXPECT_EQ(layer.packets[0].alpha[2], 255);
    }
    *camera = before;
    CloseClans();
    CloseSkids();
    LayerManager::msLayers[LAYER_SKIDS] = saved;
}

// The PC end of the screenshot link: the mails it saw answered.
std::vector<u32> gScreenshotEchoes;

// With screenshots on, each frame services the link to the PC: the first
// connects, a later one answers the PC's request. Off, the frame leaves it alone.
TEST_F(DisplayFrameTest, WithScreenshotsOnEachFrameServicesThePcsRequests)
{
    State(GAMEFLOW_STATE_IN_FRONTEND);
    // The same two frames run with the switch off and on, each from a freshly reset link, so the
    // second pass inherits nothing from the first.
    for (bool on : {false, true}) {
        HIOHostReset();
        SCREENSHOTReset();
        gScreenshotEchoes.clear();
        // The peer records each mail in the global list, since a lambda without captures has no
        // other place for it.
        HIOHostSetPeer([](u32 mail, const u8*, u32, u32*) {
            gScreenshotEchoes.push_back(mail);
            return false;
        });
        EnableScreenShots = on;
        eDisplayFrame();
        EXPECT_EQ(SCREENSHOTConnected(), on);
        // Posted between the frames: the first must already have opened the link, and the second
        // has to answer the mail.
        EXPECT_EQ(HIOHostPostMail(1u << 16), on) << "a ping reaches only a link the frame opened";
        eDisplayFrame();
        // The answer is the ping's own value, sent back once; with screenshots off nothing is sent
        // at all.
        EXPECT_EQ(gScreenshotEchoes, on ? std::vector<u32>{1u << 16} : std::vector<u32>{}) << on;
    }
    EnableScreenShots = false;
    SCREENSHOTReset();
    HIOHostReset();
}

// A plain test without the fixture, as the offsets are two globals that need no renderer.
TEST(DisplayFrameOffsets, FourScreenshotsTakeTheFourSubPixelOffsets)
{
    // Starts from zero, the pair that the fourth step returns to, so four calls close the cycle.
    TweakViewOffsetX = TweakViewOffsetY = 0.0f;
    const float expected[][2] = {{0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}};
    for (const auto& e : expected) {
        NextScreenshotOffset();
        // 0 and 0.5 are exact in binary, so comparing floats for equality is sound here.
        EXPECT_EQ(TweakViewOffsetX, e[0]);
        EXPECT_EQ(TweakViewOffsetY, e[1]);
    }
}

}  // namespace
