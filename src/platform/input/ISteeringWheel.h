// The steering wheel interface of an input device: forces and wheel scalars.
#pragma once

#include "core/com/UCOM.h"

class IPlayer;

class ISteeringWheel : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ISteeringWheel"; }
    explicit ISteeringWheel(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ISteeringWheel() override {}

    virtual void UpdateForces(IPlayer* player) = 0;
    virtual void ReadInput(float* out) = 0;
    virtual bool IsConnected() = 0;
    virtual int GetSteeringType() = 0;
    virtual bool HasGatedShifter() = 0;
    virtual bool IsGatedShifterActive() = 0;
    virtual bool HasClutch() = 0;
};
