// A vehicle's component interface.
// Interim: only its speed, which the wheel force model reads.
#pragma once

#include "core/com/UCOM.h"

class IVehicle : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IVehicle"; }
    explicit IVehicle(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    virtual float GetSpeed() = 0;
};
