// The post-race statistics screen of "FePostStages.fng": a table of eight
// visible rows over the standings of every racer, one racer's statistics,
// or one racer's lap, stage or speed-trap times. The post-race flow sets up
// one page and steps the racer on the triggers.
#pragma once

#include "core/Timer.h"
#include "menus/ArrayScrollerMenu.h"

class FePostRaceStats : public ArrayScrollerMenu {
public:
    static constexpr int kVisibleRows = 8;
    // The page of one racer that the flow steps through the racers.
    enum eRacerPage { kNoRacerPage, kStatsRacerPage, kLapsRacerPage };

    explicit FePostRaceStats(ScreenConstructorData* sd);
    ~FePostRaceStats() override;
    // Tells the package how many rows hold data, then redraws them.
    void RefreshHeader() override;
    void RefreshTimer() {}

    void Setup();
    void SetupStandingsPage();
    void SetupStandings(int dataId, int statType, unsigned int unit);
    void SetupStatsPage(int racer);
    void SetStatsPlayerNumber(int racer);
    void SetupStatsCircuit(int racer, bool timeBehind, bool distanceBehind, bool averageSpeed);
    void SetupStatsSpeedtrap(int racer);
    void SetupLapsPage(int racer);
    void SetLapsPlayerNumber(int racer);
    void SetupLapsTime(int racer);
    void SetupStagesTime(int racer);
    void SetupSpeedtrapStages(int racer);
    // The next racer of the event after `racer` by `step`, wrapping at both ends.
    static int StepRacer(int racer, int step);

    static inline FePostRaceStats* sInstance = nullptr;

    Timer mTimer;
    bool mIsOnline = false;
    eRacerPage mRacerPage = kNoRacerPage;

private:
    // The eight rows bound afresh; without a sub-label the second column is left out.
    void BindRows(bool withSubLabel);
    void ShowRacerName(int racer);
    void SetHeader(unsigned int object, unsigned int label);
    void AddStat(unsigned int label, int dataId, int racer, int statType, unsigned int unit);
};
