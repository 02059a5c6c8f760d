// A vehicle's suspension: per-wheel contact, load, slip and road surface,
// steering, powerslides, staging and the road it follows.
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "vehicle/SuspensionTypes.h"
#include "cars/VehicleFX.h"
#include "vehicle/GearboxTypes.h"
#include "world/DamageZone.h"

// Defines the abstract contract between a vehicle's suspension and the code that drives, draws or
// judges it. Per-wheel queries take a wheel index and report contact, load and slip, while the
// rest covers the whole car: steering, powerslides, nitrous exit reasons and the road being
// followed. Most operations are pure virtual, but some have a neutral default for suspensions
// without that feature. An override of a defaulted operation whose signature differs slightly
// leaves the default in force without an error unless it is marked override.
class SimSurface;
class WRoadNav;

class ISuspension : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ISuspension"; }
    explicit ISuspension(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ISuspension() override {}

    virtual float GetWheelTraction(unsigned int wheel) const = 0;
    virtual const UMath::Vector3& GetWheelForce(unsigned int wheel) const = 0;  // tyre's world force of the last step
    // Defaults to zero, so a suspension that has no staging need not implement it.
    virtual float GetStagingGameplayTime() const { return 0.0f; }
    // Use this as the bound when looping over wheels: with four wheels the indices run from 0 to
    // 3.
    virtual unsigned int GetNumWheels() const = 0;
    virtual float GetDistanceTraveled() const = 0;
    virtual const UMath::Vector3& GetWheelPos(unsigned int wheel) const = 0;
    virtual const UMath::Vector3& GetWheelLocalPos(unsigned int wheel) const = 0;
    // Returns a vector by value, whereas GetWheelPos and GetWheelLocalPos return references and so
    // need stored positions behind them.
    virtual UMath::Vector3 GetWheelCenterPos(unsigned int wheel) const = 0;
    virtual float GetWheelLoad(unsigned int wheel) const = 0;
    virtual void ApplyVehicleEntryForces(bool enteringVehicle, const UMath::Vector3& position, bool calledFromEvent) = 0;
    virtual float GetWheelRoadHeight(unsigned int wheel) const = 0;
    virtual bool IsWheelOnGround(unsigned int wheel) const = 0;
    virtual float GetCompression(unsigned int wheel) const = 0;
    virtual float GuessCompression(unsigned int wheel, float downforce) const = 0;
    // The smoothed flag picks between two readings of the same wheel, so comparisons over time
    // have to pass the same value on each call.
    virtual float GetWheelSlip(unsigned int wheel, bool smoothed) const = 0;
    virtual float GetToleratedSlip(unsigned int wheel) const = 0;
    virtual float GetWheelSkid(unsigned int wheel, bool smoothed) const = 0;
    virtual float GetWheelSlipAngle(unsigned int wheel) const = 0;
    virtual bool IsWheelOiled() const { return false; }
    // Despite the predicate-like name this is an amount, not a bool; 0.0f, the default, means
    // none.
    virtual float HasGoldenTires() const { return 0.0f; }  // the golden-tyre amount
    virtual const UMath::Vector4& GetWheelRoadNormal(unsigned int wheel) const = 0;
    // The previous flag asks for the earlier surface instead of the current one, which lets a
    // caller spot a change by comparing both. A reference is returned either way, so the
    // implementer has to keep two surfaces per wheel.
    virtual const SimSurface& GetWheelRoadSurface(unsigned int wheel, bool previous) const = 0;
    virtual const UMath::Vector3& GetWheelVelocity(unsigned int wheel) const = 0;
    virtual int GetNumWheelsOnGround() const = 0;
    // The index is a signed int here and in the setter, unlike the unsigned index of the other
    // wheel queries. An override must repeat that type, or the class stays abstract.
    virtual float GetWheelAngularVelocity(int wheel) const = 0;
    virtual void SetWheelAngularVelocity(int wheel, float velocity) = 0;
    virtual float GetWheelSteer(unsigned int wheel) const = 0;
    virtual float GetSteeringInput() const = 0;
    virtual bool GetPerfectLaunched() const { return false; }
    virtual float CalculateUndersteerFactor() const = 0;
    virtual float CalculateOversteerFactor() const = 0;
    virtual float GetRideHeight(unsigned int wheel) const = 0;
    virtual float GetWheelRadius(unsigned int wheel) const = 0;
    virtual float GetMaxSteering() const = 0;
    virtual void MatchSpeed(float speed) = 0;
    virtual float GetRenderMotion() const = 0;
    // This default and the two below together describe a suspension with no power-slide zone, no
    // minimum speed and no spinout.
    virtual bool IsInPowerSlideZone() const { return false; }
    virtual float GetPowerSlideMinSpeed() const { return 0.0f; }
    virtual bool IsDoingSpinout() const { return false; }
    virtual void ResetSpinout() = 0;
    virtual void Reset() = 0;
    virtual bool IsPowersliding() const = 0;
    virtual float GetPowerslideDir() const = 0;
    // The Was queries report the earlier state next to the current one from the Is queries; Was
    // true with Is false marks the moment a slide ends.
    virtual bool WasPowersliding() const = 0;
    virtual float GetPowerslideAngle() const = 0;
    virtual float GetPowerslideDeccel() const = 0;
    virtual bool IsDoingBrakePowerslide() const = 0;
    virtual bool WasDoingBrakePowerslide() const = 0;
    virtual PowerslideExitReason GetPowerslideExitReason() const = 0;
    virtual bool ShouldBestAIBePowersliding() const = 0;
    virtual int PowerslideChainingTimes() const = 0;
    virtual void StopPowerslide() = 0;
    virtual NitroExitReason GetNitroExitReason() const = 0;
    // The suspension only holds this reason for others to read, so code that ends the nitrous can
    // set it from outside.
    virtual void SetNitroExitReason(NitroExitReason reason) = 0;
    virtual void TriggerAIPowerslide(float angle, float time) = 0;
    // Not const, unlike most of the queries here, so asking needs a non-const suspension; ask it
    // before TriggerAIPowerslide, which returns nothing to show a refusal.
    virtual bool CanAIPowerslide(float speed) = 0;
    virtual UMath::Vector3 GetGForces() const = 0;
    // Hands out a mutable pointer to the navigator, so changes made through it affect the same
    // object other callers receive.
    virtual WRoadNav* GetRoadNav() = 0;
    virtual const UMath::Vector3& GetTrackDirection() = 0;
    virtual float GetTrackDirAngle() = 0;
    virtual const UMath::Vector3& GetTrackCenterPosition() = 0;
    virtual float GetAirTime() const = 0;
    virtual bool InView() const = 0;
    virtual void SetInView(bool inView) = 0;
    virtual void SetPhysicsWarning(const char* text, float time) = 0;
    virtual void SetPhysicsError(const char* text, float time) = 0;
    // Forgets whether drift nitrous was last seen on, so its next end sends no
    // telemetry (a wall that cut it short has reported it). After the agreed
    // operations, so their slots stay as they are.
    virtual void ResetBoostTracking() {}
};
