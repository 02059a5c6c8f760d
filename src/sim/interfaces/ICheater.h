// An AI racer's catch-up help.
#pragma once

#include "core/com/UCOM.h"

// Reports the catch-up help an AI racer is getting and accepts an amount from outside to override
// it; the implementer decides how the two combine.
class ICheater : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ICheater"; }
    explicit ICheater(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ICheater() override {}

    virtual float GetCatchupCheat() const = 0;
    virtual void SetCatchupCheatOverride(float amount) = 0;
};
