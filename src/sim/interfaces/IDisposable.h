// An object the game may throw away to make room, unless it is required.
// Every one is in the class-wide instance table (160).
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"

class IDisposable : public UCOM::IUnknown, public UTL::Collections::Listable<IDisposable, 160> {
public:
    static const char* _IName() { return "IDisposable"; }
    explicit IDisposable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IDisposable() override {}

    virtual bool IsRequired() const = 0;
};
