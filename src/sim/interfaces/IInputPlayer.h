// A human driver's input source: fetching and blocking the controller input.
// Every one is in the class-wide instance table (8).
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"

class IInputPlayer : public UCOM::IUnknown, public UTL::Collections::Listable<IInputPlayer, 8> {
public:
    static const char* _IName() { return "IInputPlayer"; }
    explicit IInputPlayer(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IInputPlayer() override {}

    virtual void BlockInput(bool block) = 0;
    virtual bool IsBlocked() const = 0;
    virtual void FetchInput() = 0;
    virtual void ClearInput() = 0;
};
