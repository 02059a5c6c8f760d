// The gameplay damage of one car: hit points that car, world and pick-up hits
// take away and repairs give back, the scalars that weigh those hits, the
// visual level of the ten damage zones, steam on a badly damaged car, and the
// police heat that hitting police and traffic earns.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"
#include "world/DamageZone.h"

class AcidEffect;
class IRigidBody;
class ISimable;

enum eDamageClass {
    eDamageClass_None = 0,
    eDamageClass_Low = 1,
    eDamageClass_Medium = 2,
    eDamageClass_High = 3,
};

// 1 switches car damage off for every car made afterwards.
extern int DisableCarDamage;

class GVehicleDamage {
public:
    static constexpr int kNumSteamEmitters = 4;
    static constexpr int kNumWindowEmitters = 3;

    GVehicleDamage(ISimable* simable, const Attrib::Gen::pvehicle& attributes);
    virtual ~GVehicleDamage();
    virtual void Update(float dt);
    virtual void Reset();
    virtual void Init();
    virtual bool CanEmittingGlass() { return mEnableGlassEmitters; }
    virtual bool CanEmittingSteam() { return mEnableSteamEmitters; }
    virtual void SetEmitSteam(bool emit) { mEnableSteamEmitters = emit; }
    virtual void SetEmitGlass(bool emit) { mEnableGlassEmitters = emit; }
    virtual float GetHitpoints() const { return mHitpoints; }
    virtual DamageZone::Info GetZoneDamage() const { return mZoneDamage; }
    virtual eDamageClass GetDamageClass() const;
    virtual float GetAttackScalar() { return mAtkScalar; }
    virtual float GetDefenseScalar() { return mDefScalar; }
    virtual float GetEnvironmentScalar() { return mEnvScalar; }
    virtual float GetRamPlayerCollisionResponseMinForce() const { return mAttribs.RamPlayerCollisionResponseMinForce(); }
    virtual float GetRamPlayerCollisionResponseMaxForce() const { return mAttribs.RamPlayerCollisionResponseMaxForce(); }
    virtual float GetRamAICollisionResponseMinForce() const { return mAttribs.RamAICollisionResponseMinForce(); }
    virtual float GetRamAICollisionResponseMaxForce() const { return mAttribs.RamAICollisionResponseMaxForce(); }
    virtual float GetAIRamAgressivityMultiplier() { return mAIRamAgressivityMultiplier; }
    virtual float GetTotalAmountOfDamageCaused() { return mTotalDamageCaused; }
    virtual float GetTotalAmountOfDamageRecieved() { return mTotalDamageRecieved; }
    virtual float GetTotalAmountOfEnvDamage() { return mTotalEnvDamage; }
    virtual GVehicleDamage* GetLastVehicleHit() { return mLastVehicleHit; }
    virtual ISimable* GetSimable() { return mSim; }
    virtual const char* GetDamageDescription() const;
    virtual unsigned int GetDamageDebugColor() const;
    virtual void AddAttackBonus(float bonus);
    virtual void AddDefenseBonus(float bonus);
    virtual void AddEnvironmentBonus(float bonus);
    virtual void ResetAttackScalar();
    virtual void ResetDefenseScalar();
    virtual void ResetEnvScalar();
    virtual void ResetHitpoints();
    virtual void Destroy();
    virtual bool IsCarDamageDisable() const { return DisableDamage || !mEnableCarDamage; }
    virtual void AddTotalDamageCaused(float damage) { mTotalDamageCaused += damage; }

    // The damage this car takes from touching `other` at `position`; the two
    // flags (whether either car was immobile) do not weigh in.
    float DoVehicularDamage(GVehicleDamage* other, bool, bool, float force, UMath::Vector3 position);
    void DoEnvironmentalDamage(float force, UMath::Vector3 normal);
    void DoPickupDamage(float amount);
    // The flag leaves the zones as they are.
    void Repair(float amount, bool skipVisual);
    void ApplyFullDamage();
    // Zone levels for hit points about to change by delta.
    void UpdateVisualDamage(float delta);
    void PlayAudioSFX(float);
    unsigned int GetRestrictedViewFlag();
    void SetupSteamEmitters();
    void SetupWindowEmitters();

    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);
    static bool SwitchDamageMode();
    static bool AddHPDebug();
    static bool SubHPDebug();

    ISimable* mSim;
    Attrib::Gen::pvehicle mAttribs;
    Attrib::Gen::visuallook mVisualLook;
    DamageZone::Info mZoneDamage;
    bool mEnableCarDamage;
    bool mIsWarming = false;
    unsigned int mRepairLev = 0;
    float mHitpoints = 1.0f;
    float mAtkScalar;
    float mDefScalar;
    float mEnvScalar;
    float mAIRamAgressivityMultiplier;
    float mMaxCollisionForce;
    float mWallCollisionTimer = 0.0f;
    float mTotalDamageRecieved = 0.0f;
    float mTotalDamageCaused = 0.0f;
    float mTotalEnvDamage = 0.0f;
    GVehicleDamage* mLastVehicleHit = nullptr;
    bool mEnableSteamEmitters = false;
    bool mEnableGlassEmitters = false;
    float mSteamEmitterTransitionSpeed = 0.0f;
    float mSteamEmitterTransitionRange = 0.0f;
    AcidEffect* mSteamEmitter[kNumSteamEmitters] = {};
    UMath::Vector3 mSteamPosition[kNumSteamEmitters] = {};
    bMatrix4 mSteamEmitterMatrix[kNumSteamEmitters] = {};
    float mWindowEmitterTimer[kNumWindowEmitters] = {};
    AcidEffect* mWindowEmitter[kNumWindowEmitters] = {};
    UMath::Vector3 mWindowPosition[kNumWindowEmitters] = {};
    bMatrix4 mWindowEmitterMatrix[kNumWindowEmitters] = {};

    static bool DisableDamage;
    // Collision sounds started by damage crossing into the first level.
    static int mNumAudioSFXPlayed;

private:
    void SetAllZones(unsigned int level);
    AcidEffect* MakeEffect(const char* name, const UMath::Vector3& offset);
    void UpdateSteam();
    void DisableEffects();
    void PlaceSteam(const IRigidBody& body, const bool selected[kNumSteamEmitters]);
    static void DeleteEffect(AcidEffect*& effect);
    void TakeDamage(float damage);
    void EarnHeat(GVehicleDamage& other, float force, bool coppedByPursuit, bool frontHalf);
    bool IsPlayerVehicle() const;
    // Developer telemetry of a hit (a damage event) or of drift nitrous a wall
    // cut short (a boost event), sent only while the developer link is connected.
    void ReportDamage(const char* what, float damage, const UMath::Vector3& position) const;
    void ReportBoostCut() const;
    static GVehicleDamage* FirstHumanDamage();
    static bool ChangeHPDebug(float delta);
};
