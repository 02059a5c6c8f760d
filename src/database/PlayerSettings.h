// A player's settings record.
// Interim: only the force-feedback switch.
#pragma once

struct PlayerSettings {
    bool Rumble = false;  // the wheel plays forces only while set
};
