// The garage's car loader: requests, completion through the car loader's
// polling, and the paint textures of the car that becomes current.
#include "frontend/GarageCarLoader.h"
#include <cstdio>
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "cars/CarLoader.h"
#include "cars/CarSkinManager.h"
#include "cars/CarTypeInfo.h"
#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEManager.h"
#include "host/gx/GX.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/CarMask.h"
#include "render/DisplayFrame.h"
#include "render/PaintTextures.h"
#include "render/StampManager.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"

GarageCarLoader* GarageCarLoader::mInstance = nullptr;

// Loads complete through the car loader's own callbacks; the garage polls.
const GarageCarLoaderCars kGameGarageCarLoaderCars = {
    [](RideInfo* ride) { return TheCarLoader.Load(ride); },
    [] { TheCarLoader.BeginLoading(nullptr, nullptr); },
    [](int handle) { return TheCarLoader.IsLoaded(handle); },
    [](int handle) { TheCarLoader.Unload(handle); },
};
const GarageCarLoaderCars* gGarageCarLoaderCars = &kGameGarageCarLoaderCars;

namespace {
void ReportCarShown()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnEvent(0);
}
}  // namespace

GarageCarLoader* GarageCarLoader::GetInstance()
{
    if (mInstance == nullptr) mInstance = new (kMemCategory_FE, "FE::FECarLoader", 0) GarageCarLoader;
    return mInstance;
}

void GarageCarLoader::Destroy()
{
    CallLog::Record("GarageCarLoader::Destroy");
    delete mInstance;
    mInstance = nullptr;
}

void GarageCarLoader::Init()
{
    LoadingCar = 0;
    CurrentCar = 0;
    IsPendingRide = false;
    IsLoadingRide = false;
    IsCurrentRide = false;
    FastRasterizeStarted = false;
}

unsigned int GarageCarLoader::GetCurrentRideInfoVinylCheckSum()
{
    RideInfo* current = GetCurrentRideInfo();
    return current != nullptr ? current->GetVinylAllLayersChecksum() : 0;
}

void GarageCarLoader::UnloadCurrent()
{
    DeinitCarMaskTexture();
    gGarageCarLoaderCars->Unload(CurrentCar);
    IsCurrentRide = false;
}

void GarageCarLoader::LoadRideInfo(RideInfo* ride)
{
    if (ride == nullptr || ride->Type == CARTYPE_NONE) {
        CleanUp();
        return;
    }
    // A vinyl change on a car that allows it is composited on the spot.
    if (ride->mFastVinyl != 0 && FastRasterizeStarted && !IsLoadingRide) {
        ride->SetCompositeNameHash(CurrentSkinNumber, true);
        if (gCarSkinManager.Initialize(ride) && gCarSkinManager.DoTask() == 2) {
            CurrentRideInfo.Copy(*ride);
            IsDifferent = true;
            ReportCarShown();
        }
        return;
    }
    if (IsCurrentRide && ride->Type != CurrentRideInfo.Type) UnloadCurrent();
    if (IsLoadingRide) {
        PendingRideInfo.Copy(*ride);
        IsPendingRide = true;
        return;
    }
    if (ride->GetVinylAllLayersChecksum() != GetCurrentRideInfoVinylCheckSum())
        CurrentSkinNumber = CurrentSkinNumber == 1 ? 2 : 1;
    ride->SetCompositeSkinNameHash(bStringHash("DUMMY_SKIN_FE"));
    ride->SetCompositeLogoNameHash(bStringHash("DUMMY_LOGO_FE"));
    ride->SetCompositeCTKNameHash(bStringHash("DUMMY_CTK_FE"));
    LoadingCar = gGarageCarLoaderCars->Load(ride);
    gGarageCarLoaderCars->BeginLoading();
    IsLoadingRide = true;
    LoadingRideInfo.Copy(*ride);
    IsDifferent = false;
    FastRasterizeStarted = ride->mFastVinyl != 0;
}

void GarageCarLoader::Update()
{
    if (!IsLoadingRide) return;
    if (!gGarageCarLoaderCars->IsLoaded(LoadingCar)) {
        // The old car goes as soon as a different one is on its way, unless
        // the body shop keeps it on show.
        if (IsCurrentRide && !CarCustomizeManager::IsCustomizeManagerActive()) UnloadCurrent();
        return;
    }
    if (IsCurrentRide) UnloadCurrent();
    CurrentCar = LoadingCar;
    IsCurrentRide = true;
    CurrentRideInfo.Copy(LoadingRideInfo);
    LoadingCar = 0;
    IsLoadingRide = false;
    ReportCarShown();
    if (IsPendingRide) {
        // The pending car's textures are prepared when its own load finishes.
        LoadRideInfo(&PendingRideInfo);
        IsPendingRide = false;
        return;
    }
    IsDifferent = true;
    PreparePaintTextures();
}

void GarageCarLoader::PreparePaintTextures()
{
    const char* typeName = GetCarTypeName(CurrentRideInfo.Type);
    if (typeName == nullptr) typeName = "";
    char name[64];
    std::snprintf(name, sizeof(name), "%s_SKIN1_PICKING", typeName);
    // Texture names are upper case, the car type's name need not be: hashed
    // as it stands, a lower-case type name would find no mask at all, and no
    // stroke could be kept to a panel.
    TextureInfo* mask = GetTextureInfo(bStringHashUpper(name), 0, 0);
    if (mask != nullptr) {
        const bool inUse =
            PaintMaskingTexture != nullptr && GetCarMaskTexture() != nullptr && GetCarMaskTexture()->NameHash == mask->NameHash;
        if (!inUse) {
            DestroyCarMaskTexture(PaintMaskingTexture);
            InitCarMaskTexture(mask);
            PaintMaskingTexture = CreateCarMaskTexture();
            ResetCarMask(PaintMaskingTexture);
        }
    }
    // The body shop sets up its own gradient and canvas.
    if (CarCustomizeManager::IsCustomizeManagerActive()) return;

    const DBCarPart* palettePart = CurrentRideInfo.GetPart(CARSLOTID_ATTACHMENT2);
    UpdatePaintGradientFromPalette(
        palettePart != nullptr ? palettePart->GetAppliedAttributeString(CARPART_KEY("PALETTENAME"), nullptr) : nullptr);
    if (CarPaintBG == nullptr) return;
    if (CurrentRideInfo.mCarPaintHandle == 0xFF && !CurrentRideInfo.HasSpecificPrecompositeVinyl() &&
        !CurrentRideInfo.HasGenericPrecompositeVinyl()) {
        TextureInfo* source = GetTextureInfo(bStringHash("_GRADIENT", bStringHashUpper(typeName)), 0, 0);
        if (source == nullptr) source = GetTextureInfo(bStringHash("DEFAULT_PAINT"), 1, 0);
        eStampDef stamp;
        stamp.mStampChunkArray[0].mFlags = 0xA3;
        stamp.mStampChunkArray[0].mTextureInfo = source;
        stamp.mStampChunkArray[0].mGradientMap = PaintGradientMap;
        stamp.mOutputTexture = CarPaintBG;
        eGetStampManager()->AddStamp(stamp);
    } else {
        SetToWhite(CarPaintBG);
        CarPaintBG->Init(false);
    }
}

void GarageCarLoader::CleanUp()
{
    if (IsLoadingRide && LoadingCar != 0) gGarageCarLoaderCars->Unload(LoadingCar);
    if (IsCurrentRide && CurrentCar != 0) {
        DeinitCarMaskTexture();
        gGarageCarLoaderCars->Unload(CurrentCar);
    }
    if (PaintMaskingTexture != nullptr) {
        DestroyCarMaskTexture(PaintMaskingTexture);
        PaintMaskingTexture = nullptr;
    }
    LoadingCar = CurrentCar = 0;
    IsLoadingRide = IsCurrentRide = FastRasterizeStarted = false;
}
