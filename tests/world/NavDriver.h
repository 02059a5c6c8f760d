// Test helper: a driver owning a navigator, with a car whose body (once
// given) is 1.6 m wide (a body dimension of 0.8) and stands at `position`.
#pragma once

#include "../sim/InterfaceStubs.h"

namespace NavDriver {

struct Body : Stubs::StubRigidBody {
    using StubRigidBody::StubRigidBody;
    UMath::Vector3 GetDimension() const override { return {0.8f, 0.7f, 2.3f}; }
    const UMath::Vector3& GetPosition() const override { return position; }
    UMath::Vector3 position{};
};
struct Car : Stubs::StubSimable {
    using StubSimable::StubSimable;
    IRigidBody* body = nullptr;
    IRigidBody* GetRigidBody() override { return body; }
    const IRigidBody* GetRigidBody() const override { return body; }
};
struct Driver : UCOM::Object, Stubs::StubVehicleAI {
    Driver() : UCOM::Object(3), StubVehicleAI(this), car(this), body(this) {}
    ISimable* GetSimable() const override { return const_cast<Car*>(&car); }
    Car car;
    Body body;
};

}  // namespace NavDriver
