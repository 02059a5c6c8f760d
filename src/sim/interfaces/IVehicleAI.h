// An AI driver: driving targets and flags, road navigation, rivalries,
// avoidance, spawning, pursuits, goals and actions, skill and race progress.
#pragma once

#include "ai/AIAvoidable.h"
#include "ai/AISkill.h"
#include "ai/AILaneSelection.h"
#include "core/com/UCOM.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GRaceAIProfiles.h"

// The types declared here are used below only through pointers and references. AIAvoidable is not
// among them, because AIAvoidable::List cannot be named from a mere declaration; that is why its
// header is included.
class AIPursuit;
class AIRoadBlock;
class AISplinePath;
class AITarget;
class ISimable;
class IVehicle;
struct WRoad;
class WRoadNav;
class WRoadNavInfluence;
namespace Attrib {
class Collection;
namespace Gen { class aivehicle; }
}  // namespace Attrib

// Unlike IVehicle, this interface puts its objects in no list. IVehicle::GetAIVehiclePtr leads
// from a vehicle to its driver, and GetVehicle leads back.
class IVehicleAI : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IVehicleAI"; }
    explicit IVehicleAI(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IVehicleAI() override {}

    virtual ISimable* GetSimable() const = 0;
    virtual IVehicle* GetVehicle() const = 0;
    virtual AISplinePath* GetSplinePath() = 0;
    // Takes a time rather than an on or off flag, and the getter below returns a float of the same
    // kind.
    virtual void SetReverseOverride(float time) = 0;
    virtual float GetReverseOverride() = 0;
    virtual unsigned int GetDriveFlags() const = 0;
    virtual void ClearDriveFlags() = 0;
    virtual void DoReverse() = 0;
    virtual void DoSteering() = 0;
    virtual void DoGasBrake() = 0;
    virtual void DoDriving(unsigned int flags) = 0;
    virtual void DoNOS(bool force) = 0;
    virtual bool GetNOSAllowed() const = 0;
    virtual float GetDriveSpeed() = 0;
    virtual void SetDriveSpeed(float speed) = 0;
    virtual void SetDriveTarget(const UMath::Vector3& target) = 0;
    virtual float GetLookAhead() = 0;
    virtual const UMath::Vector3& GetDriveTarget() = 0;
    virtual WRoadNav* GetDriveToNav() = 0;  // null when the driver keeps none
    virtual bool GetDrivableToDriveToNav() = 0;
    virtual bool ResetDriveToNav(eLaneSelection lane) = 0;
    virtual bool ResetVehicleToRoadNav(WRoadNav* nav) = 0;
    // Names the place by road segment, node and parameter instead of by a navigator. The narrow
    // types convert silently: with a 16-bit short, segment 40000 would arrive as -25536, so keep
    // values in range before the call.
    virtual bool ResetVehicleToRoadNav(short segment, char node, float param) = 0;
    // Works from a free position and direction, for callers that have no navigator or segment.
    // Like the two resets above it reports through a bool, which the caller should check.
    virtual bool ResetVehicleToRoadPos(const UMath::Vector3& position, const UMath::Vector3& direction) = 0;
    virtual float GetPathDistanceRemaining() = 0;
    virtual AITarget* GetTarget() const = 0;
    virtual bool GetDrivableToTargetPos() const = 0;
    virtual bool GetDrivableToPursuitTargetPos() const = 0;
    virtual AITarget* GetPursuitTarget() const = 0;
    virtual void UpdateRivalries(float dt) = 0;
    virtual int NumRivalriesWith(int racer) = 0;
    // The overloads differ only in the argument type. A literal 0 picks the int version and means
    // racer 0, while nullptr picks this one; IsRivalsWith below behaves the same way.
    virtual int NumRivalriesWith(ISimable* racer) = 0;
    virtual bool IsRivalsWith(int racer) = 0;
    virtual bool IsRivalsWith(ISimable* racer) = 0;
    virtual void RivalryOnRam(int racer, float impulse) = 0;
    virtual void RivalryOnCopTipoff(int racer) = 0;
    virtual const AIAvoidable::List& GetAvoidableList() = 0;
    virtual void SetAvoidableRadius(float radius) = 0;
    virtual float GetTopSpeed() const = 0;
    virtual float GetAcceleration(float speed) const = 0;
    // Two points come back through the reference arguments, with a bool beside them as the
    // outcome. The method is const, so asking does not need a mutable driver.
    virtual bool GetWorldAvoidanceInfo(float dt, UMath::Vector3& leftOut, UMath::Vector3& rightOut) const = 0;
    virtual bool HasWorldCollision(const UMath::Vector3& position) = 0;
    virtual float GetLastSpawnTime() = 0;
    virtual void SetSpawned() = 0;
    virtual void UnSpawn() = 0;
    virtual bool CanRespawn(bool respawnAvailable) = 0;
    virtual const Attrib::Gen::aivehicle& GetAttributes() const = 0;
    virtual void EnableSimplePhysics() = 0;
    virtual bool IsSimplePhysicsActive() = 0;
    virtual void DisableSimplePhysics(bool force) = 0;
    virtual AIPursuit* GetPursuit() = 0;  // null when in none
    // This interface has no matching detach call; GetPursuit is how a caller finds out whether a
    // pursuit is attached.
    virtual void AttachPursuit(AIPursuit* pursuit) = 0;
    virtual void AttachRoadBlock(AIRoadBlock* roadBlock) = 0;
    // The reference is not const and there is no setter for the offset, so this one method serves
    // for both reading and writing it. The seek-ahead and far-future vectors below are const and
    // read-only.
    virtual UMath::Vector3& GetPursuitOffset() = 0;
    virtual AIRoadBlock* GetRoadBlock() = 0;
    virtual float GetStunTime() = 0;
    virtual void SetStunTime(float time) = 0;
    virtual const UMath::Vector3& GetSeekAheadPosition() = 0;
    virtual const UMath::Vector3& GetFarFuturePosition() = 0;
    virtual const UMath::Vector3& GetFarFutureDirection() = 0;
    virtual const WRoad* GetCurrentRoad() = 0;
    virtual const WRoad* GetFutureRoad() = 0;
    virtual bool IsCurrentGoal(const UCrc32& goal) = 0;
    // Goals are set, compared and returned as hashes, so this yields no readable text. Actions
    // work alike, but GetActionNameString also offers a string for them.
    virtual const UCrc32& GetGoalName() = 0;
    virtual void SetGoal(const UCrc32& goal) = 0;
    virtual bool IsGoalAccomplished() = 0;
    virtual void ResetVehicleCollisionReactions() = 0;
    virtual bool IsCurrentAction(const UCrc32& action) = 0;
    virtual const UCrc32& GetActionName() = 0;
    virtual const char* GetActionNameString() = 0;
    virtual float GetSkill() const = 0;
    virtual float GetBaseSkill() const = 0;
    virtual float GetPercentRaceComplete() const = 0;
    virtual bool IsCrashed() const = 0;
    // The const on the parameter is not part of the signature, so an override may leave it out and
    // still match.
    virtual void SetCrashed(const bool crashed) = 0;
    virtual bool IsOnHighway() const = 0;
    virtual WRoadNavInfluence* GetNavInfluence() = 0;
    virtual bool IsCopVehicle() = 0;
    virtual void SetAIProfile(GRace::AIRacerProfile profile) = 0;
    virtual GRace::AIRacerProfile GetAIProfile() = 0;
    virtual const Attrib::Collection* GetAIProfileCollection() = 0;
    // Overloads the GetSkill above, which takes no arguments. That one is const and this one is
    // not, so a const IVehicleAI can reach only the version without a skill selector.
    virtual float GetSkill(AISkill skill, bool raw) = 0;
    // The distance comes back through the first argument for the given lap; test the returned bool
    // before relying on it.
    virtual bool GetVehicleRaceDistance(float& distance, int lap) = 0;
    virtual void UpdateWrongWay(float dt) = 0;
    virtual bool IsFacingWrongWay() const = 0;
    virtual WRoadNav* GetRaceDistanceRoadNav() = 0;
};
