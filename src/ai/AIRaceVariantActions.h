// Special drivers on the racing line: the police car chasing its target, the
// car that harasses the race leader, and the tutorial opponent that keeps
// pace with the player.
#pragma once

#include "ai/AIActionRace.h"

class AIPursuit;
class ISimable;
class IRigidBody;
class IVehicle;

// The police chase along the racing line, holding a speed relative to the
// target and its formation slot.
class AIActionPursuitRacer : public AIActionRace {
public:
    explicit AIActionPursuitRacer(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    // The spawned car stays removable this long before it may report itself busy (s).
    static constexpr float fMinTimeBeforeUnspawn = 1.0f;
    // Squared distance (m^2) past which a chase ends outside elimination races.
    static constexpr float kLostTargetDistSq = 40000.0f;

    bool CanBeAttempted(float dt) override;
    bool IsFinished() override;
    void Update(float dt) override;
    void GetDesiredSpeedAndAccel(float dt, float& speed, float& accel) override;
    bool WantNOS(float speed, float accel) override;

    virtual void CheckTargetVehicleIsAhead(float dt);
    virtual void CheckTargetOffsetIsAhead(float) {}
    virtual bool IsVisibleOnViewSince(int view, float time);
    virtual bool IsTargetInFrontOfMe();
    virtual bool IsPositionInFrontOfMe(UMath::Vector3 position);
    virtual float DistBetweenTarget();

    // The signed distance to the target along a lapped route (positive: the
    // target is ahead), pushed out by the formation distance.
    static float SignedRouteOffset(float targetDist, float ownDist, float lapLength, float formationDist);
    // The least chase speed of the career cup.
    static float CopMinimumSpeed(int cupIndex);
    // The career cup the player is in; the first when the game data says nothing.
    static int CareerCupIndex();

    // What the speed regulation knows of the chase.
    struct Chase {
        float targetSpeed = 0.0f;
        float ownSpeed = 0.0f;
        bool hasTargetVehicle = true;
        bool inFormation = false;
        float formationDist = 0.0f;
        bool elimination = false;
        int cupIndex = 0;
    };
    // Regulates `speed` (the skill-based speed) against the target; true when
    // the chase should be given up.
    bool RegulateSpeed(float dt, const Chase& chase, float& speed);

    float mDistanceToTargetOffset = 0.0f;
    bool mTargetOffsetIsAhead = true;
    bool mForbiddenToBoost = false;
    float mTargetIsStopTimer = 0.0f;

protected:
    AIPursuit* Pursuit() const;
    void UpdateRacerTargetFinishedRacing();
    void EndPursuit();
};

// Chases the race leader, retargeting whenever the lead changes.
class AIActionBotherFirstRacer : public AIActionRaceBase {
public:
    explicit AIActionBotherFirstRacer(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    // Beyond this distance ahead (m) the chase speed is not recomputed.
    static constexpr float kChaseRange = 200.0f;

    bool CanBeAttempted(float dt) override;
    void BeginAction(float dt) override;
    void Update(float dt) override;
    void GetDesiredSpeedAndAccel(float dt, float& speed, float& accel) override;
    bool WantNOS(float, float) override { return false; }

    virtual bool IsFirstRacerInFrontOfMe();
    virtual float DistBetweenFirstRacer();

    // The chase speed for a leader `dist` metres ahead along its heading;
    // false (speed untouched) when the leader is out of range.
    static bool ChaseSpeed(float leaderSpeed, float dist, float maxSpeedKmh, float& speed);

    IVehicle* mTarget1stVehicle = nullptr;
    ISimable* mTarget1stRacer = nullptr;
    IRigidBody* mTarget1stRB = nullptr;
    bool mJustSpawned = true;

protected:
    void TakeLeader(ISimable* leader);

    // Kept for the updates in which the leader is out of range.
    float mLastSpeed = 0.0f;
    float mLastAccel = 0.0f;
};

// The tutorial opponent: full pace while the player is ahead, its own
// best-skill pace otherwise.
class AIActionTutorialRacer : public AIActionRaceBase {
public:
    explicit AIActionTutorialRacer(AIActionParams* params);
    static AIAction* Construct(AIActionParams* params);

    void Update(float dt) override;
    void GetDesiredSpeedAndAccel(float dt, float& speed, float& accel) override;
    bool WantNOS(float, float) override { return false; }

    // Whether the target is ahead, from the two cars' shares of the lap (%);
    // a gap above half a lap is the lap line between them.
    static bool TargetIsAhead(float ownPctLap, float targetPctLap);

    bool mTargetIsAhead = false;
    float mDistanceToTarget = 0.0f;
};
