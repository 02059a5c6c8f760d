// The one simulation object of a race: its state and speed from the kernel
// activity, its four own tasks, the task registry calls, input pause and the
// player camera positions used for level of detail.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "sim/SimTypes.h"

namespace Sim { class IActivity; }

class SimSystem final : public UCOM::Object, public Sim::ITaskable {
public:
    static constexpr int kNumCameras = 4;

    // Starts the sub-systems named in the kernel settings and adds the four tasks.
    SimSystem();
    // Releases the kernel activity, removes and deletes every task and ends the sub-systems.
    ~SimSystem();

    bool OnTask(HSIMTASK task, float dt) override;

    // Once per step: deletes released objects, asks the kernel activity for
    // speed and state, and returns the step (0 unless active).
    float UpdateState();
    void CollectGarbage();

    HSIMTASK AddTask(int schedule, float rate, Sim::ITaskable* handler, float offset, Sim::TaskMode mode);
    void RemoveTask(HSIMTASK task, Sim::ITaskable* handler);
    void ModifyTask(HSIMTASK task, float rate);

    void PauseInput(bool pause);
    bool IsInputPaused() const { return mInputPaused; }
    void FetchCameras();
    float DistanceToCamera(const UMath::Vector3& position) const;

    Sim::State GetState() const { return mState; }
    float GetTimeStep() const { return mTimeStep; }
    float GetSpeed() const { return mSpeed; }
    Sim::IActivity* GetKernel() const { return mKernel; }
    void SetKernel(Sim::IActivity* kernel) { mKernel = kernel; }

    float mTimeStep;
    float mTargetSpeed;
    float mSpeed;
    int mEvent;
    Sim::State mState;
    Sim::IActivity* mKernel;
    bool mInputPaused;
    HSIMTASK mWorldTriggers;
    HSIMTASK mWorldUpdate;
    HSIMTASK mRigidBodies;
    HSIMTASK mModelUpdate;
    Attrib::Gen::system mAttribs;
    UMath::Vector4 mCameras[kNumCameras];
    unsigned int mCameraTargets[kNumCameras];

private:
    // The kernel's reach into the objects other modules keep.
    void ManageKernel();
    void ReleaseKernel();
    void CollectObjects();
    void ShutdownCollectors();
    static int ConnectionCount();
    void FetchPlayerInput();
    void UpdateSurfaces();
    void ProcessModels(float dt);
    void SilenceFeedback();
    void ClearPlayerInput();
};
