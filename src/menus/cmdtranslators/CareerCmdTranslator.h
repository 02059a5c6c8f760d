// The "Career" script object: what the career menus read of a player's
// career (summary, personal bests, the cups, cities and events with their
// stars, the grand prix), the career cursor of the data layer, and the
// notices of what the player has newly unlocked with the marks that clear
// them, the ranking and the drag tutorial flag; and which of the profile's
// career cars the player drives.
//
// The player argument is a player index 0 to 3. A cup above 2 reads as 2.
// An index from a movie that names no player, city or event is the movie's
// fault: reported, and the method answers undefined.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class CareerSettings;
class UserProfile;

class CareerCmdTranslator : public FytBaseCmdTranslator {
public:
    struct sCompletionStatus {
        unsigned int numEvents = 0;
        unsigned int numUnlocked = 0;
        unsigned int numCompleted = 0;
        unsigned int numAwardedStars = 0;
    };
    struct worldTourSortingNode {
        unsigned char key = 255;
        unsigned int raceHash = 0;
        unsigned int binValue = 0;
    };

    CareerCmdTranslator() : FytBaseCmdTranslator("Career") {}
    ~CareerCmdTranslator() override = default;
    void Initialize() override;

    // The player's profile, or null (reported when the index names no player).
    static UserProfile* Profile(int player);
    // The events of the bins of a cup, and of one city when cityName is not null.
    static sCompletionStatus GetEventsStatus(int player, const char* cupName, const char* cityName);
    // Inserts a node into nodes[0..n) kept in ascending key order; an equal key
    // goes after the one there, and the last node falls off a full array.
    static void AddAndSort(worldTourSortingNode* nodes, int n, unsigned char key, unsigned int raceHash,
                           unsigned int binValue);
    // The front end's car-part number of an unlock type: 0 to 4, -1 for no car part.
    static int GetFEFriendlyCarPartID(unsigned int type);

    // The answers of the script methods of the same names.
    static FytValue* GetPlayerCareerData(int player);
    static FytValue* GetPlayerCareerStatistics(int player);
    static FytValue* GetPlayerEventCareerData(int player, unsigned int cup, int city, int event);
    static FytValue* GetCupCompletionStatus(int player);
    static FytValue* GetCityCompletionStatus(int player, unsigned int cup);
    static FytValue* GetWorldTourEvents(int player, unsigned int cup, int city);
    static FytValue* GetCityStatistics(int player, unsigned int cup, int city);
    static FytValue* GetGrandPrixStatus(int player, unsigned int cup);
    static FytValue* GetNewlyUnlockedEvents(int player);
    static FytValue* GetRankingInfo(int player);
    static FytValue* GetListOfNewlyUnlockedCars(int player);
    static FytValue* GetListOfNewlyUnlockedCarParts(int player);
    static FytValue* GetListOfNewlyUnlockedStickersAndBrushes(int player);

private:
#define CAREER_SCRIPT_METHODS(X)                                                                                  \
    X(GetPlayerCareerData) X(GetPlayerCareerStatistics) X(GetPlayerEventCareerData) X(GetCupCompletionStatus)     \
    X(GetCityCompletionStatus) X(GetWorldTourEvents) X(GetCityStatistics) X(SetCupIndex) X(GetCupIndex)           \
    X(SetCityIndex) X(GetCityIndex) X(SetEventIndex) X(GetEventIndex) X(GetGrandPrixStatus) X(DidPlayerVisitCity) \
    X(SetCityVisited) X(ResetCupNewlyUnlockedFlag) X(ResetCityNewlyUnlockedFlag) X(ResetEventNewlyUnlockedFlag)   \
    X(ResetRankingNewlyUnlockedFlag) X(GetNewlyUnlockedEvents) X(GetRankingInfo) X(GetListOfNewlyUnlockedCars)    \
    X(ResetNewlyUnlockedCarFlag) X(GetListOfNewlyUnlockedCarParts) X(ResetNewlyUnlockedCarPartFlag)              \
    X(GetListOfNewlyUnlockedStickersAndBrushes) X(ResetNewlyUnlockedStickersAndBrushesFlag)                       \
    X(DidPlayerSeeDragTutorial) X(SetDragTutorialSeen) X(GetCareerCar) X(SetCareerCar)
#define CAREER_DECLARE_METHOD(name)                  \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    CAREER_SCRIPT_METHODS(CAREER_DECLARE_METHOD)
#undef CAREER_DECLARE_METHOD
};
