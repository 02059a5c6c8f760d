// A car's drawable form: construction, part models and markers.
#include "cars/CarRenderInfo.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/random/bRandom.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "platform/MainServices.h"
#include "render/LightMaterial.h"
#include "render/TexturePack.h"
#include "render/VisualLook.h"
#include "render/eMath.h"
#include "render/eSolid.h"

namespace {
// A car type's name, cut at the end of its field.
struct TypeName {
    // One byte longer than the field, so that a name filling the whole field still ends in a zero.
    char name[sizeof(CarTypeInfo::CarTypeName) + 1];
};
TypeName TypeNameOf(const CarTypeInfo* info)
{
    // The buffer starts all zero and at most the field's length is copied, so the last byte stays
    // zero; a null type gives an empty name.
    TypeName out{};
    if (info != nullptr) std::memcpy(out.name, info->CarTypeName, sizeof(info->CarTypeName));
    return out;
}

// Clears the two flag bits to get the pointer back: a hidden model's word 0x1001 gives the model
// at 0x1000. This relies on models being allocated at multiples of 4.
eModel* ModelOf(CarPartModel word) { return word < 4 ? nullptr : reinterpret_cast<eModel*>(word & ~CarPartModel(3)); }
// The cars' flicker offsets come from a seed of their own: building a car's
// drawing never moves the numbers the race draws.
constexpr unsigned int kCarTimebaseSeedStart = 0x12345678;
// Shared by the cars and advanced by each construction, so a car's offset depends on how many were
// built before it.
unsigned int sCarTimebaseSeed = kCarTimebaseSeedStart;

// A custom paint with its shading data made (once) and brought up to date.
eLightMaterial* PreparedCustomPaint(RideInfo* ride, unsigned char index)
{
    eLightMaterial* material = ride->GetCustomPaint(index);
    if (material == nullptr) return nullptr;
    // The shading data is created only when absent but updated on every call, so a paint changed
    // since the last car used it is picked up.
    if (material->PlatInfo == nullptr) material->CreatePlatInfo();
    material->UpdatePlatInfo();
    return material;
}

bool InFrontEnd() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND; }

// Slots whose minimum-level models make up the car's bounding box.
const int kBoundingSlots[] = {CARSLOTID_BASE,
                              CARSLOTID_DAMAGE_BODY,
                              CARSLOTID_DAMAGE_COP_LIGHTS,
                              CARSLOTID_DAMAGE_COP_SPOILER,
                              CARSLOTID_DAMAGE_HOOD,
                              CARSLOTID_DAMAGE_BUSHGUARD,
                              CARSLOTID_DAMAGE_FRONT_BUMPER,
                              CARSLOTID_DAMAGE_TRUNK,
                              CARSLOTID_DAMAGE_REAR_BUMPER,
                              CARSLOTID_BODY,
                              CARSLOTID_LEFT_SIDE_MIRROR,
                              CARSLOTID_RIGHT_SIDE_MIRROR,
                              CARSLOTID_SPOILER,
                              CARSLOTID_ROOF,
                              CARSLOTID_ROOF_SCOOP,
                              CARSLOTID_HOOD};
}  // namespace

// After this the next car built draws the same offset as the first car of a fresh run.
void CarRenderInfo::ForgetRun() { sCarTimebaseSeed = kCarTimebaseSeedStart; }

// The order matters: the type is needed by the attributes, the level range and kit number by the
// part loading, and the loaded models by the radius, the pivot and the markers. A null ride leaves
// early with identity matrices and the members' defaults.
CarRenderInfo::CarRenderInfo(RideInfo* ride) : pRideInfo(ride)
{
    const OSTick start = OSGetTick();
    // Drawn before the ride is checked, so even a construction without a ride advances the seed.
    CarTimebaseStart = bRandom(1.0f, &sCarTimebaseSeed);
    for (bMatrix4* m : {&mSpoilerLocalWorldCopy, &mRoofScoopLocalWorldCopy, &biased_local_world}) eIdentity(m);
    for (bMatrix4& m : mExhaustLocalWorldCopy) eIdentity(&m);
    for (bMatrix4& m : mTireLocalWorldCopy) eIdentity(&m);
    for (bMatrix4& m : LastFewMatrices) eIdentity(&m);
    for (bVector3& p : LastFewPositions) p = bVector3(0.0f, 0.0f, 0.0f);
    bAssertMsg(ride != nullptr, "[CarRenderInfo] ERROR: Could not find a RideInfo!!\n");
    if (ride == nullptr) return;
    const bool fe = InFrontEnd();
    mMinLodLevel = fe ? ride->mMinFELodLevel : ride->mMinLodLevel;
    mMaxLodLevel = fe ? ride->mMaxFELodLevel : ride->mMaxLodLevel;
    // The limits keep the level loops inside the model table, which HideCarPart and RefreshParts
    // index directly. A maximum below the minimum just makes those loops run zero times.
    if (mMinLodLevel < 0) mMinLodLevel = 0;
    if (mMaxLodLevel >= CARPART_LOD_NUM) mMaxLodLevel = CARPART_LOD_NUM - 1;
    mMinReflectionLodLevel = ride->mMinReflectionLodLevel;
    pCarTypeInfo = GetCarTypeInfo(ride->Type);
    bAssertMsg(pCarTypeInfo != nullptr, "[CarRenderInfo] ERROR: Could not find a CarTypeInfo!!\n");
    OpenAttributes();
    const DBCarPart* body = ride->GetPart(CARSLOTID_BODY);
    // Read before UpdateCarParts, because RefreshParts chooses between the body and the rear
    // bumper for the plate and exhaust markers by this number.
    mKitNumber = body ? body->GetAppliedAttributeIParam(CARPART_KEY("KITNUMBER"), 0) : 0;
    UpdateReplacementTextures();
    UpdateCarParts();
    // Until the render connection gives it the collision bounds' extent, the
    // car is as large as its model box (the front end's cars keep this), so
    // the screen-size test never culls a car that has a box.
    const bVector3 half((AABBMax.x - AABBMin.x) * 0.5f, (AABBMax.y - AABBMin.y) * 0.5f, (AABBMax.z - AABBMin.z) * 0.5f);
    // Half the box's diagonal: half sizes of 1, 2 and 2 give the square root of 9, a radius of 3.
    // Without a box it is 0.
    mRadius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    InitShadowTexture();
    // Without a base model at the minimum level, or without a pivot in it, the pivot stays at the
    // origin.
    if (const eModel* base = GetModel(CARSLOTID_BASE, mMinLodLevel)) {
        const bVector4* pivot = base->GetPivotPosition();
        if (pivot != nullptr) PivotPosition = bVector3(pivot->x, pivot->y, pivot->z);
    }
    InitCullableParts();
    InitLightMaterials();
    CreateCarLightFlares();
    InitCarDynamicLights();
    UpdateWheelYRenderOffset();
    InitBrakeMarkerHeights();
    mKurvikRender.Init(this);
    // Covers the consecutive entries 14 to 20. They share the three damage names, and only entry
    // 20 takes a different first texture, so an entry inserted in this range would be set up here
    // too.
    for (int entry = REPLACETEX_WINDOW_FRONT; entry <= REPLACETEX_WINDOW_REAR_DEFROST; ++entry)
        SetCarGlassDamageState(0, static_cast<CarReplacementTexID>(entry),
                               bStringHash(entry == REPLACETEX_WINDOW_REAR_DEFROST ? "REAR_DEFROSTER" : "WINDOW_FRONT"),
                               bStringHash("WINDOW_DAMAGE0"), bStringHash("WINDOW_DAMAGE1"), bStringHash("WINDOW_DAMAGE2"));
    InitEmitterPositions(nullptr);
    gMainServices.DetectMicroPause(start, "CarRenderInfo::CarRenderInfo(%s)", TypeNameOf(pCarTypeInfo).name);
}

Attrib::Collection* CarTypeRenderAttributes(const CarTypeInfo* info)
{
    // The type name is read within its field: an unterminated record still
    // names a bounded key.
    const unsigned int key = Attrib::StringToLowerCaseKey(TypeNameOf(info).name);
    return Attrib::FindCollectionWithDefault(Attrib::Gen::ecar::ClassKey(), key);
}

void CarRenderInfo::OpenAttributes()
{
    // Needs pCarTypeInfo to be set already. The visual look below uses one fixed key, so it does
    // not depend on the car type.
    mAttributes = Attrib::Gen::ecar(CarTypeRenderAttributes(pCarTypeInfo), 0);
    mVisualLook = Attrib::Gen::visuallook(kCarVisualLookKey, 0);
}

void CarRenderInfo::InitShadowTexture()
{
    // The type name is read within its field, so an unterminated record
    // still names a bounded texture.
    char name[sizeof(pCarTypeInfo->CarTypeName) + 8] = {};
    // The precision stops the read at the field's end. "_SHADOW" takes 7 characters and the
    // closing zero 1, so the 8 extra bytes hold even a full-length name without cutting it.
    if (pCarTypeInfo != nullptr)
        std::snprintf(name, sizeof(name), "%.*s_SHADOW", int(sizeof(pCarTypeInfo->CarTypeName)), pCarTypeInfo->CarTypeName);
    // The name is empty only when there is no type, as the suffix is written even after an empty
    // type name.
    ShadowTexture = name[0] != 0 ? GetTextureInfo(bStringHash(name), 0, 0) : nullptr;
    if (ShadowTexture == nullptr) ShadowTexture = GetTextureInfo(bStringHash("CARSHADOW"), 0, 0);
}

void CarRenderInfo::InitLightMaterials()
{
    // The skin is chosen in this order: the ride's custom paint 0, the shared traffic material,
    // the base paint part's own material, then the default material.
    RideInfo* ride = pRideInfo;
    const bool traffic = pCarTypeInfo != nullptr && pCarTypeInfo->UsageType == CAR_USAGE_TYPE_TRAFFIC;
    auto named = [](const DBCarPart* part, const char* fallback) {
        // A name of 0 stands for both a missing part and a part without the attribute; either way
        // the fallback's hash is used.
        const unsigned int name = part ? part->GetAppliedAttributeUParam(CARPART_KEY("LIGHT_MATERIAL_NAME"), 0) : 0;
        return elGetLightMaterial(name != 0 ? name : bStringHash(fallback), 1);
    };
    if (ride->IsCustomPaintValid(0))
        LightMaterial_CarSkin = PreparedCustomPaint(ride, 0);
    else if (traffic)
        LightMaterial_CarSkin = elGetLightMaterial(bStringHash("TRAFFIC"), 1);
    else {
        const DBCarPart* paint = ride->GetPart(CARSLOTID_BASE_PAINT);
        const unsigned int name = paint ? paint->GetAppliedAttributeUParam(CARPART_KEY("LIGHT_MATERIAL_NAME"), 0) : 0;
        LightMaterial_CarSkin = name != 0 ? elGetLightMaterial(name, 1) : elGetDefaultLightMaterial();
    }
    LightMaterial_Carbon = elGetLightMaterial(bStringHash("CARBONFIBER"), 1);
    LightMaterial_WindowTint = named(ride->GetPart(CARSLOTID_WINDOW_TINT), "WINDSHIELD");
    static const char* const kRimMaterials[3] = {"MAGSILVER", "MAGCHROME", "MAGGUNMETAL"};
    const DBCarPart* wheel = ride->GetPart(CARSLOTID_FRONT_WHEEL);
    int stock = wheel ? wheel->GetAppliedAttributeIParam(CARPART_KEY("STOCK_MATERIAL"), 0) : 0;
    // An index outside the table falls back to the first finish: 2 gives "MAGGUNMETAL", while 3 or
    // -1 gives "MAGSILVER".
    if (stock < 0 || stock > 2) stock = 0;
    LightMaterial_WheelRim = elGetLightMaterial(bStringHash(kRimMaterials[stock]), 1);
    // Painted rims replace the stock finish of an upgraded wheel.
    if (ride->IsCustomPaintValid(1) && wheel != nullptr && wheel->GetUpgradeLevel() > 0)
        LightMaterial_WheelRim = PreparedCustomPaint(ride, 1);
}

CarRenderInfo::~CarRenderInfo()
{
    // The paints outlive this car in its ride; their shading data does not.
    for (unsigned char paint = 0; paint < 2; ++paint)
        if (pRideInfo != nullptr && pRideInfo->IsCustomPaintValid(paint))
            if (eLightMaterial* material = pRideInfo->GetCustomPaint(paint)) material->DeletePlatInfo();
    ReleaseModels();
    pRideInfo = nullptr;
    mKurvikRender.DeInit();
    CloseCarDynamicLights();
    ResetLightCache();
}

eModel* CarRenderInfo::GetModel(int slot, int lod) const
{
    // Slots and levels out of range read as a missing model, so callers may pass either unchecked.
    // A hidden model is still returned; whoever cares must ask IsHidden, which does no range check
    // of its own.
    if (slot < 0 || slot >= kNumSlots || lod < 0 || lod >= CARPART_LOD_NUM) return nullptr;
    return ModelOf(mCarPartModels[slot][lod]);
}

eSolid* CarRenderInfo::SolidOf(int slot, int lod) const
{
    const eModel* model = GetModel(slot, lod);
    return model ? model->Solid : nullptr;
}

void CarRenderInfo::ReleaseModels()
{
    // Walks every level rather than the current range, and zeroes each word so that a second call
    // deletes nothing. The hidden flags go with the words.
    for (auto& slot : mCarPartModels) {
        for (CarPartModel& word : slot) {
            delete ModelOf(word);
            word = 0;
        }
    }
}

void CarRenderInfo::UpdateCarParts()
{
    RefreshParts();
    LastCarPartChanged = -1;
}

ePositionMarker* CarRenderInfo::Marker(int slot, const char* name) const
{
    // The most detailed level is tried first, then the minimum level when that solid is not
    // loaded. A solid that is there but lacks the marker gives no second try.
    eSolid* solid = SolidOf(slot, CARPART_LOD_A);
    if (solid == nullptr) solid = SolidOf(slot, mMinLodLevel);
    return solid ? solid->GetPostionMarker(bStringHash(name)) : nullptr;
}

void CarRenderInfo::RefreshParts()
{
    // Rebuilds everything taken from the models. The old marker pointers came from the previous
    // solids, so they are all fetched again below, and the hiding and damage state are applied
    // again at the end.
    ReleaseModels();
    RideInfo* ride = pRideInfo;
    for (int slot = 0; slot < kNumSlots; ++slot) {
        DBCarPart* part = ride->GetPart(slot);
        if (part == nullptr) continue;
        bAssertMsg(part->GetPartID() == GetCarPartFromSlot(slot),
                   "car_part->GetPartID() == GetCarPartFromSlot( (CAR_SLOT_ID)model_part_id )");
        for (int lod = mMinLodLevel; lod <= mMaxLodLevel; ++lod) {
            int level = lod, lo = 0, hi = 0;
            // Only the mesh is clamped, not the place it is stored: with a range of 1 to 2, level
            // 0 loads mesh 1 and level 3 loads mesh 2, each as a model of its own under its
            // original level.
            if (ride->GetSpecialLODRangeForCarSlot(slot, &lo, &hi, InFrontEnd())) level = level < lo ? lo : level > hi ? hi : level;
            eModel* model = new eModel();
            model->Init(part->GetModelNameHash(0, level, 0));
            // A model without its solid is dropped at once.
            if (model->Solid == nullptr) {
                delete model;
                continue;
            }
            if (slot == CARSLOTID_DECAL_FRONT_WINDOW || slot == CARSLOTID_DECAL_REAR_WINDOW) {
                // The comparison serves as the index: 0 for the front window, 1 for the rear. Each
                // decal model gets a table of one entry.
                model->AttachReplacementTextureTable(&DecalReplacementTextureTable[slot == CARSLOTID_DECAL_REAR_WINDOW], 1, 0);
            } else if (slot == CARSLOTID_HOOD && part->GetAppliedAttributeIParam(CARPART_KEY("CARBONFIBRE"), 0) != 0) {
                model->AttachReplacementTextureTable(CarbonReplacementTextureTable, REPLACETEX_NUM, 0);
                CarbonHood = 1;
            } else {
                model->AttachReplacementTextureTable(MasterReplacementTextureTable, REPLACETEX_NUM, 0);
                if (slot == CARSLOTID_HOOD) CarbonHood = 0;
            }
            // The pointer is stored with both flag bits clear, so a freshly loaded part is
            // visible.
            mCarPartModels[slot][lod] = reinterpret_cast<CarPartModel>(model);
        }
    }
    // The box starts at the first model found, so it holds the car's models
    // and nothing else (zero without any).
    AABBMin = AABBMax = bVector3(0.0f, 0.0f, 0.0f);
    bool boxed = false;
    for (int slot : kBoundingSlots) {
        const eModel* model = GetModel(slot, mMinLodLevel);
        bVector3 lo, hi;
        if (model == nullptr || !model->GetBoundingBox(&lo, &hi)) continue;
        // Growing from the zero box instead would always include the origin: a lone model spanning
        // 1 to 2 would give 0 to 2.
        if (!boxed) AABBMin = lo, AABBMax = hi, boxed = true;
        AABBMin = bVector3(std::min(AABBMin.x, lo.x), std::min(AABBMin.y, lo.y), std::min(AABBMin.z, lo.z));
        AABBMax = bVector3(std::max(AABBMax.x, hi.x), std::max(AABBMax.y, hi.y), std::max(AABBMax.z, hi.z));
    }
    // A car without its own rear wheel or brake shows the front one at the back.
    for (int lod = mMinLodLevel; lod <= mMaxLodLevel; ++lod) {
        // Done for each level separately, so a rear wheel missing at just one level is filled in
        // there. The copy is a model of its own, because ReleaseModels deletes the front and rear
        // words separately.
        for (auto [front, rear] : {std::pair{int(CARSLOTID_FRONT_WHEEL), int(CARSLOTID_REAR_WHEEL)},
                                   std::pair{int(CARSLOTID_FRONT_BRAKE), int(CARSLOTID_REAR_BRAKE)}}) {
            const eModel* source = GetModel(front, lod);
            if (GetModel(rear, lod) != nullptr || source == nullptr) continue;
            // Made under the front solid's name, so that it is linked to that
            // solid like any other model (a nameless model is on no list).
            eModel* model = new eModel();
            // The source's solid is not null here, since models without one were dropped during
            // loading.
            model->Init(source->Solid->NameHash);
            model->AttachReplacementTextureTable(MasterReplacementTextureTable, REPLACETEX_NUM, 0);
            mCarPartModels[rear][lod] = reinterpret_cast<CarPartModel>(model);
        }
    }
    // Runs after the rear wheels are filled in, so a car with front wheels only gets their size at
    // the back too. A box of -0.1 to 0.1 in x and -0.35 to 0.35 in z gives a width of 0.2 and a
    // radius of 0.35.
    for (int axle = 0; axle < 2; ++axle) {
        const eModel* wheel = GetModel(axle == 0 ? CARSLOTID_FRONT_WHEEL : CARSLOTID_REAR_WHEEL, mMinLodLevel);
        bVector3 lo, hi;
        if (wheel == nullptr || !wheel->GetBoundingBox(&lo, &hi)) continue;
        WheelWidths[axle] = hi.x - lo.x;
        WheelRadius[axle] = (hi.z - lo.z) * 0.5f;
    }
    PlatePositionMarkers[0] = Marker(CARSLOTID_FRONT_BUMPER, "FRONT_LICENSE_PLATE");
    RoofScoopPositionMarker = Marker(CARSLOTID_ROOF, "ROOF_SCOOP");
    DriverPositionMarker = Marker(CARSLOTID_ROOF, "DRIVER_POSITION");
    DriverHandPositionMarker = Marker(CARSLOTID_ROOF, "HAND_POSITION");
    // A body kit carries its own plate and exhausts; otherwise the rear bumper does.
    const int rear = mKitNumber != 0 ? CARSLOTID_BODY : CARSLOTID_REAR_BUMPER;
    PlatePositionMarkers[1] = Marker(rear, "REAR_LICENSE_PLATE");
    ExhaustPositionMarkers[0] = Marker(rear, "CENTER_EXHAUST");
    ExhaustPositionMarkers[1] = Marker(rear, "RIGHT_EXHAUST");
    ExhaustPositionMarkers[2] = Marker(rear, "LEFT_EXHAUST");
    SpoilerPositionMarker = Marker(CARSLOTID_BASE, "SPOILER");
    SpoilerPositionMarker2 = Marker(CARSLOTID_BASE, "SPOILER2");
    const DBCarPart* spoiler = ride->GetPart(CARSLOTID_SPOILER);
    // Nothing needs to show the base again in the other case, as the reload above left it visible.
    if (spoiler == nullptr || spoiler->GetUpgradeLevel() == 0) HideCarPart(CARSLOTID_UNIVERSAL_SPOILER_BASE, true);
    ApplyDamageDefaults();
}

void CarRenderInfo::ApplyDamageDefaults()
{
    SetCarDamageState(0, CARSLOTID_DAMAGE0_FRONT, CARSLOTID_DAMAGE0_REARRIGHT, bStringHash("DAMAGE0"),
                      bStringHash("DAMAGE1"), bStringHash("DAMAGE2"));
}

eSolid* CarRenderInfo::HideCarPart(int slot, bool hide)
{
    if (slot < 0 || slot >= kNumSlots) return nullptr;
    for (int lod = mMinLodLevel; lod <= mMaxLodLevel; ++lod) {
        CarPartModel& word = mCarPartModels[slot][lod];
        // An empty word must stay untouched: setting the flag would turn 0 into 1, a hidden mark
        // without a model.
        if (word < 4) continue;
        // Only bit 0 changes, so 0x1000 becomes 0x1001 and back, and hiding twice is the same as
        // hiding once.
        word = hide ? (word | 1u) : (word & ~CarPartModel(1));
    }
    return SolidOf(slot, mMinLodLevel);
}

eSolid* CarRenderInfo::FindCarPart(int slot)
{
    if (slot < 0 || slot >= kNumSlots) return nullptr;
    // Finds hidden parts as well, since the flag is masked off on the way to the solid; null means
    // that no model is loaded at the minimum level.
    return SolidOf(slot, mMinLodLevel);
}
