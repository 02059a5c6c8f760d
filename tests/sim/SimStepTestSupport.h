// Shared fixture of the kernel tests: a simulation without kernel activity,
// forced states, and a trace of the events as the queues run them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventQueue.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "main/Startup.h"
#include "sim/Sim.h"
#include "sim/SimInternal.h"
#include "support/SimHost.h"

// One simulation step: the kernel runs at 60 Hz.
constexpr float kStep = 1.0f / 60.0f;

class SimStepFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
        SimHost::SetExists(true);
        mSavedStages = MaxSimStages;
    }
    void TearDown() override
    {
        EventSys::ClearQueues(-1);
        SimHost::SetExists(false);
        MaxSimStages = mSavedStages;
    }

    static const EventSys::Event* Head(int queue)
    {
        EventSys::Internal::Queue* q = EventSys::Internal::Queues[queue];
        return q->mDeletionPoint == q->mCreationPoint ? nullptr
                                                      : reinterpret_cast<const EventSys::Event*>(q->mDeletionPoint);
    }

    // Runs both queues to the end in the order the game runs them, noting
    // each event's name before it runs and the frame record frame-end sees.
    void RunQueues()
    {
        for (;;) {
            while (const EventSys::Event* e = Head(0)) {
                mTrace.push_back(e->GetEventName());
                if (std::string(e->GetEventName()) == "EAnimUpdate")
                    mAnimTime = static_cast<const EAnimUpdate*>(e)->fTimeDelta;
                EventSys::Pop(0);
            }
            const EventSys::Event* e = Head(1);
            if (e == nullptr) return;
            mTrace.push_back(e->GetEventName());
            if (mTrace.back() == "ESimFrameEnd") mLastEnd = static_cast<const ESimFrameEnd*>(e)->fFrame;
            EventSys::Pop(1);
        }
    }
    // One main-loop frame of dt seconds.
    void Frame(float dt)
    {
        mTrace.clear();
        ASSERT_TRUE(Sim::QueueEvents(dt));
        RunQueues();
    }
    int CountOf(const char* name) const
    {
        int n = 0;
        for (const std::string& s : mTrace) n += s == name;
        return n;
    }
    // The names of queue-0 update events in the order they ran.
    std::vector<std::string> Updates() const
    {
        std::vector<std::string> out;
        for (const std::string& s : mTrace)
            if (s.size() > 6 && s.compare(s.size() - 6, 6, "Update") == 0) out.push_back(s);
        return out;
    }

    std::vector<std::string> mTrace;
    Sim::Internal::Frame mLastEnd;
    float mAnimTime = -1.0f;
    int mSavedStages = 1;
};
