// Something that takes damage: shock, health, hit points and destruction.
#pragma once

#include "core/com/UCOM.h"

namespace DamageZone { struct Info; }

// Lets others shock, destroy or restore an object and read back its state. Shock has an amount and
// a force that are set apart; health is read, while hit points and damage scale are set. Zone
// damage comes back by reference, so copy it to compare before and after.
class IDamageable : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IDamageable"; }
    explicit IDamageable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IDamageable() override {}

    virtual void SetInShock(float amount) = 0;
    virtual void SetShockForce(float force) = 0;
    virtual float InShock() const = 0;
    virtual void ResetDamage() = 0;
    virtual float GetHealth() const = 0;
    virtual void SetHitPointsOverride(float hitPoints) = 0;
    virtual void SetDamageScaling(float scale) = 0;
    virtual bool IsDestroyed() const = 0;
    virtual void Destroy() = 0;
    virtual const DamageZone::Info& GetZoneDamage() const = 0;
};
