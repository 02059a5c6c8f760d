// What the camera tests share: a body the cameras can avoid, a car the drive
// camera can follow, and a local player on a view with a car of its own.
#pragma once

#include "core/com/UCOM.h"
#include "core/math/bCoordSys.h"
#include "database/PlayerSettings.h"
#include "gameplay/GArcadeStatus.h"
#include "tests/sim/InterfaceStubs.h"

namespace CameraTestSupport {

// A car-sized body standing still at a render-axis position.
struct AvoidedBody : UCOM::Object, Stubs::StubBody {
    AvoidedBody(const bVector3& renderPosition, float halfWidth, float halfHeight, float halfLength)
        : UCOM::Object(1), Stubs::StubBody(this), mDimension{halfWidth, halfHeight, halfLength}
    {
        bVector3 sim;
        bConvertToVesk(sim, renderPosition);
        mTransform = UMath::Matrix4{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {sim.x, sim.y, sim.z, 1}};
    }
    void GetTransform(UMath::Matrix4& transform) const override { transform = mTransform; }
    void GetDimension(UMath::Vector3& dimension) const override { dimension = mDimension; }
    void GetLinearVelocity(UMath::Vector3& velocity) const override { velocity = mVelocity; }
    unsigned int GetWorldID() const override { return mWorldID; }

    UMath::Matrix4 mTransform;
    UMath::Vector3 mDimension;
    UMath::Vector3 mVelocity{0.0f, 0.0f, 0.0f};
    unsigned int mWorldID = 0;
};

struct Car : UCOM::Object, Stubs::StubSimable {
    Car() : UCOM::Object(1), Stubs::StubSimable(this) {}
    unsigned int GetWorldID() const override { return mWorldID; }
    unsigned int mWorldID = 0;
};

// A car the drive camera can follow: a vehicle with a body, standing at the
// origin (simulation axes: y up).
struct DriveCar : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle, Stubs::StubRigidBody {
    explicit DriveCar(unsigned int worldID)
        : UCOM::Object(3), Stubs::StubSimable(this), Stubs::StubVehicle(this), Stubs::StubRigidBody(this),
          mWorldID(worldID), mStatus(this, mAttributes)
    {
    }
    unsigned int GetWorldID() const override { return mWorldID; }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    const Attrib::Gen::pvehicle& GetVehicleAttributes() const override { return mAttributes; }
    GArcadeStatus& GetArcadeStatus() override { return mStatus; }
    const UMath::Vector3& GetPosition() const override { return mPosition; }
    void GetMatrix4(UMath::Matrix4& out) const override { out = UMath::Matrix4::kIdentity; }
    void GetUpVector(UMath::Vector3& out) const override { out = UMath::Vector3{0.0f, 1.0f, 0.0f}; }
    UMath::Vector3 GetDimension() const override { return UMath::Vector3{1.0f, 0.7f, 2.3f}; }
    void GetDimension(UMath::Vector3& out) const override { out = GetDimension(); }

    unsigned int mWorldID;
    Attrib::Gen::pvehicle mAttributes;
    GArcadeStatus mStatus;
    UMath::Vector3 mPosition{0.0f, 0.0f, 0.0f};
};

// A local player whose render port is its view.
struct Player : UCOM::Object, Stubs::StubPlayer {
    explicit Player(int view) : UCOM::Object(1), Stubs::StubPlayer(this), mView(view) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return mCar; }
    PlayerSettings* GetSettings() const override { return const_cast<PlayerSettings*>(&mSettings); }
    int GetRenderPort() const override { return mView; }

    int mView;
    ISimable* mCar = nullptr;
    PlayerSettings mSettings{};
};

}  // namespace CameraTestSupport
