// The game flow: step scheduling, the front-end load, the race load with its
// bundles, the simulation wait, leaving a race, reloading it and the next
// grand-prix event, over the in-memory file device and the virtual clock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/RaceRecords.h"
#include "attrib/AttribHash.h"
#include "core/hash/UCrc32.h"
#include "database/DALManager.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "host/os/OSReport.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/GameFlowSwitches.h"
#include "main/ResourceFile.h"
#include "sim/Sim.h"
#include "sound/ZubSound.h"
#include "tests/main/GameFlowFixture.h"
#include "tests/support/CallLogSupport.h"
#include "world/WorldFlow.h"

namespace {

// Steps that count their runs.
int gSelfRuns = 0;
// These counters outlive a single test, so a test that reads one sets it to zero first.
int gOtherRuns = 0;
// The step installs itself again while it runs, so a step is still pending when it returns.
// Service has to notice that it is the same one and stop, or a single call would loop forever.
void SelfRescheduling(int) { ++gSelfRuns; TheGameFlowManager.SetSingleFunction(SelfRescheduling, "Self", 0); }
void Other(int) { ++gOtherRuns; }
// This counts into gSelfRuns and leaves a different step behind, which Service may run within the
// same call.
void ChainToOther(int) { ++gSelfRuns; TheGameFlowManager.SetSingleFunction(Other, "Other", 0); }

// A front-end flow that answers one game mode.
struct GameModeFlow : FEStateManager {
    GameModeFlow(FEStateManager* parent, int mode) : FEStateManager(parent), mMode(mode) {}
    // The tests only ask this flow for its game mode, so there is nothing to start.
    void Start() override {}
    int HandleIsGameMode(int mode) override { return mode == mMode ? 1 : 0; }
    int mMode;
};

// A layout that borrows the shared textures: it loads none of its own.
struct CountingHud : FEngHud {
    CountingHud() : FEngHud(PHT_QUAD2, nullptr, nullptr, 1) {}
    // Nothing in the tests hands the HUD to the flow. Constructing one is enough for the race
    // start to reach it, and this override counts the visits.
    void JoyEnable() override { ++mEnables; }
    int mEnables = 0;
};

TEST_F(GameFlowTest, StepsRunInOneServiceExceptASelfReschedulingStepThatRunsOncePerFrame)
{
    gSelfRuns = gOtherRuns = 0;
    TheGameFlowManager.SetSingleFunction(ChainToOther, "Chain", 0);
    TheGameFlowManager.Service();
    EXPECT_EQ(gSelfRuns, 1);
    EXPECT_EQ(gOtherRuns, 1);
    // Other schedules nothing, so the chain ends with no step pending.
    EXPECT_EQ(TheGameFlowManager.pSingleFunction, nullptr);

    gSelfRuns = 0;
    TheGameFlowManager.SetSingleFunction(SelfRescheduling, "Self", 0);
    // One run per Service call makes the count equal the frame number: 1, 2, 3. A higher count
    // would mean the step ran twice in one frame.
    for (int frame = 1; frame <= 3; ++frame) {
        TheGameFlowManager.Service();
        EXPECT_EQ(gSelfRuns, frame);
    }
}

TEST_F(GameFlowTest, WaitingForACallbackDropsAPendingStepWithAWarning)
{
    gOtherRuns = 0;
    TheGameFlowManager.SetSingleFunction(Other, "Other", 0);
    // The report hook is a plain function pointer, so its lambda cannot capture. A static string
    // can be used without a capture, but it keeps its text if the test is repeated, hence the
    // clear.
    static std::string text;
    text.clear();
    OSHostSetReportHook([](const char* report) { text += report; });
    // The first wait finds Other pending and drops it. The second finds no step but an open wait
    // for Loader, so the two calls bring out two different warnings.
    TheGameFlowManager.SetWaitingForCallback("Loader", 2);
    TheGameFlowManager.SetWaitingForCallback("Second", 3);
    OSHostSetReportHook(nullptr);
    EXPECT_NE(text.find("WARNING:  GameFlowManager::SetWaitingForCallback(Loader) is clobbering existing SingleFunction Other\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("WARNING:  GameFlowManager::SetWaitingForCallback(Second) was called while already waiting for callback Loader\n"),
              std::string::npos) << text;
    // A service during the wait must not bring the dropped step back.
    TheGameFlowManager.Service();
    EXPECT_EQ(gOtherRuns, 0);
    EXPECT_TRUE(TheGameFlowManager.WaitingForCallback);
    // The later wait wins: its phase 3 has replaced the 2 of the first.
    EXPECT_EQ(TheGameFlowManager.CallbackPhase, 3);
    // A new step clears the wait.
    TheGameFlowManager.SetSingleFunction(Other, "Other", 0);
    EXPECT_FALSE(TheGameFlowManager.WaitingForCallback);
}

TEST_F(GameFlowTest, FrontEndLoadsItsBundlesPushesTheGarageAndStartsTheFrontEnd)
{
    // Set to 1 so that the zero checked at the end proves the front-end load cleared it.
    SkipFE = 1;
    TheGameFlowManager.LoadFrontend();
    // LoadFrontend only schedules the work. The state stays as the fixture left it until frames
    // are run.
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_NONE);
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_IN_FRONTEND));
    // The comparison covers the order in the resource list as well as the names, so a change in
    // load order fails here too.
    EXPECT_EQ(LoadedFiles(RESOURCE_FILE_FRONTEND),
              (std::vector<std::string>{"FRONTEND\\FRONTB1.BUN", "FRONTEND\\FRONTB2.BUN", "TRACKS\\L0R0.BUN"}));
    EXPECT_TRUE(mFEng->IsPackagePushed("FeGarageMain.fng"));
    EXPECT_EQ(gDemoSplashMessages, 1);
    EXPECT_NE(mFE.mChildManager, nullptr) << "the front end runs a flow";
    EXPECT_EQ(SkipFE, 0);
    // Record 1000 carries the region name L0R0, which matches the track bundle in the list above.
    EXPECT_EQ(TrackInfo::LoadedTrackInfo, TrackInfo::GetTrackInfo(1000));
    // The fixture has already put a marker pointer in sFrontEndVault. Finding it unchanged shows
    // that the load skipped a vault that was present.
    EXPECT_EQ(sFrontEndVault, kLoadedVault) << "the front-end vault loads only once";
}

TEST_F(GameFlowTest, BootFlowNeitherPushesTheGarageNorSendsTheDemoSplash)
{
    mFE.mEntryPoint = FEENTRY_BOOTFLOW;
    // The push is only queued. The engine frame that follows carries it out, so the boot screen is
    // up before the load starts.
    mFEng->QueuePackagePush(LoadingBootName, 0);
    mFEng.Frame();
    TheGameFlowManager.LoadFrontend();
    // One engine frame is enough for the pop, with no game-flow frame run yet.
    mFEng.Frame();
    EXPECT_FALSE(mFEng->IsPackagePushed(LoadingBootName)) << "the boot screen is popped";
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_IN_FRONTEND));
    EXPECT_FALSE(mFEng->IsPackagePushed("FeGarageMain.fng"));
    EXPECT_EQ(gDemoSplashMessages, 0);
}

TEST_F(GameFlowTest, TheFrontEndWaitsForTheGarageCarAndTheLoadingScreen)
{
    // Holding the loading screen parks the flow in DelayWaitForLoadingScreen, where the two
    // conditions can be tested one at a time.
    LoadingScreenBase::mAllowLoadingScreenToExit = false;
    TheGameFlowManager.LoadFrontend();
    for (int i = 0; i < 20000 && TheGameFlowManager.pSingleFunction != DelayWaitForLoadingScreen; ++i) Frame();
    // The garage package the front end pushed made its screen.
    FeGarageMain* garage = FeGarageMain::spInstance;
    ASSERT_NE(garage, nullptr);
    // Here 0 stands for a car still loading and 1 for a loaded one. First the car alone holds the
    // flow back, then the loading screen alone, so neither check can pass because of the other.
    garage->mCarState = 0;
    LoadingScreenBase::mAllowLoadingScreenToExit = true;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_LOADING_FRONTEND) << "the garage car is still loading";
    // The loading screen is told that loading is done even while the car keeps the flow waiting.
    EXPECT_TRUE(LoadingScreenBase::mDoneLoading);
    garage->mCarState = 1;
    LoadingScreenBase::mAllowLoadingScreenToExit = false;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_LOADING_FRONTEND) << "the loading screen holds on";
    LoadingScreenBase::mAllowLoadingScreenToExit = true;
    Frame();
    Frame();
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_IN_FRONTEND);
}

TEST_F(GameFlowTest, ARaceLoadsItsBundlesWaitsForTheSimulationAndEnablesTheHuds)
{
    // Both HUDs exist before the race starts, and two of them show that the enabling does not stop
    // at the first.
    CountingHud hudA, hudB;
    TheGameFlowManager.LoadFrontend();
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_IN_FRONTEND));
    TheRaceParameters.TrackNumber = 2011;  // the front end picks the race
    TheGameFlowManager.UnloadFrontend();
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_LOADING_TRACK));
    EXPECT_TRUE(LoadedFiles(RESOURCE_FILE_FRONTEND).empty()) << "the front end is unloaded";
    // The test sets no racer count, so the one-player HUD bundle is expected from the data
    // manager's defaults.
    EXPECT_EQ(LoadedFiles(RESOURCE_FILE_INGAME),
              (std::vector<std::string>{"Global\\InGameA.bun", "Global\\InGameHUD1P.bun", "GLOBAL\\INGAMEB.BUN"}));
    EXPECT_EQ(LoadedFiles(RESOURCE_FILE_TRACK), std::vector<std::string>{"TRACKS\\L1R1.BUN"});

    // The simulation is still initialising: the flow polls once a frame.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_LOADING_TRACK);
    EXPECT_EQ(TheGameFlowManager.pSingleFunction, WaitForSimulation);
    // Leaving the front end ended its flows: none answers the career's game mode.
    EXPECT_EQ(SimHost::KernelKey().GetValue(), stringhash32("QuickGame"));
    EXPECT_EQ(Sim::GetUserMode(), 0);
    EXPECT_NE(pCurrentWorld, nullptr);
    // The HUDs must stay untouched while the simulation is initialising, so the single call
    // counted later can only come from the race start.
    EXPECT_EQ(hudA.mEnables + hudB.mEnables, 0);

    // The polling step sees the active state on its next run, so a single frame takes the flow to
    // racing.
    SimHost::SetState(Sim::STATE_ACTIVE);
    Frame();
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_RACING);
    EXPECT_EQ(hudA.mEnables, 1);
    EXPECT_EQ(hudB.mEnables, 1);
}

TEST_F(GameFlowTest, TheHudBundleFollowsTheNumberOfLocalRacers)
{
    EXPECT_STREQ(GetInGameHudBundleName(4), "Global\\InGameHUD4P.bun");
    EXPECT_STREQ(GetInGameHudBundleName(1), "Global\\InGameHUD1P.bun");
    // Only 1 to 4 racers have a bundle. The counts just outside, 0 and 5, give null, and callers
    // have to cope with that.
    EXPECT_EQ(GetInGameHudBundleName(0), nullptr);
    EXPECT_EQ(GetInGameHudBundleName(5), nullptr);

    // One valid count and both invalid neighbours go through a whole load, race and unload, since
    // a null bundle name has to be survived at each stage.
    for (int racers : {4, 0, 5}) {
        SCOPED_TRACE(racers);
        DALManager::Get().SetInt(DALManager::kNumLocalRacers, racers);
        // The previous round ends in the middle of an unload, so the state is put back for each
        // round to start alike.
        TheGameFlowManager.SetState(GAMEFLOW_STATE_NONE);
        TheGameFlowManager.LoadTrack();
        // One service queues the region's files, so the loader's pointers can be checked before
        // the loading has finished.
        TheGameFlowManager.Service();
        ASSERT_NE(TheRegionLoader.pResourceInGameB, nullptr);
        // Renamed right after being queued.
        EXPECT_STREQ(TheRegionLoader.pResourceInGameB->GetFilename(), "GLOBAL\\INGAMEB.BUN");
        if (racers == 4)
            EXPECT_STREQ(TheRegionLoader.pResourceInGameHUD->GetFilename(), "Global\\InGameHUD4P.bun");
        else
            EXPECT_EQ(TheRegionLoader.pResourceInGameHUD, nullptr);
        ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_LOADING_TRACK));
        for (int i = 0; i < 20000 && TheGameFlowManager.pSingleFunction != WaitForSimulation; ++i) Frame();
        SimHost::SetState(Sim::STATE_ACTIVE);
        ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_RACING));
        EXPECT_EQ(SimHost::KernelKey().GetValue(), stringhash32("QuickGame")) << "no front-end flow asks for a career";
        // The region unload skips a missing HUD bundle.
        GRaceParameters parms(0, nullptr);
        GRaceStatus status;
        // UnloadTrack looks at the current race's parameters to choose what follows. These come
        // from no record, so they name no next grand-prix event.
        status.mRaceParms = &parms;
        GRaceStatus::fObj = &status;
        TheGameFlowManager.UnloadTrack();
        // The status is a local of this round, so the global pointer must not outlive it.
        GRaceStatus::fObj = nullptr;
        EXPECT_TRUE(LoadedFiles(RESOURCE_FILE_INGAME).empty());
        EXPECT_TRUE(LoadedFiles(RESOURCE_FILE_TRACK).empty());
        // The unload leaves a step pending that would load the front end. Dropping it lets the
        // next round load a track instead.
        TheGameFlowManager.pSingleFunction = nullptr;
    }
}

TEST_F(GameFlowTest, AMissingTrackDescriptionStopsTheRegionLoad)
{
    ThrowOnAssert();
    // The fixture's table holds tracks 1000, 2011 and 2012, so the lookup for 4242 finds nothing.
    TheRaceParameters.TrackNumber = 4242;
    TheGameFlowManager.LoadTrack();
    try {
        // The assertion sink throws, so the error leaves through Frame into the catch. FAIL is
        // reached only if all the frames pass without an assertion.
        for (int i = 0; i < 20000; ++i) Frame();
        FAIL() << "no assertion";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("the table holds no track 4242, the race's track"), std::string::npos)
            << e.what();
    }
    // The loader stays in the phase that raised the error and does not go on to queue files.
    EXPECT_EQ(TheRegionLoader.Phase, 2);
}

// A record without a region name cannot name the region's files.
TEST_F(GameFlowTest, ATrackWithoutARegionNameStopsTheRegionLoad)
{
    ThrowOnAssert();
    // The edit does not leak into other tests, because the fixture builds the track records afresh
    // in each SetUp.
    TrackInfo::GetTrackInfo(2011)->RegionName[0] = '\0';
    TheGameFlowManager.LoadTrack();
    try {
        for (int i = 0; i < 20000; ++i) Frame();
        FAIL() << "no assertion";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("track 2011: the track cannot load its region: the region name is empty"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(TheRegionLoader.Phase, 2);
}

TEST_F(GameFlowTest, TheKernelActivityAndSimulationModeFollowTheSwitches)
{
    struct Case {
        int skipFE;
        bool skipSplit;
        int dalSplit;
        // The one mode the test's flow answers to. With 0 the flow counts as a career, with 1 it
        // does not.
        int gameMode;
        const char* activity;
        int mode;
    };
    // With SkipFE set, the activity is QuickGame and the split screen comes from
    // SkipFESplitScreen. Without it, the data manager decides the split and the running flow
    // decides the career. The last case has both a career flow and a split screen: the split wins,
    // giving QuickGame in mode 1.
    const Case cases[] = {
        {1, false, 0, 0, "QuickGame", 0}, {1, true, 0, 0, "QuickGame", 1},  {0, false, 0, 0, "CareerGame", 0},
        {0, false, 0, 1, "QuickGame", 0}, {0, false, 1, 0, "QuickGame", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        SkipFE = c.skipFE;
        SkipFESplitScreen = c.skipSplit;
        DALManager::Get().SetInt(DALManager::kSplitScreen, c.dalSplit);
        // A flow that answers game mode 0 runs in the front end, or none does.
        GameModeFlow flow(&mFE, c.gameMode);
        mFE.mChildManager = &flow;
        // The world load is called directly, so no region or track bundles are needed for these
        // cases.
        BeginWorldLoad(0);
        EXPECT_EQ(SimHost::KernelKey().GetValue(), stringhash32(c.activity));
        EXPECT_EQ(Sim::GetUserMode(), c.mode);
        EXPECT_EQ(TheGameFlowManager.pSingleFunction, WaitForSimulation);
        // The simulation goes first, then the world, then the connections, so that the next case
        // can start all three again. Deleting the world also clears pCurrentWorld, which the check
        // below confirms.
        Sim::Shutdown();
        delete pCurrentWorld;
        EXPECT_EQ(pCurrentWorld, nullptr);
        WorldConn::RestoreServices();  // the next load starts the world's connections again
        // The flow is a local of this iteration, so the front end must let go of it before it is
        // destroyed.
        mFE.mChildManager = nullptr;
    }
}

TEST_F(GameFlowTest, LeavingARaceUnloadsTrackAndRegionThenLoadsTheFrontEnd)
{
    LoadRaceFromFrontEnd();
    GRaceParameters parms(0, nullptr);
    GRaceStatus status;
    status.mRaceParms = &parms;
    GRaceStatus::fObj = &status;
    // Set only after the race is running, so the zero expected below comes from UnloadTrack: with
    // no next event, it ends the direct-race mode.
    SkipFE = 1;
    TheGameFlowManager.UnloadTrack();
    // The simulation and the world are already gone when UnloadTrack returns. The front end is
    // only scheduled at that point and loads over the following frames.
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_UNLOADING_REGION);
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "LoadingFrontEnd");
    EXPECT_FALSE(Sim::Exists());
    EXPECT_EQ(pCurrentWorld, nullptr);
    EXPECT_EQ(SkipFE, 0);
    EXPECT_FALSE(TheGameFlowManager.m_bInGrandPrix);
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_IN_FRONTEND));
}

TEST_F(GameFlowTest, ReloadingOutsideARaceStopsAndInsideItLoadsTheTrackAgain)
{
    ThrowOnAssert();
    // The flow is in the state a fresh manager starts with here, and in the front end for the
    // second call. Both count as outside a race, so both calls assert.
    EXPECT_THROW(TheGameFlowManager.ReloadTrack(), std::runtime_error);
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    EXPECT_THROW(TheGameFlowManager.UnloadTrack(), std::runtime_error);
    // The normal assertion sink returns before the real race load, which is not meant to throw.
    bAssertFailFunction = mSavedSink;

    LoadRaceFromFrontEnd();
    TheGameFlowManager.ReloadTrack();
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_UNLOADING_REGION);
    // This is the difference from leaving a race: the pending step loads the region again, not the
    // front end.
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "LoadingRegion");
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_LOADING_TRACK));
}

// A grand prix race "gp1" whose next event is `next`, on track 2012.
std::vector<RaceRecords::Record> GrandPrix(const char* next)
{
    // The second record's event name is the same string the first one links to, so following the
    // link from gp1 finds gp2. Track 2012 has the region name L1R2, whose bundle the fixture
    // provides.
    return {RaceRecords::Race("gp1", "GP_RACE_1", "circuit",
                              [next](VaultWriter::CollectionBuilder& c) {
                                  RaceRecords::Bool(c, "GrandPrixRace");
                                  RaceRecords::Text(c, "GrandPrixNextEvent", next);
                              }),
            RaceRecords::Race("gp2", next, "circuit",
                              [](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "TrackNumber", 2012); })};
}

TEST_F(GameFlowTest, TheNextGrandPrixEventLoadsWithoutTheFrontEnd)
{
    LoadRaceFromFrontEnd();
    // Held by pointer so that the test can drop the records halfway, before the track loads.
    auto records = std::make_unique<RaceRecords::Database>(GrandPrix("GP_RACE_2"));
    GRaceParameters& next = *GRaceDatabase::Get().GetRaceFromHash(Attrib::StringHash32("GP_RACE_2"));
    GRaceParameters& parms = *GRaceDatabase::Get().GetRaceFromKey(GameplayVault::Key("gp1"));
    GRaceStatus status;
    status.mRaceParms = &parms;
    GRaceStatus::fObj = &status;
    // Clears the calls logged by the first race load, so the tail checked below belongs to
    // UnloadTrack.
    CallLog::Clear();
    TheGameFlowManager.UnloadTrack();
    GRaceStatus::fObj = nullptr;
    // After the region unload, particles and render memory are set up for the next race.
    const std::vector<std::string> calls = LoggedCalls();
    // The check below steps back three entries from the end, which is valid only if there are that
    // many.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"DeInitWorldAnims", "EmitterSystem::Init",
                                        "Rendering::LayerMemory::setupLayerMemory(2)"}));
    EXPECT_TRUE(TheGameFlowManager.m_bInGrandPrix);
    EXPECT_EQ(TheRaceParameters.TrackNumber, 2012);
    int hash = 0;
    EXPECT_TRUE(DALManager::Get().GetInt(DALManager::kEventHash, hash));
    // The data manager stores plain ints, so the hash is cast back to unsigned before comparing.
    // `next` refers into the race database, so its uses come before the records are dropped.
    EXPECT_EQ(static_cast<unsigned int>(hash), next.GetEventHash());
    ASSERT_NE(GRaceDatabase::Get().GetStartupRace(), nullptr);
    EXPECT_EQ(GRaceDatabase::Get().GetStartupRace()->GetEventHash(), next.GetEventHash());
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "LoadingRegion");
    // The track loads from the game's own records and race database.
    records.reset();
    GRaceDatabase::Init();

    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_LOADING_TRACK));
    EXPECT_EQ(LoadedFiles(RESOURCE_FILE_TRACK), std::vector<std::string>{"TRACKS\\L1R2.BUN"});
    for (int i = 0; i < 20000 && TheGameFlowManager.pSingleFunction != WaitForSimulation; ++i) Frame();
    SimHost::SetState(Sim::STATE_ACTIVE);
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_RACING));
    // The flag was true straight after the unload. It marks the passage between two events, not
    // the race itself.
    EXPECT_FALSE(TheGameFlowManager.m_bInGrandPrix) << "cleared once the race runs";
}

TEST_F(GameFlowTest, ADirectRacesNextGrandPrixEventStartsAnotherDirectRace)
{
    LoadRaceFromFrontEnd();
    RaceRecords::Database records(GrandPrix("GP_RACE_3"));
    GRaceParameters& parms = *GRaceDatabase::Get().GetRaceFromKey(GameplayVault::Key("gp1"));
    GRaceStatus status;
    status.mRaceParms = &parms;
    GRaceStatus::fObj = &status;
    // Marks the running race as a direct one. Unlike leaving a race with no next event, which
    // clears the switch, a next event keeps it at 1.
    SkipFE = 1;
    TheGameFlowManager.UnloadTrack();
    records.ShowOtherDatabase();  // the track loads from the game's own records
    GRaceStatus::fObj = nullptr;
    EXPECT_EQ(SkipFE, 1);
    // The track and the race name are those of gp2, so the direct-race switches now describe the
    // next event.
    EXPECT_EQ(SkipFETrackNumber, 2012);
    EXPECT_STREQ(SkipFERaceID.c_str(), "GP_RACE_3");
    EXPECT_EQ(TheRaceParameters.TrackNumber, 2012) << "the race starter took the event's track";
    EXPECT_TRUE(TheGameFlowManager.m_bInGrandPrix);
}

TEST(GameFlowNeighbours, DataAccessDefaultsAndSoundBanksCompleteAtOnce)
{
    DALManager::Get().Reset();
    // Starting at -1 shows that the defaults 1 and 0 are really written. Key 3010 has no default,
    // so its read reports false.
    int value = -1;
    EXPECT_TRUE(DALManager::Get().GetInt(3009, value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(DALManager::Get().GetInt(3015, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(DALManager::Get().GetInt(3010, value));

    int calls = 0;
    // Without captures the lambda converts to a plain callback, and the counter travels through
    // the void pointer.
    auto count = [](void* p) { ++*static_cast<int*>(p); };
    ZubSound::LoadQumsFrontEnd(count, &calls);
    ZubSound::LoadQumsInGame(count, &calls);
    // Both callbacks have run before the load calls return, since nothing is serviced in between.
    EXPECT_EQ(calls, 2);
}

TEST(GameFlowNeighbours, TimeOfDayFileNamesStayUnchangedOnThisPlatform)
{
    char out[32];
    GetTODFilename(eTOD_SUNSET, "TRACKS\\STREAML1R1.BUN", out, sizeof(out));
    EXPECT_STREQ(out, "TRACKS\\STREAML1R1.BUN");
    GetTODFilename(eTOD_MIDDAY, "TRACKS\\A_VERY_LONG_REGION_NAME_INDEED.BUN", out, sizeof(out));
    // The name has 41 characters and the buffer 32 bytes, so 31 characters and the terminator
    // remain.
    EXPECT_EQ(std::string(out).size(), 31u) << "cut to the buffer";
}

}  // namespace
