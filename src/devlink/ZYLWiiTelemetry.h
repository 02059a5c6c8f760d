// The developer tools link's telemetry of console events.
// Interim: the link is never created, so nothing is logged.
#pragma once

namespace Mosk {

class ZYLWiiTelemetry {
public:
    // Logs the opening (true) or closing of the home-button menu.
    static void HomeMenuToggle(int inFE, bool opening)
    {
        (void)inFE;
        (void)opening;
    }
};

}  // namespace Mosk
