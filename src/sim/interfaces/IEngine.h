// A vehicle's engine: rpm and torque figures, staging, nitrous (normal,
// powerslide and warp-speed bottles) and horse power.
#pragma once

#include "core/com/UCOM.h"

namespace Attrib::Gen { class nos; }

// Joins an engine's gauges with control over its nitrous. Nitrous comes in three stores, each with
// its own capacity, engaged flag, boost and charge call, and the powerslide store is further split
// into bars picked by index. Charging and emptying change what the capacity and boost queries are
// there to report. Most calls are pure virtual; the few with bodies are fallbacks that an engine
// may leave alone.
class IEngine : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IEngine"; }
    explicit IEngine(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IEngine() override {}

    virtual float GetRPM() const = 0;
    // Kept apart from GetRPM, so an implementation can give the sound a different rpm from the one
    // it reports elsewhere.
    virtual float GetAudioRPM() const = 0;
    virtual float GetAudioLoad() const = 0;
    virtual float GetRedline() const = 0;
    virtual float GetMaxRPM() const = 0;
    virtual float GetMinRPM() const = 0;
    // An engine that overrides neither this nor the range below reports 0 for both: a window that
    // ends at 0 and is 0 wide.
    virtual float GetPerfectShiftEnd() const { return 0.0f; }
    virtual float GetPerfectShiftRange() const { return 0.0f; }
    virtual float GetPeakTorqueRPM() const = 0;
    virtual float GetStagingMaxNitro() const = 0;
    virtual float GetStagingNitroFillRate() const = 0;
    virtual float GetStagingNitroEmptyRate() const = 0;
    virtual float GetStagingGreenAreaSmokeDensity() const = 0;
    virtual void MatchSpeed(float speed) = 0;
    // Works from the rpm and speed passed in, which need not be the engine's current ones.
    virtual float GuessWheelAngularSpeed(float rpm, float speed) = 0;
    virtual float GetNOSCapacity() const = 0;
    virtual float GetPowerslideNOSCapacity() const = 0;
    // Overload for one bar. A derived class that overrides just one of the two forms hides the
    // other from callers using the derived type.
    virtual float GetPowerslideNOSCapacity(int bar) const = 0;
    virtual float GetWarpSpeedNOSCapacity() const = 0;
    virtual float GetMaxNOSBottle() const = 0;
    // Takes no on or off value, so a caller cannot ask for a definite state through this call.
    virtual void ToggleUnlimitedNOS() = 0;
    virtual bool IsNOSEngaged() const = 0;
    virtual bool IsPowerslideNOSEngaged() const = 0;
    virtual bool IsPowerslideNOSEngaged(int bar) const = 0;
    virtual bool IsWarpSpeedNOSEngaged() const = 0;
    virtual float GetNOSFlowRate() const = 0;
    virtual void DisengagePowerslideNOS() = 0;
    virtual float GetNOSBoost() const = 0;
    virtual float GetPowerslideNOSBoost() const = 0;
    virtual float GetWarpSpeedNOSBoost() const = 0;
    virtual bool HasNOS() const = 0;
    virtual bool IsPressingGas() const = 0;
    virtual void ChargeNOS(float amount) = 0;
    virtual void ChargePowerslideNOS(float amount) = 0;
    virtual void ChargeWarpSpeedNOS(float amount) = 0;
    virtual void SetPowerslideNOSBoostDischarge(float rate) = 0;
    virtual void SetInvisiblePowerslideNOSBoost(float amount) = 0;
    virtual void SetPowerslideNOSLockBarsDelay(float delay) = 0;
    virtual bool IsPowerslideNOSLocked() const = 0;
    // Not const, so unlike most getters here it cannot be called through a const IEngine.
    virtual const Attrib::Gen::nos& GetNOSAttributes() = 0;
    virtual void EmptyNOS() = 0;
    virtual void EmptyPowerslideNOS() = 0;
    virtual void NotifyDrafting(float amount) = 0;
    virtual bool IsDrafting() = 0;
    // Does nothing unless overridden. Since it is not pure, an engine that leaves it out still
    // compiles, and a request to refill is then dropped without notice.
    virtual void FillNOS() {}
    virtual bool DoWheelie() = 0;
    virtual float OverRevStagingRumbleStrength() = 0;
    virtual float GetMaxHorsePower() const = 0;
    virtual float GetMinHorsePower() const = 0;
    virtual float GetHorsePower() const = 0;
    virtual bool GetPowerslideNOSSwapping(int bar) const = 0;
    virtual int GetNumberOfPowerslideNOSEngaged() const = 0;
    virtual bool IsBoostBarAvailable(int bar) const = 0;
    virtual int GetNbBoostBarAvailable() const = 0;
    virtual void SetStagingRPMRange(float range) = 0;
    virtual float GetStagingRPMRange() = 0;
    virtual bool GetMissedLaunch() const = 0;
};
