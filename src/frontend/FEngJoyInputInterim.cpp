// The front end's controller input (interim; see FEngJoyInputInterim.h).
#include "frontend/FEngJoyInputInterim.h"

#include "core/CallLog.h"

// Keeps controller requests as plain flags and counters: a bit per port for errors and required
// ports, a bool per queue.
cFEngJoyInput* cFEngJoyInput::mInstance = nullptr;

void cFEngJoyInput::ClearControllerError(int port)
{
    CallLog::Record("cFEngJoyInput::ClearControllerError(%d)", port);
    if (port >= 0 && port < 32) mControllerErrors &= ~(1u << port);
}

void cFEngJoyInput::JoyDisable(int port, bool flush)
{
    if (port < 0 || port >= kNumQueues) return;
    mEnabled[port] = false;
    if (flush) ++mFlushes;
}

void cFEngJoyInput::SetRequiredJoy(int port, bool required)
{
    if (port < 0 || port > 12) return;
    // Port 12 changes the bits of ports 0 to 11 together; port 3 alone gives 0x8.
    const unsigned int bits = port == 12 ? 0xFFFu : 1u << port;
    mRequired = required ? (mRequired | bits) : (mRequired & ~bits);
}
