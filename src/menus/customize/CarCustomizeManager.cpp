/*
 * Runs one customisation session on a stable car, from Activate to DeActivate. Activate copies the
 * car's stored record into PreviewRecord, loads its paint and logo pictures and makes the cart;
 * parts are then tried on PreviewRecord. SwapPart and MorphPart either show the result in the
 * garage at once or leave it to a timer that UpdateGarageRideInfo counts down. DeActivate waits
 * for streaming textures before it releases what the session held. Update and UpdateGarageRideInfo
 * do nothing outside a session.
 */
#include "menus/customize/CarCustomizeManager.h"

#include "cars/CarPartDatabase.h"
#include "cars/RideInfo.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEngInterfaces.h"
#include "menus/customize/ShoppingCart.h"
#include "menus/garage/FeGarageMain.h"
#include "platform/input/KeyboardManager.h"
#include "render/DisplayFrame.h"
#include "render/PaintTextures.h"
#include "render/PixelShaders.h"
#include "render/RenderEngine.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePackLoader.h"
#include "render/Vantor.h"
#include "world/CustomWorld.h"

namespace {
constexpr const char* kLogoPreviewName = "LOGO_PAINT_FE_PREVIEW";
}  // namespace

// Made by static initialisation: the garage and the customisation screens share it.
CarCustomizeManager gCarCustomizeManager;

// ---- CurrentPartHelper ------------------------------------------------------

void CurrentPartHelper::Reset()
{
    delete mCopy;
    delete mStandardSelectablePart;
    delete mKurvikSelectablePart;
    mCopy = nullptr;
    mStandardSelectablePart = nullptr;
    mKurvikSelectablePart = nullptr;
}

void CurrentPartHelper::SetPart(StandardSelectablePart* part)
{
    // Setting the part already held must do nothing: Reset would delete it and the helper would
    // then keep a dangling pointer. Any other part passes into the helper's ownership, and the one
    // held before is deleted.
    if (part == mStandardSelectablePart) return;
    Reset();
    mStandardSelectablePart = part;
}

void CurrentPartHelper::SetPart(KurvikSelectablePart* part)
{
    if (part == mKurvikSelectablePart) return;
    Reset();
    mKurvikSelectablePart = part;
}

ISelectablePart* CurrentPartHelper::GetCurrentPart()
{
    if (mStandardSelectablePart != nullptr) return mStandardSelectablePart;
    return mKurvikSelectablePart;
}

int CurrentPartHelper::GetCurrentType() const
{
    if (mStandardSelectablePart != nullptr) return 0;
    return mKurvikSelectablePart != nullptr ? 1 : 2;
}

// The cart gets a copy because the helper deletes its own part on the next SetPart or Reset. The
// caller owns the copy until the cart accepts it.
ISelectablePart* CurrentPartHelper::CopyCurrentPartForCart()
{
    ISelectablePart* current = GetCurrentPart();
    return current != nullptr ? current->CopyPartForCart() : nullptr;
}

// ---- Activation ---------------------------------------------------------------

void CarCustomizeManager::Activate(FECarRecord* car)
{
    // A second call during a session is ignored, even for another car; DeActivate has to come
    // first.
    if (isCustomizeManagerActive) return;
    isCustomizeManagerActive = true;
    for (unsigned int& texture : mStreamingTextureTable) texture = 0;
    KeyboardManager::AddFunction(KeyboardManager::eKey_D, "Dump Preset", DumpPreset, KeyboardManager::eKeyboardMode_Rendering);
    KeyboardManager::AddFunction(KeyboardManager::eKey_Z, "Dump Preview", DumpPreview,
                                 KeyboardManager::eKeyboardMode_Rendering);

    // Must be set before the copy, which finds the stored record through TuningCar.
    TuningCar = car;
    CopyStableRecordToPreview();

    Attrib::Gen::pvehicle vehicle(car != nullptr ? car->VehicleKey : 0u, 0);
    FEPlayerCarDB* stable = GetGlobalCarStable();
    // The stored record is written into the local vehicle first, and ThePVehicle takes the result
    // afterwards.
    if (stable != nullptr && car != nullptr) stable->WriteRecordIntoPhysics(car->Handle, vehicle);
    ThePVehicle = vehicle;

    if (FeGarageMain* garage = FeGarageMain::spInstance) {
        garage->SetRideInfo(&PreviewRecord, -1);
        // The logo paint shop shows the logo, not the car.
        if (PaintMode == 0)
            garage->EnableCarRendering();
        else
            garage->DisableCarRendering();
    }

    mShoppingCart = new (kMemCategory_FE, "ShoppingCart", 0) ShoppingCart;
    mCurrentPartHelper.Reset();
    mPartLoadDelay.Unset();

    // The car's own paint and logo go into the renderer's editable paints.
    bAssertMsg(CarPaintBG != nullptr, "CarPaintBG!=NULL");
    LoadPaint();
    if (CarPaintBG != nullptr) CarPaintBG->Init(true);
    bAssertMsg(LogoPaintMemcard != nullptr, "LogoPaintMemcard!=NULL");
    LoadLogoPaint();
    if (LogoPaintMemcard != nullptr) LogoPaintMemcard->Init(true);
    bAssertMsg(LogoPaintBG != nullptr, "LogoPaintBG!=NULL");
    ResetLogoPaint();
    if (LogoPaintBG != nullptr) LogoPaintBG->Init(true);

    // The logo being stamped is drawn on the garage wall under its own name.
    eAddOtherVantorTexture(bStringHash(kLogoPreviewName), Rendering::Engine::renderTexture(Rendering::eRT_LogoStamping).mTexture);
    PaintBrushTexture = GetTextureInfo(bStringHash("BRUSH0"), 1, 0);
    PaintPatternTexture = nullptr;

    // The world-takeover logo and wall the car carries, shown in the garage.
    mCTKLogo = mCTKWall = 0;
    const CarType type = GetTuningCarType();
    const DBCarPart* logo = PreviewRecord.GetInstalledPart(type, kCTKLogoSlot);
    if (logo == nullptr) {
        bAssertFail("Logo Part is NULL!");
    } else {
        // The logo picture loaded above is the car's own logo, the installed
        // one painted on: the installed logo arriving keeps it.
        const unsigned int installed = logo->GetAppliedAttributeUParam(CARPART_KEY("TEXTURE_NAME"), 0);
        // Set before the logo texture is requested, so the car's own picture is already protected
        // when that texture comes in. Zero means there is no own picture to keep.
        mKeepLogoPaintFor = HasLogoPaintRecord() ? installed : 0;
        SetCTKLogoTexture(installed);
        CustomWorld::Instance()->SetFrontEndLogoTex(LogoPaintMemcard != nullptr ? LogoPaintMemcard->NameHash : 0, true);
    }
    const DBCarPart* wall = PreviewRecord.GetInstalledPart(type, kCTKWallSlot);
    SetCTKWallTexture(wall != nullptr ? wall->GetAppliedAttributeUParam(CARPART_KEY("TEXTURE_NAME"), 0) : 0);

    // The tool state returns to the values of the member initialisers, so the previous car's
    // brush, colour and palette choices do not carry over.
    mPaletteIdx = -1;
    mBrushType = 0xFFFFFFFFu;
    mBrushSize = 0.5f;
    mPattern = 0xFFFFFFFFu;
    mSticker = 0xFFFFFFFFu;
    mColor = 0;
    mPainting = false;
    mPaintMode = ePaintType_Color;
    mAutoMaskingEnabled = false;
    mPaintingDelay.Unset();
    mNeedPreview = false;
    mHighlightMaskId = CARMASKID_INVALID;
}

void CarCustomizeManager::DeActivate()
{
    if (!isCustomizeManagerActive) return;
    delete mShoppingCart;
    mShoppingCart = nullptr;
    // Undoes the logo override that Activate switched on with the same name hash.
    CustomWorld::Instance()->SetFrontEndLogoTex(LogoPaintMemcard != nullptr ? LogoPaintMemcard->NameHash : 0, false);
    // Textures still arriving would land in slots about to be forgotten.
    eWaitForStreamingTexturePackLoading(nullptr);
    ReleasePaintTextures();
    eRemoveOtherVantorTexture(bStringHash(kLogoPreviewName));
    mNeedPreview = false;
    isCustomizeManagerActive = false;
    mCurrentPartHelper.Reset();
    PreviewRecord.DeletePartList();
    // The working copy's vinyl list goes back to the stable's pool too, so no
    // pool entry stays held by a record nobody shows.
    PreviewRecord.DeleteVinylList();
    mPartLoadDelay.Unset();
}

void CarCustomizeManager::Update()
{
    if (!isCustomizeManagerActive) return;
    // The keyboard function only raises the flag; the dump is made here, from the preview with its
    // tried parts, and the flag is cleared so that one key press gives one dump.
    if (twkDumpPreset) {
        RideInfo ride(static_cast<CarType>(PreviewRecord.mType), 0, 0, 0);
        PreviewRecord.WriteRecordIntoRide(&ride, -1);
        ride.DumpForPreset(TuningCar);
        twkDumpPreset = false;
    }
    UpdatePaint();
}

// Returns the record stored in the stable, not the preview. It is null without a stable or a car,
// so callers have to check.
FECustomizationRecord* CarCustomizeManager::GetTuningCarRecord()
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr || TuningCar == nullptr) return nullptr;
    return stable->GetCustomizationRecordByHandle(TuningCar->Customization);
}

int CarCustomizeManager::GetCarTier()
{
    return ThePVehicle.GetLayoutPointer() != nullptr ? ThePVehicle.TIER() : 0;
}

CarType CarCustomizeManager::GetTuningCarType() const
{
    return TuningCar != nullptr ? TuningCar->GetType() : CARTYPE_NONE;
}

void CarCustomizeManager::CopyStableRecordToPreview()
{
    // Without a stored record the preview keeps what it had.
    if (FECustomizationRecord* stored = GetTuningCarRecord()) {
        PreviewRecord = *stored;
    }
}

// ---- Parts and the cart -------------------------------------------------------

void CarCustomizeManager::SwapPart(StandardSelectablePart* part, bool delayed)
{
    // The helper takes ownership here and deletes the part shown before, so pointers to that
    // earlier part are no longer valid after this call.
    mCurrentPartHelper.SetPart(part);
    TryOnPreview(part, delayed);
}

void CarCustomizeManager::MorphPart(KurvikSelectablePart* part, bool delayed)
{
    mCurrentPartHelper.SetPart(part);
    TryOnPreview(part, delayed);
}

void CarCustomizeManager::TryOnPreview(ISelectablePart* part, bool delayed)
{
    // A null part installs nothing, yet the delay and the garage update still run.
    if (part != nullptr) part->Install(&PreviewRecord, true);
    // Each choice restarts the 0.6 seconds. Delayed choices 0.2 seconds apart therefore keep
    // pushing the rebuild back, and only the last one is shown. An undelayed choice forces the
    // update, which also unsets the timer.
    StartPartLoadDelay();
    // While the customer scrolls quickly the garage car waits for the last choice.
    UpdateGarageRideInfo(!delayed);
}

void CarCustomizeManager::AddCurrentPartToCart()
{
    ISelectablePart* copy = mCurrentPartHelper.CopyCurrentPartForCart();
    if (copy == nullptr || mShoppingCart == nullptr) {
        delete copy;
        return;
    }
    // A refused copy is still owned here and has to be deleted.
    if (!mShoppingCart->AddPartToCart(copy, true, false)) {
        delete copy;
        return;
    }
    // Comes after the add because the kit number is read from the body in the cart, which may be
    // the very part just added.
    HandleCartSpecialCustomization(&PreviewRecord, copy);
    UpdateGarageRideInfo(false);
}

void CarCustomizeManager::HandleCartSpecialCustomization(FECustomizationRecord* record, ISelectablePart* part)
{
    if (part == nullptr || record == nullptr || mShoppingCart == nullptr || !part->RequiresSpecialCustomization()) return;
    const CAR_SLOT_ID slot = part->GetSlotId();
    if (slot >= CARSLOTID_NUM) return;

    const ShoppingCartItem* bodyItem = mShoppingCart->IsPartTypeInCart(CARSLOTID_BODY);
    const DBCarPart* body = bodyItem != nullptr ? bodyItem->mToBuy->GetPart() : nullptr;
    // Stays 0 when the cart has no body or the body has no kit number; both count as no kit.
    const int kit = body != nullptr ? body->GetAppliedAttributeIParam(CARPART_KEY("KITNUMBER"), 0) : 0;

    if (slot == CARSLOTID_BODY) {
        // A kit body brings its own bumpers and skirt.
        if (kit != 0)
            for (CAR_SLOT_ID piece : {CARSLOTID_FRONT_BUMPER, CARSLOTID_REAR_BUMPER, CARSLOTID_SKIRT})
                mShoppingCart->DeleteSlotInCart(piece);
        return;
    }
    if (slot != CARSLOTID_FRONT_BUMPER && slot != CARSLOTID_REAR_BUMPER && slot != CARSLOTID_SKIRT) return;
    // The reverse case: a separate bumper or skirt pushes a kit body out of the cart, while a body
    // of kit 0 can stay. The slots deleted in this function are never the part's own, so the part
    // can still be read below.
    if (kit != 0) mShoppingCart->DeleteSlotInCart(CARSLOTID_BODY);
    // The plain rear bumper has no opening for a separate exhaust.
    const DBCarPart* chosen = part->GetPart();
    // The name is built from the record's car type: a type named "X" gives the hash of
    // "X_KIT00_REAR_BUMPER".
    const unsigned int plainRear = FE::String::HashString("%s_KIT00_REAR_BUMPER", GetCarTypeName(static_cast<CarType>(record->mType)));
    if (chosen != nullptr && chosen->GetPartNameHash() == plainRear) mShoppingCart->DeleteSlotInCart(CARSLOTID_EXHAUST);
}

bool CarCustomizeManager::IsPartInInventory(ISelectablePart* part)
{
    // Asks the stored record, so a part that is only being tried on does not count as owned.
    // IsPartInstalled works the same way.
    return part != nullptr && part->GetIsInInventory(GetTuningCarRecord());
}

bool CarCustomizeManager::IsPartInstalled(ISelectablePart* part)
{
    return part != nullptr && part->GetIsInstalled(GetTuningCarRecord(), GetTuningCarType());
}

void CarCustomizeManager::ResetPreview()
{
    if (FeGarageMain::spInstance == nullptr) return;
    // The order matters: the stored record wipes the tried parts, the cart then previews its items
    // over it, and the paint comes after both because it may take its palette from a part
    // installed on the preview. The garage car is updated last, from the finished record.
    CopyStableRecordToPreview();
    if (mShoppingCart != nullptr) mShoppingCart->PreviewItems();
    // A paint tried and given up leaves the canvas: it shows the car's again.
    ShowPreviewPaint();
    ShowPreviewInGarage();
}

void CarCustomizeManager::UpdateGarageRideInfo(bool force)
{
    if (!isCustomizeManagerActive) return;
    // CountDown runs only while the timer is set, so calls without a pending preview do nothing
    // unless forced. A delayed preview appears only if this keeps being called until the time is
    // up.
    const bool ranOut = mPartLoadDelay.IsSet() && !mPartLoadDelay.CountDown();
    if (ranOut || force) {
        ShowPreviewInGarage();
        mPartLoadDelay.Unset();
    }
}

void CarCustomizeManager::ShowPreviewInGarage()
{
    if (FeGarageMain* garage = FeGarageMain::spInstance) garage->SetRideInfo(&PreviewRecord, -1);
}

void CarCustomizeManager::SetFastSculpting(bool on) { Kurvik::SetFastSculptOnOff(on); }

bool CarCustomizeManager::DumpPreset()
{
    twkDumpPreset = true;
    return true;
}

bool CarCustomizeManager::DumpPreview()
{
    // Unlike the preset flag, this one is not cleared by the code that reads it: SaveCarPreview
    // goes on writing a dump with each stored preview.
    twkDumpPreview = true;
    return true;
}
