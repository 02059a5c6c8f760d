// A small car for the AI actions' tests: each reading an action takes (place,
// heading, speed, staging, NOS, wheels on the ground, skill ...) is a field
// the test sets, and each control or driver call an action makes is kept.
#pragma once

#include <string>
#include <vector>

#include "ai/AITarget.h"
#include "attrib/gen/AttribGen.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/InterfaceStubs.h"

namespace ActionTest {

// Stands in for a whole vehicle by answering nine interfaces from a single object, so code that
// goes from vehicle to body, engine, driver or input stays on the same car and the same fields.
// Nothing is simulated: a control or driver call changes only its own record, so setting gas
// leaves the speed alone and a test must move the car itself. The car joins the vehicle list and
// the target registry as it is built, which makes it findable without further setup. The police
// variant adds the pursuit interface and a flag for it.
struct Car : UCOM::Object,
             Stubs::StubSimable,
             Stubs::StubVehicle,
             Stubs::StubVehicleAI,
             Stubs::StubRigidBody,
             Stubs::StubCollisionBody,
             Stubs::StubEngine,
             Stubs::StubSuspension,
             Stubs::StubInput,
             Stubs::StubPerpetrator {
    // The 9 matches the nine stub bases, each of which is handed this object. A derived type that
    // adds interfaces passes their number as extra; Cop adds one, giving 10.
    explicit Car(const UMath::Vector3& at, unsigned int extra = 0)
        : UCOM::Object(9 + extra), StubSimable(this), StubVehicle(this), StubVehicleAI(this), StubRigidBody(this),
          StubCollisionBody(this), StubEngine(this), StubSuspension(this), StubInput(this), StubPerpetrator(this),
          mPosition(at), mArcade(this, Attrib::Gen::pvehicle())
    {
        IVehicle::AddToList(VEHICLE_ALL);
        AITarget::Register(this);
    }
    // Pairs with the Register call in the constructor, and runs while the car's members and stub
    // bases still exist.
    ~Car() override { AITarget::UnRegister(this); }

    // Place and motion
    const UMath::Vector3& GetPosition() const override { return mPosition; }
    void GetForwardVector(UMath::Vector3& out) const override { out = mForward; }
    float GetSpeed() const override { return mSpeed; }
    // Shares mSpeed with GetSpeed, so the two readings can't be set apart.
    float GetSpeedometer() const override { return mSpeed; }
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    bool IsModeling() const override { return true; }

    // Vehicle
    ISimable* GetSimable() const override { return const_cast<Car*>(this); }
    ISimable* GetSimable() override { return this; }
    bool IsPlayer() const override { return mPlayer; }
    bool IsActive() const override { return true; }
    int IsStaging() const override { return mStaging; }
    float GetOffscreenTime() const override { return mOffscreen; }
    bool IsDestroyed() const override { return mDestroyed; }
    // Only leaves a mark: IsActive still answers true afterwards, so check mDeactivated instead.
    void Deactivate() override { mDeactivated = true; }
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<Car*>(this); }

    // Engine and suspension
    float GetNOSCapacity() const override { return mNos; }
    bool IsDrafting() override { return mDrafting; }
    float GetPowerslideNOSCapacity() const override { return mPowerslideNos; }
    float GetMaxNOSBottle() const override { return mMaxBottle; }
    bool IsPowerslideNOSEngaged() const override { return mPowerslideNosEngaged; }
    int GetNumWheelsOnGround() const override { return mWheelsDown; }
    // The argument is ignored; mCanSlide decides at whatever value is passed.
    bool CanAIPowerslide(float) override { return mCanSlide; }
    bool IsPowersliding() const override { return mSliding; }
    // Clears the flag IsPowersliding reads. No method here sets it, so a test starts a slide by
    // setting mSliding.
    void StopPowerslide() override { mSliding = false; }

    // Controls
    float GetControlGas() const override { return mGas; }
    void SetControlGas(float v) override { mGas = v; }
    void SetControlBrake(float v) override { mBrake = v; }
    void SetControlSteering(float v) override { mSteering = v; }
    void SetControlHandBrake(float v) override { mHandBrake = v; }
    // Counts presses, not state: on, off, on leaves 2. The disengage control below keeps just the
    // last value.
    void SetControlPowerslideNOS(bool on) override { mPowerslideNosPresses += on ? 1 : 0; }
    void SetControlPowerslideDisengageNOS(bool on) override { mPowerslideNosDisengaged = on; }

    // Driver
    float GetSkill(AISkill, bool) override { return mSkill; }
    // Logs the force flag of each call in order, so false then true gives two entries; mNos is not
    // spent.
    void DoNOS(bool force) override { mNosCalls.push_back(force); }
    void SetDriveTarget(const UMath::Vector3& v) override { mDriveTarget = v; }
    const UMath::Vector3& GetDriveTarget() override { return mDriveTarget; }
    void SetDriveSpeed(float v) override { mDriveSpeed = v; }
    float GetDriveSpeed() override { return mDriveSpeed; }
    void SetReverseOverride(float t) override { mReverse = t; }
    float GetReverseOverride() override { return mReverse; }
    float GetStunTime() override { return mStun; }
    // Neither this nor the reverse override runs down with time; a value stays until it is set
    // again.
    void SetStunTime(float t) override { mStun = t; }
    bool IsSimplePhysicsActive() override { return mSimplePhysics; }
    // Points at the car's own member, so it is never null and is valid only while the car lives.
    AITarget* GetTarget() const override { return const_cast<AITarget*>(&mTarget); }
    bool ResetDriveToNav(eLaneSelection lane) override
    {
        // The lane is logged and success reported, but the drive target stays as it was.
        mNavResets.push_back(lane);
        return true;
    }

    UMath::Vector3 mPosition;
    UMath::Vector3 mForward{1.0f, 0.0f, 0.0f};
    float mSpeed = 0.0f;
    bool mPlayer = false;
    int mStaging = 0;
    float mOffscreen = 0.0f;
    bool mDestroyed = false;
    bool mDeactivated = false;
    GArcadeStatus mArcade;
    float mNos = 0.0f;
    bool mDrafting = false;
    float mPowerslideNos = 0.0f;
    float mMaxBottle = 0.0f;
    bool mPowerslideNosEngaged = false;
    // Starts grounded; lower it for a car in the air.
    int mWheelsDown = 4;
    bool mCanSlide = false;
    bool mSliding = false;
    float mGas = 0.0f;
    float mBrake = 0.0f;
    float mSteering = 0.0f;
    float mHandBrake = 0.0f;
    int mPowerslideNosPresses = 0;
    bool mPowerslideNosDisengaged = false;
    float mSkill = 0.5f;
    std::vector<bool> mNosCalls;
    UMath::Vector3 mDriveTarget{};
    float mDriveSpeed = 0.0f;
    float mReverse = 0.0f;
    float mStun = 0.0f;
    bool mSimplePhysics = false;
    AITarget mTarget;
    std::vector<eLaneSelection> mNavResets;
};

// A police car: the car above that also chases.
struct Cop : Car, Stubs::StubPursuitAI {
    explicit Cop(const UMath::Vector3& at) : Car(at, 1), StubPursuitAI(this) {}
    void SetInPursuit(bool in) override { mInPursuit = in; }
    bool GetInPursuit() override { return mInPursuit; }
    // The target, the simable and the formation are dropped; only the flag shows that a pursuit
    // began.
    void StartPursuit(AITarget*, ISimable*, FormationType) override { mInPursuit = true; }
    void EndPursuit() override { mInPursuit = false; }

    // A new Cop is already chasing, so clear this before testing that something starts a pursuit.
    bool mInPursuit = true;
};

}  // namespace ActionTest
