// Drawing one car in one view: whether it is seen, at which level of detail,
// and every part model of its body handed to the renderer.
#include <cmath>

#include "cars/CarDrawHelpers.h"
#include "cars/CarDrawTweaks.h"
#include "cars/CarRenderGlobals.h"
#include "cars/CarRenderInfo.h"
#include "cars/CarTypeInfo.h"
#include "camera/Camera.h"
#include "core/hash/bStringHash.h"
#include "devlink/ScreenPrintf.h"
#include "main/GameFlowManager.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/eSolid.h"
#include "render/layers/WorldPackets.h"
#include "sim/interfaces/INIS.h"

namespace {

// Set on every part this pass draws.
constexpr unsigned int kCarPartDrawFlag = 0x80000000u;
constexpr unsigned int kFlagNoSecondCull = 0x4u;
// Render draws the body at level B for this flag, without wheels or ambient shadow.
constexpr unsigned int kFlagBodyOnlyB = 0x20u;
// The same with level E. Render tests this flag after the one above, so it wins if both are set.
constexpr unsigned int kFlagShadowMap = 0x10000u;
constexpr float kSplitScreenPixelScale = 0.7f;
constexpr float kNearCameraDistance = 4.0f;
const unsigned int kCarSkinMaterialHash = bStringHash("CARSKIN");
const unsigned int kWindshieldMaterialHash = bStringHash("WINDSHIELD");


// Slots whose models are drawn by their own steps, not with the body.
bool DrawnElsewhere(int slot)
{
    // RenderBody skips every slot listed here. A slot added to the list needs a drawing step of
    // its own, or its model disappears from the car.
    switch (slot) {
    case CARSLOTID_FRONT_BRAKE:
    case CARSLOTID_FRONT_ROTOR:
    case CARSLOTID_REAR_BRAKE:
    case CARSLOTID_REAR_ROTOR:
    case CARSLOTID_EXHAUST:
    case CARSLOTID_SPOILER:
    case CARSLOTID_ROOF_SCOOP:
    case CARSLOTID_ENGINE:
    case CARSLOTID_FRONT_WHEEL:
    case CARSLOTID_REAR_WHEEL:
    case CARSLOTID_FRONT_OFFROAD_WHEEL:
    case CARSLOTID_REAR_OFFROAD_WHEEL:
    case CARSLOTID_LICENSE_PLATE:
        return true;
    default:
        return false;
    }
}

// RenderBody leaves these slots out while AlphaWritesEnabled is off.
bool IsGlass(int slot)
{
    switch (slot) {
    case CARSLOTID_DAMAGE_FRONT_WINDOW:
    case CARSLOTID_DAMAGE_REAR_LEFT_WINDOW:
    case CARSLOTID_DAMAGE_FRONT_LEFT_WINDOW:
    case CARSLOTID_DAMAGE_FRONT_RIGHT_WINDOW:
    case CARSLOTID_DAMAGE_REAR_RIGHT_WINDOW:
    case CARSLOTID_FRONT_LEFT_WINDOW:
    case CARSLOTID_FRONT_RIGHT_WINDOW:
    case CARSLOTID_FRONT_WINDOW:
    case CARSLOTID_REAR_LEFT_WINDOW:
    case CARSLOTID_REAR_RIGHT_WINDOW:
    case CARSLOTID_REAR_WINDOW:
        return true;
    default:
        return false;
    }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void CarRenderInfo::RenderPart(eView* view, CarPartModel model, bMatrix4* matrix, unsigned int flags, int lod,
                               float blend, TLightCacheStruct* lightCache, Rendering::CarRenderParams* params)
{
    // Below 4 the word holds only flag bits and no model pointer, so the debug model is drawn in
    // its place.
    if (model < 4) {
        view->Render(&StandardDebugModel, matrix, flags, nullptr);
        return;
    }
    // The two low bits are flags and must be cleared before the word is used as a pointer: 0x1001
    // becomes 0x1000.
    view->Render(reinterpret_cast<eModel*>(model & ~static_cast<CarPartModel>(3)), matrix, flags, nullptr, nullptr,
                 lightCache, nullptr, lod, blend, params);
}

// Returns 0 when the car is too small, out of sight, without a level of detail or around the
// camera. It returns 1 when the car counts as seen, which does not prove that it was drawn:
// viewport culling, DrawCars at 0 and the hidden half of a flash also give 1. The cheap tests come
// first, and the shared state for the drawing steps is set up only after them.
int CarRenderInfo::Render(eView* view, const bVector3* position, const bMatrix4* body_matrix,
                          const bMatrix4* engine_matrix, bMatrix4* tire_matrices, bMatrix4* brake_matrices,
                          bMatrix4* rotor_matrices, unsigned int extra_render_flags, int, int reflexion,
                          const bVector3& shadow_scale, bool wasCulledByViewport, int, int, float alphaFade,
                          unsigned char fxIdx, float fxProgress, unsigned int worldid, float* world_heights,
                          UMath::Vector3* world_normals)
{
    Rendering::CarRenderParams params;
    params.worldid = worldid;
    params.distanceTraveled = mDistanceTraveled;
    const float alpha = alphaFade * 255.0f;
    // Clamped before the cast, since a float outside the byte's range must not be converted: 0.5
    // gives 127 and 1.2 gives 255.
    params.alphaFade = static_cast<unsigned char>(alpha <= 0.0f ? 0.0f : (alpha >= 255.0f ? 255.0f : alpha));
    params.fxIndex = fxIdx;
    params.fxProgress = fxProgress;
    View* gameView = static_cast<View*>(view);
    // Counted before any culling, so the total includes cop cars that are not seen.
    if (pCarTypeInfo != nullptr && pCarTypeInfo->UsageType == CAR_USAGE_TYPE_COP) ++gameView->NumCopsTotal;

    // Size on screen first: it is cheaper than the frustum.
    float pixels = static_cast<float>(view->GetPixelSize(position, mRadius));
    // A car of 100 pixels counts as 70 in split screen, which makes it drop detail and vanish
    // sooner.
    if (ViewMode::GetCurrent() >= EVIEWMODE_TWOH && !CarDraw::InFrontEnd()) pixels *= kSplitScreenPixelScale;
    const int pixelSize = static_cast<int>(pixels);
    if (pixelSize < mCullPixels) return 0;

    bMatrix4 placed = *body_matrix;
    // The bounds are tested with the body's rotation but at the position passed in, whatever
    // translation body_matrix holds.
    placed.v3 = bVector4(position->x, position->y, position->z, 1.0f);
    if (view->GetVisibleState(&AABBMin, &AABBMax, &placed) == EVISIBLESTATE_NOT) return 0;
    // This stands after the size and frustum tests so that a car failing those still returns 0.
    if (wasCulledByViewport) return 1;
    if (DrawCars == 0) return 1;
    if ((extra_render_flags & kFlagNoSecondCull) == 0 &&
        view->GetVisibleState(&AABBMin, &AABBMax, &placed) == EVISIBLESTATE_NOT)
        return 0;

    if (!CarDraw::Racing() && pRideInfo != nullptr) pRideInfo->mKurvik.DoFastPose(pRideInfo);
    // Must run before the replacement tables are updated further down, because it writes the light
    // names they use.
    UpdateLightStateTextures();

    // Level of detail from the size on screen.
    const bool traffic = pRideInfo != nullptr && pRideInfo->mMyCarRenderUsage == CarRenderUsage_AITraffic;
    // Traffic cars, and cars whose finest level is C, use swap sizes of their own.
    const int* table = traffic || mMinLodLevel == CARPART_LOD_C ? TrafficCarBodyLodSwapSize : CarBodyLodSwapSize;
    const CarLodStep step = CarLodFromPixels(table, pixelSize);
    const float blend = step.blend;
    // The step counts from the car's finest level and stops at its coarsest: step 1 with a minimum
    // of 2 gives 3, or 2 if the maximum is 2.
    int bodyLod = step.level + mMinLodLevel < mMaxLodLevel ? step.level + mMinLodLevel : mMaxLodLevel;
    int tireLod = bodyLod;
    if (ForceCarLOD != -1 || ForceTireLOD != -1) {
        // A forced level is clamped to what the car has loaded; -1 means not forced.
        if (ForceCarLOD != -1) bodyLod = Clamp(ForceCarLOD, mMinLodLevel, mMaxLodLevel);
        if (ForceTireLOD != -1) tireLod = Clamp(ForceTireLOD, mMinLodLevel, mMaxLodLevel);
        if (pRideInfo != nullptr && pRideInfo->mMyCarRenderUsage == CarRenderUsage_Player)
            ScreenPrintf(100, -228, "Car LOD: %c  Tire LOD: %c", 'A' + bodyLod, 'A' + tireLod);
    }
    if (bodyLod == -1 && tireLod == -1) return 0;
    // The pass flags come after the forced levels and so override them. A tireLod of -1 makes the
    // wheel step below be skipped.
    if (extra_render_flags & kFlagBodyOnlyB) {
        bodyLod = CARPART_LOD_B;
        tireLod = -1;
    }
    if (extra_render_flags & kFlagShadowMap) {
        bodyLod = CARPART_LOD_E;
        tireLod = -1;
    }

    // The camera inside the car (a bonnet view) does not draw it.
    Camera* camera = view->GetCamera();
    if (bodyLod == CARPART_LOD_A && camera != nullptr && view->GetID() == EVIEW_PLAYER1 && !CarDraw::CinematicRunning()) {
        const bVector3& eye = camera->CurrentKey.Position;
        const float dx = eye.x - position->x, dy = eye.y - position->y, dz = eye.z - position->z;
        // The distance test spares most cars the matrix inversion and the box test.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < kNearCameraDistance) {
            bMatrix4 toCar;
            eInvertTransformationMatrix(&toCar, &placed);
            bVector3 local;
            eMulVector(&local, &toCar, &eye);
            // The raised point moves the tested box down by half a unit. With the roof at 1.0, an
            // eye at 0.4 hides the car, while one at 0.6 is tested as 1.1 and leaves it drawn.
            local.z += 0.5f;
            if (local.x >= AABBMin.x && local.x <= AABBMax.x && local.y >= AABBMin.y && local.y <= AABBMax.y &&
                local.z >= AABBMin.z && local.z <= AABBMax.z)
                return 0;
        }
    }

    // UpdateFlashing moves this value. The car still counts as seen while it is hidden.
    if (mFlashing && mFlashInterval > 0.0f) return 1;

    // Depth bias: the car sorts a little nearer than the ground it stands on.
    biased_local_world = *body_matrix;
    // Stays the identity for reflections or without a camera, so the shadow's points are then not
    // shifted.
    bMatrix4 biasedIdentity;
    eIdentity(&biasedIdentity);
    if (reflexion == 0 && camera != nullptr) {
        const bVector3& eye = camera->CurrentKey.Position;
        const float dx = eye.x - position->x, dy = eye.y - position->y, dz = eye.z - position->z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float b = CarDraw::InFrontEnd() ? 0.0f : 0.333f;
        if (d > 0.0f) {
            // Pulls the car about a third of a unit towards the camera at any distance: at 3.33
            // the factor is 0.9, at 10 about 0.967. In the front end it is exactly 1. The test
            // above prevents a division by zero.
            const float factor = (d - b) / d;
            biased_local_world.v3.z += 0.02f;
            // The shadow's points are in the world: each is taken to the car
            // first, then through the biased matrix at the car, which scales
            // about the camera as well as moving.
            bMatrix4 atCar;
            eIdentity(&atCar);
            atCar.v3 = bVector4(position->x, position->y, position->z, 1.0f);
            view->BiasMatrixForZSorting(&atCar, factor);
            biasedIdentity.v3 = bVector4(-position->x, -position->y, -position->z, 1.0f);
            eMulMatrix(&biasedIdentity, &biasedIdentity, &atCar);
            if (CarDraw::InFrontEnd()) view->BiasMatrixForZSorting(&biased_local_world, factor);
        }
    }

    // The steering angle that shows most, turned to its smaller side.
    auto smaller = [](unsigned short a) { return a > 0x8000 ? static_cast<unsigned short>(0x10000 - a) : a; };
    // A full turn is 0x10000, so 0xF000 folds to 0x1000, a small turn the other way. Folding
    // serves the comparison only; the culler receives the angle as stored, and a tie takes the
    // left wheel.
    const unsigned short steer = smaller(mSteeringR) > smaller(mSteeringL) ? mSteeringR : mSteeringL;
    bVector3 eye = camera != nullptr ? camera->CurrentKey.Position : *position;
    TheCarPartCuller.CullParts(&eye, steer, false);

    // The defaults put flat ground at the car's own height, and they remain outside a race or when
    // the caller passes null arrays.
    for (int i = 0; i < 5; ++i) {
        mWorldHeightUnderCars[i] = position->z;
        mWorldNormals[i] = UMath::Vector3{0.0f, 1.0f, 0.0f};
    }
    if (CarDraw::Racing()) {
        // Entries 2 to 4 are raised by 0.2, so 5.0 becomes 5.2. A height of -1 is a marker value
        // and must be kept exactly, hence the test before adding.
        for (int i = 0; i < 5; ++i) {
            if (world_heights != nullptr)
                mWorldHeightUnderCars[i] =
                    i >= 2 && world_heights[i] != -1.0f ? world_heights[i] + 0.2f : world_heights[i];
            if (world_normals != nullptr) mWorldNormals[i] = world_normals[i];
        }
    }

    // Done once per drawn view, after the last change of names and before any part that uses the
    // tables is drawn.
    UpdateReplacementTextureTable(MasterReplacementTextureTable, REPLACETEX_NUM);
    UpdateReplacementTextureTable(CarbonReplacementTextureTable, REPLACETEX_NUM);
    UpdateReplacementTextureTable(DecalReplacementTextureTable, 2);
    UpdateReplacementTextureTable(BrakeLeftReplacementTextureTable, 2);
    UpdateReplacementTextureTable(BrakeRightReplacementTextureTable, 2);
    const unsigned int flags = extra_render_flags | kCarPartDrawFlag;

    // The ambient shadow is left out of reflections, the two reduced passes and the preview view,
    // and for cars that do not allow it.
    if (DrawCarShadow && reflexion == 0 && (extra_render_flags & (kFlagShadowMap | kFlagBodyOnlyB)) == 0 &&
        mIsShadowAllowed && view->GetID() != EVIEW_CAR_PREVIEW) {
        bMatrix4 inverseBody;
        eInvertTransformationMatrix(&inverseBody, body_matrix);
        DrawAmbientShadow(view, position, shadow_scale, &biased_local_world, &inverseBody, &biasedIdentity,
                          params.alphaFade);
    }

    // The drawing steps depend on biased_local_world, the culler's result and the updated tables,
    // so they must stay below all of these.
    RenderBody(view, bodyLod, blend, flags, reflexion, &params);
    RenderAttachments(view, bodyLod, blend, flags, reflexion, engine_matrix, &params);
    if (tireLod != -1)
        RenderWheels(view, bodyLod, tireLod, blend, flags, tire_matrices, brake_matrices, rotor_matrices, &params);
    return 1;
}

void CarRenderInfo::RenderBody(eView* view, int lod, float blend, unsigned int flags, int reflexion,
                               Rendering::CarRenderParams* params)
{
    const bool frontEnd = CarDraw::InFrontEnd();
    for (int slot = CARSLOTID_MODEL_FIRST; slot <= CARSLOTID_MODEL_LAST; ++slot) {
        eModel* model = GetModel(slot, lod);
        if (model == nullptr || IsHidden(slot, lod) || DrawnElsewhere(slot)) continue;
        // Mirrors follow their own rule: they are skipped in reflections, but neither the ride's
        // enabled parts nor the glass test applies to them.
        const bool mirror = slot == CARSLOTID_LEFT_SIDE_MIRROR || slot == CARSLOTID_RIGHT_SIDE_MIRROR;
        if (mirror) {
            if (reflexion != 0) continue;
        } else {
            if (pRideInfo != nullptr && !pRideInfo->IsPartEnabled(slot)) continue;
            if (IsGlass(slot) && !AlphaWritesEnabled) continue;
        }
        // A fresh copy for every slot, so that the driver's marker matrix does not carry over to
        // the slots after it.
        bMatrix4 matrix = biased_local_world;
        if (slot == CARSLOTID_DRIVER) {
            // The driver is drawn only outside the front end and while NISRaceDriverVisible is
            // set. Without a marker he is drawn at the car's own matrix.
            if (frontEnd || !NISRaceDriverVisible) continue;
            if (DriverPositionMarker != nullptr) matrix = CarDraw::OnCar(DriverPositionMarker, biased_local_world);
        }
        if (!mirror) {
            // The material is set on the model before every draw, so a change of CarbonHood shows
            // at the next one. Only the hood can turn to carbon.
            model->ReplaceLightMaterial(kCarSkinMaterialHash, slot == CARSLOTID_HOOD && CarbonHood
                                                                  ? LightMaterial_Carbon
                                                                  : LightMaterial_CarSkin);
            model->ReplaceLightMaterial(kWindshieldMaterialHash, LightMaterial_WindowTint);
        } else {
            model->ReplaceLightMaterial(kCarSkinMaterialHash, LightMaterial_CarSkin);
        }
        // The raw word goes in with its flag bits, which RenderPart strips. The light cache is
        // chosen by slot, level and view, so player views do not overwrite each other's vertex
        // lighting.
        RenderPart(view, mCarPartModels[slot][lod], &matrix, flags, lod, blend, GetLightCache(slot, lod, view),
                   params);
    }
}
