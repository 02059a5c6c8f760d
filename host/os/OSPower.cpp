// Power and reset buttons of the console, from signals and host controls.
#include "host/os/OSPower.h"

#include <atomic>
#include <csignal>

namespace {
std::atomic<OSPowerCallback> sPowerCallback{nullptr};
std::atomic<bool> sResetHeld{false};

void OnPowerSignal(int) { OSHostPressPowerButton(); }
}  // namespace

OSPowerCallback OSSetPowerCallback(OSPowerCallback callback) { return sPowerCallback.exchange(callback); }
BOOL OSGetResetButtonState() { return sResetHeld.load() ? TRUE : FALSE; }
void OSHostSetResetButton(bool held) { sResetHeld.store(held); }

void OSHostPressPowerButton() {
    OSPowerCallback cb = sPowerCallback.load();
    if (cb) cb();
}

void OSHostTakePowerSignals() {
    std::signal(SIGTERM, OnPowerSignal);
    std::signal(SIGINT, OnPowerSignal);
}
