// Something that causes collisions and explosions and hears of them.
// Every cause gets a handle (HCAUSE) from a table of 16.
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UCollections.h"
#include "events/EventHandles.h"

class IExplosion;
class ISimable;
namespace Sim::Collision { struct Info; }

class ICause : public UCOM::IUnknown, public UTL::Collections::Instanceable<HCAUSE, ICause, 16> {
public:
    static const char* _IName() { return "ICause"; }
    explicit ICause(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ICause() override {}

    virtual void OnCausedCollision(const Sim::Collision::Info& info, ISimable* from, ISimable* to) = 0;
    virtual void OnCausedExplosion(IExplosion* explosion, ISimable* to) = 0;
};
