// The "Profile" script object: naming, listing and choosing the six user
// profiles, and buying and selling the cars they own.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class UserProfile;

class ProfileCmdTranslator : public FytBaseCmdTranslator {
public:
    static constexpr int USER_PROFILE_NAME_ALLOCATION = 32;
    // The slot of the shared quick-race cars in the car methods.
    static constexpr int kQuickRaceSlot = -1;

    ProfileCmdTranslator() : FytBaseCmdTranslator("Profile") {}
    void Initialize() override;

    // False, with the old name kept, when no free name fits.
    static bool SetProfileName(int slot, const char* name);
    // The new car's handle, or -1 when the cash or the stable's places do not allow it.
    static int BuyCar(int slot, unsigned int carHandle);
    static void SellCar(int slot, unsigned int carHandle);
    static bool IsCarLoaded(unsigned int carHandle);
    // Six entries: a profile with a name, else undefined.
    static FytValue* GetProfileList();
    // The profile of a slot from a movie, or null when there is none.
    static UserProfile* Profile(int slot);

private:
#define PROFILE_SCRIPT_METHODS(X)                                                                             \
    X(ResetProfile) X(SetProfileName) X(GetProfile) X(GetProfileList) X(SelectProfile) X(GetSelectedProfile) \
    X(BuyCar) X(SellCar) X(IsCarLoaded) X(UnloadProfileCars) X(GetAvailableCustomizationSlot)
#define PROFILE_DECLARE_METHOD(name)                 \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    PROFILE_SCRIPT_METHODS(PROFILE_DECLARE_METHOD)
#undef PROFILE_DECLARE_METHOD
};
