// The "FEGarage" script object over the open garage screen and its car loader.
#include "menus/cmdtranslators/GarageCmdTranslator.h"

#include "core/hash/bStringHash.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "frontend/GarageCarLoader.h"
#include "fyt/value/FytValue.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/garage/FeGarageMain.h"

namespace {

// Turns script calls on the garage object into work on three shared singletons: the open garage
// screen, the car loader and the customize manager. A script method reads its arguments, asks
// ArgumentsFailed and only then acts, mostly through a static function that C++ code can call too.
// The screen pointer is fetched again for each call and may be null, in which case camera and car
// calls do nothing. Apart from the loading question, the methods answer undefined, so a movie
// can't tell a refused call from one that worked.
FytValue* GarageNoAnswer() { return FytExtObject::GetUndefinedValue(); }
FeGarageMain* OpenGarage() { return FeGarageMain::spInstance; }

// The open garage when the call's one bool argument was good.
FeGarageMain* GarageForBool(bool& on)
{
    // The argument has to be read before ArgumentsFailed is asked. A null answer covers both a bad
    // argument and a closed garage, so callers need just one test, and `on` means something only
    // when the pointer is not null.
    on = GarageCmdTranslator::GetFytBool(GarageCmdTranslator::GetFytValue(0), nullptr);
    return GarageCmdTranslator::ArgumentsFailed() ? nullptr : OpenGarage();
}

}  // namespace

void GarageCmdTranslator::Initialize()
{
// The script name is the list entry itself turned into text, so a name added to the list in the
// header also needs a matching sMethod_ definition here.
#define GARAGE_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    GARAGE_SCRIPT_METHODS(GARAGE_REGISTER_METHOD)
#undef GARAGE_REGISTER_METHOD
}

void GarageCmdTranslator::SetRequireWorld(bool required)
{
    // The flag is stored even with the garage closed. The clean-up runs for true and false alike,
    // but only while the garage is open.
    if (FEManager::mInstance != nullptr) FEManager::mInstance->mRequireWorld = required;
    if (OpenGarage() != nullptr) GarageCarLoader::GetInstance()->CleanUp();
}

void GarageCmdTranslator::ChangeCar(int carHandle)
{
    FeGarageMain* garage = OpenGarage();
    if (garage == nullptr) return;
    // -1 has to be caught before the cast, which would turn it into the handle 0xFFFFFFFF. Other
    // negative values are ordinary handles with the top bit set, and the cast restores them.
    if (carHandle == -1)
        GarageCarLoader::GetInstance()->CleanUp();
    else
        garage->SetRideInfo(static_cast<unsigned int>(carHandle));
}

void GarageCmdTranslator::ChangeCarByName(const char* carName)
{
    FeGarageMain* garage = OpenGarage();
    if (garage == nullptr) return;
    FEPlayerCarDB* stable = GetGlobalCarStable();
    // A null name, an empty name, a missing stable and a name with no record all end as a null
    // car, which empties the garage below.
    FECarRecord* car = carName != nullptr && carName[0] != '\0' && stable != nullptr
                           ? stable->GetCarRecordByHash(bStringHashUpper(carName), kAnyCarRecord)
                           : nullptr;
    if (car == nullptr)
        GarageCarLoader::GetInstance()->CleanUp();
    else
        garage->SetRideInfo(car->Handle);
}

bool GarageCmdTranslator::IsCarLoading()
{
    // An open garage in state 0 settles the answer at once. Otherwise the part-load delay counts,
    // and only while the customize manager is active, so the answer can be true with the garage
    // closed.
    if (OpenGarage() != nullptr && OpenGarage()->mCarState == 0) return true;
    return CarCustomizeManager::isCustomizeManagerActive && gCarCustomizeManager.mPartLoadDelay.IsSet();
}

FytValue* GarageCmdTranslator::sMethod_SetRequireWorld(FytValue*, int)
{
    const bool required = GetFytBool(GetFytValue(0), nullptr);
    if (!ArgumentsFailed()) SetRequireWorld(required);
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_ChangeCar(FytValue*, int)
{
    const int handle = GetFytInt(GetFytValue(0), nullptr);
    if (!ArgumentsFailed()) ChangeCar(handle);
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_ChangeCarByName(FytValue*, int)
{
    const FytShortString name = GetFytString(0);
    if (!ArgumentsFailed()) ChangeCarByName(name.c_str());
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_IsCarLoading(FytValue*, int)
{
    return FytValueFactory::CreateBoolean(IsCarLoading());
}

FytValue* GarageCmdTranslator::sMethod_SetCarPosition(FytValue*, int)
{
    GetFytString(0);  // read; the garage has one place for the car
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_SetBlackCar(FytValue*, int)
{
    bool on = false;
    if (FeGarageMain* garage = GarageForBool(on)) garage->mCarShownLocked = on;
    return GarageNoAnswer();
}

// Reads no argument and changes nothing, but it is in the method list, so the name exists on the
// script object.
FytValue* GarageCmdTranslator::sMethod_SetCamera(FytValue*, int) { return GarageNoAnswer(); }

FytValue* GarageCmdTranslator::sMethod_SetCameraVOrbit(FytValue*, int)
{
    bool on = false;
    if (FeGarageMain* garage = GarageForBool(on)) garage->ChangeCameraOrbitLevel(on);
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_SetCameraHSpeed(FytValue*, int)
{
    const float speed = GetFytFloat(GetFytValue(0), nullptr);
    if (!ArgumentsFailed() && OpenGarage() != nullptr) OpenGarage()->SetCameraHRotateSpeed(speed);
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_SetCameraZoom(FytValue*, int)
{
    bool on = false;
    if (FeGarageMain* garage = GarageForBool(on)) garage->SetCameraZoom(on);
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_SetCameraUpdate(FytValue*, int)
{
    bool on = false;
    if (FeGarageMain* garage = GarageForBool(on)) garage->mUpdateCameraEnabled = on;
    return GarageNoAnswer();
}

FytValue* GarageCmdTranslator::sMethod_ResetCameraPosition(FytValue*, int)
{
    const int mode = GetFytInt(GetFytValue(0), nullptr);
    if (ArgumentsFailed() || OpenGarage() == nullptr) return GarageNoAnswer();
    // A mode from the movie outside the camera table changes nothing.
    if (mode < 0 || mode >= FeGarageMain::eCamera_NUM) return GarageNoAnswer();
    // The range test above makes this cast valid: only 0 to eCamera_NUM - 1 gets here.
    OpenGarage()->ResetCameraPosition(static_cast<FeGarageMain::eCameraMode>(mode));
    return GarageNoAnswer();
}
