// A speed trap: a trigger whose crossing speed is recorded against a
// required speed; kept by the gameplay manager and saved as it stands.
// Interim: the record and its key; the trap's trigger is found by key.
#pragma once

class GTrigger;

struct GSpeedTrap {
    static constexpr unsigned short kFlag_Active = 0x1;
    static constexpr unsigned short kFlag_Armed = 0x2;
    static constexpr unsigned short kFlag_Triggered = 0x4;

    // A fresh record of the trap with that trigger key.
    void Init(unsigned int key);
    // The trap's trigger, or null when no such trigger is loaded.
    GTrigger* GetTrapTrigger() const;
    // The trigger's icon shows while the trap is armed and not yet triggered.
    bool IsIconShown() const { return (mFlags & kFlag_Armed) != 0 && (mFlags & kFlag_Triggered) == 0; }

    unsigned short mFlags;
    unsigned short mBinNumber;
    unsigned int mSpeedTrapKey;
    unsigned int mCameraMarkerKey;
    float mRequiredValue;  // m/s
    float mRecordedValue;  // m/s, 0 until triggered
};
static_assert(sizeof(GSpeedTrap) == 20, "speed traps are saved 20 bytes apiece");
