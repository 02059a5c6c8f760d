// A simple rigid body's flags and collision map.
// Every one is in the class-wide instance table (96).
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"

struct SimCollisionMap;

class ISimpleBody : public UCOM::IUnknown, public UTL::Collections::Listable<ISimpleBody, 96> {
public:
    static const char* _IName() { return "ISimpleBody"; }
    explicit ISimpleBody(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ISimpleBody() override {}

    virtual void ModifyFlags(unsigned int clear, unsigned int set) = 0;
    virtual bool CanCollideWithSRB() const = 0;
    virtual bool CanCollideWithRB() const = 0;
    virtual bool CanHitTrigger() const = 0;
    virtual const SimCollisionMap* GetCollisionMap() const = 0;  // null when the body keeps none
    virtual SimCollisionMap* GetCollisionMap() = 0;
};
