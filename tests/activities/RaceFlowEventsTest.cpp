// Tests of the race-flow, front-end and HUD events.
#include "support/LanguageStrings.h"
#include <cstring>
#include <string>

#include "support/ScopedFEng.h"
#include "database/DALPauseStates.h"
#include "support/RaceRecords.h"
#include "activities/LocalPlayer.h"
#include "core/hash/bStringHash.h"
#include "events/Dudaza.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "menus/hud/FEngHud.h"
#include "menus/hud/GenericMessage.h"
#include "support/HudTestPackage.h"
#include "frontend/FrontendFlow.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "main/ResourceFile.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/BillboardZone.h"
#include "gameplay/GRuntimeInstance.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/LoadingMonitor.h"
#include "sim/interfaces/IMenuZoneTrigger.h"
#include "sound/SoundPause.h"
#include "support/TestSound.h"
#include "support/RaceSetup.h"
#include "render/RenderModule.h"
#include "sim/InterfaceStubs.h"
#include "world/WTrigger.h"
#include "tests/activities/RaceFixture.h"
#include "tests/support/ThrowingAsserts.h"

using namespace RaceTest;
using RaceFlow::Post;

namespace {

// Counts the fieldless messages of one kind delivered to "Gameplay".
template <typename M>
class Listener {
public:
    // The handler takes a plain function, so the count is static: one per message type M, shared
    // by listeners of that type. Making a listener sets it back to zero, so a test should hold
    // just one listener for a given message at a time.
    Listener() : mHandler(Dudaza::Handler::Create(&Listener::On, EventSys::Hash32("Gameplay"), 0)) { sCount = 0; }
    ~Listener() { Dudaza::Handler::Destroy(mHandler); }
    static void On(const M&) { ++sCount; }
    static inline int sCount = 0;

private:
    Dudaza::HHANDLER mHandler;
};

// A HUD with a menu zone that engages the activity it is given.
class ZoneHud : public UCOM::Object, public Stubs::StubHud, public IMenuZoneTrigger {
public:
    // The 2 matches the two interface bases, the HUD and the menu zone; the other test doubles
    // here pass their own number of interfaces in the same way.
    ZoneHud() : UCOM::Object(2), Stubs::StubHud(this), IMenuZoneTrigger(this) {}
    bool Select() override { return true; }
    void Enter(int) override {}
    void Exit() override {}
    // The engage event finds its race by this value: the map test stores the hash of an event id
    // here and expects the start-up race to carry the same hash.
    int GetActivityHash() override { return hash; }
    int hash = 0;
};

class ZonePlayer : public UCOM::Object, public Stubs::StubPlayer {
public:
    ZonePlayer() : UCOM::Object(1), Stubs::StubPlayer(this) { AddToList(PLAYER_LOCAL); }
    ~ZonePlayer() override { UnList(); }
    // The HUD is held by value, so inside this const method it is const too, while the interface
    // hands out a mutable pointer; the cast bridges the two. The pointer lives only as long as the
    // player.
    IHud* GetHud() const override { return const_cast<ZoneHud*>(&hud); }
    ZoneHud hud;
};

// Adds the front end, loading and pause state to the race fixture. Nearly all of it is global, so
// whatever SetUp replaces or a test changes has to be put back in TearDown, or the next test
// inherits it.
class RaceFlowEventsTest : public RaceFixture {
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        LoadingMonitor::Initialize();
        LoadingMonitor::mInstance->UnsetLoadingFlag(LoadingMonitor::eLOADING_RESET_ALL);
        // The previous front end is kept so that TearDown can restore it. SetUp must not run twice
        // without a TearDown between: the second run would save this fixture's own mFE as the
        // previous one and leave a dangling pointer behind.
        mSavedFE = FEManager::mInstance;
        FEManager::mInstance = &mFE;
        mFE.mEntryPoint = FEENTRY_MAIN_MENU;  // past start-up: front-end loads show the plain screen
        DALPauseStates::mPauseRequest = 0;
        SetLoadingScreenPackageName(nullptr);
    }
    void TearDown() override
    {
        // Pending events go first, while the test's front end, players and HUDs are still there.
        EventSys::ClearQueues(-1);
        FEManager::mInstance = mSavedFE;
        DALPauseStates::mPauseRequest = 0;
        LoadingMonitor::mInstance->UnsetLoadingFlag(LoadingMonitor::eLOADING_RESET_ALL);
        // Loading events pause sound under this reason, and a test may end without switching its
        // loading screen off. The pause object is a singleton, so a pause left here would carry
        // over.
        zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_LOADTRANSITION, "test");
        // A movie asked for here has no screen to end it: its state goes with the test.
        FEAnyMovieScreen::sIsMoviePlaying = false;
        FEAnyMovieScreen::MovieFilename[0] = '\0';
        // Tests set the flow state and may leave a single function waiting; assigning a fresh
        // manager drops both.
        TheGameFlowManager = GameFlowManager();
        RaceFixture::TearDown();
    }
    // Local players with settings indices 0.. and the given HUDs, each on
    // the demo HUD's package under its layout's name.
    std::vector<LocalPlayer*> MakePlayers(std::initializer_list<ePlayerHudType> huds)
    {
        // Every layout gets its package before the first player is made, because SetHud below
        // builds a HUD on the package of that name.
        for (ePlayerHudType type : huds) HudTestPackage::AddDemoHud(TheHudResourceManager.GetHudFengName(type));
        std::vector<LocalPlayer*> players;
        int index = 0;
        for (ePlayerHudType type : huds) {
            // The returned pointers do not own the players. The base TearDown kills whatever is on
            // the list of all players, so a test must not delete them or use them after TearDown.
            auto* player = dynamic_cast<LocalPlayer*>(Sim::IEntity::CreateInstance(UCrc32("LocalPlayer"), Sim::Param()));
            player->SetSettings(index++);
            player->SetHud(type);
            players.push_back(player);
        }
        // Makes the stored count of racers agree with the players just made. Tests that need a
        // mismatch call SetLocalRacers again afterwards.
        SetLocalRacers(static_cast<int>(players.size()));
        return players;
    }
    static FEngHud* Hud(IPlayer* player) { return dynamic_cast<FEngHud*>(player->GetHud()); }

    // The flow the front end runs after a pause, results or movie request.
    bool InFlow(int state) const { return mFE.mCurState == state && mFE.mChildManager != nullptr; }
    // Lets one test post several requests in turn: without it InFlow could still be true, or the
    // game still paused, because of the previous request. The child manager is deleted by hand, so
    // its pointer must be nulled as well.
    void ClearFlow()
    {
        delete mFE.mChildManager;
        mFE.mChildManager = nullptr;
        mFE.mCurState = FEM_STATE_NONE;
        DALPauseStates::mPauseRequest = 0;
    }

    // The quit to the front end unloads the track: here it is only recorded.
    struct QuitRecordingFE : FEManager {
        void OnQuitToFE(int entryPoint) override { mQuitEntryPoint = entryPoint; }
        // -1 means that no quit has been asked for yet.
        int mQuitEntryPoint = -1;
    };

    TestSound mSound;  // control states need a sound system
    ScopedFEng mFeng{"Loading.fng"};
    // Members are destroyed in reverse order, so the front end goes before the FEng package and
    // the sound system declared above it. By then TearDown has already pointed
    // FEManager::mInstance elsewhere.
    QuitRecordingFE mFE;
    FEManager* mSavedFE = nullptr;
};

TEST_F(RaceFlowEventsTest, LoadingScreenOnPushesItsPackageOnceAndLoadingScreenOffPopsItLast)
{
    zyl::Audio::SoundPause& sound = zyl::Audio::SoundPause::Instance();
    Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_START_RACE), 0);
    // A frame is run before each count of packages, so a push or pop that is only carried out with
    // the frame cannot slip past the check.
    mFeng.Frame();
    EXPECT_TRUE(mFeng->IsPackageInControl("Loading.fng"));
    EXPECT_TRUE(sound.IsPaused(eSNDPAUSE_LOADTRANSITION));
    EXPECT_FALSE(LoadingScreenBase::mDoneLoading);

    // Already in control: the flag and sound change, nothing is pushed and no mini loop runs.
    bSawLoadingScreen = true;
    Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_NIS), 0);
    mFeng.Frame();
    EXPECT_EQ(mFeng.Count(), 1);
    // The flag was set by hand before the post; finding it still set is the sign that no mini loop
    // ran.
    EXPECT_TRUE(bSawLoadingScreen);
    EXPECT_TRUE(sound.IsCtlStateOn(SNDSTATE_NISLOADING));
    // The loading reasons are bit positions, not masks, hence the shift.
    EXPECT_NE(LoadingMonitor::mInstance->mLoadingStatesBitMask & (1u << LoadingMonitor::eLOADING_NIS), 0u);

    // Three loads are now on: race start, NIS and movie. They are switched off one at a time
    // below, and the single package has to stay until the last of them, the race start, is gone.
    Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_MOVIE_FINISHED), 0);
    const char* tag = sound.mLastTag;
    Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_MOVIE_FINISHED));
    // This compares the pointers, not the text: the tag must be the very one recorded before the
    // movie's load ended.
    EXPECT_EQ(sound.mLastTag, tag) << "a finished movie leaves sound alone";
    mFeng.Frame();
    EXPECT_EQ(mFeng.Count(), 1) << "other loads are still going";
    Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_NIS));
    mFeng.Frame();
    EXPECT_FALSE(sound.IsCtlStateOn(SNDSTATE_NISLOADING));
    EXPECT_EQ(mFeng.Count(), 1);
    Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_START_RACE));
    mFeng.Frame();
    EXPECT_FALSE(sound.IsPaused(eSNDPAUSE_LOADTRANSITION));
    EXPECT_EQ(mFeng.Count(), 0);
}

TEST_F(RaceFlowEventsTest, GenericFlashersBecomeQuickMessagesOnlyForSeveralPlayersPrimaryPlacement)
{
    StartSim(Sim::USER_SPLIT_SCREEN);
    std::vector<LocalPlayer*> players = MakePlayers({PHT_SPLIT1, PHT_SPLIT2});
    GenericMessage& board = *Hud(players[1])->pGenericMessage;
    // The first argument is a settings index, so 1 picks the second player. With two racers and
    // primary placement the text goes straight to that HUD's header, and the message board's slot
    // stays empty.
    Post<EFlasherGeneric>(1, "hello", 0, 0, 1, static_cast<int>(MESSAGE_PLACEMENT_PRIMARY), 3);
    EXPECT_EQ(HudTestPackage::TextOf("HUD_Player2.fng", "HEADER1"), "hello") << "a quick message";
    EXPECT_EQ(board.mPrimaryMessages[0].mState, MESSAGE_STATE_NONE);
    Post<EFlasherGeneric>(1, "hello", 0, 0, 1, static_cast<int>(MESSAGE_PLACEMENT_SECONDARY), 3);
    EXPECT_EQ(board.mSecondaryMessages[0].mState, MESSAGE_STATE_PENDING);
    EXPECT_EQ(HudTestPackage::TextOf("HUD_Player1.fng", "HEADER1"), "") << "another settings index";
    EXPECT_EQ(Hud(players[0])->pGenericMessage->mSecondaryMessages[0].mState, MESSAGE_STATE_NONE);

    // Both players still exist, but the stored count now says one racer, and the same primary
    // message goes to the board. The choice follows the stored count, not the list of players.
    SetLocalRacers(1);
    Post<EFlasherGeneric>(1, "hello", 0, 0, 1, static_cast<int>(MESSAGE_PLACEMENT_PRIMARY), 3);
    EXPECT_EQ(board.mPrimaryMessages[0].mState, MESSAGE_STATE_PENDING);
    EXPECT_STREQ(board.mPrimaryMessages[0].mString, "hello");
}

// The language text is the format; the script's text is only ever an argument.
TEST_F(RaceFlowEventsTest, ExtendedFlashersFormatOnlyLanguageKeysWithTheScriptTextAsAnArgument)
{
    StartSim(Sim::USER_SINGLE);
    std::vector<LocalPlayer*> players = MakePlayers({PHT_STANDARD});
    // A reference to the live slot, which is never flushed in this test. That is why the last
    // check can tell a refused message from a shown one: the earlier text must still be there.
    const GenericMessageData& slot = Hud(players[0])->pGenericMessage->mPrimaryMessages[0];
    AddLanguageString(bStringHash("WIN_KEY"), "%sWINS");
    AddLanguageString(bStringHash("BAD_KEY"), "%s%n");
    auto extended = [](const char* key, const char* param) {
        { EFlasherGenericExtended e(0, key, param, 0, 0, 1, 1, 3); }  // performed as it goes
    };
    extended("not a key", "x");
    EXPECT_EQ(slot.mState, MESSAGE_STATE_NONE);
    extended("WIN_KEY", "rival %n %s");
    EXPECT_EQ(slot.mState, MESSAGE_STATE_PENDING);
    // The script's text is put in for %s, in capitals and followed by a line break, and its own %n
    // and %s come through as ordinary characters.
    EXPECT_STREQ(slot.mString, "RIVAL %N %S\nWINS");
    // In printf formats %n writes through a pointer argument, so a language text holding it must
    // never reach the formatter. The slot keeps the previous message.
    extended("BAD_KEY", "x");
    EXPECT_STREQ(slot.mString, "RIVAL %N %S\nWINS") << "a conversion the texts never use shows nothing";
}

// Two local players on one screen never load the shared textures twice: one player here.
TEST_F(RaceFlowEventsTest, ReloadHudGivesStandardOutsideSplitScreenAndKeepsUnknownIndices)
{
    StartSim(Sim::USER_SINGLE);
    std::vector<LocalPlayer*> players = MakePlayers({PHT_SPLIT1});
    { EReloadHud reload; }
    EXPECT_EQ(Hud(players[0])->mPlayerHudType, PHT_STANDARD);
    // Run by hand to end the single-player simulation before one starts in another mode; the test
    // framework runs TearDown once more at the end. The old players are dead from here until the
    // vector is filled again.
    TearDown();
    SetUp();

    StartSim(Sim::USER_SPLIT_SCREEN);
    players = MakePlayers({PHT_SPLIT1, PHT_QUAD2, PHT_QUAD2, PHT_DRAG});
    // Four players but three racers. The three-racer layout is SPLIT1, QUAD3, QUAD4 for indices 0
    // to 2, so the two players who start with QUAD2 must change, while index 3 has no place in the
    // layout.
    SetLocalRacers(3);
    { EReloadHud reload; }
    EXPECT_EQ(Hud(players[0])->mPlayerHudType, PHT_SPLIT1);
    EXPECT_EQ(Hud(players[1])->mPlayerHudType, PHT_QUAD3);
    EXPECT_EQ(Hud(players[2])->mPlayerHudType, PHT_QUAD4);
    EXPECT_EQ(Hud(players[3])->mPlayerHudType, PHT_DRAG) << "settings index 3 keeps its HUD";
}

TEST_F(RaceFlowEventsTest, HudEventsReachTheRightPlayersHuds)
{
    StartSim(Sim::USER_SPLIT_SCREEN);
    std::vector<LocalPlayer*> players = MakePlayers({PHT_SPLIT1, PHT_SPLIT2});
    // Fade events pick a HUD by render port, counted from 1, unlike the settings index, which
    // starts at 0. A fade for 2 must therefore reach only the second player.
    players[0]->SetRenderPort(1);
    players[1]->SetRenderPort(2);
    using HudTestPackage::ScriptIs;
    { EHudFadeOff fade(2); }
    EXPECT_FALSE(ScriptIs("HUD_Player1.fng", "MAIN_GROUP", "FADEIN"));
    EXPECT_TRUE(ScriptIs("HUD_Player2.fng", "MAIN_GROUP", "FADEIN"));
    { EHudFadeToBlackOn black(1); }
    EXPECT_TRUE(ScriptIs("HUD_Player1.fng", "FADE_TO_BLACK", "APPEAR")) << "always the first local player's";
    EXPECT_FALSE(ScriptIs("HUD_Player2.fng", "FADE_TO_BLACK", "APPEAR"));
    { EHudFadeToBlackOff black(1); }
    EXPECT_TRUE(ScriptIs("HUD_Player1.fng", "FADE_TO_BLACK", "HIDE"));

    Listener<MNotifyEngageFailed> failed;
    { EEnterEngagableTrigger enter(7); }
    // The failure message waits in the queue, so nothing is counted before the flush.
    EventSys::Flush(0);
    EXPECT_EQ(failed.sCount, 1) << "no HUD with a menu zone";

    // Comes last because both HUDs are gone afterwards.
    Post<ESetShouldDeleteHuds>(true);
    EXPECT_EQ(players[0]->GetHud(), nullptr);
    EXPECT_EQ(players[1]->GetHud(), nullptr);
}

TEST_F(RaceFlowEventsTest, ResultsOpenThePauseFlowInADragRaceAndThePostRaceBundleOtherwise)
{
    GRaceStatus status;
    RaceSetup::Race race;
    race.mRaceTypeName = "drag";
    // The global points at a local object, so it has to be cleared before this function ends. That
    // is done ahead of the ASSERT lines below, which return from the test as soon as they fail.
    GRaceStatus::fObj = &status;
    status.mRaceParms = race.Bind();
    { EShowResults results; }
    EXPECT_TRUE(DALPauseStates::IsPaused()) << "the drag race's results pause the game";
    EXPECT_TRUE(InFlow(FEM_STATE_POST_RACE));
    EXPECT_EQ(mFE.mCurrControllingPlayer, 0);
    ClearFlow();

    race.mRaceTypeName = "circuit";
    status.mRaceParms = race.Bind();
    // Made only now, yet it will count two messages: the drag race's decline is still in the
    // queue, since nothing has flushed it, and is delivered together with the circuit's.
    Listener<MDeclineEnterCareerEvent> declined;
    { EShowResults results; }
    GRaceStatus::fObj = nullptr;
    // Outside a drag race the child is a manager that has a bundle to load and holds the post-race
    // manager as the next one, so both parts are checked.
    auto* bundle = dynamic_cast<FEBundleStateManager*>(mFE.mChildManager);
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->mpBundle, nullptr);
    EXPECT_STREQ(bundle->mpBundle->GetFilename(), "GLOBAL\\POSTRACE.bun");
    EXPECT_NE(dynamic_cast<FEPostRaceStateManager*>(bundle->mpNextStateManager), nullptr);
    EXPECT_EQ(mFE.mCurState, FEM_STATE_POST_RACE);
    EXPECT_FALSE(DALPauseStates::IsPaused()) << "other races' results do not pause";
    EventSys::Flush(0);
    EXPECT_EQ(declined.sCount, 2) << "both results decline entering the career";
}

TEST_F(RaceFlowEventsTest, RestartSendsItsMessageAtOnceAndQuitNamesTheFrontEndZone)
{
    Listener<MRestartRace> restart;
    Post<ERestartRace>();
    EXPECT_EQ(restart.sCount, 1) << "sent as the event is made";
    // Drops whatever the restart left behind, so that the flush below delivers only what the quit
    // has queued.
    EventSys::ClearQueues(-1);

    Post<EQuitToFE>(static_cast<int>(FEENTRY_CAREER_MAIN));
    // Checked before the flush: the loading flag goes up as the quit is made. TearDown clears it
    // again.
    EXPECT_TRUE(LoadingMonitor::mInstance->IsLoading());
    EventSys::Flush(0);
    EXPECT_STREQ(BillboardLastZone(), "FE");
    EXPECT_EQ(mFE.mQuitEntryPoint, FEENTRY_CAREER_MAIN) << "the front end is asked to start where the quit asked";
}

TEST_F(RaceFlowEventsTest, EngagingFromTheMapUnloadsTheFrontEndOrStartsTheRaceInGame)
{
    RaceRecords::Database records({RaceRecords::Race("race01", "1.1", "p2p")});
    const unsigned int hash = Attrib::StringHash32("1.1");
    ZonePlayer player;
    player.hud.hash = hash;

    // In the front end the race is only recorded as the start-up race, and the flow manager is
    // given the function that unloads the front end.
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    Post<EWorldMapOnInTrigger>();
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "UnloadingFrontEnd");
    ASSERT_NE(GRaceDatabase::Get().GetStartupRace(), nullptr);
    EXPECT_EQ(GRaceDatabase::Get().GetStartupRace()->GetEventHash(), hash);
    EXPECT_EQ(GRaceDatabase::Get().GetStartupRaceContext(), GRace::kRaceContext_Career);

    // A new manager also forgets the function set in the first half; otherwise the null check near
    // the end would see the old name.
    TheGameFlowManager = GameFlowManager();
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    // In game in free roam: a race status with no race running.
    const bool madeStatus = !GRaceStatus::Exists();
    // The status is created only if there was none, and the same flag decides on the shutdown, so
    // a status made elsewhere is left alone.
    if (madeStatus) GRaceStatus::Init();
    Listener<MAcceptEnterCareerEvent> accepted;
    // In game the race's activity is started at once: this race has none. The
    // event is built outside the queue, which must not keep a half-made event.
    alignas(16) unsigned char storage[sizeof(EWorldMapOnInTrigger)];
    // The assert throws out of the constructor, so no finished object exists and no destructor is
    // due; the raw storage simply goes out of scope with the test.
    const std::string failure = FailureOf([&storage] { new (storage) EWorldMapOnInTrigger(); });
    EXPECT_NE(failure.find("activity != NULL"), std::string::npos) << failure;
    EventSys::Flush(0);
    // The accept message was sent before the activity was looked for, so it arrives although the
    // constructor failed.
    EXPECT_EQ(accepted.sCount, 1);
    EXPECT_EQ(TheGameFlowManager.pSingleFunctionName, nullptr);
    if (madeStatus) GRaceStatus::Shutdown();
}

TEST_F(RaceFlowEventsTest, RaceMoviesWithUnsafeOrSeenNamesOnlyReportTheMovieFinished)
{
    // Career data remembers which race movies have been seen. Without the reset, a movie played by
    // an earlier test would be skipped here.
    GCareer::Get()->ResetCareerData();
    Listener<MNotifyMovieFinished> finished;
    // Each name breaks a different rule: a leading slash, a step up with a backslash, a step up
    // within a path, a drive letter, a length of 66 characters, and no name at all.
    const char* rejected[] = {"/etc/passwd", "..\\secret", "movies/../../x", "C:intro",
                              "a_very_long_movie_name_that_goes_on_and_on_and_on_past_the_limit_x", ""};
    for (const char* name : rejected) {
        SCOPED_TRACE(name);
        FEAnyMovieScreen::MovieFilename[0] = '\0';
        ClearFlow();
        Post<EPlayRaceMovie>(name);
        EXPECT_STREQ(FEAnyMovieScreen::MovieFilename, "");
        EXPECT_FALSE(InFlow(FEM_STATE_MOVIE));
    }
    EventSys::Flush(0);
    EXPECT_EQ(finished.sCount, static_cast<int>(std::size(rejected)));

    // Two dots inside a name are no step up to a parent directory, so this one is accepted.
    Post<EPlayRaceMovie>("intro..final");
    EXPECT_STREQ(FEAnyMovieScreen::MovieFilename, "intro..final");
    EXPECT_TRUE(InFlow(FEM_STATE_MOVIE));
    ClearFlow();
    Post<EPlayRaceMovie>("zyl09_fmv5");
    EXPECT_STREQ(FEAnyMovieScreen::MovieFilename, "zyl09_fmv5");
    EXPECT_TRUE(InFlow(FEM_STATE_MOVIE));
    ClearFlow();
    Post<EPlayRaceMovie>("zyl09_fmv5");
    EXPECT_FALSE(InFlow(FEM_STATE_MOVIE)) << "played once already";
    EventSys::Flush(0);
    // Six reports came from the refused names and one from the repeated movie. The two movies that
    // did start add none, because no screen ever ends them here.
    EXPECT_EQ(finished.sCount, static_cast<int>(std::size(rejected)) + 1);
}

TEST_F(RaceFlowEventsTest, AcceptSkipsARaceMovieAndTheRaceResumesOnceItsScreenHasLeft)
{
    GCareer::Get()->ResetCareerData();
    Listener<MNotifyMovieFinished> finished;
    Post<EPlayRaceMovie>("zyl09_fmv5");
    ASSERT_TRUE(InFlow(FEM_STATE_MOVIE));
    EXPECT_TRUE(DALPauseStates::IsPaused());
    mFE.OnPadAccept();
    // Flushing here shows that the message has really not been sent yet, rather than merely
    // waiting in the queue.
    EventSys::Flush(0);
    EXPECT_EQ(finished.sCount, 0) << "the movie screen is still leaving";
    EXPECT_TRUE(DALPauseStates::IsPaused());
    // Stands in for the movie screen's own farewell. Only this step reports the movie finished,
    // lifts the pause and removes the child manager.
    mFE.OnScreenDestructed();
    EventSys::Flush(0);
    EXPECT_EQ(finished.sCount, 1);
    EXPECT_FALSE(DALPauseStates::IsPaused()) << "the race resumes";
    EXPECT_EQ(mFE.mChildManager, nullptr);
}

// A car whose rigid body moves at a set velocity.
struct MovingBody : UCOM::Object, Stubs::StubSimable, Stubs::StubRigidBody {
    MovingBody() : UCOM::Object(2), StubSimable(this), StubRigidBody(this) {}
    IRigidBody* GetRigidBody() override { return this; }
    const UMath::Vector3& GetLinearVelocity() const override { return velocity; }
    UMath::Vector3 velocity{3.0f, 4.0f, 0.0f};  // 5 m/s
};

// Events no game code makes still act when made: triggers are switched and
// fired (a one-shot trigger disables itself as it fires), by speed or by a
// roll against their cumulative chances.
TEST_F(RaceFlowEventsTest, DormantTriggerEventsSwitchAndFireTriggers)
{
    WTrigger trigger;
    // Starts without kEnabled, so the enable event has something to change.
    trigger.fFlags = WTrigger::kOneShot;
    const auto enabled = [&trigger] { return (trigger.fFlags & WTrigger::kEnabled) != 0; };
    { EEnableTrigger on(&trigger); }
    EXPECT_TRUE(enabled());
    { EDisableTrigger off(&trigger); }
    EXPECT_FALSE(enabled());

    MovingBody car;
    const struct {
        float speed;
        int ifBelow;
        bool fires;
    } speeds[] = {{6.0f, 1, true}, {4.0f, 1, false}, {4.0f, 0, true}, {6.0f, 0, false}};
    for (const auto& c : speeds) {
        // Armed again for each case, because a one-shot trigger that fires clears its own kEnabled
        // bit; that cleared bit is how the test sees that it fired.
        trigger.fFlags = WTrigger::kOneShot | WTrigger::kEnabled;
        { EFireTriggerSpeedCondition e(&trigger, c.speed, c.ifBelow, car.GetInstanceHandle()); }
        // The car moves at 5 m/s. With ifBelow 1 a limit of 6 fires and 4 does not; with ifBelow 0
        // a limit of 4 fires and 6 does not.
        EXPECT_EQ(enabled(), !c.fires) << c.speed << " " << c.ifBelow;
    }
    // The limit that fired for the moving car is used again, so the missing car alone accounts for
    // the trigger staying enabled.
    trigger.fFlags = WTrigger::kOneShot | WTrigger::kEnabled;
    { EFireTriggerSpeedCondition e(&trigger, 6.0f, 1, nullptr); }
    EXPECT_TRUE(enabled()) << "no simable, no speed";

    // The roll the event will draw, from the same generator state.
    const u32 seed = RRandom::randSeed, fast = RRandom::fastRandom;
    // Turns the 16.16 fixed-point draw into a percentage: 32768 becomes 50. The generator's state
    // was saved just before, as this draw advances it.
    const float roll = static_cast<float>(RRandom::Fixed()) * 100.0f / 65536.0f;
    WTrigger first, second;
    const struct {
        float chance1, chance2;
        bool firstFires, secondFires;
    } rolls[] = {
        {roll + 1.0f, 0.0f, true, false},
        {roll * 0.5f - 0.5f, roll * 0.5f + 1.0f, false, true},
        {roll * 0.25f - 1.0f, roll * 0.25f, false, false},
    };
    // With a roll of 40 the chances are 41 and 0, then 19.5 and 21, then 9 and 10. The first
    // trigger fires at 40 < 41, the second at 40 < 40.5, and a sum of 19 fires neither. The
    // offsets keep these outcomes even for a roll of 0.
    for (const auto& c : rolls) {
        first.fFlags = second.fFlags = WTrigger::kOneShot | WTrigger::kEnabled;
        // Both parts of the generator's state are put back, so each event draws the very number
        // that roll was computed from.
        RRandom::randSeed = seed;
        RRandom::fastRandom = fast;
        { EFireRandomTrigger e(&first, c.chance1, &second, c.chance2, nullptr, 0.0f, nullptr, 0.0f, nullptr); }
        EXPECT_EQ((first.fFlags & WTrigger::kEnabled) == 0, c.firstFires) << c.chance1;
        EXPECT_EQ((second.fFlags & WTrigger::kEnabled) == 0, c.secondFires) << c.chance2;
    }
}

// Their flashers put script texts only into language formats, and the
// abandon event tells gameplay.
TEST_F(RaceFlowEventsTest, DormantFlasherEventsFormatTheirTextsIntoTheFirstPlayersHud)
{
    StartSim(Sim::USER_SINGLE);
    std::vector<LocalPlayer*> players = MakePlayers({PHT_STANDARD});
    players[0]->SetRenderPort(1);
    GenericMessage& board = *Hud(players[0])->pGenericMessage;
    // The text of the primary message each event asks for, afresh each time.
    const auto shown = [&board](auto make) {
        // Old messages are flushed first, so a pending text can only come from the event under
        // test, and "(none)" means that the event showed nothing.
        board.FlushGenericMessages(MESSAGE_PLACEMENT_PRIMARY);
        make();
        for (const GenericMessageData& slot : board.mPrimaryMessages)
            if (slot.mState == MESSAGE_STATE_PENDING) return std::string(slot.mString);
        return std::string("(none)");
    };
    AddLanguageString(bStringHash("LAPS_KEY"), "%d LAPS");
    // The career zone event looks its format up under this number, so the text is added by number
    // and not through a hashed key name.
    AddLanguageString(0xE4EFFECDu, "ENTERING %s");
    AddLanguageString(bStringHash("HUD_GPS_CONNECTION_LOST_RECONNECTING"), "GPS LOST");

    EXPECT_EQ(shown([] { EFlasherGenericInteger e(0, "not a key", 3, 0, 0, 1, 1, 3); }), "(none)");
    EXPECT_EQ(shown([] { EFlasherGenericInteger e(0, "LAPS_KEY", 3, 0, 0, 1, 1, 3); }), "3 LAPS");
    EXPECT_EQ(shown([] { EEnterCareerZone e("Docks %n", "crew", 2); }), "ENTERING Docks %n")
        << "the zone's name is only an argument";
    EXPECT_EQ(shown([] { EGPSLost e(1); }), "GPS LOST");

    using HudTestPackage::ScriptIs;
    { EHudFadeOn fade(2); }
    // The view that must not match is tried first: once the fade for view 1 has run, the script
    // would be set and this check could prove nothing.
    EXPECT_FALSE(ScriptIs(TheHudResourceManager.GetHudFengName(PHT_STANDARD), "MAIN_GROUP", "FADEOUT"))
        << "another view";
    { EHudFadeOn fade(1); }
    EXPECT_TRUE(ScriptIs(TheHudResourceManager.GetHudFengName(PHT_STANDARD), "MAIN_GROUP", "FADEOUT"));

    Listener<MNotifyRaceAbandoned> abandoned;
    Post<EAbandonRace>();
    EventSys::Flush(0);
    EXPECT_EQ(abandoned.sCount, 1);
}

}  // namespace
