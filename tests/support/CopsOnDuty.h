// A police manager as far as heat, pick-ups and debug commands ask it: the
// active cops, whether a first police car has spawned, and the last pursuit
// switch, clearing of extra police cars and forced formation; everything
// else does nothing.
#pragma once

#include "core/com/UCOM.h"
#include "sim/interfaces/ICopMgr.h"

// Answers the few police questions that matter to a test from public members, and records the
// commands a test wants to see arrive. A test sets mActive and mSpawned before running the code,
// then reads mSwitched, mCleared and the forced formation afterwards. Each record holds the latest
// call only, so a second call overwrites the first. The remaining overrides return false, zero or
// null, or do nothing, so no police car is ever created through this object.
class CopsOnDuty : public UCOM::Object, public ICopMgr {
public:
    CopsOnDuty() : UCOM::Object(1), ICopMgr(this) {}
    int mActive = 0;
    bool mSpawned = false;
    int GetActiveCops() override { return mActive; }
    bool DidOneCopSpawned() override { return mSpawned; }

    bool VehicleSpawningEnabled(bool) override { return false; }
    void EvadeAllPursuits() override {}
    void ResetCopsForRestart(bool) override {}
    bool IsCopRequestPending() override { return false; }
    bool IsCopSpawnPending() const override { return false; }
    bool SpawnCop(UMath::Vector3&, UMath::Vector3&, const char*, bool, bool, bool, int) override { return false; }
    bool SpawnCop() override { return false; }
    bool SpawnCop(UMath::Vector3&, UMath::Vector3&, GCharacter*, ISimable*) override { return false; }
    bool SpawnEliminationRaceCop(UMath::Vector3&, UMath::Vector3&, int, const char*) override { return false; }
    bool SpawnBotherCop() override { return false; }
    bool SpawnPatrolCar() override { return false; }
    void AllCopsFlee() override {}
    bool PlayerPursuitHasCop() const override { return false; }
    // Only stores the request; no formation is started and the seconds do not count down.
    void ForceCopsFormation(int type, float seconds) override
    {
        mForcedFormation = type;
        mForcedSeconds = seconds;
    }
    // Minus one in both fields marks that no formation has been forced yet, provided the test
    // itself does not pass -1.
    int mForcedFormation = -1;
    float mForcedSeconds = -1.0f;
    bool CanPursueRacers() override { return false; }
    bool IsPlayerPursuitActive() override { return false; }
    int GetNumCopsInPlayerPursuit(ISimable*) override { return 0; }
    void LockoutCops(bool) override {}
    void NoNewPursuitsOrCops() override {}
    void AllowNewPursuitsOrCops() override {}
    void PursueWithThreatParams(float, float, ISimable*) override {}
    float GetLockoutTimeRemaining() const override { return 0.0f; }
    bool AddTargetPursuer(IVehicle*, ISimable*) override { return false; }
    bool RemoveTargetPursuer(IVehicle*) override { return false; }
    bool RefreshPursuitTarget() override { return false; }
    IVehicle* GetClosestCop(const UMath::Vector3&, const float) override { return nullptr; }
    void SetMaxCops(int) override {}
    void EndPursuit() override {}
    void ResetDeploymentCount() override {}
    struct Switch {
        ISimable* from = nullptr;
        ISimable* to = nullptr;
        bool remember = false;
        int maximumCount = 0;
        bool retargetOld = false;
    };
    void SwitchPursuit(ISimable* from, ISimable* to, bool remember, int maximumCount, bool retargetOld) override
    {
        // Fills the fields by position, so the order must stay that of the members of Switch.
        mSwitched = {from, to, remember, maximumCount, retargetOld};
    }
    void ResetOneCopSpawned() override {}
    void RenderCopIcons(eView*) override {}
    void ClearCopsInViewport(unsigned int) override {}
    // A call with null leaves the same value as no call at all, so a test needs a real simable to
    // see that the call came.
    void ClearExtraCops(ISimable* around) override { mCleared = around; }
    // Starts with null pointers and a zero count, which is how it reads until the first switch.
    // The simables are only pointed at, not owned.
    Switch mSwitched;
    ISimable* mCleared = nullptr;
};
