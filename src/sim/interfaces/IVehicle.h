// A vehicle: behaviour overrides, drafting, staging, driver, physics mode,
// speed, lights, identity, tunings and culling.
#pragma once

#include "core/com/UCOM.h"
#include "core/hash/UCrc32.h"
#include "core/utl/UListable.h"
#include "core/umath/UMathTypes.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsTunings.h"
#include "physics/PhysicsTypes.h"
#include "cars/VehicleFX.h"
#include "vehicle/GearboxTypes.h"
#include "world/DamageZone.h"

// These types, and the three in the namespaces below, appear in this header only behind pointers
// and references, so declarations are enough. Using one by value would need its full header.
class GArcadeStatus;
class ISimable;
class IVehicleAI;
class VehicleCustomizations;
namespace Attrib::Gen { class pvehicle; }
namespace EventSequencer { class System; }
namespace EventSys { struct DynamicData; }

// The vehicle lists; every live vehicle is in VEHICLE_ALL.
enum eVehicleList {
    VEHICLE_ALL = 0,
    VEHICLE_PLAYERS = 1,
    VEHICLE_AI = 2,
    VEHICLE_AIRACERS = 3,
    VEHICLE_AICOPS = 4,
    VEHICLE_AITRAFFIC = 5,
    VEHICLE_RACERS = 6,
    VEHICLE_REMOTE = 7,
    VEHICLE_INACTIVE = 8,
    VEHICLE_TRAILERS = 9,
    VEHICLE_ACTIVERACERS = 10,
    VEHICLE_GHOST = 11,
    VEHICLE_SCRIPTEDCAR = 12,
    // The number of lists, not a list: 13 for the indices 0 to 12. It sizes the ListableSet that
    // IVehicle derives from, so a new list takes the next index and this value rises with it.
    VEHICLE_MAX = 13,
};

// One object serves two lookups: a query through its UCOM owner, and a walk over the lists indexed
// by eVehicleList. Except for two methods with a default body, everything is pure virtual, so an
// implementer must supply it.
class IVehicle : public UCOM::IUnknown, public UTL::Collections::ListableSet<IVehicle, 16, eVehicleList, VEHICLE_MAX> {
public:
    static const char* _IName() { return "IVehicle"; }
    explicit IVehicle(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IVehicle() override {}

    virtual const ISimable* GetSimable() const = 0;
    // The overload follows the constness of the vehicle: a const IVehicle gives out only a const
    // ISimable.
    virtual ISimable* GetSimable() = 0;
    // Returns a reference, so a caller that needs the position from before a move has to copy it.
    virtual const UMath::Vector3& GetPosition() const = 0;
    // Overrides are addressed by mechanic. The removal below names no behavior, so it cannot
    // single out one of several for the same mechanic. The commit takes no arguments and is a
    // separate call from both.
    virtual void SetBehaviorOverride(UCrc32 mechanic, UCrc32 behavior) = 0;
    virtual void RemoveBehaviorOverride(UCrc32 mechanic) = 0;
    virtual void CommitBehaviorOverrides() = 0;
    virtual void ReleaseBehaviorAudio() = 0;
    virtual void DoBehaviorSimulate(UCrc32 mechanic, float dt) = 0;
    virtual void SetBeingDraftedBy(IVehicle* drafter) = 0;
    virtual IVehicle* GetBeingDraftedBy() const = 0;
    virtual float GetTimeSinceDrafted() const = 0;
    virtual float GetTimeWeHaveBeenDrafted() const = 0;
    virtual bool GetPerfectLaunched() const = 0;
    virtual bool GetStalled() const = 0;
    virtual void SetStaging(int staging) = 0;
    // Test this against 0, not against true: true converts to 1, so a staging state of 2 would
    // compare unequal.
    virtual int IsStaging() const = 0;  // the staging state, 0 when not staging
    virtual void Launch() = 0;
    virtual float GetBoostLaunch(bool perfect) const = 0;  // 0 to 1
    virtual void SetViewportFlags(int flags) = 0;
    virtual int GetViewportFlags() const = 0;
    virtual void SetDriverStyle(DriverStyle style) = 0;
    virtual DriverStyle GetDriverStyle() const = 0;
    virtual void SetPhysicsMode(PhysicsMode mode) = 0;
    virtual PhysicsMode GetPhysicsMode() const = 0;
    virtual void SetDraftZoneModifier(float modifier) = 0;
    virtual float GetDraftZoneModifier() const = 0;
    virtual int GetModelType() const = 0;  // the car resource's car type
    virtual void SetCrashed(bool crashed) = 0;
    virtual bool GetCrashed() const = 0;
    virtual bool IsSpooled() const = 0;
    virtual bool IsLowRez() const = 0;
    virtual const UCrc32& GetVehicleClass() const = 0;
    virtual const Attrib::Gen::pvehicle& GetVehicleAttributes() const = 0;
    virtual const char* GetVehicleName() const = 0;
    virtual unsigned int GetVehicleKey() const = 0;
    virtual unsigned int GetStockVehicleKey() const = 0;
    virtual void SetDriverClass(DriverClass driverClass) = 0;
    virtual DriverClass GetDriverClass() const = 0;
    virtual bool IsLoading() const = 0;
    virtual float GetOffscreenTime() const = 0;
    virtual float GetOnScreenTime() const = 0;
    virtual void SetPursuitTimer(float time) = 0;
    virtual void IncPursuitTimer(float dt) = 0;
    // This getter and GetActiveTimer are not const, unlike most of the timing queries above, so
    // neither can be called through a const IVehicle.
    virtual float GetPursuitTimer() = 0;
    virtual float GetActiveTimer() = 0;
    virtual bool SetVehicleOnGround(const UMath::Vector3& position, const UMath::Vector3& direction) = 0;
    virtual bool IsVehicleOnGround() = 0;
    virtual void ForceStopOn(char bits) = 0;
    virtual void ForceStopOff(char bits) = 0;
    // Returned as a plain char, whose sign depends on the platform: with the top bit set it can
    // read as -128. Compare with 0 for inequality or mask the bits, and do not test for greater
    // than 0.
    virtual char GetForceStop() = 0;
    virtual bool IsDestroyed() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual bool IsActive() const = 0;
    virtual float GetSpeedometer() const = 0;
    virtual float GetSpeed() const = 0;  // metres per second along the car
    virtual void SetSpeed(float speed) = 0;
    virtual float GetAbsoluteSpeed() const = 0;
    virtual bool IsGlareOn(VehicleFX::ID lights) = 0;
    virtual void GlareOn(VehicleFX::ID lights) = 0;
    virtual void GlareOff(VehicleFX::ID lights) = 0;
    virtual bool IsCollidingWithSoftBarrier() = 0;
    virtual IVehicleAI* GetAIVehiclePtr() const = 0;
    virtual float GetSlipAngle() const = 0;
    virtual const UMath::Vector3& GetLocalVelocity() const = 0;
    virtual void ComputeHeading(UMath::Vector3* heading) = 0;
    virtual bool IsAnimating() const = 0;
    virtual void SetAnimating(bool animating) = 0;
    virtual bool IsOffWorld() const = 0;
    virtual const VehicleCustomizations* GetCustomizations() const = 0;  // null when none
    virtual const Physics::Tunings* GetTunings() const = 0;              // null when none
    // Takes a reference, so this call has no way to say that there are no tunings, although
    // GetTunings can answer null.
    virtual void SetTunings(const Physics::Tunings& tunings) = 0;
    // The figures are written to the argument and the bool is the only report of the outcome, so
    // check it before using them.
    virtual bool GetPerformance(Physics::Info::Performance& performance) const = 0;
    virtual const char* GetCacheName() const = 0;
    virtual bool GetDynamicData(const EventSequencer::System* system, EventSys::DynamicData* data) = 0;
    virtual GArcadeStatus& GetArcadeStatus() = 0;
    // This and the next method have a body that answers false, so a vehicle without such a state
    // need not override them.
    virtual bool GetIsTargeted() { return false; }
    virtual bool GetIsInCorrectStagingZone() { return false; }
    virtual unsigned int GetNumRacingClassesWeCanDraft() = 0;
    virtual bool IsRacingClassesWeCanDraft(unsigned int index) = 0;
    virtual void SetCullDistance(float distance) = 0;
    virtual float GetCullDistance() const = 0;
    virtual void SetCullPixelSize(int size) = 0;
    // A pixel count held as an int, separate from the float cull distance above; setting one takes
    // no account of the other in this interface.
    virtual int GetCullPixelSize() const = 0;
};
