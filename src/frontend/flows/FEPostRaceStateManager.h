// The results flow after a race: shows "FePostRaceResults.fng" and steps it
// from page to page on each accept (positions, objective stars, best lap,
// style points, team scores, grand-prix standings, star summary, as the race
// calls for), pays a career race's rewards and saves the profiles, then
// leaves the race for the front end or restarts it.
#pragma once

#include "core/Timer.h"
#include "frontend/flows/FEStateManager.h"

class FEPostRaceStateManager : public FEStateManager {
public:
    enum {
        POST_STATE_EXIT = 1,
        POST_STATE_RESTART = 2,
        POST_STATE_SAVING = 17,
        POST_STATE_POSITIONS = 22,
        POST_STATE_POSITION_STARS = 23,
        POST_STATE_BEST_LAP = 24,
        POST_STATE_STYLE_POINTS = 25,
        POST_STATE_STAR_SUMMARY = 26,
        POST_STATE_GRAND_PRIX = 27,
        POST_STATE_TEAM_SCORE = 28,
        POST_STATE_TEAM_FINAL_SCORE = 29,
    };
    // The online service's states; no race of ours is online.
    enum eOnlineState : int { ONLINE_STATE_NONE = 0 };

    explicit FEPostRaceStateManager(FEStateManager* parent);
    ~FEPostRaceStateManager() override;

    void Start() override;
    void HandleScreenConstructed() override;
    void HandleEnterComplete() override;
    void HandlePadAccept() override;
    void HandlePadButton0() override { HandlePadButton1(); }
    void HandlePadButton1() override;
    void HandleChildFlowDone(int exitPoint) override;
    void HandleFlowDone() override;
    void HandleExitAll() override;
    eMenuSoundTriggers HandleNotifySound(unsigned int msg, eMenuSoundTriggers sound) override;
    // While the statistics screen shows one racer, the triggers step the racer.
    void HandleLTrigger() override { StepStatsRacer(-1); }
    void HandleRTrigger() override { StepStatsRacer(1); }

    virtual void ExitPostRace(int exitState);
    virtual const char* GetPostRaceResultsPackageName() const { return "FePostRaceResults.fng"; }
    virtual const char* GetPostRaceStagesPackageName() const { return "FePostStages.fng"; }

    // Turns a finished career race into career progress on the profiles;
    // nothing outside the career.
    static void AwardRaceRewards();

    int mPlayerNumber = 0;
    bool mIsOnlineRace = false;
    bool mCheckingHighScores = false;
    bool mUploadingGhost = false;
    eOnlineState mOnlineState = ONLINE_STATE_NONE;
    bool mHasReceivedFinalOnlineResults = false;
    Timer mViewStatsTimer;
    Timer mViewIntermissionTimer;
    bool mExited = false;
    bool mScreenBeingConstructed = false;
    bool mShouldExit = false;
    bool mCommitedHighScoresPostRace = false;

private:
    // Puts the exit cameras back to the race's.
    static void RestoreCameras();
    void StepStatsRacer(int step);
};
