// Effects of an object; asked for by its users, offered by no object, so every query for it fails.
#pragma once

#include "core/com/UCOM.h"

class IEffects : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IEffects"; }
    explicit IEffects(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IEffects() override {}
};
