// A tractor that can pull a trailer.
#pragma once

#include "core/com/UCOM.h"

class IVehicle;

class IArticulatedVehicle : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IArticulatedVehicle"; }
    explicit IArticulatedVehicle(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IArticulatedVehicle() override {}

    virtual IVehicle* GetTrailer() const = 0;  // null when none
    virtual void SetHitch(bool hitched) = 0;
    virtual void Pose() = 0;
    virtual bool IsHitched() const = 0;
};
