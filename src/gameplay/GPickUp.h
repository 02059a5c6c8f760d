// Pick-ups: the objects lying on the road or carried by a car, the kinds
// that aim at a car, and the manager that keeps the live ones.
// Interim: a pick-up is a record of its kind, place and carrier; the manager
// lists at most 100 and counts the button presses and releases it is asked
// to fake, until the pick-up rules are built.
#pragma once

#include "core/umath/UMathTypes.h"
#include "gameplay/ePickUpType.h"

class GRuntimeInstance;
class ISimable;
class IVehicle;

class GPickUp {
public:
    explicit GPickUp(ePickUpType type) : mType(type) {}
    virtual ~GPickUp() {}
    const UMath::Vector3& GetPosition() const { return mPosition; }
    // The car carrying it; null while it lies free.
    IVehicle* GetCarrier() const { return mCarrier; }

    // Drops the pick-up from the car carrying it. Interim: clears the carrier
    // and counts the drops; the racer's side and the used message come with
    // the pick-up rules.
    void DeattachFromCarrier()
    {
        mCarrier = nullptr;
        ++mDetaches;
    }

    ePickUpType mType;
    bool mIsActive = true;
    // Replaced by a newer one its carrier gathered: to be deleted.
    bool mIsMarkedAsDelete = false;
    UMath::Vector3 mPosition{0.0f, 0.0f, 0.0f};
    IVehicle* mCarrier = nullptr;
    int mPresses = 0;
    int mReleases = 0;
    int mDetaches = 0;
};

// A rocket homing on a car.
class GPickUpRocket : public GPickUp {
public:
    GPickUpRocket() : GPickUp(ePickUpType_Rocket) {}
    IVehicle* getTargetVehicle() const { return mTarget; }
    // Seconds since the target went out of sight; 0 while in sight.
    float getTimeSinceLostSightOfTarget() const { return mTimeSinceLostSight; }
    IVehicle* mTarget = nullptr;
    float mTimeSinceLostSight = 0.0f;
};

class GPickUpHeatOpponents : public GPickUp {
public:
    GPickUpHeatOpponents() : GPickUp(ePickUpType_HeatOpponents) {}
    IVehicle* getTargetVehicle() const { return mTarget; }
    IVehicle* mTarget = nullptr;
};

class GPickUpLongRangeRocket : public GPickUp {
public:
    GPickUpLongRangeRocket() : GPickUp(ePickUpType_LongRangeRocket) {}
    // Squared radius of the blast.
    float GetAOESquareDistance() const { return mAOESquareDistance; }
    float mAOESquareDistance = 0.0f;
};

class GPickUpEMP : public GPickUp {
public:
    GPickUpEMP() : GPickUp(ePickUpType_EMP) {}
    // The EMP now in effect; null when none is.
    static GPickUpEMP* GetMostRecentActiveEMP() { return sMostRecentActive; }
    // Seconds an EMP shakes its victim and keeps it hit.
    static float GetEMPRumbleDuration();
    static inline GPickUpEMP* sMostRecentActive = nullptr;
};

class GPickUpManager {
public:
    static constexpr int kMaxPickUps = 100;

    // Lists a live pick-up; false when the list is full.
    bool Add(GPickUp* pickUp)
    {
        if (mCount == kMaxPickUps) return false;
        mPickUps[mCount++] = pickUp;
        return true;
    }
    int GetCount() const { return mCount; }
    GPickUp* Get(int i) const { return i >= 0 && i < mCount ? mPickUps[i] : nullptr; }
    void Update(float dt) { (void)dt; }
    // Forgets every pick-up (their owners delete them) and every spawner.
    void ReleaseAll()
    {
        mCount = 0;
        mNumFixedSpawners = 0;
    }
    void Init() { ReleaseAll(); }
    // Interim: the markers where a pick-up lies ready are listed (up to
    // kMaxFixedSpawners); spawning at them comes with the pick-up rules.
    void AddFixedPickupSpawner(GRuntimeInstance* marker)
    {
        if (marker != nullptr && mNumFixedSpawners < kMaxFixedSpawners) mFixedSpawners[mNumFixedSpawners++] = marker;
    }
    int GetNumFixedSpawners() const { return mNumFixedSpawners; }
    GRuntimeInstance* GetFixedSpawner(int i) const
    {
        return i >= 0 && i < mNumFixedSpawners ? mFixedSpawners[i] : nullptr;
    }
    static constexpr int kMaxFixedSpawners = 64;
    // Fires a carried pick-up as if its button were pressed, then released.
    void OnTriggerPickUpPress(GPickUp* pickUp) { ++pickUp->mPresses; }
    void OnTriggerPickUpRelease(GPickUp* pickUp) { ++pickUp->mReleases; }
    // The player's use button: the pick-up the racer of `simable` carries, if any.
    // Interim: fired as above; the carrier and warp-speed tests come with the pick-up rules.
    void OnTriggerPickUpPress(ISimable* simable);
    void OnTriggerPickUpRelease(ISimable* simable);

private:
    GPickUp* mPickUps[kMaxPickUps] = {};
    int mCount = 0;
    GRuntimeInstance* mFixedSpawners[kMaxFixedSpawners] = {};
    int mNumFixedSpawners = 0;
};
