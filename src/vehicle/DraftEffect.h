// The slipstream of racing cars: inside a leader's cone a car is pulled to
// the leader's line, kept a springy gap behind it, given a torque bonus and,
// outside drag races, has its drift nitrous refilled.
#pragma once

#include "physics/VehicleBehavior.h"
#include "sim/interfaces/IVehicle.h"

class IEngine;
class IRigidBody;

class DraftEffect : public VehicleBehavior {
public:
    explicit DraftEffect(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);

    void Reset() override { SyncTelluxValues(); }
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32&) override {}

    // Drafts one leader.
    virtual void Invoke(IVehicle& otherVehicle, float draftingFactor);

    bool IsInDraftZone() const { return mInDraftZoneThisFrame; }
    float GetAccelerationBonus() const { return mAccelerationBonusThisFrame; }

private:
    void SyncTelluxValues();
    void TestForDrafting(float draftingFactor, eVehicleList list);
    bool IsDragStyle() const;

    IRigidBody* mRigidBody;
    IEngine* mEngine;
    bool mInDraftZoneLastFrame;
    bool mInDraftZoneThisFrame;
    float mAccelerationBonusThisFrame;
    float mMinSpeed;
    float mConeHeadOffset;
    float mMaxDist;
    float mPushMaxDist;
    float mConeMinAlignment;
    float mMinDist;
    float mTangentForceFactor;
    float mTangentDragForceFactor;
    float mLateralForceFactor;
    float mLateralForceDamper;
    float mPushForceFactor;
    float mPushForceDamper;
    float mNosRechargeRate;
};
