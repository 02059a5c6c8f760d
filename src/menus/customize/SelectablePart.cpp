/*
 * Wraps a car part and its slot as a shop item that can be previewed, installed into a
 * customization record, copied for the cart and named in the menus. The standard part carries the
 * shared behaviour, the Kurvik part adds slider values for a sculpted region, and the paint part
 * installs a swatch with its group, saturation and brightness. Previews go through
 * gCarCustomizeManager. Installing without a record writes to the manager's PreviewRecord, except
 * for paint, which refuses. Cart copies are separate heap objects, so later changes to the menu's
 * item do not reach them.
 */
#include "menus/customize/SelectablePart.h"

#include <cstdio>
#include <cstring>

#include "cars/CarPartDatabase.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FECustomizationRecord.h"
#include "frontend/FEngInterfaces.h"
#include "menus/customize/CarCustomizeManager.h"

namespace {

// Slots the body-kit rule keeps in step with the body, with their kit-0 piece names.
struct KitPiece {
    CAR_SLOT_ID slot;
    // A printf format whose %s takes the car type's name; FindNamedPart hashes the result to look
    // the part up.
    const char* kit0Name;
    const char* lookupLabel;
};
constexpr KitPiece kKitPieces[] = {
    {CARSLOTID_FRONT_BUMPER, "%s_KIT00_FRONT_BUMPER", "StandardSelectablePart::Install 1"},
    {CARSLOTID_REAR_BUMPER, "%s_KIT00_REAR_BUMPER", "StandardSelectablePart::Install 2"},
    {CARSLOTID_SKIRT, "%s_KIT00_SKIRT", "StandardSelectablePart::Install 3"},
};

// A null part or one without the attribute counts as kit 0, so an empty body slot is treated like
// a plain body.
int KitNumberOf(const DBCarPart* part)
{
    return part != nullptr ? part->GetAppliedAttributeIParam(CARPART_KEY("KITNUMBER"), 0) : 0;
}

// The car's part of a slot named by a format over the car type's name.
DBCarPart* FindNamedPart(const char* label, CarType type, int slot, const char* format)
{
    // For a car type named "CAR", "%s_KIT00_SKIRT" gives the hash of "CAR_KIT00_SKIRT".
    const unsigned int hash = FE::String::HashString(format, GetCarTypeName(type));
    return CarPartDB.GetCarPart(label, type, slot, hash, nullptr, -1);
}

FECustomizationRecord* RecordOrPreview(FECustomizationRecord* record)
{
    // A null record means the customer is only trying the part on, so the change goes to the
    // preview.
    return record != nullptr ? record : &gCarCustomizeManager.PreviewRecord;
}

}  // namespace

// ---- StandardSelectablePart -------------------------------------------------

StandardSelectablePart::StandardSelectablePart(DBCarPart* part, CAR_SLOT_ID slot) : mSlotId(slot)
{
    mPart.pDebugName = "StandardSelectablePart";
    mPart = part;
}

StandardSelectablePart::StandardSelectablePart(StandardSelectablePart* from)
    : StandardSelectablePart(from->GetPart(), from->GetSlotId())
{
    // The delegated constructor takes over only part and slot; without this line a copy would lose
    // its special name.
    mOverrideNameHash = from->mOverrideNameHash;
}

ISelectablePart* StandardSelectablePart::CopyPartForCart()
{
    return new (kMemCategory_FE, "StandardSelectablePart", 0) StandardSelectablePart(this);
}

// Settles conflicts between body kits and separate pieces first, then installs the chosen part.
// Pieces added or restored along the way pass false for the inventory, so only the chosen part can
// enter it, and only its result is returned.
bool StandardSelectablePart::Install(FECustomizationRecord* record, bool addToInventory)
{
    record = RecordOrPreview(record);
    const CarType type = static_cast<CarType>(record->mType);
    if (mSlotId == CARSLOTID_BODY) {
        // A kit body brings its own bumpers and skirt; a plain one needs the car's kit-0 pieces.
        for (const KitPiece& piece : kKitPieces) {
            if (KitNumberOf(mPart) != 0) {
                // The new body's kit number decides, not that of the body still installed.
                record->UnInstallPart(type, piece.slot);
            } else if (record->GetInstalledPart(type, piece.slot) == nullptr) {
                // Only empty slots are filled, so a bumper the customer chose survives a change
                // from one plain body to another.
                DBCarPart* kit0 = FindNamedPart(piece.lookupLabel, type, piece.slot, piece.kit0Name);
                record->SetInstalledPart(piece.slot, kit0, type, false);
            }
        }
    } else if (mSlotId == CARSLOTID_FRONT_BUMPER || mSlotId == CARSLOTID_REAR_BUMPER || mSlotId == CARSLOTID_SKIRT) {
        // A separate bumper or skirt cannot sit on a kit body: back to the plain body and its pieces.
        if (KitNumberOf(record->GetInstalledPart(type, CARSLOTID_BODY)) != 0) {
            // Example: a front bumper goes onto a car with a kit 3 body. The body returns to
            // KIT00_BODY, the rear bumper and skirt get their kit-0 pieces if their slots are
            // empty, and the front bumper is installed at the end.
            record->UnInstallPart(type, CARSLOTID_BODY);
            record->SetInstalledPart(CARSLOTID_BODY,
                                     FindNamedPart(kKitPieces[0].lookupLabel, type, CARSLOTID_BODY, "%s_KIT00_BODY"),
                                     type, false);
            for (const KitPiece& piece : kKitPieces) {
                // The part's own slot is skipped because the final install fills it, and pieces
                // already present are kept.
                if (piece.slot == mSlotId || record->GetInstalledPart(type, piece.slot) != nullptr) continue;
                DBCarPart* kit0 = FindNamedPart(piece.lookupLabel, type, piece.slot, piece.kit0Name);
                record->SetInstalledPart(piece.slot, kit0, type, false);
            }
        }
    }
    return record->SetInstalledPart(mSlotId, mPart, gCarCustomizeManager.GetTuningCarType(), addToInventory);
}

void StandardSelectablePart::Preview(bool delayed) { gCarCustomizeManager.SwapPart(this, delayed); }

// Tries the sources in order: an override, the part's own LANGUAGEHASH, a hash made from its name
// as wheels need it, and last a fixed fallback. Only an item without a part returns 0.
unsigned int StandardSelectablePart::GetNameHash()
{
    if (mPart.pPart == nullptr) return 0;
    if (mOverrideNameHash != kNoOverride) return mOverrideNameHash;
    unsigned int hash = mPart.pPart->GetAppliedAttributeUParam(CARPART_KEY("LANGUAGEHASH"), 0);
    if (hash == 0) hash = GetWheelLanguageHash(mPart);
    // Both 0 and 0xFFFFFFFF count as "no name found".
    if (hash == 0 || hash == 0xFFFFFFFFu) hash = kFallbackNameHash;
    return hash;
}

unsigned int StandardSelectablePart::GetWheelLanguageHash(DBCarPart* part)
{
    char name[128] = {};
    const char* source = part != nullptr ? part->GetName() : nullptr;
    // Copied into a local buffer so that the suffix can be cut without touching the database's
    // string; anything beyond 127 characters is dropped.
    std::snprintf(name, sizeof(name), "%s", source != nullptr ? source : "");
    // Wheel names end in a six-character size and style suffix the language tables leave out.
    const std::size_t length = std::strlen(name);
    // A 20-character name keeps its first 14. One of exactly six becomes empty, and a shorter one
    // is hashed whole.
    if (length >= 6) name[length - 6] = '\0';
    return bStringHash(name);
}

unsigned int StandardSelectablePart::GetPartNameHash()
{
    return mPart.pPart != nullptr ? mPart.pPart->GetPartNameHash() : 0;
}

unsigned int StandardSelectablePart::GetCategoryHash()
{
    return FE::String::HashString("CART_ITEM_DESC_%s", GetCarSlotNameFromID(mSlotId));
}

bool StandardSelectablePart::GetIsStock()
{
    return mPart.pPart != nullptr && mPart.pPart->GetAppliedAttributeIParam(CARPART_KEY("STOCK"), 0) == 1;
}

bool StandardSelectablePart::IsCarbon()
{
    return mPart.pPart != nullptr && mPart.pPart->GetAppliedAttributeIParam(CARPART_KEY("CARBONFIBRE"), 0) == 1;
}

unsigned char StandardSelectablePart::GetWheelSize()
{
    if (mPart.pPart == nullptr) return 0;
    const int inches = mPart.pPart->GetAppliedAttributeIParam(CARPART_KEY("INNER_RADIUS"), 0);
    // Only 17 to 21 are reported as sizes; 16, 22 or a missing attribute gives 0, the same answer
    // as for no part.
    return inches >= 17 && inches <= 21 ? static_cast<unsigned char>(inches) : 0;
}

bool StandardSelectablePart::GetIsInInventory(FECustomizationRecord* record)
{
    return mPart.pPart != nullptr && record != nullptr && record->IsPartInInventory(mPart);
}

bool StandardSelectablePart::GetIsInstalled(FECustomizationRecord* record, CarType type)
{
    if (record == nullptr) return false;
    const DBCarPart* installed = record->GetInstalledPart(type, GetSlotId());
    // Compares name hashes, not pointers, so two database entries with the same part name count as
    // the same part.
    return installed != nullptr && installed->GetPartNameHash() == GetPartNameHash();
}

void StandardSelectablePart::SetToCurrentPart() { gCarCustomizeManager.mCurrentPartHelper.SetPart(this); }

// ---- KurvikSelectablePart ---------------------------------------------------

KurvikSelectablePart::KurvikSelectablePart(DBCarPart* part, CAR_SLOT_ID slot)
    : StandardSelectablePart(part, slot), mRegionId(ConvertSlotToRegion(slot))
{
}

// The slider array is deliberately not taken over: the destructor deletes it, so two parts sharing
// one would free it twice. CopyPartForCart gives the copy an array of its own.
KurvikSelectablePart::KurvikSelectablePart(KurvikSelectablePart* from)
    : StandardSelectablePart(from), mRegionId(from->mRegionId)
{
}

// The part owns its sliders, which may be null; delete[] accepts that.
KurvikSelectablePart::~KurvikSelectablePart() { delete[] mKurvikRegionSliders; }

// A slot without a sculptable region asserts and yields RegionNum, which is not a region;
// CopyPartForCart tests for it before it backs up any sliders.
KurvikRegionID KurvikSelectablePart::ConvertSlotToRegion(CAR_SLOT_ID slot)
{
    switch (slot) {
    case CARSLOTID_EXHAUST: return RegionExhaust;
    case CARSLOTID_SPOILER: return RegionSpoilers;
    case CARSLOTID_FRONT_BUMPER: return RegionFrontBumper;
    case CARSLOTID_REAR_BUMPER: return RegionRearBumper;
    case CARSLOTID_ROOF: return RegionRoofHeight;
    case CARSLOTID_ROOF_SCOOP: return RegionRoofScoops;
    case CARSLOTID_HOOD: return RegionHoods;
    case CARSLOTID_SKIRT: return RegionSkirt;
    case CARSLOTID_FRONT_WHEEL: return RegionWheels;
    default: break;
    }
    bAssertFail("Mapping CAR_SLOT_ID to KurvikRegionID failed!!!!");
    return RegionNum;
}

ISelectablePart* KurvikSelectablePart::CopyPartForCart()
{
    KurvikSelectablePart* copy = new (kMemCategory_FE, "KurvikSelectablePart", 0) KurvikSelectablePart(this);
    // The cart keeps the slider values the customer set.
    if (mRegionId < RegionNum) copy->mKurvikRegionSliders = gCarCustomizeManager.PreviewRecord.NewBackupKurvikRegion(mRegionId);
    return copy;
}

bool KurvikSelectablePart::Install(FECustomizationRecord* record, bool addToInventory)
{
    record = RecordOrPreview(record);
    const bool installed = StandardSelectablePart::Install(record, addToInventory);
    // A part holding sliders, such as a cart copy, writes them over the record's region. One
    // without them leaves the region as the standard install left it.
    if (mKurvikRegionSliders != nullptr) record->CopyKurvikRegion(mRegionId, mKurvikRegionSliders);
    return installed;
}

void KurvikSelectablePart::Preview(bool delayed) { gCarCustomizeManager.MorphPart(this, delayed); }

unsigned int KurvikSelectablePart::GetCategoryHash()
{
    return FE::String::HashString("CART_ITEM_DESC_AS_%s", GetCarSlotNameFromID(mSlotId));
}

unsigned int KurvikSelectablePart::GetActionLanguageHash()
{
    return GetIsStock() ? kDefaultActionHash : kSculptActionHash;
}

void KurvikSelectablePart::SetToCurrentPart() { gCarCustomizeManager.mCurrentPartHelper.SetPart(this); }

// Stores the amount as given, without limiting it, and refreshes the car at once.
void KurvikSelectablePart::SetSculptZoneAmount(KurvikRegion::SculptZoneID zone, float amount)
{
    if (zone < 0 || zone >= KurvikRegion::SculptZoneNum) return;
    // The part's own array has to follow the preview, because Install copies from it.
    if (mKurvikRegionSliders != nullptr) mKurvikRegionSliders[zone] = amount;
    gCarCustomizeManager.PreviewRecord.SetSculptZoneAmount(mRegionId, zone, amount);
    Preview(false);
}

float KurvikSelectablePart::GetSculptZoneAmount(KurvikRegion::SculptZoneID zone)
{
    // Reads the preview record and not the part's own array, so a cart copy also answers with what
    // is on the previewed car now.
    return gCarCustomizeManager.PreviewRecord.GetSculptZoneAmount(mRegionId, zone);
}

// ---- PaintSelectablePart ----------------------------------------------------

PaintSelectablePart::PaintSelectablePart(DBCarPart* swatch, CAR_SLOT_ID slot, DBCarPart* group,
                                         unsigned char saturation, unsigned char brightness)
    : StandardSelectablePart(swatch, slot), mSaturation(saturation), mBrightness(brightness)
{
    mGroup.pDebugName = "StandardSelectablePart";
    mGroup = group;
}

PaintSelectablePart::PaintSelectablePart(PaintSelectablePart* from)
    : StandardSelectablePart(from), mSaturation(from->mSaturation), mBrightness(from->mBrightness)
{
    mGroup.pDebugName = "StandardSelectablePart";
    // The base copy knows nothing of the group, so it is carried over here.
    mGroup = from->mGroup.pPart;
}

// Body paint is record slot 0 and wheel paint slot 1; -1 marks a slot that takes no paint and
// makes Install refuse.
int PaintSelectablePart::MapCarSlotToPaintSlot(CAR_SLOT_ID slot)
{
    if (slot == CARSLOTID_BODY_PAINT_SWATCH) return 0;
    if (slot == CARSLOTID_WHEEL_PAINT_SWATCH) return 1;
    return -1;
}

ISelectablePart* PaintSelectablePart::CopyPartForCart()
{
    return new (kMemCategory_FE, "PaintSelectablePart", 0) PaintSelectablePart(this);
}

// Does not use the standard install: paint is stored as colour data, with the swatch as its hue,
// and not as a slot's part. The inventory flag is ignored, and a null record returns false instead
// of falling back to the preview.
bool PaintSelectablePart::Install(FECustomizationRecord* record, bool)
{
    const int paintSlot = MapCarSlotToPaintSlot(mSlotId);
    if (record == nullptr || paintSlot < 0) return false;
    FeCust::ColourPartData data;
    data.s = mSaturation;
    data.b = mBrightness;
    data.hue = mPart;
    data.group = mGroup;
    record->SetPaint(paintSlot, data);
    return true;
}

void PaintSelectablePart::Preview(bool delayed) { gCarCustomizeManager.SwapPart(this, delayed); }

unsigned int PaintSelectablePart::GetNameHash()
{
    // The name comes from the slot, so every body paint shares one; the group's description tells
    // them apart by kind.
    return FE::String::HashString("CART_ITEM_NAME_%s", GetCarSlotNameFromID(mSlotId));
}

unsigned int PaintSelectablePart::GetDescriptionHash()
{
    if (mGroup.pPart == nullptr) return kNoGroupDescriptionHash;
    // A group that lacks the attribute gives 0, not the fallback used when there is no group.
    return mGroup.pPart->GetAppliedAttributeUParam(CARPART_KEY("LANGUAGEHASH"), 0);
}
