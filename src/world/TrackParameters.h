// Track parameters: per-frame values read from the parameter maps.
// Interim: parameter maps are not built; the update enters the call log.
#pragma once

class TrackParameters {
public:
    static void update();
};
