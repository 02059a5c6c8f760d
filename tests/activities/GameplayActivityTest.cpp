// Tests of the gameplay activity: the services it starts and their order,
// and its frame task's tick message and gameplay update.
#include "activities/GameplayActivity.h"

#include "events/Dudaza.h"
#include "events/messages/Messages.h"
#include "sim/SimTask.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "lua/LuaAttributes.h"
#include "lua/LuaBindery.h"
#include "lua/LuaRuntime.h"
#include "tests/activities/RaceFixture.h"
#include "tests/support/CallLogSupport.h"

using namespace RaceTest;

namespace {

int gTicks = 0;
void OnTick(const MNotifySimTick&) { ++gTicks; }

class GameplayActivityTest : public RaceFixture {
protected:
    void SetUp() override
    {
        RaceFixture::SetUp();
        StartSim(Sim::USER_SINGLE);
        CallLog::Clear();
        mActivity = Sim::IActivity::CreateInstance(UCrc32("GameplayActivity"), Sim::Param());
    }
    void TearDown() override
    {
        if (mActivity != nullptr) mActivity->Release();
        RaceFixture::TearDown();  // the simulation's end deletes the activity
    }
    Sim::IActivity* mActivity = nullptr;
};

TEST_F(GameplayActivityTest, ServicesStartBeforeTheScriptBindingsAndGameplayBeginsLast)
{
    ASSERT_NE(mActivity, nullptr);
    EXPECT_NE(GRaceStatus::fObj, nullptr);
    ASSERT_NE(LuaBindery::Find(), nullptr);
    ASSERT_NE(LuaAttributes::Find(), nullptr);
    // The runtime's state holds the game-code bindings and the attribute handlers.
    lua_State* state = LuaRuntimeBase::Get()->mState;
    lua_getglobal(state, "Game");
    lua_getfield(state, -1, "SetTimer");
    EXPECT_TRUE(lua_iscfunction(state, -1));
    luaL_getmetatable(state, "GRuntimeInstance");
    lua_getfield(state, -1, "__eq");
    EXPECT_TRUE(lua_iscfunction(state, -1));
    lua_settop(state, 0);
    EXPECT_TRUE(GManagerBase::Get()->GetInGameplay());

    mActivity->Release();
    mActivity = nullptr;
    SimHost::SetExists(false);
    EXPECT_EQ(GRaceStatus::fObj, nullptr);
    EXPECT_EQ(LuaBindery::Find(), nullptr);
    EXPECT_EQ(LuaAttributes::Find(), nullptr);
    EXPECT_FALSE(GManagerBase::Get()->GetInGameplay());
}

// The tick waits in the queue: the gameplay update of the same frame runs first.
TEST_F(GameplayActivityTest, TheFrameTaskEnqueuesTheTickAndUpdatesGameplay)
{
    Sim::Activity* activity = dynamic_cast<Sim::Activity*>(mActivity);
    ASSERT_NE(activity, nullptr);
    gTicks = 0;
    Dudaza::HHANDLER handler = Dudaza::Handler::Create(&OnTick, EventSys::Hash32("Gameplay"), 0);
    CallLog::Clear();
    EXPECT_FALSE(activity->OnTask(nullptr, 0.016f));
    EXPECT_EQ(CallLog::Count(), 0);
    EXPECT_EQ(gTicks, 0);
    // Its own task is the one it added on schedule 18.
    SimTask* own = nullptr;
    for (SimTask* t = SimTask::mRoot[18]; t != nullptr; t = t->mTail)
        if (t->mHandler == static_cast<Sim::ITaskable*>(activity)) own = t;
    ASSERT_NE(own, nullptr);
    // The gameplay update runs the named timers.
    ASSERT_TRUE(GManagerBase::Get()->SetTimer("frame", 0.01f));
    EXPECT_TRUE(activity->OnTask(own->mHandle, 0.016f));
    EXPECT_FLOAT_EQ(GManagerBase::Get()->mTimers[0].mElapsed, 0.006f);
    GManagerBase::Get()->KillTimer("frame");
    EXPECT_EQ(gTicks, 0) << "enqueued, not sent";
    EventSys::Flush(0);
    EXPECT_EQ(gTicks, 1);
    Dudaza::Handler::Destroy(handler);
}

}  // namespace
