// The driver layer of every police car. The police manager, the pursuit and
// its formations tell the car what to do through IPursuitAI (patrol, man a
// roadblock, bother the race leader, chase, hold a formation slot, run a
// support goal, give up); each is a goal switch plus a few flags, and the
// goals' actions do the driving. The layer also times how long the target
// has been out of sight and runs the siren and light bar from the pursuit.
#pragma once

#include "ai/AIVehiclePid.h"
#include "sim/interfaces/IPursuitAI.h"
#include "cars/VehicleFX.h"
#include "vehicle/GearboxTypes.h"
#include "world/DamageZone.h"

class AIVehiclePursuit : public AIVehiclePid, public IPursuitAI {
public:
    explicit AIVehiclePursuit(const BehaviorParams& bp);
    ~AIVehiclePursuit() override;

    // Spreads the police think tasks: 0, 0.125, ... 0.875, 0, ...
    static inline float mStagger = 0.0f;
    static constexpr float kStaggerStep = 0.125f;
    // Sight of the target is tested at most this often (s).
    static constexpr float kSightTestInterval = 0.25f;
    // The countdown before a car returns to its old target (s).
    static constexpr float kOldTargetTime = 20.0f;
    // A car that has not had a target yet counts as unseen this long (s).
    static constexpr float kNeverSeen = 99.0f;
    // The light bar's glare bits.
    static constexpr VehicleFX::ID kLightBar = static_cast<VehicleFX::ID>(0x7000u);
    // Whether every chasing car shows its number, action and goal on screen;
    // flipped from the debug keyboard's police page.
    static inline bool mPrintCopAction = false;
    static bool TogglePrintCopAction();

    // ---- IPursuitAI, and the driver's own
    void StartPatrol() override;
    void StartRoadBlock() override;
    void StartBothering1stRacer() override;
    void SetInPursuit(bool inPursuit) override { mInPursuit = inPursuit; }
    bool GetInPursuit() override { return mInPursuit; }
    void StartPursuit(AITarget* target, ISimable* simable, FormationType formation) override;
    void DoInPositionGoal() override { SetGoal(mInPositionGoal); }
    void EndPursuit() override;
    // The pursuit's own target; the vehicle's (const) one stays visible beside it.
    AITarget* GetPursuitTarget() override;
    using AIVehicle::GetPursuitTarget;
    bool StartSupportGoal() override;
    bool PursuitRequest() override;
    void SetInFormation(bool inFormation) override { mInFormation = inFormation; }
    bool GetInFormation() override { return mInFormation; }
    void SetInPosition(bool inPosition) override { mInPosition = inPosition; }
    bool GetInPosition() override { return mInPosition; }
    // This layer's own offset; the chasing goals steer to the base driver's.
    using AIVehicle::GetPursuitOffset;
    virtual void SetPursuitOffset(const UMath::Vector3& offset) { mPursuitOffset = offset; }
    virtual const UMath::Vector3& GetPursuitOffset() const { return mPursuitOffset; }
    void SetInPositionGoal(const UCrc32& goal) override { mInPositionGoal = goal; }
    const UCrc32& GetInPositionGoal() const override { return mInPositionGoal; }
    void SetInPositionOffset(const UMath::Vector3& offset) override { mInPositionOffset = offset; }
    const UMath::Vector3& GetInPositionOffset() const override { return mInPositionOffset; }
    void SetBreaker(bool breaker) override { mBreaker = breaker; }
    bool GetBreaker() override { return mBreaker; }
    void SetDamagedByPerp(bool damaged) override { mDamagedByPerp = damaged; }
    bool GetDamagedByPerp() override { return mDamagedByPerp; }
    SirenState GetSirenState() const override { return mSirenState; }
    float GetTimeSinceTargetSeen() const override { return mTimeSinceTargetSeen; }
    void ZeroTimeSinceTargetSeen() override { mTimeSinceTargetSeen = 0.0f; }
    const UCrc32& GetSupportGoal() const override { return mSupportGoal; }
    void SetSupportGoal(UCrc32 goal) override { mSupportGoal = goal; }
    void SetWithinEngagementRadius() override { mWithinEngagementRadius = true; }
    bool WasWithinEngagementRadius() const override { return mWithinEngagementRadius; }
    bool IsInvincible() const override { return mInvincible; }
    void SetInvincible(bool invincible) override { mInvincible = invincible; }
    void SetOldTarget(ISimable* target) override;
    ISimable* GetOldTarget() override { return mOldTarget; }
    float GetTimerBeforeReturning() override { return mTimerBeforeReturningToOldTarget; }
    void ClearTimerBeforeReturning() override { mTimerBeforeReturningToOldTarget = 0.0f; }
    int GetLapSpawned() override { return mLapSpawned; }
    void SetLapSpawned(int lap) override { mLapSpawned = lap; }
    virtual void UpdateSiren(float dt);

    // Where the target is, the way it faces and its speed (m/s): its car's
    // body while it has one, else the place it was given; false when the
    // target is not valid or its car has no body.
    static bool TargetPlace(const AITarget* target, UMath::Vector3& position, UMath::Vector3& direction,
                            float& speed);

    // ---- driver
    void Update(float dt) override;
    void ResetInternals() override;

protected:
    bool IsHelicopter() const;
    // The cop-action line of this car.
    void PrintCopAction();
    // The glare bits of the light bar on or off.
    void SetLightBar(bool on);

    bool mInPursuit = false;
    bool mBreaker = false;
    bool mDamagedByPerp = false;
    bool mTargettingPlayer = false;
    int mPursuitNum = 0;
    SirenState mSirenState = SIREN_OFF;
    bool mSirenInit = false;
    bool mInFormation = false;
    bool mInPosition = false;
    bool mWithinEngagementRadius = false;
    UMath::Vector3 mPursuitOffset = UMath::Vector3::kZero;
    UMath::Vector3 mInPositionOffset{};
    UCrc32 mInPositionGoal;
    float mTimeSinceTargetSeen = kNeverSeen;
    float mVisibiltyTestTimer = 0.0f;
    UCrc32 mSupportGoal;
    bool mInvincible = false;
    ISimable* mOldTarget = nullptr;
    float mTimerBeforeReturningToOldTarget = 0.0f;
    int mLapSpawned = -1;
};
