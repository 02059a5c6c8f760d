// An engine that can blow or be sabotaged.
#pragma once

#include "core/com/UCOM.h"

// Keeps two kinds of failure apart: Blow takes no duration while Sabotage takes a time, each has
// its own query, and Repair has no argument to pick between them.
class IEngineDamage : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IEngineDamage"; }
    explicit IEngineDamage(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IEngineDamage() override {}

    virtual bool IsBlown() const = 0;
    virtual void Blow() = 0;
    virtual void Sabotage(float time) = 0;
    virtual bool IsSabotaged() const = 0;
    virtual void Repair() = 0;
};
