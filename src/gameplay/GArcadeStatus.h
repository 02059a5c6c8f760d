// The per-car arcade state made with each car: pick-up timers, spin-out,
// busted state and the vehicle damage record.
// Interim: the state the vehicle and events read, and the golden-tyre timer;
// the other pick-up timers come with gameplay.
#pragma once

#include "core/umath/UMathTypes.h"

class ISimable;
namespace Attrib { namespace Gen { class pvehicle; } }

enum eDamageClass {
    eDamageClass_None = 0,
    eDamageClass_Low = 1,
    eDamageClass_Medium = 2,
    eDamageClass_High = 3,
};

class GVehicleDamage {
public:
    // Interim: every car is undamaged and no ram does damage until damage is built.
    eDamageClass GetDamageClass() const { return eDamageClass_None; }
    float DoVehicularDamage(GVehicleDamage* other, bool meImmobile, bool otherImmobile, float force,
                            const UMath::Vector3& position)
    {
        (void)other, (void)meImmobile, (void)otherImmobile, (void)force, (void)position;
        return 0.0f;
    }
    float GetRamPlayerCollisionResponseMinForce() const { return 0.0f; }
    float GetRamPlayerCollisionResponseMaxForce() const { return 0.0f; }
    float GetRamAICollisionResponseMinForce() const { return 0.0f; }
    float GetRamAICollisionResponseMaxForce() const { return 0.0f; }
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
    // The car finished the spin-out it was asked for.
    void SpinoutComplete()
    {
        mPendingSpinout = nullptr;
        mIsDoingSpinOut = false;
        ++mSpinoutsCompleted;
    }

    ISimable* mOwner;
    float GoldenTiresTimer = 0.0f;  // seconds of golden tyres left
    SpinOutSettings* mPendingSpinout = nullptr;
    GVehicleDamage mVehicleDamage;
    GVehicleDamage* GetVehicleDamage() { return &mVehicleDamage; }
    bool mIsDoingSpinOut = false;
    int mSpinoutsCompleted = 0;
    bool mGatheringPickup = false;  // the car drives to a pick-up
    float VirusVictimTimer = 0.0f;  // seconds the car keeps its top-speed bonus
    float mSmokeVisionTimer = 0.0f;
    float mDragForce = 0.0f;        // the last aerodynamic drag (N per m/s)
    float mRBandMultiplier = 0.0f;  // the last top-speed modifier
    float mTime = 0.0f;
    // Interim: set by its owner or a test until pursuits bust cars.
    bool mBusted = false;
};
