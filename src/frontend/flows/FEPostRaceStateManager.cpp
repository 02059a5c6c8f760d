// The results flow: its pages by race kind, the save and the way out.
#include "frontend/flows/FEPostRaceStateManager.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/SaveTypes.h"
#include "events/EventSys.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "camera/CameraMover.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "menus/ingame/FePostRaceResults.h"
#include "menus/ingame/FePostRaceStats.h"
#include "sound/SoundPause.h"

namespace {

// Steps the results screen through its pages, saves after a career race and leaves by quitting or
// restarting. Start picks the first page, and accept prepares the next page on the screen before
// changing the state. Both ways out pass through ExitPostRace, which stores the exit kind in
// mCurState for HandleFlowDone to turn into an event. Rewards are given just before the save, so
// that the saved profiles include them.
constexpr int kIdEventType = 3010;
constexpr int kIdIsCareer = 3011;
constexpr int kIdEventKey = 3018;
constexpr int kIdNewlyCompleted = 3021;
constexpr int kIdPlayerWon = 10000;
constexpr unsigned int kSoundButton0 = 0x610FB233u;
constexpr unsigned int kSoundButton3 = 0x610FB236u;

// A lookup that writes nothing counts as 0, which the callers read as no.
int FlowInt(int id, int param = -1)
{
    int value = 0;
    gTheDALManager.GetInt(id, value, param);
    return value;
}

// The running race's parameters, which no results page can do without.
GRaceParameters* RequiredRaceParms()
{
    GRaceParameters* raceParms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    bAssertMsg(raceParms != nullptr, "raceParms");
    return raceParms;
}

}  // namespace

FEPostRaceStateManager::FEPostRaceStateManager(FEStateManager* parent) : FEStateManager(parent)
{
    // The pause lasts as long as this object: the destructor resumes with the same reason, and the
    // two must stay matched.
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_POST_RACE, "new FEPostRaceStateManager()");
}

FEPostRaceStateManager::~FEPostRaceStateManager()
{
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_POST_RACE, "~FEPostRaceStateManager()");
}

void FEPostRaceStateManager::Start()
{
    // Set before the push, so that an exit asked for while the screen is being built is held back.
    mScreenBeingConstructed = true;
    int first = POST_STATE_BEST_LAP;
    if (FlowInt(kIdIsCareer) != 0)
        first = POST_STATE_POSITIONS;
    else if (FlowInt(kIdEventType) == GRace::kRaceType_Drag)
        first = POST_STATE_STYLE_POINTS;
    Push(GetPostRaceResultsPackageName(), first);
}

void FEPostRaceStateManager::HandleScreenConstructed()
{
    mScreenBeingConstructed = false;
    // The message goes to the screen just pushed, so it waits until that screen is built.
    if (FlowInt(kIdPlayerWon) != 0 && cFEng::mInstance != nullptr)
        cFEng::mInstance->QueuePackageMessage(bStringHash("DRIVER_JOB"), mLastScreenPushed, nullptr);
}

void FEPostRaceStateManager::HandleEnterComplete()
{
    // Carries out an exit held back by ExitPostRace. The construction flag must be cleared by
    // then, or the request would merely be noted again.
    if (mShouldExit) ExitPostRace(POST_STATE_EXIT);
}

// A career race goes from positions to stars, best lap, style points, summary and save; a
// challenge skips from stars to the summary, and a grand prix from positions to its own page and
// the save. Other races leave after style points, team races after two score pages.
void FEPostRaceStateManager::HandlePadAccept()
{
    FePostRaceResults* results = FePostRaceResults::sInstance;
    // The screen can hold accept back, and until it allows it the press is dropped.
    if (results == nullptr || !results->mButtonAcceptAllowed) return;
    switch (mCurState) {
    case POST_STATE_POSITIONS: {
        const GRaceParameters* raceParms = RequiredRaceParms();
        if (raceParms == nullptr) return;
        if (raceParms->GetGrandPrix()) {
            results->SetupGrandPrixResults();
            ChangeState(POST_STATE_GRAND_PRIX);
        } else {
            results->SetupPositionStars();
            ChangeState(POST_STATE_POSITION_STARS);
        }
        break;
    }
    case POST_STATE_POSITION_STARS:
        if (results->IsChallengeEvent()) {
            results->SetupStarSummary();
            ChangeState(POST_STATE_STAR_SUMMARY);
        } else {
            results->SetupBestLap();
            ChangeState(POST_STATE_BEST_LAP);
        }
        break;
    case POST_STATE_BEST_LAP:
        results->SetupStylePoints();
        ChangeState(POST_STATE_STYLE_POINTS);
        break;
    case POST_STATE_STYLE_POINTS: {
        if (results->mIsCareerRace != 0) {
            results->SetupStarSummary();
            ChangeState(POST_STATE_STAR_SUMMARY);
            break;
        }
        const GRaceParameters* raceParms = RequiredRaceParms();
        if (raceParms == nullptr) return;
        if (raceParms->GetRaceType() == GRace::kRaceType_TeamRace) {
            results->SetupTeamRacePlayerScore();
            ChangeState(POST_STATE_TEAM_SCORE);
        } else {
            ExitPostRace(POST_STATE_EXIT);
        }
        break;
    }
    case POST_STATE_STAR_SUMMARY:
    case POST_STATE_GRAND_PRIX:
        // Comes before the save so the new cash, stars and records are in the profiles. The push
        // then moves the state to saving, where accept does nothing, so a second press cannot pay
        // twice.
        AwardRaceRewards();
        FEMemcardStateManager::sSaveType = SAVETYPE_PROFILES;
        FEMemcardStateManager::sSaveIdx = 0;
        PushChildManager(FEMemcardStateManager::CreateInstance(this, MCENTRY_SAVE), POST_STATE_SAVING);
        break;
    case POST_STATE_TEAM_SCORE:
        results->SetupTeamRaceFinalScore();
        ChangeState(POST_STATE_TEAM_FINAL_SCORE);
        break;
    case POST_STATE_TEAM_FINAL_SCORE: ExitPostRace(POST_STATE_EXIT); break;
    default: break;
    }
}

void FEPostRaceStateManager::HandlePadButton1()
{
    // Restart is not offered on the grand prix page or during the save.
    switch (mCurState) {
    case POST_STATE_POSITIONS:
    case POST_STATE_POSITION_STARS:
    case POST_STATE_BEST_LAP:
    case POST_STATE_STYLE_POINTS:
    case POST_STATE_STAR_SUMMARY:
    case POST_STATE_TEAM_SCORE:
    case POST_STATE_TEAM_FINAL_SCORE: ExitPostRace(POST_STATE_RESTART); break;
    default: break;
    }
}

void FEPostRaceStateManager::HandleChildFlowDone(int)
{
    // The save's result changes nothing: the race is left either way.
    if (mCurState == POST_STATE_SAVING) ExitPostRace(POST_STATE_EXIT);
}

void FEPostRaceStateManager::ExitPostRace(int exitState)
{
    if (mScreenBeingConstructed) {
        // The screen cannot leave before it is built; its entry completion exits.
        mShouldExit = true;
        return;
    }
    if (mExited) return;
    // The state has to be set before Exit, because HandleFlowDone reads it to choose the event.
    ChangeState(exitState);
    Exit(true);
    // Later calls return early, so the flow is left only once.
    mExited = true;
}

// Undoes the results camera for both the normal end and HandleExitAll: the freeze is lifted by a
// queued message, the mover restarted directly.
void FEPostRaceStateManager::RestoreCameras()
{
    MFreezeCamera(false).Enqueue(EventSys::Hash32("CameraMessagePort"), 0);
    CameraMoverRestartRace();
}

void FEPostRaceStateManager::HandleFlowDone()
{
    RestoreCameras();
    const int event = FlowInt(kIdEventKey);
    // The mark is kept per event key and is cleared once the results have been shown.
    if (FlowInt(kIdNewlyCompleted, event) != 0) gTheDALManager.SetInt(kIdNewlyCompleted, 0, event);
    if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->mStatsArbitrating = false;
    if (mCurState == POST_STATE_EXIT) {
        MEnterFreeRoam().Enqueue(EventSys::Hash32("Gameplay"), 0);
        // Career races return to the career's main entry, all others to the quick race track
        // entry.
        const int entry = FlowInt(kIdIsCareer) != 0 ? FEENTRY_CAREER_MAIN : FEENTRY_QUICKRACE_TRACK;
        RaceFlow::Post<EQuitToFE>(entry);
    } else if (mCurState == POST_STATE_RESTART) {
        RaceFlow::Post<ERestartRace>();
    }
}

// Only the cameras are restored here; no quit or restart event is posted.
void FEPostRaceStateManager::HandleExitAll() { RestoreCameras(); }

eMenuSoundTriggers FEPostRaceStateManager::HandleNotifySound(unsigned int msg, eMenuSoundTriggers sound)
{
    // These two button messages are silenced; every other one keeps the sound it came with.
    return msg == kSoundButton0 || msg == kSoundButton3 ? UISND_NONE : sound;
}

void FEPostRaceStateManager::StepStatsRacer(int step)
{
    FePostRaceStats* stats = FePostRaceStats::sInstance;
    // Without a page that shows a single racer there is nothing to step.
    if (stats == nullptr || stats->mRacerPage == FePostRaceStats::kNoRacerPage) return;
    // The number is shared by the laps and statistics pages, so the chosen racer carries over
    // between them.
    mPlayerNumber = FePostRaceStats::StepRacer(mPlayerNumber, step);
    if (stats->mRacerPage == FePostRaceStats::kLapsRacerPage)
        stats->SetLapsPlayerNumber(mPlayerNumber);
    else
        stats->SetStatsPlayerNumber(mPlayerNumber);
}
