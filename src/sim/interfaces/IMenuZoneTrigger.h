// A menu zone on the map; asked for by the HUD's users, offered by no object, so every query for it fails.
#pragma once

#include "core/com/UCOM.h"

class IMenuZoneTrigger : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IMenuZoneTrigger"; }
    explicit IMenuZoneTrigger(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IMenuZoneTrigger() override {}
};
