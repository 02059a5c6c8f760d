// Pick-ups: the box turning on the road, the racer who gathers and carries
// it, the use-button contract and the gather effect. The manager owns every
// live pick-up; the spawners make them.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/ePickUpType.h"
#include "sim/SimObject.h"

class AcidEffect;
class eModel;
class eView;
class GPickUpManager;
class GPickUpSpawner;
class GRacerInfo;
class ISimable;
class IVehicle;

class GPickUp : public Sim::Object {
public:
    // Names and box models by kind; the task rate a kind runs its task at
    // (0 for the kinds that have no object).
    static const char* const szPickUpName[ePickUpType_Total];
    static const char* const szPickUpModelName[ePickUpType_Total];
    static const float kTaskRate[ePickUpType_Total];

    GPickUp(GPickUpManager& manager, GPickUpSpawner& spawner, ePickUpType type, float rate);
    ~GPickUp() override;

    bool OnTask(HSIMTASK task, float dt) override;
    // The use button went down or up while carried; true: used up, detach it.
    virtual bool OnTriggerPress() { return false; }
    virtual bool OnTriggerRelease() { return false; }
    virtual void Render(eView* view);
    virtual void CheckForPickup(ISimable* simable);
    virtual void OnPickedUp(ISimable* simable);
    virtual void SetActive(bool active) { mIsActive = active; }
    virtual void Update(float dt);
    virtual const char* GetPickupName() const { return "GPickUp"; }
    virtual bool IsGeneric() const { return true; }
    virtual void LoadVisuals();

    // The carrier's position while carried, else the box's.
    const UMath::Vector3& GetPosition() const;
    bool IsBeingCarried() const { return mCarrier != nullptr; }
    // The car carrying it; null while it lies on the road or after use.
    ISimable* GetCarrier() const { return mCarrier; }
    void SetCarrier(ISimable* carrier) { mCarrier = carrier; }
    void DeattachFromCarrier();
    void SetupDefaultVisuals();
    bool HasSpinoutAttached() const;
    GArcadeStatus::SpinOutSettings GetSpinoutSettings() const;
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);
    // Whether the gather effect is still running.
    bool IsGatherEffectRunning() const;

    bool mIsActive = false;
    bool mIsVisible = false;
    GPickUpSpawner& mSpawner;
    UMath::Vector3 mPosition{0.0f, 0.0f, 0.0f};
    ISimable* mCarrier = nullptr;
    GPickUpManager& mPickUpMan;
    HSIMTASK mSimulateTask = nullptr;
    bool mIsMarkedAsDelete = false;
    Attrib::Gen::pickups mPickupsAttrib;
    Attrib::Gen::pickups mPickupsDefaultAttrib;
    Attrib::Gen::emittergroup mGatherPoofAttrib;
    ePickUpType mType;
    eModel* mPickUpBox = nullptr;
    bMatrix4 mPickUpBoxMat{};
    float mCurrentRotationZ = 0.0f;
    float mTimer = 0.0f;
    AcidEffect* mPickupEmitter = nullptr;
    float mEmitterLife = 0.0f;
    bool mAutoUse = false;

protected:
    // The racer record of a car; null for a car that is not racing.
    static GRacerInfo* RacerOf(ISimable* simable);
    void MarkForDeletion() { mIsMarkedAsDelete = true; }
    // The car that used it, as a vehicle; null for anything else.
    static IVehicle* VehicleOf(ISimable* simable);

private:
    void UseAutomatically();
};

// The base of the kinds that aim at a car.
class GTargettingPickUp : public GPickUp {
public:
    using GPickUp::GPickUp;
    virtual float getTimeSinceLostSightOfTarget() const = 0;
    virtual IVehicle* getTargetVehicle() const = 0;
    virtual void LoseTarget() = 0;
    virtual void UpdateTargeting(float dt) = 0;
    virtual bool SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to) = 0;
};

// Interim: the attacking kinds are boxes that can be gathered and carried;
// their aim, flight, blast and hit come later, so using one does nothing.
class GPickUpRocket : public GTargettingPickUp {
public:
    GPickUpRocket(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GTargettingPickUp(manager, spawner, ePickUpType_Rocket, kTaskRate[ePickUpType_Rocket])
    {}
    float getTimeSinceLostSightOfTarget() const override { return mTimeSinceLostSight; }
    IVehicle* getTargetVehicle() const override { return mTarget; }
    void LoseTarget() override { mTarget = nullptr; }
    void UpdateTargeting(float) override {}
    bool SomethingInTheWay(const UMath::Vector3&, const UMath::Vector3&) override { return false; }
    IVehicle* mTarget = nullptr;
    float mTimeSinceLostSight = 0.0f;
    // The projectile's model, made and deleted by the manager.
    static inline eModel* mRocketModel = nullptr;
};

class GPickUpHeatOpponents : public GTargettingPickUp {
public:
    GPickUpHeatOpponents(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GTargettingPickUp(manager, spawner, ePickUpType_HeatOpponents, kTaskRate[ePickUpType_HeatOpponents])
    {}
    const char* GetPickupName() const override { return "HeatOpponents"; }
    float getTimeSinceLostSightOfTarget() const override { return 0.0f; }
    IVehicle* getTargetVehicle() const override { return mTarget; }
    void LoseTarget() override { mTarget = nullptr; }
    void UpdateTargeting(float) override {}
    bool SomethingInTheWay(const UMath::Vector3&, const UMath::Vector3&) override { return false; }
    IVehicle* mTarget = nullptr;
};

class GPickUpLongRangeRocket : public GPickUp {
public:
    GPickUpLongRangeRocket(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GPickUp(manager, spawner, ePickUpType_LongRangeRocket, kTaskRate[ePickUpType_LongRangeRocket])
    {}
    // Squared radius of the blast.
    float GetAOESquareDistance() const { return mPickupsAttrib.AOESquareDistance(); }
    static inline eModel* mRocketModel = nullptr;
};

class GPickUpEMP : public GPickUp {
public:
    GPickUpEMP(GPickUpManager& manager, GPickUpSpawner& spawner)
        : GPickUp(manager, spawner, ePickUpType_EMP, kTaskRate[ePickUpType_EMP])
    {}
    ~GPickUpEMP() override
    {
        if (sMostRecentActive == this) sMostRecentActive = nullptr;
    }
    // The EMP now in effect; null when none is.
    static GPickUpEMP* GetMostRecentActiveEMP() { return sMostRecentActive; }
    // Seconds an EMP shakes its victim and keeps it hit.
    static float GetEMPRumbleDuration();
    static inline GPickUpEMP* sMostRecentActive = nullptr;
};

// The kinds without their own behaviour yet: oil slick, virus, smoke vision
// and lose heat are gathered and carried like any pick-up.
class GPickUpPlain : public GPickUp {
public:
    GPickUpPlain(GPickUpManager& manager, GPickUpSpawner& spawner, ePickUpType type)
        : GPickUp(manager, spawner, type, kTaskRate[type])
    {}
};
