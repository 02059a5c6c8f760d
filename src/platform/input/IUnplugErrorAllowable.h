// Objects that may veto the "controller unplugged" message: every live one is
// listed, and the front end asks them all before showing the message.
#pragma once

#include "core/utl/UListable.h"

class IUnplugErrorAllowable : public UTL::Collections::Listable<IUnplugErrorAllowable, 20> {
public:
    virtual bool IsUnplugMessageAllowed() = 0;
    virtual ~IUnplugErrorAllowable() {}
};
