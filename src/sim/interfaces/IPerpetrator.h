// A racer the police chase: heat, pursuit level, attacker, cost to state and hiding.
#pragma once

#include "core/com/UCOM.h"
#include "events/EventHandles.h"

// Defines the abstract contract for reading and changing a chased racer's standing with the
// police. It stores nothing itself: heat, level, cost and hiding live in the implementer, which is
// tied to the UCOM object given as owner. Forward declarations suffice because these types appear
// below only behind pointers and references.
class GRacerInfo;
namespace Attrib::Gen {
class pursuitescalation;
class pursuitlevels;
class pursuitsupport;
}  // namespace Attrib::Gen

class IPerpetrator : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IPerpetrator"; }
    explicit IPerpetrator(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IPerpetrator() override {}

    virtual float GetHeat() const = 0;
    virtual int GetThreatLevel() const = 0;
    virtual void SetHeat(float heat) = 0;
    virtual void AddHeat(float heat) = 0;
    virtual void UpdateHeat(float dt) = 0;
    virtual void SetPursuitLevel(int level) = 0;
    virtual const Attrib::Gen::pursuitescalation& GetPursuitEscalationAttrib() = 0;
    virtual const Attrib::Gen::pursuitlevels& GetPursuitLevelAttrib() = 0;
    virtual const Attrib::Gen::pursuitsupport& GetPursuitSupportAttrib() = 0;
    // The attacker travels as an HSIMABLE handle, not a pointer, so a caller has to resolve it to
    // an ISimable before use.
    virtual HSIMABLE GetAttacker() = 0;
    virtual void SetAttacker(HSIMABLE attacker) = 0;
    virtual void AddCostToState(int cost) = 0;
    virtual int GetCostToState() const = 0;
    virtual void SetCostToState(int cost) = 0;
    virtual bool IsRacing() const = 0;
    virtual bool IsBeingPursued() const = 0;
    virtual bool IsHiddenFromCars() const = 0;
    virtual bool IsHiddenFromHelicopters() const = 0;
    // Answers in two parts, the bool and howHidden. Initialise howHidden before the call, since
    // the signature does not promise a write when the answer is false.
    virtual bool IsPartiallyHidden(float& howHidden) const = 0;
    virtual void SetRacerInfo(GRacerInfo* info) = 0;
    virtual GRacerInfo* GetRacerInfo() const = 0;
    virtual float GetLastTrafficHitTime() const = 0;
    virtual void SetVehicleHeatPenaltyTimer(float time) = 0;
    virtual float GetVehicleHeatPenaltyTimer() = 0;
};
