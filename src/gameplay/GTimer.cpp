// A stopwatch on simulation time.
#include "gameplay/GTimer.h"

#include "sim/Sim.h"

// Keeps a total of past running time and adds the stretch since mStartTime while running, so the
// total must be brought up to date before the start or the running flag changes.
float GTimer::GetTime() const { return mTotalTime + (mRunning ? Sim::GetTime() - mStartTime : 0.0f); }

void GTimer::Start()
{
    mTotalTime = GetTime();
    mStartTime = Sim::GetTime();
    mRunning = true;
}

void GTimer::Stop()
{
    mTotalTime = GetTime();
    mRunning = false;
}

void GTimer::Reset(float t)
{
    mTotalTime = t;
    mStartTime = Sim::GetTime();
}

void GTimer::SetTime(float t)
{
    mRunning = false;
    mTotalTime = t;
}
