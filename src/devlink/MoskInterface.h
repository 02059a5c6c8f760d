// The developer tools link's console interface: connection, the switch that
// ignores controller unplugging, and injected gamepad input.
// Interim: the link is never created, so it is never connected and never
// asks the game to ignore unplugging.
#pragma once

namespace Mosk {

class TelemetryPlugin;

class MoskInterface {
public:
    static inline MoskInterface* mInstance = nullptr;  // null: the link does not exist

    // Creates the console-link object (only when the marker file exists).
    static void CreateInstance();
    // Starts the link; the interim link never connects, so this is false.
    static bool StartMosk();
    static bool IsConnected() { return false; }
    // The link's telemetry plug-in; null while there is none.
    static TelemetryPlugin* GetTelemetryPlugin() { return nullptr; }
    static bool IsMoskControllerUnplugStateDisabled() { return false; }
    // Applies the console's remote gamepad input to the action queues.
    static void UpdateGamePadInternal() {}
};

}  // namespace Mosk
