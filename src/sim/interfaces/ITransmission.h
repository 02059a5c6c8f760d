// A gearbox: gear, shifting, speedometer, drive torque and shift quality.
#pragma once

#include "core/com/UCOM.h"
#include "vehicle/GearboxTypes.h"

class ITransmission : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ITransmission"; }
    explicit ITransmission(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ITransmission() override {}

    virtual GearID GetGear() const = 0;
    virtual GearID GetTopGear() const = 0;
    // The one non-const method here, so code holding a const ITransmission can read the gearbox
    // but cannot ask for a shift.
    virtual bool Shift(GearID gear) = 0;
    virtual bool IsGearChanging() const = 0;
    virtual bool IsReversing() const = 0;
    virtual float GetSpeedometer() const = 0;
    virtual float GetMaxSpeedometer() const = 0;
    virtual float GetDriveTorque() const = 0;
    virtual float GetMaxTractionForce() const = 0;
    // Takes both ends of the shift, so going from second to third can have another point than
    // going from third to second.
    virtual float GetShiftPoint(GearID from, GearID to) const = 0;
    virtual ShiftStatus GetShiftStatus() const = 0;
    virtual ShiftPotential GetShiftPotential() const = 0;
};
