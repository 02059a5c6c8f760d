// A vehicle's engine interface.
// Interim: only the nitrous questions the wheel force model asks.
#pragma once

#include "core/com/UCOM.h"

class IEngine : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IEngine"; }
    explicit IEngine(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    virtual bool HasNOS() = 0;
    virtual bool IsNOSEngaged() = 0;
};
