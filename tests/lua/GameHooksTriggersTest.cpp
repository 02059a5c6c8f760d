// The trigger hooks as race scripts call them: switching triggers found by
// instance, firing one for the player, and the progress messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "events/messages/Messages.h"
#include "gameplay/GTrigger.h"
#include "lua/LuaCompat.h"
#include "RacerHooksFixture.h"

namespace {

using RacerHooks::HookCar;
using testing::HasSubstr;

class TriggerHooksTest : public RacerHooks::RacerHooksTest {
protected:
    void SetUp() override
    {
        RacerHooksTest::SetUp();
        LuaBoxes::PushBox(L(), &mTrigger, LuaBoxes::kInstanceMeta);
        lua_setglobal(L(), "trigger");
        EventSys::ClearQueues(0);
    }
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
    EXPECT_EQ(ScriptTest::AssertionOf(L(), "Game.EnableTrigger(nil, true, true) Game.ShowTriggerIcon(nil)"
                                           "Game.HideTriggerIcon(nil) Game.SetTriggerOnGround(nil)"),
              "");
    EXPECT_THAT(ScriptTest::AssertionOf(L(), "Game.EnableTriggerIcon(nil, true)"), HasSubstr("trigger"));
    EXPECT_EQ(ScriptTest::AssertionOf(L(), "Game.EnableTriggerIcon(trigger, true) Game.EnableTriggerIcon(trigger, false)"),
              "");
}

TEST_F(TriggerHooksTest, FiringATriggerForThePlayerSendsItsEntryWithThePlayersCar)
{
    EXPECT_THAT(ScriptTest::AssertionOf(L(), "Game.FireTriggerForPlayer(trigger)"), HasSubstr("player car"));
    EXPECT_TRUE(Queued<MTriggerEnter>().empty());

    HookCar& car = AddCar(DRIVER_HUMAN);
    AddPlayer(car);
    Run("Game.FireTriggerForPlayer(trigger)");
    const auto entries = Queued<MTriggerEnter>();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->fSender.mCollectionKey, 0x7d1u);
    EXPECT_EQ(entries[0]->fElement, car.GetInstanceHandle());
}

// The milestone name outlives the script's string until the message is read.
TEST_F(TriggerHooksTest, ProgressMessagesCarryTheirValues)
{
    Run("local n = 2 Game.NotifyMilestoneProgress('mile' .. n .. 'stone', 3.5)");
    LuaCompat::CollectGarbage(L());
    Run("local n = 3 local other = 'xxxx' .. n .. 'xxxxx' Game.NotifyWantedEventProgress(trigger, true) "
        "Game.NotifyMilestoneProgress(nil, 1)");
    const auto milestones = Queued<MNotifyMilestoneProgress>();
    ASSERT_EQ(milestones.size(), 2u);
    EXPECT_STREQ(milestones[0]->fMilestoneName, "mile2stone");
    EXPECT_EQ(milestones[0]->fValueReached, 3.5f);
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

}  // namespace
