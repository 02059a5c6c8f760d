// Tests of the gameplay activity: the services it starts and their order,
// and its frame task's tick message and gameplay update.
#include "activities/GameplayActivity.h"

#include <algorithm>

#include "events/Dudaza.h"
#include "events/messages/Messages.h"
#include "sim/SimTask.h"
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
    static long Position(const std::vector<std::string>& calls, const char* call)
    {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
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
    const std::vector<std::string> calls = LoggedCalls();
    const long pre = Position(calls, "GManager::PreBeginGameplay");
    const long begin = Position(calls, "GManager::BeginGameplay");
    ASSERT_LT(begin, static_cast<long>(calls.size()));
    EXPECT_LT(pre, begin);

    mActivity->Release();
    mActivity = nullptr;
    SimHost::SetExists(false);
    EXPECT_EQ(GRaceStatus::fObj, nullptr);
    EXPECT_EQ(LuaBindery::Find(), nullptr);
    EXPECT_EQ(LuaAttributes::Find(), nullptr);
    EXPECT_EQ(LoggedCalls().back(), "GManager::EndGameplay");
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
    EXPECT_TRUE(activity->OnTask(own->mHandle, 0.016f));
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{"GManager::Update 0.016"});
    EXPECT_EQ(gTicks, 0) << "enqueued, not sent";
    EventSys::Flush(0);
    EXPECT_EQ(gTicks, 1);
    Dudaza::Handler::Destroy(handler);
}

}  // namespace
