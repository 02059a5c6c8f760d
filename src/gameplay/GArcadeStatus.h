// The per-car arcade state made with each car: pick-up timers, spin-out,
// busted state and the vehicle damage record.
// Interim: the state the vehicle and events read, and the golden-tyre timer;
// the other pick-up timers come with gameplay.
#pragma once

#include "gameplay/GVehicleDamage.h"

class ISimable;
class IVehicle;
namespace Attrib { namespace Gen { class pvehicle; } }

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
    // Starts a spin-out unless one runs; SpinoutComplete ends it.
    void InitiateSpinout(SpinOutSettings settings)
    {
        if (mIsDoingSpinOut) return;
        mSpinout = settings;
        mPendingSpinout = &mSpinout;
        mIsDoingSpinOut = true;
    }
    // The car finished the spin-out it was asked for.
    void SpinoutComplete()
    {
        mPendingSpinout = nullptr;
        mIsDoingSpinOut = false;
        ++mSpinoutsCompleted;
    }
    // Marks the car busted (or not) by the given police car.
    void SetIsBusted(bool busted, IVehicle* byCop)
    {
        mBusted = busted;
        mBustedBy = busted ? byCop : nullptr;
    }

    ISimable* mOwner;
    float GoldenTiresTimer = 0.0f;  // seconds of golden tyres left
    SpinOutSettings* mPendingSpinout = nullptr;
    GVehicleDamage mVehicleDamage;
    GVehicleDamage* GetVehicleDamage() { return &mVehicleDamage; }
    bool mIsDoingSpinOut = false;
    SpinOutSettings mSpinout;
    int mSpinoutsCompleted = 0;
    bool mGatheringPickup = false;  // set by the AI while it goes for a pick-up
    float VirusVictimTimer = 0.0f;  // seconds the car keeps its top-speed bonus
    float mSmokeVisionTimer = 0.0f; // seconds of smoke blindness left, positive while blinded
    float mWarpSpeedTimer = 0.0f;   // seconds of warp speed left; the tyres grip as on asphalt
    float mDragForce = 0.0f;        // the last aerodynamic drag (N per m/s)
    float mRBandMultiplier = 0.0f;  // the last top-speed modifier
    float mTime = 0.0f;
    // Interim: set by its owner, a test or a bust until pursuits are built.
    bool mBusted = false;
    IVehicle* mBustedBy = nullptr;
};
