// A gearbox that takes sport shifts.
#pragma once

#include "core/com/UCOM.h"
#include "vehicle/GearboxTypes.h"

class ITiptronic : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ITiptronic"; }
    // Passes the function _IName itself, not the string it returns, to the base together with the
    // owner.
    explicit ITiptronic(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ITiptronic() override {}

    virtual bool SportShift(GearID gear) = 0;
};
