// The services the shared scripting test support leans on, and the support's
// own recorders.
#include <cstring>

#include <gtest/gtest.h>

#include "attrib/AttribHash.h"
#include "core/umath/UMath.h"
#include "events/messages/Messages.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

using namespace ScriptTest;

namespace {

// Checks the engine services that script tests depend on: handles and keys that find live objects,
// the message bus with its queue, rounding and key hashing. The recorders are tested along with
// them, since they are how other tests see messages. Objects are made in inner blocks where a test
// needs them destroyed before its last look-ups.
class ScriptSupportTest : public RuntimeFixture {};

TEST_F(ScriptSupportTest, HandlesResolveOnlyWhileTheirObjectLives)
{
    HSIMABLE handle;
    {
        LiveSimable car;
        handle = car.GetInstanceHandle();
        EXPECT_EQ(ISimable::FindInstance(handle), static_cast<ISimable*>(&car));
    }
    // The handle outlives the car, and the look-up must give null, not a dangling pointer. A
    // made-up handle and a null one are treated alike.
    EXPECT_EQ(ISimable::FindInstance(handle), nullptr);
    EXPECT_EQ(ISimable::FindInstance(reinterpret_cast<HSIMABLE>(0x7fffff)), nullptr);
    EXPECT_EQ(ISimable::FindInstance(nullptr), nullptr);
}

// A handler hears a message of its kind when the ids match or it hears every id.
TEST_F(ScriptSupportTest, BusDeliversByKindAndIdOrNoFilter)
{
    BusRecorder<MReqBackup> filtered("Gameplay", 5);
    BusRecorder<MReqBackup> everyId;
    BusRecorder<MReqBackup> elsewhere("Elsewhere");
    BusRecorder<MReqRoadBlock> otherKind;

    MReqBackup backup(3);
    backup.mID = 5;
    backup.Send(EventSys::Hash32("Gameplay"));
    backup.mID = 6;
    backup.Send(EventSys::Hash32("Gameplay"));
    // Only the first send carries id 5, while the recorder without a filter hears both.
    EXPECT_EQ(filtered.mReceived.size(), 1u);
    EXPECT_EQ(everyId.mReceived.size(), 2u);
    EXPECT_TRUE(elsewhere.mReceived.empty());
    EXPECT_TRUE(otherKind.mReceived.empty());
    ASSERT_FALSE(everyId.mReceived.empty());
    // Messages are kept in sending order, so entry 1 is the second send, with id 6.
    EXPECT_EQ(everyId.mReceived[1].fBackupType, 3);
    EXPECT_EQ(everyId.mReceived[1].mID, 6u);
}

TEST_F(ScriptSupportTest, QueueRecorderSeesEnqueuedMessagesUntilTheQueueRuns)
{
    BusRecorder<MNotifyTimer> timers;
    char name[] = "lap";
    MNotifyTimer(name).Enqueue(EventSys::Hash32("Gameplay"), 0);
    std::strcpy(name, "xyz");  // the queue keeps its own copy of the text

    const std::vector<const Dudaza::Message*> queued = QueuedMessages(0);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->mKind.Value, MNotifyTimer::kKind);
    EXPECT_STREQ(static_cast<const MNotifyTimer*>(queued[0])->fName, "lap");
    EXPECT_TRUE(timers.mReceived.empty());
    // Queued messages reach their handlers only here, and the run empties the queue.
    EventSys::Flush(0);
    EXPECT_TRUE(QueuedMessages(0).empty());
    EXPECT_EQ(timers.mReceived.size(), 1u);

    // From here on a failed assertion throws, so the empty message can be caught below.
    ThrowingAsserts asserts;
    Dudaza::Message empty(EventSys::Hash32(MNotifyTimer::kKind), 0);
    try {
        empty.Enqueue(EventSys::Hash32("Gameplay"), 0);
        ADD_FAILURE() << "no assertion";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::strstr(failure.what(), "Didn't expect a message size of zero"), nullptr) << failure.what();
    }
}

TEST(ScriptSupportValues, RoundingAndKeys)
{
    // Halves round away from zero; adding 0.5 and rounding down would give -2 here.
    EXPECT_EQ(UMath::RoundFloat(-2.5f), -3);
    EXPECT_EQ(UMath::RoundFloat(2.5f), 3);
    EXPECT_EQ(Attrib::StringToKey("default"), 0xeec2271au);
}

TEST_F(ScriptSupportTest, InstancesMadeWithAKeyAreFoundByIt)
{
    GRuntimeInstance* found;
    {
        GActivity activity(0xabc);
        found = GCollectionKey(&activity).GetInstance();
        EXPECT_EQ(found, &activity);
        EXPECT_EQ(GCollectionKey(nullptr).mCollectionKey, 0u);
    }
    // The activity is gone by now, so a key with its old value must resolve to null.
    GCollectionKey stale;
    stale.mCollectionKey = 0xabc;
    EXPECT_EQ(static_cast<GRuntimeInstance*>(stale), nullptr);
}

}  // namespace
