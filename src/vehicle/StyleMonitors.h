// Vehicle monitors of the style scoring: small recorders of a car's recent
// motion (heading range, speeds, nearby bodies, trigger boxes touched, slip
// angle, altitude, velocity), updated with the styles and reset after
// collisions. A reset takes effect at the monitor's next update.
#pragma once

#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyPassive.h"

class IVehicle;
class IRigidBody;

namespace Style {

// The vehicle's rigid body; asserts that the vehicle, its simable and its body exist.
IRigidBody* GetVehicleRigidBody(IVehicle* vehicle);

class VehicleMonitor {
public:
    virtual ~VehicleMonitor() {}
    virtual void Update(IVehicle* vehicle, float dt) = 0;
    virtual void Reset() { mShouldReset = true; }

protected:
    // True once after a reset was asked for: the monitor clears its data.
    bool TakeReset()
    {
        const bool reset = mShouldReset;
        mShouldReset = false;
        return reset;
    }
    bool mShouldReset = false;
};

// The two directions furthest apart among those of the last mSamplingDuration seconds.
class GreatestRange : public VehicleMonitor {
public:
    struct Sample {
        UMath::Vector3 value;
        float time;
    };
    static constexpr unsigned int kMaxSamples = 50;

    explicit GreatestRange(float samplingDuration) : mSamplingDuration(samplingDuration) {}
    const Sample& GetMin() const { return mMin; }
    const Sample& GetMax() const { return mMax; }
    float GetDotProduct() const { return mDotProduct; }

protected:
    // A queue of the newest samples.
    struct Queue {
        Sample items[kMaxSamples + 1];
        unsigned int head = 0, count = 0;
        void Push(const Sample& s);
        const Sample& Front() const { return items[head]; }
        void Pop();
        void Clear() { head = count = 0; }
    };

    void UpdateRange(const UMath::Vector3& value, float dt);
    void ResetRange(const UMath::Vector3& value);

    float mSamplingDuration;
    Queue mPotentialMinima, mPotentialMaxima;
    float mDotProduct = 1.0f;
    Sample mMin{{0.0f, 0.0f, 0.0f}, 0.0f}, mMax{{0.0f, 0.0f, 0.0f}, 0.0f};
    float mLastUpdate = 0.0f;
    float mTime = 0.0f;

private:
    void UpdateExtreme(Sample& extreme, Queue& queue, const Sample& other, const UMath::Vector3& value);
};

class HeadingRange : public GreatestRange {
public:
    using GreatestRange::GreatestRange;
    void Update(IVehicle* vehicle, float dt) override;

private:
    UMath::Vector3 mCurrent{0.0f, 0.0f, 1.0f};
};

// The car's speed once a second, newest first; negative while going backwards.
class RecentSpeeds : public VehicleMonitor {
public:
    static constexpr int kNumSpeeds = 10;
    void Update(IVehicle* vehicle, float dt) override;
    const float* GetSpeeds() const { return mSpeeds; }

private:
    float mTimeSinceUpdate = 0.0f;
    float mSpeeds[kNumSpeeds] = {};
};

// Bodies kept while they are further than a distance from the car.
class NearObjects : public VehicleMonitor {
public:
    static constexpr unsigned int kMaxObjects = 16;
    explicit NearObjects(float distance) : mDistanceSqr(distance * distance) {}
    void Update(IVehicle* vehicle, float dt) override;
    void Invoke(IRigidBody* body);
    bool IsNear(const IRigidBody* body) const;
    unsigned int GetNumObjects() const { return mNumObjects; }

private:
    IRigidBody* mObjects[kMaxObjects] = {};
    unsigned int mNumObjects = 0;
    UMath::Vector3 mPosition{0.0f, 0.0f, 0.0f};
    float mDistanceSqr;
};

// The trigger boxes of one name the car touches: touching now, and left since the last update.
class PassiveCollisions : public VehicleMonitor {
public:
    using Info = RigidBody::PassiveCollisionInfo;
    static constexpr int kMaxInfos = RigidBody::PassiveCollisionCache::kEntries;
    struct Set {
        Info items[kMaxInfos];
        int count = 0;
        bool Contains(const Info& info) const;
        void Add(const Info& info);
    };
    explicit PassiveCollisions(UCrc32 boxName) : mBoxName(boxName) {}
    void Update(IVehicle* vehicle, float dt) override;
    const Set& GetOngoing() const { return mOngoing; }
    const Set& GetDone() const { return mDone; }

private:
    Set mOngoing, mCurrent, mDone;
    UCrc32 mBoxName;
};

class SlipAngle : public VehicleMonitor {
public:
    void Update(IVehicle* vehicle, float dt) override;
    float GetMax() const { return mMaxSlipAngle; }
    float GetLatest() const { return mLatestSlipAngle; }

private:
    float mMaxSlipAngle = 0.0f, mLatestSlipAngle = 0.0f;
};

class Altitude : public VehicleMonitor {
public:
    void Update(IVehicle* vehicle, float dt) override;
    float GetMax() const { return mMaxAltitude; }
    float GetLatest() const { return mLatestAltitude; }
    bool GetGroundContact() const { return mGroundContact; }

private:
    float mMaxAltitude = 0.0f, mLatestAltitude = 0.0f;
    bool mGroundContact = true;
};

class Velocity : public VehicleMonitor {
public:
    void Update(IVehicle* vehicle, float dt) override;
    const UMath::Vector3& GetLatest() const { return mLatestVelocity; }

private:
    UMath::Vector3 mLatestVelocity{0.0f, 0.0f, 0.0f};
};

}  // namespace Style
