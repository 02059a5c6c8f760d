// An engine's turbo or supercharger.
#pragma once

#include "core/com/UCOM.h"
#include "physics/PhysicsInfo.h"

// Reports which kind of induction an engine has, its spool and its pressure. Current over maximum
// pressure gives a gauge fraction, so 6 of 12 psi is 0.5; a caller dividing them must allow for a
// maximum of 0.
class IInductable : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IInductable"; }
    explicit IInductable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IInductable() override {}

    virtual Physics::Info::eInductionType InductionType() const = 0;
    virtual float InductionSpool() const = 0;
    virtual float GetInductionPSI() const = 0;
    virtual float GetMaxInductionPSI() const = 0;
};
