// A drag-race gearbox's shift boost.
#pragma once

#include "core/com/UCOM.h"

// Exposes the shift boost as one read-only float; whoever implements the gearbox works it out and
// sets its range.
class IDragTransmission : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IDragTransmission"; }
    explicit IDragTransmission(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IDragTransmission() override {}

    virtual float GetShiftBoost() const = 0;
};
