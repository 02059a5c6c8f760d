// The gameplay manager around a session: beginning and ending gameplay, the
// named timers, the world activities and the vehicle cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devlink/MoskInterface.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCareer.h"
#include "gameplay/GIcon.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/RaceDatabase.h"
#include "main/Startup.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "world/TrackStreamer.h"
#include "support/GameplayVault.h"
#include "support/RaceRecords.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

using GameplayVault::Key;

// A manager that notes, at each step of beginning gameplay, the step and
// whether it was already in gameplay.
class TracingManager : public GManager {
public:
    // This step and PerformEndGameplayChecks are only noted and do not call the base. The other
    // three note the step first and then run the real code, so the mark shows the state on entry.
    void PreConnectRuntimeInstances() override { Note("connect"); }
    void StartActivities() override
    {
        Note("activities");
        GManager::StartActivities();
    }
    void PostStartActivities() override
    {
        Note("post");
        GManager::PostStartActivities();
    }
    void PreDestroyGameplayObjects() override
    {
        Note("destroy");
        GManager::PreDestroyGameplayObjects();
    }
    void PerformEndGameplayChecks() override { Note("checks"); }
    // A plus sign means already in gameplay, a minus sign not: "connect-" is the connect step run
    // before the flag was set.
    void Note(const char* step) { steps.push_back(std::string(step) + (mInGameplay ? "+" : "-")); }
    std::vector<std::string> steps;
};

// The handlers below are plain functions with no object to write to, so they share this list.
// GameplayPort empties it when it is built.
std::vector<std::string> gReceived;
void OnEntering(const MEnteringGameplay&) { gReceived.push_back("entering"); }
void OnTimer(const MNotifyTimer& m) { gReceived.push_back(std::string("timer ") + m.fName); }

// Listens on the "Gameplay" port while it lives.
class GameplayPort {
public:
    GameplayPort()
    {
        // The event system is made if there is none yet and is left standing afterwards. Clearing
        // the queues next keeps events of an earlier test from reaching the new handlers.
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        gReceived.clear();
        // Both handlers listen on the same port, one for each message type, and what they receive
        // goes into the one list in order of arrival.
        mHandlers[0] = Dudaza::Handler::Create(&OnEntering, EventSys::Hash32("Gameplay"), 0);
        mHandlers[1] = Dudaza::Handler::Create(&OnTimer, EventSys::Hash32("Gameplay"), 0);
    }
    ~GameplayPort()
    {
        // Undelivered events are dropped before the handlers go, so that nothing is left over for
        // the next test.
        EventSys::ClearQueues(-1);
        for (Dudaza::HHANDLER h : mHandlers) Dudaza::Handler::Destroy(h);
    }
    // What arrived once the queue is delivered.
    std::vector<std::string> Delivered()
    {
        // Messages wait in the queue until this flush. The result holds everything received since
        // the port was built, not just what is new since the last call.
        EventSys::Flush(0);
        return gReceived;
    }

private:
    Dudaza::HHANDLER mHandlers[2];
};

TEST(GameplayManager, BeginningTellsThePortAndIsInGameplayOnlyAtTheEnd)
{
    // Pins the hash of the port name, so a change in the name or the hash function is noticed
    // here.
    EXPECT_EQ(EventSys::Hash32("Gameplay").Value, 0x20d60dbfu);
    RaceRecords::Database races({});  // no start-up race
    GameplayPort port;
    TracingManager manager;
    manager.BeginGameplay();
    EXPECT_TRUE(manager.GetInGameplay());
    // All three steps carry a minus sign: the gameplay flag is raised after the last of them, so
    // code run in these steps still sees the manager as not in gameplay.
    EXPECT_EQ(manager.steps, (std::vector<std::string>{"connect-", "activities-", "post-"}));
    EXPECT_EQ(port.Delivered(), std::vector<std::string>{"entering"});
    EXPECT_NE(FailureOf([&] { manager.BeginGameplay(); }).find("GManagerBase is already in gameplay mode"),
              std::string::npos);

    manager.steps.clear();
    // Neither value is what the end should leave behind, so the checks below prove that
    // EndGameplay resets them.
    manager.mTargetVehicle[0] = eTARGET_VEHICLE_COP0;
    manager.mViewPortID = 2;
    manager.EndGameplay();
    EXPECT_FALSE(manager.GetInGameplay());
    // Objects are destroyed while the manager is still in gameplay, and the final checks run once
    // the flag is down.
    EXPECT_EQ(manager.steps, (std::vector<std::string>{"destroy+", "checks-"}));
    EXPECT_EQ(manager.mTargetVehicle[0], eTARGET_VEHICLE_NUM);
    EXPECT_EQ(manager.mViewPortID, -1);
    EXPECT_NE(FailureOf([&] { manager.EndGameplay(); }).find("GManagerBase is not in gameplay mode"),
              std::string::npos);
}

// Gameplay without a start-up race is free roam.
TEST(GameplayManager, WithoutAStartupRaceGameplayBeginsRoaming)
{
    RaceRecords::Database races({});
    GameplayPort port;
    GRaceStatus::Init();
    // The mode has to start as racing, or finding it roaming afterwards would prove nothing.
    ASSERT_EQ(GRaceStatus::Get().GetPlayMode(), kPlayMode_Racing);
    GManager manager;
    manager.BeginGameplay();
    EXPECT_EQ(GRaceStatus::Get().GetPlayMode(), kPlayMode_Roaming);
    manager.EndGameplay();
    GRaceStatus::Shutdown();
}

// Ending a session lets go of the pick-ups and unspawns every icon.
TEST(GameplayManager, EndingReleasesThePickUpsAndUnspawnsTheIcons)
{
    RaceRecords::Database races({});  // no start-up race
    GameplayPort port;
    GManager manager;
    manager.InitializeInternalData();
    manager.AllocateIcons();
    // The last argument marks the icon as disposable. The icon made further down passes false and
    // is the one that trips the check.
    GIcon& icon = *manager.AllocIcon(GIcon::kType_Checkpoint, UMath::Vector3{0.0f, 0.0f, 0.0f}, 0.0f, true);
    GFixedPickUpSpawner spawner;
    manager.BeginGameplay();
    // The test does not delete the pick-up; ending gameplay has to take it out of the manager.
    manager.mPickUpMan.AddPickUp(new GPickUpRocket(manager.mPickUpMan, spawner));
    ASSERT_EQ(manager.mPickUpMan.GetCount(), 1);
    icon.Spawn();
    icon.Enable();
    manager.EndGameplay();
    EXPECT_EQ(manager.mPickUpMan.GetCount(), 0);
    // The mask covers both flags, so an icon that was unspawned but left enabled would fail too.
    EXPECT_EQ(icon.mFlags & (GIcon::kFlag_Spawned | GIcon::kFlag_Enabled), 0);

    // An icon left that was not made disposable is a leak.
    manager.AllocIcon(GIcon::kType_Checkpoint, UMath::Vector3{0.0f, 0.0f, 0.0f}, 0.0f, false);
    EXPECT_NE(FailureOf([&] { manager.UnspawnAllIcons(); }).find("Non-disposable icon found during game exit"),
              std::string::npos);
}

// Each step hides the icons nothing shows and pulses the car icons: a
// triangle wave between 0 and 1, one unit a second, from 0 going up.
TEST(GameplayManager, AStepHidesUnshownIconsAndPulsesTheCarIcons)
{
    GManager manager;
    manager.AllocateIcons();
    GIcon& icon = *manager.AllocIcon(GIcon::kType_Checkpoint, UMath::Vector3{0.0f, 0.0f, 0.0f}, 0.0f, true);
    icon.Spawn();
    icon.Enable();
    ASSERT_TRUE(icon.IsEnabled());
    // Set by hand, so that a drop to zero can be seen.
    manager.mNumVisibleIcons = 1;
    const struct {
        float dt, scale, direction;
    } steps[] = {{0.25f, 0.25f, 1.0f}, {1.0f, 1.0f, -1.0f}, {0.5f, 0.5f, -1.0f}, {0.75f, 0.0f, 1.0f}, {0.5f, 0.5f, 1.0f}};
    // The scale is clamped at the ends and not reflected: 0.25 + 1.0 stops at 1 and turns
    // downwards, where a reflection would give 0.75. Then 0.5 - 0.75 stops at 0 and turns upwards.
    for (const auto& step : steps) {
        manager.Update(step.dt);
        EXPECT_FLOAT_EQ(manager.mCarIconScale, step.scale) << step.dt;
        EXPECT_FLOAT_EQ(manager.mCarIconPulseDirection, step.direction) << step.dt;
    }
    EXPECT_FALSE(icon.IsEnabled());
    EXPECT_EQ(manager.mNumVisibleIcons, 0u);
}

// Leaving for the front end abandons a career race in progress and runs its
// post-race flow; free roam and other contexts are left alone.
TEST(GameplayManager, QuittingToTheFrontEndAbandonsOnlyACareerRace)
{
    GRaceStatus status;
    // The test puts its own status in the place of the global one and restores the old pointer at
    // the end. No check in between may leave the test early, or the global would point at a dead
    // local.
    GRaceStatus* standing = GRaceStatus::fObj;
    GRaceStatus::fObj = &status;
    const struct {
        PlayMode mode;
        GRace::Context context;
        bool abandoned;
    } cases[] = {{kPlayMode_Racing, GRace::kRaceContext_Career, true},
                 {kPlayMode_Roaming, GRace::kRaceContext_Career, false},
                 {kPlayMode_Racing, GRace::kRaceContext_QuickRace, false}};
    ScriptTest::StartEventSys();
    for (const auto& c : cases) {
        status.mPlayMode = c.mode;
        status.mRaceContext = c.context;
        // The timer is started for each case, since a race being abandoned is recognised by its
        // having stopped.
        status.StartMasterTimer();
        // Made anew for each case, so the count of messages starts from zero.
        ScriptTest::BusRecorder<MNotifyMusicFlow> music("Transition");
        Mosk::TelemetryPlugin link;
        // The link is a local of this pass, so the global pointer is set back to null before the
        // pass ends.
        Mosk::MoskInterface::mHostTelemetry = &link;
        // Set back to 0 before each case, so the 2 expected after an abandoned race cannot be left
        // over from the pass before.
        Mosk::ZYLExtension::mRecordState = 0;
        GManager::Get().BeforeQuitToFE();
        Mosk::MoskInterface::mHostTelemetry = nullptr;
        EXPECT_EQ(status.IsRaceTimeElapsing(), !c.abandoned) << c.mode << " " << c.context;
        EXPECT_EQ(music.mReceived.size(), c.abandoned ? 1u : 0u) << c.mode << " " << c.context;
        EXPECT_EQ(Mosk::ZYLExtension::mRecordState, c.abandoned ? 2 : 0) << "the link hears the race is over";
    }
    GRaceStatus::fObj = standing;
}

TEST(GameplayManager, TheSingletonIsMadeOnce)
{
    GManagerBase* standing = GManagerBase::Get();
    GManager other;
    // The refused call must also leave the standing manager in place, which is what the last line
    // checks.
    EXPECT_NE(FailureOf([&] { GManagerBase::Init(&other); }).find("GManagerBase can only be initialized once"),
              std::string::npos);
    EXPECT_EQ(GManagerBase::Get(), standing);
}

// A restart asked for by the reload-game event becomes the startup race once.
TEST(GameplayManager, ARestartEventBecomesTheStartupRace)
{
    RaceRecords::Database records({RaceRecords::Race("race01", "5.1", "p2p")});
    GRaceDatabase& races = GRaceDatabase::Get();
    const unsigned int hash = Attrib::StringHash32("5.1");
    GManager manager;
    manager.mRestartEventHash = hash;
    // Looks the race up by its event hash, makes it the start-up race in career context and sets
    // the hash back to zero, so the restart is used once.
    manager.PreBeginGameplay();
    ASSERT_NE(races.GetStartupRace(), nullptr);
    EXPECT_EQ(races.GetStartupRace()->GetEventHash(), hash);
    EXPECT_EQ(races.GetStartupRaceContext(), GRace::kRaceContext_Career);
    EXPECT_EQ(manager.mRestartEventHash, 0u);
    // The start-up race of the first call is still set, so a second restart hash conflicts with it
    // and the assertion fires.
    EXPECT_NE(FailureOf([&] {
                  manager.mRestartEventHash = hash;
                  manager.PreBeginGameplay();
              }).find("Trying to start a race when a restart event is specified"),
              std::string::npos);
    // The race database is shared, so the start-up race is removed before the next test.
    races.SetStartupRace(nullptr, GRace::kRaceContext_QuickRace);
}

TEST(GameplayManager, EndingClearsTheSessionButKeepsPersistentState)
{
    RaceRecords::Database races({});  // no start-up race
    GameplayPort port;
    GManager manager;
    manager.InitializeInternalData();
    // The last argument marks a block as persistent. Block 0x10 outlives the session and block
    // 0x20 does not.
    ASSERT_NE(manager.AllocObjectStateBlock(0x10, 8, true), nullptr);
    ASSERT_NE(manager.AllocObjectStateBlock(0x20, 8, false), nullptr);
    // An entry without a car is enough here, since the check is that the map itself is emptied.
    manager.mStockCars[1] = nullptr;
    manager.BeginGameplay();
    manager.EndGameplay();
    EXPECT_NE(manager.GetObjectStateBlock(0x10), nullptr);
    EXPECT_EQ(manager.GetObjectStateBlock(0x20), nullptr);
    EXPECT_TRUE(manager.mStockCars.empty());
}

// The start-up race gets a race activity of its own before the instances
// connect (a race connected to nothing included); one without must not start.
TEST(GameplayManager, TheStartupRaceHasItsOwnRaceActivity)
{
    RaceRecords::Database records({RaceRecords::Race("race01", "5.1", "p2p")});
    GRaceDatabase& races = GRaceDatabase::Get();
    // The start-up race is a custom copy of the database record, and it has no activity of its own
    // until PreConnectRuntimeInstances makes one.
    races.SetStartupRace(races.AllocCustomRace(races.GetRaceFromHash(Attrib::StringHash32("5.1"))),
                         GRace::kRaceContext_Career);
    ASSERT_NE(races.GetStartupRace(), nullptr);
    GManager manager;
    // Called out of order on purpose: starting the activities before the connect step has to fail,
    // not run a race without an activity.
    EXPECT_NE(FailureOf([&] { manager.StartActivities(); }).find("Custom race doesn't have a race activity"),
              std::string::npos);
    manager.PreConnectRuntimeInstances();
    GActivity* activity = races.GetStartupRace()->GetRaceActivity();
    ASSERT_NE(activity, nullptr);
    // The new activity carries the key of the custom race, not one of its own.
    EXPECT_EQ(activity->GetCollectionKey(), races.GetStartupRace()->GetCollectionKey());
    races.SetStartupRace(nullptr, GRace::kRaceContext_QuickRace);
}

TEST(GameplayManagerTimers, ANameKeepsItsTimerAndANewIntervalRestartsIt)
{
    GManager manager;
    EXPECT_TRUE(manager.SetTimer("a", 1.0f));
    EXPECT_TRUE(manager.SetTimer("b", 1.0f));
    // Both timers now stand at 0.5 s, so a restart of "a" can be told from "b" simply running on.
    manager.UpdateTimers(0.5f);
    // "a" is found by name and keeps slot 0. It gets the new interval and starts again from zero.
    EXPECT_TRUE(manager.SetTimer("a", 2.0f));
    EXPECT_STREQ(manager.mTimers[0].mName, "a");
    EXPECT_FLOAT_EQ(manager.mTimers[0].mInterval, 2.0f);
    EXPECT_FLOAT_EQ(manager.mTimers[0].mElapsed, 0.0f) << "restarted";
    EXPECT_FLOAT_EQ(manager.mTimers[1].mElapsed, 0.5f);

    // A stopped timer keeps its name: the same name takes it again before any idle one.
    manager.KillTimer("b");
    EXPECT_FALSE(manager.mTimers[1].mRunning);
    // "b" freed slot 1 while slot 0 is still running, so slot 1 is the first idle one.
    EXPECT_TRUE(manager.SetTimer("c", 1.0f));
    EXPECT_STREQ(manager.mTimers[1].mName, "c") << "the first idle timer";
    manager.KillTimer("a");
    EXPECT_TRUE(manager.SetTimer("d", 1.0f));
    // "d" has taken slot 0 and replaced the name "a" there. With slots 0 and 1 both running, "a"
    // is a new timer and gets slot 2.
    EXPECT_TRUE(manager.SetTimer("a", 3.0f));
    EXPECT_STREQ(manager.mTimers[0].mName, "d");
    EXPECT_STREQ(manager.mTimers[2].mName, "a");
    manager.KillTimer("nothing");  // no such timer: nothing happens
}

// Timers keep 18 characters of a name; a longer name still finds its own
// timer, so setting it again takes no new slot and killing it stops it.
TEST(GameplayManagerTimers, ALongNameFindsItsOwnTimerAndEightRunAtMost)
{
    GManager manager;
    // The longest accepted name has 19 characters, one more than is stored, so the lookup has to
    // match the name in its shortened form. Twenty characters are refused.
    const std::string nineteen(19, 'n'), twenty(20, 'n');
    EXPECT_TRUE(manager.SetTimer(nineteen.c_str(), 1.0f));
    EXPECT_TRUE(manager.SetTimer(nineteen.c_str(), 2.0f));
    EXPECT_STREQ(manager.mTimers[0].mName, std::string(18, 'n').c_str());
    EXPECT_FLOAT_EQ(manager.mTimers[0].mInterval, 2.0f);
    EXPECT_FALSE(manager.mTimers[1].mRunning) << "no second slot for the same name";
    manager.KillTimer(nineteen.c_str());
    EXPECT_FALSE(manager.mTimers[0].mRunning);

    EXPECT_NE(FailureOf([&] { manager.SetTimer(twenty.c_str(), 1.0f); }).find("GStrLen( name ) < GTIMER_MAX_NAME_LEN"),
              std::string::npos);
    // Slot 0 was stopped above, so all eight slots are idle. That all eight calls succeed also
    // shows that the refused name took no slot.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(manager.SetTimer(("t" + std::to_string(i)).c_str(), 1.0f));
    // Every slot is running and the name is new, so there is nothing left to take and the call
    // fails.
    EXPECT_NE(FailureOf([&] { manager.SetTimer("ninth", 1.0f); }).find("Failed! false:"), std::string::npos);
}

// The message carries the name the timer had when it fired, even when the
// slot is given another name before the queue is delivered.
TEST(GameplayManagerTimers, AQueuedMessageKeepsTheNameItFiredWith)
{
    GameplayPort port;
    GManager manager;
    ASSERT_TRUE(manager.SetTimer("first", 0.5f));
    // The elapsed time equals the interval exactly, and that is enough to fire. The message is now
    // queued but not delivered.
    manager.Update(0.5f);
    manager.KillTimer("first");
    ASSERT_TRUE(manager.SetTimer("second", 0.5f));
    // Confirms that the slot really was renamed while the message was waiting; otherwise the check
    // below would show nothing.
    EXPECT_STREQ(manager.mTimers[0].mName, "second");
    EXPECT_EQ(port.Delivered(), std::vector<std::string>{"timer first"});
}

TEST(GameplayManagerTimers, ATimerTellsThePortItsNameEachInterval)
{
    GameplayPort port;
    GManager manager;
    ASSERT_TRUE(manager.SetTimer("lap", 1.0f));
    manager.Update(0.6f);
    EXPECT_TRUE(port.Delivered().empty());
    // The second step reaches 1.2 s and fires, and the fourth fires again: 2.4 s at a one second
    // interval give two messages.
    manager.Update(0.6f);
    manager.Update(0.6f);
    manager.Update(0.6f);
    EXPECT_EQ(port.Delivered(), (std::vector<std::string>{"timer lap", "timer lap"}));

    // Saved and restored with their names.
    SavedTimerInfo saved[GManagerBase::kNumTimers];
    // The count is the number of slots, not of running timers: one timer runs, yet all eight are
    // saved.
    EXPECT_EQ(manager.SaveTimerInfo(saved), 8u);
    GManager restored;
    restored.LoadTimerInfo(saved, 8);
    EXPECT_TRUE(restored.mTimers[0].mRunning);
    EXPECT_FLOAT_EQ(restored.mTimers[0].mElapsed, manager.mTimers[0].mElapsed);
    EXPECT_TRUE(restored.SetTimer("lap", 5.0f));
    EXPECT_STREQ(restored.mTimers[0].mName, "lap") << "found by the restored name";
}

TEST(GameplayManagerSpeedTraps, IterationKeepsToArmedTrapsAndTheBinWhenAsked)
{
    GSpeedTrap traps[4];
    const struct {
        unsigned short flags, bin;
    } made[] = {{GSpeedTrap::kFlag_Armed, 1}, {0, 1}, {GSpeedTrap::kFlag_Armed, 2}, {GSpeedTrap::kFlag_Active, 2}};
    for (unsigned int i = 0; i < 4; ++i) {
        // The keys 0x100 to 0x103 follow the order of the table, so each expected list can be read
        // against it.
        traps[i].mSpeedTrapKey = 0x100 + i;
        traps[i].mFlags = made[i].flags;
        traps[i].mBinNumber = made[i].bin;
    }
    GManager manager;
    // The manager borrows the local array here, which is why the pointer has to be taken back
    // before the manager is destroyed.
    manager.mSpeedTraps = traps;
    manager.mNumSpeedTraps = 4;
    const struct {
        bool activeOnly;
        unsigned int bin;
        std::vector<unsigned int> keys;
    } cases[] = {
        {false, 0, {0x100, 0x101, 0x102, 0x103}},
        {true, 0, {0x100, 0x102}},
        {false, 2, {0x102, 0x103}},
        {true, 1, {0x100}},
        {true, 3, {}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned int> keys;
        // Both calls get the same filter. Bin 0 means any bin, and activeOnly goes by the Armed
        // flag: trap 0x103 is Active but not Armed, so it is skipped. When nothing matches, as for
        // bin 3, the first call already returns null.
        for (GSpeedTrap* t = manager.GetFirstSpeedTrap(c.activeOnly, c.bin); t != nullptr;
             t = manager.GetNextSpeedTrap(t, c.activeOnly, c.bin))
            keys.push_back(t->mSpeedTrapKey);
        EXPECT_EQ(keys, c.keys) << c.activeOnly << " bin " << c.bin;
    }
    manager.mSpeedTraps = nullptr;  // the records are the test's own
    manager.mNumSpeedTraps = 0;
}

// Activities of the world made from the race template, each with its own switches.
struct WorldActivity {
    const char* name;
    bool autoStart, freeRoamOnly, debug;
};
// The order matters: Running() pairs entry i with activity i, and the in-game race test picks
// world_idle by its index 3.
const WorldActivity kWorld[] = {
    {"world_auto", true, false, false},
    {"world_freeroam", true, true, false},
    {"world_debug", true, false, true},
    {"world_idle", false, false, false},
    {"world_restart", false, true, true},
};

class WorldActivitiesTest : public ScriptTest::PostOfficeFixture {
protected:
    // The vault is packed and loaded while the fixture is built, before SetUp makes states and
    // activities from its keys.
    WorldActivitiesTest()
        : mVault(GameplayVault::Pack([](VaultWriter::VaultBuilder& db) {
              for (const WorldActivity& w : kWorld) {
                  VaultWriter::CollectionBuilder* c = db.AddCollection("gameplay", w.name, "race_template");
                  c->Set("TemplateBinding", 0, GameplayVault::Byte(1));
                  c->Set("AutoStart", 0, GameplayVault::Byte(w.autoStart));
                  c->Set("FreeRoamOnly", 0, GameplayVault::Byte(w.freeRoamOnly));
                  c->Set("DebugActivity", 0, GameplayVault::Byte(w.debug));
              }
          }))
    {
    }
    void SetUp() override
    {
        ScriptTest::PostOfficeFixture::SetUp();
        // The states are made before the activities, and TearDown releases them in the opposite
        // order.
        for (const char* state : {"race_initial", "race_done"}) mStates.push_back(std::make_unique<GState>(Key(state)));
        for (const WorldActivity& w : kWorld) mActivities.push_back(std::make_unique<GActivity>(Key(w.name)));
    }
    void TearDown() override
    {
        mActivities.clear();
        mStates.clear();
        ScriptTest::PostOfficeFixture::TearDown();
    }
    // The names of the running activities.
    std::vector<std::string> Running() const
    {
        std::vector<std::string> names;
        // The names come out in table order, whatever order the activities were started in, so the
        // expected lists follow kWorld.
        for (size_t i = 0; i < mActivities.size(); ++i)
            if (mActivities[i]->IsRunning()) names.push_back(kWorld[i].name);
        return names;
    }

    GameplayVault::Loaded mVault;
    std::vector<std::unique_ptr<GState>> mStates;
    std::vector<std::unique_ptr<GActivity>> mActivities;
};

TEST_F(WorldActivitiesTest, FreeRoamOnesOnlyInFreeRoamDebugOnesNeverTheRestartOneAlways)
{
    const struct {
        bool freeRoam;
        const char* restart;
        std::vector<std::string> running;
    } cases[] = {
        {false, nullptr, {"world_auto"}},
        {true, nullptr, {"world_auto", "world_freeroam"}},
        {false, "world_restart", {"world_auto", "world_restart"}},
        {false, "world_idle", {"world_auto", "world_idle"}},
    };
    for (const auto& c : cases) {
        GManager manager;
        // Zero means that no restart activity is asked for.
        manager.mRestartActivityKey = c.restart != nullptr ? Key(c.restart) : 0;
        // world_debug starts by itself but is held back as a debug activity. world_restart is
        // free-roam-only, debug and not self-starting, yet it runs when named as the restart,
        // outside free roam too.
        manager.StartWorldActivities(c.freeRoam);
        EXPECT_EQ(Running(), c.running) << c.freeRoam << " " << (c.restart ? c.restart : "");
        // The activities live as long as the fixture, so they are stopped here to let the next
        // case begin with none running.
        for (auto& activity : mActivities) activity->Reset();
    }
}

// With the debug switch, gameplay begins with every debug activity running.
TEST_F(WorldActivitiesTest, TheDebugSwitchRunsTheDebugActivities)
{
    RaceRecords::Database races({});  // no start-up race
    GManager manager;
    manager.StartActivities();
    // Without the switch nothing starts here, not even world_auto, which StartWorldActivities is
    // responsible for.
    EXPECT_TRUE(Running().empty());
    SkipFEEnableDebugActivity = 1;
    manager.StartActivities();
    // The switch is a global, so it is put back at once, before anything is checked.
    SkipFEEnableDebugActivity = 0;
    // The debug flag alone decides: world_restart is not self-starting and still runs.
    EXPECT_EQ(Running(), (std::vector<std::string>{"world_debug", "world_restart"}));
}

// A race started in game resets and runs its activity; an unknown race does nothing.
TEST_F(WorldActivitiesTest, ARaceStartedInGameRunsItsActivityAfresh)
{
    // A race record of the same key as the fourth activity: that is its activity.
    RaceRecords::Database records({RaceRecords::Race(kWorld[3].name, "7.1", "p2p")});
    records.ShowOtherDatabase();
    GManager manager;
    // No race has this event hash, so the call returns without starting anything.
    manager.StartRaceFromInGame(0x1234);
    EXPECT_TRUE(Running().empty());
    // The race is found by the hash of its event name, "7.1", and its activity by the record's
    // collection key, which here is that of world_idle.
    manager.StartRaceFromInGame(Attrib::StringHash32("7.1"));
    EXPECT_EQ(Running(), std::vector<std::string>{"world_idle"});
}

// A race bin's activity runs once; a bin without one fails, no bin does nothing.
TEST_F(WorldActivitiesTest, ABinRunsItsOwnActivityOnce)
{
    GManager manager;
    // A null bin is accepted and ignored.
    manager.StartBinActivity(nullptr);
    GRaceBin bin(Key("world_idle"));
    manager.StartBinActivity(&bin);
    EXPECT_EQ(Running(), std::vector<std::string>{"world_idle"});
    // The activity is already running, so the second call changes nothing.
    manager.StartBinActivity(&bin);
    EXPECT_EQ(Running(), std::vector<std::string>{"world_idle"});
    // The key belongs to a state, not to an activity, so the bin is valid but the search for its
    // activity fails.
    GRaceBin none(Key("race_initial"));
    EXPECT_NE(FailureOf([&] { manager.StartBinActivity(&none); }).find("Race bin activity not found"), std::string::npos);
}

// A car as the vehicle budget sees it, and caches that ask about it.
struct Car : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle {
    // In these test types the number given to UCOM::Object matches the count of interface bases
    // listed after it, two here and one in OtherCache. Keep them in step when adding an interface.
    Car() : UCOM::Object(2), StubSimable(this), StubVehicle(this) {}
};
struct Asker : IVehicleCache {
    using IVehicleCache::IVehicleCache;
    const char* GetCacheName() const override { return "asker"; }
    // An asker has no claim of its own on any vehicle, so the tests see just the answer of the
    // manager or career being asked.
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle*, const IVehicleCache*) const override { return VCR_DONTCARE; }
    void OnRemovedVehicleCache(IVehicle*) override {}
};
struct OtherCache : UCOM::Object, Asker {
    OtherCache() : UCOM::Object(1), Asker(this) {}
};
struct Cinematic : UCOM::Object, Stubs::StubNIS, Asker {
    // An object of this type serves twice: as the cache that asks for a stock car, and, simply by
    // being alive, as the running cinematic in the section test.
    Cinematic() : UCOM::Object(2), StubNIS(this), Asker(this) {}
};

TEST(GameplayManagerVehicleCache, TheCinematicTakesAStockCarOthersAreToldItIsWanted)
{
    GManager manager;
    Car stock, stranger;
    OtherCache other;
    manager.mStockCars[7] = &stock;
    // A stock car is claimed against an ordinary cache, while a car the manager does not hold is
    // of no interest to it. Asking leaves the entry in place.
    EXPECT_EQ(manager.OnQueryVehicleCache(&stock, &other), VCR_WANT);
    EXPECT_EQ(manager.OnQueryVehicleCache(&stranger, &other), VCR_DONTCARE);
    EXPECT_EQ(manager.mStockCars.size(), 1u);
    {
        Cinematic nis;
        // This query has a side effect: when the asker is a cinematic, the manager gives the car
        // up and erases its entry, so a later query by another cache no longer claims it.
        EXPECT_EQ(manager.OnQueryVehicleCache(&stock, &nis), VCR_DONTCARE);
    }
    EXPECT_TRUE(manager.mStockCars.empty()) << "forgotten at once";
    EXPECT_EQ(manager.OnQueryVehicleCache(&stock, &other), VCR_DONTCARE);

    manager.mStockCars[3] = &stock;
    // The entry is found by the car it holds, so it goes no matter which key it was stored under.
    manager.OnRemovedVehicleCache(&stock);
    EXPECT_TRUE(manager.mStockCars.empty());
}

// A car that notes where it was put on the ground, driven by a local player.
struct PlacedCar : Car {
    bool SetVehicleOnGround(const UMath::Vector3& position, const UMath::Vector3& direction) override
    {
        // Each call is stored, so a test can check both where the car was put and how often.
        mPlaced.push_back({position, direction});
        return true;
    }
    std::vector<std::pair<UMath::Vector3, UMath::Vector3>> mPlaced;
};
struct LocalPlayer : UCOM::Object, Stubs::StubPlayer {
    // The player joins the local list as it is built, so the order in which players are created
    // decides who is the first local player.
    explicit LocalPlayer(ISimable* car) : UCOM::Object(1), StubPlayer(this), mCar(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return mCar; }
    ISimable* mCar;
};

// Back in free roam the first local player's car goes to the restart marker,
// with zone switching on again, and the marker is used up.
// A car that knows its simulation side and counts its kills.
struct CareerCar : Car {
    // Both overloads return the car itself, so the career vehicle can be compared with the car
    // that was passed in.
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    void Kill() override { ++kills; }
    int kills = 0;
};
struct TrafficCache : UCOM::Object, ITrafficMgr, Asker {
    // Being an ITrafficMgr as well as a cache is what sets this asker apart from OtherCache, and
    // the career's answer depends on that difference.
    TrafficCache() : UCOM::Object(2), ITrafficMgr(this), Asker(this) {}
    void FlushAllTraffic(bool) override {}
    void QuickDespawn(bool) override {}
    UMath::Vector3 GetClosestPos(UMath::Vector3 position) override { return position; }
};

// The career keeps its vehicle from the traffic (as from the police and the
// race), not from other caches; a new career vehicle kills the old one.
TEST(CareerVehicleCache, TheCareerVehicleIsKeptFromTheTrafficAndReplacedByAnother)
{
    // The career is a shared object, so the test has to leave no pointer to its local cars behind,
    // hence the reset at the end.
    GCareer& career = *GCareer::Get();
    CareerCar car, next;
    TrafficCache traffic;
    OtherCache other;
    EXPECT_EQ(career.OnQueryVehicleCache(&car, &traffic), VCR_DONTCARE) << "no career vehicle yet";
    career.SetCareerVehicle(&car);
    // The cast gives both sides the same pointer type, as a car has several base classes.
    EXPECT_EQ(career.GetCareerVehicle(), static_cast<ISimable*>(&car));
    EXPECT_EQ(career.OnQueryVehicleCache(&car, &traffic), VCR_WANT);
    // The same car asked about by a cache that is not the traffic: the career makes no claim.
    EXPECT_EQ(career.OnQueryVehicleCache(&car, &other), VCR_DONTCARE);
    EXPECT_EQ(career.OnQueryVehicleCache(&next, &traffic), VCR_DONTCARE);
    career.SetCareerVehicle(&car);
    EXPECT_EQ(car.kills, 0) << "the same car again: nothing";

    // Replacing the vehicle kills the one it displaces, once. Setting the same car again, as
    // above, must not reach that step.
    career.SetCareerVehicle(&next);
    EXPECT_EQ(car.kills, 1);
    EXPECT_EQ(career.GetCareerVehicle(), static_cast<ISimable*>(&next));
    // The notice concerns a car the career no longer holds, so the current vehicle stays. Only the
    // second notice, for the car it does hold, clears the pointer.
    career.OnRemovedVehicleCache(&car);
    EXPECT_EQ(career.GetCareerVehicle(), static_cast<ISimable*>(&next)) << "not the career vehicle";
    career.OnRemovedVehicleCache(&next);
    EXPECT_EQ(career.GetCareerVehicle(), nullptr);
    career.ResetCareerData();
}

TEST(GameplayManager, TheRestartWarpPutsThePlayersCarAtTheMarkerOnce)
{
    PlacedCar first, second;
    // "one" is built before "two", which makes the first car the one to be moved.
    LocalPlayer one(&first), two(&second);
    GMarker marker(0x7e5u);
    marker.mPosition = UMath::Vector3{10.0f, 2.0f, -30.0f};
    marker.mDirection = UMath::Vector3{1.0f, 0.0f, 0.0f};
    GManager manager;
    // Without a marker the assertion stops the call before any car is placed.
    EXPECT_NE(FailureOf([&] { manager.WarpPlayerToRestart(); }).find("mRestartMarker != NULL"), std::string::npos);
    EXPECT_TRUE(first.mPlaced.empty());

    manager.mRestartMarker = &marker;
    // Switched off beforehand, so that the warp has something to switch on again.
    TheTrackStreamer.DisableZoneSwitching("restart");
    manager.WarpPlayerToRestart();
    EXPECT_FALSE(TheTrackStreamer.ZoneSwitchingDisabled);
    ASSERT_EQ(first.mPlaced.size(), 1u);
    EXPECT_FLOAT_EQ(first.mPlaced[0].first.x, 10.0f);
    EXPECT_FLOAT_EQ(first.mPlaced[0].first.z, -30.0f);
    EXPECT_FLOAT_EQ(first.mPlaced[0].second.x, 1.0f);
    EXPECT_TRUE(second.mPlaced.empty()) << "only the first local player";
    // The marker is dropped after use, so another warp needs a new one or meets the same assertion
    // as above.
    EXPECT_EQ(manager.mRestartMarker, nullptr);
}

// A speed trap's icon shows while the trap is armed and not yet triggered.
TEST(GameplayManagerSpeedTraps, TheIconShowsWhileArmedAndNotTriggered)
{
    const struct {
        unsigned short flags;
        bool shown;
    } cases[] = {
        {0, false},
        {GSpeedTrap::kFlag_Active, false},
        {GSpeedTrap::kFlag_Armed, true},
        {GSpeedTrap::kFlag_Active | GSpeedTrap::kFlag_Armed, true},
        {GSpeedTrap::kFlag_Armed | GSpeedTrap::kFlag_Triggered, false},
        {GSpeedTrap::kFlag_Triggered, false},
    };
    for (const auto& c : cases) {
        GSpeedTrap trap{};
        trap.mFlags = c.flags;
        // Armed has to be set and Triggered clear. Active makes no difference: it neither shows
        // the icon alone nor hides it next to Armed.
        EXPECT_EQ(trap.IsIconShown(), c.shown) << c.flags;
    }
}

// A section coming spawns the icons in it or in its combined section (not
// during a cinematic); a section going unspawns them.
TEST(GameplayManager, SectionsSpawnAndUnspawnTheirIcons)
{
    // NotifyCollisionPackLoaded is static and works on the global manager, so the icons have to be
    // made there and not in a local one.
    GManager& manager = GManager::Get();
    // The icon pool may already exist on the shared manager, so it is allocated only when there is
    // none.
    if (manager.mIcons == nullptr) manager.AllocateIcons();
    const UMath::Vector3 origin{0.0f, 0.0f, 0.0f};
    GIcon& inFive = *manager.AllocIcon(GIcon::kType_Checkpoint, origin, 0.0f, true);
    GIcon& combinedFive = *manager.AllocIcon(GIcon::kType_Checkpoint, origin, 0.0f, true);
    GIcon& inSix = *manager.AllocIcon(GIcon::kType_Checkpoint, origin, 0.0f, true);
    inFive.mSectionID = 5;
    // This icon's own section is 4, and it should react to section 5 through its combined section
    // alone.
    combinedFive.mSectionID = 4;
    combinedFive.mCombSectionID = 5;
    inSix.mSectionID = 6;
    auto spawned = [](const GIcon& icon) { return (icon.mFlags & GIcon::kFlag_Spawned) != 0; };

    GManager::NotifyCollisionPackLoaded(5, true);
    EXPECT_TRUE(spawned(inFive));
    EXPECT_TRUE(spawned(combinedFive));
    EXPECT_FALSE(spawned(inSix));
    {
        // The cinematic counts as running while this object lives, so the notice has to come
        // inside the block.
        Cinematic nis;
        GManager::NotifyCollisionPackLoaded(6, true);
        EXPECT_FALSE(spawned(inSix)) << "not during a cinematic";
    }
    // Section 5 goes, and both icons go with it: the combined section counts for unspawning just
    // as it does for spawning.
    GManager::NotifyCollisionPackLoaded(5, false);
    EXPECT_FALSE(spawned(inFive));
    EXPECT_FALSE(spawned(combinedFive));
    // The global manager outlives the test, so the icons are handed back by hand.
    for (GIcon* icon : {&inFive, &combinedFive, &inSix}) manager.FreeIcon(icon);
}

}  // namespace
