// The I/O module: owns every input device in fixed slots (slot = controller
// port), polls them once per frame, tracks unplugged controllers and lets
// every action queue turn its device's values into actions.
#pragma once

class InputDevice;

class IOModule {
public:
    static constexpr int kMaxDevices = 16;

    IOModule();
    // The one module, made on first use and never destroyed (the same as the free GetIOModule()).
    static IOModule* GetIOModule();
    IOModule(const IOModule&) = delete;
    IOModule& operator=(const IOModule&) = delete;

    void EnableUpdating(bool enable) { fUpdateEnabled = enable; }
    // The twelve console controller slots; called once by console start-up.
    void InitializeLowLevelDevices();
    // Mouse and keyboard devices, when their prototypes exist; called once
    // by the program's start-up after the event system.
    void InitializeSecondaryDevices();
    // Every device freed and the slots emptied, updating off (the game's
    // shutdown); the next start makes them again.
    void ReleaseDevices();

    // The device of a slot; null for a negative index, one not below the
    // slot count, or an empty slot.
    InputDevice* GetDevice(int index) const;

    // The per-frame input step; does nothing while updating is off.
    void Update();
    void PollDevices();
    void UpdateAllDevices();
    // True when some required controller is unplugged.
    bool CheckUnplugged();

    bool fUpdateEnabled;
    int fNumDevices;
    InputDevice* fDevices[kMaxDevices];
    unsigned int fDisconnected;  // bit i: device i was unplugged at the last check

private:
    void CreatePrimaryDevices();
    void CreateSecondaryDevices();
    bool AddSecondaryDevice(const char* name);
};

// The one module, made on first use and never destroyed.
IOModule* GetIOModule();
