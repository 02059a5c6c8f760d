// A car's description: set-up, parts with their kit damage parts, presets
// and skins.
#include "cars/RideInfo.h"

#include <cstring>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "cars/CarLoader.h"
#include "core/random/bRandom.h"
#include "frontend/feng/FEHash.h"
#include "host/os/OSTime.h"
#include "platform/MainServices.h"

namespace {

// Keeps one car's description: a database part per slot, two custom paints, vinyl layers,
// detail-level limits and sculpt amounts. Init empties it for a car type, SetStockParts fills the
// slots, and the FillWithPreset overloads lay a preset car or skin over the result. Later slot
// changes go through SetPart, which also picks the kit damage parts. Custom paints have to be set
// after the slots, because they empty the paint slots they replace. The skin functions turn the
// installed vinyl, or a composite hash, into a texture name hash.
constexpr unsigned int kKitNumberKey = 0x796C0CB0u;
constexpr unsigned int kBrandKey = 0xEBB03E66u;
constexpr int kCustomPaintGroupMappings[2] = {CARSLOTID_BODY_PAINT_GROUP, CARSLOTID_WHEEL_PAINT_GROUP};
constexpr int kCustomPaintSwatchMappings[2] = {CARSLOTID_BODY_PAINT_SWATCH, CARSLOTID_WHEEL_PAINT_SWATCH};

// The six kit damage areas, each with its slot.
struct DamageArea {
    const char* name;
    int slot;
};
// kKitParts refers to these entries by position, so reordering them means renumbering its areas.
constexpr DamageArea kDamageAreas[6] = {
    {"DAMAGE0_FRONT", CARSLOTID_DAMAGE0_FRONT},       {"DAMAGE0_FRONTLEFT", CARSLOTID_DAMAGE0_FRONTLEFT},
    {"DAMAGE0_FRONTRIGHT", CARSLOTID_DAMAGE0_FRONTRIGHT}, {"DAMAGE0_REAR", CARSLOTID_DAMAGE0_REAR},
    {"DAMAGE0_REARLEFT", CARSLOTID_DAMAGE0_REARLEFT}, {"DAMAGE0_REARRIGHT", CARSLOTID_DAMAGE0_REARRIGHT},
};
// The kit parts whose damage areas follow them: front bumper (area 0),
// rear bumper (area 3) and skirt (areas 1, 2, 4, 5).
struct KitPart {
    int slot;
    // Only the first numAreas entries count; the zeros that fill the rest would read as area 0,
    // the front.
    int areas[4];
    int numAreas;
};
constexpr KitPart kKitParts[3] = {
    {CARSLOTID_FRONT_BUMPER, {0}, 1},
    {CARSLOTID_REAR_BUMPER, {3}, 1},
    {CARSLOTID_SKIRT, {1, 2, 4, 5}, 4},
};

// A null part counts as kit 0, so in comparisons an empty slot equals a kit 0 part.
int KitNumber(const DBCarPart* part) { return part ? part->GetAppliedAttributeIParam(kKitNumberKey, 0) : 0; }
int MorphTargetNum(const DBCarPart* part)
{
    return part ? part->GetAppliedAttributeIParam(CARPART_KEY("MORPHTARGET_NUM"), 0) : 0;
}
bool IsMorphable(const DBCarPart* part) { return MorphTargetNum(part) >= 1; }

}  // namespace

RideInfo::RideInfo() { Init(CARTYPE_NONE, CarRenderUsage_Player, 0, 0, 0); }

RideInfo::RideInfo(CarType type, int, int, int) { Init(type, CarRenderUsage_Player, 0, 0, 0); }

RideInfo::RideInfo(const RideInfo& other) { Copy(other); }

RideInfo& RideInfo::operator=(const RideInfo& other)
{
    Copy(other);
    return *this;
}

void RideInfo::Copy(const RideInfo& other)
{
    // Copies the object byte for byte, so both rides point at the same database parts. A member
    // that owns memory would end up with two owners here.
    if (this != &other) std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(RideInfo));
}

void RideInfo::Init(CarType type, CarRenderUsage usage, int, int, int forceLowRez)
{
    bAssertMsg(type < NUM_CARTYPES && type >= CARTYPE_NONE, "type < NUM_CARTYPES");
    // loadedFE is cleared only the first time; a later Init, such as the one in FillWithPreset,
    // keeps it.
    if (!Initialized) {
        Initialized = 1;
        loadedFE = 0;
    }
    mCustomPaintValid[0] = mCustomPaintValid[1] = false;
    mCarPaintHandle = mLogoPaintHandle = 0xFF;
    Type = type;
    InstanceIndex = 0;
    mCompositeSkinHash = mCompositeLogoHash = mCompositeCTKHash = mCompositeWheelHash = mCompositeSpinnerHash = 0;
    mMyCarLoaderHandle = 0;
    mMyCarRenderUsage = usage;
    ForceLowRez = static_cast<signed char>(forceLowRez);
    mSpecialLODBehavior = 0;

    // The order of these blocks matters, since later ones overwrite limits set before them. A
    // player car starts at 1 to 4; TwoPlayerFlag raises its minimum to 2, and a cop type lowers
    // its maximum to 3, which gives 2 to 3.
    if (usage == CarRenderUsage_Player || usage == CarRenderUsage_RemotePlayer) {
        mMinLodLevel = 1, mMaxLodLevel = 4, mMinFELodLevel = 1, mMaxFELodLevel = 4;
        mMinInteriorLodLevel = 1, mMaxInteriorLodLevel = 4;
    } else {
        mMinLodLevel = 2, mMaxLodLevel = 4, mMinFELodLevel = 1, mMaxFELodLevel = 4;
    }
    const CarTypeInfo* info = TypeInfo();
    if (info && info->UsageType == CAR_USAGE_TYPE_TRAFFIC)
        mMinLodLevel = 2, mMaxLodLevel = 4, mMinFELodLevel = 2, mMaxFELodLevel = 4;
    if (TheCarLoader.TwoPlayerFlag) mMinLodLevel = 2, mMaxLodLevel = 4;
    mMaxLicenseLodLevel = 3, mMinTrafficDiffuseLodLevel = 3, mMinShadowLodLevel = 2, mMaxShadowLodLevel = 3;
    mMaxExhaustLodLevel = 3, mMaxTireLodLevel = 3, mMaxBrakeLodLevel = 3, mMaxSpoilerLodLevel = 4;
    mMaxRoofScoopLodLevel = 4, mMinReflectionLodLevel = 4;
    if (info && info->UsageType == CAR_USAGE_TYPE_COP) mMaxLodLevel = 3, mMaxFELodLevel = 3, mMaxInteriorLodLevel = 3;
    // Comes last so that level 0 holds whatever the car type or TwoPlayerFlag chose.
    if (usage == carRenderUsage_NISCar) {
        mMinLodLevel = 0, mMaxLodLevel = 0, mMaxTireLodLevel = 0;
        mSpecialLODBehavior = 2;
    }

    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        mPartsTable[slot] = nullptr;
        mPartsEnabled[slot] = 1;
    }
    // UpdatePartsEnabled applies the same default, so the two have to change together.
    mPartsEnabled[CARSLOTID_FRONT_OFFROAD_WHEEL] = mPartsEnabled[CARSLOTID_REAR_OFFROAD_WHEEL] = 0;
    PreviewPart = nullptr;
    mRideHeightDrop = 0.0f;

    // Has to follow the slot loop, which would otherwise wipe the generic vinyl a skin sets. The
    // skin sought is the one named after the car type, and FillWithPreset returns at once when
    // there is none.
    if (info) {
        if (const PresetSkin* skin = FindFEPresetSkin(info->CarTypeNameHash)) FillWithPreset(skin);
    }

    std::memset(mVinylLayers, 0, sizeof(mVinylLayers));
    mVinylMirrorBits = mVinylFlippedBits = 0;
    mNumVinylLayers = mVinylEditLayer = mEditingVinyl = mFastVinyl = 0;
}

// ---- Parts ---------------------------------------------------------------------

DBCarPart* RideInfo::GetPart(int slot) const
{
    bAssert(slot >= 0 && slot < CARSLOTID_NUM);
    return mPartsTable[slot];
}

bool RideInfo::IsPartEnabled(int slot) const { return slot >= 0 && slot < CARSLOTID_NUM && mPartsEnabled[slot] != 0; }

// Both ends of the range are included. The table is written directly because SetPart ignores the
// damage slots, and an earlier part is replaced with whatever the lookup returns.
void RideInfo::SetDamageParts(int firstArea, int lastArea, unsigned int prefixHash)
{
    for (int a = firstArea; a <= lastArea; ++a) {
        const DamageArea& area = kDamageAreas[a];
        mPartsTable[area.slot] =
            CarPartDB.GetCarPart("DAMAGE0", Type, area.slot, bStringHash(area.name, prefixHash), nullptr, -1);
    }
}

// Installs a part and the damage parts that depend on it. Requests for a damage slot or the rear
// wheel are dropped without notice, so loops over all slots do not overwrite the damage parts
// chosen here. With update false the enabled flags are left as they were.
void RideInfo::SetPart(int slot, DBCarPart* part, bool update)
{
    bAssert(slot >= 0 && slot < CARSLOTID_NUM);
    // Kit damage parts follow their kit parts, and the rear wheel the front.
    if ((slot >= CARSLOTID_DAMAGE0_FRONT && slot <= CARSLOTID_DAMAGE0_REARRIGHT) || slot == CARSLOTID_REAR_WHEEL) return;
    const char* typeName = GetCarTypeName(Type);
    char prefix[64];
    // A morphable front bumper of kit 2 on a type named X gives the prefix X_KIT02_ and looks up
    // DAMAGE0_FRONT under it. A bumper or skirt without morph targets changes no damage slot here.
    for (const KitPart& kit : kKitParts) {
        if (slot != kit.slot || !IsMorphable(part)) continue;
        bSNPrintf(prefix, sizeof(prefix), "%s_KIT%02d_", typeName ? typeName : "", KitNumber(part));
        for (int i = 0; i < kit.numAreas; ++i) SetDamageParts(kit.areas[i], kit.areas[i], bStringHash(prefix));
    }
    // The body supplies the damage parts for areas whose bumper or skirt has no morph targets. Kit
    // 3 gives the prefix X_KITW03_, kit 0 gives X_KIT00_, and a null body empties those areas.
    if (slot == CARSLOTID_BODY) {
        const int kitNumber = KitNumber(part);
        if (part != nullptr)
            bSNPrintf(prefix, sizeof(prefix), kitNumber >= 1 ? "%s_KITW%02d_" : "%s_KIT%02d_", typeName ? typeName : "",
                      kitNumber);
        for (const KitPart& kit : kKitParts) {
            if (IsMorphable(mPartsTable[kit.slot])) continue;
            for (int i = 0; i < kit.numAreas; ++i) {
                if (part == nullptr) mPartsTable[kDamageAreas[kit.areas[i]].slot] = nullptr;
                else SetDamageParts(kit.areas[i], kit.areas[i], bStringHash(prefix));
            }
        }
    }
    mPartsTable[slot] = part;
    if (update) UpdatePartsEnabled();
}

// Works the flags out afresh from PreviewPart alone, so a flag set by hand is lost at the next
// SetPart that updates.
void RideInfo::UpdatePartsEnabled()
{
    bAssert(GetNumCarSlotIDNames() == CARSLOTID_NUM);
    for (signed char& enabled : mPartsEnabled) enabled = 1;
    mPartsEnabled[CARSLOTID_FRONT_OFFROAD_WHEEL] = mPartsEnabled[CARSLOTID_REAR_OFFROAD_WHEEL] = 0;
    if (PreviewPart != nullptr) {
        const int id = PreviewPart->GetPartID();
        const bool caliper = PreviewPart->GetAppliedAttributeUParam(kBrandKey, 0) == bStringHash("CALIPER");
        // The wheel is hidden so that the brake or caliper paint can be seen.
        if (id == CARPARTID_BRAKE || (id == CARPARTID_PAINT && caliper)) mPartsEnabled[CARSLOTID_FRONT_WHEEL] = 0;
    }
}

// Kit number and morph target count must both equal those of the reference part: the body for the
// four corner areas, the matching bumper for front and rear. Kit 2 with one target fails against a
// kit 2 body without targets, while a null part passes against a null reference. Other slots
// accept anything.
bool RideInfo::IsPartValidForSlot(int slot, DBCarPart* part)
{
    const DBCarPart* reference;
    switch (slot) {
    case CARSLOTID_DAMAGE0_FRONTLEFT:
    case CARSLOTID_DAMAGE0_FRONTRIGHT:
    case CARSLOTID_DAMAGE0_REARLEFT:
    case CARSLOTID_DAMAGE0_REARRIGHT: reference = mPartsTable[CARSLOTID_BODY]; break;
    case CARSLOTID_DAMAGE0_FRONT:
        if (loadedFE) return true;
        reference = mPartsTable[CARSLOTID_FRONT_BUMPER];
        break;
    case CARSLOTID_DAMAGE0_REAR:
        if (loadedFE) return true;
        reference = mPartsTable[CARSLOTID_REAR_BUMPER];
        break;
    default: return true;
    }
    return KitNumber(part) == KitNumber(reference) &&
           static_cast<signed char>(MorphTargetNum(part)) == static_cast<signed char>(MorphTargetNum(reference));
}

DBCarPart* RideInfo::FindPartWithLevel(CarType type, int slot, int level)
{
    return CarPartDB.GetCarPart("FindPartWithLevel", type, slot, 0, nullptr, level);
}

void RideInfo::SetUpgradePart(int slot, int level)
{
    // Without a part of that level the slot keeps what it has.
    if (DBCarPart* part = FindPartWithLevel(Type, slot, level)) SetPart(slot, part);
}

// Gives most slots their level 0 part, then applies the type's default skin. A slot for which the
// loop finds nothing is not cleared, so on a ride already in use older parts can remain unless
// Init runs first.
void RideInfo::SetStockParts()
{
    const OSTick start = OSGetTick();
    const char* typeName = GetCarTypeName(Type);
    const CarTypeInfo* info = TypeInfo();
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        switch (slot) {
        case CARSLOTID_VINYL_SPECIFIC:
        case CARSLOTID_VINYL_GENERIC:
        case CARSLOTID_VECTORVINYL:
        case CARSLOTID_VINYL_COLOUR:
        case CARSLOTID_DECAL_FRONT_WINDOW_TEX0:
        case CARSLOTID_DECAL_REAR_WINDOW_TEX0: break;
        case CARSLOTID_ATTACHMENT2: {
            char name[64];
            bSNPrintf(name, sizeof(name), "PRESET_%s", typeName ? typeName : "");
            if (DBCarPart* p = CarPartDB.GetCarPart("COLOR_PALETTE", Type, slot, bStringHash(name), nullptr, -1))
                SetPart(slot, p);
            break;
        }
        case CARSLOTID_BASE_PAINT: {
            const unsigned int paint = info ? static_cast<unsigned int>(info->DefaultBasePaint) : 0;
            if (DBCarPart* p = CarPartDB.GetCarPart("BASE_PAINT", Type, slot, paint, nullptr, -1)) SetPart(slot, p);
            break;
        }
        default: SetUpgradePart(slot, 0); break;
        }
    }
    SetPart(CARSLOTID_VINYL_COLOUR, CarPartDB.GetCarPart("VinylPaint", Type, CARSLOTID_VINYL_COLOUR,
                                                         bStringHash("VINYL_L1_COLOR01"), nullptr, -1));
    // A car type's attribute record may dress its stock car in a preset skin.
    if (Type != CARTYPE_NONE && typeName != nullptr) {
        // Has to come after the loop, which fills the body paint slots that the skin's
        // SetCustomPaint empties.
        const Attrib::Gen::ecar car(Attrib::StringToLowerCaseKey(typeName), 0);
        unsigned int skin = 0;
        if (car.DefaultPresetSkin(skin) && skin != 0) FillWithPreset(FindFEPresetSkin(skin));
    }
    gMainServices.DetectMicroPause(start, "RideInfo::SetStockParts() %s\n", typeName ? typeName : "");
}

void RideInfo::SetRandomPaint()
{
    // The count and the walk below pass the same filters; if they differed, the walk could run
    // past the last part.
    const int count = CarPartDB.GetNumCarParts(Type, CARSLOTID_BASE_PAINT, 0, -1);
    bAssertMsg(count > 0, "paint_part");
    const int n = bRandom(count);
    DBCarPart* paint = CarPartDB.GetFirstCarPart("SetRandomPaint", Type, CARSLOTID_BASE_PAINT, 0, -1);
    for (int i = 0; i < n && paint != nullptr; ++i)
        paint = CarPartDB.GetNextCarPart("SetRandomPaint", paint, Type, CARSLOTID_BASE_PAINT, 0, -1);
    bAssertMsg(paint != nullptr, "paint_part");
    SetPart(CARSLOTID_BASE_PAINT, paint);
    SetPart(CARSLOTID_VINYL_SPECIFIC, nullptr);
    SetPart(CARSLOTID_VINYL_GENERIC, nullptr);
}

// ---- Presets ---------------------------------------------------------------------

namespace {
DBCarPart* PartByNameHash(int partId, unsigned int hash)
{
    return CarPartDB.GetCarPartByIndex("preset paint", CarPartDB.GetPartIndex(0, partId, hash));
}
}  // namespace

// The caller keeps layer within mVinylLayers. A colour with name hash 0 is unset: it gets a null
// hue and zero saturation and brightness whatever the record holds.
void RideInfo::SetVinylLayerFromPreset(int layer, const VinylLayer& source)
{
    VinylLayerPartInfo& out = mVinylLayers[layer];
    out.vinyl = CarPartDB.GetCarPart("preset vinyl", Type, CARSLOTID_VECTORVINYL, source.vinylPartNameHash, nullptr, -1);
    out.transform = source.transform;
    for (int c = 0; c < 4; ++c) {
        const VinylColor& color = source.colors[c];
        const bool set = color.huePartNameHash != 0;
        out.colors[c].hue = set ? CarPartDB.GetCarPart("preset vinyl colour", Type, CARSLOTID_VINYL_COLOUR,
                                                       color.huePartNameHash, nullptr, -1)
                                : nullptr;
        out.colors[c].saturation = set ? color.saturation : 0;
        out.colors[c].brightness = set ? color.brightness : 0;
    }
}

// The car type is settled first because the slot and vinyl lookups use Type; then come the slots,
// then the paints, since SetCustomPaint must empty slots the loop has filled. A null preset or
// unknown type changes nothing.
void RideInfo::FillWithPreset(const PresetCar* preset)
{
    if (preset == nullptr) return;
    char typeName[sizeof(preset->CarTypeName) + 1] = {};
    std::memcpy(typeName, preset->CarTypeName, sizeof(preset->CarTypeName));
    const CarTypeInfo* info = GetCarTypeInfoFromHash(FEHashUpper(typeName));
    // A preset of a car the table does not know describes no car.
    if (info == nullptr || info->Type < 0 || info->Type >= NUM_CARTYPES) return;
    // Init also resets the usage to CarRenderUsage_Player; a ride already of the right type keeps
    // its usage and limits.
    if (info->Type != Type) {
        Init(info->Type, CarRenderUsage_Player, 0, 0, 0);
        SetStockParts();
    }
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        const unsigned int hash = static_cast<unsigned int>(preset->PartNameHashes[slot]);
        // Hashes 0 and 1 both mean an empty slot and are not looked up.
        SetPart(slot, hash <= 1 ? nullptr : CarPartDB.GetCarPart("preset", Type, slot, hash, nullptr, -1));
    }
    for (int i = 0; i < 2; ++i) {
        const CarPaintPartRecordPacked& p = preset->customPaints[i];
        CarPaintPart paint;
        const bool ok = preset->customPaintsValid[i] &&
                        paint.SetUpCarPartColor(PartByNameHash(CARPARTID_PAINT_GROUP, p.group),
                                                PartByNameHash(CARPARTID_PAINT_SWATCH, p.hue), p.saturation, p.variance);
        SetCustomPaint(static_cast<unsigned char>(i), ok ? &paint : nullptr);
    }
    // Used layers are packed together: if only entries 0, 3 and 7 are set, they become layers 0, 1
    // and 2. Entries past the count are not cleared here, so mNumVinylLayers marks where the valid
    // ones end.
    mNumVinylLayers = 0;
    for (const VinylLayer& layer : preset->VinylLayers) {
        if (layer.vinylPartNameHash == 0) continue;
        SetVinylLayerFromPreset(mNumVinylLayers++, layer);
    }
    // Stored bytes are hundredths, so 50 becomes 0.5. Presets hold regions 0 to 8 only; the
    // window, door, interior and damage regions keep their amounts.
    for (int r = 0; r <= RegionPresetRideLast; ++r)
        for (int z = 0; z < KurvikRegion::SculptZoneNum; ++z)
            mKurvik.mRegionList[r].SetSculptZoneAmount(z, preset->KurvikPoseValues[r][z] / 100.0f);
}

// An unknown name hash finds null, which leaves the ride unchanged.
void RideInfo::FillWithPreset(unsigned int presetNameHash) { FillWithPreset(FindFEPresetCar(presetNameHash)); }

// Changes only the body paint, generic vinyl and vinyl layers; other parts are kept. Does nothing
// for a car type that is not a racing one.
void RideInfo::FillWithPreset(const PresetSkin* skin)
{
    const CarTypeInfo* info = TypeInfo();
    if (skin == nullptr || CarTypeInfoArray == nullptr || info == nullptr || info->UsageType != CAR_USAGE_TYPE_RACING)
        return;
    bAssertMsg(Type != CARTYPE_NONE, "this->Type!=CARTYPE_NONE");
    if (skin->BodyPaint.hue != 0) {
        CarPaintPart paint;
        const bool ok = paint.SetUpCarPartColor(
            CarPartDB.GetCarPart("skin paint", Type, CARSLOTID_BODY_PAINT_GROUP, skin->BodyPaint.group, nullptr, -1),
            CarPartDB.GetCarPart("skin paint", Type, CARSLOTID_BODY_PAINT_SWATCH, skin->BodyPaint.hue, nullptr, -1),
            skin->BodyPaint.saturation, skin->BodyPaint.variance);
        SetCustomPaint(0, ok ? &paint : nullptr);
    } else {
        SetCustomPaint(0, nullptr);
    }
    // PrecompVinyl has three cases: 0 keeps the generic vinyl, 1 removes it, and another value is
    // the name hash of the one to install.
    if (skin->PrecompVinyl == 1) {
        SetPart(CARSLOTID_VINYL_GENERIC, nullptr);
    } else if (skin->PrecompVinyl != 0) {
        SetPart(CARSLOTID_VINYL_GENERIC, CarPartDB.GetCarPart("skin vinyl", Type, CARSLOTID_VINYL_GENERIC,
                                                              static_cast<unsigned int>(skin->PrecompVinyl), nullptr, -1));
    }
    std::memset(mVinylLayers, 0, sizeof(mVinylLayers));
    mVinylMirrorBits = 0;
    mNumVinylLayers = 0;
    if (skin->VectorVinyl.vinylPartNameHash != 0) {
        SetVinylLayerFromPreset(0, skin->VectorVinyl);
        mNumVinylLayers = 1;
    }
}

// ---- Skins -------------------------------------------------------------------------

unsigned int RideInfo::GetSkinNameHash() const
{
    // The specific vinyl wins over the generic one, and both over the composite skin, which only a
    // Paintable type returns.
    if (HasSpecificPrecompositeVinyl()) return GetSpecificPrecompositeSkinNameHash();
    if (HasGenericPrecompositeVinyl()) return GetGenericPrecompositeSkinNameHash();
    const CarTypeInfo* info = TypeInfo();
    return info && info->Paintable ? mCompositeSkinHash : 0;
}

unsigned int RideInfo::GetSpecificPrecompositeSkinNameHash() const
{
    const CarTypeInfo* info = TypeInfo();
    const DBCarPart* part = GetPart(CARSLOTID_VINYL_SPECIFIC);
    const char* texture = part ? part->GetAppliedAttributeString(CARPART_KEY("TEXTURE"), nullptr) : nullptr;
    if (info == nullptr || texture == nullptr) return 0;
    // The extra byte ends a model name that fills its field. Model X with texture Y gives X_Y.
    char model[sizeof(info->BaseModelName) + 1] = {};
    std::memcpy(model, info->BaseModelName, sizeof(info->BaseModelName));
    char name[64];
    bSNPrintf(name, sizeof(name), "%s_%s%s", model, texture, "");
    return bStringHash(name);
}

// Leaves the model out of the name, so texture Y gives GENERIC_Y whatever the car type.
unsigned int RideInfo::GetGenericPrecompositeSkinNameHash() const
{
    const DBCarPart* part = GetPart(CARSLOTID_VINYL_GENERIC);
    const char* texture = part ? part->GetAppliedAttributeString(CARPART_KEY("TEXTURE"), nullptr) : nullptr;
    if (texture == nullptr) return 0;
    char name[64];
    bSNPrintf(name, sizeof(name), "GENERIC_%s%s", texture, "");
    return bStringHash(name);
}

void RideInfo::SetCompositeSkinNameHash(unsigned int hash)
{
    const CarTypeInfo* info = TypeInfo();
    mCompositeSkinHash = info && (info->Paintable || info->Skinnable) ? hash : 0;
}

// For n = 3 the names are DUMMY_SKIN3, DUMMY_LOGO3 and DUMMY_CTK3. The skin hash is set without
// the type check of SetCompositeSkinNameHash.
void RideInfo::SetCompositeNameHash(int n, bool)
{
    char name[32];
    bSNPrintf(name, sizeof(name), "DUMMY_SKIN%d", n);
    mCompositeSkinHash = bStringHash(name);
    bSNPrintf(name, sizeof(name), "DUMMY_LOGO%d", n);
    mCompositeLogoHash = bStringHash(name);
    bSNPrintf(name, sizeof(name), "DUMMY_CTK%d", n);
    mCompositeCTKHash = bStringHash(name);
}

// ---- Custom paints -------------------------------------------------------------------

void RideInfo::SetCustomPaint(unsigned char index, CarPaintPart* paint)
{
    if (index > 1) return;
    mCustomPaintValid[index] = false;
    // The database paint parts go in both cases, for a new paint and for null, so a null paint
    // leaves neither kind.
    mPartsTable[kCustomPaintSwatchMappings[index]] = nullptr;
    mPartsTable[kCustomPaintGroupMappings[index]] = nullptr;
    // The paint is kept, so that the car is drawn with it.
    if (paint != nullptr) {
        // Copied by value, since the FillWithPreset overloads pass a local that ends with their
        // scope.
        mCustomPaints[index] = *paint;
        mCustomPaintValid[index] = true;
    }
}

// Hands out a pointer into this ride, so it must not outlive the ride, and a later SetCustomPaint
// can change what it points at.
void RideInfo::GetCustomPaintInfo(unsigned char index, CarPaintPart** paint)
{
    if (paint) *paint = IsCustomPaintValid(index) ? &mCustomPaints[index] : nullptr;
}

eLightMaterial* RideInfo::GetCustomPaint(unsigned char index)
{
    return IsCustomPaintValid(index) ? mCustomPaints[index].GetLightMaterial() : nullptr;
}
