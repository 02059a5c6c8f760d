// The race status's companions: the elimination holder through restarts,
// the markers over other players' cars, the police switch of a race started
// from the command line, the wait for the car loader, and what the racer
// set-up does around the racers.
#include "render/TextureInfo.h"
#include "support/FakeSolid.h"
#include "RaceStatusFixture.h"
#include "camera/CameraMover.h"
#include "cars/CarLoader.h"
#include "core/hash/bStringHash.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GCareer.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GManager.h"
#include "main/Startup.h"
#include "render/DisplayFrame.h"
#include "render/View.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "support/LayerScope.h"
#include "support/LoadedSolids.h"
#include "render/Vantor.h"
#include "render/eModel.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "support/TestSound.h"
#include "support/GameplayVault.h"

namespace {

using RaceTest::RaceStatusTest;
using RaceTest::RacerCar;

// The two ports are kept apart because they decide different things: the render port tells which
// player a view belongs to, the controller port which colour the marker gets.
struct SplitScreenPlayer : UCOM::Object, Stubs::StubPlayer {
    SplitScreenPlayer(int renderPort, int controllerPort)
        : UCOM::Object(1), StubPlayer(this), mRenderPort(renderPort), mControllerPort(controllerPort)
    {
    }
    int GetRenderPort() const override { return mRenderPort; }
    int GetControllerPort() const override { return mControllerPort; }
    int mRenderPort, mControllerPort;
};

// Counts events still waiting in the queues. They stay there until cleared, so a test that counts
// twice has to empty the queues in between.
int EventsOf(const char* name)
{
    int n = 0;
    for (const EventSys::Event* e : ScriptTest::PendingEvents())
        if (bStrCmp(e->GetEventName(), name) == 0) ++n;
    return n;
}

TEST_F(RaceStatusTest, EliminationHolderTakesTheRacersAndStartsAfreshOnARestart)
{
    mParms.mRaceTypeName = "eliminationrace";
    StartRacing(1000.0f, 1000.0f, 3000.0f);
    for (int i = 0; i < 3; ++i) AddCar();
    Race().InitEliminationRace(30.0f);
    GEliminationRace* holder = Race().mEliminationRace;
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->mNumTotalPlayers, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(holder->mPlayers[i].RacerInfo, &Racer(i)) << "entry index is the racer index";
    EXPECT_EQ(holder->mRoundDuration, 30.0f);

    Race().StartEliminationRaceCounter();
    Race().SetCopPlayable(mCars[2].get());
    EXPECT_EQ(holder->mPlayers[2].State, GEliminationRace::eState_Racer) << "only an eliminated officer takes a police car";
    // The state is written into the holder only, and the racer reports itself eliminated from it.
    // Elimination is therefore read from the holder's entry, and clearing the holder brings the
    // racer back.
    holder->mPlayers[1].State = GEliminationRace::eState_ArcadeRacerEliminated;
    EXPECT_TRUE(holder->mIsRaceStarted);
    EXPECT_TRUE(Racer(1).IsEliminated());

    // The restart empties the holder without deleting it, so the pointer taken above stays valid
    // and the next set-up fills the same object.
    Race().RestartEliminationRace();
    EXPECT_FALSE(holder->mIsRaceStarted);
    EXPECT_FALSE(Racer(1).IsEliminated());
    EXPECT_EQ(holder->mNumTotalPlayers, 0) << "the racers come back with the next set-up";

    // Set up again: the same holder; a time of 0 keeps the round time, a new
    // one replaces it, and the racers come back.
    Race().InitEliminationRace(0.0f);
    EXPECT_EQ(Race().mEliminationRace, holder);
    EXPECT_EQ(holder->mRoundDuration, 30.0f);
    Race().InitEliminationRace(20.0f);
    EXPECT_EQ(holder->mRoundDuration, 20.0f);
    EXPECT_EQ(holder->mTimer, 20.0f) << "the round the set-up starts runs the new length";
    // Two set-ups have run since the restart, yet there are three racers and not six: each set-up
    // starts the list over.
    EXPECT_EQ(holder->mNumTotalPlayers, 3);
}

// The race makes its holder with no round length before the event's script
// gives one: the first round then runs the script's length, not none.
TEST_F(RaceStatusTest, EliminationRoundsTakeTheLengthGivenAfterTheHolderWasMade)
{
    mParms.mRaceTypeName = "eliminationrace";
    StartRacing(1000.0f, 1000.0f, 3000.0f);
    for (int i = 0; i < 3; ++i) AddCar();
    Race().InitEliminationRace(0.0f);
    // The second call must replace both the stored length and the timer of the round that the
    // first call set up with no time.
    Race().InitEliminationRace(8.0f);
    GEliminationRace& holder = *Race().mEliminationRace;
    EXPECT_EQ(holder.mTimer, 8.0f);
    EXPECT_EQ(holder.mNumTotalPlayers, 3);
    Race().StartEliminationRaceCounter();
    // 5 of the 8 seconds pass, leaving 3. A timer still at zero would have ended the round in this
    // update and cost a racer.
    holder.Update(5.0f);
    EXPECT_EQ(holder.mNumPlayersStillInRace, 3) << "no racer out before the round is over";
}

class PlayerIndicatorTest : public RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        mView.SetID(EVIEW_PLAYER1, "EVIEW_PLAYER1");
        // The indicator's solid stands in for a loaded one.
        Race().mPlayerIndicatorModel->Solid = &mSolid.solid;
        Race().mIsRenderingPlayerIndicators = true;
    }
    void TearDown() override
    {
        // The solid belongs to this fixture and the model to the race status, so the link is cut
        // before the base class tears down.
        Race().mPlayerIndicatorModel->Solid = nullptr;
        RaceStatusTest::TearDown();
    }
    RacerCar& AddHuman(SplitScreenPlayer& player, float x)
    {
        RacerCar& car = AddCar(true);
        car.mPlayer = &player;
        car.mPosition = {x, 1.0f, 0.0f};
        return car;
    }
    // The return value tells how many entries of mShown are filled. Entries beyond it may be left
    // over from an earlier call.
    int Indicators() { return Race().GetPlayerIndicators(&mView, mShown); }

    eView mView;
    TextureInfo mTexture{};
    FakeSolid mSolid{{1}, &mTexture};
    GRaceStatus::PlayerIndicator mShown[GRaceStatus::kMaxRacers];
    SplitScreenPlayer mFirst{EVIEW_PLAYER1, 0}, mSecond{EVIEW_PLAYER2, 1}, mThird{EVIEW_PLAYER3, 6};
};

TEST_F(PlayerIndicatorTest, TheOtherHumansAreMarkedInTheirControllersColour)
{
    mParms.mRaceTypeName = "eliminationrace";
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    AddHuman(mFirst, 0.0f);
    AddCar(false);
    EXPECT_EQ(Indicators(), 0) << "one human: nobody to point out";

    // Lowering the count drops the AI racer from the race, so the two humans added next become
    // racers 1 and 2.
    Race().mRacerCount = 1;
    AddHuman(mSecond, 10.0f);
    AddHuman(mThird, 20.0f);
    ASSERT_EQ(Indicators(), 2) << "not the view's own player";
    EXPECT_EQ(mShown[0].racer, &Racer(1));
    EXPECT_EQ((std::vector<int>{mShown[0].red, mShown[0].green, mShown[0].blue, mShown[0].alpha}),
              (std::vector<int>{255, 96, 29, 255}));
    EXPECT_EQ((std::vector<int>{mShown[1].red, mShown[1].green, mShown[1].blue}), (std::vector<int>{174, 183, 71}))
        << "controller port 6 counts as 2";
    EXPECT_EQ(mShown[0].position.x, 10.0f);
    // The car stands at a height of 1, so the marker belongs at 1 + 2 = 3.
    EXPECT_EQ(mShown[0].position.y, 3.0f) << "2 m above the car";

    {
        // Each marker reaches the indicator layer in its racer's colour.
        LayerScope layers;
        Rendering::LayerManager::init();
        View* view = View::Get(EVIEW_PLAYER1);
        bVector4 planes[6];
        // The view is shared, so its planes are saved and put back after drawing. The plane (0, 0,
        // 0, 1) gives 1 for every point, which puts everything on its visible side.
        for (int p = 0; p < 6; ++p) {
            planes[p] = view->PlatInfo->ClippingPlanes[p];
            view->PlatInfo->ClippingPlanes[p] = bVector4(0, 0, 0, 1);  // sees everything
        }
        // Earlier drawing may already have raised the counter of this shared view, so only the
        // difference is compared.
        const int before = view->mRenders;
        bInStuffIndicator = true;
        Race().RenderPlayerIndicators(view);
        bInStuffIndicator = false;
        for (int p = 0; p < 6; ++p) view->PlatInfo->ClippingPlanes[p] = planes[p];
        EXPECT_EQ(view->mRenders - before, 2);
        auto* layer = Rendering::LayerManager::get<Rendering::LayerIndicator>(Rendering::LAYER_INDICATOR);
        ASSERT_EQ(layer->packetCount(0), 2u);
        const _GXColor& second = layer->packet(0, 0)->color;
        const _GXColor& third = layer->packet(0, 1)->color;
        EXPECT_EQ((std::vector<int>{second.r, second.g, second.b, second.a}), (std::vector<int>{255, 96, 29, 255}));
        EXPECT_EQ((std::vector<int>{third.r, third.g, third.b}), (std::vector<int>{174, 183, 71}));
        // The colours above are references into the layer's packets, so the purge has to come
        // after the last check.
        Rendering::LayerManager::purgeAll();
    }

    Race().InitEliminationRace(30.0f);
    // The third player goes out, which leaves the second as the only one to mark in the first
    // player's view.
    Race().mEliminationRace->mPlayers[2].State = GEliminationRace::eState_ArcadeRacerEliminated;
    EXPECT_EQ(Indicators(), 1) << "an eliminated racer has none";

    // Rebinding makes the race take up the new type. Asking for the markers then returns none and
    // also clears the flag, so the call has a lasting side effect.
    mParms.mRaceTypeName = "speedtrap";
    Rebind();
    EXPECT_EQ(Indicators(), 0);
    EXPECT_FALSE(Race().mIsRenderingPlayerIndicators) << "switched off for the race";
}

TEST_F(PlayerIndicatorTest, ATeamRaceMarksEveryRacerByTeamAndTheViewsOwnFaintly)
{
    mParms.mRaceTypeName = "teamrace";
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    AddHuman(mFirst, 0.0f);
    AddCar(false);
    AddCar(false);
    // The teams are dealt out over the racers already entered, so the cars are added first.
    Race().SetupTeamRace();
    // Unlike the elimination race, this one counts AI racers and the view's own player too, the
    // latter at alpha 128 instead of 255.
    ASSERT_EQ(Indicators(), 3);
    EXPECT_EQ(mShown[0].racer, &Racer(0));
    EXPECT_EQ(mShown[0].alpha, 128);
    EXPECT_EQ(mShown[1].alpha, 255);
    const std::vector<int> red{255, 0, 0};
    EXPECT_EQ((std::vector<int>{mShown[0].red, mShown[0].green, mShown[0].blue}), red) << "the human's first team";
    EXPECT_EQ((std::vector<int>{mShown[1].red, mShown[1].green, mShown[1].blue}), (std::vector<int>{0, 0, 255}))
        << "the AI racer evens the teams";
    // The human and the first AI racer leave the teams at one each, and the tie puts the third
    // racer in the first team.
    EXPECT_EQ((std::vector<int>{mShown[2].red, mShown[2].green, mShown[2].blue}), red);
}

TEST_F(RaceStatusTest, WithoutALoadedIndicatorModelNothingIsDrawn)
{
    // No solids load yet: the model is made but has no solid.
    ASSERT_NE(Race().mPlayerIndicatorModel, nullptr);
    EXPECT_EQ(Race().mPlayerIndicatorModel->NameHash, bStringHash("PLAYERINDICATOR"));
    EXPECT_FALSE(Race().mIsRenderingPlayerIndicators);
    // Two humans take part, so the lack of somebody to point out cannot be what keeps the marker
    // from being drawn.
    SplitScreenPlayer a(EVIEW_PLAYER1, 0), b(EVIEW_PLAYER2, 1);
    AddCar(true).mPlayer = &a;
    AddCar(true).mPlayer = &b;
    eView view;
    view.ID = EVIEW_PLAYER1;
    Race().RenderPlayerIndicators(&view);
    EXPECT_EQ(view.mRenders, 0);
}

// A loaded indicator model draws with the texture of its own name.
TEST_F(RaceStatusTest, TheIndicatorModelTakesTheTextureOfItsName)
{
    TextureInfo texture{};
    texture.NameHash = bStringHash("PLAYERINDICATOR");
    // The texture has to be registered before the model is made, because the model looks for it by
    // name. It is a local, so it is removed again before the test ends.
    eAddOtherVantorTexture(texture.NameHash, &texture);
    {
        // The box is built with a different texture name, so finding the registered texture in its
        // table proves that it was replaced.
        LoadedSolidList solids(OneSolidList(MakeBoxSolid("PLAYERINDICATOR", 1.0f, 1.0f, 1.0f, "SOME_OTHER_TEXTURE")));
        // The fixture's race status was made while no solid was loaded. It is shut down and made
        // again so that its model finds the one in the list.
        GRaceStatus::Shutdown();
        GRaceStatus::Init();  // made with the solid loaded
        ASSERT_NE(Race().mPlayerIndicatorModel->Solid, nullptr);
        EXPECT_TRUE(Race().mIsRenderingPlayerIndicators);
        EXPECT_EQ(Race().mPlayerIndicatorModel->Solid->pTextureTable[0].pTextureInfo, &texture);
        // The model points to the loaded solid, so the race status is shut down before the list
        // goes out of scope.
        GRaceStatus::Shutdown();
    }
    eRemoveOtherVantorTexture(texture.NameHash);
    // The fixture's tear-down expects a race status, so a fresh one is put back.
    GRaceStatus::Init();
}

TEST_F(RaceStatusTest, AStartFromTheCommandLineMayKeepThePoliceOut)
{
    const unsigned int movies = GCareer::Get()->mMoviePlayed;
    const int savedSkip = SkipFE;
    const bool savedDisable = SkipFEDisableCops;
    // A normal start leaves the switch alone even with the disable option set. Only a start that
    // skips the front end writes it, as 1 or 0 according to the option.
    const struct {
        int skipFE;
        bool disable;
        int expected;
    } cases[] = {{0, true, 7}, {1, true, 1}, {1, false, 0}};
    for (const auto& c : cases) {
        SkipFE = c.skipFE;
        SkipFEDisableCops = c.disable;
        // 7 is neither of the values the code writes, so an untouched switch can be told from one
        // set to 0 or 1. It is put back before the roaming call for the same reason.
        ICopMgr::mDisableCops = 7;
        Race().SetRacing(false);
        EXPECT_EQ(ICopMgr::mDisableCops, c.expected) << c.skipFE << c.disable;
        ICopMgr::mDisableCops = 7;
        Race().SetRoaming();
        EXPECT_EQ(ICopMgr::mDisableCops, c.expected) << "roaming " << c.skipFE << c.disable;
    }
    SkipFE = savedSkip;
    SkipFEDisableCops = savedDisable;
    ICopMgr::mDisableCops = 0;
    GCareer::Get()->mMoviePlayed = movies;
}

TEST_F(RaceStatusTest, LoadingIsCompleteOnlyOnceTheCarLoaderIsIdle)
{
    TheCarLoader.LoadingInProgress = 1;
    Race().NotifyScriptWhenLoaded();
    Race().Update(0.016f);
    EXPECT_EQ(Queued("MLoadingComplete"), 0);
    TheCarLoader.LoadingInProgress = 0;
    Race().Update(0.016f);
    // The second update with an idle loader must not send the message again: the first one ends
    // the wait.
    Race().Update(0.016f);
    EXPECT_EQ(Queued("MLoadingComplete"), 1);
    EXPECT_FALSE(Race().mScriptWaitingForLoad);
}

struct TrafficMgr : UCOM::Object, ITrafficMgr {
    TrafficMgr() : UCOM::Object(1), ITrafficMgr(this) {}
    // A full flush counts 1 and a partial one 100, so a total of 1 can only mean a single full
    // flush.
    void FlushAllTraffic(bool all) override { flushes += all ? 1 : 100; }
    void QuickDespawn(bool) override {}
    UMath::Vector3 GetClosestPos(UMath::Vector3 position) override { return position; }
    int flushes = 0;
};

TEST_F(RaceStatusTest, RacerSetUpClearsTheWorldAndStartsTheSoundOnceThenRefreshesIt)
{
    TestSound sound;
    TrafficMgr traffic;
    mParms.mRaceTypeName = "eliminationrace";
    RacerCar human(true);
    human.mVehicleRecord = &PlayerCarRecord();
    // The set-up finds the human through the player list, so the car has to be entered there
    // before InitRacers runs.
    human.AddToList(VEHICLE_PLAYERS);
    RacerCar stock(false);
    stock.mActive = false;
    // Stock cars are stored under the hash of their name, and the lookup further down asks for the
    // same car by the name itself.
    GManager::Get().mStockCars[Attrib::StringHash32("copmidsize")] = &stock;
    GCharacter marker(0x57a27);
    Race().SetRaceContext(GRace::kRaceContext_Career);

    Race().InitRacers(&marker);
    EXPECT_EQ(traffic.flushes, 1) << "all traffic flushed";
    EXPECT_EQ(GManager::Get().GetStockCar("copmidsize"), nullptr) << "stock cars forgotten";
    EXPECT_EQ(EventsOf("ECommitAudioAssets"), 1);
    EXPECT_EQ(EventsOf("ECommitRenderAssets"), 1);
    ASSERT_NE(Race().mEliminationRace, nullptr);
    EXPECT_EQ(Race().mEliminationRace->mNumTotalPlayers, 1);
    EXPECT_TRUE(sound->mbHasStartNewGameOccured) << "the first set-up starts the sound's game play";
    // The flag is lowered so that a second start of game play would raise it again and be noticed.
    sound->mbHasStartNewGameOccured = false;

    Race().SetRaceContext(GRace::kRaceContext_QuickRace);
    // The commit events of the first set-up are still queued and would be counted as if the second
    // had sent them.
    EventSys::ClearQueues(-1);
    Race().InitRacers(&marker);
    EXPECT_EQ(EventsOf("ECommitAudioAssets"), 0) << "only in the career";
    EXPECT_FALSE(sound->mbHasStartNewGameOccured) << "a second set-up only refreshes it";
    EXPECT_FALSE(Race().mVehicleCacheLocked);
}

}  // namespace
