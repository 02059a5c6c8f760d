// The race's simulation object: state and speed, its own four tasks, the task
// registry, input pause and the player cameras.
#include "sim/SimSystem.h"

#include <cmath>
#include <new>

#include "ai/AITarget.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSequencer.h"
#include "physics/PhysicsObject.h"
#include "physics/RigidBody.h"
#include "physics/SimpleRigidBody.h"
#include "platform/input/ActionQueue.h"
#include "render/View.h"
#include "sim/Sim.h"
#include "sim/SimActivity.h"
#include "sim/SimConnection.h"
#include "platform/input/IFeedback.h"
#include "sim/SimEntity.h"
#include "sim/SimModel.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IActivity.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IStateManager.h"
#include "sim/interfaces/ITimeManager.h"
#include "sim/SimInternal.h"
#include "sim/SimKernelAssert.h"
#include "sim/SimSubSystem.h"
#include "sim/SimTask.h"
#include "world/WGridMaker.h"
#include "world/WGridManagedDynamicElem.h"
#include "world/WTriggerManager.h"

namespace {

// Drives a race's simulation from tasks that the object registers with itself as handler.
// UpdateState first deletes released objects, then lets the kernel activity choose speed and
// state, and returns the time to simulate. The scheduled tasks come back through OnTask, which
// tells them apart by handle and updates bodies, triggers, events, input and models. Other
// modules' tasks go through the same AddTask, RemoveTask and ModifyTask calls. Destruction runs
// backwards: kernel, tasks, remaining objects, then sub-systems.
constexpr unsigned int kDefaultCollection = 0xEEC2271A;  // "default"

// Straight-line distance that ignores b.w, which camera positions use as a mark of presence.
float Distance(const UMath::Vector3& a, const UMath::Vector4& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

SimSystem::SimSystem()
    : UCOM::Object(3),
      mTimeStep(Sim::Internal::kStep),
      mTargetSpeed(1.0f),
      mSpeed(1.0f),
      mEvent(-1),
      mState(Sim::STATE_NONE),
      mKernel(nullptr),
      mInputPaused(false),
      mWorldTriggers(nullptr),
      mWorldUpdate(nullptr),
      mRigidBodies(nullptr),
      mModelUpdate(nullptr),
      mAttribs(kDefaultCollection, 0),
      mCameras{},
      mCameraTargets{}
{
    // Sub-systems start in the order the settings list them, before the object's own tasks exist;
    // the destructor stops them in reverse.
    for (unsigned int i = 0; i < mAttribs.Num_SimSubSystems(); ++i)
        Sim::SubSystem::Init(UCrc32(mAttribs.SimSubSystems(i)));

    mRigidBodies = AddTask(1, 1.0f, this, 0.0f, Sim::TASK_FRAME_FIXED);
    Sim::ProfileTask(mRigidBodies, "RigidBodies");
    // At rate 0.5 the task's counter goes 0.5, 1.0, so it runs on every second frame. Being
    // variable, it banks the time of the skipped frame and receives both frames' time together.
    mWorldTriggers = AddTask(0, 0.5f, this, 0.0f, Sim::TASK_FRAME_VARIABLE);
    Sim::ProfileTask(mWorldTriggers, "WorldTriggers");
    mWorldUpdate = AddTask(12, 1.0f, this, 0.0f, Sim::TASK_FRAME_FIXED);
    Sim::ProfileTask(mWorldUpdate, "WorldUpdate");
    // Shares schedule 12 with the world update and is added after it, so when both are due in the
    // same step, events and player input are handled before the models run.
    mModelUpdate = AddTask(12, 1.0f, this, 0.0f, Sim::TASK_FRAME_VARIABLE);
    Sim::ProfileTask(mModelUpdate, "ModelUpdate");
}

SimSystem::~SimSystem()
{
    // Comes before the collection below, so that objects let go by the kernel's release can be
    // deleted there.
    ReleaseKernel();
    RemoveTask(mRigidBodies, this);
    RemoveTask(mWorldTriggers, this);
    RemoveTask(mWorldUpdate, this);
    RemoveTask(mModelUpdate, this);
    // RemoveTask only marks the four tasks; this call is what deletes them.
    CollectGarbage();
    ShutdownCollectors();
    // Deletes tasks that other modules have left registered.
    SimTask::Shutdown();
    // The test reads i before lowering it, so the unsigned index never wraps inside the loop:
    // three names give 2, 1, 0, and no names skip it.
    for (unsigned int i = mAttribs.Num_SimSubSystems(); i-- > 0;)
        Sim::SubSystem::Shutdown(UCrc32(mAttribs.SimSubSystems(i)));
    SimKernelAssert(ConnectionCount() == 0, "Sim::Connection::Count()==0");
    SimKernelAssert(SimTask::Count() == 0, "SimTask::Count()==0");
}

bool SimSystem::OnTask(HSIMTASK task, float dt)
{
    if (task == mRigidBodies) {
        // Done before the bodies move, so DistanceToCamera measures from this step's cameras
        // during the update.
        FetchCameras();
        SimpleRigidBody::Update(dt, Sim::Internal::mWorkspace);
        // The rigid bodies run with this workspace pushed; PopSP must follow on the same path to
        // keep the two balanced.
        RigidBody::PushSP(Sim::Internal::mWorkspace);
        RigidBody::Update(dt);
        RigidBody::PopSP();
        // Comes after both body updates, so targets are tracked from the positions just computed.
        AITarget::TrackAll();
        return true;
    }
    if (task == mWorldTriggers) {
        if (WTriggerManager::fgTriggerManager != nullptr) WTriggerManager::fgTriggerManager->Update(dt);
        WGridManagedDynamicElem::UpdateElems();
        return true;
    }
    if (task == mWorldUpdate) {
        EventSequencer::UpdateDelta(dt);
        FetchPlayerInput();
        UpdateSurfaces();
        return true;
    }
    if (task == mModelUpdate) {
        ProcessModels(dt);
        return true;
    }
    return false;
}

float SimSystem::UpdateState()
{
    // Runs before the kernel activity is asked, so released objects and removed tasks are gone
    // before the new step begins.
    CollectGarbage();
    if (mKernel != nullptr) {
        ManageKernel();
    } else {
        // Without a kernel the speed returns to normal but the state is none, so the result is 0
        // and no time is simulated.
        mSpeed = 1.0f;
        mState = Sim::STATE_NONE;
    }
    mTimeStep = Sim::Internal::kStep * mSpeed;
    // mTimeStep keeps the scaled step even when 0 is returned, so GetTimeStep alone does not tell
    // whether the simulation advances. A speed of 0.5 gives half of kStep when active; a speed of
    // 0 gives 0.
    return mState == Sim::STATE_ACTIVE && mTimeStep > 0.000001f ? mTimeStep : 0.0f;
}

void SimSystem::CollectGarbage()
{
    CollectObjects();
    SimTask::Collect();
}

HSIMTASK SimSystem::AddTask(int schedule, float rate, Sim::ITaskable* handler, float offset, Sim::TaskMode mode)
{
    // A rate above 1 would add more to the task's counter than the single run per step takes off.
    // A negative offset would start the counter ahead instead of delaying the first run.
    if (rate > 1.0f) rate = 1.0f;
    if (offset < 0.0f) offset = 0.0f;
    // Tasks marked as removed still count towards the limit until they are collected. Callers must
    // be ready for a null handle.
    if (SimTask::Count() >= SimTask::kMaxTasks) return nullptr;
    SimTask* task = new (kMemCategory_Gameplay, "SimTask", 0) SimTask(schedule, rate, handler, offset, mode);
    if (task == nullptr) return nullptr;
    task->Link();
    // The handle is a number from a running counter, not the task's address, so one kept after the
    // task's deletion does not lead to freed memory.
    return task->mHandle;
}

void SimSystem::RemoveTask(HSIMTASK task, Sim::ITaskable*)
{
    // A handle naming no live task is ignored.
    if (SimTask* t = SimTask::Find(task)) t->Remove();
}

void SimSystem::ModifyTask(HSIMTASK task, float rate)
{
    // Takes effect at the task's next opportunity and leaves its counter and banked time as they
    // are. A rate of 0 stops the runs while the task stays registered.
    if (SimTask* t = SimTask::Find(task)) t->mRate = rate;
}

void SimSystem::PauseInput(bool pause)
{
    // ManageKernel calls this on every update; only a change goes further, so input is not cleared
    // at each step.
    if (mInputPaused == pause) return;
    mInputPaused = pause;
    if (pause) SilenceFeedback();
    // The queues whose enabled state still matches the pause are the ones to flip.
    for (ActionQueue* queue : ActionQueue::_mTable) {
        // When pausing, an enabled queue matches true and is disabled; when resuming, a disabled
        // queue matches false and is enabled.
        if (queue->IsEnabled() == pause) queue->Enable(!pause);
    }
    // Runs on pausing and on resuming, so controls held at the switch do not carry over.
    ClearPlayerInput();
}

void SimSystem::FetchCameras()
{
    // The w of 0 marks the first camera as missing until the loop fills it in with w 1.
    mCameras[0] = UMath::Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    mCameraTargets[0] = mCameraTargets[1] = 0;
    for (int i = 0; i < kNumCameras; ++i) {
        View* view = View::Get(i + 1);
        CameraMover* mover = view != nullptr ? view->GetGameCameraMover() : nullptr;
        if (mover == nullptr || mover->pCamera == nullptr) {
            // A missing later camera repeats the first, so it never changes the nearest distance.
            if (i > 0) mCameras[i] = mCameras[0];
            continue;
        }
        bVector3 sim;
        bConvertToVesk(sim, mover->pCamera->CurrentKey.Position);
        mCameras[i] = UMath::Vector4{sim.x, sim.y, sim.z, 1.0f};
        if (CameraAnchor* anchor = mover->GetAnchor()) mCameraTargets[i] = anchor->mWorldID;
    }
}

float SimSystem::DistanceToCamera(const UMath::Vector3& position) const
{
    // With no first camera w is 0, so the result is 0 wherever the position lies, as no later
    // distance can be smaller. With cameras at distances 5 and 3, d starts at 5 and ends at 3.
    float d = mCameras[0].w * Distance(position, mCameras[0]);
    for (int i = 1; i < kNumCameras; ++i) {
        const float di = Distance(position, mCameras[i]);
        if (di < d) d = di;
    }
    return d;
}

// ---- The objects of other modules ------------------------------------------

// The kernel activity controls the clock through its time manager and the
// state and input pause through its state manager; it may offer either.
void SimSystem::ManageKernel()
{
    // The time manager receives the current speed and its answer replaces it, so a speed persists
    // only if it is handed back.
    if (Sim::ITimeManager* time = UCOM::QueryInterface<Sim::ITimeManager>(mKernel))
        mSpeed = time->OnManageTime(Sim::Internal::kStep, mSpeed);
    if (Sim::IStateManager* state = UCOM::QueryInterface<Sim::IStateManager>(mKernel)) {
        // The state is settled before the pause question, so the activity answers with its new
        // state already decided.
        mState = state->OnManageState(mState);
        PauseInput(state->ShouldPauseInput());
    }
}

void SimSystem::ReleaseKernel()
{
    if (mKernel != nullptr) mKernel->Release();
    mKernel = nullptr;
}

// Released objects are deleted physics objects first, then activities,
// models and entities; shutdown deletes what each collector still holds.
void SimSystem::CollectObjects()
{
    PhysicsObject::Garbage::_mCollector.Collect();
    Sim::Activity::Garbage::_mCollector.Collect();
    Sim::Model::_mCollector.Collect();
    Sim::Entity::Garbage::_mCollector.Collect();
}

void SimSystem::ShutdownCollectors()
{
    // Follows CollectGarbage in the destructor, so these calls deal with objects that were not
    // released by then.
    Sim::Activity::Garbage::_mCollector.Shutdown();
    Sim::Entity::Garbage::_mCollector.Shutdown();
    PhysicsObject::Garbage::_mCollector.Shutdown();
    Sim::Model::_mCollector.Shutdown();
}

int SimSystem::ConnectionCount() { return Sim::Connection::Count(); }

void SimSystem::FetchPlayerInput()
{
    for (IInputPlayer* player : IInputPlayer::_mTable) player->FetchInput();
}

void SimSystem::UpdateSurfaces() { SimSurface::UpdateSystem(); }

void SimSystem::ProcessModels(float dt)
{
    // By index: a model may spawn another while it runs; that one runs too.
    for (unsigned int i = 0; i < IModel::_mTable.size(); ++i) IModel::_mTable[i]->OnProcessFrame(dt);
}

void SimSystem::SilenceFeedback()
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        // Players without a feedback device are passed over.
        if (IFeedback* feedback = player->GetFFB()) {
            feedback->PauseEffects();
            feedback->ResetEffects();
        }
    }
}

void SimSystem::ClearPlayerInput()
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        if (!player->IsLocal()) continue;
        // Input is reached through the object the player controls, and one that offers no IInput
        // is left alone.
        if (IInput* input = UCOM::QueryInterface<IInput>(player->GetSimable())) input->ClearInput();
    }
}
