// The "Career" script object: its method table and the reading of each
// call's arguments; the answers are made in CareerProgress.cpp and
// CareerUnlockNotices.cpp.
#include "menus/cmdtranslators/CareerCmdTranslator.h"

#include <algorithm>

#include "database/CareerSettings.h"
#include "database/DALManager.h"
#include "database/UserProfile.h"
#include "frontend/FEManager.h"
#include "fyt/value/FytValue.h"
#include "menus/cmdtranslators/CareerShared.h"

using CareerCmds::NoAnswer;

namespace {

// Reads the arguments of the "Career" calls, checks them and passes them to the answer methods, or
// changes the career or its cursor directly. Arguments come in through CareerArgInt and ArgCup;
// CallCareer and CityAnswer then test ArgumentsFailed once for the whole call, so the arguments
// must be read before either test. The cup, city and event cursor lives in the data layer under
// the three ids here, not in this class. The Reset methods clear the marks that the answer methods
// report as newly unlocked, writing straight into the player's CareerSettings.
constexpr int kDALCareerCup = DALManager::kCareerCup;
constexpr int kDALCareerCity = 6001;
constexpr int kDALCareerEvent = 6002;
// The highest cup index, 2 with three cups. Cup arguments are held to it so that they can index
// the per-cup arrays directly.
constexpr unsigned int kLastCup = MAX_CUPS - 1;

int CareerArgInt(int index) { return CareerCmdTranslator::GetFytInt(index); }
// A cup argument: read unsigned, so a negative one is as high as any, then
// held to the last cup.
unsigned int ArgCup(int index) { return std::min(static_cast<unsigned int>(CareerArgInt(index)), kLastCup); }

// The player's career when the call's arguments read well and name a player with a profile.
CareerSettings* CallCareer(int player)
{
    // The player argument is evaluated before this test runs, so CallCareer(CareerArgInt(0)) also
    // catches a failure in reading the player itself. Callers with more arguments read them all
    // before calling.
    return CareerCmdTranslator::ArgumentsFailed() ? nullptr : CareerCmds::Career(player);
}

// The answer for the call's (player, cup, city).
FytValue* CityAnswer(FytValue* (*answer)(int, unsigned int, int))
{
    const int player = CareerArgInt(0);
    // A cup of -1 becomes 4294967295 as unsigned and is then held to 2, so the answer method gets
    // an index from 0 to 2. The city is passed on as read, and the answer methods check it
    // themselves.
    const unsigned int cup = ArgCup(1);
    const int city = CareerArgInt(2);
    return CareerCmdTranslator::ArgumentsFailed() ? NoAnswer() : answer(player, cup, city);
}

FytValue* DALIndex(int id, const char* member)
{
    // Stays the answer if GetInt writes nothing, so a script reads -1 for a cursor that has no
    // value.
    int value = -1;
    DALManager::Get().GetInt(id, value, -1, -1, -1);
    FytValue* result = FytExtObject::CreateNewFytObject(1);
    CareerCmdTranslator::SetFytMember(result, member, value);
    return result;
}

}  // namespace

void CareerCmdTranslator::Initialize()
{
// Registers each name of the header's list under that same name, with its own psMethod_ slot. The
// list also declares the methods, so a name added there needs an sMethod_ definition, here or in
// another source file of the class.
#define CAREER_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    CAREER_SCRIPT_METHODS(CAREER_REGISTER_METHOD)
#undef CAREER_REGISTER_METHOD
}

UserProfile* CareerCmdTranslator::Profile(int player)
{
    // The range test comes first because the index is handed straight to the front end manager. A
    // bad index is reported as the movie's fault; a missing manager gives null without a report,
    // as the movie did nothing wrong.
    if (player < 0 || player >= FEManager::kNumPlayers) {
        ReportArgumentFault("\"Invalid player index\" %d", player);
        return nullptr;
    }
    return FEManager::mInstance != nullptr ? FEManager::mInstance->GetUserProfile(player) : nullptr;
}

// ---- progress, events and statistics ----

FytValue* CareerCmdTranslator::sMethod_GetPlayerCareerData(FytValue*, int) { return GetPlayerCareerData(CareerArgInt(0)); }

FytValue* CareerCmdTranslator::sMethod_GetPlayerCareerStatistics(FytValue*, int)
{
    return GetPlayerCareerStatistics(CareerArgInt(0));
}

FytValue* CareerCmdTranslator::sMethod_GetPlayerEventCareerData(FytValue*, int)
{
    const int player = CareerArgInt(0);
    const unsigned int cup = ArgCup(1);
    const int city = CareerArgInt(2);
    const int event = CareerArgInt(3);
    // Tested once after all four reads, so one unreadable argument stops the call before the
    // career is looked up.
    if (ArgumentsFailed()) return NoAnswer();
    return GetPlayerEventCareerData(player, cup, city, event);
}

FytValue* CareerCmdTranslator::sMethod_GetCupCompletionStatus(FytValue*, int)
{
    return GetCupCompletionStatus(CareerArgInt(0));
}

FytValue* CareerCmdTranslator::sMethod_GetCityCompletionStatus(FytValue*, int)
{
    const int player = CareerArgInt(0);
    const unsigned int cup = ArgCup(1);
    if (ArgumentsFailed()) return NoAnswer();
    return GetCityCompletionStatus(player, cup);
}

// CityAnswer reads (player, cup, city) for both this method and GetCityStatistics, so a change to
// that argument order affects the two together.
FytValue* CareerCmdTranslator::sMethod_GetWorldTourEvents(FytValue*, int) { return CityAnswer(&GetWorldTourEvents); }

FytValue* CareerCmdTranslator::sMethod_GetCityStatistics(FytValue*, int) { return CityAnswer(&GetCityStatistics); }

FytValue* CareerCmdTranslator::sMethod_SetCupIndex(FytValue*, int)
{
    const int cup = CareerArgInt(0);
    // A cup above the last is stored as the last: 7 becomes 2. When the argument can't be read,
    // the cursor keeps its old value.
    if (!ArgumentsFailed()) DALManager::Get().SetInt(kDALCareerCup, std::min(cup, static_cast<int>(kLastCup)), -1, -1, -1);
    return NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_GetCupIndex(FytValue*, int) { return DALIndex(kDALCareerCup, "cupIndex"); }

FytValue* CareerCmdTranslator::sMethod_SetCityIndex(FytValue*, int)
{
    const int city = CareerArgInt(0);
    // Stored without an upper limit, unlike the cup. A city past the last one is therefore kept,
    // and GetPlayerEventCareerData takes such a city to mean the cup's grand prix.
    if (!ArgumentsFailed()) DALManager::Get().SetInt(kDALCareerCity, city, -1, -1, -1);
    return NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_GetCityIndex(FytValue*, int) { return DALIndex(kDALCareerCity, "cityIndex"); }

FytValue* CareerCmdTranslator::sMethod_SetEventIndex(FytValue*, int)
{
    const int event = CareerArgInt(0);
    if (!ArgumentsFailed()) DALManager::Get().SetInt(kDALCareerEvent, event, -1, -1, -1);
    return NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_GetEventIndex(FytValue*, int) { return DALIndex(kDALCareerEvent, "evtIndex"); }

FytValue* CareerCmdTranslator::sMethod_GetGrandPrixStatus(FytValue*, int)
{
    const int player = CareerArgInt(0);
    const unsigned int cup = ArgCup(1);
    if (ArgumentsFailed()) return NoAnswer();
    return GetGrandPrixStatus(player, cup);
}

// The visits are kept in the first cup's cities.
FytValue* CareerCmdTranslator::sMethod_DidPlayerVisitCity(FytValue*, int)
{
    const int city = CareerArgInt(0);
    // The city is argument 0 and the player argument 1 here and in SetCityVisited, the reverse of
    // the methods that take (player, cup, city).
    CareerSettings* career = CallCareer(CareerArgInt(1));
    if (career == nullptr) return NoAnswer();
    const CityCareerInformation* info = career->GetCityInformation(0, static_cast<unsigned int>(city));
    // The city isn't checked beforehand; the lookup's null is what marks it as naming none, and
    // only then is the movie's fault reported.
    if (info == nullptr) {
        ReportArgumentFault("no city %d", city);
        return NoAnswer();
    }
    return FytValueFactory::CreateBoolean(info->visitedOnce);
}

FytValue* CareerCmdTranslator::sMethod_SetCityVisited(FytValue*, int)
{
    const int city = CareerArgInt(0);
    CareerSettings* career = CallCareer(CareerArgInt(1));
    if (career == nullptr) return NoAnswer();
    // Only ever sets the mark, so repeating the call does no harm to the record. It writes to cup
    // 0, where DidPlayerVisitCity looks.
    if (CityCareerInformation* info = career->GetCityInformation(0, static_cast<unsigned int>(city)))
        info->visitedOnce = true;
    else
        ReportArgumentFault("no city %d", city);
    return NoAnswer();
}

// ---- unlock notices, ranking and tutorial flags ----

FytValue* CareerCmdTranslator::sMethod_ResetCupNewlyUnlockedFlag(FytValue*, int)
{
    // Clears the flag that GetCupCompletionStatus answers as "newlyUnlockedCup"; which cup is
    // unlocked stays as it is.
    if (CareerSettings* career = CallCareer(CareerArgInt(0))) career->mCupNewlyUnlocked = false;
    return NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_ResetCityNewlyUnlockedFlag(FytValue*, int)
{
    const int player = CareerArgInt(0);
    const unsigned int cup = ArgCup(1);
    const int city = CareerArgInt(2);
    CareerSettings* career = CallCareer(player);
    if (career == nullptr) return NoAnswer();
    // Moves the city to plain unlocked, whatever its state was, so GetCityCompletionStatus then
    // answers 0 for its "cityNewlyUnlocked_" member. A city the career lacks is passed over
    // without a report.
    if (CityCareerInformation* info = career->GetCityInformation(cup, static_cast<unsigned int>(city)))
        info->unlockState = eUNLOCK_STATE_UNLOCKED;
    return NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_ResetEventNewlyUnlockedFlag(FytValue*, int)
{
    const int player = CareerArgInt(0);
    const unsigned int cup = ArgCup(1);
    const int city = CareerArgInt(2);
    const int event = CareerArgInt(3);
    CareerSettings* career = CallCareer(player);
    if (career == nullptr) return NoAnswer();
    // The new mark belongs to one event of one city in one cup, so clearing it leaves the same
    // city's other events alone.
    if (EventCareerInformation* info =
            career->GetEventInformation(cup, static_cast<unsigned int>(city), static_cast<unsigned int>(event)))
        info->unlockState = eUNLOCK_STATE_UNLOCKED;
    return NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_ResetRankingNewlyUnlockedFlag(FytValue*, int)
{
    // There is no flag to clear for the ranking: the current ranking is recorded as the last one
    // reported, so the two are equal until the ranking changes again.
    if (CareerSettings* career = CallCareer(CareerArgInt(0))) career->mLastReportedRanking = career->GetCurrentRanking();
    return NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_GetNewlyUnlockedEvents(FytValue*, int) { return GetNewlyUnlockedEvents(CareerArgInt(0)); }

FytValue* CareerCmdTranslator::sMethod_GetRankingInfo(FytValue*, int) { return GetRankingInfo(CareerArgInt(0)); }

FytValue* CareerCmdTranslator::sMethod_GetListOfNewlyUnlockedCars(FytValue*, int)
{
    return GetListOfNewlyUnlockedCars(CareerArgInt(0));
}

FytValue* CareerCmdTranslator::sMethod_GetListOfNewlyUnlockedCarParts(FytValue*, int)
{
    return GetListOfNewlyUnlockedCarParts(CareerArgInt(0));
}

FytValue* CareerCmdTranslator::sMethod_GetListOfNewlyUnlockedStickersAndBrushes(FytValue*, int)
{
    return GetListOfNewlyUnlockedStickersAndBrushes(CareerArgInt(0));
}

namespace {

// Clears the new mark of the player's unlock of that id and kind.
FytValue* CareerMarkOld(unsigned int typeMask)
{
    const int player = CareerArgInt(0);
    const int id = CareerArgInt(1);
    // The id and the kind together pick the unlock. The script's number is signed, and the cast
    // keeps its 32 bits, so an id above 2147483647 that arrives as a negative number is restored.
    if (CareerSettings* career = CallCareer(player))
        career->mUnlockedAssets.SetUnlockableToOld(static_cast<unsigned int>(id), typeMask);
    return NoAnswer();
}

}  // namespace

FytValue* CareerCmdTranslator::sMethod_ResetNewlyUnlockedCarFlag(FytValue*, int) { return CareerMarkOld(eUNLOCKABLE_TYPE_CAR); }

FytValue* CareerCmdTranslator::sMethod_ResetNewlyUnlockedCarPartFlag(FytValue*, int)
{
    return CareerMarkOld(eUNLOCKABLE_TYPE_CARPART);
}

FytValue* CareerCmdTranslator::sMethod_ResetNewlyUnlockedStickersAndBrushesFlag(FytValue*, int)
{
    return CareerMarkOld(eUNLOCKABLE_TYPE_STICKER_BRUSH);
}

FytValue* CareerCmdTranslator::sMethod_DidPlayerSeeDragTutorial(FytValue*, int)
{
    CareerSettings* career = CallCareer(CareerArgInt(0));
    // Undefined means there was no career to ask, which a script can tell apart from false, the
    // tutorial not yet seen.
    return career != nullptr ? FytValueFactory::CreateBoolean(career->mPlayedDragTutorial) : NoAnswer();
}

FytValue* CareerCmdTranslator::sMethod_SetDragTutorialSeen(FytValue*, int)
{
    if (CareerSettings* career = CallCareer(CareerArgInt(0))) career->mPlayedDragTutorial = true;
    return NoAnswer();
}
