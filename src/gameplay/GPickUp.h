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
    // The kind's spin-out on the victim, when the kind has one.
    void SpinOut(IVehicle& victim) const;
    GArcadeStatus::SpinOutSettings GetSpinoutSettings() const;
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);
    // An effect's placement at a simulation position: no turn, moved there in render axes.
    static void PlacementAt(bMatrix4& out, const UMath::Vector3& position);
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
    static void PlaySound(const char* name, ISimable* at);
    // An effect of the named emitter group for this pick-up: listed by the
    // particle system, its deletion reported to notify, switched off.
    AcidEffect* MakeEffect(const char* group, void (*notify)(void*, AcidEffect*));
    // Deletes an effect the pick-up holds, untold, and clears the hold.
    static void DeleteEffect(AcidEffect*& effect);
    // The square of the distance between two points, for the reach and
    // blast checks of every kind.
    static float SquareDistance(const UMath::Vector3& a, const UMath::Vector3& b)
    {
        const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
        return x * x + y * y + z * z;
    }

private:
    void UseAutomatically();
    // A gathering or use reported to the developer tools, while linked.
    void LogTelemetry(const char* action, ISimable* car) const;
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

protected:
    // Whether the world cuts the line between two cars, taken high enough
    // above both that kerbs and low walls do not count.
    static bool WorldCutsSight(const UMath::Vector3& from, const UMath::Vector3& to);
};
