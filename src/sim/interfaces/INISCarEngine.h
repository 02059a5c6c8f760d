// A cinematic's hold on a car's engine: revs, nitrous and rpm guesses.
#pragma once

#include "core/com/UCOM.h"
#include "vehicle/GearboxTypes.h"

class INISCarEngine : public UCOM::IUnknown {
public:
    static const char* _IName() { return "INISCarEngine"; }
    explicit INISCarEngine(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~INISCarEngine() override {}

    virtual void SetNeutralRev(bool on, float rpm, float rate) = 0;
    virtual void RestoreState() = 0;
    virtual void SetNitro(bool on) = 0;
    virtual float GuessRPM(float speed, GearID gear) const = 0;
    virtual float GetTorquePoint(float rpm) const = 0;
};
