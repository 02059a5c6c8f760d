// A car whose tyres can be punctured. Every one is in the class-wide instance table (16).
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"
#include "vehicle/DamageTypes.h"

class ISpikeable : public UCOM::IUnknown, public UTL::Collections::Listable<ISpikeable, 16> {
public:
    static const char* _IName() { return "ISpikeable"; }
    explicit ISpikeable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ISpikeable() override {}

    virtual eTireDamage GetTireDamage(unsigned int wheel) const = 0;
    virtual unsigned int GetNumBlowouts() const = 0;
    virtual void Puncture(unsigned int wheel) = 0;
};
