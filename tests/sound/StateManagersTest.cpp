// The concrete state managers: what each makes when a sound world starts
// (counts from the detail settings, masks, forced controllers, their limits),
// the collision manager's admission and priorities, and the world objects
// near the players.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "database/DALEvent.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GWorldSoundTags.h"
#include "host/os/OSReport.h"
#include "main/TimeManager.h"
#include "sound/CollisionEvent.h"
#include "sound/LodSettings.h"
#include "sound/SndCamera.h"
#include "sound/SoundStates.h"
#include "sound/StateManagers.h"
#include "sound/ZubCarStates.h"
#include "sound/world/AudioWorldAnim.h"
#include "support/ScreenPrintfLines.h"
#include "support/TestSound.h"
#include "tests/sim/InterfaceStubs.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SoundProbes.h"

namespace {

using namespace soundprobe;
using Sound::CollisionEvent;

// Building one is enough to put it in the PLAYER_LOCAL list, so a test sets the number of local
// players by how many it declares.
struct LocalPlayer : UCOM::Object, Stubs::StubPlayer {
    LocalPlayer() : UCOM::Object(1), StubPlayer(this) { AddToList(PLAYER_LOCAL); }
};

// The report hook is a lambda without captures, so the text it gathers lives at namespace scope.
// SetUp clears it before installing the hook, which keeps one test's messages out of the next.
std::string gManagerReports;

struct StateManagersTest : RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        mSavedRacers = DALEvent::m_iNumLocalRacers;
        DALEvent::m_iNumLocalRacers = 1;
        // Picks the settings by the racer count, so the count has to be set first. A test that
        // changes the count later must call this again.
        mSound->mpLodSettings->EnterWorld();
        gManagerReports.clear();
        OSHostSetReportHook([](const char* text) { gManagerReports += text; });
    }
    void TearDown() override
    {
        OSHostSetReportHook(nullptr);
        DALEvent::m_iNumLocalRacers = mSavedRacers;
        mSound->mpLodSettings->mSettingsAttrib = Attrib::Gen::audio_lod();  // the vault goes before the root
        RegistryScope::TearDown();
    }
    // Counts by asking for index 0, 1, 2 and on until a null comes back. This relies on the
    // manager giving null for the index just past its last state.
    static int Count(const CSTATEMGR_Base& manager)
    {
        int n = 0;
        while (manager.GetStateObj(n) != nullptr) ++n;
        return n;
    }
    // A controller class of a slot that a state can be forced to make.
    template <int Slot, int Class>
    static void Controller()
    {
        // Registration goes by type info alone, so it must be done before the manager enters the
        // world and looks for the class. The slot and class numbers are packed into the probe's
        // TypeId.
        CSTATEMGR_Base::RegisterSFXCTL(&ProbeOf<TypeId(0, Slot, Class)>::s_TypeInfo);
    }

    // Declared before mSound, so it is built first and destroyed last: the sound system has the
    // vault's settings for its whole life.
    carsound::SoundVault mVault;
    TestSound mSound;
    int mSavedRacers = 1;
};

TEST_F(StateManagersTest, TheMainStateIsAlwaysAttachedToNothingWithItsObjectsAndForcedControllers)
{
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_Main::s_StateInfo);
    // Four classes are registered but three are expected. The forced mask 0x13 is binary 10011,
    // bits 0, 1 and 4, so class 2 stays unmade although it is available.
    Controller<eMM_MAIN, 0>();
    Controller<eMM_MAIN, 1>();
    Controller<eMM_MAIN, 2>();
    Controller<eMM_MAIN, 4>();
    CSTATEMGR_Main main;
    main.Initialize(eMM_MAIN);
    main.EnterWorld(SND_STREETRACE);
    ASSERT_EQ(Count(main), 1);
    const CSTATE_Base* state = main.GetStateObj(0);
    // 0x1DF has bits 0 to 4 and 6 to 8 set; bit 5 is the gap.
    EXPECT_EQ(state->m_SFXFlags, 0x1DF);
    EXPECT_TRUE(state->bIsAttached);
    EXPECT_EQ(state->m_pAttachment, nullptr);
    EXPECT_TRUE(main.bIsInitialized);
    for (int c : {0, 1, 4}) EXPECT_NE(state->GetSFXCTLObject(c), nullptr) << c;
    EXPECT_EQ(state->GetSFXCTLObject(2), nullptr) << "0x13 forces master volume, game state and jitter only";
    main.ExitWorld();
}

TEST_F(StateManagersTest, PlayerCarsGetAStatePerLocalPlayerOneMoreInAnEliminationRaceAndTruckEffectsForATruck)
{
    CSTATEMGR_Base::RegisterSTATE(&ZubTunerCar::s_StateInfo);
    Controller<eMM_PLAYERCAR, 8>();
    // Two players are listed while the local racer count stays 1 from SetUp, so the 2 states
    // expected below match the list and not the racer count.
    LocalPlayer one, two;
    GRaceStatus status;
    GRaceIndexData index{};
    // Built once over the address of index. The loop then rewrites index.mRaceType for each row
    // instead of making new parameters.
    GRaceParameters parameters(0, &index);
    status.mRaceParms = &parameters;
    const struct {
        bool race;
        int type;
        const char* vehicle;  // the player's car, or none
        int states;
        // The two masks differ by 0x10000, which is bit 16 alone: 0x24A7BF + 0x10000 = 0x25A7BF.
        // That bit is the truck's extra object.
        unsigned int mask;
    } cases[] = {
        {false, GRace::kRaceType_None, nullptr, 2, 0x24A7BFu},
        {true, GRace::kRaceType_Drag, "car", 2, 0x24A7BFu},
        {true, GRace::kRaceType_EliminationRace, "car", 3, 0x24A7BFu},
        {true, GRace::kRaceType_None, "truck", 2, 0x25A7BFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The first row runs with no race status at all, so the manager has to cope with a null
        // fObj as well as with a race of no type.
        GRaceStatus::fObj = c.race ? &status : nullptr;
        index.mRaceType = static_cast<signed char>(c.type);
        // This truck exists in each row, yet bit 16 is expected in the last one alone. The manager
        // must therefore judge by the car's context and not by finding some truck.
        Zub_CarState ai(carsound::Vehicle("truck"), Sound::CONTEXT_AIRACER, 1, false, nullptr);  // not a player's
        Zub_CarState* player = c.vehicle != nullptr
                                   ? new Zub_CarState(carsound::Vehicle(c.vehicle), Sound::CONTEXT_PLAYER, 2, false,
                                                      nullptr)
                                   : nullptr;
        CSTATEMGR_PlayerCar cars;
        cars.Initialize(eMM_PLAYERCAR);
        cars.EnterWorld(SND_STREETRACE);
        EXPECT_EQ(Count(cars), c.states);
        for (int i = 0; i < Count(cars); ++i) {
            const CSTATE_Base* state = cars.GetStateObj(i);
            EXPECT_EQ(static_cast<unsigned int>(state->m_SFXFlags), c.mask) << std::hex << state->m_SFXFlags;
            EXPECT_FALSE(state->bIsAttached) << "the sound system binds the player cars";
            EXPECT_NE(state->GetSFXCTLObject(8), nullptr) << "the rear positioner";
        }
        // The states go before the player's car is deleted. In the first row there is no car, and
        // deleting null does nothing.
        cars.ExitWorld();
        delete player;
    }
    // The last row leaves the global pointing at status, which is a local; without this line later
    // tests would read a dead object.
    GRaceStatus::fObj = nullptr;
}

TEST_F(StateManagersTest, CarManagersMakeFullThenLightStatesWithinTheCarTablesAndCountThemApart)
{
    CSTATEMGR_Base::RegisterSTATE(&ZubAITunerCar::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&ZubCopCar::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&ZubTrafficCar::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&ZubTruck::s_StateInfo);
    Controller<eMM_AIRACECAR, 6>();
    // Shared by the four managers below and declared before them, so it outlives each one.
    zyl::Audio::CarAttachmentLogic logic;

    zyl::Audio::CSTATEMGR_AICar ai(logic);
    ai.Initialize(eMM_AIRACECAR);
    ai.EnterWorld(SND_STREETRACE);
    ASSERT_EQ(Count(ai), 5) << "3 full and 2 light";
    for (int i = 0; i < 5; ++i) {
        // The cast is unchecked. It holds because the states registered for this manager derive
        // from LodInfoState; a state class without that base would be read wrongly here.
        const auto* state = static_cast<const zyl::Audio::LodInfoState*>(ai.GetStateObj(i));
        const bool light = i >= 3;
        EXPECT_EQ(state->mbIsLightLod, light) << i;
        // 0x25 is bits 0, 2 and 5; 0x80024 is bits 2, 5 and 19. A light state thus drops object 0,
        // takes object 19 in its place and shares the other two.
        EXPECT_EQ(state->m_SFXFlags, light ? 0x80024 : 0x25) << i;
        EXPECT_NE(state->GetSFXCTLObject(6), nullptr) << "the forced tunnel controller";
    }
    // Which states are free and how many of each kind are bound.
    Zub_CarState cars[3] = {{carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 1, false, nullptr},
                            {carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 2, false, nullptr},
                            {carsound::Vehicle("car"), Sound::CONTEXT_AIRACER, 3, false, nullptr}};
    // Asking does not reserve: a state stays free until something is attached. That is why the
    // same call two lines down gives state 0 again.
    EXPECT_EQ(ai.GetFreeState(), ai.GetStateObj(0));
    EXPECT_EQ(ai.GetFreeStateLightLod(), ai.GetStateObj(3));
    ai.GetFreeState()->Attach(&cars[0]);
    ai.GetFreeStateLightLod()->Attach(&cars[1]);
    ai.GetFreeStateLightLod()->Attach(&cars[2]);
    EXPECT_EQ(ai.GetFreeState(), ai.GetStateObj(1));
    // Both light states are taken, while full states 1 and 2 are still free. A request for a light
    // state does not fall back on a full one.
    EXPECT_EQ(ai.GetFreeStateLightLod(), nullptr);
    EXPECT_EQ(ai.GetNumAttachedStates(), 1);
    EXPECT_EQ(ai.GetNumAttachedLightStates(), 2);
    // Attaching also writes the state back into the car, so the link can be followed from either
    // end.
    EXPECT_EQ(cars[1].mpAttachedState, ai.GetStateObj(3));
    ai.ExitWorld();

    // Larger counts than the car tables hold are cut, with a message.
    zyl::Audio::CSTATEMGR_CopCar cops(logic);
    cops.Initialize(eMM_COPCAR);
    cops.EnterWorld(SND_STREETRACE);
    // Full states are made first and the light ones get what is left of the table: 16 - 10 = 6.
    EXPECT_EQ(Count(cops), 16) << "10 full and 6 of the 10 light";
    EXPECT_EQ(cops.GetNumAttachedLightStates() + cops.GetNumAttachedStates(), 0);
    EXPECT_NE(gManagerReports.find("CopCarStateLimit"), std::string::npos) << gManagerReports;
    cops.ExitWorld();
    zyl::Audio::CSTATEMGR_TrafficCar traffic(logic);
    traffic.Initialize(eMM_TRAFFIC);
    traffic.EnterWorld(SND_STREETRACE);
    EXPECT_EQ(Count(traffic), 16);
    EXPECT_EQ(traffic.GetStateObj(0)->m_SFXFlags, 0xF);
    EXPECT_NE(gManagerReports.find("MaxTrafficCars: 40 states asked for, 16 made"), std::string::npos) << gManagerReports;
    // With the debug switch on, a line per traffic state: its car's name or "unattached".
    Zub_CarState van(carsound::Vehicle("other"), Sound::CONTEXT_TRAFFIC, 4, false, nullptr);
    traffic.GetFreeState()->Attach(&van);
    // Drops lines printed earlier, so the 16 counted below come from this one update.
    ClearScreenPrintf();
    DEBUG_TRAFFIC_CAR_CONNECTIONS = true;
    traffic.UpdateParams(0.1f);
    // The switch is a global, so it goes off right after the one update and before an assertion
    // can leave the test.
    DEBUG_TRAFFIC_CAR_CONNECTIONS = false;
    const std::vector<ShownScreenLine> lines = ShownScreenLines();
    ClearScreenPrintf();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].text, "other");
    EXPECT_EQ(lines[1].text, "unattached");
    EXPECT_EQ(lines[0].x, 250);
    EXPECT_EQ(lines[0].y, -170);
    // Lines are 15 apart, in state order: state 0 at -170, state 15 at -170 + 225 = 55.
    EXPECT_EQ(lines[15].y, -170 + 15 * 15);
    traffic.ExitWorld();
    // The one-racer settings have no truck record: the states have no objects.
    zyl::Audio::CSTATEMGR_Truck trucks(logic);
    trucks.Initialize(eMM_TRUCK);
    trucks.EnterWorld(SND_STREETRACE);
    ASSERT_EQ(Count(trucks), 2);
    // The two masks are joined with OR, so the result is 0 only when both are 0.
    EXPECT_EQ(trucks.GetStateObj(0)->m_SFXFlags | trucks.GetStateObj(1)->m_SFXFlags, 0);
    trucks.ExitWorld();
}

TEST_F(StateManagersTest, CountsComeFromTheSettingsAndANegativeOneOrNoSoundSystemMakesNone)
{
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_Collision::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&CSTATE_WorldObject::s_StateInfo);
    CSTATEMGR_Base::RegisterSTATE(&zyl::Audio::CSTATE_Pickup::s_StateInfo);
    // Runs a whole world for a temporary manager and gives the number of states it made. The
    // rvalue reference binds to the derived object itself, so its overrides still apply, and the
    // temporary lives until the call's full expression ends.
    const auto made = [](CSTATEMGR_Base&& manager, eMAINMAPSTATES slot) {
        manager.Initialize(slot);
        manager.EnterWorld(SND_STREETRACE);
        const int n = Count(manager);
        // With no states GetStateObj(0) is null, so the mask is read only when something was made.
        if (n > 0) {
            EXPECT_EQ(manager.GetStateObj(0)->m_SFXFlags, 0x1) << slot;
        }
        manager.ExitWorld();
        return n;
    };
    EXPECT_EQ(made(CSTATEMGR_Collision(), eMM_COLLISION), 3);
    EXPECT_EQ(made(CSTATEMGR_Enviro(), eMM_ENVIRONMENT), 2);
    EXPECT_EQ(made(zyl::Audio::CSTATEMGR_Pickup(), eMM_PICKUP), 0) << "MaxPickups is -2";
    DALEvent::m_iNumLocalRacers = 3;
    // The new racer count has no effect until the settings are chosen again. The same manager then
    // makes 1 state where it made 3.
    mSound->mpLodSettings->EnterWorld();
    EXPECT_EQ(made(CSTATEMGR_Collision(), eMM_COLLISION), 1) << "no three-racer settings: the default's";
    ZubSound* const sound = g_pZubSound;
    g_pZubSound = nullptr;
    // An expectation and not an assertion: a failure must still reach the next line, which puts
    // the sound system back for the tear-down.
    EXPECT_EQ(made(CSTATEMGR_Collision(), eMM_COLLISION), 0);
    g_pZubSound = sound;
}

// ---- collisions

struct CollisionManagerTest : StateManagersTest {
    // The state class is registered before the manager enters the world, and the base set-up comes
    // first because the manager reads its counts from the settings.
    void SetUp() override
    {
        StateManagersTest::SetUp();
        CSTATEMGR_Base::RegisterSTATE(&CSTATE_Collision::s_StateInfo);
        mSavedTime = TimeManager::WorldTimer;
        // The clock stands still at 10 s, so an event's age is exactly what Event was given: the
        // default 0.1 s means a collision at 9.9 s.
        TimeManager::WorldTimer = Timer(10.0f);
        mManager.Initialize(eMM_COLLISION);
        mManager.EnterWorld(SND_STREETRACE);
    }
    void TearDown() override
    {
        // Leaves the world while the sound system and mEvents still exist, since attached states
        // hold references to the events until then.
        mManager.ExitWorld();
        TimeManager::WorldTimer = mSavedTime;
        StateManagersTest::TearDown();
    }
    // A collision of actor and actee, `age` seconds old, kept while the test runs.
    CollisionEvent& Event(unsigned int flags, int intensity, unsigned int actor, unsigned int actee, float age = 0.1f)
    {
        CollisionEvent& e = mEvents.emplace_back(Sound::AudioEventParams{}, false);
        ++e.mRefCount;  // the test's own: a state's release leaves it alive
        e.Description = flags;
        e.Intensity = intensity;
        e.mActor = actor;
        e.mActee = actee;
        e.CollisionTime = Timer(10.0f - age);
        return e;
    }
    // Plays the event when a state is given for it.
    bool Play(CollisionEvent& e)
    {
        // One call both admits and chooses: null means refused, otherwise the state is free for
        // this event. It takes the event because the answer depends on its flags, intensity, pair
        // and time.
        CSTATE_Base* state = mManager.GetFreeState(&e);
        if (state == nullptr) return false;
        state->Attach(&e);
        return true;
    }

    // A deque, because Event hands out references that must survive later additions. A vector
    // would move its elements when it grows.
    std::deque<CollisionEvent> mEvents;
    CSTATEMGR_Collision mManager;
    Timer mSavedTime;
};

TEST_F(CollisionManagerTest, ASoftSmokableRepeatOfOnePairIsRefusedWhileTheFirstIsRecent)
{
    constexpr unsigned int kSmoke = CollisionEvent::kSmokable;
    ASSERT_TRUE(Play(Event(kSmoke, 50, 1, 2)));
    const struct {
        const char* what;
        CollisionEvent& e;
        bool played;
    } cases[] = {
        {"the same pair, soft", Event(kSmoke, 60, 1, 2), false},
        {"the pair crossed", Event(kSmoke, 60, 2, 1), false},
        {"a hard one after a soft one", Event(kSmoke, 90, 1, 2), true},
        {"not smokable", Event(CollisionEvent::kCar, 60, 1, 2), true},
        {"another pair", Event(kSmoke, 60, 1, 3), true},
    };
    // The rows only ask and attach nothing, so each is judged against the same single playing
    // event. Two of the three states are free, so a refusal here is not for want of room.
    for (const auto& c : cases) EXPECT_EQ(mManager.GetFreeState(&c.e) != nullptr, c.played) << c.what;
    // A first one older than 0.25 s, or a scrape, stops no repeat.
    mManager.GetStateObj(0)->Detach();
    ASSERT_TRUE(Play(Event(kSmoke, 50, 1, 2, 0.3f)));
    CollisionEvent& again = Event(kSmoke, 50, 1, 2);
    EXPECT_NE(mManager.GetFreeState(&again), nullptr) << "older than 0.25 s";
    // Frees state 0 so that the next Play lands there again and one event at a time is playing.
    mManager.GetStateObj(0)->Detach();
    ASSERT_TRUE(Play(Event(kSmoke | CollisionEvent::kScrape, 50, 1, 2)));
    EXPECT_NE(mManager.GetFreeState(&again), nullptr) << "a scrape";
    // A hard playing one refuses even a hard repeat.
    mManager.GetStateObj(0)->Detach();
    ASSERT_TRUE(Play(Event(kSmoke, 80, 1, 2)));
    // The same intensity of 90 was let through above, when the playing event had 50. Here it has
    // 80, and that alone turns the answer.
    EXPECT_EQ(mManager.GetFreeState(&Event(kSmoke, 90, 1, 2)), nullptr);
}

TEST_F(CollisionManagerTest, WithEveryStateBusyOnlyAHigherPriorityTakesTheLowestOnesState)
{
    // Attached in this order, the events sit in states 0, 1 and 2, which is what the state indexes
    // below rely on.
    CollisionEvent* playing[3] = {&Event(CollisionEvent::kCar, 50, 1, 2), &Event(0, 50, 3, 4),
                                  &Event(CollisionEvent::kPrimary, 50, 5, 6)};  // priorities 4, 3, 7
    for (CollisionEvent* e : playing) ASSERT_TRUE(Play(*e));
    EXPECT_EQ(mManager.GetFreeState(&Event(0, 50, 7, 8)), nullptr) << "3 is not above the lowest playing, 3";
    // One reference is the test's own and one the state's: a refused request has disturbed
    // nothing.
    EXPECT_EQ(playing[1]->mRefCount, 2);
    CollisionEvent& event = Event(CollisionEvent::kEvent, 50, 7, 8);
    // A kEvent collision has priority 10, above the lowest playing 3. The call itself detaches the
    // loser, so the caller only has to attach.
    CSTATE_Base* state = mManager.GetFreeState(&event);
    EXPECT_EQ(state, mManager.GetStateObj(1)) << "the lowest, priority 3";
    EXPECT_FALSE(state->bIsAttached) << "given back detached";
    EXPECT_EQ(playing[1]->mRefCount, 1);
    state->Attach(&event);
    // Playing now are 4, 10 and 7, so the lowest is the car's collision in state 0. Equal priority
    // does not displace it.
    EXPECT_EQ(mManager.GetFreeState(&Event(CollisionEvent::kCar, 50, 9, 10)), nullptr) << "4 is not above the lowest, 4";
    EXPECT_EQ(mManager.GetFreeState(&Event(CollisionEvent::kCar | CollisionEvent::kWall, 50, 9, 10)),
              mManager.GetStateObj(0))
        << "5 takes the car's";
}

TEST(CollisionPriority, TheFirstMatchingRowGivesThePriority)
{
    constexpr unsigned int P = CollisionEvent::kPrimary, S = CollisionEvent::kSmokable, W = CollisionEvent::kWall,
                           L = CollisionEvent::kWallLike, C = CollisionEvent::kCar, E = CollisionEvent::kEvent;
    // Rows come in pairs on each side of an intensity of 100. Smokable lowers a primary collision
    // from 7 to 6 at 100, but not at 101. A wall lifts it to 8, or 9 above 100. kEvent gives 10
    // whatever else is set, and 3 is the floor.
    const struct {
        unsigned int flags;
        int intensity, priority;
    } rows[] = {
        {E | P | W, 127, 10}, {E, 0, 10},
        {P | W, 101, 9},      {P | L, 100, 8},     {P | W | S, 50, 8},
        {P | S, 101, 7},      {P | S, 100, 6},     {P, 0, 7},            {P | C, 127, 7},
        {C | W, 101, 6},      {C | L, 50, 5},      {C | S, 101, 5},      {C | S, 100, 4},   {C, 127, 4},
        {S | W, 101, 4},      {S | W, 100, 3},     {S | L, 127, 3},      {S, 127, 3},       {W, 127, 3},
        {0, 0, 3},
    };
    for (const auto& r : rows) {
        CollisionEvent e(Sound::AudioEventParams{}, false);
        e.Description = r.flags;
        e.Intensity = r.intensity;
        EXPECT_EQ(GetCollisionPriority(&e), r.priority) << std::hex << r.flags << std::dec << " " << r.intensity;
    }
}

// ---- the world objects near the players

struct EnviroTest : StateManagersTest {
    void SetUp() override
    {
        StateManagersTest::SetUp();
        CSTATEMGR_Base::RegisterSTATE(&CSTATE_WorldObject::s_StateInfo);
        mSavedPlayers = SndCamera::NumPlayers;
        SndCamera::NumPlayers = 1;
        SndCamera::m_v3WorldCarPos[0] = bVector3(0.0f, 0.0f, 0.0f);
        // Both object lists are singletons that outlive a test, so they are emptied before the
        // manager starts and again in TearDown.
        GAudioObjectManager::Get()->ReleaseAll();
        AudioWorldAnim::Get()->Reset();
        mManager.Initialize(eMM_ENVIRONMENT);
        mManager.EnterWorld(SND_STREETRACE);
    }
    void TearDown() override
    {
        // Attached states hold addresses inside the objects, such as &near->mPos, so the manager
        // leaves the world before the objects are released.
        mManager.ExitWorld();
        GAudioObjectManager::Get()->ReleaseAll();
        AudioWorldAnim::Get()->Reset();
        SndCamera::NumPlayers = mSavedPlayers;
        StateManagersTest::TearDown();
    }
    // The objects lie on the x axis and player 0's car starts at the origin, so x is the distance
    // between them.
    AudioWorldObject* Object(float x)
    {
        return GAudioObjectManager::Get()->mAudioObjList.Create("object", "full", bVector3(x, 0.0f, 0.0f),
                                                                eAudioObject_Dummy);
    }
    const CSTATE_WorldObject* State(int i) const
    {
        return static_cast<const CSTATE_WorldObject*>(mManager.GetStateObj(i));
    }

    CSTATEMGR_Enviro mManager;
    int mSavedPlayers = 1;
};

TEST_F(EnviroTest, ObjectsWithin70mAndAnimatedOnesWithin200mOfAPlayerCarAreHeardAndLeftBehindFarther)
{
    AudioWorldObject* near = Object(69.9f);
    Object(70.0f);  // not strictly within
    bVector3 train(199.0f, 0.0f, 0.0f);
    // Registered by address, and the state later points at this same vector, so train must outlive
    // the updates. Its 199 m is out of range for a plain object but within the 200 m of an
    // animated one.
    AudioWorldAnim::Get()->AddObject(&train, eAnimatedObject_Metro);
    mManager.UpdateParams(0.1f);
    // There are two states and both are accounted for here. Had the object at 70.0 m been let in,
    // it would compete with the train for the second one.
    EXPECT_EQ(State(0)->mSndAttachment, &near->mPos);
    EXPECT_EQ(State(0)->mSndType, eAudioObject_Dummy);
    EXPECT_FALSE(State(0)->mIsAnimated);
    EXPECT_EQ(State(1)->mSndAttachment, &train);
    EXPECT_TRUE(State(1)->mIsAnimated);

    // The car drives off: both are left; a second player's car keeps the train.
    SndCamera::m_v3WorldCarPos[0] = bVector3(-100.0f, 0.0f, 0.0f);
    SndCamera::NumPlayers = 2;
    SndCamera::m_v3WorldCarPos[1] = bVector3(300.0f, 0.0f, 0.0f);
    // From x = -100 the near object is 169.9 m off and the train 299 m, both too far. The second
    // car at 300 is 101 m from the train, which keeps it, but 230.1 m from the object.
    mManager.UpdateParams(0.1f);
    EXPECT_FALSE(State(0)->bIsAttached);
    EXPECT_TRUE(State(1)->bIsAttached);
    SndCamera::m_v3WorldCarPos[1] = bVector3(-100.0f, 0.0f, 0.0f);
    // Both cars are now 299 m from the train, so no player is left to keep it.
    mManager.UpdateParams(0.1f);
    EXPECT_FALSE(State(1)->bIsAttached);
}

TEST_F(EnviroTest, WithNoPlayerCarKnownNothingIsAttachedOrUpdated)
{
    Object(1.0f);
    SndCamera::NumPlayers = 0;
    mManager.UpdateParams(0.1f);
    EXPECT_FALSE(State(0)->bIsAttached);
    SndCamera::NumPlayers = 1;
    mManager.UpdateParams(0.1f);
    EXPECT_TRUE(State(0)->bIsAttached);
    // Read after an update with a player, to compare exactly: a skipped update leaves the very
    // same value.
    const float time = State(0)->t_CurTime;
    SndCamera::NumPlayers = 0;
    mManager.UpdateParams(0.1f);
    EXPECT_TRUE(State(0)->bIsAttached) << "not left behind";
    EXPECT_EQ(State(0)->t_CurTime, time) << "nor updated";
    SndCamera::NumPlayers = 1;
    // With more objects in range than states, the rest wait.
    for (int i = 0; i < 3; ++i) Object(2.0f + i);
    // Four objects are now in range for two states: the first keeps its state, one more gets the
    // other, and two go without.
    mManager.UpdateParams(0.1f);
    EXPECT_TRUE(State(1)->bIsAttached);
    EXPECT_EQ(mManager.GetStateObj(2), nullptr);
}

}  // namespace
