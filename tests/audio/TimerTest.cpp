// The audio timers and the CPU load balancer.
#include "audio/core/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/core/CpuLoadBalancer.h"
#include "audio/core/Voice.h"
#include "host/os/OSTime.h"
#include "AudioTestSupport.h"

using namespace qv::audio::core;

namespace {

using Timers = AudioSystem;

struct Logged {
    char tag;
    TimerManager* manager;
    TimerHandle handle;
    bool removeSelf = false;
    bool pauseSelf = false;
};
std::string gLog;
void LogTimer(void* context, float)
{
    Logged* t = static_cast<Logged*>(context);
    gLog += t->tag;
    if (t->removeSelf) t->manager->RemoveTimer(&t->handle);
    if (t->pauseSelf) t->manager->PauseTimer(&t->handle);
}

TEST_F(Timers, NewestFirstSelfRemovalAndPausing)
{
    TimerManager& m = system->mTimerManager;
    Logged a{'a', &m, {}}, b{'b', &m, {}}, c{'c', &m, {}};
    for (Logged* t : {&a, &b, &c})
        ASSERT_EQ(m.AddTimer(&t->handle, LogTimer, t, "logged", TIMERSTAGE_BEFORECOMMANDS, TIMERVISIBILITY_SHOWN), 0);
    EXPECT_EQ(a.handle.mStage, TIMERSTAGE_BEFORECOMMANDS);
    EXPECT_EQ(m.mTimerCollection[0].mCapacity, TimerManager::kInitialNodes);
    gLog.clear();
    b.removeSelf = true;
    system->ExecuteCommands();
    system->ExecuteCommands();
    EXPECT_EQ(gLog, "cbaca");  // b ran once, after the newest
    EXPECT_EQ(b.handle.mStage, TIMERSTAGE_NONE);
    EXPECT_EQ(m.mTimerCollection[0].mSize, 2u);  // its node went back at once
    EXPECT_EQ(m.mTimerCollection[0].mFree.IsEmpty(), false);

    gLog.clear();
    m.PauseTimer(&c.handle);
    EXPECT_EQ(c.handle.mCpuTicks, 0u);
    system->ExecuteCommands();
    EXPECT_EQ(gLog, "a");
    EXPECT_EQ(c.handle.mCpuTicks, 0u);
    m.UnpauseTimer(&c.handle);
    m.UnpauseTimer(&c.handle);  // once is enough
    system->ExecuteCommands();
    EXPECT_EQ(gLog, "aca");  // resumed timers run first in their stage

    gLog.clear();
    a.pauseSelf = true;
    system->ExecuteCommands();
    system->ExecuteCommands();
    EXPECT_EQ(gLog, "cac");
    EXPECT_EQ(a.handle.mCpuTicks, 0u);  // paused in its own call: no ticks
    m.RemoveTimer(&a.handle);  // paused timers leave too
    m.RemoveTimer(&c.handle);
    m.RemoveTimer(&c.handle);  // not added: only the fields
    m.PauseTimer(&c.handle);
    EXPECT_EQ(m.mTimerCollection[0].mSize, 0u);
    EXPECT_EQ(c.handle.mStage, TIMERSTAGE_NONE);
}

TEST_F(Timers, IteratorWalksBothStagesSkippingHiddenTimers)
{
    TimerManager& m = system->mTimerManager;
    Logged t[4] = {{'a', &m, {}}, {'b', &m, {}}, {'c', &m, {}}, {'d', &m, {}}};
    m.AddTimer(&t[0].handle, LogTimer, &t[0], "a", TIMERSTAGE_BEFOREMIXER, TIMERVISIBILITY_SHOWN);
    m.AddTimer(&t[1].handle, LogTimer, &t[1], "b", TIMERSTAGE_BEFORECOMMANDS, TIMERVISIBILITY_HIDDEN);
    m.AddTimer(&t[2].handle, LogTimer, &t[2], "c", TIMERSTAGE_BEFORECOMMANDS, TIMERVISIBILITY_SHOWN);
    m.AddTimer(&t[3].handle, LogTimer, &t[3], "d", TIMERSTAGE_BEFOREMIXER, TIMERVISIBILITY_HIDDEN);
    std::string names;
    TimerIterator it;
    for (it.Reset(system); it.GetTimer(); it.Next()) names += it.GetTimer()->mpName;
    EXPECT_EQ(names, "ca");
    for (Logged& l : t) m.RemoveTimer(&l.handle);
    it.Reset(system);
    EXPECT_EQ(it.GetTimer(), nullptr);
}

TEST(CpuCycleAverager, AveragesTheLastThree)
{
    CpuCycleAverager a;
    a.OverRide(0.0f);
    a.Average(3.0f);
    EXPECT_FLOAT_EQ(a.mAverage, 1.0f);
    a.Average(6.0f);
    EXPECT_FLOAT_EQ(a.mAverage, 3.0f);
    a.Average(9.0f);
    EXPECT_FLOAT_EQ(a.mAverage, 6.0f);
    a.OverRide(51200.0f);  // cycles, twelve to a tick
    EXPECT_FLOAT_EQ(a.mAverage, 51200.0f / 12.0f);
    EXPECT_FLOAT_EQ(a.mHistory[1], 51200.0f / 12.0f);
}

// Voices in the active array, each costing `ticks` a block.
struct Balanced : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        own = system->mpVoiceListNodes;
        system->mpVoiceListNodes = nodes;
        system->mMaxActiveVoices = 8;
        system->SetSampleRate(32000.0f);
        balancer.Init(system);
        // The balancer counts its own time since the output's work started as
        // overhead: on the fixed clock none passes, however slow the machine.
        OSHostUseVirtualClock(true);
        balancer.mOverheadCounter.mCpuCycleStart = OSGetTick();  // the output's work starts now
    }
    void TearDown() override
    {
        OSHostUseVirtualClock(false);
        system->mpVoiceListNodes = own;
        AudioSystem::TearDown();
    }
    Voice* Add(float priority, uint32_t batch, float ticks)
    {
        Voice* v = &voices[count++];
        v->mpSystem = system;
        v->mPriority = priority;
        v->mCreationTimeStamp = batch;
        v->mCpuCycleAverager.OverRide(ticks * 12.0f);
        EXPECT_EQ(v->AddActiveVoice(), 1);
        return v;
    }
    VoiceListNode nodes[8];
    VoiceListNode* own = nullptr;
    Voice voices[8];
    int count = 0;
    CpuLoadBalancer balancer;
};

TEST_F(Balanced, CullingTakesTheLowestPriorityNewestFirstNeverAtOneHundred)
{
    // A block at 729 MHz and 32,000 Hz has 5,832,000 cycles; 90 % of it is the budget.
    system->mCommandTimeStamp = 5;  // batch 4 ran last
    Voice* older = Add(50.0f, 2, 100000.0f);
    Voice* newest = Add(50.0f, 4, 100000.0f);
    Voice* keeper = Add(100.0f, 1, 1000000.0f);
    Voice* low = Add(20.0f, 3, 10.0f);
    EXPECT_EQ(balancer.FindLowestPriorityVoice(), low);
    system->mCpuLoadLimit = 100.0f;
    balancer.Balance();
    EXPECT_EQ(system->mNumActiveVoices, 4);  // no limit below 100: nothing goes

    system->mCpuLoadLimit = 90.0f;
    balancer.Balance();
    // 12 x 1,200,010 ticks is far over: the low one, then the newest, then the older go.
    EXPECT_EQ(low->mExpelReason, EXPELREASON_CPULIMIT);
    EXPECT_EQ(newest->mExpelReason, EXPELREASON_CPULIMIT);
    EXPECT_EQ(older->mExpelReason, EXPELREASON_CPULIMIT);
    EXPECT_EQ(keeper->mExpelReason, EXPELREASON_NOTEXPELLED);
    EXPECT_EQ(system->mNumActiveVoices, 1);
    EXPECT_EQ(balancer.FindLowestPriorityVoice(), nullptr);
}

TEST(BalancedEqualVoices, OfTwoOverBudgetTheNewestBatchGoesFirstElseTheOlder)
{
    struct Case {
        uint32_t batchA, batchB;
        bool aGoes;
    } cases[] = {{3, 6, true}, {6, 3, false}, {3, 9, false}, {9, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.batchA << " " << c.batchB);
        struct Run : Balanced {
            void TestBody() override {}
        } run;
        run.SetUp();
        run.system->mCommandTimeStamp = 10;  // batch 9 ran last
        Voice* a = run.Add(50.0f, c.batchA, 300000.0f);
        Voice* b = run.Add(50.0f, c.batchB, 300000.0f);
        run.balancer.Balance();  // 12 x 600,000 ticks against 5,248,800 cycles: one must go
        EXPECT_EQ(a->mExpelReason == EXPELREASON_CPULIMIT, c.aGoes);
        EXPECT_EQ(b->mExpelReason == EXPELREASON_CPULIMIT, !c.aGoes);
        run.TearDown();
    }
}

}  // namespace
