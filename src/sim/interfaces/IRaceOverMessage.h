// The HUD's race-over message.
#pragma once

#include "core/com/UCOM.h"

// Lets other code ask the HUD for the race-over message of one player, optionally followed by the
// results.
class IPlayer;

class IRaceOverMessage : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IRaceOverMessage"; }
    explicit IRaceOverMessage(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IRaceOverMessage() override {}

    virtual void RequestRaceOverMessage(IPlayer* player, bool followWithResults) = 0;
};
