// A driver's controls as the vehicle reads them: pedals, steering, nitrous,
// hand brake, clutch and the look-around inputs.
#pragma once

#include "core/com/UCOM.h"

// Holds the controls between a driver and the vehicle: one side writes through the setters and the
// other polls the getters. Pedals, steering, hand brake and clutch are floats, while nitrous and
// the special brakes are on or off. The look-around and shift queries have no matching setters,
// apart from the forced look back.
class IInput : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IInput"; }
    explicit IInput(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IInput() override {}

    virtual void ClearInput() = 0;
    virtual float GetControlBrake() const = 0;
    // This flag and the two below are separate from the analogue brake, so they do not say how
    // hard the pedal is pressed.
    virtual bool GetControlPowerslideBrake() const = 0;
    virtual bool GetControlAutoBrake() const = 0;
    virtual bool GetControlManualBrake() const = 0;
    virtual float GetControlGas() const = 0;
    virtual float GetControlSteering() const = 0;
    virtual float GetControlOverSteer() const = 0;
    virtual bool GetControlNOS() const = 0;
    virtual bool GetControlPowerslideNOS() const = 0;
    virtual bool GetControlPowerslideDisengageNOS() const = 0;
    // Unlike the other nitrous controls this one has no setter in the interface, so its value has
    // to come from the implementer.
    virtual bool GetControlWarpSpeedNOS() const = 0;
    virtual float GetControlHandBrake() const = 0;
    virtual float GetControlClutch() const = 0;
    virtual void SetControlSteering(float steering) = 0;
    // Kept apart from plain steering; code that takes over the wheel has to consider both values.
    virtual void SetControlOverSteer(float oversteer) = 0;
    virtual void SetControlGas(float gas) = 0;
    virtual void SetControlBrake(float brake) = 0;
    virtual void SetControlPowerslideBrake(bool on) = 0;
    virtual void SetControlAutoBrake(bool on) = 0;
    virtual void SetControlManualBrake(bool on) = 0;
    virtual void SetControlNOS(bool on) = 0;
    virtual void SetControlPowerslideNOS(bool on) = 0;
    virtual void SetControlPowerslideDisengageNOS(bool on) = 0;
    virtual void SetControlHandBrake(float handBrake) = 0;
    virtual void SetControlClutch(float clutch) = 0;
    virtual bool IsLookBackButtonPressed() const = 0;
    virtual bool IsPullBackButtonPressed() const = 0;
    virtual float GetAnalogLookLeftRight() const = 0;
    virtual float GetAnalogLookForwardBack() const = 0;
    // Takes an explicit state, so whoever turns it on should also call it with false to end the
    // forced view.
    virtual void SetForcedLookBack(bool on) = 0;
    virtual bool IsAutomaticShift() const = 0;
};
