// A developer camera watching some car: which car it is, for the debug
// displays that follow the watched car instead of the player's.
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"

class ISimable;

class IDebugWatchCar : public UCOM::IUnknown, public UTL::Collections::Listable<IDebugWatchCar, 4> {
public:
    static const char* _IName() { return "IDebugWatchCar"; }
    explicit IDebugWatchCar(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IDebugWatchCar() override {}

    // The watched car, or null once it has gone.
    virtual ISimable* GetSimable() = 0;
};
