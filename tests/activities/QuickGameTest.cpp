// Tests of the race's kernel activity: loading states, players and cars, game
// speed with the slow-motion ability, the vehicle cache and the direct-start
// car names.
#include "activities/QuickGame.h"

#include <cstring>

#include "activities/CarBuilder.h"
#include "activities/LocalPlayer.h"
#include "attrib/AttribHash.h"
#include "camera/Camera.h"
#include "render/View.h"
#include "main/ResourceFile.h"
#include "menus/hud/FEngHud.h"
#include "frontend/FrontendFlow.h"
#include "lua/GameHooksRaceFlow.h"
#include "lua/GameHooksThreat.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "sim/interfaces/INIS.h"
#include "world/TrackStreamer.h"
#include "tests/activities/RaceFixture.h"
#include "database/DALPauseStates.h"
#include "database/DALManager.h"
#include "support/ScopedFEProfiles.h"

using namespace RaceTest;

namespace {

// Opens the steps a test drives by hand.
class Race : public QuickGame {
public:
    Race() : QuickGame(Sim::Param()) {}
    using QuickGame::BuildPlayerCar;
    using QuickGame::mInChronovel;
    using QuickGame::mState;
};

// A first local player whose slow-motion state the test sets.
class ChronovelPlayer : public UCOM::Object, public Stubs::StubPlayer {
public:
    ChronovelPlayer() : UCOM::Object(1), Stubs::StubPlayer(this) { AddToList(PLAYER_LOCAL); AddToList(PLAYER_ALL); }
    ~ChronovelPlayer() override { UnList(); }
    bool InChronovel() const override { return chronovel; }
    void ToggleChronovel() override { chronovel = !chronovel; ++toggles; }
    ISimable* GetSimable() const override { return car; }
    bool chronovel = false;
    int toggles = 0;
    ISimable* car = nullptr;
};

class NIS : public UCOM::Object, public Stubs::StubNIS {
public:
    NIS() : UCOM::Object(1), Stubs::StubNIS(this) {}
};

class QuickGameTest : public RaceFixture {
protected:
    void TearDown() override
    {
        if (mRace != nullptr) mRace->Release();
        mRace = nullptr;
        RaceFixture::TearDown();
    }
    Race& MakeRace()
    {
        mRace = new (kMemCategory_Gameplay, "QuickGame", 0) Race();
        // The race sets the streamer going at its start position; the main
        // loop would service it. No region is open, so it reads nothing.
        while (TheTrackStreamer.IsLoadingInProgress()) TheTrackStreamer.ServiceNonGameState();
        return *mRace;
    }
    // Queries the state until the players and cars exist.
    void LoadPlayers()
    {
        while (mRace->mState < QuickGame::RACESTATE_LOADING_PLAYERS) mRace->OnManageState(Sim::STATE_INITIALIZING);
    }
    static ePlayerHudType HudType(IPlayer* player)
    {
        const FEngHud* hud = dynamic_cast<const FEngHud*>(player->GetHud());
        return hud != nullptr ? hud->mPlayerHudType : PHT_NONE;
    }
    Race* mRace = nullptr;
};

TEST_F(QuickGameTest, PlayersAndHudsFollowTheNumberOfLocalRacers)
{
    struct Case {
        Sim::eUserMode mode;
        int racers;
        std::vector<ePlayerHudType> huds;
    };
    const Case cases[] = {
        {Sim::USER_SINGLE, 1, {PHT_STANDARD}},
        {Sim::USER_SPLIT_SCREEN, 2, {PHT_SPLIT1, PHT_SPLIT2}},
        {Sim::USER_SPLIT_SCREEN, 3, {PHT_SPLIT1, PHT_QUAD3, PHT_QUAD4}},
        {Sim::USER_SPLIT_SCREEN, 4, {PHT_QUAD1, PHT_QUAD2, PHT_QUAD3, PHT_QUAD4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.racers);
        StartSim(c.mode);
        SetLocalRacers(c.racers);
        MakeRace();
        LoadPlayers();
        const auto& players = IPlayer::GetList(PLAYER_LOCAL);
        ASSERT_EQ(players.size(), c.huds.size());
        for (unsigned int k = 0; k < players.size(); ++k) {
            EXPECT_EQ(HudType(players[k]), c.huds[k]);
            EXPECT_EQ(players[k]->GetSettingsIndex(), static_cast<int>(k));
            EXPECT_EQ(players[k]->GetRenderPort(), static_cast<int>(k) + 1);
        }
        EXPECT_EQ(Cars().size(), c.huds.size());
        TearDown();
        SetUp();
    }
}

// Without a world there is no ground: the first car stands at the origin and
// the others 5 m apart along the start direction, all but the first low-rez.
TEST_F(QuickGameTest, LaterCarsLineUpFiveMetresApartAlongTheStartDirection)
{
    StartSim(Sim::USER_SPLIT_SCREEN);
    SetLocalRacers(4);
    MakeRace();
    LoadPlayers();
    ASSERT_EQ(Cars().size(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Cars()[i]->position.x, 0.0f);
        EXPECT_FLOAT_EQ(Cars()[i]->position.z, 5.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(Cars()[i]->driver, DRIVER_HUMAN);
        EXPECT_EQ(Cars()[i]->flags, 0x4bu | 0x20u) << "four players: every car is low-rez";
    }
}

TEST_F(QuickGameTest, StatesClimbOnePerDoneQueryThenFollowWhetherTheRaceCanSimulate)
{
    StartSim(Sim::USER_SINGLE);
    Race& race = MakeRace();
    for (int expected = 1; expected <= QuickGame::RACESTATE_READY; ++expected) {
        ServiceResourceLoading();  // as the main loop does: the HUD's textures arrive
        EXPECT_EQ(race.OnManageState(Sim::STATE_INITIALIZING), Sim::STATE_INITIALIZING);
        EXPECT_EQ(race.mState, expected);
    }
    EXPECT_EQ(race.OnManageState(Sim::STATE_INITIALIZING), Sim::STATE_ACTIVE);
    DALPauseStates::RequestPause(true);
    EXPECT_EQ(race.OnManageState(Sim::STATE_INITIALIZING), Sim::STATE_IDLE);
    DALPauseStates::mPauseRequest = 0;
}

TEST_F(QuickGameTest, TheLoadingScreenHoldsTheRaceUntilItMayExit)
{
    StartSim(Sim::USER_SINGLE);
    Race& race = MakeRace();
    race.mState = QuickGame::RACESTATE_LOADING_WAIT_FOR_USER_INPUT;
    LoadingScreenBase::mAllowLoadingScreenToExit = false;
    LoadingScreenBase::mDoneLoading = false;
    race.OnManageState(Sim::STATE_INITIALIZING);
    EXPECT_EQ(race.mState, QuickGame::RACESTATE_LOADING_WAIT_FOR_USER_INPUT);
    EXPECT_TRUE(LoadingScreenBase::mDoneLoading);
    LoadingScreenBase::mAllowLoadingScreenToExit = true;
    race.OnManageState(Sim::STATE_INITIALIZING);
    EXPECT_EQ(race.mState, QuickGame::RACESTATE_LOADING_NIS);
}

TEST_F(QuickGameTest, SlowMotionRampsDownAtTwoPerSecondAndBackAtAHalf)
{
    StartSim(Sim::USER_SINGLE);
    Race& race = MakeRace();
    ChronovelPlayer player;
    player.chronovel = true;
    float speed = 1.0f;
    speed = race.OnManageTime(0.1f, speed);
    EXPECT_FLOAT_EQ(speed, 0.8f);
    EXPECT_TRUE(race.InChronovel());
    for (int i = 0; i < 10; ++i) speed = race.OnManageTime(0.1f, speed);
    EXPECT_FLOAT_EQ(speed, 0.25f);
    player.chronovel = false;
    speed = race.OnManageTime(0.5f, speed);
    EXPECT_FLOAT_EQ(speed, 0.5f);
    EXPECT_TRUE(race.InChronovel()) << "still ramping back";
    speed = race.OnManageTime(2.0f, speed);
    EXPECT_FLOAT_EQ(speed, 1.0f);
    race.OnManageTime(0.1f, speed);
    EXPECT_FALSE(race.InChronovel());
}

TEST_F(QuickGameTest, CamerasCinematicsAndSplitScreenSetTheSpeedAtOnce)
{
    StartSim(Sim::USER_SINGLE);
    Race& race = MakeRace();
    ChronovelPlayer player;
    player.chronovel = true;
    Camera camera;
    View* view = View::Get(View::PLAYER1);
    Camera* saved = view->pCamera;
    view->pCamera = &camera;
    camera.CurrentKey.SimTimeMultiplier = 0.005f;
    EXPECT_FLOAT_EQ(race.OnManageTime(0.016f, 1.0f), 0.01f);
    EXPECT_FALSE(race.InChronovel());
    camera.CurrentKey.SimTimeMultiplier = 1.0f;
    {
        NIS nis;
        EXPECT_FLOAT_EQ(race.OnManageTime(0.016f, 0.3f), 1.0f);
    }
    view->pCamera = saved;
    mRace->Release();
    mRace = nullptr;
    SimHost::SetExists(false);
    StartSim(Sim::USER_SPLIT_SCREEN);
    EXPECT_FLOAT_EQ(MakeRace().OnManageTime(0.016f, 0.3f), 1.0f);
}

TEST_F(QuickGameTest, OnlyPlayersCarsAreWantedByTheCache)
{
    StartSim(Sim::USER_SINGLE);
    Race& race = MakeRace();
    // The parameters hold references: the vectors must outlive them.
    const UMath::Vector3 direction{0, 0, 1}, position{0, 0, 0};
    VehicleParams params(nullptr, DRIVER_HUMAN, 0u, direction, position);
    Car mine(params);
    Car other(params);
    ChronovelPlayer player;
    player.car = &mine;
    EXPECT_EQ(race.OnQueryVehicleCache(&mine, nullptr), VCR_WANT);
    EXPECT_EQ(race.OnQueryVehicleCache(&other, nullptr), VCR_DONTCARE);
    EXPECT_STREQ(race.GetCacheName(), "QuickGame");
}

TEST_F(QuickGameTest, ARaceResetLeavesSlowMotion)
{
    StartSim(Sim::USER_SINGLE);
    Race& race = MakeRace();
    ChronovelPlayer player;
    player.chronovel = true;
    race.OnManageTime(0.1f, 1.0f);
    race.RaceReset();
    EXPECT_EQ(player.toggles, 1);
    EXPECT_FALSE(race.InChronovel());
}

// Without a start-up race, a stored car or the direct start, the car is "rotor8";
// a direct start with nothing overwritten names the default cars.
TEST_F(QuickGameTest, PlayerCarNamesComeFromTheStoredCarOrTheDirectStartDefaults)
{
    StartSim(Sim::USER_SINGLE);
    Race& race = MakeRace();
    CarBuilder builder;
    race.BuildPlayerCar(builder, PLAYER_1, "ignored");
    EXPECT_EQ(builder.Key, Attrib::StringToKey("rotor8"));

    {
        // A pick of "none" finds a free record of the stable, not a car.
        ScopedFEProfiles fe;
        DALManager::Get().Reset();
        ASSERT_TRUE(DALManager::Get().SetInt(DALManager::kQuickRaceCarHandle, -1, 0));
        CarBuilder none;
        race.BuildPlayerCar(none, PLAYER_1, "ignored");
        EXPECT_EQ(none.Key, Attrib::StringToKey("rotor8")) << "a car without a vehicle";
    }

    EXPECT_STREQ(SkipFERaceID.c_str(), "bc_ct_11");
    EXPECT_STREQ(SkipFEAIForcedCar.c_str(), "mbrawler69");
    SkipFE = 1;
    const char* names[] = {SkipFEPlayerCar.c_str(), SkipFEPlayer2Car.c_str(), SkipFEPlayer3Car.c_str(),
                           SkipFEPlayer4Car.c_str()};
    const char* expected[] = {"mkestrel8", "mstallion2010", "mkestrel8", "mstallion2010"};
    for (int i = 0; i < 4; ++i) {
        CarBuilder b;
        race.BuildPlayerCar(b, PLAYER_1 + i, names[i]);
        EXPECT_EQ(b.Key, Attrib::StringToKey(expected[i])) << i;
    }
}

// A direct start sets the pursuit threat range, base and current, from its
// own two values; a race that is done brings the current range back to that
// base, not to the defaults. Without a direct start nothing changes.
TEST_F(QuickGameTest, ADirectStartSetsTheBaseAndCurrentThreatRange)
{
    const float saved[6] = {fBaseThreatLow, fBaseThreatHigh, fThreatLow, fThreatHigh, SkipFEThreatLow, SkipFEThreatHigh};
    EXPECT_EQ(SkipFEThreatLow, 1.0f);
    EXPECT_EQ(SkipFEThreatHigh, 4.0f);
    StartSim(Sim::USER_SINGLE);
    SkipFEThreatLow = 2.0f;
    SkipFEThreatHigh = 3.0f;
    MakeRace().Release();
    mRace = nullptr;
    EXPECT_EQ(fThreatLow, saved[2]) << "no direct start";
    EXPECT_EQ(fBaseThreatHigh, saved[1]);

    SkipFE = 1;
    MakeRace();
    EXPECT_EQ(fBaseThreatLow, 2.0f);
    EXPECT_EQ(fBaseThreatHigh, 3.0f);
    EXPECT_EQ(fThreatLow, 2.0f);
    EXPECT_EQ(fThreatHigh, 3.0f);
    fThreatLow = 0.5f;
    fThreatHigh = 5.0f;
    GameHooksRaceFlow::Game_RaceDone();
    EXPECT_EQ(fThreatLow, 2.0f);
    EXPECT_EQ(fThreatHigh, 3.0f);

    fBaseThreatLow = saved[0];
    fBaseThreatHigh = saved[1];
    fThreatLow = saved[2];
    fThreatHigh = saved[3];
    SkipFEThreatLow = saved[4];
    SkipFEThreatHigh = saved[5];
}

using QuickGameDeathTest = QuickGameTest;

// A direct start with the car name wiped names the empty string, whose key is 0.
TEST_F(QuickGameDeathTest, AMissingFirstCarAsserts)
{
    ASSERT_EQ(Attrib::StringToKey(""), 0u);
    EXPECT_DEATH(
        {
            StartSim(Sim::USER_SINGLE);
            SkipFE = 1;
            SkipFEPlayerCar = "";
            MakeRace();
            LoadPlayers();
        },
        "player_1.Key!=0");
}

}  // namespace
