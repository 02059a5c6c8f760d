// The vehicle and driving events: the slow-motion ability's sound mode and
// collision mass, forced stops, shift and launch feedback, wrecked cars and
// their texts, the hand-over of the suspension to AI physics and nitrous.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/TestRenderConn.h"
#include "attrib/gen/AttribGen.h"
#include "events/VehicleEventSupport.h"
#include "physics/BehaviorMechanics.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sound/NIS_RevManager.h"
#include "support/DiscFolder.h"
#include "support/ScratchFolder.h"
#include "support/TestSound.h"
#include "tools/lib/RevTrackWriter.h"
#include "support/UiSounds.h"
#include "sound/Zub_CarState.h"
#include "tests/activities/RaceFixture.h"

using namespace RaceTest;

namespace {

// Builds the event in memory taken from the event system's own queue, so the caller gets no
// pointer back and deletes nothing. Most events here act only when RunQueue flushes the queue;
// EPursuitBreaker's effects are checked straight after Make.
template <typename Event, typename... Args>
void Make(Args... args)
{
    new (EventSys::Event::Allocate(sizeof(Event), 0)) Event(args...);
}

// Tests assert on an event's effects after this call. Several events can be queued first and run
// by a single flush.
void RunQueue() { EventSys::Flush(0); }

// Stands in for the player's display. Generic and quick messages land in the same list, so a test
// checks what was shown without depending on which of the two calls the event chose. Both return
// true, as if the message had been accepted.
class Hud : public UCOM::Object, public Stubs::StubHud, public IGenericMessage {
public:
    Hud() : UCOM::Object(2), Stubs::StubHud(this), IGenericMessage(this) {}
    bool RequestGenericMessage(const char* text, unsigned int, unsigned int, MESSAGE_MODE, MESSAGE_PLACEMENT,
                               MESSAGE_PRIORITY) override
    {
        texts.push_back(text);
        return true;
    }
    void HideLoopingGenericMessage(MESSAGE_PLACEMENT, MESSAGE_PRIORITY) override {}
    bool AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT) override { return false; }
    bool IsGenericMessageVisible(MESSAGE_PLACEMENT, const char*) override { return false; }
    bool ShowQuickMessage(const char* text, MESSAGE_MODE, MESSAGE_PRIORITY) override
    {
        texts.push_back(text);
        return true;
    }
    void HideQuickMessage(MESSAGE_PRIORITY) override {}
    void FlushGenericMessages(MESSAGE_PLACEMENT) override { ++flushes; }
    void FadeAllForSlowvane(bool fade) override { slowvaneFade = fade ? 1 : 0; }
    std::vector<std::string> texts;
    int flushes = 0;
    // Three states: -1 means the fade call never came, 0 that it came with false, 1 with true. A
    // plain bool could not tell a missing call from a false one.
    int slowvaneFade = -1;
};

class Player : public UCOM::Object, public Stubs::StubPlayer {
public:
    Player(int index, bool local) : UCOM::Object(1), Stubs::StubPlayer(this), index(index), local(local)
    {
        // Each player joins two lists, the one for all players and the one for its kind, which is
        // how code that walks the local players finds it without the test passing it along.
        AddToList(PLAYER_ALL);
        AddToList(local ? PLAYER_LOCAL : PLAYER_REMOTE);
    }
    // Leaves the lists before the object goes, so no later walk over the players meets a destroyed
    // one.
    ~Player() override { UnList(); }
    ISimable* GetSimable() const override { return car; }
    bool IsLocal() const override { return local; }
    int GetSettingsIndex() const override { return index; }
    // The interface hands out a changeable HUD from a const method, hence the cast. The HUD is a
    // member, so the pointer is good only as long as the player lives.
    IHud* GetHud() const override { return const_cast<Hud*>(&hud); }
    bool InChronovel() const override { return chronovel; }
    void ToggleChronovel() override { chronovel = !chronovel; }
    int index;
    bool local;
    bool chronovel = false;
    ISimable* car = nullptr;
    Hud hud;
};

class Body : public Stubs::StubRigidBody {
public:
    using Stubs::StubRigidBody::StubRigidBody;
    // A fixed mass gives the collision mass test a known base: twice 1500 is the 3000 it expects.
    float GetMass() const override { return 1500.0f; }
};

// A car with the engine, suspension and body interfaces the events use.
class TestCar : public UCOM::Object,
                public Stubs::StubSimable,
                public Stubs::StubVehicle,
                public Stubs::StubEngine,
                public Stubs::StubSuspension,
                public IRBVehicle {
public:
    explicit TestCar(unsigned int worldID)
        : UCOM::Object(6), StubSimable(this), StubVehicle(this), StubEngine(this), StubSuspension(this),
          IRBVehicle(this), worldID(worldID), body(this), arcade(this, attributes)
    {
    }
    // ISimable
    IPlayer* GetPlayer() const override { return player; }
    // A car counts as a player's only once AddPlayer has linked it. One left without a player is
    // what the tests use as an AI car.
    bool IsPlayer() const override { return player != nullptr; }
    unsigned int GetWorldID() const override { return worldID; }
    IRigidBody* GetRigidBody() override { return &body; }
    const IRigidBody* GetRigidBody() const override { return &body; }
    // IVehicle
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    void SetBehaviorOverride(UCrc32 mechanic, UCrc32 behavior) override { overrides.push_back({mechanic, behavior}); }
    void RemoveBehaviorOverride(UCrc32 mechanic) override { removed.push_back(mechanic); }
    void CommitBehaviorOverrides() override { ++commits; }
    // The char is kept as an int so that a failed comparison prints a number and not an
    // unprintable character.
    void ForceStopOn(char bits) override { forceStop = bits; }
    GArcadeStatus& GetArcadeStatus() override { return arcade; }
    // IEngine and ISuspension
    void MatchSpeed(float speed) override { matched.push_back(speed); }
    bool HasNOS() const override { return true; }
    // HasNOS is true for every car here, so this value alone separates a car with nitrous left
    // from one with an empty tank.
    float GetNOSCapacity() const override { return nos; }
    // IRBVehicle
    void SetCollisionMass(float mass) override
    {
        collisionMass = mass;
        ++massChanges;
    }
    void SetCollisionCOG(const UMath::Vector3&) override {}
    void EnableObjectCollisions(bool) override {}
    bool AreObjectCollisionsEnabled() const override { return true; }
    void EnableCarCollisionViewportFlags(int) override {}
    int GetCarCollisionViewportFlags() const override { return 0; }
    void SetInvulnerability(eInvulnerablitiy, float) override {}
    eInvulnerablitiy GetInvulnerability() const override { return {}; }
    void SetReactions(DriverClass, const Attrib::Gen::collisionreactions&) override {}
    // The method must return a reference and the double has no such object, so a call ends the run
    // at once instead of handing back something invalid.
    const Attrib::Gen::collisionreactions& GetReactions(DriverClass) const override { std::abort(); }

    HSIMABLE Handle() const { return GetInstanceHandle(); }

    unsigned int worldID;
    Body body;
    // Must stay declared above arcade: members are built in declaration order, and arcade's
    // constructor is given this object.
    Attrib::Gen::pvehicle attributes{0u, 0u};
    IPlayer* player = nullptr;
    GArcadeStatus arcade;
    std::vector<std::pair<UCrc32, UCrc32>> overrides;
    std::vector<UCrc32> removed;
    std::vector<float> matched;
    int commits = 0;
    int forceStop = 0;
    float nos = 0.0f;
    // Starts at a value no event is expected to set, so the 0 that ends the ability can be told
    // from never having been called.
    float collisionMass = -1.0f;
    int massChanges = 0;
};

class VehicleEventsTest : public RaceFixture {
protected:
    // The order matters: the simulation starts first, then the sound system is made, and only then
    // can its mode be set. Street race is the known mode that the ability test expects to get
    // back.
    void SetUp() override
    {
        RaceFixture::SetUp();
        StartSim(Sim::USER_SINGLE);
        mSound.emplace();
        (*mSound)->SetSndGameMode(SND_STREETRACE);
        // The race status is the fixture's own member, so TearDown has to clear this pointer
        // before the fixture is destroyed.
        GRaceStatus::fObj = &mStatus;
    }
    // The ability is ended while the sound system, the race status and the players still exist,
    // because ending it reaches the sound mode and the HUDs. They are taken down only afterwards.
    void TearDown() override
    {
        Make<EPursuitBreaker>(0);  // the ability's class-wide state starts off in every test
        RunQueue();
        GRaceStatus::fObj = nullptr;
        players.clear();
        mSound.reset();
        RaceFixture::TearDown();
    }
    // Links player and car in both directions when a car is given. Players are held by pointer, so
    // the returned reference stays good when the vector grows with later calls.
    Player& AddPlayer(int index, bool local, TestCar* car = nullptr)
    {
        players.push_back(std::make_unique<Player>(index, local));
        Player& p = *players.back();
        p.car = car;
        if (car != nullptr) car->player = &p;
        return p;
    }
    GRacerInfo& AddRacer(TestCar& car, const char* name)
    {
        // Takes the next unused slot and raises the count in one step, so racers sit in the order
        // they were added.
        GRacerInfo& racer = mStatus.mRacerInfo[mStatus.mRacerCount++];
        racer.mIsimable = &car;
        racer.SetName(name);
        return racer;
    }

    GRaceStatus mStatus;
    std::vector<std::unique_ptr<Player>> players;
    std::optional<TestSound> mSound;
};

// No queue run is needed between the steps: each assertion directly follows Make, so the event has
// to take effect while it is being constructed.
TEST_F(VehicleEventsTest, PursuitBreakerChangesSoundAndMassOnceAndRestoresThem)
{
    TestCar car(7);
    Player& player = AddPlayer(0, true, &car);

    Make<EPursuitBreaker>(1);
    EXPECT_EQ(g_pZubSound->GetSndGameMode(), SND_PURSUITBREAKER);
    EXPECT_FLOAT_EQ(car.collisionMass, 2.0f * 1500.0f);
    EXPECT_EQ(player.hud.slowvaneFade, 0);
    Make<EPursuitBreaker>(1);
    EXPECT_EQ(car.massChanges, 1) << "a second begin changes nothing";
    // The second begin must not save the current mode as the previous one. If it did, this would
    // hold SND_PURSUITBREAKER and the end of the ability would restore the wrong mode.
    EXPECT_EQ(g_pZubSound->m_prevSndGameMode, SND_STREETRACE);

    Make<EPursuitBreaker>(0);
    EXPECT_EQ(g_pZubSound->GetSndGameMode(), SND_STREETRACE);
    // Ending sets a collision mass of 0, not the body's 1500. The change count of 2 below shows
    // one call for the begin and one for the end.
    EXPECT_FLOAT_EQ(car.collisionMass, 0.0f);
    EXPECT_EQ(car.massChanges, 2);
    EXPECT_EQ(player.hud.slowvaneFade, 1);
}

TEST_F(VehicleEventsTest, ForceCarStopTakesAnyNonZeroValueAsInstant)
{
    TestCar car(7);
    // The first element spells out std::pair so that the list's type can be deduced; the other
    // braces convert to it. Bit 1 is set in every case and bit 2 is added for any non-zero value,
    // negative ones included: 0 gives 1, while 1, 5 and -2 give 3.
    for (auto [instant, bits] : {std::pair{0L, 1}, {1L, 3}, {5L, 3}, {-2L, 3}}) {
        Make<EForceCarStop>(instant, car.Handle());
        RunQueue();
        EXPECT_EQ(car.forceStop, bits) << instant;
    }
}

TEST_F(VehicleEventsTest, ShiftsReachTheRenderConnectionExceptIntoNeutral)
{
    TestCar car(7);
    AddPlayer(0, true, &car);
    // Carries the car's world ID, 7, which is the only thing tying the connection to the car in
    // this test.
    TestRenderConn conn(7);
    conn.mState = VehicleRenderConn::S_Loaded;
    // The last two arguments are the old and the new gear. The neutral case has to come first,
    // while mLastEvent still holds its initial -1; after a real shift, an ignored event would
    // leave the earlier value there.
    Make<EPlayerShift>(car.Handle(), 0, false, 3, static_cast<int>(G_NEUTRAL));
    RunQueue();
    EXPECT_EQ(conn.mLastEvent, -1);
    Make<EPlayerShift>(car.Handle(), 0, false, 3, 2);
    RunQueue();
    EXPECT_EQ(conn.mLastEvent, VehicleRenderConn::E_DOWNSHIFT);
    Make<EPlayerShift>(car.Handle(), 0, false, 2, 3);
    RunQueue();
    EXPECT_EQ(conn.mLastEvent, VehicleRenderConn::E_UPSHIFT);
}

TEST_F(VehicleEventsTest, PerfectLaunchShowsAndAwardsNothingWhileSpinningOut)
{
    TestCar car(7);
    Player& player = AddPlayer(0, true, &car);
    TestRenderConn conn(7);
    conn.mState = VehicleRenderConn::S_Loaded;
    AddLanguageString(0xb1e2e5c2u, "PERFECT LAUNCH");
    uisound::Listener ui;

    // The same event is sent twice and only this flag differs, so the silence of the first round
    // can be put down to the spin-out and not to missing set-up.
    car.arcade.mIsDoingSpinOut = true;
    Make<EPerfectLaunch>(car.Handle(), 1.0f);
    RunQueue();
    EXPECT_EQ(conn.mLastEvent, -1);
    EXPECT_TRUE(player.hud.texts.empty());
    EXPECT_TRUE(ui.heard.empty());

    car.arcade.mIsDoingSpinOut = false;
    Make<EPerfectLaunch>(car.Handle(), 1.0f);
    RunQueue();
    EXPECT_EQ(conn.mLastEvent, VehicleRenderConn::E_PERFECT_LAUNCH);
    ASSERT_EQ(player.hud.texts.size(), 1u);
    EXPECT_EQ(player.hud.texts[0], "PERFECT LAUNCH");
    EXPECT_EQ(ui.LastId(), UISND_COMMON_PERFECT_LAUNCH);
}

TEST_F(VehicleEventsTest, TotalledAiRacerIsToldToEveryLocalPlayerOnce)
{
    AddLanguageString(0x04dcb5d2u, "%s WRECKED");
    // The value equals the number of local players added below, as it does in the next test with
    // 1. Keep the two in step when changing either.
    DALManager::Get().SetInt(3009, 3);
    TestCar ai(9);
    GRacerInfo& racer = AddRacer(ai, "Vex");
    std::vector<Player*> locals;
    for (int i = 0; i < 3; ++i) locals.push_back(&AddPlayer(i, true));

    Make<EVehicleTotalled>(ai.Handle());
    RunQueue();
    for (Player* p : locals) {
        ASSERT_EQ(p->hud.texts.size(), 1u) << p->index;
        EXPECT_EQ(p->hud.texts[0], "Vex WRECKED");
    }
    // The finish reason is recorded along with the message. A destroyed AI car gets the same value
    // in a later test.
    EXPECT_EQ(racer.mFinishReason, 21);

    Make<EVehicleTotalled>(ai.Handle());
    RunQueue();
    EXPECT_EQ(locals[0]->hud.texts.size(), 1u) << "a racer already wrecked is told once";
}

// The name is filled in for the %s of the text, and the result must not go through formatting
// again. A second pass would treat the name's own %n, %s and %d as conversions with no arguments
// behind them.
TEST_F(VehicleEventsTest, TotalledTextKeepsAConversionInTheNameAsText)
{
    AddLanguageString(0x04dcb5d2u, "%s WRECKED");
    DALManager::Get().SetInt(3009, 1);
    TestCar ai(9);
    AddRacer(ai, "%n%s%d");
    Player& local = AddPlayer(0, true);
    Make<EVehicleTotalled>(ai.Handle());
    RunQueue();
    ASSERT_EQ(local.hud.texts.size(), 1u);
    EXPECT_EQ(local.hud.texts[0], "%n%s%d WRECKED");
}

TEST_F(VehicleEventsTest, DestroyedRemotePlayersCarChangesNothing)
{
    TestCar car(7);
    // The ability is switched on beforehand so that the test can see that destroying a remote
    // player's car does not toggle it off.
    AddPlayer(1, false, &car).chronovel = true;
    GRacerInfo& racer = AddRacer(car, "Remote");
    Make<EVehicleDestroyed>(car.Handle());
    RunQueue();
    EXPECT_FALSE(racer.IsFinishReason(kFinishReason_Completed));
    EXPECT_TRUE(players[0]->chronovel);

    // The counterpart: a car with no player does get its finish reason, which shows that the event
    // runs and that the remote player is what held it back above.
    TestCar other(8);
    GRacerInfo& second = AddRacer(other, "AI");
    Make<EVehicleDestroyed>(other.Handle());
    RunQueue();
    EXPECT_EQ(second.mFinishReason, 21);
}

TEST_F(VehicleEventsTest, DisablingAiPhysicsRemovesTheOverrideAndStillMatchesSpeed)
{
    TestCar car(7);
    const UCrc32 suspension(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32());
    Make<EEnableAIPhysics>(car.Handle(), 12.0f, 0ul);
    RunQueue();
    ASSERT_EQ(car.removed.size(), 1u);
    EXPECT_EQ(car.removed[0], suspension);
    EXPECT_TRUE(car.overrides.empty());
    EXPECT_EQ(car.commits, 1);
    // One MatchSpeed override in TestCar serves both the engine and the suspension interface, so a
    // single event that matches both leaves the speed here twice.
    EXPECT_EQ(car.matched, (std::vector<float>{12.0f, 12.0f}));

    Make<EEnableAIPhysics>(car.Handle(), 3.0f, 1ul);
    RunQueue();
    ASSERT_EQ(car.overrides.size(), 1u);
    EXPECT_EQ(car.overrides[0].second, UCrc32(stringhash32("SuspensionSimple")));
}

TEST_F(VehicleEventsTest, NitrousFlagsAnEmptyTankOnly)
{
    TestCar car(7);
    AddPlayer(0, true, &car);
    Zub_CarState audio(nullptr, Sound::CONTEXT_PLAYER, 7, false, nullptr);
    Zub_CarState* state = &audio;
    // The tank with nitrous left goes first because nothing in the test clears the flag between
    // the two events; the other way round, a flag already set could hide the result.
    car.nos = 0.5f;
    Make<EPlayerTriggeredNOS>(car.Handle());
    RunQueue();
    EXPECT_FALSE(state->mNosEmptyFlag);
    car.nos = 0.0f;
    Make<EPlayerTriggeredNOS>(car.Handle());
    RunQueue();
    EXPECT_TRUE(state->mNosEmptyFlag);
}

}  // namespace

namespace {

// Walks through three stages: no sound system, a sound system without a rev manager, then both.
// The first two have nothing to assert; they pass when the events run without crashing.
TEST_F(VehicleEventsTest, RevRequestsWithoutACinematicRevManagerAreIgnored)
{
    ZubSound* sound = g_pZubSound;
    g_pZubSound = nullptr;
    Make<EBurnTires>(7u, 1L, 1L, 1L, 1L, 0L);
    Make<EPlayRevvingFile>(7u, "revs", 2L);
    RunQueue();
    // The pointer has to be back before the test ends, since the fixture's TearDown still uses the
    // sound system.
    g_pZubSound = sound;
    Make<EPlayRevvingFile>(7u, "revs", 2L);
    RunQueue();

    NIS_RevManager revs;  // the sound system's driver makes it
    Make<EPlayRevvingFile>(7u, "revs", 2L);
    RunQueue();
    EXPECT_FALSE(revs.IsInitialized) << "the request reached the manager, which found no such rev file";
}

// A cinematic's rev request loads its track for the scene slot when the
// event runs; the track is the manager's own, so nothing of the event's
// name or of the queue it ran in is needed afterwards.
TEST_F(VehicleEventsTest, ARevRequestLoadsItsTrackForTheSceneSlotAtOnce)
{
    ScratchFolder disc;
    std::filesystem::create_directories(disc.File("sound/NISRevData"));
    const std::vector<unsigned char> track = RevTrackWriter::Write(
        {{0.1f, 2000.0f, 20.0f, false, 2.0f, 20.0f}, {0.2f, 4000.0f, 40.0f, true, 3.0f, 40.0f}});
    // The stream is a temporary, so the file is closed at the end of this statement and is
    // complete before the folder is mounted.
    std::ofstream(disc.File("sound/NISRevData/intro.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
    ASSERT_TRUE(MountDiscFolder(disc.File("").c_str()));

    NIS_RevManager revs;
    char name[16] = "intro";
    Make<EPlayRevvingFile>(7u, static_cast<const char*>(name), 2L);
    RunQueue();
    // Overwrites the caller's name once the event has run. Filling 15 of the 16 bytes leaves the
    // last zero in place, so the buffer is still a terminated string.
    std::memset(name, 'x', sizeof name - 1);
    Make<EPlayRevvingFile>(7u, "missing", 5L);  // the queue's memory again
    RunQueue();
    EXPECT_FALSE(revs.IsInitialized) << "the last request found no file";
    // Slot 2 keeps its track although the later request for slot 5 failed. Its second point
    // matches the second one written above: 4000 RPM and accelerating.
    EXPECT_TRUE(revs.mIsNewRevData[2]);
    ASSERT_EQ(revs.mEngineDataSet[2].NumPoints, 2);
    EXPECT_FLOAT_EQ(revs.mEngineDataSet[2].DataPoints[1].RPM, 4000.0f);
    EXPECT_TRUE(revs.mEngineDataSet[2].DataPoints[1].IsAccel);
    EXPECT_EQ(revs.mEngineDataSet[5].NumPoints, 0);
    UnmountDiscFolder();
}

}  // namespace
