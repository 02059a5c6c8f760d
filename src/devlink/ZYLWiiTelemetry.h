// The developer tools link's telemetry of console events.
// Interim: the home-menu log is empty; the car state and boost events go
// straight to the link's plug-in (null while there is no link).
#pragma once

#include "devlink/MoskInterface.h"

namespace Mosk {

class ZYLWiiTelemetry {
public:
    // Registers the game's telemetry states with the tool. Interim: the
    // telemetry plug-in sends nothing yet, so there is nothing to register.
    static void Init() {}

    // Logs the opening (true) or closing of the home-button menu.
    static void HomeMenuToggle(int inFE, bool opening)
    {
        (void)inFE;
        (void)opening;
    }

    // The "Car" state; nothing for a null name.
    static void SetState_Car(const char* carName)
    {
        TelemetryPlugin* plugin = MoskInterface::GetTelemetryPlugin();
        if (plugin != nullptr && carName != nullptr) plugin->SetState("Car", carName);
    }

    // A race event of a human racer ("Start" when its race starts) with its
    // car and position; nothing while the link is not connected.
    static void RaceEvent(const char* name, const char* car, Coordinate3d position)
    {
        TelemetryPlugin* plugin = MoskInterface::IsConnected() ? MoskInterface::GetTelemetryPlugin() : nullptr;
        if (plugin != nullptr) plugin->LogEvent("Race", name, car, position);
    }

    // A "Boost" event; the location text is "_" while no zone is known.
    static void BoostEvent(const char* name, float time, int intResult, float floatResult, const char* text1,
                           const char* text2, Coordinate3d coord)
    {
        TelemetryPlugin* plugin = MoskInterface::GetTelemetryPlugin();
        if (plugin != nullptr)
            plugin->LogEvent("Boost", name, time, intResult, floatResult, text1, text2, nullptr, "_", coord, coord);
    }
};

}  // namespace Mosk
