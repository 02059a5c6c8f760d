// An AI racer's race: preparation, start and quitting.
#pragma once

#include "core/com/UCOM.h"
#include "physics/PhysicsTypes.h"

#include "core/umath/UMathTypes.h"

// Where and how a racer's car is put back for a race.
struct RacePreparationInfo {
    static constexpr unsigned int kFlag_ResetDamage = 0x1;
    UMath::Vector3 Position;
    float Speed;
    UMath::Vector3 Direction;
    float HeatLevel;
    unsigned int Flags;
};

class IRacer : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IRacer"; }
    explicit IRacer(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IRacer() override {}

    virtual void PrepareForRace(const RacePreparationInfo& info) = 0;
    virtual void StartRace(DriverStyle style) = 0;
    virtual void QuitRace() = 0;
    virtual bool GaveHeadStart() const = 0;
};
