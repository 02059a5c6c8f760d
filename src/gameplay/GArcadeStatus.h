// The arcade state every car carries: its car type, the timers of the pick-up
// effects acting on it, the spin-out it was asked for, the busted sequence,
// golden tyres, speed-camera counts and the car's gameplay damage.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GVehicleDamage.h"
#include "gameplay/PickupSpinoutType.h"

class ISimable;
class IVehicle;

enum eCarType {
    eCarType_Cute = 0,
    eCarType_Heavy = 1,
    eCarType_Petrol = 2,
    eCarType_Electric = 3,
    eCarType_Invalid = 4,
};

// Seconds of the busted scene, of its fade to black and of the black hold.
extern float Tweak_BustedNISDuration;
extern float Tweak_BustedFadeToBlackDuration;
extern float Tweak_BustedFadeToBlackDurationHOLD;
// Seconds a set of golden tyres lasts.
extern float Tweak_GoldenTiresTime;

class GArcadeStatus {
public:
    // A spin-out a pick-up, a ram or a bust asks of a car.
    struct SpinOutSettings {
        int numberSpins = 1;
        float spinDuration = 0.0f;
        float slowDownInitSpeed = 0.0f;
        float slowDownFinalSpeed = 0.0f;
        float slowDownDuration = 0.0f;
        GRace::PickupSpinoutType spinoutType = GRace::ePickupSpinoutTypeCircle;
        float spinAngle = 0.0f;
        UMath::Vector3 ramDir{0.0f, 0.0f, 0.0f};
    };

    GArcadeStatus(ISimable* simable, const Attrib::Gen::pvehicle& attributes);
    ~GArcadeStatus();
    GArcadeStatus(const GArcadeStatus&) = delete;
    GArcadeStatus& operator=(const GArcadeStatus&) = delete;

    // Back to the state of a fresh race.
    void Reset();
    // Once per simulation step; nothing moves while no race is running.
    void Update(float dt);

    eCarType GetCarType() const { return mCarType; }
    const char* GetCarTypeDescription() const;
    // The vehicle template of the electric cars (the key of "electric"),
    // whose nitrous also looks electric.
    static constexpr unsigned long kElectricTemplateKey = 0xeba648b2ul;
    // Whether the pvehicle collection, or one of its ancestors, is the template.
    static bool IsVehicleDerivedFromTemplate(unsigned long templateKey, unsigned long collectionKey);

    // Busted: a call with false, or while a bust runs, changes nothing.
    void SetIsBusted(bool busted, IVehicle* cop);
    void BustedComplete();
    bool IsBusted() const { return mBusted; }

    // Spin-out: a request while one is pending or running is dropped.
    void InitiateSpinout(SpinOutSettings settings);
    SpinOutSettings* GetSpinoutSettings() { return mIsDoingSpinOut ? &mSpinoutSettings : nullptr; }
    void SpinoutComplete() { mIsDoingSpinOut = false; }

    // The golden-tyre level: 0 without, rising to 1 in the first second,
    // falling to 0 in the last.
    float HasGoldenTires() const;
    // Golden tyres for their full time; a running set restarts at its level.
    void GainGoldenTires();

    void SetHitByEMP();
    void BecomeVirusVictim(float time);
    void SetSmokeVisionTimer(float time);

    GVehicleDamage* GetVehicleDamage() { return &mVehicleDamage; }
    IVehicle* GetBustedCopCar() const { return mBustedCopCar; }

    Attrib::Gen::debug mDebugAttrib;
    float mDragForce = 0.0f;        // the last rubber-band drag force
    float mRBandMultiplier = 0.0f;  // the last rubber-band multiplier
    bool mBusted = false;
    eCarType mCarType = eCarType_Invalid;
    GVehicleDamage mVehicleDamage;
    float EMPHitTimer = 0.0f;
    float ProtectiveShellTimer = 0.0f;
    float GoldenTiresTimer = 0.0f;
    float VirusVictimTimer = 0.0f;
    bool bIsVirusContaminated = false;
    Attrib::Gen::pickups mOilSlickAttrib;
    float mSlowDownTime = 0.0f;
    SpinOutSettings mSpinoutSettings;
    float mWarpSpeedTimer = 0.0f;
    float mSmokeVisionTimer = 0.0f;  // positive while smoke blinds the driver
    float mSmokeVisionHitTime = 6.0f;
    bool mIsCop = false;
    bool mGatheringPickup = false;  // set by the AI while it goes for a pick-up
    bool mIsDoingSpinOut = false;
    float mBustedTimer = 0.0f;
    bool mDidFadeToBlack = false;
    IVehicle* mBustedCopCar = nullptr;  // not owned
    bool mIsInSpeedCameraZone = false;
    bool mHasObeyedSpeedLimit = true;
    float mSpeedLimit = 0.0f;  // miles per hour
    float mCameraResetTimer = 0.0f;
    int mNumCamerasObeyed = 0;
    int mNumCamerasViolated = 0;

private:
    IVehicle* GetVehicle() const;
    static eCarType FindCarType(const Attrib::Gen::pvehicle& attributes);
    void UpdateTimers(float dt);
    void UpdateSpeedCamera(float dt);
    void UpdateBusted(float dt);
    void PrintDebugStatus();
};
