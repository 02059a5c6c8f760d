// Triggers in a live grid: what fires when bodies enter, stay in and leave
// them, the flags that hold them back, the fire-on-exit set and the area query.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "events/EventSys.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "world/CollisionWorld.h"
#include "world/TrackChunkMemory.h"
#include "world/TriggerBodies.h"
#include "world/WTrigger.h"
#include "world/WTriggerManager.h"

namespace {

using TriggerBodies::TakeFired;
using TriggerBodies::Thing;

// Movement per step is velocity times this: at 60 units a second a body covers 1 unit a step,
// which the two-step look-ahead cases rely on.
constexpr float kDt = 1.0f / 60.0f;

// Each test places boxes with Box and bodies with Make, advances the manager with Step, then reads
// what fired through TakeFired, which also empties the record so that the next read covers only
// later steps.
class WTriggerManagerTest : public CollisionWorldTest {
protected:
    void SetUp() override
    {
        CollisionWorldTest::SetUp();
        // The event system outlives a single test, so it is set up only when absent. The queues
        // are cleared here and again in TearDown so that no queued event passes from one test to
        // the next.
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        mMemory.Load(CollisionWorld().Write());
        ASSERT_TRUE(WGridMaker::GridInitializedAndPopulated(nullptr));
        ASSERT_NE(Manager(), nullptr);
    }
    void TearDown() override
    {
        // Bodies go first, then the triggers, and the loaded track memory last. RemoveTrigger must
        // see each pointer once, so a test that removes a trigger itself has to take it out of
        // mTriggers.
        mThings.clear();
        for (WTrigger* t : mTriggers) Assets().RemoveTrigger(t);
        mMemory.Unload();
        EventSys::ClearQueues(-1);
        CollisionWorldTest::TearDown();
    }
    static WTriggerManager* Manager() { return WTriggerManager::fgTriggerManager; }

    // Event data lives in debug memory here: blocks taken there less blocks given back.
int EventBlocksInUse()
{
    // Allocations are counted apart for ordinary and small blocks, so both are summed. The result
    // also includes other users of the category, so compare it with an earlier reading and not
    // with zero.
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Debug);
    return static_cast<int>(info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs) -
           static_cast<int>(info.mMemStats[0].mNumFrees + info.mMemStatsSmallBlock.mNumFrees);
}

// A registered trigger box of half extents 1 with its own event at (x, 1, z).
    WTrigger* Box(float x, float z, unsigned int flags, const UMath::Matrix4& turn = UMath::Matrix4::kIdentity)
    {
        // Only the rotation of turn survives, because the translation row is overwritten with the
        // box's centre. At height 1 with half extents 1, the box spans y from 0 to 2.
        UMath::Matrix4 m = turn;
        m.v3 = {x, 1.0f, z, 1.0f};
        auto* event = new (kMemCategory_Debug, "Event", 0) EventSys::StaticData{EDestroyVehicle::kEventID};
        auto* t = new (kMemCategory_Physics, "WTrigger", 0) WTrigger(m, {1.0f, 1.0f, 1.0f}, event, flags);
        Assets().AddTrigger(t);
        mTriggers.push_back(t);
        return t;
    }
    Thing* Make(const UMath::Vector3& at, bool simple = false)
    {
        // Holding each Thing by unique_ptr keeps its address fixed while the vector grows, so the
        // returned pointer stays valid until mThings drops that entry.
        mThings.push_back(std::make_unique<Thing>(at, simple));
        return mThings.back().get();
    }
    void Step() { Manager()->Update(kDt); }

    TrackChunkMemory mMemory;
    std::vector<WTrigger*> mTriggers;
    std::vector<std::unique_ptr<Thing>> mThings;
};

TEST_F(WTriggerManagerTest, APlainTriggerFiresEveryStepAOneShotOnce)
{
    // The 0x40 bit is the category shared with the bodies' trigger mask; without a shared bit
    // nothing fires. The two boxes stand 20 units apart on each axis, so each body meets only its
    // own.
    Box(5.0f, 5.0f, WTrigger::kEnabled | 0x40);
    WTrigger* once = Box(25.0f, 25.0f, WTrigger::kEnabled | WTrigger::kOneShot | 0x40);
    Thing* staying = Make({5.0f, 1.0f, 5.0f});
    Thing* hitting = Make({25.0f, 1.0f, 25.0f});
    for (int i = 0; i < 3; ++i) Step();
    const std::vector<HSIMABLE> fired = TakeFired();
    EXPECT_EQ(std::count(fired.begin(), fired.end(), staying->Handle()), 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), hitting->Handle()), 1);
    // A one-shot holds itself back after firing by losing its enabled bit, which is why three
    // steps give one event.
    EXPECT_EQ(once->fFlags & WTrigger::kEnabled, 0u);
    EXPECT_EQ(Manager()->fProcessingStimulus, 2);
}

TEST_F(WTriggerManagerTest, AnExitTriggerFiresWhenTheBodyIsFoundOutside)
{
    // With only the exit flag, the steps spent inside are silent. Adding the enter flag gives one
    // event per step inside, hence 2 for the two steps below.
    const struct {
        unsigned int extra;
        int insideEvents;
    } cases[] = {{0, 0}, {WTrigger::kFireOnEnter, 2}};
    for (const auto& c : cases) {
        WTrigger* t = Box(5.0f, 5.0f, WTrigger::kEnabled | WTrigger::kFireOnExit | c.extra | 0x40);
        Thing* car = Make({5.0f, 1.0f, 5.0f});
        Step();
        Step();
        EXPECT_EQ(static_cast<int>(TakeFired().size()), c.insideEvents) << c.extra;
        // Two steps inside still leave one entry, so the second step does not record the same pair
        // again.
        ASSERT_EQ(Manager()->fgFireOnExitList->size(), 1u);
        EXPECT_EQ(Manager()->fgFireOnExitList->begin()->mTrigger, t);

        // The jump takes the body 30 units away on both axes. The next step finds the recorded
        // pair apart, fires once and drops the entry, so the step after that is silent.
        car->body.position = {35.0f, 1.0f, 35.0f};
        Step();
        EXPECT_EQ(TakeFired(), std::vector<HSIMABLE>{car->Handle()}) << c.extra;
        EXPECT_TRUE(Manager()->fgFireOnExitList->empty());
        Step();
        EXPECT_TRUE(TakeFired().empty());
        t->fFlags = 0;  // out of the next case's way
    }
}

TEST_F(WTriggerManagerTest, BodiesInsideAnExitTriggerAreRecordedOnceEachAndForgottenWhenGone)
{
    Box(5.0f, 5.0f, WTrigger::kEnabled | WTrigger::kFireOnExit | 0x40);
    Make({5.0f, 1.0f, 5.0f});
    Make({5.5f, 1.0f, 5.0f});
    Step();
    Step();
    // Two bodies over two steps are four sightings but only two entries, one per trigger and body
    // pair.
    EXPECT_EQ(Manager()->fgFireOnExitList->size(), 2u);

    // A body destroyed inside gives no exit event.
    mThings.pop_back();
    Step();
    EXPECT_TRUE(TakeFired().empty());
    EXPECT_EQ(Manager()->fgFireOnExitList->size(), 1u);
}

TEST_F(WTriggerManagerTest, FlagsAndBodiesThatHoldATriggerBack)
{
    UMath::Matrix4 turned = UMath::Matrix4::kIdentity;  // forward along +z
    const struct {
        const char* what;
        unsigned int flags;
        bool simple, player, silenced;
        UMath::Vector3 velocity;
        unsigned int bodyMask;
        bool fires;
    } cases[] = {
        {"plain", 0x40, false, false, false, {0, 0, 0}, 0x40, true},
        {"no shared category bit", 0x80000, false, false, false, {0, 0, 0}, 0x40, false},
        {"a body with no trigger mask", 0x40, false, false, false, {0, 0, 0}, 0, false},
        {"silenceable, silenced", 0x40 | WTrigger::kSilencable, false, false, true, {0, 0, 0}, 0x40, false},
        {"silenceable, allowed", 0x40 | WTrigger::kSilencable, false, false, false, {0, 0, 0}, 0x40, true},
        {"direction, along", 0x40 | WTrigger::kDirectional, false, false, false, {0, 0, 1}, 0x40, true},
        {"direction, against", 0x40 | WTrigger::kDirectional, false, false, false, {0, 0, -1}, 0x40, false},
        {"disabled", 0x40 | WTrigger::kDisabled, false, false, false, {0, 0, 0}, 0x40, false},
        {"player-owned only, simple AI body", 0x40 | WTrigger::kPlayerOwnedOnly, true, false, false, {0, 0, 0}, 0x40,
         false},
        {"player-owned only, simple player body", 0x40 | WTrigger::kPlayerOwnedOnly, true, true, false, {0, 0, 0},
         0x40, true},
    };
    // Every case puts a new box on the same spot, so the previous one is disabled and its body
    // destroyed at the end of each pass; otherwise later counts would include them.
    for (const auto& c : cases) {
        WTrigger* t = Box(15.0f, 15.0f, WTrigger::kEnabled | c.flags, turned);
        Thing* thing = Make({15.0f, 1.0f, 15.0f}, c.simple);
        thing->body.velocity = c.velocity;
        thing->body.triggerFlags = c.bodyMask;
        thing->car.player = c.player;
        // This switch belongs to the manager and not to the trigger, so it carries over between
        // cases and is set anew in each.
        Manager()->fSilencableEnabled = !c.silenced;
        Step();
        EXPECT_EQ(TakeFired().size(), c.fires ? 1u : 0u) << c.what;
        t->fFlags = 0;
        mThings.clear();
    }
    Manager()->Restart();
    EXPECT_TRUE(Manager()->fSilencableEnabled);
}

// In the arriving case the body starts at z = 8 and moves at -60, so two steps of 1/60 s put it at
// z = 6, the face of the box centred on 5. The same distance without velocity misses.
TEST_F(WTriggerManagerTest, ShapesTestWhereTheBodyWillBeTwoStepsAhead)
{
    const struct {
        const char* what;
        unsigned int shape;
        bool simple;
        UMath::Vector3 at, velocity;
        bool fires;
    } cases[] = {
        {"box, inside", WTrigger::kShape_Box, false, {5, 1, 5}, {0, 0, 0}, true},
        {"box, beside", WTrigger::kShape_Box, false, {8, 1, 5}, {0, 0, 0}, false},
        {"box, arriving", WTrigger::kShape_Box, false, {5, 1, 8}, {0, 0, -60}, true},
        {"simple body, box", WTrigger::kShape_Box, true, {6.2f, 1, 5}, {0, 0, 0}, true},
        {"simple body, box, beside", WTrigger::kShape_Box, true, {7.0f, 1, 5}, {0, 0, 0}, false},
        {"cylinder, above", WTrigger::kShape_Cylinder, false, {5, 3.0f, 5}, {0, 0, 0}, false},
        {"cylinder, touching the top", WTrigger::kShape_Cylinder, false, {5, 2.4f, 5}, {0, 0, 0}, true},
        {"sphere, in reach", WTrigger::kShape_Sphere, false, {5, 3.0f, 5}, {0, 0, 0}, true},
        {"sphere, out of reach", WTrigger::kShape_Sphere, true, {5, 4.0f, 5}, {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        WTrigger* t = Box(5.0f, 5.0f, WTrigger::kEnabled | 0x40);
        // The shape is swapped after registration while the extents stay the same. A body at y = 3
        // therefore misses the cylinder, whose top is at 2, yet is within the sphere's reach.
        t->fShape = c.shape;
        Thing* thing = Make(c.at, c.simple);
        thing->body.velocity = c.velocity;
        Step();
        EXPECT_EQ(TakeFired().size(), c.fires ? 1u : 0u) << c.what;
        t->fFlags = 0;
        mThings.clear();
    }
}

TEST_F(WTriggerManagerTest, RacerTriggersFireOnlyForTheirRacer)
{
    // The box covers x from 4 to 6, so all three bodies at 4.5, 5 and 5.5 are inside and only the
    // racer check can tell them apart.
    Box(5.0f, 5.0f, WTrigger::kEnabled | 0x40 | 0x200000 | 0x400000);  // racer 1 (the lowest bit)
    Thing* first = Make({5.0f, 1.0f, 5.0f});
    Thing* second = Make({5.5f, 1.0f, 5.0f});
    Thing* bystander = Make({4.5f, 1.0f, 5.0f});
    Step();
    EXPECT_EQ(TakeFired().size(), 3u) << "without a race every body fires it";

    GRaceStatus race;
    race.mRacerCount = 2;
    race.mRacerInfo[0].mIsimable = &first->car;
    race.mRacerInfo[1].mIsimable = &second->car;
    // The second body takes index 1, the racer this trigger selects; the first is a racer with
    // another index and the third is not in the race at all.
    race.mRacerInfo[1].mIndex = 1;
    GRaceStatus::fObj = &race;
    Step();
    // The global points at a local object, so it must be reset before race goes out of scope, or
    // later steps would read a dead object.
    GRaceStatus::fObj = nullptr;
    EXPECT_EQ(TakeFired(), std::vector<HSIMABLE>{second->Handle()});
    (void)bystander;
}

TEST_F(WTriggerManagerTest, DestroyingATriggerForgetsItsBodiesAndFreesItsEventUnlessOwnedElsewhere)
{
    // The baseline makes the later counts relative: two boxes add 2 events, removing the owned one
    // leaves 1, and the explicit delete of the last event returns to the start.
    const int before = EventBlocksInUse();
    WTrigger* owned = Box(25.0f, 25.0f, WTrigger::kEnabled | 0x40);
    WTrigger* t = Box(5.0f, 5.0f, WTrigger::kEnabled | WTrigger::kFireOnExit | WTrigger::kExternallyOwned | 0x40);
    EXPECT_EQ(EventBlocksInUse(), before + 2);
    Make({5.0f, 1.0f, 5.0f});
    Step();
    ASSERT_EQ(Manager()->fgFireOnExitList->size(), 1u);

    // Removing a trigger of the assets' own deletes it and its event.
    Assets().RemoveTrigger(owned);
    EXPECT_EQ(EventBlocksInUse(), before + 1);
    // Externally owned: removing and destroying it leave its event to its owner.
    EventSys::StaticData* event = t->fEvent;
    Assets().RemoveTrigger(t);
    // Both pointers are dropped because one trigger is already deleted and the other is about to
    // be; TearDown would otherwise remove them a second time.
    mTriggers.clear();
    delete t;
    EXPECT_TRUE(Manager()->fgFireOnExitList->empty());
    EXPECT_EQ(EventBlocksInUse(), before + 1);
    EXPECT_EQ(event->fEventID, EDestroyVehicle::kEventID);
    delete event;
    EXPECT_EQ(EventBlocksInUse(), before);
    // The body still stands where the trigger was, so this step would show a leftover grid or exit
    // entry by firing.
    Step();
    EXPECT_TRUE(TakeFired().empty());
}

TEST_F(WTriggerManagerTest, AMovedBoxFiresWhereItNowStands)
{
    WTrigger* t = Box(5.0f, 5.0f, WTrigger::kEnabled | 0x40);
    Thing* there = Make({35.0f, 1.0f, 35.0f});
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {35.0f, 1.0f, 35.0f, 1.0f};
    // The box moves 30 units on both axes after registration, so the body is only found if the
    // grid placement follows the new matrix. An unrotated matrix leaves the tilted bit clear.
    t->UpdateBox(m, {1.0f, 1.0f, 1.0f});
    Step();
    EXPECT_EQ(TakeFired(), std::vector<HSIMABLE>{there->Handle()});
    EXPECT_EQ(t->fFlags & WTrigger::kTilted, 0u);
}

TEST_F(WTriggerManagerTest, TheAreaQueryStopsAtItsCapacity)
{
    // Centres run from x = 5.00 to 6.29, so the near faces lie between 4.00 and 5.29 and all 130
    // boxes touch the query of radius 1 around x = 5. That is two more than the list holds.
    for (int i = 0; i < 130; ++i) Box(5.0f + 0.01f * static_cast<float>(i), 5.0f, 0);
    Box(35.0f, 35.0f, 0);
    WTriggerManager::TriggerList near;
    Manager()->GetIntersectingTriggers({5.0f, 1.0f, 5.0f}, 1.0f, &near);
    EXPECT_EQ(near.size(), 128u) << "disabled triggers are listed too; the list stops when full";
    WTriggerManager::TriggerList far;
    Manager()->GetIntersectingTriggers({35.0f, 1.0f, 35.0f}, 0.5f, &far);
    EXPECT_EQ(far.size(), 1u);
}

}  // namespace
