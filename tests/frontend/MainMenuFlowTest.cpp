// The main-menu flow under a recording parent, without screens (a screen
// change completes when the test reports the screen gone) and with the
// memory-card flow's interim form, which ends at once without the card and
// otherwise waits for the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/DALManager.h"
#include "events/EventSys.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FECarImageRecords.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/flows/FEBootFlowStateManager.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "fyt/FytHostCalls.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/RaceParameters.h"
#include "platform/input/ActionQueue.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "support/FytIntegrationScope.h"
#include "support/ScopedFEng.h"
#include "support/ScriptedMemcard.h"
#include "support/ThrowingAsserts.h"
#include "frontend/FlowTestSupport.h"

namespace {

using Main = FEFytMainStateManager;

// Starts the main-menu flow under the recording root. Tests call the flow's handlers directly,
// send pad and movie events through root, and report a screen as gone with Gone().
struct MainFlowFixture : FlowTestBase {
    MainFlowFixture()
    {
        // Player p starts on port 4 + p, so ports 4 to 7 are taken. Distinct values let a test see
        // which players kept theirs and which were set to -1.
        for (int p = 0; p < 4; ++p) fe.mFE.SetPlayersJoystickPort(p, static_cast<signed char>(4 + p));
    }
    // The race type is global and most tests change it. The saved value is taken when the fixture
    // is built, before a test body runs.
    ~MainFlowFixture() override { TheRaceParameters.RaceType = savedRaceType; }
    // Pushing the flow also starts it: when this returns, the flow is idle, or waits in its
    // preview load if the card was enabled beforehand.
    Main* StartMain(int entryPoint)
    {
        Main* flow = new Main(&root, entryPoint);
        root.PushChildManager(flow, 1);
        return flow;
    }
    // The memory-card flow the main-menu flow runs now (with the card enabled).
    FEMemcardStateManager* Memcard(Main* flow) { return dynamic_cast<FEMemcardStateManager*>(flow->mChildManager); }

    int savedRaceType = TheRaceParameters.RaceType;
    ScriptedCard card;
};

TEST_F(MainFlowFixture, ItLoadsThePreviewsThenOpensTheEntryPointsScreenAndIdles)
{
    FytIntegrationScope ui("main_flow_entry", false);  // the demo root movie keeps the screen
    const struct {
        int entryPoint;
        const char* screen;  // as the root movie's gblGotoScreen kept it
        bool clearsOtherPlayers;
    } cases[] = {
        {FEENTRY_MAIN_MENU, "screens/example/introtest|", true},
        {FEENTRY_BOOTFLOW, "screens/example/introtest|", false},
        {FEENTRY_QUICKRACE, "screens/PartyMode/PartyMode|", false},
        {FEENTRY_QUICKRACE_TRACK, "screens/PartyMode/PartyMode|P02_ModeSelectionClass", false},
        {FEENTRY_CAREER_MAIN, "screens/CareerMode/CareerMode|CW08_EventSelectionClass", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        // The main-menu case sets players 1 to 3 to -1, so each round hands the ports out again.
        for (int p = 0; p < 4; ++p) fe.mFE.SetPlayersJoystickPort(p, static_cast<signed char>(4 + p));
        // Must come before the start: with the card enabled the preview load waits for the test,
        // and the state in between can be checked. Without it the flow would already be idle.
        IsMemcardEnabled = 1;
        Main* flow = StartMain(c.entryPoint);
        EXPECT_EQ(Main::spInstance, flow);
        EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_PREVIEW_LOAD_RUNNING);
        ASSERT_NE(Memcard(flow), nullptr);
        EXPECT_EQ(Memcard(flow)->mEntryPoint, 5);
        EXPECT_EQ(FEMemcardStateManager::sSaveType, SAVETYPE_ALLPREVIEW);
        // The screen opens only once the load has ended, so this stands between the check of the
        // running state and the check of the screen.
        FlowFinisher::Finish(Memcard(flow), 1);
        EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
        char screen[96] = "";
        FytCallFunction("getScreen", screen, sizeof(screen), "_level0._root", 0);
        // A find from the end that may only match at position 0 is a test for a prefix: whatever
        // the movie adds behind the expected text is accepted.
        EXPECT_EQ(std::string(screen).rfind(c.screen, 0), 0u) << screen;
        EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(0), 4) << "player 0 keeps the port";
        for (int p = 1; p < 4; ++p) EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(p), c.clearsOtherPlayers ? -1 : 4 + p) << p;
        // Takes the flow down and with it spInstance, so that the next round's start can set its
        // own.
        EndChild();
        EXPECT_EQ(Main::spInstance, nullptr);
    }
}

TEST_F(MainFlowFixture, SaveLoadAndRaceRequestsAreServedOnlyWhileIdle)
{
    TheRaceParameters.RaceType = GRace::kRaceContext_QuickRace;
    // The card is not enabled yet, so the preview load ends at once and the flow is idle straight
    // away. It is enabled afterwards to make the requests wait.
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    ASSERT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
    IsMemcardEnabled = 1;
    // The lambdas capture nothing and so convert to plain function pointers. Both requests run the
    // same memory-card flow and differ in its entry point: 6 saves, 5 loads.
    const struct {
        const char* name;
        void (*ask)(Main*);
        int entryPoint;  // of the memory-card flow
    } requests[] = {
        {"save", [](Main* m) { m->OnSaveRequest(SAVETYPE_PAINT, 3); }, 6},
        {"load", [](Main* m) { m->OnLoadRequest(SAVETYPE_PAINT, 3); }, 5},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        // The flow returns to idle whichever way the memory-card flow ends.
        for (int exitPoint : {1, 2, 0}) {
            // Cleared each round, so the checks below see what this request set and not what the
            // round before left.
            FEMemcardStateManager::sSaveType = SAVETYPE_NONE;
            FEMemcardStateManager::sSaveIdx = 0;
            r.ask(flow);
            ASSERT_EQ(flow->mCurState, Main::MAIN_STATE_MEMCARD_RUNNING);
            EXPECT_EQ(Memcard(flow)->mEntryPoint, r.entryPoint);
            EXPECT_EQ(FEMemcardStateManager::sSaveType, SAVETYPE_PAINT);
            EXPECT_EQ(FEMemcardStateManager::sSaveIdx, 3);
            r.ask(flow);  // busy: ignored
            flow->OnGoToGame();
            EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_MEMCARD_RUNNING);
            FlowFinisher::Finish(Memcard(flow), exitPoint);
            EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE) << exitPoint;
            EventSys::Flush(0);
        }
    }
    // A movie: requests wait; accept ends even an unskippable one.
    flow->PlayMovie("Qx_Intro", false);
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_MOVIE);
    flow->OnSaveRequest(SAVETYPE_PAINT, 1);
    flow->OnLoadRequest(SAVETYPE_PAINT, 1);
    flow->OnGoToGame();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_MOVIE);
    // A state that still reads as movie is not enough: no child may have been started behind it
    // either.
    EXPECT_EQ(flow->mChildManager, nullptr);
    // Accept asks for the movie's end; the flow is idle only after Gone() reports the screen as
    // gone. That order holds for the other screens too.
    root.OnPadAccept();
    Gone();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
    flow->OnGoToGame();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_GO_TO_GAME) << "no racers: the race starts";
}

TEST_F(MainFlowFixture, TheControlsScreenOpensOnlyWhileIdleAndBackTakesItDownToIdle)
{
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    ASSERT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
    // The movie makes the flow busy, so the request behind it must be dropped and not kept: after
    // the movie the flow is idle, not on the controls screen.
    flow->PlayMovie("Qx_Intro", true);
    flow->OnShowControllerConfig();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_MOVIE) << "a movie plays: not now";
    root.OnPadAccept();
    Gone();
    ASSERT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);

    flow->OnShowControllerConfig();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_CONTROLLER_CONFIG);
    EXPECT_STREQ(flow->mLastScreenPushed, Main::kControllerConfigPackage);
    // Enabled so that a save served by mistake would show up as a running memory-card flow instead
    // of ending at once.
    IsMemcardEnabled = 1;
    flow->OnSaveRequest(SAVETYPE_PAINT, 1);
    flow->OnGoToGame();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_CONTROLLER_CONFIG) << "the menus' requests wait";
    root.OnPadAccept();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_CONTROLLER_CONFIG) << "only back leaves it";
    // Back starts the screen's removal, and Gone() completes it. The second back, sent when idle,
    // must change nothing, since the menus handle it themselves.
    root.OnPadBack();
    Gone();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
    root.OnPadBack();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE) << "back on the menus is theirs";
}

TEST_F(MainFlowFixture, TheLoadingScreenWaitsForTheHostScreenToLeaveAndComesDownToIdle)
{
    ScopedFEng feng{"FeFytMainState.fng"};  // the loading screen's requests need the engine
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    // No host screen has been pushed in the engine yet, so there is nothing to wait for and the
    // state changes within the call.
    flow->OnStartLoading();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_LOADING) << "no host screen up: at once";
    // Taking the loading screen down puts the host screen up again, which sets the scene for the
    // second request.
    flow->OnDismissLoading();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
    EXPECT_STREQ(flow->mLastScreenPushed, "FeFytMainState.fng");
    // The push is only a request until the engine runs a frame. Without it the host screen would
    // not count as up, and the next start would not wait.
    feng.Frame();
    ASSERT_TRUE(feng->IsPackagePushed("FeFytMainState.fng"));
    // The same call as before, now with the host screen up: the flow stays idle and enters the
    // loading state when that screen is gone.
    flow->OnStartLoading();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE) << "the host screen leaves first";
    Gone();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_LOADING);
    // Ends the flow while the engine is still there: feng is a local and goes at the end of this
    // body, before the fixture's root does.
    EndChild();
}

// The next screen's loading comes down while the save the last one asked for
// still runs: the save goes on, requests wait, and its end brings the flow
// back to idle.
TEST_F(MainFlowFixture, ALoadingScreenComingDownDuringASaveLeavesTheSaveRunning)
{
    ScopedFEng feng{"FeFytMainState.fng"};
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    // Keeps the save waiting for the test, so the loading screen can come down in the middle of
    // it.
    IsMemcardEnabled = 1;
    flow->OnSaveRequest(SAVETYPE_PAINT, 3);
    ASSERT_EQ(flow->mCurState, Main::MAIN_STATE_MEMCARD_RUNNING);
    // Two things must happen independently: the host screen is pushed as usual, but the state
    // stays with the save instead of going to idle.
    flow->OnDismissLoading();
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_MEMCARD_RUNNING);
    EXPECT_STREQ(flow->mLastScreenPushed, "FeFytMainState.fng");
    flow->OnLoadRequest(SAVETYPE_PAINT, 3);
    // Entry point 6 is the save and 5 a load, so a request that replaced the child would show
    // here.
    EXPECT_EQ(Memcard(flow)->mEntryPoint, 6) << "the save was taken over";
    FlowFinisher::Finish(Memcard(flow), 1);
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
    EventSys::Flush(0);
}

TEST_F(MainFlowFixture, TheAttractLoopRunsTheBootFlowThenGivesPlayerZeroItsPortBack)
{
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    // Differs from the fixture's port 4, so the 5 at the end proves that the flow remembers the
    // port held when the loop began.
    fe.mFE.SetPlayersJoystickPort(0, 5);
    flow->OnAttractMode();
    ASSERT_EQ(flow->mCurState, Main::MAIN_STATE_ATTRACT_RUNNING);
    auto* boot = dynamic_cast<FEBootFlowStateManager*>(flow->mChildManager);
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->mEntryPoint, 1);
    EXPECT_EQ(boot->mCurState, FEBootFlowStateManager::BOOT_STATE_BUMPER_PLAYING);
    // While the loop runs, 12 stands for all ports together, so any controller can answer the
    // title screen.
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(0), 12) << "every port";
    flow->OnAttractMode();
    EXPECT_EQ(flow->mChildManager, boot) << "one attract loop at a time";
    EXPECT_TRUE(root.IsGameMode(11));
    // The boot flow shows three screens in turn, and each needs its Gone() before the next one
    // starts. The movies end when they complete, the title on accept. After the last one the boot
    // flow ends and the main-menu flow goes back to idle.
    root.OnMovieStarted(), root.OnMovieComplete(), Gone();  // bumper
    root.OnPadAccept(), Gone();                              // title
    root.OnMovieStarted(), root.OnMovieComplete(), Gone();  // tutorial
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_IDLE);
    EXPECT_STREQ(flow->mLastScreenPushed, "FeFytMainState.fng");
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(0), 5);
    EXPECT_TRUE(joy.IsJoyEnabled(12));
}

TEST_F(MainFlowFixture, DetectionGivesAPressedControllerTheFirstFreePlayerOnce)
{
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    // Frees all four players, so that the steps below show the order in which places are given
    // out.
    for (int p = 0; p < 4; ++p) fe.mFE.SetPlayersJoystickPort(p, -1);
    flow->SetInDetectionMode(true);
    // Detection enables only the queues of ports 4 and up. All of them are marked as connected,
    // since a press from an unplugged controller is not counted.
    for (int port = 0; port < Main::kNumActionQueues; ++port) {
        EXPECT_EQ(flow->mActionQ[port]->IsEnabled(), port >= 4) << port;
        flow->mActionQ[port]->mConnected = true;
    }
    // Two steps, as in the game: the press goes into the port's queue, and the next screen tick
    // lets the flow read it and claim a player.
    const auto press = [&](int port, ActionID id, float value = 1.0f) {
        ActionData action(id, value, port);
        flow->mActionQ[port]->ReceiveAction(action, false);
        root.OnScreenTick();
    };
    // Cancel claims a place only while the cleared flag is set, accept without it, and a value of
    // 0 is a release that claims nothing. Port 5 becomes player 0 by the third step, port 9 player
    // 1 by the fifth; the repeated presses change nothing because the port is already held.
    const struct {
        int port;
        ActionID id;
        float value;
        bool allCleared;  // as the Input translator leaves it
        std::vector<int> ports;  // players 0 to 3 afterwards
    } steps[] = {
        {5, FRONTENDACTION_CANCEL, 1.0f, false, {-1, -1, -1, -1}},
        {5, FRONTENDACTION_ACCEPT, 0.0f, false, {-1, -1, -1, -1}},  // a release
        {5, FRONTENDACTION_CANCEL, 1.0f, true, {5, -1, -1, -1}},
        {5, FRONTENDACTION_ACCEPT, 1.0f, false, {5, -1, -1, -1}},  // held already
        {9, FRONTENDACTION_ACCEPT, 1.0f, false, {5, 9, -1, -1}},
        {9, FRONTENDACTION_ACCEPT, 1.0f, false, {5, 9, -1, -1}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.port);
        // Set by hand before each press, as this test has no Input translator to do it.
        flow->mAreAllPlayerHaveNoPort = s.allCleared;
        press(s.port, s.id, s.value);
        for (int p = 0; p < 4; ++p) EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(p), s.ports[p]) << p;
    }
    EXPECT_TRUE(joy.IsRequiredJoy(5) && joy.IsRequiredJoy(9));
    EXPECT_FALSE(flow->mAreAllPlayerHaveNoPort) << "a claim ends the cleared state";
    // A remote held by player 1 takes no second slot even with player 0 free.
    fe.mFE.SetPlayersJoystickPort(0, -1);
    // Looking for the first free place alone would give port 6 to player 0. The flow has to look
    // through all players for the port first.
    fe.mFE.SetPlayersJoystickPort(1, 6);
    press(6, FRONTENDACTION_ACCEPT);
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(0), -1);
    // Unplugged, or out of detection, or not idle: nothing is claimed.
    flow->mActionQ[7]->mConnected = false;
    press(7, FRONTENDACTION_ACCEPT);
    // Plugged in again, so the remaining refusals have other causes: port 8 is pressed while
    // detection is off, port 10 while a movie plays.
    flow->mActionQ[7]->mConnected = true;
    flow->SetInDetectionMode(false);
    EXPECT_FALSE(flow->mActionQ[8]->IsEnabled());
    press(8, FRONTENDACTION_ACCEPT);
    flow->SetInDetectionMode(true);
    flow->PlayMovie("Qx_Intro", true);
    press(10, FRONTENDACTION_ACCEPT);
    // Player 0 is the first free place, so a claim by port 7, 8 or 10 would show here.
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(0), -1);
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(2), -1);
}

// The car stable's first records as the racers' cars, with paints whose
// pictures are loaded or not.
struct GoToGameFixture : MainFlowFixture {
    // What a car's paints look like to the flow. kNone has neither handle. kBothLoaded and
    // kLogoMissing have both, but in the second the logo's picture is not loaded. kOnlyCarPaint
    // has a car paint and no logo handle.
    enum Paints { kNone, kBothLoaded, kLogoMissing, kOnlyCarPaint };
    FEPlayerCarDB& Stable() { return *fe.Global().GetCarStable(); }
    // Sets up one local racer per entry: racer i drives the stable's record i, with handle 0x100 +
    // i, and uses slot i of both paint tables. The filter bits say whose car it is, which decides
    // where its paints are loaded from. An empty list means no racers.
    void Racers(const std::vector<Paints>& paints, unsigned int filter = 0)
    {
        DALManager::Get().SetInt(DALManager::kNumLocalRacers, static_cast<int>(paints.size()));
        for (size_t i = 0; i < paints.size(); ++i) {
            FECarRecord& car = Stable().CarTable[i];
            car.Handle = 0x100 + static_cast<unsigned int>(i);
            car.FilterBits = filter;
            car.CarPaintHandle = paints[i] == kNone ? FECarRecord::kNoHandle : static_cast<unsigned char>(i);
            car.LogoPaintHandle = paints[i] == kNone || paints[i] == kOnlyCarPaint ? FECarRecord::kNoHandle
                                                                                  : static_cast<unsigned char>(i);
            fe.Global().mQuickRaceSettings[DAL_EVENT_TYPE_CIRCUIT].SelectedCar[i] = car.Handle;
            // Both counters start from zero, so Required() counts only what the flow asked for
            // after this call.
            Stable().LogoPaintTable[i].mRequired = Stable().CarPaintTable[i].mRequired = 0;
            Stable().CarPaintTable[i].ValidateBuffers();
            // Released first, because an earlier round may have left the logo loaded; kLogoMissing
            // would then not be missing in the second round.
            Stable().LogoPaintTable[i].Release();
            if (paints[i] != kLogoMissing) Stable().LogoPaintTable[i].ValidateBuffers();
        }
    }
    // Adds the counters of both tables: 2 means that each picture of racer i was required once, 4
    // that the check went over him twice.
    int Required(int i) { return Stable().CarPaintTable[i].mRequired + Stable().LogoPaintTable[i].mRequired; }
};

TEST_F(GoToGameFixture, LoadedPaintsAreRequiredAndAMissingPictureIsLoadedThenTheCheckRunsAgain)
{
    TheRaceParameters.RaceType = GRace::kRaceContext_QuickRace;
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    IsMemcardEnabled = 1;
    const struct {
        unsigned int filter;
        // Who owns the car picks the save type and slot. Without filter bits it is the global
        // paint save, slot 0; a career car with the first profile bit shifted by 2 belongs to
        // profile 2, so its paint save in slot 2 is loaded.
        int saveType, slot;
    } owners[] = {{0, SAVETYPE_PAINTGLOBAL, 0}, {FECarRecord::kCareer | (FECarRecord::kFirstProfileBit << 2), SAVETYPE_PAINT, 2}};
    for (const auto& o : owners) {
        SCOPED_TRACE(o.filter);
        // Racers 0 and 1 pass the check and are counted before racer 2 stops it, hence 2, 2 and 0
        // while the load runs.
        Racers({kBothLoaded, kBothLoaded, kLogoMissing}, o.filter);
        flow->OnGoToGame();
        ASSERT_EQ(flow->mCurState, Main::MAIN_STATE_PAINT_LOAD_RUNNING);
        EXPECT_EQ(Memcard(flow)->mEntryPoint, 5);
        EXPECT_EQ(FEMemcardStateManager::sSaveType, o.saveType);
        EXPECT_EQ(FEMemcardStateManager::sSaveIdx, o.slot);
        EXPECT_EQ(Required(0), 2);
        EXPECT_EQ(Required(1), 2);
        EXPECT_EQ(Required(2), 0);
        // Stands in for the load's result and must come before the flow is finished: its end runs
        // the check again, and a logo still missing would not let the race start.
        Stable().LogoPaintTable[2].ValidateBuffers();  // what the load brought
        FlowFinisher::Finish(Memcard(flow), 1);
        EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_GO_TO_GAME);
        EXPECT_EQ(flow->mChildManager, nullptr) << "nothing more to load: the race starts";
        EXPECT_EQ(Required(0), 4) << "checked again from racer 0";
        EXPECT_EQ(Required(2), 2);
        EventSys::Flush(0);
        // A started race leaves the flow in its go-to-game state, where OnGoToGame is ignored.
        // Setting idle by hand lets the next round begin.
        flow->mCurState = Main::MAIN_STATE_IDLE;
    }
}

TEST_F(GoToGameFixture, ACarWithOnlyOneOfItsPaintsRacesWithoutThemAndCarsWithoutPaintsAreSkipped)
{
    TheRaceParameters.RaceType = GRace::kRaceContext_QuickRace;
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    IsMemcardEnabled = 1;
    // A load is asked for only when a car has both handles. Racer 0 has one, so his counters stay
    // at 0, and the check goes on past racer 1, who has none, to racer 2, who gets his 2.
    Racers({kOnlyCarPaint, kNone, kBothLoaded});
    // An empty text means that no check failed on the way: half a paint job is accepted, not
    // treated as an error.
    EXPECT_EQ(FailureOf([&] { flow->OnGoToGame(); }), "");
    EXPECT_EQ(flow->mCurState, Main::MAIN_STATE_GO_TO_GAME);
    EXPECT_EQ(flow->mChildManager, nullptr) << "no load for the half-painted car";
    EXPECT_EQ(Required(0), 0);
    EXPECT_EQ(Required(2), 2);
}

TEST_F(GoToGameFixture, TheRaceContextDecidesTheScoresAndTheArcadeSwitches)
{
    Main* flow = StartMain(FEENTRY_MAIN_MENU);
    // No racers, so no paint check can hold the flow up and each request below goes straight
    // through to the race context.
    Racers({});
    DALManager& dal = DALManager::Get();
    // Eight distinct values, 10 to 17, one for each slot. Slot 7 still reading 17 shows that
    // nothing was written, and the zeros later show that the career start cleared every slot.
    for (int slot = 0; slot < 8; ++slot) dal.SetInt(6003, 10 + slot, slot);
    TheRaceParameters.RaceType = GRace::kRaceContext_QuickRace;
    flow->OnGoToGame();
    int score = 0;
    dal.GetInt(6003, score, 7);
    EXPECT_EQ(score, 17) << "a quick race keeps the grand-prix scores";

    flow->mCurState = Main::MAIN_STATE_IDLE;
    TheRaceParameters.RaceType = GRace::kRaceContext_Career;
    flow->OnGoToGame();
    for (int slot = 0; slot < 8; ++slot) {
        dal.GetInt(6003, score, slot);
        EXPECT_EQ(score, 0) << slot;
    }

    TheRaceParameters.RaceType = GRace::kRaceContext_Arcade;
    int type = 0;
    // The arcade switches are read from the settings of the event type chosen in the interface. It
    // is used as an array index below, so a negative value has to stop the test here.
    dal.GetInt(DALManager::kEventInterface, type, 0);
    ASSERT_GE(type, 0);
    RaceSettings& settings = fe.Global().mQuickRaceSettings[type];
    // Each switch is tried both on and off, and the later rows turn it back, so a flag that is
    // only ever set would be caught.
    const struct {
        bool cops, traffic, pickups;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        settings.CopsOn = c.cops;
        settings.TrafficOn = c.traffic;
        settings.PickupOn = c.pickups;
        flow->mCurState = Main::MAIN_STATE_IDLE;
        flow->OnGoToGame();
        // The menu stores what is on and the game what is disabled, so each flag must be the
        // opposite of its switch. The cops' flag is compared with zero first to make it a bool.
        EXPECT_EQ(ICopMgr::mDisableCops != 0, !c.cops);
        EXPECT_EQ(ITrafficMgr::mDisableTraffic, !c.traffic);
        EXPECT_EQ(GPickUpManager::mDisablePickups, !c.pickups);
    }
    // These flags are static and would carry over into later tests; the last row leaves traffic
    // disabled.
    ICopMgr::mDisableCops = 0;
    ITrafficMgr::mDisableTraffic = GPickUpManager::mDisablePickups = false;

    // Idle again, or the request would be ignored and no failure would be raised for the
    // unsupported context.
    flow->mCurState = Main::MAIN_STATE_IDLE;
    TheRaceParameters.RaceType = GRace::kRaceContext_TimeTrial;
    EXPECT_NE(FailureOf([&] { flow->OnGoToGame(); }).find("Unsupported game mode 1"), std::string::npos);
}

}  // namespace
