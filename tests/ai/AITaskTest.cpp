// The think tasks of AI drivers as the kernel runs them: a quarter-rate task
// runs on one step in four, and the tasks of one schedule run in the order
// they were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimObject.h"
#include "sim/SimInternal.h"
#include "sim/SimStepTestSupport.h"

namespace {

// A driver-like object with one think task that logs its runs.
class Thinker : public Sim::Object {
public:
    Thinker(std::vector<std::string>* log, const char* name, float rate)
        : Sim::Object(1), mLog(log), mName(name)
    {
        mTask = AddTask(3, rate, 0.0f, Sim::TASK_FRAME_VARIABLE);
        Sim::ProfileTask(mTask, "AI Think");
    }
    ~Thinker() override { RemoveTask(mTask); }
    bool OnTask(HSIMTASK task, float) override
    {
        if (task == mTask) mLog->push_back(mName + std::to_string(Sim::Internal::mTick));
        return true;
    }
    std::vector<std::string>* mLog;
    std::string mName;
    HSIMTASK mTask = nullptr;
};

using AITaskTest = SimStepFixture;

TEST_F(AITaskTest, QuarterRateRunsOnOneStepInFourAndOneScheduleKeepsTheOrderOfAddition)
{
    SimHost::SetState(Sim::STATE_ACTIVE);
    MaxSimStages = 8;
    std::vector<std::string> log;
    {
        Thinker b(&log, "b", 1.0f), quarter(&log, "q", 0.25f), a(&log, "a", 1.0f);
        for (int i = 0; i < 16; ++i) Frame(0.0f);
    }
    std::vector<int> full, fourth;
    for (size_t i = 0; i < log.size(); ++i) {
        const int tick = std::stoi(log[i].substr(1));
        if (log[i][0] == 'b') full.push_back(tick);
        if (log[i][0] != 'q') continue;
        fourth.push_back(tick);
        // Within its step the quarter task runs between the two added before and after it.
        ASSERT_TRUE(i > 0 && i + 1 < log.size());
        EXPECT_EQ(log[i - 1], "b" + std::to_string(tick));
        EXPECT_EQ(log[i + 1], "a" + std::to_string(tick));
    }
    ASSERT_GE(full.size(), 12u);
    ASSERT_GE(fourth.size(), 3u);
    EXPECT_LE(fourth.size() * 4, full.size() + 3) << "one step in four";
    for (size_t i = 1; i < fourth.size(); ++i) EXPECT_EQ(fourth[i] - fourth[i - 1], 4);
    for (size_t i = 0; i + 1 < log.size(); i += 1) {
        if (log[i][0] == 'b') {
            EXPECT_NE(log[i + 1][0], 'b') << "b never runs twice before a";
        }
    }
}

}  // namespace
