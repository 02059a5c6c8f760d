// The parts of a car drawn apart from its body: plates, engine and exhausts,
// spoiler and roof scoop on their markers, and the wheels, brakes and rotors
// on the matrices the car's connection poses.
#include <cmath>

#include "cars/CarDrawHelpers.h"
#include "cars/CarDrawTweaks.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarRenderGlobals.h"
#include "cars/CarRenderInfo.h"
#include "core/hash/bStringHash.h"
#include "main/GameFlowManager.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/eSolid.h"
#include "render/layers/WorldPackets.h"
#include "sim/interfaces/INIS.h"

namespace {

// Draws the car's separate parts by building a matrix for each and passing it to RenderPart with
// the slot's model and, usually, its cached light. RenderAttachments puts plates, spoiler and roof
// scoop on their position markers and the engine and exhaust on the matrix it is given.
// RenderWheels builds each wheel's matrix from scale, lean, side and tyre pose, then draws brakes
// and rotors on their own poses. Both work from biased_local_world, and both keep some of the
// finished matrices in members (mSpoilerLocalWorldCopy, mRoofScoopLocalWorldCopy,
// mTireLocalWorldCopy).
constexpr unsigned int kMirroredWheelFlag = 0x40000u;
constexpr unsigned short kQuarterTurn = 0x4000;
constexpr unsigned short kWobbleAngle = 1274;  // about 7 degrees
// Angles are 16-bit fractions of a turn, 65536 to the full circle, so a quarter turn is 0x4000 and
// 7 degrees comes to 1274.
constexpr float kDegreesToAngle = 65536.0f / 360.0f;
const unsigned int kCarSkinHash = bStringHash("CARSKIN");


}  // namespace

void CarRenderInfo::RenderAttachments(eView* view, int lod, float blend, unsigned int flags, int reflexion,
                                      const bMatrix4* engine_matrix, Rendering::CarRenderParams* params)
{
    // The matrix is taken by value, so RenderPart gets the address of a copy that lasts just for
    // the call.
    auto draw = [&](int slot, bMatrix4 matrix) {
        RenderPart(view, mCarPartModels[slot][lod], &matrix, flags, lod, blend, GetLightCache(slot, lod, view),
                   params);
    };
    auto has = [&](int slot) { return GetModel(slot, lod) != nullptr && !IsHidden(slot, lod); };

    // Plates lie flat on their markers: a quarter turn about y stands them up.
    if (has(CARSLOTID_LICENSE_PLATE) && pRideInfo != nullptr &&
        (lod <= pRideInfo->mMaxLicenseLodLevel || reflexion != 0)) {
        // Empty marker entries are skipped, so a car may have fewer plates than the array has room
        // for. A reflexion draws plates at levels of detail where the main view leaves them out.
        for (const ePositionMarker* marker : PlatePositionMarkers) {
            if (marker == nullptr) continue;
            bMatrix4 upright;
            eCreateRotationY(&upright, kQuarterTurn);
            const bMatrix4 onMarker = CarDraw::OnCar(marker, biased_local_world);
            bMatrix4 placed;
            // The left operand acts first: the plate is turned about its own origin and only then
            // carried to the marker. Swapped, the turn would swing it around the car's origin.
            eMulMatrix(&placed, &upright, &onMarker);
            draw(CARSLOTID_LICENSE_PLATE, placed);
        }
    }

    const bMatrix4& engine = engine_matrix != nullptr ? *engine_matrix : biased_local_world;
    if (has(CARSLOTID_ENGINE)) draw(CARSLOTID_ENGINE, engine);
    if (has(CARSLOTID_EXHAUST)) draw(CARSLOTID_EXHAUST, engine);

    if (has(CARSLOTID_SPOILER) && pRideInfo != nullptr && lod <= pRideInfo->mMaxSpoilerLodLevel) {
        const DBCarPart* spoiler = pRideInfo->GetPart(CARSLOTID_SPOILER);
        if (spoiler != nullptr && spoiler->GetAppliedAttributeIParam(CARPART_KEY("USEMARKER2"), 0) != 0 &&
            SpoilerPositionMarker2 != nullptr)
            SpoilerPositionMarker = SpoilerPositionMarker2;
        // Only a spoiler of upgrade level 1 or more sits on the marker. One of level 0, or a car
        // without a marker, uses the car's own matrix.
        mSpoilerLocalWorldCopy = SpoilerPositionMarker != nullptr && spoiler != nullptr &&
                                         spoiler->GetUpgradeLevel() >= 1
                                     ? CarDraw::OnCar(SpoilerPositionMarker, biased_local_world)
                                     : biased_local_world;
        // The material is set on the model itself, so this has to come before the draw. Without a
        // spoiler material the spoiler takes the body's.
        GetModel(CARSLOTID_SPOILER, lod)->ReplaceLightMaterial(
            kCarSkinHash, LightMaterial_Spoiler != nullptr ? LightMaterial_Spoiler : LightMaterial_CarSkin);
        draw(CARSLOTID_SPOILER, mSpoilerLocalWorldCopy);
    }

    if (has(CARSLOTID_ROOF_SCOOP) && pRideInfo != nullptr && lod <= pRideInfo->mMaxRoofScoopLodLevel) {
        mRoofScoopLocalWorldCopy = RoofScoopPositionMarker != nullptr
                                       ? CarDraw::OnCar(RoofScoopPositionMarker, biased_local_world)
                                       : biased_local_world;
        GetModel(CARSLOTID_ROOF_SCOOP, lod)->ReplaceLightMaterial(
            kCarSkinHash, LightMaterial_Roof != nullptr ? LightMaterial_Roof : LightMaterial_CarSkin);
        draw(CARSLOTID_ROOF_SCOOP, mRoofScoopLocalWorldCopy);
    }
}

void CarRenderInfo::RenderWheels(eView* view, int bodyLod, int tireLod, float blend, unsigned int flags,
                                 bMatrix4* tire_matrices, bMatrix4* brake_matrices, bMatrix4* rotor_matrices,
                                 Rendering::CarRenderParams* params)
{
    // Without tyre matrices nothing is drawn here, brakes and rotors included. The wheel test
    // below is milder: failing it still lets the brakes be drawn.
    if (pRideInfo == nullptr || tire_matrices == nullptr) return;
    if (pRideInfo->IsPartEnabled(CARSLOTID_FRONT_WHEEL) && bodyLod <= pRideInfo->mMaxTireLodLevel) {
        // The tyre level is chosen apart from the body's, so passing the body test above doesn't
        // bound it.
        if (tireLod > pRideInfo->mMaxTireLodLevel) tireLod = pRideInfo->mMaxTireLodLevel;
        InitBrakeMarkerHeights();
        for (int slot : {CARSLOTID_FRONT_WHEEL, CARSLOTID_REAR_WHEEL}) {
            eModel* wheel = GetModel(slot, tireLod);
            if (wheel == nullptr) continue;
            for (const char* rim : {"MAGSILVER", "MAGCHROME", "MAGGUNMETAL"})
                wheel->ReplaceLightMaterial(bStringHash(rim), LightMaterial_WheelRim);
        }
        // The camber leans the wheels in as the car is lowered; the types
        // here give no camber of their own.
        const float camber = pRideInfo->mRideHeightDrop * 0.25f;
        const bool cinematic = UTL::Collections::Singleton<INIS>::mInstance != nullptr;
        for (int i = 0; i < 4; ++i) {
            // Wheels run FL 0, FR 1, RR 2, RL 3, so the left ones are 0 and 3. The tyre, brake and
            // rotor matrices are indexed in this same order.
            const int axle = i < 2 ? 0 : 1;
            const int slot = axle == 0 ? CARSLOTID_FRONT_WHEEL : CARSLOTID_REAR_WHEEL;
            int lod = tireLod;
            // Outside cinematics, a rear wheel at the finest level goes one level coarser when
            // TireFace falls below FaceCos, provided the car has that level.
            if (axle == 1 && !cinematic && lod == mMinLodLevel && lod + 1 <= mMaxLodLevel &&
                TireFace(&tire_matrices[i], view) < FaceCos)
                lod = lod + 1;
            const CarPartModel model = mCarPartModels[slot][lod];
            if (model < 4 || IsHidden(slot, lod)) continue;
            // Scale about the wheel's inner face, then push it out to its place.
            const float pivot = WheelWidths[axle] * WheelWidthScales[i] * WheelPivotTranslationAmount;
            bMatrix4 scale;
            eIdentity(&scale);
            scale.v0.x = WheelRadiusScales[i];
            scale.v1.y = WheelWidthScales[i];
            scale.v2.z = WheelRadiusScales[i];
            const bool left = i == 0 || i == 3;
            // The tyre matrix carries the hub across the car already: what is
            // left to push takes it to -WheelYRenderOffset, in the wheel's own
            // frame, which the left wheels' half turn mirrors.
            const float push = -(WheelYRenderOffset[i] + tire_matrices[i].v3.y);
            const float outward = pivot - WheelWidths[axle] * 0.5f;
            scale.v3 = bVector4(0.0f, (left ? -push : push) - outward, 0.03f * camber, 1.0f);
            bMatrix4 lean;
            // The cast goes through int because a negative float can't be converted straight to an
            // unsigned type. -637 then wraps to 64899, the same angle in 16 bits.
            eCreateAxisRotationMatrix(&lean, bVector3(1.0f, 0.0f, 0.0f),
                                      static_cast<unsigned short>(static_cast<int>(-7.0f * camber * kDegreesToAngle)));
            unsigned int wheelFlags = flags;
            bMatrix4 sideMatrix;
            eIdentity(&sideMatrix);
            if (left) {
                sideMatrix = mMirrorLeftWheels ? LeftTireMirrorMatrix : LeftTireRotateZMatrix;
                // A mirror reverses the triangles' winding while a half turn keeps it, so the flag
                // goes with the mirror matrix alone.
                if (mMirrorLeftWheels) wheelFlags |= kMirroredWheelFlag;
            }
            if (mWheelWobbleEnabled[i]) eRotateX(&sideMatrix, &sideMatrix, kWobbleAngle);
            bMatrix4 m;
            // Scale, lean, side, tyre pose and car apply in this order. Scaling has to come first,
            // while the wheel's axes still line up with its width and radius.
            eMulMatrix(&m, &scale, &lean);
            eMulMatrix(&m, &m, &sideMatrix);
            eMulMatrix(&m, &m, &tire_matrices[i]);
            eMulMatrix(&m, &m, &biased_local_world);
            mTireLocalWorldCopy[i] = m;
            // The parameters are copied so that isWheel doesn't stay set for the parts drawn later
            // with the caller's params.
            Rendering::CarRenderParams wheelParams = params != nullptr ? *params : Rendering::CarRenderParams{};
            wheelParams.isWheel = true;
            RenderPart(view, model, &m, wheelFlags, lod, blend, GetLightCache(slot, lod, view), &wheelParams);
        }
    }

    // The front brake's model stands for the whole set: without it the rear brakes and the rotors
    // are left out too.
    if (bodyLod > pRideInfo->mMaxBrakeLodLevel || GetModel(CARSLOTID_FRONT_BRAKE, bodyLod) == nullptr) return;
    const bool lightCaches = CarDraw::Racing();
    for (int i = 0; i < 4; ++i) {
        // Brakes and rotors are culled with their tyre, which relies on the enum listing the tyres
        // in wheel order from TIRE_FL.
        if (!TheCarPartCuller.IsPartVisible(static_cast<eCullableCarParts>(CULLABLE_CAR_PART_TIRE_FL + i)))
            continue;
        const bool front = i < 2, left = i == 0 || i == 3;
        unsigned int brakeFlags = flags | (left ? kMirroredWheelFlag : 0u);
        eReplacementTextureTable* table = left ? BrakeLeftReplacementTextureTable : BrakeRightReplacementTextureTable;
        const int brake = front ? CARSLOTID_FRONT_BRAKE : CARSLOTID_REAR_BRAKE;
        const int rotor = front ? CARSLOTID_FRONT_ROTOR : CARSLOTID_REAR_ROTOR;
        for (int slot : {brake, rotor}) {
            eModel* model = GetModel(slot, bodyLod);
            if (model == nullptr || IsHidden(slot, bodyLod)) continue;
            bMatrix4* local = slot == brake ? brake_matrices : rotor_matrices;
            bMatrix4 m = biased_local_world;
            // Without a pose array the part is drawn on the car's own matrix.
            if (local != nullptr) eMulMatrix(&m, &local[i], &biased_local_world);
            // Both sides share one model, so the side's texture table is attached again before
            // each draw.
            model->AttachReplacementTextureTable(table, 2, 0);
            RenderPart(view, mCarPartModels[slot][bodyLod], &m, brakeFlags, bodyLod, blend,
                       lightCaches ? GetLightCache(slot, bodyLod, view) : nullptr, params);
        }
    }
}
