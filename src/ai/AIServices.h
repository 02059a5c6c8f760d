// AI calls of the kernel, cameras and events: look-back, remote-car
// extrapolation, spike strips and avoidables.
// Interim: each records what was asked of it until AI is built; the
// avoidable list and the pursuit's target are the least the road navigator reads.
#pragma once

#include "ai/AIAvoidable.h"
#include "ai/AIMath.h"
#include "ai/AITypesInterim.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "core/com/UCOM.h"
#include "physics/PhysicsTypes.h"

class ISimable;
class IVehicle;
class IVehicleAI;

// Interim: what an AI driver must steer round, in the order it lists them,
// until the AI builds its own list; entries that are bodies are avoided.
class AIAvoidableList {
public:
    static constexpr int kMaxAvoidables = 32;
    int size() const { return mCount; }
    UCOM::IUnknown* operator[](int i) const { return mItems[i]; }
    void push_back(UCOM::IUnknown* item)
    {
        if (mCount < kMaxAvoidables) mItems[mCount++] = item;
    }
    void clear() { mCount = 0; }

private:
    UCOM::IUnknown* mItems[kMaxAvoidables] = {};
    int mCount = 0;
};

class AIVehicleHuman {
public:
    // Forces the local player's look-back camera on or off.
    static void SetForcedLookBack(bool on) { sForcedLookBack = on; }
    static inline bool sForcedLookBack = false;
};

// The extrapolation record of a remote car.
class ExtrapolatedCar {
public:
    ExtrapolatedCar(int carType, DriverClass driver) : mCarType(carType), mDriver(driver) {}
    int mCarType;
    DriverClass mDriver;
};

class AIPursuit {
public:
    // Interim: the live pursuits, in the order they began (at most kMaxLive
    // are listed), until pursuits are built.
    static constexpr int kMaxLive = 8;
    static inline AIPursuit* sLive[kMaxLive] = {};
    static inline int sNumLive = 0;
    AIPursuit()
    {
        if (sNumLive < kMaxLive) sLive[sNumLive++] = this;
    }
    ~AIPursuit()
    {
        for (int i = 0; i < sNumLive; ++i) {
            if (sLive[i] != this) continue;
            for (int j = i + 1; j < sNumLive; ++j) sLive[j - 1] = sLive[j];
            --sNumLive;
            break;
        }
    }
    AIPursuit(const AIPursuit&) = delete;
    AIPursuit& operator=(const AIPursuit&) = delete;
    // Interim: the pursued car's threat level changed (raised when up);
    // the newest change is kept.
    void ThreatChange(int level, bool up)
    {
        mThreatLevel = level;
        mThreatRaised = up;
        ++mThreatChanges;
    }
    int mThreatLevel = 0;
    bool mThreatRaised = false;
    int mThreatChanges = 0;
    // Interim: the pursued car, set by whoever starts the pursuit.
    ISimable* GetTarget() const { return mTarget; }
    ISimable* mTarget = nullptr;
    // Interim: the nearest roadblock cop and its distance (metres), set by
    // whoever places the roadblock.
    IVehicle* GetNearestCopInRoadblock(float* distance) const
    {
        if (distance != nullptr) *distance = mDistanceToNearestCopInRoadblock;
        return mNearestCopInRoadblock;
    }
    IVehicle* mNearestCopInRoadblock = nullptr;
    float mDistanceToNearestCopInRoadblock = 0.0f;
    // Interim: seconds left of the formation the cops fly, set by its owner.
    float mActiveFormationTime = 0.0f;
    // This car hit a spike strip.
    void SpikesHit(IVehicleAI* car) { mLastSpiked = car; ++mSpikeHits; }
    IVehicleAI* mLastSpiked = nullptr;
    int mSpikeHits = 0;

    // ---- Interim: what the police drivers ask of their pursuit.
    // The pursued car's level record, or none.
    const Attrib::Gen::pursuitlevels* GetPursuitLevelAttrib()
    {
        IPerpetrator* perp = mTarget != nullptr ? UCOM::QueryInterface<IPerpetrator>(mTarget) : nullptr;
        return perp != nullptr ? &perp->GetPursuitLevelAttrib() : nullptr;
    }
    // Switches to the formation at once; the newest is kept.
    void SetForcedFormation(FormationType type) { mForcedFormation = type; }
    FormationType mForcedFormation = FORMATION_INVALID;
    bool mIsBotherPursuit = false;
    bool mPursuitLocked = false;
};
