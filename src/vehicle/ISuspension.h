// A vehicle's suspension interface: per-wheel ground contact, skid and road surface.
// Interim: only what the wheel force model reads.
#pragma once

#include "core/com/UCOM.h"

class SimSurface;

class ISuspension : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ISuspension"; }
    explicit ISuspension(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    virtual bool IsWheelOnGround(unsigned int wheel) = 0;
    virtual float GetWheelSkid(unsigned int wheel, bool) = 0;
    virtual const SimSurface& GetWheelRoadSurface(unsigned int wheel, bool) = 0;
};
