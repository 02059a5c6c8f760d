// A vehicle's rigid body: collision mass and centre, object collisions, invulnerability and collision reactions.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "physics/Invulnerability.h"
#include "physics/PhysicsTypes.h"

namespace Attrib::Gen { class collisionreactions; }

// Defines the abstract contract for what sets a vehicle's body apart from a plain one in
// collisions. Its collision mass and centre are set here, separately from the mass that IRigidBody
// carries, and reactions are kept per DriverClass.
class IRBVehicle : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IRBVehicle"; }
    explicit IRBVehicle(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IRBVehicle() override {}

    virtual void SetCollisionMass(float mass) = 0;
    virtual void SetCollisionCOG(const UMath::Vector3& cog) = 0;
    virtual void EnableObjectCollisions(bool enable) = 0;
    virtual bool AreObjectCollisionsEnabled() const = 0;
    virtual void EnableCarCollisionViewportFlags(int flags) = 0;
    virtual int GetCarCollisionViewportFlags() const = 0;
    // The time is handed over together with the state, and only the state can be read back through
    // GetInvulnerability.
    virtual void SetInvulnerability(eInvulnerablitiy state, float time) = 0;
    virtual eInvulnerablitiy GetInvulnerability() const = 0;
    virtual void SetReactions(DriverClass driverClass, const Attrib::Gen::collisionreactions& reactions) = 0;
    // Returns a reference, so an implementer needs an object to return for whichever DriverClass
    // is asked for.
    virtual const Attrib::Gen::collisionreactions& GetReactions(DriverClass driverClass) const = 0;
};
