// The script post office: registration, routing order, the shared message
// table and the Lua stack around deliveries.
#include <cstring>

#include <gtest/gtest.h>

#include "lua/LuaPostOffice.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

using ScriptTest::RecordingActivity;

namespace {

constexpr unsigned int kKind = 0x1234;
int gTablesBuilt = 0;

// Stands in for a message's own table builder: it pushes exactly one value, as a builder must, and
// ignores the message, which is null in Deliver.
void BuildTable(lua_State* state, const Dudaza::Message*)
{
    ++gTablesBuilt;
    lua_newtable(state);
}

class PostOfficeTest : public ScriptTest::PostOfficeFixture {
protected:
    void SetUp() override
    {
        PostOfficeFixture::SetUp();
        gTablesBuilt = 0;
    }
    void Deliver(unsigned int kind = kKind)
    {
        // Calls RouteMessage directly, so neither a queue nor the bus takes part.
        LuaMessageDeliveryInfo info(UCrc32(kind), nullptr, &BuildTable);
        LuaPostOffice::Get()->RouteMessage(&info);
    }
};

TEST_F(PostOfficeTest, RegisteredTwiceReceivesOnceAndOneUnregisterRemoves)
{
    RecordingActivity a;
    LuaPostOffice::Get()->RegisterHandler(kKind, &a);
    // The same pair again adds nothing: one Deliver gives one delivery.
    LuaPostOffice::Get()->RegisterHandler(kKind, &a);
    Deliver();
    EXPECT_EQ(a.mDeliveries.size(), 1u);
    LuaPostOffice::Get()->UnregisterHandler(kKind, &a);
    LuaPostOffice::Get()->UnregisterHandler(kKind, &a);  // not registered: no effect
    Deliver();
    EXPECT_EQ(a.mDeliveries.size(), 1u);
}

TEST_F(PostOfficeTest, ActivitiesReceiveInRegistrationOrderAndShareOneTable)
{
    RecordingActivity a, b;
    int order = 0;
    a.mOrder = &order;
    b.mOrder = &order;
    // b is registered before a though declared after it, so the order checked below comes from
    // registration alone.
    LuaPostOffice::Get()->RegisterHandler(kKind, &b);
    LuaPostOffice::Get()->RegisterHandler(kKind, &a);
    Deliver();
    ASSERT_EQ(a.mDeliveries.size(), 1u);
    ASSERT_EQ(b.mDeliveries.size(), 1u);
    EXPECT_EQ(b.mDeliveries[0].order, 0);
    EXPECT_EQ(a.mDeliveries[0].order, 1);
    EXPECT_NE(a.mDeliveries[0].table, nullptr);
    EXPECT_EQ(a.mDeliveries[0].table, b.mDeliveries[0].table);
    EXPECT_EQ(gTablesBuilt, 1);
    EXPECT_EQ(a.mDeliveries[0].activity, &a);
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(PostOfficeTest, NoReceiverOrNoAcceptanceBuildsNoTableAndKeepsTheStack)
{
    lua_pushinteger(L(), 7);  // something of the caller's on the stack
    Deliver(0x9999);
    EXPECT_EQ(gTablesBuilt, 0);

    RecordingActivity a;
    a.mAccept = false;
    LuaPostOffice::Get()->RegisterHandler(kKind, &a);
    Deliver();
    // The refusal was recorded, so the activity was asked, and still no table was built: it waits
    // for the first acceptance.
    EXPECT_EQ(a.mDeliveries.size(), 1u);
    EXPECT_EQ(gTablesBuilt, 0);
    EXPECT_EQ(lua_gettop(L()), 1);
    EXPECT_EQ(LuaRuntimeBase::Get()->mMessagesBeingDelivered, 0);
}

TEST_F(PostOfficeTest, ChangesDuringADeliveryApplyToTheNextOne)
{
    RecordingActivity a, b, late;
    // The running delivery keeps to the receivers it started with: b still gets it after being
    // taken out, and `late` does not. On the second Deliver it is the other way round.
    a.mDuringDelivery = [&] {
        LuaPostOffice::Get()->RegisterHandler(kKind, &late);
        LuaPostOffice::Get()->UnregisterHandler(kKind, &b);
    };
    LuaPostOffice::Get()->RegisterHandler(kKind, &a);
    LuaPostOffice::Get()->RegisterHandler(kKind, &b);
    Deliver();
    EXPECT_EQ(b.mDeliveries.size(), 1u);
    EXPECT_EQ(late.mDeliveries.size(), 0u);
    // Otherwise the second delivery would change the registrations again.
    a.mDuringDelivery = nullptr;
    Deliver();
    EXPECT_EQ(b.mDeliveries.size(), 1u);
    EXPECT_EQ(late.mDeliveries.size(), 1u);
}

TEST_F(PostOfficeTest, NestedDeliveriesCountAndRestoreTheStack)
{
    RecordingActivity outer, inner;
    outer.mDuringDelivery = [&] {
        EXPECT_EQ(LuaRuntimeBase::Get()->mMessagesBeingDelivered, 1);
        // Runs while the outer table is on the stack, which must be back at height 0 once both
        // deliveries have ended.
        Deliver(0x5678);
    };
    LuaPostOffice::Get()->RegisterHandler(kKind, &outer);
    LuaPostOffice::Get()->RegisterHandler(0x5678, &inner);
    Deliver();
    ASSERT_EQ(inner.mDeliveries.size(), 1u);
    EXPECT_EQ(inner.mDeliveries[0].top, 1);  // above the outer table
    EXPECT_EQ(LuaRuntimeBase::Get()->mMessagesBeingDelivered, 0);
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(PostOfficeTest, LocalDeliveryPushesNilAndLifecycleAsserts)
{
    {
        LuaMessageDeliveryInfo info(UCrc32("MStateEnter"), nullptr, nullptr);
        info.mLuaState = L();
        info.BuildMessageTable();
        // The second call must add nothing. With no builder the one value pushed is nil, and it is
        // gone again once `info` leaves its block.
        info.BuildMessageTable();
        EXPECT_EQ(lua_gettop(L()), 1);
        EXPECT_TRUE(lua_isnil(L(), -1));
        const IMessageFilterContext* context = &info;
        EXPECT_EQ(context->GetLuaState(), L());
        EXPECT_EQ(context->GetMessage(), nullptr);
    }
    EXPECT_EQ(lua_gettop(L()), 0);

    // Turns assertions into exceptions until the end of the test. Init has to fail here because
    // the fixture's post office already exists.
    ThrowingAsserts asserts;
    try {
        LuaPostOffice::Init();
        ADD_FAILURE() << "no assertion";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::strstr(failure.what(), "fObj == NULL"), nullptr) << failure.what();
    }
    LuaPostOffice::Get()->mSubscribers[kKind].push_back(nullptr);
    EXPECT_THROW(Deliver(), AssertionThrown);
    // The exception left RouteMessage midway, so the null subscriber and the delivery count are
    // put right by hand before the fixture takes over.
    LuaPostOffice::Get()->mSubscribers[kKind].clear();
    LuaRuntimeBase::Get()->mMessagesBeingDelivered = 0;
}

}  // namespace
