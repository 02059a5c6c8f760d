// Whether a car is heard at all.
#pragma once

#include "core/com/UCOM.h"

class IAudible : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IAudible"; }
    explicit IAudible(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IAudible() override {}

    virtual bool IsAudible() const = 0;
};
