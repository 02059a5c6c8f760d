// Drawing a car through its render connection: the car itself, its NOS
// flames and boost trails.
#include <cmath>

#include "camera/Camera.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraMover.h"
#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "core/hash/bStringHash.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/ISimable.h"
#include "render/DisplayFrame.h"
#include "render/RenderEngine.h"
#include "main/GameFlowManager.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/eSolid.h"
#include "render/layers/LayerManager.h"
#include "render/layers/Packets.h"

namespace {

// The player views and the car shadow-map views that follow their racers.
bool IsPlayerView(int id) { return id >= EVIEW_PLAYER1 && id <= EVIEW_PLAYER4; }
bool IsShadowMapView(int id) { return id >= EVIEW_CAR_SHADOW_MAP_P1 && id <= EVIEW_CAR_SHADOW_MAP_P4; }

bool GamePaused() { return TheGameFlowManager.IsPaused(); }

// Whether the car is the racer a car shadow-map view follows (the racer of
// the view's player index, as the shadow map places its light by).
bool IsViewsRacer(const eView* view, unsigned int worldID)
{
    if (!GRaceStatus::Exists() || view->PlayerID < 0) return false;
    GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(static_cast<int>(view->PlayerID));
    const ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
    return car != nullptr && car->GetWorldID() == worldID;
}

}  // namespace

int NumTimesRenderTestPlayerCar = 0;

bVector3 CarShadowScale(const Attrib::Gen::ecar& car)
{
    // A car without a shadow scale of its own casts one the size of its box.
    if (car.Num_ShadowScale() == 0) return bVector3(1.0f, 1.0f, 0.0f);
    const UMath::Vector3& s = car.ShadowScale();
    return bVector3(s.x, s.y, s.z);
}

void CarRenderConn::OnRender(eView* view, int reflection, int shadowmap)
{
    if (!CanRender() || view == nullptr || mRenderInfo == nullptr) return;
    if (mLastRenderFrame != eFrameCounter) {
        mLastRenderFrame = eFrameCounter;
        mDistanceToView = 999999.0f;
    }
    const int id = view->GetID();
    CameraMover* mover = view->GetCameraMover();
    if (mover != nullptr && !mover->IsRenderCarPOV() && IsViewAnchor(view)) {
        mLastInvisibleFrame = eFrameCounter;
        return;
    }
    if (IsShadowMapView(id) && !IsViewsRacer(view, GetWorldID())) return;
    bMatrix4 body = mPose->mRenderMatrix;
    if (IsPlayerView(id) && view->GetCamera() != nullptr) {
        const bVector3& eye = view->GetCamera()->CurrentKey.Position;
        const float dx = eye.x - body.v3.x, dy = eye.y - body.v3.y, dz = eye.z - body.v3.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < mDistanceToView) mDistanceToView = d;
    }
    mRenderInfo->mLightsDisabled = IsFaded(view);
    ApplyBodyAnimation(&body, true, true);
    bVector3 position(body.v3.x, body.v3.y, body.v3.z);
    const bVector3 shadowScale = CarShadowScale(mRenderInfo->mAttributes);
    const unsigned int flags = shadowmap != 0 ? 0x10000u : 0u;
    const int minLod = mRenderInfo->mMinLodLevel;
    auto draw = [&] {
        return mRenderInfo->Render(view, &position, &body, &mPose->mEngineMatrix, mPose->mTireMatrices,
                                   mPose->mBrakeMatrices, mPose->mRotorMatrices, flags, minLod, reflection, shadowScale,
                                   isCulledByViewports(), minLod, minLod, mRenderInfo->mAlphaFade,
                                   mRenderInfo->mFxIndex, mRenderInfo->mFxProgress, GetWorldID(), mWorldHeights,
                                   mWorldNormals);
    };
    int visible = draw();
    // The debug counter draws the player's car again, to weigh its cost.
    if ((mFlags & F_PLAYER) != 0)
        for (int i = 0; i < NumTimesRenderTestPlayerCar; ++i) draw();
    if (visible != 0) {
        mLastVisibleFrame = eFrameCounter;
        setCulledByViewPort(view, false);
    } else {
        setCulledByViewPort(view, true);
        mLastInvisibleFrame = eFrameCounter;
    }
    RenderBillboardIcon(view);
}

void CarRenderConn::RenderBillboardIcon(eView*)
{
    // Cars carry no icon texture in this game: kCarIcon_None is the only icon.
}

bool CarRenderConn::IsElectric() const
{
    return mPhysics.IsValid() &&
           GArcadeStatus::IsVehicleDerivedFromTemplate(GArcadeStatus::kElectricTemplateKey, mPhysics.GetCollection());
}

void CarRenderConn::RenderBackFire(eView* view)
{
    if (GamePaused() || mRenderInfo == nullptr || (mDoBackFireNosLevel <= 0 && !mDoBackFireFadeOut)) return;
    const int id = view->GetID();
    if (!IsPlayerView(id)) return;
    // An electric car's flames are arcs that flick between two pictures
    // from frame to frame.
    const bool electric = IsElectric();
    const char* name = !electric ? "PELKO_FIRE" : (eFrameCounter & 1) != 0 ? "PELKO_ELECTRIC_B" : "PELKO_ELECTRIC_A";
    TextureInfo* texture = GetTextureInfo(bStringHash(name), 0, 0);
    if (texture == nullptr) return;
    // The flame grows with the NOS level, flickers, and fades out over half
    // a second once the NOS ends; its colour is the car's nitrous look.
    const float level = mDoBackFireNosLevel > 0 ? static_cast<float>(mDoBackFireNosLevel) : 1.0f;
    const float fade = mDoBackFireNosLevel > 0 ? 1.0f : 1.0f - mBackFireTimeOff / kBackFireFadeOut;
    const float flicker = 0.8f + 0.2f * std::sin(mBackFireTime * 43.0f) * std::sin(mBackFireTime * 17.0f);
    const float scale = level * flicker;
    const GXColor c = Rendering::Engine::colorFromTellux(mTireState[0]->mBoost.mNosFX.FlameColour());
    const float alpha = static_cast<float>(c.a) * (fade < 0.0f ? 0.0f : fade);
    const unsigned int colour = (static_cast<unsigned int>(c.r) << 24) | (static_cast<unsigned int>(c.g) << 16) |
                                (static_cast<unsigned int>(c.b) << 8) | static_cast<unsigned int>(alpha);
    static const float kCorners[4][3] = {{-0.1f, -0.4f, -0.4f}, {-0.1f, 0.4f, -0.4f}, {-0.1f, 0.4f, 0.4f},
                                         {-0.1f, -0.4f, 0.4f}};
    static const float kUVs[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const ePositionMarker* marker : mRenderInfo->ExhaustPositionMarkers) {
        if (marker == nullptr) continue;
        auto* packet = static_cast<Rendering::PacketCarBoost*>(
            Rendering::LayerManager::get(Rendering::LAYER_CAR_BOOST)->createPacket(static_cast<unsigned int>(id - 1)));
        if (packet == nullptr) return;
        packet->view = view;
        packet->texture = texture;
        packet->isElectric = electric;
        eMulMatrix(&packet->localToWorld, &marker->Matrix, &mPose->mRenderMatrix);
        for (int k = 0; k < 4; ++k) {
            packet->poly.Vertices[k] =
                bVector3(kCorners[k][0] * scale, kCorners[k][1] * scale, kCorners[k][2] * scale);
            packet->poly.UVs[k][0] = kUVs[k][0];
            packet->poly.UVs[k][1] = kUVs[k][1];
            packet->poly.Colours[k] = colour;
        }
    }
}

void CarRenderConn::RenderBoost(eView* view)
{
    const int id = view->GetID();
    if (!IsPlayerView(id)) return;
    const bool electric = IsElectric();
    for (TireState* tyre : mTireState) {
        if (tyre->mBoost.NumSegments() < 2) continue;
        auto* packet = static_cast<Rendering::PacketCarBoost*>(
            Rendering::LayerManager::get(Rendering::LAYER_CAR_BOOST)->createPacket(static_cast<unsigned int>(id - 1)));
        if (packet == nullptr) return;
        packet->view = view;
        packet->tireBoost = &tyre->mBoost;
        packet->isElectric = electric;
    }
}
