// A drag-race engine's over-rev and heat.
#pragma once

#include "core/com/UCOM.h"

// Exposes over-rev and heat as two read-only floats, so users can react to them without changing
// the engine.
class IDragEngine : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IDragEngine"; }
    explicit IDragEngine(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IDragEngine() override {}

    virtual float GetOverRev() const = 0;
    virtual float GetHeat() const = 0;
};
