/*
 * Runs the garage screen's car from description to picture. A SetRideInfo overload completes the
 * description with dependent parts and gives it to the car loader; a later HandleTick swaps the
 * finished car in, reinitialises the rendering car and places it on its marker. mCarState links
 * the two halves: 0 means a load is pending, 1 means nothing is waiting to be swapped. Visibility
 * is a separate matter, decided by type changes, PaintMode and the HideEntireScreen latch that the
 * movie messages set and clear.
 */
#include "menus/garage/FeGarageMain.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "camera/SelectCarCameraMover.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarServices.h"
#include "cars/CarTypeInfo.h"
#include "cars/FrontEndRenderingCar.h"
#include "cars/RideInfo.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FECustomizationRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FrontendServices.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"
#include "main/TimeManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/KeyboardManager.h"
#include "render/DisplayFrame.h"
#include "render/LightPack.h"
#include "render/LightStreak.h"
#include "render/ScreenEffectDB.h"
#include "render/StreamPackLoader.h"
#include "render/View.h"
#include "render/eMath.h"
#include "world/TrackPositionMarkers.h"

namespace {

constexpr unsigned long kMsgTick = 0xC98356BAu;
constexpr unsigned long kMsgErrorTick = 0xD0678849u;
constexpr unsigned long kMsgMovieStarts = 0x0AD4BBDCu;
constexpr unsigned long kMsgMovieEnds = 0x18883F75u;
constexpr unsigned long kMsgFinishStreaks = 0x84378BEFu;
constexpr unsigned int kMsgCarShown = 0x913FA282u;
constexpr unsigned int kMsgCarLoading = 0xA05A328Eu;
constexpr unsigned long kFrontEndControls = 0x82D21520u;
constexpr const char* kDefaultMarker = "CarPosition_Main";
constexpr const char* kPartLookupLabel = "SpecialCaseCustPart";
// Car slots of the pieces that follow from others.
constexpr unsigned int kLeftBrakeLightSlot = 30;
constexpr unsigned int kRightBrakeLightSlot = 40;
constexpr unsigned int kEngineSlot = 80;
constexpr float kUnknownWheelRadius = 1.5f;

bool DumpPresetRequested = false;
bool RequestDumpPreset()
{
    DumpPresetRequested = true;
    return true;
}

// A part counts as available when a streamed model of it exists at a
// detail level the garage draws.
bool HasStreamedModel(const DBCarPart* part)
{
    // A null part counts as having no model, so lookup results can be passed in without a check.
    if (part == nullptr) return false;
    // Detail level 0 is not tried, so a part streamed only at that level counts as missing.
    for (int lod = 1; lod <= 3; ++lod)
        if (StreamingSolidPackLoader.GetStreamingEntry(part->GetModelNameHash(0, lod, 0)) != nullptr) return true;
    return false;
}

}  // namespace

const unsigned int FeGarageMain::BlackPolyFrame = FEHashUpper("BLACK_POLY_FRAME");
const unsigned int FeGarageMain::ShowBlackPolyFrame = FEHashUpper("SHOW");
const unsigned int FeGarageMain::HideBlackPolyFrame = FEHashUpper("HIDE");

FeGarageMain::FeGarageMain(ScreenConstructorData* sd) : MenuScreen(sd)
{
    spInstance = this;
    // Each port gets its own queue with the same control mapping, so any connected pad can drive
    // the screen.
    for (int port = 0; port < kNumActionQueues; ++port) {
        mActionQ[port] = new (kMemCategory_FE, "ActionQueue_FeGarageMain", 0)
            ActionQueue(port, kFrontEndControls, "FeGarageMain", false);
        mActionQ[port]->Enable(true);
    }
    // The loader is a shared instance: it is set up here, but the destructor leaves it alone.
    mGarageCarLoader = GarageCarLoader::GetInstance();
    mGarageCarLoader->Init();
    InitCarEffects();
    mRenderingCar = new (kMemCategory_FE, "FrontendRenderingCar", 0) FrontEndRenderingCar(nullptr, ViewID);
    mpCameraMover = new (kMemCategory_FE, "SelectCarCameraMover", 0) SelectCarCameraMover(ViewID);
    mStartCam = true;
    // Must follow the creation of mpCameraMover, because SetTrackPositionMarker passes the
    // marker's position on to the mover only when there is one.
    SetSafehouseGeometry(false);
    SetSelectCarLighting(ViewID, 1.0f, 0);
    KeyboardManager::AddFunction(KeyboardManager::eKey_X, "Dump Preset", RequestDumpPreset,
                                 KeyboardManager::eKeyboardMode_Rendering);
    // Runs one full tick at once, so it has to stay last: the tick uses the loader, the rendering
    // car, the camera mover and the marker set up above.
    HandleTick();
}

MenuScreen* CreateFeGarageMain(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FeGarageMain", 0) FeGarageMain(sd);
}

FeGarageMain::~FeGarageMain()
{
    // Cleared before anything is freed, so code that tests spInstance during the teardown finds no
    // garage.
    spInstance = nullptr;
    DestroyLightStreaks();
    delete mpCameraMover;
    delete mRenderingCar;
    // Taken by reference so that the null is written back into mActionQ itself, not into a copy of
    // the pointer.
    for (ActionQueue*& queue : mActionQ) {
        delete queue;
        queue = nullptr;
    }
}

// Empties both places that know of the streaks: this screen's own list and the global streak
// manager.
void FeGarageMain::DestroyLightStreaks()
{
    m_LightStreaks.DeleteAllElements();
    gLightStreakManager.Clear();
}

void FeGarageMain::NotificationMessage(unsigned long message, FEObject*, unsigned long, unsigned long)
{
    switch (message) {
    case kMsgTick:
        // The loader is updated before HandleTick reads IsDifferent, so the tick works with the
        // loader's newest state.
        if (mGarageCarLoader != nullptr) mGarageCarLoader->Update();
        HandleJoyEvents();
        HandleTick();
        break;
    case kMsgErrorTick:
        // Only input is polled on this message; the car, the loader and the camera are not
        // advanced.
        HandleJoyEvents();
        break;
    case kMsgMovieStarts:
        // HideEntireScreen works as a latch: a repeated start message does nothing, and an end
        // message without a start does not reveal the car. While it is set,
        // UpdateRenderingCarParameters also hides the car again on every tick.
        if (HideEntireScreen == 0) {
            HideEntireScreen = 1;
            DisableCarRendering();
        }
        break;
    case kMsgMovieEnds:
        if (HideEntireScreen == 1) {
            HideEntireScreen = 0;
            EnableCarRendering();
        }
        break;
    case kMsgFinishStreaks:
        for (LightStreak* streak = m_LightStreaks.GetHead(); streak != m_LightStreaks.EndOfList(); streak = streak->GetNext())
            streak->FinishUp();
        break;
    default:
        break;
    }
}

void FeGarageMain::HandleTick()
{
    gCarCustomizeManager.Update();
    gCarCustomizeManager.UpdateGarageRideInfo(false);

    const float frameTime = TimeManager::GetRealTimeElapsedInSeconds();
    const bVector3 carPosition = GetFECarPosition();
    for (LightStreak* streak = m_LightStreaks.GetHead(); streak != m_LightStreaks.EndOfList(); streak = streak->GetNext())
        streak->Update(frameTime, carPosition);

    // Both conditions are needed: mCarState 0 says that SetRideInfo asked for a car, and
    // IsDifferent says that the loader has one to switch to. Until then the rendering car keeps
    // its old description.
    if (mCarState == 0 && mGarageCarLoader != nullptr && mGarageCarLoader->IsDifferent) {
        mGarageCarLoader->Switch();
        // Set even when the current description turns out null or has no type, so the swap is not
        // tried again until the next SetRideInfo.
        mCarState = 1;
        RideInfo* current = mGarageCarLoader->GetCurrentRideInfo();
        if (current != nullptr && current->Type != CARTYPE_NONE) {
            mRenderingCar->ReInit(current);
            // In any other paint mode the new car is initialised but its visibility is left as it
            // was. The message below is queued in either case.
            if (PaintMode == 0 || PaintMode == 1) EnableCarRendering();
            if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kMsgCarShown, nullptr, nullptr);
        }
    }

    UpdateCameraForTick(frameTime);

    if (View* view = View::Get(ViewID))
        if (view->ScreenEffects != nullptr) view->ScreenEffects->AddScreenEffect(SE_FE_BLUR, 0.0f, 0.0f, 0.0f, 0.0f);

    // Comes after the swap so that the wheel lookups read the car that has just been initialised,
    // not the one it replaced.
    UpdateRenderingCarParameters(mRenderingCar);
}

// ---- Car descriptions ----------------------------------------------------------

void FeGarageMain::SetRideInfo(unsigned int carHandle)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return;
    RideInfo ride;
    stable->BuildRideForPlayer(carHandle, 0, &ride);
    FECarRecord* car = stable->GetCarRecordByHandle(carHandle);
    SetRideInfo(&ride, car != nullptr ? stable->GetCustomizationRecordByHandle(car->Customization) : nullptr);
}

// Starts from a bare description of the record's car type and lets the record fill in the rest, so
// nothing carries over from the car now shown.
void FeGarageMain::SetRideInfo(FECustomizationRecord* record, int vinylLayer)
{
    if (record == nullptr) return;
    RideInfo ride;
    ride.Init(static_cast<CarType>(record->mType), CarRenderUsage_Player, 0, 0, 0);
    record->WriteRecordIntoRide(&ride, vinylLayer);
    SetRideInfo(&ride, record);
}

// The other two overloads end here. There are two routes: a shape-only update of the car already
// on screen, or a full load that HandleTick finishes later.
void FeGarageMain::SetRideInfo(RideInfo* ride, FECustomizationRecord* record)
{
    RideInfo* current = mGarageCarLoader != nullptr ? mGarageCarLoader->GetCurrentRideInfo() : nullptr;
    // A change of car type hides the old model for the whole load. With the same type, for
    // instance after a part change, the old model stays visible until the swap.
    if (current != nullptr && ride != nullptr && current->Type != ride->Type) {
        DisableCarRendering();
        if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(kMsgCarLoading, nullptr, nullptr);
    }
    if (ride != nullptr) ride->kurvikLoad = true;
    // The short route needs mCarState to be non-zero. While a load is pending, the rendering car
    // may still hold the previous description, so the new shape has to go through the loader with
    // everything else.
    if (Kurvik::mFastSculptEnabled && mCarState != 0 && ride != nullptr && mRenderingCar != nullptr) {
        // Sculpting: only the body's shape changes, the model stays.
        Kurvik::KurvikStateRecord shape;
        ride->mKurvik.Save(&shape);
        mRenderingCar->mRideInfo.mKurvik.Load(&shape);
        mCarState = 1;
        return;
    }
    // Has to run before LoadRideInfo, so that the loader is given a description that already
    // includes the dependent parts.
    HandleSpecialCustomization(ride, record);
    if (mGarageCarLoader != nullptr) mGarageCarLoader->LoadRideInfo(ride);
    // A null description or one without a car type leaves nothing to wait for, so the state
    // becomes 1 and HandleTick makes no swap.
    mCarState = ride != nullptr && ride->Type != CARTYPE_NONE ? 0 : 1;
}

// Changes the description in place, and the record too when there is one. The names are built from
// the car type's name: a rear bumper with KITNUMBER 3 looks up "<type>_KIT03_EXHAUST". Without a
// rear bumper the exhaust and brake lights stay as they are, and without a hood the engine does.
void FeGarageMain::HandleSpecialCustomization(RideInfo* ride, FECustomizationRecord* record)
{
    if (ride == nullptr) return;
    const char* type = GetCarTypeName(ride->Type);
    if (type == nullptr) type = "";
    if (const DBCarPart* rear = ride->GetPart(CARSLOTID_REAR_BUMPER)) {
        // A stock bumper counts as kit 0 whatever its KITNUMBER says, which leads to the KIT00
        // names.
        const bool stock = rear->GetAppliedAttributeIParam(bStringHash("STOCK"), 0) == 1;
        const int kit = stock ? 0 : rear->GetAppliedAttributeIParam(bStringHash("KITNUMBER"), 0);
        InstallPart(ride, record, CARSLOTID_EXHAUST, true, "%s_KIT%02d_EXHAUST", type, kit);

        char name[128];
        std::snprintf(name, sizeof(name), "%s_KIT%02d_LEFT_BRAKELIGHT", type, kit);
        DBCarPart* left = CarPartDB.GetFirstCarPart(kPartLookupLabel, ride->Type, kLeftBrakeLightSlot, bStringHash(name), -1);
        std::snprintf(name, sizeof(name), "%s_KIT%02d_RIGHT_BRAKELIGHT", type, kit);
        DBCarPart* right = CarPartDB.GetFirstCarPart(kPartLookupLabel, ride->Type, kRightBrakeLightSlot, bStringHash(name), -1);
        // One side with a model is enough to choose the kit's pair; the plain lights are used only
        // when both sides have none. Left and right are thus always taken from the same kit.
        if (HasStreamedModel(left) || HasStreamedModel(right)) {
            InstallPart(ride, record, kLeftBrakeLightSlot, true, left);
            InstallPart(ride, record, kRightBrakeLightSlot, true, right);
        } else {
            // The kit's own lights have no models: the plain lights stand in.
            InstallPart(ride, record, kLeftBrakeLightSlot, true, "%s_KIT00_LEFT_BRAKELIGHT", type);
            InstallPart(ride, record, kRightBrakeLightSlot, true, "%s_KIT00_RIGHT_BRAKELIGHT", type);
        }
    }
    if (const DBCarPart* hood = ride->GetPart(CARSLOTID_HOOD)) {
        // A stock hood takes the KIT00 engine. Any other hood picks by its group number, so group
        // 7 gives "<type>_STYLE07_ENGINE".
        if (hood->GetAppliedAttributeIParam(bStringHash("STOCK"), 0) == 1)
            InstallPart(ride, record, kEngineSlot, true, "%s_KIT00_ENGINE", type);
        else
            InstallPart(ride, record, kEngineSlot, true, "%s_STYLE%02d_ENGINE", type, hood->GetGroupNumber());
    }
}

// The other two overloads finish here, which keeps the description and the record in step. A null
// part is passed on to both, so a failed lookup still overwrites what was in the slot.
void FeGarageMain::InstallPart(RideInfo* ride, FECustomizationRecord* record, unsigned int slot, bool addToInventory,
                               DBCarPart* part)
{
    bAssertMsg(ride != nullptr, "ride");
    if (ride == nullptr) return;
    ride->SetPart(static_cast<int>(slot), part, true);
    if (record != nullptr) record->SetInstalledPart(static_cast<int>(slot), part, ride->Type, addToInventory);
}

// Looks the name up for this car type and this slot only, so the same hash can give different
// parts for different cars.
void FeGarageMain::InstallPart(RideInfo* ride, FECustomizationRecord* record, unsigned int slot, bool addToInventory,
                               unsigned int partNameHash)
{
    bAssertMsg(ride != nullptr, "ride");
    if (ride == nullptr) return;
    DBCarPart* part = CarPartDB.GetFirstCarPart(kPartLookupLabel, ride->Type, static_cast<int>(slot), partNameHash, -1);
    InstallPart(ride, record, slot, addToInventory, part);
}

// Formats the name and goes on by its hash. Names are cut at 127 characters, and a cut name would
// hash to something else and miss its part.
void FeGarageMain::InstallPart(RideInfo* ride, FECustomizationRecord* record, unsigned int slot, bool addToInventory,
                               const char* format, ...)
{
    char name[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(name, sizeof(name), format, args);
    va_end(args);
    InstallPart(ride, record, slot, addToInventory, bStringHash(name));
}

// ---- The car on its marker ------------------------------------------------------

void FeGarageMain::EnableCarRendering()
{
    if (mRenderingCar != nullptr) mRenderingCar->Visible = true;
}

void FeGarageMain::DisableCarRendering()
{
    if (mRenderingCar != nullptr) mRenderingCar->Visible = false;
}

// Without a marker the garage uses the world origin, so callers need no check of their own.
bVector3 FeGarageMain::GetFECarPosition() const
{
    return mCarPosition != nullptr ? mCarPosition->Position : bVector3(0.0f, 0.0f, 0.0f);
}

int FeGarageMain::GetCarType() const { return mRenderingCar != nullptr ? mRenderingCar->mRideInfo.Type : CARTYPE_NONE; }

// The flag has no effect: either value puts the car back on the default marker.
void FeGarageMain::SetSafehouseGeometry(bool) { SetTrackPositionMarker(kDefaultMarker); }

// A null or empty name means the default marker. An unknown name falls back to the default
// marker's position, while mTrackPositionMarkerName keeps the name that was asked for, cut to 31
// characters.
void FeGarageMain::SetTrackPositionMarker(const char* name)
{
    if (name == nullptr || name[0] == '\0') name = kDefaultMarker;
    std::snprintf(mTrackPositionMarkerName, sizeof(mTrackPositionMarkerName), "%s", name);
    mCarPosition = GetTrackPositionMarker(mTrackPositionMarkerName, 0);
    if (mCarPosition == nullptr) mCarPosition = GetTrackPositionMarker(kDefaultMarker, 0);
    if (mCarPosition != nullptr && mpCameraMover != nullptr) mpCameraMover->SetCarPosition(mCarPosition->Position);
}

void FeGarageMain::ShowBlackPoly()
{
    // IsUnplugMessageAllowed reads this flag, so the unplug message is refused for as long as the
    // black frame is up.
    mBlackPolyVisible = true;
    FE::Object::SetScript(PackageFilename, BlackPolyFrame, ShowBlackPolyFrame, true);
}

void FeGarageMain::HideBlackPoly()
{
    mBlackPolyVisible = false;
    FE::Object::SetScript(PackageFilename, BlackPolyFrame, HideBlackPolyFrame, true);
}

// Rebuilds the car's position, body matrix, tyres and brakes from nothing on each call, so no
// rotation builds up from tick to tick.
void FeGarageMain::UpdateRenderingCarParameters(FrontEndRenderingCar* car)
{
    // Hiding here is one-way: this method never shows the car again. That takes a swap in
    // HandleTick, the end of a movie or a direct call to EnableCarRendering.
    if (car == nullptr || car->mRideInfo.Type == CARTYPE_NONE || HideEntireScreen != 0 || mGarageCarLoader == nullptr ||
        mGarageCarLoader->GetCurrentRideInfo() == nullptr) {
        DisableCarRendering();
        return;
    }
    if (CarTypeInfoArrayUpdated) CarTypeInfoArrayUpdated = false;
    bVector4 wheels[4];
    // Sums over the four wheels, averaged below to find the lift. With radii of 0.35 and wheel
    // centres at z -0.25, the lift is 0.35 + 0.25 = 0.6, which puts the centres at 0.35, one
    // radius above zero height.
    float radius = 0.0f, height = 0.0f;
    for (int i = 0; i < 4; ++i) {
        if (!car->LookupWheelPosition(static_cast<unsigned int>(i), &wheels[i])) wheels[i] = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
        wheels[i].w = 1.0f;
        float r = kUnknownWheelRadius;
        // The default is set again because a failed lookup might have written to r.
        if (!car->LookupWheelRadius(static_cast<unsigned int>(i), r)) r = kUnknownWheelRadius;
        radius += r;
        height += wheels[i].z;
    }
    car->LightsOn = 0;
    car->CopLightsOn = 0;
    const bVector3 marker = GetFECarPosition();
    // The wheels rest on the marker's ground.
    car->Position = bVector3(marker.x, marker.y, radius / 4.0f - height / 4.0f);
    // The order matters: identity first, then the marker's turn, and the translation row last.
    eIdentity(&car->BodyMatrix);
    eRotateZ(&car->BodyMatrix, &car->BodyMatrix, mCarPosition != nullptr ? mCarPosition->Angle : 0);
    // The body is drawn at its matrix, not at Position: without the lift the
    // car stands sunk through the floor, wheels and all, and only its
    // mirrored copy shows above it, upside down.
    car->BodyMatrix.v3 = bVector4(car->Position.x, car->Position.y, car->Position.z, 1.0f);

    // Converts degrees to a 16-bit angle where 65536 is a full turn: 45 degrees gives 2949120 /
    // 360 = 8192. A negative angle wraps, so -45 becomes 57344, the same turn the other way.
    const unsigned short steer = static_cast<unsigned short>(static_cast<int>(65536.0f * CarSelectTireSteerAngle) / 360);
    bMatrix4 tyres[4], brakes[4];
    for (int i = 0; i < 4; ++i) {
        eIdentity(&tyres[i]);
        eIdentity(&brakes[i]);
        // Only wheels 0 and 1 steer. Their brakes get the same turn, so they stay lined up with
        // the tyres.
        if (i < 2) {
            eRotateZ(&tyres[i], &tyres[i], steer);
            eRotateZ(&brakes[i], &brakes[i], steer);
        }
        // Written after the rotation, so each wheel turns about its own centre.
        tyres[i].v3 = brakes[i].v3 = wheels[i];
    }
    car->SetTireMatrices(tyres);
    car->SetBrakeMatrices(brakes);
}
