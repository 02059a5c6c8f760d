// The per-car arcade state made with each car: pick-up timers, spin-out,
// busted state and the vehicle damage record.
// Interim: the state the vehicle and events read; pick-ups come with gameplay.
#pragma once

class ISimable;
namespace Attrib { namespace Gen { class pvehicle; } }

class GVehicleDamage {
public:
    // Destroys the car (interim: marks the record).
    void Destroy() { mDestroyed = true; }
    void Reset() { mDestroyed = false; }
    bool mDestroyed = false;
};

class GArcadeStatus {
public:
    GArcadeStatus(ISimable* owner, const Attrib::Gen::pvehicle& attributes);
    // Advances the state once per physics step.
    void Update(float dt);
    // Back to the start state (race restart).
    void Reset();

    ISimable* mOwner;
    GVehicleDamage mVehicleDamage;
    bool mIsDoingSpinOut = false;
    float mTime = 0.0f;
};
