// The per-car arcade state made with each car: pick-up timers, spin-out,
// busted state and the vehicle damage record.
// Interim: the state the vehicle and events read, and the golden-tyre timer;
// the other pick-up timers come with gameplay.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/DamageZone.h"

class ISimable;
class IVehicle;
namespace Attrib { namespace Gen { class pvehicle; } }

enum eDamageClass {
    eDamageClass_None = 0,
    eDamageClass_Low = 1,
    eDamageClass_Medium = 2,
    eDamageClass_High = 3,
};

// Interim: a record of the car's damage state with neutral scalars until
// car damage is built; car-to-car hits deal no damage yet, and the scalars
// are plain reads until a damage model overrides them.
class GVehicleDamage {
public:
    // Wrecks the car at once (interim: marks the record).
    void Destroy() { mDestroyed = true; }
    // Deals the car all the damage it can take (interim: its hit points run out).
    void ApplyFullDamage() { mHitpoints = 0.0f; }
    void Reset()
    {
        mDestroyed = false;
        mHitpoints = 1.0f;
    }
    // What is left of the car, 1 whole .. 0 wrecked.
    float GetHitpoints() const { return mHitpoints; }
    // The damage class its owner or a test sets.
    eDamageClass GetDamageClass() const { return static_cast<eDamageClass>(mDamageClass); }
    // The damage of each zone its owner or a test sets.
    const DamageZone::Info& GetZoneDamage() const { return mZoneDamage; }
    // Damage dealt between two cars in a collision.
    float DoVehicularDamage(GVehicleDamage* other, bool immobile, bool otherImmobile, float force,
                            UMath::Vector3 position)
    {
        (void)other;
        (void)immobile;
        (void)otherImmobile;
        (void)force;
        (void)position;
        return 0.0f;
    }
    // A hit against the world. Interim: counts the hits and keeps the last
    // force until the damage model is built.
    void DoEnvironmentalDamage(float force, const UMath::Vector3& normal)
    {
        (void)normal;
        ++mEnvironmentalHits;
        mLastEnvironmentalForce = force;
    }
    float GetTotalAmountOfDamageCaused() { return mTotalDamageCaused; }
    float GetDefenseScalar() { return mDefScalar; }
    float GetAttackScalar() { return mAtkScalar; }
    float GetAIRamAgressivityMultiplier() { return mAIRamAgressivityMultiplier; }
    // No ram pushes a car until damage is built.
    float GetRamPlayerCollisionResponseMinForce() const { return 0.0f; }
    float GetRamPlayerCollisionResponseMaxForce() const { return 0.0f; }
    float GetRamAICollisionResponseMinForce() const { return 0.0f; }
    float GetRamAICollisionResponseMaxForce() const { return 0.0f; }

    bool mDestroyed = false;
    float mHitpoints = 1.0f;
    int mDamageClass = 0;
    DamageZone::Info mZoneDamage;
    float mTotalDamageCaused = 0.0f;
    float mDefScalar = 1.0f;
    float mAtkScalar = 1.0f;
    float mAIRamAgressivityMultiplier = 1.0f;
    int mEnvironmentalHits = 0;
    float mLastEnvironmentalForce = 0.0f;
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
