// The HUD's time-extension notice; asked for by its users, offered by no object, so every query for it fails.
#pragma once

#include "core/com/UCOM.h"

class IPlayer;

class ITimeExtension : public UCOM::IUnknown {
public:
    static const char* _IName() { return "ITimeExtension"; }
    explicit ITimeExtension(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ITimeExtension() override {}

    virtual void Show(IPlayer* player, float seconds) = 0;
};
