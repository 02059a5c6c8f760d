// A vehicle's breakable lights and its hit-point override.
#pragma once

#include "core/com/UCOM.h"
#include "cars/VehicleFX.h"
#include "vehicle/GearboxTypes.h"
#include "world/DamageZone.h"

// Breaks or mends lights picked by VehicleFX::ID and overrides a vehicle's hit points.
class IDamageableVehicle : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IDamageableVehicle"; }
    explicit IDamageableVehicle(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IDamageableVehicle() override {}

    virtual bool IsLightDamaged(VehicleFX::ID lights) const = 0;
    virtual void DamageLight(VehicleFX::ID lights, bool damaged) = 0;
    // IDamageable declares the same signature; a class deriving from both answers both with one
    // override.
    virtual void SetHitPointsOverride(float hitPoints) = 0;
};
