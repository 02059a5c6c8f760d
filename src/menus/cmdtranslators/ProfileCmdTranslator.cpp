// The "Profile" script object over the front-end manager's user profiles
// and the global profile's car stable.
#include "menus/cmdtranslators/ProfileCmdTranslator.h"

#include <cstdio>
#include <cstring>

#include "database/CareerSettings.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "database/carstable/FECarImageRecords.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "main/Startup.h"

namespace {

// The name that opens the whole career of the profile given it.
constexpr const char* kCheatName = "QUARVELT";
// The longest name in characters, leaving one byte of the allocation for the terminator.
constexpr int kMaxNameLength = ProfileCmdTranslator::USER_PROFILE_NAME_ALLOCATION - 1;

FytValue* ProfileNoAnswer() { return FytExtObject::GetUndefinedValue(); }

void ProfileMember(FytValue* object, const char* name, FytValue* value)
{
    const QxStringC key(name);
    FytExtObject::SetVariable(object, &key, value);
}

FEManager* FrontEnd() { return FEManager::mInstance; }

void StoreName(UserProfile& profile, const char* name)
{
    // The whole buffer is cleared first, so no end of a longer old name stays behind the new
    // terminator. The copy cuts a name that is too long.
    std::memset(profile.mName, 0, sizeof(profile.mName));
    std::snprintf(profile.mName, sizeof(profile.mName), "%s", name);
}

// Callers must ask ArgumentsFailed after their last read and before they use the value.
int ProfileArgInt(int index) { return ProfileCmdTranslator::GetFytInt(ProfileCmdTranslator::GetFytValue(index), nullptr); }

FytValue* ProfileSummary(int slot, const UserProfile& profile)
{
    FytValue* entry = FytExtObject::CreateNewFytObject();
    ProfileMember(entry, "slot", FytValueFactory::CreateInteger(slot));
    ProfileMember(entry, "name", FytValueFactory::CreateString(profile.mName));
    return entry;
}

int Stars(UserProfile& profile) { return static_cast<int>(profile.mCareerSettings.GetNumberOfStars(nullptr, nullptr)); }

}  // namespace

void ProfileCmdTranslator::Initialize()
{
#define PROFILE_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    PROFILE_SCRIPT_METHODS(PROFILE_REGISTER_METHOD)
#undef PROFILE_REGISTER_METHOD
}

// Lets callers pass a slot straight from a script: one out of range, or a missing front end, gives
// null. A result that isn't null also proves that FrontEnd() can be used. The car methods handle
// kQuickRaceSlot before they come here.
UserProfile* ProfileCmdTranslator::Profile(int slot)
{
    if (FrontEnd() == nullptr || slot < 0 || slot >= UserProfile::kNumSlots) return nullptr;
    return FrontEnd()->GetProfile(slot);
}

// Stores the name, or the name with one digit added when it is taken. If "RACER" and "RACER1" are
// in use, the profile becomes "RACER2". When "RACER9" is taken as well, the call fails. Nothing in
// the profile changes before a free name is found.
bool ProfileCmdTranslator::SetProfileName(int slot, const char* name)
{
    UserProfile* profile = Profile(slot);
    if (profile == nullptr || name == nullptr) return false;
    // The stored name always keeps its terminator.
    char wanted[USER_PROFILE_NAME_ALLOCATION];
    // A name that is too long is cut here first, so the uniqueness test sees the text that would
    // be stored.
    std::snprintf(wanted, sizeof(wanted), "%s", name);
    char chosen[USER_PROFILE_NAME_ALLOCATION];
    std::memcpy(chosen, wanted, sizeof(chosen));
    if (!FrontEnd()->IsUniqueName(wanted)) {
        const size_t length = std::strlen(wanted);
        bool found = false;
        // A name that already has kMaxNameLength characters has no room for a digit, so the loop
        // doesn't run and the rename fails.
        for (char digit = '1'; digit <= '9' && !found && length + 1 <= static_cast<size_t>(kMaxNameLength); ++digit) {
            // The loop's bound leaves room for the digit and the terminator.
            std::memcpy(chosen, wanted, length);
            chosen[length] = digit;
            chosen[length + 1] = '\0';
            // `found` ends the loop before `chosen` is overwritten, so it still holds the free
            // name.
            found = FrontEnd()->IsUniqueName(chosen);
        }
        if (!found) {
            // The name comes from a script: report it without the name, keep the old one.
            OSReport("ProfileCmdTranslator: no free name for profile %d; it keeps its name\n", slot);
            return false;
        }
    }
    StoreName(*profile, chosen);
    // The comparison uses the name as asked for, not as stored, so the unlock also works when a
    // digit had to be added.
    if (std::strcmp(wanted, kCheatName) == 0) profile->mCareerSettings.UnlockEverythingCheat();
    // Each successful naming sets the date again, so GetProfile shows the time of the last one.
    profile->mCreationDate = OSGetTime();
    return true;
}

// Answers the new car's handle, or -1 on failure. The quick-race slot gets a custom car without
// payment; a career profile pays the cost of the source record.
int ProfileCmdTranslator::BuyCar(int slot, unsigned int carHandle)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return -1;
    if (slot == kQuickRaceSlot) {
        FECarRecord* car = stable->CreateNewCustomCar(carHandle);
        return car != nullptr ? static_cast<int>(car->Handle) : -1;
    }
    UserProfile* profile = Profile(slot);
    FECarRecord* source = stable->GetCarRecordByHandle(carHandle);
    if (profile == nullptr || source == nullptr) return -1;
    const int price = source->GetCost();
    CareerSettings& career = profile->mCareerSettings;
    // Spending the last of the cash is allowed: with 500 in hand, a price of 500 leaves 0 and
    // passes, while 501 is refused.
    if (career.CurrentCash - price < 0) return -1;
    FECarRecord* car = stable->CreateNewCareerCar(carHandle, slot);
    if (car == nullptr) return -1;
    // The cash is taken only after the car has been made, so a failed creation costs nothing.
    career.CurrentCash -= price;
    return static_cast<int>(car->Handle);
}

// Removing a quick-race car pays nothing. A career sale pays half the cost.
void ProfileCmdTranslator::SellCar(int slot, unsigned int carHandle)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return;
    if (slot == kQuickRaceSlot) {
        stable->DeleteCustomCar(carHandle);
        return;
    }
    UserProfile* profile = Profile(slot);
    FECarRecord* car = stable->GetCarRecordByHandle(carHandle);
    // Only a car that is there earns money.
    if (profile == nullptr || car == nullptr) return;
    // Paid before the record is deleted, because the cost is read from it. The division drops the
    // remainder: a cost of 1001 pays 500.
    profile->mCareerSettings.IncrementCash(car->GetCost() / 2);
    stable->DeleteCareerCar(carHandle, true);
}

// False only when a paint or logo record exists but has no image data yet. An unknown car, a car
// with neither handle and a handle without a record all count as loaded, so a movie waiting for
// true isn't held up by them.
bool ProfileCmdTranslator::IsCarLoaded(unsigned int carHandle)
{
    // With the memory-card switch off, the answer is true without looking at the car.
    if (IsMemcardEnabled == 0) return true;
    FEPlayerCarDB* stable = GetGlobalCarStable();
    FECarRecord* car = stable != nullptr ? stable->GetCarRecordByHandle(carHandle) : nullptr;
    if (car == nullptr) return true;
    if (car->CarPaintHandle != FECarRecord::kNoHandle) {
        const FECarPaintRecord* paint = stable->GetCarPaintRecordByHandle(car->CarPaintHandle);
        if (paint != nullptr && paint->ImageData == nullptr) return false;
    }
    if (car->LogoPaintHandle != FECarRecord::kNoHandle) {
        const FELogoPaintRecord* logo = stable->GetLogoPaintRecordByHandle(car->LogoPaintHandle);
        if (logo != nullptr && logo->ImageData == nullptr) return false;
    }
    return true;
}

FytValue* ProfileCmdTranslator::sMethod_ResetProfile(FytValue*, int)
{
    const int slot = ProfileArgInt(0);
    // The Profile lookup serves as the check of both the slot and the front end before the reset.
    if (!ArgumentsFailed() && Profile(slot) != nullptr) FrontEnd()->ResetProfile(slot);
    return ProfileNoAnswer();
}

FytValue* ProfileCmdTranslator::sMethod_SetProfileName(FytValue*, int)
{
    const int slot = ProfileArgInt(0);
    const FytShortString name = GetFytString(1);
    if (!ArgumentsFailed()) SetProfileName(slot, name.c_str());
    return ProfileNoAnswer();
}

FytValue* ProfileCmdTranslator::sMethod_GetProfile(FytValue*, int)
{
    const int slot = ProfileArgInt(0);
    UserProfile* profile = ArgumentsFailed() ? nullptr : Profile(slot);
    if (profile == nullptr) return ProfileNoAnswer();
    OSCalendarTime date{};
    OSTicksToCalendarTime(profile->mCreationDate, &date);
    FytValue* result = ProfileSummary(slot, *profile);
    ProfileMember(result, "creation_d", FytValueFactory::CreateInteger(date.mday));
    // The month is copied without adjustment, so the movie has to follow the way OSCalendarTime
    // counts months.
    ProfileMember(result, "creation_m", FytValueFactory::CreateInteger(date.mon));
    ProfileMember(result, "creation_y", FytValueFactory::CreateInteger(date.year));
    ProfileMember(result, "cash", FytValueFactory::CreateInteger(profile->mCareerSettings.CurrentCash));
    ProfileMember(result, "stars", FytValueFactory::CreateInteger(Stars(*profile)));
    return result;
}

FytValue* ProfileCmdTranslator::sMethod_GetProfileList(FytValue*, int) { return GetProfileList(); }

FytValue* ProfileCmdTranslator::GetProfileList()
{
    FytValue* entries[UserProfile::kNumSlots];
    for (int i = 0; i < UserProfile::kNumSlots; ++i) {
        UserProfile* profile = Profile(i);
        // An empty name marks an unused slot. It gets undefined instead of being left out, so an
        // entry's index in the array is still its slot number.
        if (profile == nullptr || profile->mName[0] == '\0') {
            entries[i] = ProfileNoAnswer();
            continue;
        }
        entries[i] = ProfileSummary(i, *profile);
        ProfileMember(entries[i], "cash", FytValueFactory::CreateInteger(profile->mCareerSettings.CurrentCash));
        ProfileMember(entries[i], "stars", FytValueFactory::CreateInteger(Stars(*profile)));
    }
    return CreateFytValue(entries, UserProfile::kNumSlots);
}

FytValue* ProfileCmdTranslator::sMethod_SelectProfile(FytValue*, int)
{
    const int slot = ProfileArgInt(1);  // the first argument is not read
    // The choice applies to player 0, the same player that GetSelectedProfile asks about.
    if (!ArgumentsFailed() && Profile(slot) != nullptr) FrontEnd()->SetPlayerProfileIndex(0, slot);
    return ProfileNoAnswer();
}

FytValue* ProfileCmdTranslator::sMethod_GetSelectedProfile(FytValue*, int)
{
    if (FrontEnd() == nullptr) return ProfileNoAnswer();
    FytValue* result = FytExtObject::CreateNewFytObject();
    ProfileMember(result, "slot", FytValueFactory::CreateInteger(FrontEnd()->GetPlayerProfileIndex(0)));
    return result;
}

FytValue* ProfileCmdTranslator::sMethod_BuyCar(FytValue*, int)
{
    const int slot = ProfileArgInt(0);
    const int handle = ProfileArgInt(1);
    if (ArgumentsFailed()) return ProfileNoAnswer();
    const int car = BuyCar(slot, static_cast<unsigned int>(handle));
    // The failure value -1 becomes undefined for the movie; a handle goes out as a signed integer,
    // and the car methods cast it back to unsigned when it returns.
    return car == -1 ? ProfileNoAnswer() : FytValueFactory::CreateInteger(car);
}

FytValue* ProfileCmdTranslator::sMethod_SellCar(FytValue*, int)
{
    const int slot = ProfileArgInt(0);
    const int handle = ProfileArgInt(1);
    if (!ArgumentsFailed()) SellCar(slot, static_cast<unsigned int>(handle));
    return ProfileNoAnswer();
}

FytValue* ProfileCmdTranslator::sMethod_IsCarLoaded(FytValue*, int)
{
    const int handle = ProfileArgInt(0);
    return ArgumentsFailed() ? ProfileNoAnswer() : FytValueFactory::CreateBoolean(IsCarLoaded(static_cast<unsigned int>(handle)));
}

// Answers true even when there was nothing to release, such as for an invalid slot. Only a bad
// argument gives undefined.
FytValue* ProfileCmdTranslator::sMethod_UnloadProfileCars(FytValue*, int)
{
    const int slot = ProfileArgInt(0);
    if (ArgumentsFailed()) return ProfileNoAnswer();
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable != nullptr && Profile(slot) != nullptr) {
        stable->ReleaseCarPaintRecord(slot);
        stable->ReleaseLogoPaintRecord(slot);
    }
    return FytValueFactory::CreateBoolean(true);
}

// Quick-race cars and each profile's career cars have separate free counts. A missing stable or
// profile answers 0, so undefined is left for a bad argument.
FytValue* ProfileCmdTranslator::sMethod_GetAvailableCustomizationSlot(FytValue*, int)
{
    const int slot = ProfileArgInt(0);
    if (ArgumentsFailed()) return ProfileNoAnswer();
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return FytValueFactory::CreateInteger(0);
    if (slot == kQuickRaceSlot) return FytValueFactory::CreateInteger(stable->GetNumFreeQuickRaceCars());
    if (Profile(slot) == nullptr) return FytValueFactory::CreateInteger(0);
    return FytValueFactory::CreateInteger(stable->GetNumFreeCareerCars(slot));
}
