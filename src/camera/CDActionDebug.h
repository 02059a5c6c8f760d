// The director's developer actions: a free camera on the debug controller
// (flying through the world, or orbiting the followed car, in turn), and a
// chase camera that watches any car of any vehicle list.
#pragma once

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "sim/interfaces/IDebugWatchCar.h"
#include "sim/interfaces/ITrafficCenter.h"
#include "world/WorldConn.h"

class DrivingCameraMover;

// Which car the watch camera follows: an index into one of the vehicle lists.
extern int Tweak_CameraDebugToggleCarList;
extern int Tweak_CameraDebugToggleCar;

class CDActionDebug : public CameraAI::Action, public ITrafficCenter {
public:
    explicit CDActionDebug(CameraAI::Director* director);
    ~CDActionDebug() override;
    static CameraAI::Action* Construct(CameraAI::Director* director);

    void Update(float dt) override;
    void Reset() override {}
    const Attrib::StringKey& GetName() const override;
    Attrib::StringKey GetNext() const override { return mDone ? mPrev : Attrib::StringKey(); }
    CameraMover* GetMover() override { return mMover; }
    void SetSpecial(float) override {}

    bool GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity) override;

    ActionQueue mActionQ;
    CameraMover* mMover;
    Attrib::StringKey mPrev;
    bool mDone;

    // Picks the mover of the next debug action: the orbit camera when set.
    static bool bSwapCarToWorld;
};

class CDActionDebugWatchCar : public CameraAI::Action, public IDebugWatchCar, public ITrafficCenter {
public:
    explicit CDActionDebugWatchCar(CameraAI::Director* director);
    ~CDActionDebugWatchCar() override;
    // Only while the director runs an action to come back to.
    static CameraAI::Action* Construct(CameraAI::Director* director);

    void Update(float dt) override;
    void Reset() override {}
    const Attrib::StringKey& GetName() const override;
    Attrib::StringKey GetNext() const override;
    CameraMover* GetMover() override;
    void SetSpecial(float) override {}

    ISimable* GetSimable() override;
    bool GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity) override;
    // Follows the car the debug values name; a car already watched is kept as it is.
    void AquireTarget();
    void ReleaseTarget();

    DrivingCameraMover* mMover;
    CameraAnchor* mAnchor;
    WorldConn::Reference mTarget;
    Attrib::StringKey mPrev;
    HSIMABLE mhSimable;
};
