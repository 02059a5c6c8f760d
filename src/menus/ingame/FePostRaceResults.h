// The results screen of "FePostRaceResults.fng", shown when a race ends: one
// table of up to eight racers whose columns and titles each page rewrites
// (positions, objective, best lap, style points, star summary, grand prix,
// team scores). In career races it awards the local players' stars and
// animates them into the summary. The post-race flow picks the pages and
// pays the rewards.
#pragma once

#include "menus/MenuScreen.h"

class GRaceParameters;
class GRacerInfo;

enum eResultScreen {
    eRESULTSCREEN_POSITION = 0,
    eRESULTSCREEN_POSITION_STARS = 1,
    eRESULTSCREEN_BESTLAP = 2,
    eRESULTSCREEN_STYLE = 3,
    eRESULTSCREEN_STARSUMMARY = 4,
    eRESULTSCREEN_GRANDPRIX = 5,
    eRESULTSCREEN_TEAMRACE_PLAYER_SCORE = 6,
    eRESULTSCREEN_TEAMRACE_FINAL_SCORE = 7,
    eRESULTSCREEN_MAX = 8,
};

enum eStarAwardState {
    eSTARAWARD_NO = 0,
    eSTARAWARD_PAST = 1,
    eSTARAWARD_NOW = 2,  // earned on the page just shown, still to be animated
};

// Grand-prix points by finishing position 1 to 8.
extern const unsigned int gGPScores[8];
// The grand-prix points of a ranking; none outside 1 to 8 (an unranked racer).
unsigned int GrandPrixPointsFor(int ranking);

// A race time as the clock text of the current language (10 characters of room).
void GetFormattedTimeString(float seconds, char* buffer);

class FePostRaceResults : public MenuScreen {
public:
    static constexpr int kMaxRacers = 8;
    static constexpr int kMaxLocalPlayers = 4;
    static constexpr int kStarsPerPage = 3;
    // Medals in place of positions on a challenge's objective page.
    static constexpr unsigned int kMedalGold = 1, kMedalSilver = 2, kMedalBronze = 3, kMedalNone = 11;

    explicit FePostRaceResults(ScreenConstructorData* sd);
    ~FePostRaceResults() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    // Drag, speed trap, drift challenge and time attack.
    bool IsChallengeEvent() const;
    void Setup();
    void DetermineRanking();
    void ClearStarAwardStates();
    void PlayPositionAnim(bool intro);
    void SetupPositions();
    void SetupRankedResults(int raceType);

    // The other pages: each set-up is called by the flow, its intro when
    // the package reports the page ready.
    void SetupPositionStars();
    void IntroPositionStarsScreen();
    void SetupBestLap();
    void IntroBestLapScreen();
    void SetupStylePoints();
    void IntroStylePointsScreen();
    void SetupStarSummary();
    void IntroStarSummaryScreen();
    void SetupGrandPrixResults();
    void IntroGrandPrixScreen();
    void SetupTeamRacePlayerScore();
    void IntroTeamRacePlayerScoreScreen();
    void SetupTeamRaceFinalScore();
    void IntroTeamRaceFinalScoreScreen();

    static inline FePostRaceResults* sInstance = nullptr;

    eResultScreen mCurrentScreen = eRESULTSCREEN_POSITION;
    bool mButtonAcceptAllowed = false;
    int mDalRaceType = -1;
    int mIsCareerRace = 0;
    int mIsSplitScreen = 0;
    int mNumLocalRacers = 0;
    bool mRestartAvailable = true;
    // Per racer: the final position; on a challenge's objective page the
    // local players' medals instead.
    unsigned int mPositionNum[kMaxRacers] = {};
    bool mIsAGrandPrixRace = false;
    // Per local player: stars animated into the summary so far.
    unsigned int mNumberOfAwardedStars[kMaxLocalPlayers] = {};
    eStarAwardState mStarsToAward[kMaxLocalPlayers][kStarsPerPage] = {};

private:
    // The running race's racer of that slot and parameters; null without a race.
    static GRacerInfo* RacerInfo(int racer);
    static GRaceParameters* RaceParms();
    // The parameters a page cannot do without: their absence is a fault of the game.
    static GRaceParameters* RequiredRaceParms();
    // Racers of the race and local players among them, within the tables' sizes.
    int NumRacers() const;
    int NumLocalPlayers() const;
    bool IsLocalPlayer(int racer) const { return racer < mNumLocalRacers; }
    // The medal a local player reached against the race's targets.
    unsigned int ChallengeMedal(int player) const;
    void ShowPageReady();
    void ShowTitleReady();
    // The page's set-up: recorded, accept barred until its intro.
    void BeginPage(eResultScreen page);
    void AwardStars(int player, int count);
    void ShowStarImages(int player, const char* texture);
    // Shows or hides the objective title and the category title outside a career race.
    void ShowTitlesOutsideCareer();
};
