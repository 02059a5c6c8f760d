// The per-car arcade state made with each car: pick-up timers, spin-out,
// busted state and the vehicle damage record.
// Interim: the state the vehicle and events read, and the golden-tyre timer;
// the other pick-up timers come with gameplay.
#pragma once

class ISimable;
namespace Attrib { namespace Gen { class pvehicle; } }

class GVehicleDamage {
public:
    // Destroys the car (interim: marks the record).
    void Destroy() { mDestroyed = true; }
    void Reset() { mDestroyed = false; }
    // Interim: the damage class (0 to 3) its owner or a test sets until the
    // damage model is built.
    int GetDamageClass() const { return mDamageClass; }
    bool mDestroyed = false;
    int mDamageClass = 0;
};

// A spin-out a pick-up or a bust asks of a car.
// Interim: the fields the suspension hands to its spin-out; gameplay fills them.
struct SpinOutSettings {
    int numberSpins = 0;
    float spinDuration = 0.0f;
    float slowDownInitSpeed = 0.0f;
    float slowDownFinalSpeed = 0.0f;
    float slowDownDuration = 0.0f;
    int spinoutType = 0;
    float spinAngle = 0.0f;
    float ramDir = 0.0f;
};

// Seconds a set of golden tyres lasts.
extern float Tweak_GoldenTiresTime;

class GArcadeStatus {
public:
    GArcadeStatus(ISimable* owner, const Attrib::Gen::pvehicle& attributes);
    // Advances the state once per physics step.
    void Update(float dt);
    // Back to the start state (race restart).
    void Reset();

    // The golden-tyre level: 0 without, rising to 1 in the first second,
    // falling to 0 in the last.
    float HasGoldenTires() const;
    // Golden tyres for their full time; a running set restarts at its level.
    void GainGoldenTires();
    // Interim: the pending spin-out (null when none) is set by its owner or a
    // test until the pick-ups that ask for it exist.
    SpinOutSettings* GetSpinoutSettings() { return mPendingSpinout; }

    ISimable* mOwner;
    float GoldenTiresTimer = 0.0f;  // seconds of golden tyres left
    SpinOutSettings* mPendingSpinout = nullptr;
    GVehicleDamage mVehicleDamage;
    bool mIsDoingSpinOut = false;
    float mTime = 0.0f;
    // Interim: set by its owner or a test until pursuits bust cars.
    bool mBusted = false;
};
