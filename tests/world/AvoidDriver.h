// Test helper for avoidance and occlusion: an AI driver whose car stands
// where the test puts it, with an avoidable list and a nav influence, other
// cars (bodies that are vehicles) to put in its way, and straight cookie
// corridors along +x.
#pragma once

#include "../sim/InterfaceStubs.h"
#include "ai/AIServices.h"
#include "world/WRoadNav.h"

namespace AvoidDriver {

using V3 = UMath::Vector3;

// A car heading +x (right is -z) unless turned.
struct CarBody : Stubs::StubRigidBody {
    using StubRigidBody::StubRigidBody;
    const V3& GetPosition() const override { return position; }
    const V3& GetLinearVelocity() const override { return velocity; }
    float GetSpeed() const override { return std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z); }
    void GetForwardVector(V3& out) const override { out = forward; }
    void GetRightVector(V3& out) const override { out = {forward.z, 0, -forward.x}; }
    UMath::Vector3 GetDimension() const override { return dimension; }
    void GetDimension(V3& out) const override { out = dimension; }
    V3 position{}, velocity{}, forward{1, 0, 0}, dimension{0.8f, 0.7f, 2.3f};
};
struct Car : Stubs::StubSimable {
    using StubSimable::StubSimable;
    IRigidBody* body = nullptr;
    IRigidBody* GetRigidBody() override { return body; }
    const IRigidBody* GetRigidBody() const override { return body; }
};
struct Driver : UCOM::Object, Stubs::StubVehicleAI {
    Driver() : UCOM::Object(3), StubVehicleAI(this), car(this), body(this) { car.body = &body; }
    ISimable* GetSimable() const override { return const_cast<Car*>(&car); }
    const AIAvoidable::List& GetAvoidableList() override { return avoidables; }
    WRoadNavInfluence* GetNavInfluence() override { return &influence; }
    bool IsCrashed() const override { return crashed; }
    WRoadNav* GetDriveToNav() override { return nav; }
    Car car;
    CarBody body;
    AIAvoidable::List avoidables;
    WRoadNavInfluence influence;
    bool crashed = false;
    WRoadNav* nav = nullptr;
};

// An avoidable of an owner; the test lists it by hand.
struct Mark : AIAvoidable {
    explicit Mark(UCOM::IUnknown* owner) : AIAvoidable(owner, false) {}
    bool OnUpdateAvoidable(V3&, float&) override { return false; }
};

// Another car: a body and a vehicle of a driver class, heading +x.
struct Other : UCOM::Object, Stubs::StubBody, Stubs::StubVehicle {
    explicit Other(const V3& at) : UCOM::Object(2), StubBody(this), StubVehicle(this), position(at) {}
    void GetTransform(UMath::Matrix4& m) const override
    {
        m.v0 = {forward.z, 0, -forward.x, 0};
        m.v1 = {0, 1, 0, 0};
        m.v2 = {forward.x, forward.y, forward.z, 0};
        m.v3 = {position.x, position.y, position.z, 1};
    }
    void GetLinearVelocity(V3& out) const override { out = velocity; }
    void GetDimension(V3& out) const override { out = dimension; }
    DriverClass GetDriverClass() const override { return driver; }
    V3 position, velocity{}, forward{1, 0, 0}, dimension{0.9f, 0.7f, 2.3f};
    DriverClass driver = DRIVER_RACER;
    Mark avoidable{static_cast<Stubs::StubBody*>(this)};
};

// Cookies 3 m apart along +x from x0 at z = 0, from 3 m left to 3 m right
// (left is +z), with the line on the centre.
inline void Straight(NavCookie* cookies, int count, float x0, float half = 3.0f)
{
    for (int i = 0; i < count; ++i) {
        NavCookie c{};
        c.Centre = {x0 + 3.0f * i, 0, 0};
        c.Forward = {1, 0};
        c.Left = {c.Centre.x, half};
        c.Right = {c.Centre.x, -half};
        c.LeftOffset = -half;
        c.RightOffset = half;
        c.LineParam = 0.5f;
        c.Length = 3.0f;
        cookies[i] = c;
    }
}

}  // namespace AvoidDriver
