// The police manager as other subsystems see it; the singleton is null when
// no police manager runs.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"

// Controls the police from outside: callers spawn cops by several routes, start, switch and end
// pursuits, limit or lock out new cops, and ask how many are active. They reach the manager
// through the singleton, which has to be checked for null before a call. Spawn requests answer
// with a bool, so callers should not assume that a cop appeared.
class GCharacter;
class ISimable;
class IVehicle;
class eView;

// The disable switch is an inline static, so it can be set or read while no manager exists; the
// virtual calls need a live one.
class ICopMgr : public UCOM::IUnknown, public UTL::Collections::Singleton<ICopMgr> {
public:
    static const char* _IName() { return "ICopMgr"; }
    explicit ICopMgr(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ICopMgr() override {}

    // 1 keeps the police out of the world.
    static inline int mDisableCops = 0;

    virtual bool VehicleSpawningEnabled(bool force) = 0;
    virtual void EvadeAllPursuits() = 0;
    virtual void ResetCopsForRestart(bool kill) = 0;
    virtual bool IsCopRequestPending() = 0;
    virtual bool IsCopSpawnPending() const = 0;
    // Position and direction are non-const references: pass variables, not temporaries, and expect
    // that an implementation is able to change them.
    virtual bool SpawnCop(UMath::Vector3& position, UMath::Vector3& direction, const char* name, bool inPursuit,
                          bool inRoadBlock, bool botherOnly1stRacer, int viewportFlags) = 0;
    // Without arguments, the choice of place, car and target is left to the manager.
    virtual bool SpawnCop() = 0;
    virtual bool SpawnCop(UMath::Vector3& position, UMath::Vector3& direction, GCharacter* character,
                          ISimable* target) = 0;
    virtual bool SpawnEliminationRaceCop(UMath::Vector3& position, UMath::Vector3& direction, int ranking,
                                         const char* name) = 0;
    virtual bool SpawnBotherCop() = 0;
    virtual bool SpawnPatrolCar() = 0;
    virtual void AllCopsFlee() = 0;
    virtual bool PlayerPursuitHasCop() const = 0;
    virtual void ForceCopsFormation(int type, float seconds) = 0;
    virtual bool CanPursueRacers() = 0;
    virtual bool IsPlayerPursuitActive() = 0;
    virtual int GetNumCopsInPlayerPursuit(ISimable* target) = 0;
    virtual void LockoutCops(bool lockout) = 0;
    // Paired with AllowNewPursuitsOrCops; LockoutCops is a separate control, with a remaining time
    // that can be queried.
    virtual void NoNewPursuitsOrCops() = 0;
    virtual void AllowNewPursuitsOrCops() = 0;
    virtual void PursueWithThreatParams(float lowThreat, float highThreat, ISimable* target) = 0;
    virtual float GetLockoutTimeRemaining() const = 0;
    virtual bool AddTargetPursuer(IVehicle* vehicle, ISimable* target) = 0;
    virtual bool RemoveTargetPursuer(IVehicle* vehicle) = 0;
    virtual bool RefreshPursuitTarget() = 0;
    // A null pointer is the one way this return type can say that no cop is in range, so test it
    // before use.
    virtual IVehicle* GetClosestCop(const UMath::Vector3& position, const float maximumDistance) = 0;
    virtual int GetActiveCops() = 0;
    virtual void SetMaxCops(int count) = 0;
    virtual void EndPursuit() = 0;
    virtual void ResetDeploymentCount() = 0;
    // Swapping the two simables, or the two bools, still compiles, so keep to the order shown.
    virtual void SwitchPursuit(ISimable* from, ISimable* to, bool remember, int maximumCount, bool retargetOld) = 0;
    virtual bool DidOneCopSpawned() = 0;
    virtual void ResetOneCopSpawned() = 0;
    virtual void RenderCopIcons(eView* view) = 0;
    virtual void ClearCopsInViewport(unsigned int viewportFlags) = 0;
    virtual void ClearExtraCops(ISimable* target) = 0;
};
