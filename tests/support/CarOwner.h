// A car for body tests: a vehicle of some driver class whose vehicle,
// suspension and input answer through the owner, with what the test sets.
#pragma once

#include <vector>

#include "RigidBodyScene.h"
#include "sim/InterfaceStubs.h"

// Stands in for a complete car while a rigid body is tested. Questions about the driver, staging,
// wheels and brakes are answered from plain members, which the test may change at any time between
// steps. Brake values written through the setters land in the members the getters read, so they
// can be checked or read back. Placements and kills are recorded as well.
class CarOwner : public RigidBodyScene::Owner,
                 public Stubs::StubVehicle,
                 public Stubs::StubSuspension,
                 public Stubs::StubInput {
public:
    CarOwner(const char* collection, DriverClass driver, bool player)
        : Owner("pvehicle", collection, SIMABLE_VEHICLE),
          Stubs::StubVehicle(this),
          Stubs::StubSuspension(this),
          Stubs::StubInput(this),
          mDriver(driver),
          mPlayer(player)
    {
    }
    bool IsPlayer() const override { return mPlayer; }
    DriverClass GetDriverClass() const override { return mDriver; }
    int IsStaging() const override { return mStaging ? 1 : 0; }
    bool IsActive() const override { return true; }
    unsigned int GetNumWheels() const override { return 4; }
    int GetNumWheelsOnGround() const override { return mWheelsDown; }
    float GetControlBrake() const override { return mBrake; }
    float GetControlHandBrake() const override { return mHandBrake; }
    void SetControlBrake(float brake) override { mBrake = brake; }
    void SetControlHandBrake(float handBrake) override { mHandBrake = handBrake; }
    // The body stands in for the physics object's own cache of it.
    IRigidBody* GetRigidBody() override { return mBody; }
    const IRigidBody* GetRigidBody() const override { return mBody; }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    bool SetVehicleOnGround(const UMath::Vector3& position, const UMath::Vector3& direction) override
    {
        // Keeps each requested position but only the latest direction. Nothing is moved and
        // success is always reported.
        mPlaced.push_back(position);
        mPlacedFacing = direction;
        return true;
    }
    void Kill() override
    {
        // Counted before the base class acts, so a test can tell how often the kill was asked for.
        ++mKills;
        Owner::Kill();
    }

    DriverClass mDriver;
    bool mPlayer;
    bool mStaging = false;
    int mWheelsDown = 4;
    float mBrake = 0.0f;
    float mHandBrake = 0.0f;
    // Null until the test assigns it, and not owned here; both GetRigidBody overloads return it as
    // it stands.
    IRigidBody* mBody = nullptr;
    std::vector<UMath::Vector3> mPlaced;
    UMath::Vector3 mPlacedFacing{0.0f, 0.0f, 0.0f};
    int mKills = 0;
};
