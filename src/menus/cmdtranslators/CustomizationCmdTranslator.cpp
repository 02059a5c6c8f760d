// The "Customization" script object: its method table, and choosing the car,
// its tools and parts, picking body panels and sculpting.
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "menus/cmdtranslators/CustomizationShared.h"

#include "attrib/AttribSupport.h"
#include "cars/CarPartDatabase.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "frontend/undo/CommandExecutor.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "main/SkipFEOverride.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/customize/SelectablePart.h"
#include "menus/customize/ShoppingCart.h"
#include "render/CarMask.h"
#include "render/DisplayFrame.h"

// Runs a customisation session for the menu scripts. InitCustomizationSystem chooses a car record
// and activates it in the customise manager. Tool switching, part cycling, sculpting and panel
// picking then act on the manager's current part. Where a slot's part has to be found, an item in
// the cart goes before the part installed on the car. CloseCustomizationSystem ends the session
// and deletes the undo executor. The executor and the two attribute instances are static, so they
// are shared by the whole class; the constructor fills the instances and ForgetRun lets go of all
// three.
Attrib::Instance CustomizationCmdTranslator::mStaticDataColor(static_cast<Attrib::Collection*>(nullptr), 0);
Attrib::Instance CustomizationCmdTranslator::mStaticDataFE(static_cast<Attrib::Collection*>(nullptr), 0);
CommandExecutor* CustomizationCmdTranslator::mCommandExecutor = nullptr;

namespace {

using namespace CustomizationCmds;

// The most parts a slot's catalogue is stepped through in one call.
constexpr int kMaxCycleSteps = 4096;
// Any car record of the stable.
constexpr unsigned int kAnyCarRecord = 0xFC0F0000u;


bool PartIsMorphable(DBCarPart* part)
{
    if (part == nullptr) return false;
    // The cast narrows the attribute to a signed byte before the test, so a value of 200 becomes
    // -56 and counts as not morphable. The second argument, 0, gives the same answer for a part
    // without the attribute.
    return static_cast<signed char>(part->GetAppliedAttributeIParam(CARPART_KEY("MORPHTARGET_NUM"), 0)) > 0;
}

bool CurrentPartIsMorphable()
{
    ISelectablePart* current = Manager().mCurrentPartHelper.GetCurrentPart();
    return current != nullptr && PartIsMorphable(current->GetPart());
}

// The car record of a career car made from the stable's record `name`, for profile slot 0.
FECarRecord* NewCareerCarNamed(const char* name)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return nullptr;
    FECarRecord* source = stable->GetCarRecordByHash(bStringHashUpper(name), kAnyCarRecord);
    if (source == nullptr) return nullptr;
    // The stable's record serves only as the source. The caller gets the record of a new career
    // car, so each successful call makes another one.
    return stable->CreateNewCareerCar(source->Handle, 0);
}

}  // namespace

// The unlock category of a car slot's parts.
static int MapCarSlotIDToUnlockableCarPart(CAR_SLOT_ID slot)
{
    switch (slot) {
    case CARSLOTID_FRONT_WHEEL:
    case CARSLOTID_REAR_WHEEL: return 0;
    case CARSLOTID_REAR_BUMPER: return 1;
    case CARSLOTID_HOOD: return 2;
    case CARSLOTID_ROOF_SCOOP: return 3;
    case CARSLOTID_SPOILER: return 4;
    default: break;
    }
    // A slot outside the list trips the assert. Where asserts do not stop the program, it goes on
    // with category 0, the same as wheels.
    bAssertMsg(false, "MapCarSlotIDToUnlockableCarPart: slot %d", static_cast<int>(slot));
    return 0;
}

CustomizationCmdTranslator::CustomizationCmdTranslator() : FytBaseCmdTranslator("Customization")
{
    mStaticDataColor.Change(Attrib::FindCollection(kColorPaletteClass, Attrib::StringHash32("default")));
    mStaticDataFE.Change(Attrib::FindCollection(kFrontendClass, kFrontendCollection));
}

CustomizationCmdTranslator::~CustomizationCmdTranslator() = default;

void CustomizationCmdTranslator::ForgetRun()
{
    // A null collection puts the instances back in the state of their static definitions, until a
    // constructor fills them again.
    mStaticDataColor.Change(static_cast<Attrib::Collection*>(nullptr));
    mStaticDataFE.Change(static_cast<Attrib::Collection*>(nullptr));
    // Deleting null does nothing, so this also works when no session was opened or it has already
    // been closed.
    delete mCommandExecutor;
    mCommandExecutor = nullptr;
}

void CustomizationCmdTranslator::Initialize()
{
// The macro builds the script name from the method name, so the two cannot drift apart. A new
// entry in CUSTOMIZATION_SCRIPT_METHODS needs an sMethod_ function and a psMethod_ pointer of the
// same name.
#define CUSTOMIZATION_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    CUSTOMIZATION_SCRIPT_METHODS(CUSTOMIZATION_REGISTER_METHOD)
#undef CUSTOMIZATION_REGISTER_METHOD
}

void CustomizationCmdTranslator::PreviewInstalledSpoiler()
{
    DBCarPart* spoiler = Manager().PreviewRecord.GetInstalledPart(Manager().GetTuningCarType(), CARSLOTID_SPOILER);
    // When NewStandardPart gives no part, the preview is left as it is.
    if (StandardSelectablePart* part = NewStandardPart(spoiler, CARSLOTID_SPOILER)) part->Preview(true);
}

void CustomizationCmdTranslator::InitCustomizationSystem(bool hasHandle, unsigned int carHandle)
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->mRequireWorld = true;
    // An executor left from an earlier call is kept along with its history. Only
    // CloseCustomizationSystem and ForgetRun delete it.
    if (mCommandExecutor == nullptr) mCommandExecutor = new (kMemCategory_FE, "UndoSystem", 0) CommandExecutor;
    FEPlayerCarDB* stable = GetGlobalCarStable();
    FECarRecord* record = nullptr;
    if (hasHandle && stable != nullptr) record = stable->GetCarRecordByHandle(carHandle);
    const char* forced = ForceCustomizationCar.c_str();
    if (forced == nullptr) forced = "";
    // In this mode the configured car replaces the one the script asked for, even when a valid
    // handle was passed. The hash of the upper-cased name serves as the handle here.
    if (DumpPreviews == 1) {
        bAssertMsg(forced[0] != '\0', "\"Invalid Config.cpp car handle for car customization\"");
        if (stable != nullptr) record = stable->GetCarRecordByHandle(bStringHashUpper(forced));
    }
    // Reached with no record from either lookup. The configured name then yields a new career car,
    // unlike the branch above, which uses the stable's own record.
    if (record == nullptr) {
        bAssertMsg(forced[0] != '\0', "\"Invalid Config.cpp car handle for car customization\"");
        if (forced[0] != '\0') record = NewCareerCarNamed(forced);
    }
    // Without a car there is nothing to customise; the movie's session stays empty.
    if (record == nullptr) return;
    Manager().Activate(record);
    PreviewInstalledSpoiler();
}

void CustomizationCmdTranslator::CloseCustomizationSystem()
{
    Manager().DeActivate();
    // With the executor gone, Undo, HasUndo and HasRedo answer false and StartPaint records
    // nothing, until the next InitCustomizationSystem makes a new one.
    delete mCommandExecutor;
    mCommandExecutor = nullptr;
}

void CustomizationCmdTranslator::PrepareForSave()
{
    Manager().SaveLogoPaint();
    Manager().SaveCarPreview();
    Manager().SavePaint();
}

void CustomizationCmdTranslator::ChangeCar(const char* carName)
{
    if (carName == nullptr || carName[0] == '\0') return;
    // The old car is let go before the new one is looked up. An empty name returns above and
    // leaves the session alone, but a name the stable does not know ends with no car active.
    Manager().DeActivate();
    // The history belongs to the old car's paint, so it is emptied before another car takes its
    // place.
    if (mCommandExecutor != nullptr) mCommandExecutor->Reset();
    FECarRecord* car = NewCareerCarNamed(carName);
    if (car == nullptr) return;
    Manager().Activate(car);
    PreviewInstalledSpoiler();
}

void CustomizationCmdTranslator::SwitchTool(int tool)
{
    CurrentPartHelper& helper = Manager().mCurrentPartHelper;
    if (tool == helper.GetCurrentType()) return;
    // Tool 0 works with a plain part and tool 1 with a KurvikSelectablePart. Any other number
    // leaves no part current.
    if (tool != 0 && tool != 1) {
        helper.Reset();
        return;
    }
    ISelectablePart* current = helper.GetCurrentPart();
    // The slot carries over from the current part, so changing tools stays on the same place of
    // the car. Without a current part the spoiler is the starting point.
    const CAR_SLOT_ID slot = current != nullptr ? current->GetSlotId() : CARSLOTID_SPOILER;
    ShoppingCart* cart = Manager().GetShoppingCart();
    ShoppingCartItem* item = cart != nullptr ? cart->IsPartTypeInCart(slot) : nullptr;
    DBCarPart* part = nullptr;
    if (item != nullptr) {
        part = item->GetBuyingPart()->GetPart();
    } else if (current != nullptr) {
        part = current->GetPart();
    } else if (FECustomizationRecord* record = Manager().GetTuningCarRecord()) {
        // This branch runs only without a current part, and slot is already the spoiler then, so
        // the fixed slot here agrees with it.
        part = record->GetInstalledPart(Manager().GetTuningCarType(), CARSLOTID_SPOILER);
    }
    ISelectablePart* next = nullptr;
    if (tool == 0) {
        // A copy is previewed, so the cart's item keeps its own part object.
        next = item != nullptr ? item->GetBuyingPart()->CopyPartForCart() : NewStandardPart(part, slot);
    } else {
        next = new (kMemCategory_FE, "KurvikSelectablePart", 0) KurvikSelectablePart(part, slot);
    }
    if (next != nullptr) next->Preview(true);
}

FytValue* CustomizationCmdTranslator::CyclePart(int direction, int profile)
{
    bAssertMsg(direction == 1 || direction == -1, "cycle_side == 1 || cycle_side == -1");
    ISelectablePart* current = Manager().mCurrentPartHelper.GetCurrentPart();
    bool same = true;
    // The direction is tested again because the assert may not stop the program. Any other value,
    // or no current part, changes nothing and reports samepart as true.
    if ((direction == 1 || direction == -1) && current != nullptr) {
        DBCarPart* start = current->GetPart();
        const CAR_SLOT_ID slot = current->GetSlotId();
        const CarType type = Manager().GetTuningCarType();
        DBCarPart* candidate = start;
        DBCarPart* accepted = nullptr;
        // A catalogue that never comes back to the start part still ends.
        for (int step = 0; step < kMaxCycleSteps && accepted == nullptr; ++step) {
            candidate = direction == 1 ? CarPartDB.GetNextCarPart("GetCarPartList", candidate, type, slot, 0, -1)
                                       : CarPartDB.GetPrevCarPart("GetCarPartList", candidate, type, slot, 0, -1);
            // Back at the start means no other part can be offered. With parts A, B and C, A
            // current and B locked, the first step rejects B and the second accepts C. If C is
            // locked too, the walk returns to A and samepart stays true.
            if (candidate == nullptr || candidate == start) break;
            // With no profile to ask, every part of the slot is offered.
            if (profile == -1 || FEManager::mInstance == nullptr) {
                accepted = candidate;
                break;
            }
            const UnlockInfo unlock = FEManager::mInstance->GetUnlockCarPartInfo(
                static_cast<unsigned int>(profile), MapCarSlotIDToUnlockableCarPart(slot), Manager().GetCarTier(),
                static_cast<unsigned char>(candidate->GetUpgradeLevel()));
            if (unlock.bIsUnlock) accepted = candidate;
        }
        if (accepted != nullptr && accepted != start) {
            same = false;
            if (StandardSelectablePart* part = NewStandardPart(accepted, slot)) part->Preview(false);
        }
    }
    FytValue* result = FytExtObject::CreateNewFytObject();
    SetMember(result, "samepart", FytValueFactory::CreateBoolean(same));
    // Read after the preview, so the answer describes the part that is current by then, not the
    // one the walk started from.
    SetMember(result, "morphable", FytValueFactory::CreateBoolean(CurrentPartIsMorphable()));
    return result;
}

FytValue* CustomizationCmdTranslator::CycleVinyl(int direction)
{
    constexpr CAR_SLOT_ID slot = CARSLOTID_VINYL_GENERIC;
    const CarType type = Manager().GetTuningCarType();
    ShoppingCart* cart = Manager().GetShoppingCart();
    ShoppingCartItem* item = cart != nullptr ? cart->IsPartTypeInCart(slot) : nullptr;
    // The cart's vinyl goes before the one in PreviewRecord, so repeated calls step on from the
    // last choice.
    DBCarPart* vinyl = item != nullptr ? item->GetBuyingPart()->GetPart() : Manager().PreviewRecord.GetInstalledPart(type, slot);
    // Any other direction skips the change, so a call with 0 only reports the texture of the
    // present vinyl.
    if ((direction == 1 || direction == -1) && type != CARTYPE_NONE) {
        vinyl = direction == 1 ? CarPartDB.GetNextCarPart("CycleVinyl", vinyl, type, slot, 0, -1)
                               : CarPartDB.GetPrevCarPart("CycleVinyl", vinyl, type, slot, 0, -1);
        // The vinyl is tried on and carted as a part of its own slot; the
        // part the Part row is on stays current.
        ISelectablePart* keep = Manager().mCurrentPartHelper.CopyCurrentPartForCart();
        if (StandardSelectablePart* part = NewStandardPart(vinyl, slot)) part->Preview(false);
        Manager().AddCurrentPartToCart();
        if (keep != nullptr)
            keep->SetToCurrentPart();
        else
            Manager().mCurrentPartHelper.Reset();
    }
    const char* texture = vinyl != nullptr ? vinyl->GetAppliedAttributeString(CARPART_KEY("TEXTURE"), nullptr) : nullptr;
    // Both a missing vinyl and a vinyl without a texture name are reported as "NONE".
    return FytValueFactory::CreateString(texture != nullptr ? texture : "NONE");
}

bool CustomizationCmdTranslator::IsCurrentPartMorphable() { return CurrentPartIsMorphable(); }

void CustomizationCmdTranslator::SetSculptAmount(int zone, float amount)
{
    CurrentPartHelper& helper = Manager().mCurrentPartHelper;
    // Type 1 is the sculpting tool, and it is checked before mKurvikSelectablePart is used. Zones
    // run from 0 to SculptZoneNum - 1; anything else is ignored.
    if (helper.GetCurrentType() != 1 || zone < 0 || zone >= KurvikRegion::SculptZoneNum) return;
    helper.mKurvikSelectablePart->SetSculptZoneAmount(static_cast<KurvikRegion::SculptZoneID>(zone), amount);
}

float CustomizationCmdTranslator::GetSculptAmount(int zone)
{
    CurrentPartHelper& helper = Manager().mCurrentPartHelper;
    // The script cannot tell this 0.0 from a zone whose real amount is zero.
    if (helper.GetCurrentType() != 1 || zone < 0 || zone >= KurvikRegion::SculptZoneNum) return 0.0f;
    return helper.mKurvikSelectablePart->GetSculptZoneAmount(static_cast<KurvikRegion::SculptZoneID>(zone));
}

int CustomizationCmdTranslator::PickCarPart(int x, int y, bool select)
{
    const CAR_MASK_ID mask = Manager().PickMask(x, y);
    if (mask == CARMASKID_INVALID) return 0;
    const CAR_SLOT_ID slot = MaskIdToCarSlotId(mask);
    // Only the low 16 bits of the slot's mask set are returned. A pick that hits no panel returns
    // 0 above.
    const int bits = static_cast<int>(CarSlotIdToMaskBitSet(slot) & 0xFFFFu);
    ISelectablePart* current = Manager().mCurrentPartHelper.GetCurrentPart();
    // Without select the call only reports what lies under the point. A pick on the slot already
    // in use also stops here, so the current part keeps its state.
    if (!select || current == nullptr || current->GetSlotId() == slot) return bits;
    DBCarPart* oldPart = current->GetPart();
    // The part being left goes into the cart first, since the steps below put another in its
    // place. Its DBCarPart was read before this for the comparisons that follow.
    Manager().AddCurrentPartToCart();
    ShoppingCart* cart = Manager().GetShoppingCart();
    ShoppingCartItem* item = cart != nullptr ? cart->IsPartTypeInCart(slot) : nullptr;
    if (item != nullptr) {
        if (item->GetBuyingPart()->GetPart() != oldPart) {
            // A slot already in the cart resumes from a copy of its item, made current directly. A
            // slot outside the cart takes the installed part through a preview instead.
            if (ISelectablePart* copy = item->GetBuyingPart()->CopyPartForCart()) copy->SetToCurrentPart();
        }
    } else if (FECustomizationRecord* record = Manager().GetTuningCarRecord()) {
        DBCarPart* installed = record->GetInstalledPart(Manager().GetTuningCarType(), slot);
        if (installed != oldPart) {
            if (StandardSelectablePart* part = NewStandardPart(installed, slot)) part->Preview(true);
        }
    }
    return bits;
}
