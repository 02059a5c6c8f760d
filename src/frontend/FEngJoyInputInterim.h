// The front end's controller input: per-port input queues, required ports,
// controller errors and the pad masks the packaged-screen engine reads.
// Interim: each keeps what it was asked and counts the calls, until the
// controller input is built.
#pragma once

class cFEngJoyInput {
public:
    static cFEngJoyInput* mInstance;
    static constexpr int kNumQueues = 13;  // ports 0 to 11 and all ports (12)

    void HandleJoy() { ++mHandled; }
    void CheckUnplugged() { ++mUnplugChecks; }
    // Clears a controller port's controller-error flag (ports 0 to 15).
    void ClearControllerError(int port);
    bool IsJoyEnabled(int port) const { return port >= 0 && port < kNumQueues && mEnabled[port]; }
    void JoyEnable(int port, bool) { if (port >= 0 && port < kNumQueues) mEnabled[port] = true; }
    void JoyDisable(int port, bool flush);
    void FlushActions() { ++mFlushes; }
    // Whether a port must stay connected; port 12 sets every port.
    void SetRequiredJoy(int port, bool required);
    unsigned long GetJoyPadMask(unsigned char) { return 0; }

    int mHandled = 0;
    int mUnplugChecks = 0;
    int mFlushes = 0;
    unsigned int mControllerErrors = 0;  // bit n: port n has a controller error
    unsigned int mRequired = 0;          // bit n: port n is required
    bool mEnabled[kNumQueues] = {};
};
