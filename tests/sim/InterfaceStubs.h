// Do-nothing implementations of the simulation interfaces for tests: every
// operation answers zero, false, null or an empty value; derive and override
// what a test needs. Operations that answer a reference to a record the
// simulation does not have yet abort.
#pragma once

#include <cstdlib>

#include "platform/input/IFeedback.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/ICause.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IDisposable.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IExplosion.h"
#include "sim/interfaces/IHud.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISimpleBody.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/IStateManager.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITimeManager.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace Stubs {

// The inherited constructors let an owner pass itself to the interface, as a holder does with
// Stub(this). Empty braces give the zero value of whatever type is returned: false for a bool,
// null for a pointer, and the enumerator with value zero for an enum.
struct StubSimable : ISimable {
    using ISimable::ISimable;
    SimableType GetSimableType() const override { return {}; }
    void Kill() override {}
    // False tells the caller that nothing was attached, and GetAttachments stays null afterwards.
    // A test of attachment must override these together, or the answers will not agree.
    bool Attach(UCOM::IUnknown*) override { return {}; }
    bool Detach(UCOM::IUnknown*) override { return {}; }
    const Sim::Attachments* GetAttachments() const override { return {}; }
    void AttachEntity(Sim::IEntity*) override {}
    void DetachEntity() override {}
    IPlayer* GetPlayer() const override { return {}; }
    bool IsPlayer() const override { return {}; }
    bool IsOwnedByPlayer() const override { return {}; }
    Sim::IEntity* GetEntity() const override { return {}; }
    void DebugObject() override {}
    HSIMABLE GetOwnerHandle() const override { return {}; }
    ISimable* GetOwner() const override { return {}; }
    bool IsOwnedBy(ISimable*) const override { return {}; }
    void SetOwnerObject(ISimable*) override {}
    // A reference has to refer to a real object, and there is none to give here. Aborting ends the
    // whole test process, so a test whose code reaches this call must override it. The function
    // needs no return statement because std::abort does not return.
    const Attrib::Instance& GetAttributes() const override { std::abort(); }
    // The const and the non-const form are separate virtual functions. Overriding one leaves the
    // other aborting, so a test that supplies a position record needs both.
    WWorldPos& GetWPos() override { std::abort(); }
    const WWorldPos& GetWPos() const override { std::abort(); }
    // Callers holding a const simable get the second form. A test that supplies a body must
    // override both, or const callers will still see null.
    IRigidBody* GetRigidBody() override { return {}; }
    const IRigidBody* GetRigidBody() const override { return {}; }
    bool IsRigidBodySimple() const override { return {}; }
    bool IsRigidBodyComplex() const override { return {}; }
    // The vector is a function-local static, so the reference stays valid after the call and is
    // the same for every stub of this type. Being const, it cannot be changed by one test and seen
    // by another.
    const UMath::Vector3& GetPosition() const override { static const UMath::Vector3 v{}; return v; }
    // The output argument is not written, so the caller keeps whatever the matrix held before, not
    // an identity or a zero matrix. The same goes for the two velocity calls below; code under
    // test that reads them needs its variables initialised or these functions overridden.
    void GetTransform(UMath::Matrix4&) const override {}
    void GetLinearVelocity(UMath::Vector3&) const override {}
    void GetAngularVelocity(UMath::Vector3&) const override {}
    unsigned int GetWorldID() const override { return {}; }
    EventSequencer::IEngine* GetEventSequencer() override { return {}; }
    void ProcessStimulus(unsigned int) override {}
    IModel* GetModel() override { return {}; }
    const IModel* GetModel() const override { return {}; }
    // The cause and its time are dropped, so GetCausality and GetCausalityTime still give their
    // empty values after a call. Tests of who caused a collision have to store them in an
    // override.
    void SetCausality(HCAUSE, float) override {}
    HCAUSE GetCausality() const override { return {}; }
    float GetCausalityTime() const override { return {}; }
    bool SetSmackableHit() override { return {}; }
};

// Setters store nothing and getters do not look at them: after SetMass(5.0f), GetMass still gives
// 0. A test that writes a value and expects it back must override both sides.
struct StubRigidBody : IRigidBody {
    using IRigidBody::IRigidBody;
    ISimable* GetOwner() const override { return {}; }
    bool IsSimple() const override { return {}; }
    int GetIndex() const override { return {}; }
    SimableType GetSimableType() const override { return {}; }
    float GetRadius() const override { return {}; }
    float GetMass() const override { return {}; }
    // Mass and its reciprocal are both zero, so their product is 0 rather than 1. Code that
    // divides by the mass gets an infinity or a NaN; a test of forces should override both with
    // matching values, such as 2 and 0.5.
    float GetOOMass() const override { return {}; }
    const UMath::Vector3& GetPosition() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetLinearVelocity() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetAngularVelocity() const override { static const UMath::Vector3 v{}; return v; }
    float GetSpeed() const override { return {}; }
    float GetSpeedXZ() const override { return {}; }
    void GetForwardVector(UMath::Vector3&) const override {}
    void GetRightVector(UMath::Vector3&) const override {}
    void GetUpVector(UMath::Vector3&) const override {}
    void SetUpright() override {}
    void GetMatrix4(UMath::Matrix4&) const override {}
    // All four components are zero. Taken as a quaternion this is not the identity, whose w is 1,
    // so a test that rotates vectors by it should supply a unit value.
    const UMath::Vector4& GetOrientation() const override { static const UMath::Vector4 v{}; return v; }
    // The two forms answer differently: this one leaves the caller's vector as it was, while the
    // one returning by value gives zeros. A test that needs a size must override both.
    void GetDimension(UMath::Vector3&) const override {}
    UMath::Vector3 GetDimension() const override { return {}; }
    unsigned int GetTriggerFlags() const override { return {}; }
    unsigned int GetExclusionMask() const override { return {}; }
    void SetExclusionMask(unsigned int) override {}
    WCollider* GetWCollider() const override { return {}; }
    // The velocity argument is left unwritten, so it does not become zero even though
    // GetLinearVelocity and GetAngularVelocity are.
    void GetPointVelocity(const UMath::Vector3&, UMath::Vector3&) const override {}
    void SetPosition(const UMath::Vector3&) override {}
    void SetLinearVelocity(const UMath::Vector3&) override {}
    void SetAngularVelocity(const UMath::Vector3&) override {}
    void SetRadius(float) override {}
    void SetMass(float) override {}
    void SetOrientation(const UMath::Vector4&) override {}
    // Overriding just one of the two SetOrientation forms in a derived class hides the other for
    // calls made on that class itself. Calls through IRigidBody still reach both. The same holds
    // for the pairs of ResolveForce and ResolveTorque.
    void SetOrientation(const UMath::Matrix4&) override {}
    void ModifyXPos(float) override {}
    void ModifyYPos(float) override {}
    void ModifyZPos(float) override {}
    void Resolve(const UMath::Vector3&, const UMath::Vector3&) override {}
    void ResolveForce(const UMath::Vector3&) override {}
    void ResolveTorque(const UMath::Vector3&) override {}
    void ResolveTorque(const UMath::Vector3&, const UMath::Vector3&) override {}
    void ResolveForce(const UMath::Vector3&, const UMath::Vector3&) override {}
    void PlaceObject(const UMath::Matrix4&, const UMath::Vector3&) override {}
    void Accelerate(const UMath::Vector3&, float) override {}
    // The vector passed in is both input and output, so leaving it alone makes local and world
    // coordinates the same, as for a body at the origin that is not turned.
    void ConvertLocalToWorld(UMath::Vector3&, bool) const override {}
    void ConvertWorldToLocal(UMath::Vector3&, bool) const override {}
    void Debug() override {}
};

// GetDimension returns a reference here but a value in IRigidBody. One class that derives from
// both stubs therefore cannot override it once for both, since the return types conflict; a
// combined body needs the two interfaces on separate objects or an intermediate class for each.
struct StubCollisionBody : ICollisionBody {
    using ICollisionBody::ICollisionBody;
    const UMath::Vector3& GetPosition() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetLinearVelocity() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetAngularVelocity() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetDimension() const override { static const UMath::Vector3 v{}; return v; }
    void Damp(float) override {}
    void SetAnimating(bool) override {}
    bool IsModeling() const override { return {}; }
    void DisableModeling() override {}
    // Nothing is switched on: IsModeling answers false before and after this call, and
    // IsTriggering behaves the same way. Code that waits for either to become true needs an
    // override that keeps the state.
    void EnableModeling() override {}
    bool IsTriggering() const override { return {}; }
    void DisableTriggering() override {}
    void EnableTriggering() override {}
    bool IsSleeping() const override { return {}; }
    void SetCenterOfGravity(const UMath::Vector3&) override {}
    const UMath::Vector3& GetCenterOfGravity() const override { static const UMath::Vector3 v{}; return v; }
    bool HasHadCollision() const override { return {}; }
    bool HasHadWorldCollision() const override { return {}; }
    bool HasHadObjectCollision() const override { return {}; }
    bool HasHadPassiveCollision() const override { return {}; }
    void EnableCollisionGeometries(UCrc32, bool) override {}
    // False is the answer for every body, so a caller that checks the result sees that no mass was
    // distributed.
    bool DistributeMass() override { return false; }
    float GetWorldMomentScale() const override { return {}; }
    float GetGroundMomentScale() const override { return {}; }
    bool IsAttachedToWorld() const override { return {}; }
    void AttachedToWorld(bool, float) override {}
    bool IsAnchored() const override { return {}; }
    void SetAnchored(bool) override {}
    void SetInertiaTensor(const UMath::Vector3&) override {}
    UMath::Vector3 GetInertiaTensor() const override { return {}; }
    float GetOrientToGround() const override { return {}; }
    bool IsInGroundContact() const override { return {}; }
    unsigned int GetNumContactPoints() const override { return {}; }
    // A zero vector, not one pointing up. It has no length, so normalising it would divide by
    // zero, and its dot product with any finite direction is 0. It fits IsInGroundContact, which
    // answers false.
    const UMath::Vector3& GetGroundNormal() const override { static const UMath::Vector3 v{}; return v; }
    void SetForce(const UMath::Vector3&) override {}
    void SetTorque(const UMath::Vector3&) override {}
    const UMath::Vector3& GetForce() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetTorque() const override { static const UMath::Vector3 v{}; return v; }
    float GetGravity() const override { return {}; }
    // Forward, right and up are all zero, so they do not form a usable set of axes. A speed along
    // the car found by a dot product with one of them comes out as 0 for any finite velocity.
    const UMath::Vector3& GetForwardVector() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetRightVector() const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetUpVector() const override { static const UMath::Vector3 v{}; return v; }
    // Every element is zero, the diagonal included, so transforming a point by it gives zeros
    // rather than the point itself. IRigidBody's GetMatrix4 differs in that it takes an output
    // argument, which its stub leaves untouched.
    const UMath::Matrix4& GetMatrix4() const override { static const UMath::Matrix4 v{}; return v; }
    void SetWorldCollisionMask(unsigned int) override {}
};

// GetIsTargeted and GetIsInCorrectStagingZone are left out on purpose of the list below: the
// interface supplies them, and InterfaceDefaultsTest reads those answers through this stub.
// Overriding them here would make that test check the stub instead.
struct StubVehicle : IVehicle {
    using IVehicle::IVehicle;
    // Both forms are null, so code that goes from a vehicle to its simable stops here unless it is
    // tested with an override. Neither looks for a simable that the same owner might offer.
    const ISimable* GetSimable() const override { return {}; }
    ISimable* GetSimable() override { return {}; }
    const UMath::Vector3& GetPosition() const override { static const UMath::Vector3 v{}; return v; }
    void SetBehaviorOverride(UCrc32, UCrc32) override {}
    void RemoveBehaviorOverride(UCrc32) override {}
    void CommitBehaviorOverrides() override {}
    void ReleaseBehaviorAudio() override {}
    void DoBehaviorSimulate(UCrc32, float) override {}
    void SetBeingDraftedBy(IVehicle*) override {}
    IVehicle* GetBeingDraftedBy() const override { return {}; }
    float GetTimeSinceDrafted() const override { return {}; }
    float GetTimeWeHaveBeenDrafted() const override { return {}; }
    bool GetPerfectLaunched() const override { return {}; }
    bool GetStalled() const override { return {}; }
    void SetStaging(int) override {}
    int IsStaging() const override { return {}; }
    void Launch() override {}
    float GetBoostLaunch(bool) const override { return {}; }
    void SetViewportFlags(int) override {}
    int GetViewportFlags() const override { return {}; }
    void SetDriverStyle(DriverStyle) override {}
    DriverStyle GetDriverStyle() const override { return {}; }
    void SetPhysicsMode(PhysicsMode) override {}
    // The zero enumerator is returned whatever was passed to SetPhysicsMode. The same holds for
    // the driver style and the driver class, so a switch on any of them takes the branch of value
    // zero.
    PhysicsMode GetPhysicsMode() const override { return {}; }
    void SetDraftZoneModifier(float) override {}
    float GetDraftZoneModifier() const override { return {}; }
    int GetModelType() const override { return {}; }
    void SetCrashed(bool) override {}
    bool GetCrashed() const override { return {}; }
    bool IsSpooled() const override { return {}; }
    bool IsLowRez() const override { return {}; }
    // The class is a default-constructed UCrc32 shared by all stubs, so two stub vehicles compare
    // as the same class.
    const UCrc32& GetVehicleClass() const override { static const UCrc32 v{}; return v; }
    const Attrib::Gen::pvehicle& GetVehicleAttributes() const override { std::abort(); }
    // The name is a null pointer, not an empty string. Passing it to strcmp or building a
    // std::string from it is undefined, so a test whose code uses names must override this, and
    // GetCacheName as well.
    const char* GetVehicleName() const override { return {}; }
    unsigned int GetVehicleKey() const override { return {}; }
    unsigned int GetStockVehicleKey() const override { return {}; }
    void SetDriverClass(DriverClass) override {}
    DriverClass GetDriverClass() const override { return {}; }
    bool IsLoading() const override { return {}; }
    float GetOffscreenTime() const override { return {}; }
    float GetOnScreenTime() const override { return {}; }
    void SetPursuitTimer(float) override {}
    void IncPursuitTimer(float) override {}
    float GetPursuitTimer() override { return {}; }
    float GetActiveTimer() override { return {}; }
    // False reports that the car was not placed, and GetPosition does not move. A test of spawning
    // has to override this to follow the path taken on success.
    bool SetVehicleOnGround(const UMath::Vector3&, const UMath::Vector3&) override { return {}; }
    bool IsVehicleOnGround() override { return {}; }
    void ForceStopOn(char) override {}
    void ForceStopOff(char) override {}
    char GetForceStop() override { return {}; }
    bool IsDestroyed() const override { return {}; }
    void Activate() override {}
    void Deactivate() override {}
    // Activate and Deactivate do not affect this answer: a stub vehicle is inactive throughout.
    // Code that passes over inactive cars will pass over this one.
    bool IsActive() const override { return {}; }
    float GetSpeedometer() const override { return {}; }
    float GetSpeed() const override { return {}; }
    void SetSpeed(float) override {}
    float GetAbsoluteSpeed() const override { return {}; }
    bool IsGlareOn(VehicleFX::ID) override { return {}; }
    void GlareOn(VehicleFX::ID) override {}
    void GlareOff(VehicleFX::ID) override {}
    bool IsCollidingWithSoftBarrier() override { return {}; }
    IVehicleAI* GetAIVehiclePtr() const override { return {}; }
    float GetSlipAngle() const override { return {}; }
    const UMath::Vector3& GetLocalVelocity() const override { static const UMath::Vector3 v{}; return v; }
    // The heading is passed by pointer and not written, so a null pointer is harmless here and a
    // valid one keeps its old contents.
    void ComputeHeading(UMath::Vector3*) override {}
    bool IsAnimating() const override { return {}; }
    void SetAnimating(bool) override {}
    bool IsOffWorld() const override { return {}; }
    const VehicleCustomizations* GetCustomizations() const override { return {}; }
    const Physics::Tunings* GetTunings() const override { return {}; }
    void SetTunings(const Physics::Tunings&) override {}
    // False goes with an output that has not been filled in. A caller must check the result before
    // it reads the performance figures.
    bool GetPerformance(Physics::Info::Performance&) const override { return {}; }
    const char* GetCacheName() const override { return {}; }
    bool GetDynamicData(const EventSequencer::System*, EventSys::DynamicData*) override { return {}; }
    GArcadeStatus& GetArcadeStatus() override { std::abort(); }
    // A count of zero agrees with IsRacingClassesWeCanDraft, which refuses every class. A test
    // that allows drafting has to change both.
    unsigned int GetNumRacingClassesWeCanDraft() override { return {}; }
    bool IsRacingClassesWeCanDraft(unsigned int) override { return {}; }
    void SetCullDistance(float) override {}
    float GetCullDistance() const override { return {}; }
    void SetCullPixelSize(int) override {}
    int GetCullPixelSize() const override { return {}; }
};

// GetPerfectShiftRange, GetPerfectShiftEnd and FillNOS have no override here because IEngine
// supplies them. InterfaceDefaultsTest relies on that, so adding them to the stub would hide the
// answers it checks.
struct StubEngine : IEngine {
    using IEngine::IEngine;
    float GetRPM() const override { return {}; }
    float GetAudioRPM() const override { return {}; }
    float GetAudioLoad() const override { return {}; }
    // Redline, maximum and minimum are all zero, so the range of engine speeds is empty. Working
    // out a fraction as (rpm - min) / (max - min) gives 0 / 0, which is NaN; tests of gauges or
    // shifting should supply a real range.
    float GetRedline() const override { return {}; }
    float GetMaxRPM() const override { return {}; }
    float GetMinRPM() const override { return {}; }
    float GetPeakTorqueRPM() const override { return {}; }
    float GetStagingMaxNitro() const override { return {}; }
    float GetStagingNitroFillRate() const override { return {}; }
    float GetStagingNitroEmptyRate() const override { return {}; }
    float GetStagingGreenAreaSmokeDensity() const override { return {}; }
    void MatchSpeed(float) override {}
    float GuessWheelAngularSpeed(float, float) override { return {}; }
    float GetNOSCapacity() const override { return {}; }
    // The form without an argument and the one with an index are separate functions, and
    // overriding one does not change the other. IsPowerslideNOSEngaged below is split in the same
    // way.
    float GetPowerslideNOSCapacity() const override { return {}; }
    float GetPowerslideNOSCapacity(int) const override { return {}; }
    float GetWarpSpeedNOSCapacity() const override { return {}; }
    float GetMaxNOSBottle() const override { return {}; }
    void ToggleUnlimitedNOS() override {}
    bool IsNOSEngaged() const override { return {}; }
    bool IsPowerslideNOSEngaged() const override { return {}; }
    bool IsPowerslideNOSEngaged(int) const override { return {}; }
    bool IsWarpSpeedNOSEngaged() const override { return {}; }
    float GetNOSFlowRate() const override { return {}; }
    void DisengagePowerslideNOS() override {}
    float GetNOSBoost() const override { return {}; }
    float GetPowerslideNOSBoost() const override { return {}; }
    float GetWarpSpeedNOSBoost() const override { return {}; }
    bool HasNOS() const override { return {}; }
    bool IsPressingGas() const override { return {}; }
    // Charges are discarded, so capacity stays 0 and HasNOS stays false however much is added. A
    // test of filling and spending must keep the amount in its own override.
    void ChargeNOS(float) override {}
    void ChargePowerslideNOS(float) override {}
    void ChargeWarpSpeedNOS(float) override {}
    void SetPowerslideNOSBoostDischarge(float) override {}
    void SetInvisiblePowerslideNOSBoost(float) override {}
    void SetPowerslideNOSLockBarsDelay(float) override {}
    bool IsPowerslideNOSLocked() const override { return {}; }
    // There is no attribute record to refer to, so any use ends the process. This is the one
    // engine operation here that cannot be called without an override.
    const Attrib::Gen::nos& GetNOSAttributes() override { std::abort(); }
    void EmptyNOS() override {}
    void EmptyPowerslideNOS() override {}
    void NotifyDrafting(float) override {}
    bool IsDrafting() override { return {}; }
    bool DoWheelie() override { return false; }
    float OverRevStagingRumbleStrength() override { return {}; }
    float GetMaxHorsePower() const override { return {}; }
    float GetMinHorsePower() const override { return {}; }
    float GetHorsePower() const override { return {}; }
    bool GetPowerslideNOSSwapping(int) const override { return {}; }
    int GetNumberOfPowerslideNOSEngaged() const override { return {}; }
    bool IsBoostBarAvailable(int) const override { return {}; }
    int GetNbBoostBarAvailable() const override { return {}; }
    void SetStagingRPMRange(float) override {}
    float GetStagingRPMRange() override { return {}; }
    bool GetMissedLaunch() const override { return {}; }
};

// The optional questions, such as IsInPowerSlideZone, HasGoldenTires and IsWheelOiled, are left to
// ISuspension itself. InterfaceDefaultsTest reads them through this stub, so they must not be
// overridden here.
struct StubSuspension : ISuspension {
    using ISuspension::ISuspension;
    float GetWheelTraction(unsigned int) const override { return {}; }
    const UMath::Vector3& GetWheelForce(unsigned int) const override { static const UMath::Vector3 v{}; return v; }
    // With no wheels, a loop from 0 up to this count does not run, and the calls per wheel below
    // are not reached that way. A test that raises the count should also supply the wheel answers
    // it depends on.
    unsigned int GetNumWheels() const override { return {}; }
    float GetDistanceTraveled() const override { return {}; }
    // The index is ignored, so any number is accepted and each wheel is at the same zero position.
    // A distance between two wheels, such as a wheelbase, therefore comes out as 0.
    const UMath::Vector3& GetWheelPos(unsigned int) const override { static const UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetWheelLocalPos(unsigned int) const override { static const UMath::Vector3 v{}; return v; }
    UMath::Vector3 GetWheelCenterPos(unsigned int) const override { return {}; }
    float GetWheelLoad(unsigned int) const override { return {}; }
    void ApplyVehicleEntryForces(bool, const UMath::Vector3&, bool) override {}
    float GetWheelRoadHeight(unsigned int) const override { return {}; }
    bool IsWheelOnGround(unsigned int) const override { return {}; }
    float GetCompression(unsigned int) const override { return {}; }
    float GuessCompression(unsigned int, float) const override { return {}; }
    float GetWheelSlip(unsigned int, bool) const override { return {}; }
    float GetToleratedSlip(unsigned int) const override { return {}; }
    float GetWheelSkid(unsigned int, bool) const override { return {}; }
    float GetWheelSlipAngle(unsigned int) const override { return {}; }
    const UMath::Vector4& GetWheelRoadNormal(unsigned int) const override { static const UMath::Vector4 v{}; return v; }
    // A shared null surface exists, so this can return a reference to it and need not abort. Both
    // the wheel index and the flag are ignored.
    const SimSurface& GetWheelRoadSurface(unsigned int, bool) const override { return SimSurface::kNull; }
    const UMath::Vector3& GetWheelVelocity(unsigned int) const override { static const UMath::Vector3 v{}; return v; }
    int GetNumWheelsOnGround() const override { return {}; }
    float GetWheelAngularVelocity(int) const override { return {}; }
    void SetWheelAngularVelocity(int, float) override {}
    float GetWheelSteer(unsigned int) const override { return {}; }
    float GetSteeringInput() const override { return {}; }
    float CalculateUndersteerFactor() const override { return {}; }
    float CalculateOversteerFactor() const override { return {}; }
    float GetRideHeight(unsigned int) const override { return {}; }
    float GetWheelRadius(unsigned int) const override { return {}; }
    float GetMaxSteering() const override { return {}; }
    // IEngine has an operation with the same name and argument. A car that derives from both stubs
    // and overrides MatchSpeed once replaces both, so the override runs whichever interface the
    // call came through.
    void MatchSpeed(float) override {}
    float GetRenderMotion() const override { return {}; }
    void ResetSpinout() override {}
    void Reset() override {}
    // Neither TriggerAIPowerslide nor StopPowerslide changes this answer, and WasPowersliding is
    // false too. Code that looks for a change between the two will not see a start or an end.
    bool IsPowersliding() const override { return {}; }
    float GetPowerslideDir() const override { return {}; }
    bool WasPowersliding() const override { return {}; }
    float GetPowerslideAngle() const override { return {}; }
    float GetPowerslideDeccel() const override { return {}; }
    bool IsDoingBrakePowerslide() const override { return {}; }
    bool WasDoingBrakePowerslide() const override { return {}; }
    PowerslideExitReason GetPowerslideExitReason() const override { return {}; }
    bool ShouldBestAIBePowersliding() const override { return {}; }
    int PowerslideChainingTimes() const override { return {}; }
    void StopPowerslide() override {}
    NitroExitReason GetNitroExitReason() const override { return {}; }
    void SetNitroExitReason(NitroExitReason) override {}
    void TriggerAIPowerslide(float, float) override {}
    bool CanAIPowerslide(float) override { return {}; }
    UMath::Vector3 GetGForces() const override { return {}; }
    WRoadNav* GetRoadNav() override { return {}; }
    // The direction has no length, so it cannot be normalised. Each function has its own static,
    // so this vector and the track centre position are separate objects that both hold zeros.
    const UMath::Vector3& GetTrackDirection() override { static const UMath::Vector3 v{}; return v; }
    float GetTrackDirAngle() override { return {}; }
    const UMath::Vector3& GetTrackCenterPosition() override { static const UMath::Vector3 v{}; return v; }
    float GetAirTime() const override { return {}; }
    bool InView() const override { return {}; }
    void SetInView(bool) override {}
    void SetPhysicsWarning(const char*, float) override {}
    void SetPhysicsError(const char*, float) override {}
};

// The controls read as released: after SetControlGas(1.0f), GetControlGas still gives 0. A test
// that drives a car through this interface needs overrides that store what is set.
struct StubInput : IInput {
    using IInput::IInput;
    void ClearInput() override {}
    float GetControlBrake() const override { return {}; }
    bool GetControlPowerslideBrake() const override { return {}; }
    bool GetControlAutoBrake() const override { return {}; }
    bool GetControlManualBrake() const override { return {}; }
    float GetControlGas() const override { return {}; }
    float GetControlSteering() const override { return {}; }
    float GetControlOverSteer() const override { return {}; }
    bool GetControlNOS() const override { return {}; }
    bool GetControlPowerslideNOS() const override { return {}; }
    bool GetControlPowerslideDisengageNOS() const override { return {}; }
    bool GetControlWarpSpeedNOS() const override { return {}; }
    float GetControlHandBrake() const override { return {}; }
    float GetControlClutch() const override { return {}; }
    void SetControlSteering(float) override {}
    void SetControlOverSteer(float) override {}
    void SetControlGas(float) override {}
    void SetControlBrake(float) override {}
    void SetControlPowerslideBrake(bool) override {}
    void SetControlAutoBrake(bool) override {}
    void SetControlManualBrake(bool) override {}
    void SetControlNOS(bool) override {}
    void SetControlPowerslideNOS(bool) override {}
    void SetControlPowerslideDisengageNOS(bool) override {}
    void SetControlHandBrake(float) override {}
    void SetControlClutch(float) override {}
    bool IsLookBackButtonPressed() const override { return {}; }
    bool IsPullBackButtonPressed() const override { return {}; }
    float GetAnalogLookLeftRight() const override { return {}; }
    float GetAnalogLookForwardBack() const override { return {}; }
    void SetForcedLookBack(bool) override {}
    // False here means that automatic shifting is off, so code under test takes the manual branch.
    // Override it when the gearbox is expected to change gear by itself.
    bool IsAutomaticShift() const override { return {}; }
};

// BlockInput(true) does not make IsBlocked answer true. ClearInput has the same signature as in
// IInput, so a class that derives from both stubs and overrides it once replaces it for both.
struct StubInputPlayer : IInputPlayer {
    using IInputPlayer::IInputPlayer;
    void BlockInput(bool) override {}
    bool IsBlocked() const override { return {}; }
    void FetchInput() override {}
    void ClearInput() override {}
};

struct StubPlayer : IPlayer {
    using IPlayer::IPlayer;
    ISimable* GetSimable() const override { return {}; }
    // The answer does not depend on the lists: a stub added to PLAYER_LOCAL still says it is not
    // local. Code that mixes the list with this question needs a test player that overrides it.
    bool IsLocal() const override { return {}; }
    const UMath::Vector3& GetPosition() const override { static const UMath::Vector3 v{}; return v; }
    bool SetPosition(const UMath::Vector3&) override { return {}; }
    PlayerSettings* GetSettings() const override { return {}; }
    void SetSettings(int) override {}
    int GetSettingsIndex() const override { return {}; }
    // The HUD stays null after SetHud, and likewise the render port, controller port and settings
    // index stay 0 after their setters. Two stub players therefore report the same ports.
    IHud* GetHud() const override { return {}; }
    void SetHud(ePlayerHudType) override {}
    void ReleaseHud() override {}
    void SetRenderPort(int) override {}
    int GetRenderPort() const override { return {}; }
    void SetControllerPort(int) override {}
    int GetControllerPort() const override { return {}; }
    IFeedback* GetFFB() override { return {}; }
    ISteeringWheel* GetSteeringDevice() override { return {}; }
    bool InChronovel() const override { return {}; }
    bool CanRechargeNOS() const override { return {}; }
    void ResetChronovel(bool) override {}
    void ChargeChronovel(float) override {}
    float GetChronovelCharge() const override { return {}; }
    void ToggleChronovel() override {}
    // The modifier is 0, not 1. Where it is used as a factor, it reduces the result to nothing
    // instead of leaving it unchanged, and SetNOSModifier does not alter that.
    float GetNOSModifier() const override { return {}; }
    void SetNOSModifier(float) override {}
    void SetChronovelModifier(float) override {}
    void SetEncounterMessage(int) override {}
};

// None of these operations returns a value, so this stub can stand in wherever feedback is
// required without steering the code under test. To check what was reported, derive from it and
// record the calls.
struct StubFeedback : IFeedback {
    using IFeedback::IFeedback;
    void PauseEffects() override {}
    void ResumeEffects() override {}
    void ResetEffects() override {}
    void BeginUpdate() override {}
    void EndUpdate() override {}
    void UpdateRoadNoise(bool, const SimSurface&, float) override {}
    void UpdateTireSkid(bool, const SimSurface&, float) override {}
    void UpdateTireSlip(bool, const SimSurface&, float) override {}
    void UpdateRPM(float, float, float) override {}
    void UpdateShiftPotential(ShiftPotential) override {}
    void UpdateNOS(bool, float) override {}
    void UpdateEngineBlown(bool) override {}
    void UpdateShifting(bool) override {}
    void UpdateSteering(float) override {}
    void ReportCollision(const Sim::Collision::Info&, bool) override {}
};

struct StubHud : IHud {
    using IHud::IHud;
    void Update(IPlayer*, float) override {}
    void Release() override {}
    void HideAll() override {}
    void FadeAllForSlowvane(bool) override {}
    void FadeAll(bool) override {}
    void BeginFadeToBlack() override {}
    void EndFadeToBlack() override {}
    // Update does not change this, so a loop that waits for the resources would not end. Override
    // it with true to test what follows loading.
    bool AreResourcesLoaded() override { return {}; }
    bool IsHudVisible() override { return {}; }
    bool IsRvmVisible() override { return {}; }
    void JoyEnable() override {}
    void JoyDisable() override {}
    void RefreshMiniMapItems() override {}
    void StartNewMode(IPlayer*) override {}
    bool ShouldDeleteHUD() override { return {}; }
    void SetShouldDeleteHUD(bool) override {}
    float GetRearViewMirrorAlpha() override { return {}; }
    // The four zeros are written out so that the result does not depend on what bVector4's default
    // constructor sets. The alpha is zero as well.
    bVector4 GetColour() override { return bVector4(0.0f, 0.0f, 0.0f, 0.0f); }
    void SetColour(IPlayer*) override {}
};

// Both reports are ignored. The handle and the place in the cause list come from ICause itself,
// which is why the handle test can fill the table with this stub unchanged.
struct StubCause : ICause {
    using ICause::ICause;
    void OnCausedCollision(const Sim::Collision::Info&, ISimable*, ISimable*) override {}
    void OnCausedExplosion(IExplosion*, ISimable*) override {}
};

struct StubDisposable : IDisposable {
    using IDisposable::IDisposable;
    // False for every object, so code that keeps only required objects would drop a stub.
    bool IsRequired() const override { return {}; }
};

// An explosion of no size at the origin: its radius, maximum radius and expansion speed are 0 and
// its target mask is empty. Dividing the maximum radius by the speed to find a duration gives 0 /
// 0, so tests of growth need real figures.
struct StubExplosion : IExplosion {
    using IExplosion::IExplosion;
    const UMath::Vector3& GetOrigin() const override { static const UMath::Vector3 v{}; return v; }
    float GetExpansionSpeed() const override { return {}; }
    float GetMaximumRadius() const override { return {}; }
    float GetRadius() const override { return {}; }
    HCAUSE GetCausality() const override { return {}; }
    float GetCausalityTime() const override { return {}; }
    bool HasDamage() const override { return {}; }
    unsigned int GetTargets() const override { return {}; }
    HMODEL GetSource() const override { return {}; }
};

struct StubSimpleBody : ISimpleBody {
    using ISimpleBody::ISimpleBody;
    void ModifyFlags(unsigned int, unsigned int) override {}
    bool CanCollideWithSRB() const override { return {}; }
    bool CanCollideWithRB() const override { return {}; }
    bool CanHitTrigger() const override { return {}; }
    // The const and non-const forms both give null, as no collision map exists. A test that
    // supplies one must override both for all callers to see it.
    const SimCollisionMap* GetCollisionMap() const override { return {}; }
    SimCollisionMap* GetCollisionMap() override { return {}; }
};

// The signatures of GetTransform, the two velocities, GetAttributes and GetWorldID match those in
// ISimable. In an object that derives from both stubs, one override of each serves both
// interfaces.
struct StubBody : IBody {
    using IBody::IBody;
    void GetTransform(UMath::Matrix4&) const override {}
    void GetLinearVelocity(UMath::Vector3&) const override {}
    void GetAngularVelocity(UMath::Vector3&) const override {}
    void GetDimension(UMath::Vector3&) const override {}
    const Attrib::Instance& GetAttributes() const override { std::abort(); }
    unsigned int GetWorldID() const override { return {}; }
};

struct StubStateManager : Sim::IStateManager {
    using Sim::IStateManager::IStateManager;
    // The state passed in is not handed back: the result is the value zero each time. A manager
    // that should leave the state alone has to override this and return its argument.
    Sim::State OnManageState(Sim::State) override { return {}; }
    bool ShouldPauseInput() override { return {}; }
};

struct StubTimeManager : Sim::ITimeManager {
    using Sim::ITimeManager::ITimeManager;
    // Both arguments are ignored and the answer is 0, so neither value is passed through. A test
    // that needs time to advance must supply its own result.
    float OnManageTime(float, float) override { return {}; }
};

struct StubSpikeable : ISpikeable {
    using ISpikeable::ISpikeable;
    eTireDamage GetTireDamage(unsigned int) const override { return {}; }
    unsigned int GetNumBlowouts() const override { return {}; }
    // Puncturing leaves no trace: GetNumBlowouts stays 0 and GetTireDamage keeps giving the zero
    // value for each tyre. The index is not checked.
    void Puncture(unsigned int) override {}
};

// IPlaceableScenery keeps its own count of live instances; this stub adds nothing to it, and
// Destroy does not lower it. The count test sees it fall when the objects go out of scope.
struct StubPlaceableScenery : IPlaceableScenery {
    using IPlaceableScenery::IPlaceableScenery;
    void PickUp() override {}
    bool Place(const UMath::Matrix4&, bool) override { return {}; }
    void Destroy() override {}
};

// A cinematic that does nothing.
struct StubNIS : INIS {
    using INIS::INIS;
    void AddRaceCars(CAnimChooser::eType, const char*) override {}
    void AddCar(UCrc32, IVehicle*, bool) override {}
    // Null for every name agrees with the count of 0 from GetNumNISCars. AddCar does not add to
    // either, so a test with cars in the scene must override all three lookups.
    IVehicle* GetCar(UCrc32) const override { return nullptr; }
    IVehicle* GetCarByIndex(int) const override { return nullptr; }
    int GetNumNISCars() const override { return 0; }
    void StartLocation(const UMath::Vector3&, float) override {}
    void StartLocationInRenderCoords(const bVector3&, int) override {}
    // This refers to the library's shared zero vector and so needs no static of its own.
    // StartLocation does not change it.
    const UMath::Vector3& GetStartLocation() const override { return UMath::Vector3::kZero; }
    const UMath::Vector3& GetStartCameraLocation() const override { return UMath::Vector3::kZero; }
    void SetPreMovie(const char*) override {}
    void SetPostMovie(const char*) override {}
    // A named type is given instead of the zero value, so the answer does not depend on how the
    // enum is numbered. It stays Intro whichever type was passed to Load.
    CAnimChooser::eType GetType() const override { return CAnimChooser::Intro; }
    void Load(CAnimChooser::eType, const char*, int, bool) override {}
    bool SkipOverNIS() override { return false; }
    bool HasSkipped() const override { return false; }
    void Pause() override {}
    void UnPause() override {}
    // Load and ServiceLoads do not make this true, and StartPlayingNow does not affect IsActive or
    // IsPlaying. Code that polls for a loaded or playing cinematic needs an override that moves
    // through those states.
    bool IsLoaded() const override { return false; }
    bool IsActive() const override { return false; }
    bool IsPlaying() const override { return false; }
    bool GetDrawHud() const override { return false; }
    void SetDrawHud(bool) override {}
    bool InMovie() const override { return false; }
    void ServiceLoads() override {}
    KIVScene* GetScene() override { return nullptr; }
    KIVScene* GetAnimScene() override { return nullptr; }
    unsigned int GetSceneKey() const override { return 0; }
    void SetSceneAttrib(unsigned int) override {}
    void Release() override {}
    void Wait1FrameForAudioRestart() override {}
    void StartEvents() override {}
    void FireEventTag(unsigned int) override {}
    void ResetEvents(float) override {}
    void StartPlayingNow() override {}
    bool IsWorldMomement() const override { return false; }
    void StartRaceCountdown(bool) override {}
    // The one question in this stub that answers true, so code that asks it takes the branch that
    // uses the cinematic's own audio. Keep this in mind when relying on the stubs to answer no.
    bool UseNISAudio() const override { return true; }
    void SavePlayerSpeed() override {}
};

// Heat, pursuit level and cost to state are accepted and dropped, so GetHeat is still 0 after
// AddHeat(2.0f). The three attribute calls abort and must be overridden before code that reads
// pursuit settings is run.
struct StubPerpetrator : IPerpetrator {
    using IPerpetrator::IPerpetrator;
    float GetHeat() const override { return {}; }
    int GetThreatLevel() const override { return {}; }
    void SetHeat(float) override {}
    void AddHeat(float) override {}
    void UpdateHeat(float) override {}
    void SetPursuitLevel(int) override {}
    const Attrib::Gen::pursuitescalation& GetPursuitEscalationAttrib() override { std::abort(); }
    const Attrib::Gen::pursuitlevels& GetPursuitLevelAttrib() override { std::abort(); }
    const Attrib::Gen::pursuitsupport& GetPursuitSupportAttrib() override { std::abort(); }
    HSIMABLE GetAttacker() override { return {}; }
    void SetAttacker(HSIMABLE) override {}
    void AddCostToState(int) override {}
    int GetCostToState() const override { return {}; }
    void SetCostToState(int) override {}
    bool IsRacing() const override { return {}; }
    bool IsBeingPursued() const override { return {}; }
    bool IsHiddenFromCars() const override { return {}; }
    bool IsHiddenFromHelicopters() const override { return {}; }
    // The float is not written when the answer is false, so a caller must look at it only after
    // true. An override that returns true should also set the fraction.
    bool IsPartiallyHidden(float&) const override { return {}; }
    void SetRacerInfo(GRacerInfo*) override {}
    GRacerInfo* GetRacerInfo() const override { return {}; }
    float GetLastTrafficHitTime() const override { return {}; }
    void SetVehicleHeatPenaltyTimer(float) override {}
    float GetVehicleHeatPenaltyTimer() override { return {}; }
};

struct StubPursuitAI : IPursuitAI {
    using IPursuitAI::IPursuitAI;
    void StartPatrol() override {}
    void StartRoadBlock() override {}
    void StartBothering1stRacer() override {}
    void SetInPursuit(bool) override {}
    bool GetInPursuit() override { return false; }
    void StartPursuit(AITarget*, ISimable*, FormationType) override {}
    void DoInPositionGoal() override {}
    void EndPursuit() override {}
    AITarget* GetPursuitTarget() override { return nullptr; }
    bool StartSupportGoal() override { return false; }
    bool PursuitRequest() override { return false; }
    void SetInFormation(bool) override {}
    bool GetInFormation() override { return false; }
    void SetInPosition(bool) override {}
    bool GetInPosition() override { return false; }
    void SetInPositionGoal(const UCrc32&) override {}
    // This refers to a member, not a static, so each stub has its own goal and a test can set it
    // directly through mStubGoal. The reference is valid only while the stub lives.
    const UCrc32& GetInPositionGoal() const override { return mStubGoal; }
    void SetInPositionOffset(const UMath::Vector3&) override {}
    const UMath::Vector3& GetInPositionOffset() const override { return mStubOffset; }
    void SetBreaker(bool) override {}
    bool GetBreaker() override { return false; }
    void SetDamagedByPerp(bool) override {}
    bool GetDamagedByPerp() override { return false; }
    // Named for clarity, and independent of SetInPursuit: the siren stays off even when a pursuit
    // has been started.
    SirenState GetSirenState() const override { return SIREN_OFF; }
    // Zero seconds reads as a target seen just now, while CanSeeTarget answers false. A test of
    // losing the target should override both so that they tell the same story.
    float GetTimeSinceTargetSeen() const override { return 0.0f; }
    void ZeroTimeSinceTargetSeen() override {}
    bool CanSeeTarget(AITarget*) override { return false; }
    const UCrc32& GetSupportGoal() const override { return mStubGoal; }
    void SetSupportGoal(UCrc32) override {}
    void SetWithinEngagementRadius() override {}
    bool WasWithinEngagementRadius() const override { return false; }
    bool IsInvincible() const override { return false; }
    void SetInvincible(bool) override {}
    void SetOldTarget(ISimable*) override {}
    ISimable* GetOldTarget() override { return nullptr; }
    float GetTimerBeforeReturning() override { return 0.0f; }
    void ClearTimerBeforeReturning() override {}
    int GetLapSpawned() override { return 0; }
    void SetLapSpawned(int) override {}
    // GetInPositionGoal and GetSupportGoal both return this one value, so setting it changes both
    // answers. The two setters do not write to it; a test that needs different goals must override
    // one of the getters.
    UCrc32 mStubGoal;
    // The braces make the offset start at zero. SetInPositionOffset leaves it alone, so a test
    // assigns it directly.
    UMath::Vector3 mStubOffset{};
};

// Speeds, targets and goals that are set are not kept, so the getters give the same empty answers
// throughout. GetAvoidableList and GetAttributes abort, so a test of avoidance or of tuning has to
// supply those records first.
struct StubVehicleAI : IVehicleAI {
    using IVehicleAI::IVehicleAI;
    ISimable* GetSimable() const override { return {}; }
    IVehicle* GetVehicle() const override { return {}; }
    AISplinePath* GetSplinePath() override { return {}; }
    void SetReverseOverride(float) override {}
    float GetReverseOverride() override { return {}; }
    unsigned int GetDriveFlags() const override { return {}; }
    void ClearDriveFlags() override {}
    void DoReverse() override {}
    void DoSteering() override {}
    void DoGasBrake() override {}
    void DoDriving(unsigned int) override {}
    void DoNOS(bool) override {}
    bool GetNOSAllowed() const override { return {}; }
    float GetDriveSpeed() override { return {}; }
    void SetDriveSpeed(float) override {}
    void SetDriveTarget(const UMath::Vector3&) override {}
    float GetLookAhead() override { return {}; }
    const UMath::Vector3& GetDriveTarget() override { static UMath::Vector3 v{}; return v; }
    WRoadNav* GetDriveToNav() override { return {}; }
    bool GetDrivableToDriveToNav() override { return {}; }
    bool ResetDriveToNav(eLaneSelection) override { return {}; }
    bool ResetVehicleToRoadNav(WRoadNav*) override { return {}; }
    // The three ways of resetting the vehicle all report failure and move nothing. Two share a
    // name but differ in arguments, so an override of one does not cover the other.
    bool ResetVehicleToRoadNav(short, char, float) override { return {}; }
    bool ResetVehicleToRoadPos(const UMath::Vector3&, const UMath::Vector3&) override { return {}; }
    float GetPathDistanceRemaining() override { return {}; }
    AITarget* GetTarget() const override { return {}; }
    bool GetDrivableToTargetPos() const override { return {}; }
    bool GetDrivableToPursuitTargetPos() const override { return {}; }
    AITarget* GetPursuitTarget() const override { return {}; }
    void UpdateRivalries(float) override {}
    int NumRivalriesWith(int) override { return {}; }
    int NumRivalriesWith(ISimable*) override { return {}; }
    bool IsRivalsWith(int) override { return {}; }
    bool IsRivalsWith(ISimable*) override { return {}; }
    void RivalryOnRam(int, float) override {}
    void RivalryOnCopTipoff(int) override {}
    const AIAvoidable::List& GetAvoidableList() override { std::abort(); }
    void SetAvoidableRadius(float) override {}
    float GetTopSpeed() const override { return {}; }
    float GetAcceleration(float) const override { return {}; }
    // The two vectors are left unwritten when this answers false, so a caller may read them only
    // after true.
    bool GetWorldAvoidanceInfo(float, UMath::Vector3&, UMath::Vector3&) const override { return {}; }
    bool HasWorldCollision(const UMath::Vector3&) override { return {}; }
    float GetLastSpawnTime() override { return {}; }
    void SetSpawned() override {}
    void UnSpawn() override {}
    bool CanRespawn(bool) override { return {}; }
    const Attrib::Gen::aivehicle& GetAttributes() const override { std::abort(); }
    void EnableSimplePhysics() override {}
    bool IsSimplePhysicsActive() override { return {}; }
    void DisableSimplePhysics(bool) override {}
    AIPursuit* GetPursuit() override { return {}; }
    void AttachPursuit(AIPursuit*) override {}
    void AttachRoadBlock(AIRoadBlock*) override {}
    // Unlike the other vectors here, this one is handed out for writing, and it is a single
    // static. A value written through it is seen by every StubVehicleAI until it is written again,
    // so a test that changes the offset should override this with storage of its own.
    UMath::Vector3& GetPursuitOffset() override { static UMath::Vector3 v{}; return v; }
    AIRoadBlock* GetRoadBlock() override { return {}; }
    float GetStunTime() override { return {}; }
    void SetStunTime(float) override {}
    const UMath::Vector3& GetSeekAheadPosition() override { static UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetFarFuturePosition() override { static UMath::Vector3 v{}; return v; }
    const UMath::Vector3& GetFarFutureDirection() override { static UMath::Vector3 v{}; return v; }
    const WRoad* GetCurrentRoad() override { return {}; }
    const WRoad* GetFutureRoad() override { return {}; }
    // False for any name, even the one GetGoalName returns, and SetGoal does not change that. The
    // action calls below behave alike. A test of goal changes must override the setter and both
    // questions together.
    bool IsCurrentGoal(const UCrc32&) override { return {}; }
    const UCrc32& GetGoalName() override { static const UCrc32 v; return v; }
    void SetGoal(const UCrc32&) override {}
    bool IsGoalAccomplished() override { return {}; }
    void ResetVehicleCollisionReactions() override {}
    bool IsCurrentAction(const UCrc32&) override { return {}; }
    const UCrc32& GetActionName() override { static const UCrc32 v; return v; }
    // A null pointer rather than an empty string, so it must not be printed or compared as text
    // without an override.
    const char* GetActionNameString() override { return {}; }
    float GetSkill() const override { return {}; }
    float GetBaseSkill() const override { return {}; }
    float GetPercentRaceComplete() const override { return {}; }
    bool IsCrashed() const override { return {}; }
    void SetCrashed(const bool) override {}
    bool IsOnHighway() const override { return {}; }
    WRoadNavInfluence* GetNavInfluence() override { return {}; }
    bool IsCopVehicle() override { return {}; }
    void SetAIProfile(GRace::AIRacerProfile) override {}
    GRace::AIRacerProfile GetAIProfile() override { return {}; }
    const Attrib::Collection* GetAIProfileCollection() override { return {}; }
    // A separate function from the GetSkill without arguments: it takes a skill and a flag and is
    // not const. Overriding one leaves the other at 0.
    float GetSkill(AISkill, bool) override { return {}; }
    // The distance is not written, and false says so. A test that ranks cars by distance must
    // override this to fill it in and return true.
    bool GetVehicleRaceDistance(float&, int) override { return {}; }
    void UpdateWrongWay(float) override {}
    bool IsFacingWrongWay() const override { return {}; }
    WRoadNav* GetRaceDistanceRoadNav() override { return {}; }
};

struct StubTransmission : ITransmission {
    using ITransmission::ITransmission;
    GearID GetGear() const override { return {}; }
    GearID GetTopGear() const override { return {}; }
    // False means that no shift took place, and GetGear keeps its zero value. IsGearChanging is
    // false as well, so code that waits for a shift to begin will not see one.
    bool Shift(GearID) override { return {}; }
    bool IsGearChanging() const override { return {}; }
    bool IsReversing() const override { return {}; }
    // IVehicle has the same operation with the same signature. In a car that derives from both
    // stubs, one override answers for both interfaces.
    float GetSpeedometer() const override { return {}; }
    // The maximum is 0 like the current reading, so a needle position worked out as reading /
    // maximum is 0 / 0, a NaN. Supply a positive maximum to test a gauge.
    float GetMaxSpeedometer() const override { return {}; }
    float GetDriveTorque() const override { return {}; }
    float GetMaxTractionForce() const override { return {}; }
    // The shift point is 0 for every pair of gears, so any engine speed above zero already lies
    // past it. A test of automatic shifting needs a real value here.
    float GetShiftPoint(GearID, GearID) const override { return {}; }
    ShiftStatus GetShiftStatus() const override { return {}; }
    ShiftPotential GetShiftPotential() const override { return {}; }
};

struct StubRenderable : IRenderable {
    using IRenderable::IRenderable;
    bool InView() const override { return {}; }
    bool IsRenderable() const override { return {}; }
    HMODEL GetModelHandle() const override { return {}; }
    const IModel* GetModel() const override { return {}; }
    IModel* GetModel() override { return {}; }
    // A distance of 0 reads as being right at the view, although InView and IsRenderable are
    // false. Code that picks a level of detail by distance alone would treat this object as the
    // nearest.
    float DistanceToView() const override { return {}; }
};

}  // namespace Stubs
