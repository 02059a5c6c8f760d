// The trigger hooks as race scripts call them: switching triggers found by
// instance, firing one for the player, and the progress messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GTrigger.h"
#include "lua/LuaCompat.h"
#include "support/RaceRecords.h"
#include "RacerHooksFixture.h"

namespace {

using RacerHooks::HookCar;
using testing::HasSubstr;

// Each test starts with `mTrigger` boxed as the script global `trigger` and with the queues
// cleared, so whatever it finds queued afterwards comes from its own script calls.
class TriggerHooksTest : public RacerHooks::RacerHooksTest {
protected:
    void SetUp() override
    {
        RacerHooksTest::SetUp();
        LuaBoxes::PushBox(L(), &mTrigger, LuaBoxes::kInstanceMeta);
        lua_setglobal(L(), "trigger");
        // Cleared last, so that nothing queued during the set-up above is counted by a test.
        EventSys::ClearQueues(0);
    }
    // Picks the messages of one type by comparing the kind hash. The static_cast is unchecked, so
    // that comparison is what makes it valid. The result holds pointers to the queued messages,
    // not copies.
    template <typename M>
    static std::vector<const M*> Queued()
    {
        std::vector<const M*> out;
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages())
            if (m->mKind == EventSys::Hash32(M::kKind)) out.push_back(static_cast<const M*>(m));
        return out;
    }

    GTrigger mTrigger{0x7d1u};
};

TEST_F(TriggerHooksTest, TriggersAreSwitchedThroughTheirInstances)
{
    Run("Game.EnableTrigger(trigger, true, false)");
    EXPECT_TRUE(mTrigger.IsEnabled());
    Run("Game.EnableTrigger(trigger, false, false)");
    EXPECT_FALSE(mTrigger.IsEnabled());
    // An empty result means that no assertion stopped the script. These four calls accept nil,
    // while EnableTriggerIcon below asserts on it with a text naming the trigger.
    EXPECT_EQ(ScriptTest::AssertionOf(L(), "Game.EnableTrigger(nil, true, true) Game.ShowTriggerIcon(nil)"
                                           "Game.HideTriggerIcon(nil) Game.SetTriggerOnGround(nil)"),
              "");
    EXPECT_THAT(ScriptTest::AssertionOf(L(), "Game.EnableTriggerIcon(nil, true)"), HasSubstr("trigger"));
    EXPECT_EQ(ScriptTest::AssertionOf(L(), "Game.EnableTriggerIcon(trigger, true) Game.EnableTriggerIcon(trigger, false)"),
              "");
}

TEST_F(TriggerHooksTest, FiringATriggerForThePlayerSendsItsEntryWithThePlayersCar)
{
    // No car has been added yet, so the call must assert and also leave no entry message behind.
    EXPECT_THAT(ScriptTest::AssertionOf(L(), "Game.FireTriggerForPlayer(trigger)"), HasSubstr("player car"));
    EXPECT_TRUE(Queued<MTriggerEnter>().empty());

    HookCar& car = AddCar(DRIVER_HUMAN);
    AddPlayer(car);
    Run("Game.FireTriggerForPlayer(trigger)");
    const auto entries = Queued<MTriggerEnter>();
    // ASSERT rather than EXPECT, because the next lines index the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->fSender.mCollectionKey, 0x7d1u);
    EXPECT_EQ(entries[0]->fElement, car.GetInstanceHandle());
}

// The milestone name outlives the script's string until the message is read.
TEST_F(TriggerHooksTest, ProgressMessagesCarryTheirValues)
{
    // The name is joined at run time, so no constant of the script keeps 'mile2stone' alive and
    // the collection that follows may free it.
    Run("local n = 2 Game.NotifyMilestoneProgress('mile' .. n .. 'stone', 3.5)");
    LuaCompat::CollectGarbage(L());
    // 'xxxx3xxxxx' has ten characters like 'mile2stone', so it could land in the freed memory and
    // overwrite a name that had not been kept.
    Run("local n = 3 local other = 'xxxx' .. n .. 'xxxxx' Game.NotifyWantedEventProgress(trigger, true) "
        "Game.NotifyMilestoneProgress(nil, 1)");
    const auto milestones = Queued<MNotifyMilestoneProgress>();
    ASSERT_EQ(milestones.size(), 2u);
    EXPECT_STREQ(milestones[0]->fMilestoneName, "mile2stone");
    EXPECT_EQ(milestones[0]->fValueReached, 3.5f);
    // A nil name still sends a message, with a null pointer for the name; that is why two are
    // expected.
    EXPECT_EQ(milestones[1]->fMilestoneName, nullptr);
    const auto wanted = Queued<MNotifyWantedEventProgress>();
    ASSERT_EQ(wanted.size(), 1u);
    EXPECT_EQ(wanted[0]->fActivity, &mTrigger);
    EXPECT_TRUE(wanted[0]->fSuccess);
}

// Without a race to engage or unlock, nothing is fired and nothing is unlocked.
TEST_F(TriggerHooksTest, TriggersWithoutARaceEngageAndUnlockNothing)
{
    EXPECT_TRUE(Holds("Game.IsRaceUnlocked(nil) == false and Game.IsRaceUnlocked(trigger) == false"));
    EXPECT_TRUE(Holds("Game.IsTargetRaceUnlocked(nil) == false and Game.IsTargetRaceUnlocked(trigger) == false"));
    Run("Game.EnterEngagableTrigger(trigger) Game.ExitEngagableTrigger(trigger) "
        "Game.EnterGateZone(trigger, 'a', 'b') Game.ExitGateZone(trigger, 'a', 'b')");
    EXPECT_TRUE(ScriptTest::PendingEvents().empty());
}

// An engage trigger names its race: entering fires the race's event hash,
// and the race counts as unlocked once the career has opened it.
TEST_F(TriggerHooksTest, AnEngageTriggerEngagesAndUnlocksItsRace)
{
    // The trigger g_sprint leads to its race only through the RaceReference key, which names
    // r_sprint; the race's event is e_sprint.
    RaceRecords::Database races({
        RaceRecords::Race("r_sprint", "e_sprint", "p2p"),
        {"engagetrigger", "", nullptr},
        {"g_sprint", "engagetrigger",
         [](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "RaceReference", "r_sprint"); }},
    });
    GTrigger engage(GameplayVault::Key("g_sprint"));
    // The activity is built on the race's own key, so the race can be asked for directly here and
    // through the trigger's reference above.
    ScriptTest::RecordingActivity activity(GameplayVault::Key("r_sprint"));
    LuaBoxes::PushBox(L(), &engage, LuaBoxes::kInstanceMeta);
    lua_setglobal(L(), "engage");
    LuaBoxes::PushBox(L(), &activity, LuaBoxes::kInstanceMeta);
    lua_setglobal(L(), "activity");
    GRaceParameters* race = races.Races().GetRaceFromKey(GameplayVault::Key("r_sprint"));
    ASSERT_NE(race, nullptr);

    EXPECT_TRUE(Holds("not Game.IsTargetRaceUnlocked(engage) and not Game.IsRaceUnlocked(activity)"));
    // The career bit is added to the flags already set. It is the only change between the two
    // checks, so it alone must turn both answers from false to true.
    races.Races().GetScoreInfo(race->GetEventHash())->mFlags |= GRaceDatabase::kUnlocked_Career;
    EXPECT_TRUE(Holds("Game.IsTargetRaceUnlocked(engage) and Game.IsRaceUnlocked(activity)"));
    EXPECT_TRUE(Holds("not Game.IsRaceUnlocked(engage)")) << "a trigger is no race";

    EventSys::ClearQueues(0);
    Run("Game.EnterEngagableTrigger(engage)");
    std::vector<int> hashes;
    // The cast skips events of other types. Comparing the whole vector then demands exactly one
    // engage event with the race's hash, so a second firing would fail as well.
    for (const EventSys::Event* e : ScriptTest::PendingEvents())
        if (const auto* entered = dynamic_cast<const EEnterEngagableTrigger*>(e))
            hashes.push_back(entered->fEngagableActivityHash);
    EXPECT_EQ(hashes, std::vector<int>({static_cast<int>(race->GetEventHash())}));
}

}  // namespace
