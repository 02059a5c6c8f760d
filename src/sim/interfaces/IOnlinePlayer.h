// An online player; asked for by its users, offered by no object, so every query for it fails.
#pragma once

#include "core/com/UCOM.h"

class IOnlinePlayer : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IOnlinePlayer"; }
    explicit IOnlinePlayer(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IOnlinePlayer() override {}
};
