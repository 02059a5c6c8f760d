// The kernel's clock and state and the frame-chain steps that the frame
// events call.
#pragma once

#include "events/SimEventRecords.h"
#include "sim/SimTypes.h"

class SimSystem;

namespace Sim {
namespace Internal {

extern SimSystem* mSystem;
extern float mTimeBank;
extern float mTime;
extern int mTick;
extern float mLastFrameTime;
extern int mCallCount;
extern float mProfileTime;
extern eUserMode mUserMode;
extern void* mWorkspace;  // handed to the rigid-body step; never assigned

// 1/60 s, the real time of one step.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMaxStages = 8;

void BeginFrame(const Frame& frame);
// Steps the simulation once; returns the step (0 when not active).
float Tick(const Frame& frame);
void EndFrame(const Frame& frame);
void RunTasks(int schedule, float fixed, float variable);

}  // namespace Internal
}  // namespace Sim

extern unsigned int sim_tick_start;
