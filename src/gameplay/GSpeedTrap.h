// A speed trap: a trigger whose crossing speed is recorded against a
// required speed; kept by the gameplay manager and saved as it stands.
#pragma once

class GTrigger;

struct GSpeedTrap {
    static constexpr unsigned short kFlag_Active = 0x1;
    static constexpr unsigned short kFlag_Armed = 0x2;  // can be triggered
    static constexpr unsigned short kFlag_Triggered = 0x4;
    // The data gives the required speed in km/h; the record keeps m/s.
    static constexpr float kKphToMps = 0.27778f;

    GSpeedTrap() = default;
    // Stores the trap's key, then reads the rest from its gameplay collection.
    void Init(unsigned int speedTrapKey);
    // Back to the trap's data: not armed, nothing recorded.
    void Reset();
    // The trap's trigger, or null when no such trigger is loaded.
    GTrigger* GetTrapTrigger() const;
    // A crossing at that speed (m/s); only an active, armed trap takes it.
    void NotifyTriggered(float speed);
    // The trigger's icon shows while the trap is armed and not yet triggered.
    bool IsIconShown() const { return (mFlags & kFlag_Armed) != 0 && (mFlags & kFlag_Triggered) == 0; }

    unsigned short mFlags = 0;
    unsigned short mBinNumber = 0;
    unsigned int mSpeedTrapKey = 0;
    unsigned int mCameraMarkerKey = 0;
    float mRequiredValue = 0.0f;  // m/s
    float mRecordedValue = 0.0f;  // m/s, 0 until triggered
};
static_assert(sizeof(GSpeedTrap) == 20, "speed traps are saved 20 bytes apiece");
