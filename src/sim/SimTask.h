// One scheduled task of the simulation kernel and the 20 schedules that hold them.
#pragma once

#include "core/utl/UListable.h"
#include "sim/SimTypes.h"

class SimTask : public UTL::Collections::Countable<SimTask> {
public:
    static constexpr int kNumSchedules = 20;
    static constexpr int kMaxTasks = 1000;
    static constexpr unsigned int kModeMask = 0xF;
    static constexpr unsigned int kRemoved = 0x10;

    // Takes the next handle; the caller clamps rate and offset and links the task.
    SimTask(int schedule, float rate, Sim::ITaskable* handler, float offset, Sim::TaskMode mode);
    ~SimTask();
    SimTask(const SimTask&) = delete;
    SimTask& operator=(const SimTask&) = delete;

    // Appends the task to the end of its schedule's list.
    void Link();
    // Takes the task out of its schedule's list.
    void Unlink();
    // One opportunity to run: fixed is this step, variable the previous
    // frame's simulated time on a frame's first step (0 on later steps).
    void Run(float fixed, float variable);

    // Marks the task for collection; it stays linked until then.
    void Remove() { mFlags |= kRemoved; }
    bool IsRemoved() const { return (mFlags & kRemoved) != 0; }
    Sim::TaskMode GetMode() const { return static_cast<Sim::TaskMode>(mFlags & kModeMask); }

    // The live task with that handle, searched schedule 0 first; null when none.
    static SimTask* Find(HSIMTASK handle);
    // Runs one schedule's tasks in order of addition, then collects it.
    static void RunSchedule(int schedule, float fixed, float variable);
    // Deletes the removed tasks of one schedule, or of all of them.
    static void Collect(int schedule);
    static void Collect();
    // Deletes every task (asserts that none is left afterwards).
    static void Shutdown();
    static int Count() { return _mCount; }

    float mRate;
    Sim::ITaskable* mHandler;
    float mUpdate;
    int mSchedule;
    SimTask* mHead;  // previous task of the schedule
    SimTask* mTail;  // next task of the schedule
    unsigned int mFlags;
    float mBank;
    HSIMTASK mHandle;
    HSIMPROFILE mProfile;

    static SimTask* mRoot[kNumSchedules];
    static unsigned int mNextHandle;
};
