// The simulation kernel: turning frames into steps, the race's simulation
// made and ended, the clock, the task calls and the limits and services the
// rest of the game asks of it.
#include "sim/Sim.h"

#include <new>

#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/SimRandom.h"
#include "database/DALManager.h"
#include "events/EventSequencer.h"
#include "events/generated/EventClasses.h"
#include "physics/RigidBody.h"
#include "physics/SimpleRigidBody.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IDisposable.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/SimCollision.h"
#include "sim/SimConnection.h"
#include "sim/SimInternal.h"
#include "sim/SimKernelAssert.h"
#include "sim/SimObject.h"
#include "sim/SimSystem.h"
#include "sim/SimTask.h"
#include "sim/interfaces/IActivity.h"
#include "sim/interfaces/IEntity.h"
#include "world/TrackStreamer.h"
#include "world/WGridMaker.h"
#include "world/WGridManagedDynamicElem.h"
#include "world/WTriggerManager.h"

// Cuts real time into fixed steps and carries each frame through a chain of events. QueueEvents
// adds the frame's time to the bank, works out a step count and posts ESimFrameBegin; BeginFrame
// clears the frame's counters and posts ESimTick; Tick advances the clock and posts the task
// events; EndFrame stores the times that the next frame and GetProfile read. The state lives in
// the Internal globals, and a null mSystem means no simulation. Init must come before the task
// calls, which assert a system, while the queries fall back to neutral values.
int MaxSimStages = 1;
// Ticker value taken by BeginFrame and set back to 0 by EndFrame, once the frame has been
// measured.
unsigned int sim_tick_start = 0;

namespace Sim {
namespace Internal {

// Owned here: Init allocates it and Shutdown deletes it.
SimSystem* mSystem = nullptr;
// Seconds left over from earlier frames, too short for a whole step; QueueEvents never leaves it
// negative.
float mTimeBank = 0.0f;
float mTime = 0.0f;
int mTick = 0;
float mLastFrameTime = 0.0f;
int mCallCount = 0;
float mProfileTime = 0.0f;
eUserMode mUserMode = USER_SINGLE;
void* mWorkspace = nullptr;

}  // namespace Internal

namespace {

SimRandom& Random()
{
    // Built on first use, so a caller during static initialisation still gets a constructed
    // generator.
    static SimRandom random;
    return random;
}

template <typename E, typename... Args>
void Post(int queue, Args... args)
{
    // The event is built in place in memory taken from the queue; nothing here keeps a pointer to
    // it or frees it.
    new (EventSys::Event::Allocate(sizeof(E), queue)) E(args...);
}

float DistanceSquared(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Asks the disposable simable farthest from `position` whose body sleeps and
// that nobody requires to die. Only a strictly greater distance replaces the
// one found, so ties keep the first and a body at `position` is never chosen.
void EvictFarthestSleeping(const UMath::Vector3& position)
{
    ISimable* farthest = nullptr;
    float best = 0.0f;
    for (IDisposable* disposable : IDisposable::_mTable) {
        if (disposable->IsRequired()) continue;
        ISimable* simable = UCOM::QueryInterface<ISimable>(disposable);
        if (simable == nullptr) continue;
        ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(disposable);
        if (body == nullptr || !body->IsSleeping()) continue;
        const IRigidBody* rigid = simable->GetRigidBody();
        if (rigid == nullptr) continue;
        const float d = DistanceSquared(rigid->GetPosition(), position);
        if (d > best) {
            best = d;
            farthest = simable;
        }
    }
    // Killing waits until the walk is over, so whatever it does to the table cannot disturb the
    // loop. At most one simable goes per call.
    if (farthest != nullptr) farthest->Kill();
}

}  // namespace

using namespace Internal;

// Works in whole steps and keeps the remainder. If t is 2.5 steps and kMaxStages allows it, n is 2
// and half a step is banked. If t is 0.4 steps, n is raised to 1, left becomes negative and the
// bank stays at 0, so the borrowed time is not paid back.
bool QueueEvents(float dt)
{
    if (mSystem == nullptr) return false;
    const float t = dt + mTimeBank;
    mTimeBank = 0.0f;
    int n = static_cast<int>(t / kStep);
    if (n < 1) n = 1;
    const float left = t - static_cast<float>(n) * kStep;
    mTimeBank = left > 0.0f ? left : 0.0f;
    if (n > kMaxStages) {
        n = kMaxStages;
        // Time beyond the cap is dropped; banking it would make the following frames hit the cap
        // as well.
        mTimeBank = 0.0f;
    }
    Post<ESimFrameBegin>(1, Frame(n, mLastFrameTime));
    return true;
}

void Init(UCrc32 kernel, eUserMode mode)
{
    mLastFrameTime = 0.0f;
    mTime = 0.0f;
    mTick = 0;
    mTimeBank = 0.0f;

    int racers = 0;
    DALManager::Get().GetInt(DALManager::kNumLocalRacers, racers);
    // Stages past this limit still advance the clock in Tick but post no tasks. racers starts at
    // 0, so a lookup that writes nothing gives 2.
    MaxSimStages = racers == 1 ? 1 : 2;

    SimKernelAssert(mSystem == nullptr, "Internal::mSystem==NULL");
    CreateCollisionDispatcher();
    SimKernelAssert(Connection::Count() == 0, "Sim::Connection::Count()==0");
    mUserMode = mode;
    Random().Reset();

    // mSystem is set before the kernel activity is created, so an AddTask call made during that
    // creation passes its assert.
    mSystem = new (kMemCategory_Gameplay, "SimSystem", 0) SimSystem();
    mSystem->SetKernel(IActivity::CreateInstance(kernel, Param(UCrc32::kNull, nullptr)));
    EventSequencer::Reset(mTime);
}

void Shutdown()
{
    if (mSystem != nullptr) {
        // mSystem keeps its value until the delete returns, and the dispatcher is destroyed later
        // still, so RemoveTask and RemoveListener calls made during the teardown pass their
        // asserts.
        delete mSystem;
        mSystem = nullptr;
    }
    Random().Reset();
    DestroyCollisionDispatcher();
    mTime = 0.0f;
}

bool Exists() { return mSystem != nullptr; }
State GetState() { return mSystem != nullptr ? mSystem->GetState() : STATE_NONE; }
float GetTimeStep() { return mSystem != nullptr ? mSystem->GetTimeStep() : 0.0f; }
float GetSpeed() { return mSystem != nullptr ? mSystem->GetSpeed() : 0.0f; }
float GetTime() { return mTime; }
eUserMode GetUserMode() { return mUserMode; }
// Reads 0 from BeginFrame until EndFrame has measured the frame.
float GetProfile() { return mProfileTime; }
int GetCallCount() { return mCallCount; }
void CaptureProfile() {}
void ProfileTask(HSIMTASK, const char*) {}

// Shutdown alone need not make this true, because objects that outlive the system still count.
bool IsEmpty()
{
    return mSystem == nullptr && Object::_mCount == 0 && IModel::_mList.empty() && ISimable::_mList.empty() &&
           IEntity::Count(static_cast<eEntityList>(0)) == 0 && IActivity::_mList.empty();
}

bool IsInputEnabled() { return mSystem != nullptr && !mSystem->IsInputPaused(); }

void Suspend()
{
    if (mSystem != nullptr) mSystem->PauseInput(true);
}

float DistanceToCamera(const UMath::Vector3& position)
{
    return mSystem != nullptr ? mSystem->DistanceToCamera(position) : 0.0f;
}

SimRandom& GetRandom() { return Random(); }

void SetStream(const UMath::Vector3& position, bool blocking, int player)
{
    if (mSystem == nullptr) return;
    if (WGridMaker::fgGridMaker != nullptr) WGridMaker::fgGridMaker->SetStartPos(position);
    // The grid maker takes the simulation's coordinates as they are; the track streamer needs them
    // converted to render space.
    bVector3 render;
    bConvertFromVesk(render, bVector3(position.x, position.y, position.z));
    TheTrackStreamer.ClearStreamingPositions();
    TheTrackStreamer.SetStreamingPosition(player, &render);
    if (blocking) {
        // Input is still paused when the blocking path returns; the other path leaves it alone.
        mSystem->PauseInput(true);
        TheTrackStreamer.ServiceNonGameState();
        TheTrackStreamer.BlockUntilLoadingComplete();
        TheTrackStreamer.SetStreamingPosition(player, &render);
        TheTrackStreamer.ServiceGameState();
    } else {
        TheTrackStreamer.ServiceGameState();
        TheTrackStreamer.ServiceNonGameState();
    }
}

bool CanSpawnRigidBody(const UMath::Vector3& position, bool raised)
{
    const int limit = raised ? 64 : 52;
    // The count is read again after the eviction. Without raised, 51 bodies allow another and 52
    // do not; above 52 a sleeping body is also asked to go.
    if (RigidBody::mCount > limit) EvictFarthestSleeping(position);
    return RigidBody::mCount < limit;
}

// Unlike the full-body check, this evicts nothing and ignores the position.
bool CanSpawnSimpleRigidBody(const UMath::Vector3&, bool raised)
{
    const int limit = raised ? 96 : 72;
    return SimpleRigidBody::mCount < limit;
}

HSIMTASK AddTask(int schedule, float rate, ITaskable* handler, float offset, TaskMode mode)
{
    SimKernelAssert(mSystem != nullptr, "Internal::mSystem!=NULL");
    return mSystem->AddTask(schedule, rate, handler, offset, mode);
}

void RemoveTask(HSIMTASK task, ITaskable* handler)
{
    SimKernelAssert(mSystem != nullptr, "Internal::mSystem!=NULL");
    mSystem->RemoveTask(task, handler);
}

void ModifyTask(HSIMTASK task, float rate)
{
    SimKernelAssert(mSystem != nullptr, "Internal::mSystem!=NULL");
    mSystem->ModifyTask(task, rate);
}

// ---- The frame chain ---------------------------------------------------------

namespace Internal {

void BeginFrame(const Frame& frame)
{
    mCallCount = 0;
    mProfileTime = 0.0f;
    sim_tick_start = bGetTicker();
    Post<ESimTick>(1, frame);
}

float Tick(const Frame& frame)
{
    SimKernelAssert(mSystem != nullptr, "Internal::mSystem");
    // The system decides the step's length. A step of 0 leaves the clock and counters alone and
    // posts no tasks.
    const float step = mSystem->UpdateState();
    if (step > 0.0f) {
        mTime += step;
        ++mCallCount;
        ++mTick;
        if (frame.Stage < MaxSimStages) {
            // Stage 0 alone carries the last frame's time, so variable-rate work receives it once
            // per frame. With MaxSimStages at 2, stage 1 posts the same schedules with 0.
            const float variable = frame.Stage == 0 ? frame.LastFrame : 0.0f;
            for (int i = 0; i < SimTask::kNumSchedules; ++i) Post<ESimTask>(1, i, step, variable);
        }
    }
    return step;
}

void EndFrame(const Frame& frame)
{
    mProfileTime = bGetTickerDifference(sim_tick_start);
    // QueueEvents passes this on in the next Frame, where Tick reads it as LastFrame.
    mLastFrameTime = frame.ElapsedSim;
    sim_tick_start = 0;
}

void RunTasks(int schedule, float fixed, float variable) { SimTask::RunSchedule(schedule, fixed, variable); }

}  // namespace Internal

}  // namespace Sim
