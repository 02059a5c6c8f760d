// The kernel's tasks: linking in order of addition, running by rate and mode,
// and deferred deletion so that a task may be removed from inside any task.
#include "sim/SimTask.h"

#include <cstdint>

#include "sim/SimKernelAssert.h"

SimTask* SimTask::mRoot[SimTask::kNumSchedules] = {};
unsigned int SimTask::mNextHandle = 1;

SimTask::SimTask(int schedule, float rate, Sim::ITaskable* handler, float offset, Sim::TaskMode mode)
    : mRate(rate),
      mHandler(handler),
      mUpdate(-offset),
      mSchedule(schedule),
      mHead(nullptr),
      mTail(nullptr),
      mFlags(static_cast<unsigned int>(mode) & kModeMask),
      mBank(0.0f),
      mHandle(reinterpret_cast<HSIMTASK>(static_cast<uintptr_t>(mNextHandle++))),
      mProfile(nullptr)
{
}

SimTask::~SimTask() { Unlink(); }

void SimTask::Link()
{
    SimKernelAssert(mHead == nullptr, "mHead==NULL");
    SimKernelAssert(mTail == nullptr, "mTail==NULL");
    SimTask*& root = mRoot[mSchedule];
    if (root == nullptr) {
        root = this;
        return;
    }
    SimKernelAssert(!root->mHead, "!p->mHead");
    SimTask* last = root;
    while (last->mTail != nullptr) last = last->mTail;
    last->mTail = this;
    mHead = last;
}

void SimTask::Unlink()
{
    if (mHead != nullptr)
        mHead->mTail = mTail;
    else if (mRoot[mSchedule] == this)
        mRoot[mSchedule] = mTail;
    if (mTail != nullptr) mTail->mHead = mHead;
    mHead = mTail = nullptr;
}

void SimTask::Run(float fixed, float variable)
{
    if (IsRemoved() || mRate <= 0.0f) return;
    if (GetMode() == Sim::TASK_FRAME_FIXED) {
        mUpdate += mRate;
        if (mUpdate >= 1.0f) {
            mHandler->OnTask(mHandle, fixed / mRate);
            mUpdate -= 1.0f;
        }
        return;
    }
    // A variable task takes its time once a frame, on the frame's first step.
    if (variable <= 0.0f) return;
    mUpdate += mRate;
    mBank += variable;
    if (mUpdate >= 1.0f) {
        mHandler->OnTask(mHandle, mBank);
        mBank = 0.0f;
        mUpdate -= 1.0f;
    }
}

SimTask* SimTask::Find(HSIMTASK handle)
{
    for (SimTask* root : mRoot) {
        for (SimTask* task = root; task != nullptr; task = task->mTail) {
            if (task->mHandle == handle) return task;
        }
    }
    return nullptr;
}

void SimTask::RunSchedule(int schedule, float fixed, float variable)
{
    // The next task is read after the run, so a task added during the walk
    // runs in it too; removed tasks stay linked until the collection below.
    for (SimTask* task = mRoot[schedule]; task != nullptr; task = task->mTail) task->Run(fixed, variable);
    Collect(schedule);
}

void SimTask::Collect(int schedule)
{
    SimTask* task = mRoot[schedule];
    while (task != nullptr) {
        SimTask* next = task->mTail;
        if (task->IsRemoved()) delete task;
        task = next;
    }
}

void SimTask::Collect()
{
    for (int i = 0; i < kNumSchedules; ++i) Collect(i);
}

void SimTask::Shutdown()
{
    for (SimTask*& root : mRoot) {
        while (root != nullptr) delete root;
    }
    SimKernelAssert(Count() == 0, "Count()==0");
}
