// The remote speakers as the host stands them in: every command and packet
// is recorded for tests, and a command's callback runs at the next speaker
// call, as the controller library would complete it later.
#pragma once

#include <cstdint>
#include <vector>

#include "host/input/WPAD.h"

struct WPADSpeakerCommand {
    s32 chan;
    u32 command;
};
struct WPADSpeakerPacket {
    s32 chan;
    std::vector<u8> bytes;
};
struct WPADSpeakerHost {
    std::vector<WPADSpeakerCommand> commands;
    std::vector<WPADSpeakerPacket> packets;
    bool playing[4] = {};
    bool refuseData[4] = {};  // a remote that cannot take data now
};

WPADSpeakerHost& WPADSpeakerHostState();
// Forgets every record and pending callback; the speakers are off.
void WPADSpeakerHostReset();
