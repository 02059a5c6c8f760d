// The simulation kernel's public calls: the frame the main loop queues, the
// race's simulation made and ended by the game flow, its clock and state,
// input pause, camera distance, streaming and the rigid-body spawn limits.
#pragma once

#include "core/umath/UMathTypes.h"
#include "sim/SimTypes.h"

class SimRandom;

namespace Sim {

// Turns dt seconds of real time into this frame's steps; false when no simulation exists.
bool QueueEvents(float dt);

// Makes the race's simulation with the kernel activity named by `kernel`; ends it.
void Init(UCrc32 kernel, eUserMode mode);
void Shutdown();

bool Exists();
State GetState();         // STATE_NONE without a simulation
float GetTimeStep();      // 0 without a simulation
float GetSpeed();         // 0 without a simulation
float GetTime();          // simulated seconds since Init
eUserMode GetUserMode();
float GetProfile();       // milliseconds the last frame took
int GetCallCount();       // positive steps in the current frame
void CaptureProfile();
void ProfileTask(HSIMTASK task, const char* name);

// True only when no simulation and no simulation object of any kind is left.
bool IsEmpty();
bool IsInputEnabled();
// Pauses player input (blocking loads).
void Suspend();
// Distance to the nearest player camera; 0 without a simulation.
float DistanceToCamera(const UMath::Vector3& position);
SimRandom& GetRandom();
void SetStream(const UMath::Vector3& position, bool blocking, int player);
bool CanSpawnRigidBody(const UMath::Vector3& position, bool raised);
bool CanSpawnSimpleRigidBody(const UMath::Vector3& position, bool raised);

}  // namespace Sim

// Steps per frame that run tasks (1 with exactly one local racer, else 2).
extern int MaxSimStages;
