// The "Career" object's choice of car: which of the player's career cars he
// drives in the career's races and has on show in the garage.
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "menus/cmdtranslators/CareerCmdTranslator.h"
#include "menus/cmdtranslators/CareerShared.h"
#include "menus/cmdtranslators/GameCmdTranslator.h"

// The car's summary as "Game" gives it ("index" its place in the car
// table, for "Game"'s CycleCar), or undefined when the profile owns no
// career car.
FytValue* CareerCmdTranslator::sMethod_GetCareerCar(FytValue*, int)
{
    const int player = GetFytInt(0);
    const UserProfile* profile = ArgumentsFailed() ? nullptr : Profile(player);
    const FECarRecord* car = profile != nullptr ? profile->GetCareerCar() : nullptr;
    const FEPlayerCarDB* stable = GetGlobalCarStable();
    if (car == nullptr || stable == nullptr) return CareerCmds::NoAnswer();
    return GameCmdTranslator::CarSummary(*car, static_cast<int>(car - stable->CarTable), false);
}

// A handle that names none of the profile's career cars changes nothing.
FytValue* CareerCmdTranslator::sMethod_SetCareerCar(FytValue*, int)
{
    const int player = GetFytInt(0);
    const int handle = GetFytInt(1);
    UserProfile* profile = ArgumentsFailed() ? nullptr : Profile(player);
    if (profile != nullptr) profile->SetCareerCar(static_cast<unsigned int>(handle));
    return CareerCmds::NoAnswer();
}
