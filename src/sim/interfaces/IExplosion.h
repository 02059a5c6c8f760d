// An expanding explosion: origin, radius, cause, targets and source.
// Every one is in the class-wide instance table (96).
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "events/EventHandles.h"

class IExplosion : public UCOM::IUnknown, public UTL::Collections::Listable<IExplosion, 96> {
public:
    static const char* _IName() { return "IExplosion"; }
    explicit IExplosion(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IExplosion() override {}

    virtual const UMath::Vector3& GetOrigin() const = 0;
    virtual float GetExpansionSpeed() const = 0;
    virtual float GetMaximumRadius() const = 0;
    virtual float GetRadius() const = 0;
    virtual HCAUSE GetCausality() const = 0;
    virtual float GetCausalityTime() const = 0;
    virtual bool HasDamage() const = 0;
    virtual unsigned int GetTargets() const = 0;  // bit set of the kinds of object it hits
    virtual HMODEL GetSource() const = 0;  // the model that caused it
};
