// The HUD's wait for every player to be ready.
#pragma once

#include "core/com/UCOM.h"

class IHudPlayerReady : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IHudPlayerReady"; }
    explicit IHudPlayerReady(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IHudPlayerReady() override {}

    virtual void WaitForPlayers() = 0;
};
