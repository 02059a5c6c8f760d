// The demo race in this process with the player pausing once mid-race: the
// pause reaches the front end through the pause bundle's loader, the pause
// screen comes over the vignette with the game paused, and accept on resume
// lifts the pause and the race goes on to its finish, where the post-race
// flow shows the results screen from the post-race bundle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/DALPauseStates.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "frontend/flows/FEPauseStateManager.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "gameplay/GRaceStatus.h"
#include "main/RaceResult.h"
#include "main/ResourceFile.h"
#include "main/SkipFEOverride.h"
#include "menus/common/FEDialogScreen.h"
#include "menus/ingame/FePauseMain.h"
#include "menus/ingame/FePostRaceResults.h"
#include "tests/race/HeadlessDemoRace.h"

namespace demo_race_pause {

constexpr long kMaxFrames = 20000;
// Racing frames before the player pauses: past the demo driver's last turn
// (input frames 750 to 756; measured: GO in frame 381), so that the pause,
// whose frames the input script runs through as zyl's do, falls while the
// throttle alone is held and the car still drives home first (measured: the
// pause 4 frames long, the player first in 18.666 s). Run as plain frames,
// the script stood still from GO and the car, its turns missed, never came
// home: the race ran out of time and showed no results. And the most frames
// a screen change may take.
constexpr int kFramesBeforePause = 420;
constexpr int kFramesToSettle = 60;
// The race-over message stays five seconds before the results are asked for.
constexpr int kFramesToResults = 900;

bool Racing()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::strcmp(state, "racing") == 0;
}
bool PauseScreenUp() { return FePauseMain::sInstance != nullptr; }
bool Resumed() { return !DALPauseStates::IsPaused(); }
bool CountingDown()
{
    const char* state = RaceActivityState();
    return state != nullptr && std::strcmp(state, "countdown") == 0;
}
bool QuestionUp() { return cFEng::Get()->IsPackageInControl("FeDialog.fng"); }
bool ActivelyRacing() { return GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mActivelyRacing; }
bool RaceEnded() { return RaceResultPostRaceFlowEntered(); }
bool ResultsUp() { return FePostRaceResults::sInstance != nullptr && cFEng::Get()->IsPackageInControl("FePostRaceResults.fng"); }

// Every frame runs as zyl runs it, its input frame counted on from the last,
// so that the input script keeps its place in the race.
HostRunStats sStats;

// Frames until `until` holds, at most `limit`.
bool RunUntil(bool (*until)(), long limit)
{
    HostRunFrames(MainRunFrame, until, limit, &sStats);
    return until();
}
bool Never() { return false; }

// The packages on the engine's stack, bottom first, by name.
std::string PackageStack()
{
    std::string names;
    for (FEPackage* p = cFEng::Get()->mFEng->PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
        names += std::string(names.empty() ? "" : " ") + p->name;
    return names;
}

class DemoRacePause : public HeadlessDemoRaceTest {
protected:
    DemoRacePause() : HeadlessDemoRaceTest("demo_race_pause") {}
};

TEST_F(DemoRacePause, APauseMidRaceShowsThePauseScreenAndResumingLetsTheRaceFinishWithItsResults)
{
    SkipFE = 1;
    MainStartup(0, nullptr);
    RaceResultListen();
    sStats = HostRunStats();
    ASSERT_TRUE(RunUntil(Racing, kMaxFrames)) << "after " << sStats.frames << " frames";
    RunUntil(Never, kFramesBeforePause);
    ASSERT_TRUE(Racing());

    RaceFlow::Post<EPause>(0, false);
    FEManager* fe = FEManager::mInstance;
    ASSERT_TRUE(RunUntil(PauseScreenUp, kFramesToSettle)) << "the pause screen never came";
    EXPECT_EQ(fe->mCurState, FEM_STATE_PAUSE);
    auto* loader = dynamic_cast<FEBundleStateManager*>(fe->mChildManager);
    ASSERT_NE(loader, nullptr) << "the pause runs under the bundle loader";
    EXPECT_EQ(loader->mCurState, FEBundleStateManager::BUNDLE_STATE_RUNNING);
    EXPECT_NE(dynamic_cast<FEPauseStateManager*>(loader->mChildManager), nullptr);
    EXPECT_TRUE(DALPauseStates::IsPaused());
    EXPECT_TRUE(fe->IsGameMode(12));
    const std::string stack = PackageStack();
    const size_t vignette = stack.find("Vignetting.fng"), pause = stack.find("FePauseMain.fng");
    ASSERT_NE(vignette, std::string::npos) << stack;
    ASSERT_NE(pause, std::string::npos) << stack;
    EXPECT_TRUE(cFEng::Get()->IsPackageInControl("FePauseMain.fng")) << stack;

    // The first button, resume, is lit: accept leaves the pause.
    EXPECT_EQ(FePauseMain::sInstance->mCurrentMenuButton, 1);
    fe->OnPadAccept();
    ASSERT_TRUE(RunUntil(Resumed, kFramesToSettle)) << "still paused: " << PackageStack();
    EXPECT_FALSE(PauseScreenUp());
    EXPECT_FALSE(cFEng::Get()->IsPackagePushed("Vignetting.fng"));
    EXPECT_TRUE(Racing());

    ASSERT_TRUE(RunUntil(RaceEnded, kMaxFrames)) << "the race went on to its finish";

    ASSERT_TRUE(RunUntil(ResultsUp, kFramesToResults)) << "no results screen: " << PackageStack();
    EXPECT_EQ(fe->mCurState, FEM_STATE_POST_RACE);
    auto* results = dynamic_cast<FEBundleStateManager*>(fe->mChildManager);
    ASSERT_NE(results, nullptr) << "the results run under the bundle loader";
    ASSERT_NE(results->mpBundle, nullptr);
    EXPECT_STREQ(results->mpBundle->GetFilename(), "GLOBAL\\POSTRACE.bun");
    auto* postRace = dynamic_cast<FEPostRaceStateManager*>(results->mChildManager);
    ASSERT_NE(postRace, nullptr);
    // The demo race runs in the career context: its results open on the positions.
    EXPECT_EQ(postRace->mCurState, FEPostRaceStateManager::POST_STATE_POSITIONS);
    EXPECT_NE(PackageStack().find("FePostRaceResults.fng"), std::string::npos);
    EXPECT_FALSE(PauseScreenUp());
}

// Restart from the pause menu after GO, its question answered OK: the race
// goes back to its countdown, and the grid is not run (a reset there keeps
// to no lane) until the next GO marks it so again. `event` empty: the direct
// start's own race.
void RestartAfterGo(const char* event)
{
    if (*event != '\0') SkipFERaceID = event;
    SkipFE = 1;
    MainStartup(0, nullptr);
    sStats = HostRunStats();
    ASSERT_TRUE(RunUntil(Racing, kMaxFrames)) << "after " << sStats.frames << " frames";
    RunUntil(Never, kFramesToSettle);
    ASSERT_TRUE(ActivelyRacing());

    RaceFlow::Post<EPause>(0, false);
    FEManager* fe = FEManager::mInstance;
    ASSERT_TRUE(RunUntil(PauseScreenUp, kFramesToSettle)) << "the pause screen never came";
    FePauseMain::sInstance->SwitchPauseMenuButton(2);
    fe->OnPadAccept();
    ASSERT_TRUE(RunUntil(QuestionUp, kFramesToSettle)) << "no question: " << PackageStack();
    fe->OnButtonPressed(FEDialogScreen::GetButtonHash(1));
    ASSERT_TRUE(RunUntil(CountingDown, kFramesToSettle)) << "no countdown after the restart: " << PackageStack();

    for (long frame = 0; CountingDown() && frame < kFramesToResults; ++frame) {
        ASSERT_FALSE(ActivelyRacing()) << "the restarted grid counts as run, frame " << frame;
        RunUntil(Never, 1);
    }
    ASSERT_TRUE(RunUntil(Racing, kFramesToSettle)) << "the restarted race never ran";
    EXPECT_TRUE(ActivelyRacing()) << "GO marks it run again";
}

TEST_F(DemoRacePause, ARestartAfterGoIsNotRunUntilTheNextGo) { RestartAfterGo(""); }
TEST_F(DemoRacePause, ARestartedCircuitIsNotRunUntilTheNextGo) { RestartAfterGo("demo02"); }

}  // namespace demo_race_pause
