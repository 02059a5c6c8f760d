// The motion-blur layer.
#include "render/layers/LayerMotionBlur.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "camera/Camera.h"
#include "core/com/UCOM.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/GX.h"
#include "main/GameFlowManager.h"
#include "render/RenderEngine.h"
#include "render/RenderTexture.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerStages.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace Rendering {

namespace {

constexpr float kMphPerMetrePerSecond = 2.23699f;
constexpr float kSlowestBlurMph = 60.0f;
constexpr float kFaintestTarget = 0.45f;  // a weaker target does not blur at all
// Each frame keeps 97 % of the intensity and takes 3 % of the new target.
constexpr float kIntensityKept = 0.97f;
constexpr float kIntensityTaken = 0.03f;
constexpr float kBlurredAbove = 0.01f;
// Each copy's share is 255 / passes: from 256 on it is nothing, so more
// passes (a damaged look) would only cost time.
constexpr int kMostPasses = 255;

// What the blur of one player's view is decided from.
struct BlurState {
    bool finished = false;
    float speed = 0.0f;  // metres per second
    bool nos = false;    // the powerslide boost burns
    bool multi = false;  // two boosts or more at once
    float facing = 0.0f; // 1 looking along the car, 0 across or behind it
};

// The camera of the player's view against the car's heading (the view's
// direction in simulation axes against the body's forward vector).
float Facing(int player, const IRigidBody* body)
{
    const View* view = View::Get(EVIEW_PLAYER1 + player);
    if (body == nullptr || view == nullptr || view->GetCamera() == nullptr) return 0.0f;
    bVector3 direction;
    CoordSys::RenderToSim(direction, view->GetCamera()->CurrentKey.Direction);
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    return std::max(0.0f, direction.x * forward.x + direction.y * forward.y + direction.z * forward.z);
}

BlurState StateOf(int player)
{
    BlurState state;
    if (!GRaceStatus::Exists()) return state;
    const GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(player);
    if (racer == nullptr) return state;
    state.finished = racer->IsFinishReason(kFinishReason_Completed);
    ISimable* car = racer->GetSimable();
    if (car == nullptr) return state;
    if (const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(car)) state.speed = vehicle->GetSpeed();
    if (const IEngine* engine = UCOM::QueryInterface<IEngine>(car)) {
        state.nos = engine->IsPowerslideNOSEngaged();
        state.multi = engine->GetNumberOfPowerslideNOSEngaged() >= 2;
    }
    state.facing = Facing(player, UCOM::QueryInterface<IRigidBody>(car));
    return state;
}

// How strongly the look blurs a view in that state: nothing when slow,
// finished or in a cinematic; the boost's own strength while it burns;
// otherwise growing with speed.
float TargetOf(const BlurState& state, bool cinematic)
{
    if (state.finished || cinematic || state.speed * kMphPerMetrePerSecond <= kSlowestBlurMph) return 0.0f;
    float target;
    if (state.nos) {
        target = std::clamp(state.multi ? envVisLook.MultiBoostBlur() : envVisLook.BoostBlur(), 0.0f, 1.0f);
    } else {
        target = std::clamp(state.speed * envVisLook.BlurSpeedScale() + envVisLook.BlurSpeedBias(), 0.0f,
                            envVisLook.BlurMax());
    }
    return target < kFaintestTarget ? 0.0f : target;
}

u8 Byte(float v) { return u8(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

}  // namespace

bool LayerMotionBlur::active(int player)
{
    const auto* layer = LayerManager::get<LayerMotionBlur>(LAYER_MOTION_BLUR);
    return mActive && layer != nullptr && player >= 0 && player < kMaxPlayers &&
           layer->mIntensity[player] > kBlurredAbove;
}

void LayerMotionBlur::update()
{
    mNumPass = std::clamp(envVisLook.MotionBlurNumPass(), 1, kMostPasses);
    mOffset = envVisLook.MotionBlurOffset();
    int players = 0;
    DALManager::Get().GetInt(DALManager::kNumLocalRacers, players);
    players = std::clamp(players, 0, kMaxPlayers);
    const bool cinematic = UTL::Collections::Singleton<INIS>::mInstance != nullptr;
    for (int i = 0; i < players; ++i) {
        const BlurState state = StateOf(i);
        mIntensity[i] = kIntensityKept * mIntensity[i] + kIntensityTaken * state.facing * TargetOf(state, cinematic);
    }
    // The streaks turn and change channel every frame the game runs.
    if (!TheGameFlowManager.IsPaused()) {
        mAnimRotation = bRandom(360.0f);
        mAnimFrame = u8((mAnimFrame + 1) % 3);
    }
}

void LayerMotionBlur::enterTrack() { std::fill(std::begin(mIntensity), std::end(mIntensity), 0.0f); }

void LayerMotionBlur::enterLayer()
{
    // Taken each frame: the engine's textures are remade when the engine restarts.
    mRTBlur = &Engine::renderTexture(eRT_ScreenBlur);
    mRTBloom = &Engine::renderTexture(eRT_Bloom);
    mRTTopLeft = &Engine::renderTexture(eRT_ScreenTopLeft);
    eResetChannelSwaps(true);
    // Tables 1 to 3 spread one colour channel over all three.
    GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
    GXSetZCompLoc(GX_TRUE);
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetNumChans(0);
    Engine::setProjection(eProjection_Normalized);
    IdentityPosition();
}

void LayerMotionBlur::leaveLayer() { LayerSection("MotionBlur", Profiler::eCategory_PostFX); }

// The top-left quarter is the scratch area: keep what is there.
void LayerMotionBlur::enterView(unsigned int) { mRTTopLeft->copyEFB(); }

void LayerMotionBlur::renderPacket(const PacketMotionBlur& packet)
{
    if (packet.playerId >= u32(kMaxPlayers)) return;
    Engine::setViewport(eViewport_TopLeftEighth);
    accumulateMotion(packet.playerId);
    restoreTopLeft();
    Engine::setViewport(int(packet.playerId) + 1);
    addMotionBlur(mIntensity[packet.playerId]);
}

void LayerMotionBlur::accumulateMotion(unsigned int player)
{
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColor(GX_TEVREG0, GXColor{0, 0, 0, u8(255 / mNumPass)});
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0);
    GXLoadTexObj(&mRTBlur->mTexObj, GX_TEXMAP0);
    const Viewport& vp = Engine::viewport(int(player) + 1);
    const float W = float(VideoOutput::efbSizeX()), H = float(VideoOutput::efbSizeY());
    for (int i = 0; i < mNumPass; ++i) {
        // The first copy replaces what is there, the others add to it.
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, i == 0 ? GX_BL_ZERO : GX_BL_ONE, GX_LO_COPY);
        const float dx = mOffset * float(i) / W, dy = mOffset * float(i) / H;
        ViewportQuad(vp, dx, dy, dx + 1.0f, dy + 1.0f);
    }
    mRTBloom->copyEFB();
}

void LayerMotionBlur::restoreTopLeft()
{
    OpaqueTextureStage(&mRTTopLeft->mTexObj);
    TexturedQuad(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f);
}

void LayerMotionBlur::streakMatrix(float intensity, float rotation, Mtx m)
{
    const float s = std::clamp(0.5f + 0.5f * intensity, 0.5f, 1.0f);
    const float a = -rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a) * s, n = std::sin(a) * s;
    // (u, v) -> s R ((u, v) - centre) + centre.
    m[0][0] = c, m[0][1] = -n, m[0][2] = 0.0f, m[0][3] = 0.5f - 0.5f * (c - n);
    m[1][0] = n, m[1][1] = c, m[1][2] = 0.0f, m[1][3] = 0.5f - 0.5f * (n + c);
    m[2][0] = 0.0f, m[2][1] = 0.0f, m[2][2] = 1.0f, m[2][3] = 0.0f;
}

void LayerMotionBlur::addMotionBlur(float intensity)
{
    // The streaks' alpha is the blur's mask: without them nothing is blended.
    TextureInfo* streaks = GetTextureInfo(bStringHash("SFX_SPEED"), 0, 0);
    if (streaks == nullptr) return;
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
    Mtx streak;
    streakMatrix(intensity, mAnimRotation, streak);
    GXLoadTexMtxImm(streak, GX_TEXMTX3, GX_MTX2x4);
    GXSetNumTexGens(2);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX3);
    GXSetNumTevStages(2);
    // Stage 0: the averaged copies.
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    // Stage 1: one channel of the streaks added, their alpha by the intensity.
    TevStage(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GXTevSwapSel(GX_TEV_SWAP1 + mAnimFrame));
    GXSetTevColor(GX_TEVREG0, GXColor{0, 0, 0, Byte(intensity)});
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_A0, GX_CA_ZERO);
    GXLoadTexObj(&mRTBloom->mTexObj, GX_TEXMAP0);
    eSetTexture(streaks, 1);
    Engine::drawQuadNormalized(0, 0.0f);
    GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP0);
}

}  // namespace Rendering
