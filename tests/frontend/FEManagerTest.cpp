// The front-end manager: the frame and the draw, the game's pause requests,
// the start-up chain of flows, controller bookkeeping, profiles and the map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "core/math/bVector.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/memcard/MemcardManager.h"
#include "database/memcard/WiiMemcardManager.h"
#include "events/EventSys.h"
#include "frontend/FEManager.h"
#include "frontend/FEPackageManager.h"
#include "frontend/fyt/FytIntegration.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "host/os/OSTime.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/flows/FEBootFlowStateManager.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "frontend/flows/FEPauseStateManager.h"
#include "main/ResourceFile.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "render/DisplayFrame.h"
#include "render/ScreenEffectDB.h"
#include "render/View.h"
#include "sound/SoundPause.h"
#include "support/ScopedFEProfiles.h"
#include "support/EventQueues.h"
#include "support/ScopedFEng.h"
#include "support/FytTargetDouble.h"
#include "support/ScreenRows.h"
#include "platform/input/ActionQueue.h"
#include "support/ThrowingAsserts.h"

namespace {

// The manager works on globals, so the constructor sets them to a known start and the destructor
// puts them back. The destructor's body runs before the members go, which takes the joy input out
// of its global pointer while it still exists.
struct ManagerFixture : ::testing::Test {
    ManagerFixture()
    {
        EnsureEventQueues();
        mSavedJoy = cFEngJoyInput::mInstance;
        cFEngJoyInput::mInstance = &joy;
        DALPauseStates::mPauseRequest = 0;
        RecordingScreen::Reset();
        ReleaseFytIntegration();
    }
    ~ManagerFixture() override
    {
        fe.mFE.mChildManager = nullptr;  // the flows here are the test's
        cFEngJoyInput::mInstance = mSavedJoy;
        DALPauseStates::mPauseRequest = 0;
        gMoviePlayer = nullptr;
        ReleaseFytIntegration();
        // Tests set the game flow state freely; a fresh manager undoes that for the next one.
        TheGameFlowManager = GameFlowManager();
        // Events a test posted but did not flush are dropped here, so they cannot reach a later
        // test.
        if (EventSys::Exists()) EventSys::ClearQueues(-1);
    }
    FEManager& Manager() { return fe.mFE; }

    // The input step reads the queues: a press on port 0 shows in its pad mask.
    void Press(float value)
    {
        ActionData action;
        action.id = FRONTENDACTION_ACCEPT;
        action.slot = 0;
        action.data = value;
        // The port is marked connected before the action is queued. A value of 1 presses the
        // button and 0 releases it; the pad mask changes at the manager's next update.
        joy.mActionQ[0]->mConnected = true;
        joy.mActionQ[0]->fQueue.enqueue(action);
    }

    // Members are destroyed in reverse, so the profiles and the backdrop's screen row are gone
    // before the engine they were set up after.
    ScopedFEng feng{"A.fng", "Error.fng", "FeGarageMain.fng", "FeBackdrop.fng"};
    ScopedScreenRow backdrop{"FeBackdrop.fng"};
    ScopedFEProfiles fe;
    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
};

TEST_F(ManagerFixture, AFrameWithAnErrorScreenUpTicksOnlyTheErrorScreens)
{
    // A playing movie with nothing left to show ends at its first update.
    const auto playing = [] {
        // This is a lambda because the movie is needed twice: the first frame ends it and clears
        // the global player.
        MoviePlayer_StartUp();
        gMoviePlayer->fStatus = gMoviePlayer->fLiveStatus = MoviePlayer::kStatusPlaying;
    };
    playing();
    FytIntegration::CreateInstance();
    FytIntegration* fyt = FytIntegration::mFytIntegrationInst;
    fyt->Initialize();
    ScopedFytTarget ui(fyt);
    feng->QueuePackagePush("FeBackdrop.fng", 0);
    // A queued push takes effect in a frame, so the screen exists only after this call.
    feng.Frame();
    ASSERT_EQ(RecordingScreen::Made(), 1) << "the package's screen is made as it loads";
    ASSERT_NE(MemcardManager::spInstance, nullptr) << "the manager's constructor creates the memory-card manager";
    // Stand a counting card in for the console's one for this frame.
    struct CountingCard : WiiMemcardManager {
        int mUpdates = 0;
        void Update(unsigned int elapsedMs) override
        {
            ++mUpdates;
            // The base update still runs, so the frame does its usual card work and is counted as
            // well.
            WiiMemcardManager::Update(elapsedMs);
        }
    } card;
    MemcardManager* const console = MemcardManager::spInstance;
    MemcardManager::spInstance = &card;

    Press(1.0f);
    Manager().Update();
    // The card is a local, so the console's manager goes back as soon as the frame is done.
    MemcardManager::spInstance = console;
    EXPECT_EQ(card.mUpdates, 1);
    EXPECT_EQ(joy.GetJoyPadMask(0), 0x10u);
    EXPECT_EQ(RecordingScreen::Count("FeBackdrop.fng", FEPackageManager::kTickMessage), 1);
    EXPECT_EQ(gMoviePlayer, nullptr) << "the movie was updated";
    EXPECT_EQ(ui.target.simulated, 1);

    // The second half needs a movie that would end if it were updated, so that its survival proves
    // the update was skipped.
    playing();
    feng->PushErrorPackage("Error.fng", 4, 0);
    ASSERT_TRUE(feng->IsErrorState());
    ScreenEffectDB effects;
    View* view = View::Get(View::PLAYER1);
    ScreenEffectDB* const savedEffects = view->ScreenEffects;
    // An effect table of the test's own shows what this one frame asks for, without leaving a blur
    // behind in the shared view.
    view->ScreenEffects = &effects;
    // The release must still arrive: the error screen stops the movie and the vector UI, but the
    // pads are read as before.
    Press(0.0f);
    Manager().Update();
    view->ScreenEffects = savedEffects;
    EXPECT_EQ(joy.GetJoyPadMask(0), 0u);
    EXPECT_EQ(effects.SE_inf[SE_FE_BLUR].active, 1u) << "the error paused the game: the blur is asked for";
    EXPECT_FLOAT_EQ(effects.SE_data[SE_FE_BLUR].intensity, 1.0f);
    EXPECT_EQ(RecordingScreen::Count("FeBackdrop.fng", FEPackageManager::kErrorTickMessage), 1);
    // The count is still 1 from the first frame, so under an error the screen gets the error tick
    // in place of the ordinary one.
    EXPECT_EQ(RecordingScreen::Count("FeBackdrop.fng", FEPackageManager::kTickMessage), 1);
    EXPECT_NE(gMoviePlayer, nullptr) << "no movie update under an error screen";
    // This movie was left playing, so the test shuts it down itself.
    MoviePlayer_ShutDown();
    EXPECT_EQ(ui.target.simulated, 1) << "no vector UI update under an error screen";
    feng->PopErrorPackage();
}

// The save library times its messages in milliseconds: a second of frames
// hands it a second, whatever part of a millisecond each frame leaves over,
// and a clock that went back hands it nothing.
TEST_F(ManagerFixture, TheSaveLibraryIsGivenTheMillisecondsThatPassed)
{
    // Records the time it is given and does nothing else; the base update is left out on purpose
    // here.
    struct TimingCard : WiiMemcardManager {
        std::vector<unsigned int> elapsed;
        void Update(unsigned int elapsedMs) override { elapsed.push_back(elapsedMs); }
    } card;
    MemcardManager* const console = MemcardManager::spInstance;
    MemcardManager::spInstance = &card;
    OSHostUseVirtualClock(true, OSSecondsToTicks(1000));
    // This update gives the manager a starting time on the virtual clock. What it hands over
    // depends on the clock before, so it is thrown away.
    Manager().Update();
    card.elapsed.clear();
    for (int frame = 0; frame < 60; ++frame) {
        // A frame lasts 16.67 ms, so whole milliseconds come out as 16 or 17. The remainder must
        // be carried over: 40 frames of 17 and 20 of 16 make 1000, while cutting each one to 16
        // would give 960.
        OSHostAdvanceClock(OS_TIMER_CLOCK / 60);
        Manager().Update();
    }
    // Copied now because the next update adds to the same record.
    const std::vector<unsigned int> second = card.elapsed;
    // The clock jumps from about 1001 seconds back to 10. Subtracted as unsigned values, that
    // would come out as an enormous time instead of none.
    OSHostUseVirtualClock(true, OSSecondsToTicks(10));
    Manager().Update();
    // The real clock and the console's manager are restored before the assertion below, which
    // would leave the test early if it failed.
    OSHostUseVirtualClock(false);
    MemcardManager::spInstance = console;
    ASSERT_EQ(second.size(), 60u);
    unsigned int total = 0;
    for (unsigned int ms : second) {
        EXPECT_TRUE(ms == 16 || ms == 17) << ms;
        total += ms;
    }
    EXPECT_EQ(total, 1000u);
    EXPECT_EQ(card.elapsed.back(), 0u) << "the clock went back";
}

TEST_F(ManagerFixture, TheFirstUpdateInitialisesTheVectorUI)
{
    FytIntegration::CreateInstance();
    FytIntegration* fyt = FytIntegration::mFytIntegrationInst;
    ASSERT_FALSE(fyt->mInitDone);
    // Initialize has not been called by the test, so the flag can only come from this update.
    Manager().Update();
    EXPECT_TRUE(fyt->mInitDone) << "initialised before its first update";
}

TEST_F(ManagerFixture, TheVectorUIIsDrawnOnlyInTheFrontEndAndNothingWithoutTheSwitch)
{
    FytIntegration::CreateInstance();
    FytIntegration* fyt = FytIntegration::mFytIntegrationInst;
    fyt->Initialize();
    ScopedFytTarget ui(fyt);
    // The first case is the one that draws; each of the others changes a single condition, so a
    // failure points to the one that was ignored.
    const struct {
        bool draw;
        GameFlowState state;
        int vectorDraws;
    } cases[] = {{true, GAMEFLOW_STATE_IN_FRONTEND, 1}, {true, GAMEFLOW_STATE_RACING, 0}, {false, GAMEFLOW_STATE_IN_FRONTEND, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ui.target.rendered = 0;
        DrawFEng = c.draw;
        TheGameFlowManager.SetState(c.state);
        Manager().Render();
        EXPECT_EQ(ui.target.rendered, c.vectorDraws);
    }
    // The switch is a global that the fixture does not reset.
    DrawFEng = true;
}

TEST_F(ManagerFixture, APauseMenuForOnePlayerEnablesItsPointerAndUnpausingDisablesAll)
{
    zyl::Audio::SoundPause& sound = zyl::Audio::SoundPause::Instance();
    // Player and port get different numbers, so a mix-up of the two shows in the checks below.
    Manager().mPlayerJoyports[2] = 6;
    // The second argument forces the pause, which is why it works here without a race; the third
    // is the player who asked.
    Manager().OnPauseRequest(0, true, 2);
    EXPECT_EQ(Manager().mCurrControllingPlayer, 2);
    EXPECT_EQ(Manager().GetLastInputPort(), 6);
    EXPECT_EQ(Manager().GetLastUsedFeJoyport(), 6);
    for (int i = 0; i < 4; ++i) {
        // Pointers go by player, not by port: number 2 is enabled although the player's port is 6.
        EXPECT_EQ(feng->mFEng->Mouse[i].bIsEnabled, i == 2) << i;
        EXPECT_EQ(feng->mFEng->Mouse[i].bHasInteraction, i == 2) << i;
    }
    EXPECT_EQ(Manager().mCurState, FEM_STATE_PAUSE);
    // The manager's child is a loader that holds the pause bundle, and the pause flow itself waits
    // behind it as the next state manager.
    auto* bundle = dynamic_cast<FEBundleStateManager*>(Manager().mChildManager);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->mTrackStreamingSize, 0x37000);
    ASSERT_NE(bundle->mpBundle, nullptr);
    EXPECT_STREQ(bundle->mpBundle->GetFilename(), "GLOBAL\\InGamePause.bun");
    auto* pause = dynamic_cast<FEPauseStateManager*>(bundle->mpNextStateManager);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->mParentManager, bundle) << "the pause flow reports to its loader";
    EXPECT_TRUE(sound.IsPaused(eSNDPAUSE_PAUSEMENU));

    // A package is put up first, so that the empty count after unpausing shows screens really were
    // popped.
    feng->QueuePackagePush("A.fng", 0);
    feng.Frame();
    Manager().OnUnpauseRequest();
    // The pops are queued like the pushes and need a frame to happen.
    feng.Frame();
    EXPECT_FALSE(DALPauseStates::IsPaused());
    EXPECT_EQ(feng.Count(), 0) << "the pause screens are popped";
    EXPECT_FALSE(sound.IsPaused(eSNDPAUSE_PAUSEMENU));
    EXPECT_FALSE(sound.IsPaused(eSNDPAUSE_FMV));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(feng->mFEng->Mouse[i].bIsEnabled || feng->mFEng->Mouse[i].bHasInteraction) << i;
    // The flow is deleted by the test, which leaves the manager's pointer dangling until it is
    // cleared below.
    delete bundle;

    // Outside a race an unforced pause is refused and changes nothing.
    Manager().mChildManager = nullptr;
    Manager().mCurState = FEM_STATE_NONE;
    Manager().mCurrControllingPlayer = 0;
    // Player 3 differs from the 0 set just before, so a request that was partly carried out would
    // show.
    Manager().OnPauseRequest(0, false, 3);
    EXPECT_EQ(Manager().mChildManager, nullptr);
    EXPECT_EQ(Manager().mCurState, FEM_STATE_NONE);
    EXPECT_EQ(Manager().mCurrControllingPlayer, 0);
    EXPECT_FALSE(DALPauseStates::IsPaused());
}

TEST_F(ManagerFixture, TheWorldMapBundleIsReservedOnlyInARace)
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    EXPECT_EQ(Manager().GetWorldBundleSize(), 172032);
    // The size follows the current state at each call, so it drops to 0 as soon as the race is
    // left.
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    EXPECT_EQ(Manager().GetWorldBundleSize(), 0);
    EXPECT_EQ(Manager().GetPostRaceBundleSize(), 0);
}

TEST_F(ManagerFixture, GivingUpAPortReleasesItAndTellsTheScreensOnce)
{
    feng->QueuePackagePush("A.fng", 0);
    feng.Frame();
    Manager().SetPlayersJoystickPort(1, 5);
    joy.SetRequiredJoy(5, true);
    // Taking the port may have queued a message of its own; after the purge, what is counted comes
    // from giving the port up.
    feng->mFEng->MsgQ.Purge();
    Manager().SetPlayersJoystickPort(1, -1);
    EXPECT_FALSE(joy.IsRequiredJoy(5)) << "port 5 is released";
    EXPECT_EQ(Manager().GetPlayersJoystickPort(1), -1);
    int changes = 0;
    // The queue is read directly, with no frame in between that could deliver the message and
    // remove it.
    for (FEMinNode* n = feng->mFEng->MsgQ.GetHead(); n != nullptr; n = n->GetNext())
        if (static_cast<FEMessageNode*>(n)->MsgID == FEManager::CONFIG_CHANGE) ++changes;
    EXPECT_EQ(changes, 1);
}

TEST(FEManagerControllers, ARemotesExtensionDecidesItsKind)
{
    // The wheel flag matters only without an extension: masks 9 and 5 keep their nunchuk and
    // classic kinds although it is set, while mask 0 with it becomes the wheel.
    const struct {
        int mask;
        bool wheel;
        eControllerType kind;
    } cases[] = {{3, false, eFE_CC_RIZORIRERA_NUNCHUCK}, {9, true, eFE_CC_RIZORIRERA_NUNCHUCK},
                 {5, true, eFE_CC_RIZORIRERA_CLASSIC},   {11, false, eFE_CC_RIZORIRERA_CLASSIC},
                 {0, true, eFE_CC_RIZORIRERA_WIIMOTE_WHEEL}, {1, false, eFE_CC_RIZORIRERA_WIIMOTE}};
    for (const auto& c : cases) EXPECT_EQ(FEControllerTypeFromMask(c.mask, c.wheel), c.kind) << c.mask;
}

TEST_F(ManagerFixture, UnlocksOfAllProfilesAnswerWhetherAnyHasIt)
{
    const unsigned int car = 0x1234;
    fe.User(4).mCareerSettings.mUnlockedAssets.UnlockCar(car, false);  // marked new
    // The same unlock is asked for in three ways: across the profiles, in the profile that has it,
    // and in one that does not.
    const UnlockInfo all = Manager().GetUnlockCarInfo(FEManager::kAllProfiles, car);
    EXPECT_TRUE(all.bIsUnlock);
    EXPECT_FALSE(all.bIsNewlyUnlock) << "never newly unlocked across profiles";
    const UnlockInfo own = Manager().GetUnlockCarInfo(4, car);
    EXPECT_TRUE(own.bIsUnlock);
    EXPECT_TRUE(own.bIsNewlyUnlock);
    EXPECT_FALSE(Manager().GetUnlockCarInfo(0, car).bIsUnlock);
}

TEST_F(ManagerFixture, NamesAreUniqueCaseSensitivelyAndEmptySlotsDoNotCount)
{
    // The name is written straight into the slot, leaving the other slots' names as the fixture
    // made them.
    std::strcpy(fe.User(2).mName, "Racer");
    const struct {
        const char* name;
        bool unique;
    } cases[] = {{"Racer", false}, {"racer", true}, {"", true}, {"Other", true}};
    for (const auto& c : cases) EXPECT_EQ(Manager().IsUniqueName(c.name), c.unique) << c.name;
    // These hashes are built from the kind of data and the slot number, not from the name the
    // player chose.
    EXPECT_EQ(fe.User(3).mNameHash, bStringHash("UserProfile3"));
    EXPECT_EQ(fe.User(3).mOptionsSettings.mNameHash, bStringHash("Options3"));
    EXPECT_EQ(fe.User(3).mCareerSettings.mNameHash, bStringHash("Career3"));
    EXPECT_NE(FailureOf([this] { Manager().GetProfile(6); }).find("Invalid slot index"), std::string::npos);
    // Slots and players have different limits: 4 is a profile slot that the unlock test uses, but
    // it is not a player index.
    EXPECT_NE(FailureOf([this] { Manager().GetUserProfile(4); }).find("Invalid player index"), std::string::npos);
}

TEST_F(ManagerFixture, TheBootFlowLeadsToTheProfileLoadThenTheGarageAndTheMainMenu)
{
    Manager().mEntryPoint = FEENTRY_BOOTFLOW;
    const bool skip = SkipFEBootFlow;
    // The switch would bypass the flow under test. It is global, so its old value goes back right
    // after the start, before a check can fail.
    SkipFEBootFlow = false;
    Manager().StartFE();
    SkipFEBootFlow = skip;
    EXPECT_EQ(Manager().mCurState, FEM_STATE_BOOT_FLOW);
    // Starting uses up the entry point, so it is not left set for a later start.
    EXPECT_EQ(Manager().mEntryPoint, FEENTRY_NONE);
    auto* boot = dynamic_cast<FEBootFlowStateManager*>(Manager().mChildManager);
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->mEntryPoint, 0);
    EXPECT_TRUE(Manager().IsGameMode(11));

    // The boot flow's end; no card check ran, so the profile load that
    // follows ends at once.
    Manager().OnChildFlowDone(0);
    // A single call got this far: the profile load was started and finished inside it, and the
    // main menu followed.
    EXPECT_EQ(Manager().mCurState, FEM_STATE_MAIN_MENU);
    EXPECT_NE(dynamic_cast<FEFytMainStateManager*>(Manager().mChildManager), nullptr);
    FEPackage* garage = feng->FindPackage("FeGarageMain.fng");
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->Priority, 100);
    EXPECT_EQ(garage->Controllers, 0u) << "the garage takes no input";
    EXPECT_NE(FytIntegration::mFytIntegrationInst, nullptr);
    // The test owns this flow. The fixture's destructor clears the manager's pointer, so nothing
    // may use the child after this.
    delete Manager().mChildManager;
    EventSys::Flush(0);

    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    // The state set above is the front end, so the request has to fail its assertion; an empty
    // text would mean that it was accepted.
    EXPECT_NE(FailureOf([this] { Manager().OnQuitToFE(0); }), "") << "only a race can quit to the front end";
}

TEST(FEManagerMap, WorldPointsMapIntoTheTracksNormalisedSquare)
{
    float x = 0.0f, y = -6000.0f;
    // Both values are converted in place. For x, (0 + 1000) / 4000 = 0.25; y is negated first, so
    // (6000 - 3000) / 4000 = 0.75.
    ConvertWorldSpaceToNormalizedSpace(x, y, -1000.0f, 3000.0f, 4000.0f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    // The square is scaled by the map's size and moved to its corner: 10 + 0.25 * 100 = 35 and 20
    // + 0.75 * 200 = 170.
    ConvertNormalizedSpaceToMapSpace(x, y, bVector2(10.0f, 20.0f), bVector2(100.0f, 200.0f));
    EXPECT_FLOAT_EQ(x, 35.0f);
    EXPECT_FLOAT_EQ(y, 170.0f);
}

}  // namespace
