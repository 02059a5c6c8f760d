// A player's career: cash, stars, the cup reached, the state of every city
// and event of the world tour, what the stars have unlocked, the tutorials
// seen and the career statistics.
#pragma once

#include "database/CareerStats.h"
#include "database/MemcardSavable.h"
#include "database/UnlockSystem.h"

constexpr int MAX_CUPS = 3;
constexpr int MAX_EVENTS = 8;
extern const char gCupStrings[MAX_CUPS][32];

// The cup of that name (exact), MAX_CUPS + 1 when none.
unsigned int GetCupIndex(const char* name);
// The city of that name (exact), MAX_CITIES + 1 when none.
unsigned int GetCityIndex(const char* name);
// The city's name; an index of no city is a caller's error (empty text).
const char* GetCityString(unsigned int index);

enum eUnlockState {
    eUNLOCK_STATE_LOCKED = 0,
    eUNLOCK_STATE_NEWLY_UNLOCKED = 1,
    eUNLOCK_STATE_UNLOCKED = 2,
};

struct EventCareerInformation {
    signed char bestObtainedRank = 8;  // 8 until placed in (a grand prix: 0 after a reset)
    bool obtainedStylePointSideObjective = false;
    bool obtainedBestLapTimeObjective = false;
    eUnlockState unlockState = eUNLOCK_STATE_LOCKED;
};

struct CityCareerInformation {
    bool visitedOnce = false;
    EventCareerInformation events[MAX_EVENTS];
    eUnlockState unlockState = eUNLOCK_STATE_LOCKED;
    int starRequirement = 0;  // the city's cheapest race bin; 0 while not known
};

struct CupCareerInformation {
    CityCareerInformation cities[MAX_CITIES];
    EventCareerInformation grandPrix;
};

class UserProfile;

class CareerSettings : public IMemcardSavable {
public:
    static constexpr unsigned int kStartingCash = 10000;
    static constexpr unsigned int kStarsPerRank = 50;
    static constexpr unsigned int kMaxRankStars = 450;
    static constexpr int kCheatCash = 10000000;
    // The car the cheat gives on top of every package.
    static constexpr const char* kCheatBonusCar = "mkestrel8";
    // The career fields, then the statistics.
    static constexpr unsigned int kSizeOfCareerData = 24 + MAX_CUPS * (18 + MAX_CITIES * (6 + MAX_EVENTS * 18));
    static constexpr unsigned int kSizeOfSaveData = kSizeOfCareerData + CareerStats::kSizeOfSaveData;

    explicit CareerSettings(UserProfile* owner = nullptr) : mpOwningProfile(owner) {}

    // A new career: starting cash, nothing won, then what no stars unlock.
    void Reset();
    // Never below 0; only money earned counts toward the total-cash statistic.
    void IncrementCash(int delta);
    // Null for a cup, city or event out of range.
    CupCareerInformation* GetCupInformation(unsigned int cup);
    CityCareerInformation* GetCityInformation(unsigned int cup, unsigned int city);
    EventCareerInformation* GetEventInformation(unsigned int cup, unsigned int city, unsigned int event);

    // 4 - rank for a podium, plus one per side objective.
    static unsigned int GetEventStars(const EventCareerInformation& event);
    // No cup name: every star earned. A city: its events' stars (0 unless
    // visited). A cup alone: its visited cities' stars.
    unsigned int GetNumberOfStars(const char* cupName, const char* cityName);
    // Adds the stars, reaches the cup, then unlocks every race bin the stars
    // and the cup now allow, with its races, cities and events, and awards
    // every reward package they earn. Silent for start-up, reset and load:
    // nothing is marked new.
    void AwardStars(unsigned char stars, unsigned char cup, bool silent);
    // Unlocks the package's cars, car parts, stickers and brushes, and gives
    // its stable cars to the owning profile unless skipCarStable; nothing for
    // a package the attributes lack.
    void AwardRewardPackage(unsigned int packageKey, bool silent, bool skipCarStable);
    // The package of a grand-prix place (1 to 3) of a cup, when it has one.
    void AwardGrandPrixRewardPackage(unsigned int cup, int rank, bool silent);
    // Cash, every package (no stable cars) and the bonus car.
    void UnlockEverythingCheat();
    unsigned char GetCurrentRanking() const { return static_cast<unsigned char>(mAwardedStars / kStarsPerRank); }
    // The stars of the next ranking; 0 at the top.
    unsigned int GetNextRankLevel() const;
    bool GotRewardToReport() const;

    char* SaveData(char* buffer, char* endOfBuffer) override;
    // Reads the career back, then rebuilds what it unlocks.
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }

    UserProfile* mpOwningProfile;
    unsigned int careerFlags = 0;
    unsigned int mAwardedStars = 0;
    int CurrentCash = 0;
    unsigned char mUnlockedCup = 0;
    bool mCupNewlyUnlocked = false;
    unsigned char mLastReportedRanking = 0;
    CupCareerInformation mCareerInformation[MAX_CUPS];
    UnlockSystem mUnlockedAssets;
    CareerStats mStats;
    bool mPlayedCircuitTutorial = false;
    bool mPlayedDragTutorial = false;
    bool mPlayedDriftTutorial = false;
    bool mPlayedElimTutorial = false;
    bool mPlayedSpeedTutorial = false;
    bool mPlayedTAttackTutorial = false;

private:
    void UnlockBinsWithin(unsigned char cup, bool silent);
    void AwardEarnedPackages(unsigned char cup, bool silent);
    // Unlocks the car and puts it in the owning profile's part of the stable.
    void GiveCar(unsigned int carKey, bool silent);
    // False when the stored record ended before the field.
    bool LoadEvent(VeldScript* script, EventCareerInformation& event, bool grandPrix);
};
