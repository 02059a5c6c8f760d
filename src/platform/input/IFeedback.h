// Force feedback of a controller device: the player reports its car's state
// and collisions; the device turns them into rumble or wheel forces.
#pragma once

#include "core/com/UCOM.h"

// Declares a purely abstract interface through which a caller pushes driving state and collisions
// one call at a time; none of those calls returns a value, so the caller gets nothing back from
// the device. The surface and the collision info are only passed by reference, so forward
// declarations are enough here.
class SimSurface;
// The fixed underlying type lets the enum be passed by value without its enumerators; the full
// definition must name int as well.
enum ShiftPotential : int;
namespace Sim { namespace Collision { struct Info; } }

class IFeedback : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IFeedback"; }

    explicit IFeedback(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    virtual ~IFeedback() {}

    virtual void PauseEffects() = 0;
    virtual void ResumeEffects() = 0;
    virtual void ResetEffects() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void UpdateRoadNoise(bool front, const SimSurface& surface, float speed) = 0;
    virtual void UpdateTireSkid(bool front, const SimSurface& surface, float amount) = 0;
    virtual void UpdateTireSlip(bool front, const SimSurface& surface, float amount) = 0;
    virtual void UpdateRPM(float rpm, float minRpm, float maxRpm) = 0;
    virtual void UpdateShiftPotential(ShiftPotential potential) = 0;
    virtual void UpdateNOS(bool active, float amount) = 0;
    virtual void UpdateEngineBlown(bool blown) = 0;
    virtual void UpdateShifting(bool shifting) = 0;
    virtual void UpdateSteering(float steering) = 0;
    virtual void ReportCollision(const Sim::Collision::Info& info, bool isA) = 0;
};
